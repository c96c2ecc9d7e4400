// Obstacle climbing and wall climbing of the movement controller.
#include "character/climbing_stage.h"

#include "character/animation_controller.h"
#include "character/obstacle_helper.h"
#include "character/player.h"
#include "character/rope.h"
#include "character/tweener.h"
#include "contracts/i_weapon_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace character {

// The trigger hashes are not copied either, so HashParameters has to run on the copy before its
// first ledge check; a hash of 0 would read as no pending trigger.
ClimbingStage::ClimbingStage(AnimationController& body, const ClimbingStage& o)
    : EnableClimbWalls(o.EnableClimbWalls),
      EnableClimbOverObstacles(o.EnableClimbOverObstacles),
      ObstaclesLayerMask(o.ObstaclesLayerMask),
      ClimbingSpeed(o.ClimbingSpeed),
      JumpOffTheWallForce(o.JumpOffTheWallForce),
      climbDotParameter(o.climbDotParameter),
      climbingSensors(o.climbingSensors),
      ClimbingForwardSpeed(o.ClimbingForwardSpeed),
      body_(body) {}

void ClimbingStage::Initialize() {
  // An assigned sensor is kept; the search below the body is only a fallback.
  if (!climbingSensors) climbingSensors = body_.GetComponentInChildren<ClimbingSensors>();
}

void ClimbingStage::HashParameters() {
  climbLowHash_ = engine::Animator::StringToHash("ClimbLow");
  climbMediumHash_ = engine::Animator::StringToHash("ClimbMedium");
}

// The list of states also stops a second climb from starting during the first, since Obstacle is
// not among them.
bool ClimbingStage::CanClimb() const {
  const AnimationController& b = body_;
  if (!EnableClimbOverObstacles || !b.input.jump || b.ropeStage.ropeIsActive || !b.AnimOnGround) return false;
  return b.animState == AnimState::Move || b.animState == AnimState::MoveAim ||
         b.animState == AnimState::GetInOutVehicle;
}

void ClimbingStage::CheckForObstacles() {
  if (!CanClimb()) return;
  engine::Transform* t = body_.transform();
  obstacle = ObstacleHelper::FindObstacle(t->position(), t->forward(), MaxmaxHeightObstacle, MaxmaxHeightObstacle,
                                          ObstaclesLayerMask);
  if (obstacle.Type != ObstacleType::ObstacleLow && obstacle.Type != ObstacleType::ObstacleMedium) return;
  body_.animState = AnimState::Obstacle;
  climbTrigger = true;
  // The body stays put until the clip calls ClimbStart; only then does FollowAnimator pull it
  // towards the ledge.
  startClimbEvent = false;
  bool low = obstacle.Type == ObstacleType::ObstacleLow;
  climbVelocity = low ? body_.advancedSettings.climbVelocityLow : body_.advancedSettings.climbVelocityMedium;
  climbTriggerHash = low ? climbLowHash_ : climbMediumHash_;
  pendingClimbTrigger_ = climbTriggerHash;
  obstacleVelocity = Vector3::zero();
  // Turns the body against the wall normal with the height part removed, so it stays upright. A
  // normal of (0, 0, -1) gives a facing of (0, 0, 1), a yaw of 0. A vertical normal leaves no
  // direction to face, and the turn is skipped.
  Vector3 face = -obstacle.WallNormal;
  face.y = 0;
  if (face.sqrMagnitude() > 1e-8f)
    Tweener::Instance()->RotateTo(t, Quaternion::Euler(0, Quaternion::LookRotation(face).eulerAngles().y, 0), 0.3f);
}

void ClimbingStage::ApplyPendingTrigger(engine::Animator& animator) {
  // Zero means that nothing is pending. Clearing it after use keeps one ledge check from firing
  // the trigger on later steps.
  if (pendingClimbTrigger_ == 0) return;
  animator.SetTrigger(pendingClimbTrigger_);
  pendingClimbTrigger_ = 0;
}

void ClimbingStage::FollowAnimator(engine::Animator& animator, float dt) {
  engine::Transform* t = body_.transform();
  if (body_.animState == AnimState::Obstacle && startClimbEvent) {
    // Aims slightly above the wall point. obstacleVelocity is carried from step to step by the
    // smoothing, which is why each new climb starts it at zero.
    Vector3 goal = obstacle.WallPoint + Vector3::up() * 0.1f;
    t->set_position(Vector3::SmoothDamp(t->position(), goal, obstacleVelocity, dt * climbVelocity, dt));
  } else if (body_.animState == AnimState::WallClimb && body_.rbody) {
    // Sideways and upward speed come from the clip; only the local forward part is replaced,
    // pressing the body towards the wall it faces. At a corner reverseTurn removes that push.
    Vector3 climb = t->InverseTransformDirection(animator.velocity());
    climb.z = reverseTurn ? 0 : ClimbingForwardSpeed;
    body_.rbody->set_velocity(t->TransformDirection(climb));
  }
}

// With gravity and the capsule off, the ledge move is not fought by falling or collisions.
// ClimbEnd has to follow to restore both.
void ClimbingStage::ClimbStart() {
  startClimbEvent = true;
  body_.SetGravity(false);
  if (body_.capsule) body_.capsule->set_enabled(false);
}

