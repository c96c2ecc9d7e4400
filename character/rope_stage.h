#pragma once
// The rope stage of the movement controller: firing the rope through the rope sight, the fly stage
// to a wall, the drag stage that pulls a draggable object, and the on-screen rope and sprint
// buttons it shows and hides.
#include <vector>

#include "character/ray_hit_comparer.h"
#include "character/rope_shoot_state.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

class AnimationController;
class Rope;

namespace character {

class RopeStage {
 public:
  explicit RopeStage(AnimationController& body) : body_(body) {}
  // A copy for another body takes the settings, not the step state.
  RopeStage(AnimationController& body, const RopeStage& o);
  RopeStage(const RopeStage&) = delete;
  RopeStage& operator=(const RopeStage&) = delete;

  void HashParameters();
  // The player's step: runs the rope when it is available and the body is not sprinting in flight.
  void Step();
  // A wall touched in the fly stage ends it.
  void OnContact(const engine::Collision& c);

  void HandleRopeStage();
  void ShootRope();
  void BeginRopeFlyStage();
  void BeginDragStage();
  void RopeFlyStart();
  void RopeFlying();
  void Drag();
  void RopeFlyCancel();
  void RopeFlyFinish();
  void RopeFlyReshoot();
  bool RopeAnimationsFinished() const;
  void HideShowButtons();
  void ActivateObjectWithDelay(engine::GameObject* object, float delay);
  engine::Vector3 TargetDirection() const;
  float TargetDistance() const;
  // The rope ray's length for a direction: the horizontal reach at any elevation, capped.
  engine::Ray RopeRay() const;
  static float RopeRayLength(engine::Vector3 direction, float maxXZDistance);
  static constexpr float MaxRopeRayLengthFactor = 10;

  // Settings.
  bool useRope = false;
  bool UseRopeWhileFlying = false;
  std::vector<engine::Handle<engine::GameObject>> ShootRopeButtons;
  engine::Handle<engine::GameObject> SprintButton;
  int WallsLayerMask = 0;
  int DoNotShootThroughThisLayerMask = 0;
  int DragLayerMask = 0;
  float maxRopeXZDistance = 100;
  float ropeStartForce = 1000;
  float ropeForce = 800;
  float dragDelay = 0.5f;
  engine::Handle<::Rope> rope;
  float ropeExpandTime = 0.2f;
  float ropeStraighteningTime = 0.2f;
  float cooldownTime = 1;
  float StaminaCost = 0;
  float flyStartDelay = 0.4f;
  float dragVerticalSpeedComponent = 5;
  engine::Vector3 targetOffset{0, 1, 0};

  // Step state.
  float startTime = 0;
  engine::RaycastHit target;
  float cooldownStartTime = -1000;
  RopeShootState ropeState = RopeShootState::Default;
  engine::Vector3 movingTargetOffset;
  float activateTimerValue = 0;
  bool activateTimer = false;
  bool ropeIsActive = false;

 private:
  AnimationController& body_;
  animation_controller_detail::RayHitComparer rayHitComparer_;
  int shootRopeFlyHash_ = 0;
  int shootRopeDragHash_ = 0;
  int ropeFailHash_ = 0;
};

}  // namespace character
