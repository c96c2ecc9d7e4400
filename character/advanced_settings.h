/*
 * Plain values with defaults, which the movement controller reads during its step and
 * AnimationController::Bind registers by name.
 */
#pragma once
// Tuning of the movement controller that the character template sets.
#include <memory>

#include "contracts/look_at_weights.h"
#include "engine/physics/collider.h"

namespace animation_controller_detail {

struct AdvancedSettings {
  // The controller blends the two turn speeds by forward input: 0.5 gives 270.
  float stationaryTurnSpeed = 180;  // degrees per second
  float movingTurnSpeed = 360;
  float headLookResponseSpeed = 2;
  // Height factors multiply the capsule's original height: 2 becomes 1.2 when crouched.
  float crouchHeightFactor = 0.6f;
  float FlyHeightFactor = 1.2f;
  float crouchChangeSpeed = 4;
  float autoTurnThresholdAngle = 100;  // degrees
  float autoTurnSpeed = 2;
  std::shared_ptr<engine::PhysicMaterial> zeroFrictionMaterial;
  std::shared_ptr<engine::PhysicMaterial> highFrictionMaterial;
  float jumpRepeatDelayTime = 0.25f;
  float runCycleLegOffset = 0.2f;
  int GroundLayerMask = 0;
  // Serves both as a factor on the pull to the ground and as its minimum speed when the gap
  // exceeds 0.2.
  float groundStickyEffect = 1;
  float climbVelocityLow = 1;
  float climbVelocityMedium = 1;
  float climbVelocityHigh = 1;
  float wallClimbDistanceLow = 0.6f;
  float wallClimbDistanceMedium = 0.6f;
  float wallClimbDistanceHigh = 0.6f;
  LookAtWeights IdlelookAtWeights;
  LookAtWeights AimlookAtWeights;
  LookAtWeights FlyAimlookAtWeights;
  float DefaultSpeedMult = 1;
  float UnderWaterSpeedMult = 0.5f;
};

}  // namespace animation_controller_detail