void ClimbingStage::ClimbEnd() {
  startClimbEvent = false;
  climbTrigger = false;
  // A state set by something else during the climb is kept.
  if (body_.animState == AnimState::Obstacle) body_.animState = body_.defAnimState;
  body_.SetGravity(true);
  if (body_.capsule) body_.capsule->set_enabled(true);
}

bool ClimbingStage::IsWallClimbing() const { return body_.animState == AnimState::WallClimb; }

void ClimbingStage::Step() {
  if (EnableClimbWalls && !body_.superFlight.IsSuperFlying) WallClimbCheck();
}

void ClimbingStage::WallClimbCheck() {
  if (body_.AnimOnGround)
    set_hasWall(false);
  else
    CheckClimbSensors();
  // Tested after the sensors, because they may have put the body into WallClimb in this same step.
  if (body_.animState != AnimState::WallClimb) return;
  // Jumping off needs a direction, so it waits until FaceWall has found a usable normal.
  if (body_.input.jump && WallNormal.sqrMagnitude() > 0) {
    JumpOffTheWall();
    return;
  }
  if (body_.AnimOnGround || !hasWall_) body_.animState = AnimState::Move;
}

void ClimbingStage::CheckClimbSensors() {
  AnimationController& b = body_;
  bool shouldClimbToTop = false;
  if (ClimbingSensors* s = climbingSensors.get()) {
    bool wall = false;
    s->CheckWall(wall, shouldClimbToTop);
    set_hasWall(wall);
  }
  // Without a rigid body the controller's own velocity stands in.
  float vy = b.rbody ? b.rbody->velocity().y : b.velocity.y;
  // While a jump is still carrying the body upwards beside a wall, it only switches to fists;
  // returning here delays the grab to a later step.
  if (b.input.jump && hasWall_ && vy > 0) {
    if (b.weaponController) b.weaponController->ActivateFists();
    return;
  }
  if (shouldClimbToTop && b.animState == AnimState::WallClimb && !tweening) {
    tweening = true;
    engine::Transform* t = b.transform();
    ClimbingSensors* s = climbingSensors.get();
    // The goal is worked out in local space: a top point at (0, 1.8, 0.3) gives (0, 1.8, 0.967),
    // as 1 / 1.5 is about 0.667 forward. Without a top point the offset starts from the body's
    // origin.
    Vector3 top = s && s->TopPoint ? t->InverseTransformPoint(s->TopPoint->position()) : Vector3::zero();
    Vector3 goal = t->TransformPoint(top + Vector3(0, 0, 1 / 1.5f));
    // Until the tween ends, the flag blocks both a second pull-up and a new grab of the wall.
    Tweener::Instance()->MoveTo(t, goal, 0.2f, [this] { tweening = false; });
    return;
  }
  RopeStage& rope = b.ropeStage;
  // A rope shot that is just starting its flight takes precedence over the grab. Otherwise the
  // grab resets the rope state and disables an enabled rope, leaving the wall in charge of the
  // body.
  if (hasWall_ && !b.AnimOnGround && !tweening && !b.input.jump && rope.ropeState != RopeShootState::FlyStarting) {
    rope.ropeState = RopeShootState::Default;
    b.animState = AnimState::WallClimb;
    b.SetGravity(false);
    b.strafeAmount = b.input.inputMove.x;
    b.forwardAmount = b.input.inputMove.y;
    if (::Rope* r = rope.rope.get(); r && r->RopeEnabled()) r->Disable();
  }
}

void ClimbingStage::JumpOffTheWall() {
  body_.animState = body_.defAnimState;
  // The sensors must go quiet here, or the next step could grab the same wall again before the
  // impulse has carried the body away.
  if (ClimbingSensors* s = climbingSensors.get()) s->DisableSensorsForJumpOffTheWall();
  body_.AddImpulse(WallNormal * JumpOffTheWallForce);
}

// Adds up the normals of climbable contacts and faces the body against their average direction.
// With climbDotParameter at 0.5, a contact counts if its normal is more than 60 degrees from
// vertical. If none counts, WallNormal stays zero and the rotation is left alone.
void ClimbingStage::FaceWall(const engine::Collision& collision) {
  if (body_.animState != AnimState::WallClimb) return;
  WallNormal = Vector3::zero();
  reverseTurn = false;
  for (const auto& c : collision.contacts) {
    // Compares each contact with the sum of those before it, so the first can never set the flag.
    // Normals (1, 0, 0) and (0, 0, 1) have a dot product of 0, below 0.8, and mark a corner.
    if (!reverseTurn && WallNormal.sqrMagnitude() > 0 && Vector3::Dot(WallNormal, c.normal) < 0.8f) reverseTurn = true;
    if (IsClimbAngle(c.normal)) WallNormal = WallNormal + c.normal;
  }
  if (WallNormal.sqrMagnitude() > 0 && hasWall_) {
    WallNormal = WallNormal.normalized();
    body_.transform()->set_rotation(Quaternion::LookRotation(-WallNormal, Vector3::up()));
  }
}

void ClimbingStage::set_hasWall(bool on) {
  // The camera's wall-climb configuration follows this flag once the camera manager exists.
  hasWall_ = on;
}

}  // namespace character
