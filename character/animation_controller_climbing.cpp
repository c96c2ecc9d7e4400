// Obstacle climbing and wall climbing of the movement controller.
#include "character/animation_controller.h"
#include "character/obstacle_helper.h"
#include "character/player.h"
#include "character/rope.h"
#include "character/tweener.h"
#include "combat/weapon_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// A climb runs through animState, entered either as Obstacle or as WallClimb. A jump press on the
// ground before a low or medium obstacle enters Obstacle, and ClimbStart and ClimbEnd then bracket
// the move, switching gravity and the capsule off and back on. Off the ground, WallClimbCheck
// refreshes the sensors first and then decides whether to stay on the wall. FaceWall supplies
// WallNormal from collision contacts, and JumpOffTheWall pushes along it.
bool AnimationController::CanClimb() const {
  if (!EnableClimbOverObstacles || !input.jump || ropeIsActive || !AnimOnGround) return false;
  return animState == AnimState::Move || animState == AnimState::MoveAim || animState == AnimState::GetInOutVehicle;
}

void AnimationController::CheckForObstacles() {
  if (!CanClimb()) return;
  engine::Transform* t = transform();
  obstacle = ObstacleHelper::FindObstacle(t->position(), t->forward(), MaxmaxHeightObstacle, MaxmaxHeightObstacle,
                                          ObstaclesLayerMask);
  if (obstacle.Type != ObstacleType::ObstacleLow && obstacle.Type != ObstacleType::ObstacleMedium) return;
  animState = AnimState::Obstacle;
  climbTrigger = true;
  startClimbEvent = false;
  bool low = obstacle.Type == ObstacleType::ObstacleLow;
  climbVelocity = low ? advancedSettings.climbVelocityLow : advancedSettings.climbVelocityMedium;
  climbTriggerHash = low ? hash_.ClimbLow : hash_.ClimbMedium;
  pendingClimbTrigger_ = climbTriggerHash;
  obstacleVelocity = Vector3::zero();
  Vector3 face = -obstacle.WallNormal;
  face.y = 0;
  // A normal that points almost straight up flattens to nearly nothing and gives no heading, so
  // the turn is skipped.
  if (face.sqrMagnitude() > 1e-8f)
    Tweener::Instance()->RotateTo(t, Quaternion::Euler(0, Quaternion::LookRotation(face).eulerAngles().y, 0), 0.3f);
}

void AnimationController::ClimbStart() {
  startClimbEvent = true;
  SetGravity(false);
  if (capsule) capsule->set_enabled(false);
}

void AnimationController::ClimbEnd() {
  startClimbEvent = false;
  climbTrigger = false;
  // Only Obstacle is replaced, so a state that took over during the climb survives.
  if (animState == AnimState::Obstacle) animState = defAnimState;
  SetGravity(true);
  if (capsule) capsule->set_enabled(true);
}

void AnimationController::WallClimbCheck() {
  if (AnimOnGround)
    set_hasWall(false);
  else
    CheckClimbSensors();
  if (animState != AnimState::WallClimb) return;
  // WallNormal is zero until FaceWall has seen a climbable contact; a jump before that would push
  // nowhere, so the body stays on the wall.
  if (input.jump && WallNormal.sqrMagnitude() > 0) {
    JumpOffTheWall();
    return;
  }
  if (AnimOnGround || !hasWall_) animState = AnimState::Move;
}

void AnimationController::CheckClimbSensors() {
  bool shouldClimbToTop = false;
  if (ClimbingSensors* s = climbingSensors.get()) {
    bool wall = false;
    s->CheckWall(wall, shouldClimbToTop);
    set_hasWall(wall);
  }
  float vy = rbody ? rbody->velocity().y : velocity.y;
  // A jump still rising past a wall must not be caught by it, so both ways of climbing below are
  // skipped.
  if (input.jump && hasWall_ && vy > 0) {
    if (weaponController) weaponController->ActivateFists();
    return;
  }
  if (shouldClimbToTop && animState == AnimState::WallClimb && !tweening) {
    tweening = true;
    engine::Transform* t = transform();
    ClimbingSensors* s = climbingSensors.get();
    Vector3 top = s && s->TopPoint ? t->InverseTransformPoint(s->TopPoint->position()) : Vector3::zero();
    // The goal is built in local space: a top at (0, 1.8, 0.3) becomes (0, 1.8, 0.97), which
    // carries the body forward over the edge.
    Vector3 goal = t->TransformPoint(top + Vector3(0, 0, 1 / 1.5f));
    Tweener::Instance()->MoveTo(t, goal, 0.2f, [this] { tweening = false; });
    return;
  }
  // During FlyStarting this branch would reset ropeState and drop the rope before RopeFlyStart
  // could launch the body.
  if (hasWall_ && !AnimOnGround && !tweening && !input.jump && ropeState != RopeShootState::FlyStarting) {
    ropeState = RopeShootState::Default;
    animState = AnimState::WallClimb;
    SetGravity(false);
    strafeAmount = input.inputMove.x;
    forwardAmount = input.inputMove.y;
    if (::Rope* r = rope.get(); r && r->RopeEnabled()) r->Disable();
  }
}

void AnimationController::JumpOffTheWall() {
  animState = defAnimState;
  if (ClimbingSensors* s = climbingSensors.get()) s->DisableSensorsForJumpOffTheWall();
  AddImpulse(WallNormal * JumpOffTheWallForce);
}

void AnimationController::FaceWall(const engine::Collision& collision) {
  if (animState != AnimState::WallClimb) return;
  WallNormal = Vector3::zero();
  reverseTurn = false;
  for (const auto& c : collision.contacts) {
    // Contacts that disagree mark a corner: (0, 0, -1) followed by (-1, 0, 0) has a dot product of
    // 0, which sets the flag, and the body ends up facing between the two walls.
    if (!reverseTurn && WallNormal.sqrMagnitude() > 0 && Vector3::Dot(WallNormal, c.normal) < 0.8f) reverseTurn = true;
    if (IsClimbAngle(c.normal)) WallNormal = WallNormal + c.normal;
  }
  if (WallNormal.sqrMagnitude() > 0 && hasWall_) {
    WallNormal = WallNormal.normalized();
    transform()->set_rotation(Quaternion::LookRotation(-WallNormal, Vector3::up()));
  }
}

// The body takes the impulse at once; the working velocity written back at the end of the step
// carries it too.
void AnimationController::AddImpulse(Vector3 impulse) {
  if (!rbody) return;
  rbody->AddForce(impulse, engine::ForceMode::Impulse);
  velocity = velocity + impulse / rbody->mass();
}
