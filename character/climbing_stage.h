#pragma once
// Obstacle climbing and wall climbing of the movement controller: the ledge check when jumping
// on the ground, the climb clip's moves, the wall sensors in the air, sticking to and jumping off
// a wall.
#include "character/climbing_sensors.h"
#include "character/obstacle.h"
#include "engine/animation/animator.h"
#include "engine/math/mathf.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

class AnimationController;

namespace character {

class ClimbingStage {
 public:
  static constexpr float MaxmaxHeightObstacle = 3;

  explicit ClimbingStage(AnimationController& body) : body_(body) {}
  // A copy for another body takes the settings, not the step state.
  ClimbingStage(AnimationController& body, const ClimbingStage& o);
  ClimbingStage(const ClimbingStage&) = delete;
  ClimbingStage& operator=(const ClimbingStage&) = delete;

  void Initialize();
  void HashParameters();

  // Steps of the body's Move: the ledge check (unless super flying) and, for the player, the wall.
  void CheckForObstacles();
  void Step();
  // Sets the climb trigger the ledge check chose, once.
  void ApplyPendingTrigger(engine::Animator& animator);
  // The root-motion move of a climb over a ledge or up a wall.
  void FollowAnimator(engine::Animator& animator, float dt);

  bool CanClimb() const;
  void WallClimbCheck();
  void CheckClimbSensors();
  void JumpOffTheWall();
  void FaceWall(const engine::Collision& collision);
  bool IsClimbAngle(engine::Vector3 normal) const {
    return engine::Mathf::Abs(engine::Vector3::Dot(normal, engine::Vector3::up())) < climbDotParameter;
  }
  bool IsWallClimbing() const;
  bool hasWall() const { return hasWall_; }
  void set_hasWall(bool on);

  // Clip events.
  void ClimbStart();
  void ClimbEnd();

  // Settings.
  bool EnableClimbWalls = false;
  bool EnableClimbOverObstacles = false;
  int ObstaclesLayerMask = 0;
  float ClimbingSpeed = 2;
  float JumpOffTheWallForce = 500;
  float climbDotParameter = 0.5f;
  engine::Handle<ClimbingSensors> climbingSensors;
  float ClimbingForwardSpeed = 3;

  // Step state.
  Obstacle obstacle;
  engine::Vector3 obstacleVelocity;
  bool climbTrigger = false;
  int climbTriggerHash = 0;
  float climbVelocity = 1;
  bool startClimbEvent = false;
  engine::Vector3 WallNormal;
  bool tweening = false;
  bool reverseTurn = false;

 private:
  AnimationController& body_;
  bool hasWall_ = false;
  int pendingClimbTrigger_ = 0;
  int climbLowHash_ = 0;
  int climbMediumHash_ = 0;
};

}  // namespace character
