// Super flight and the super landing switch of the movement controller.
#include "character/super_flight_stage.h"

#include "character/animation_controller.h"
#include "character/player.h"
#include "character/super_landing_ability.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// The static local computes the hash on the first call and reuses it afterwards.
int SuperLandingAbility::UseSuperheroLandingsHash() {
  static const int hash = engine::Animator::StringToHash("UseSuperheroLandings");
  return hash;
}

void SuperLandingAbility::RunAbility(bool value, AnimationController* controller) {
  if (controller) controller->SetAnimation(UseSuperheroLandingsHash(), value);
}

namespace character {

// Flight state, the button toggle time and the layer numbers are not copied, so the new stage
// needs its own Initialize. The current speeds are copied along with the defaults, which keeps a
// multiplier already applied.
SuperFlightStage::SuperFlightStage(AnimationController& body, const SuperFlightStage& o)
    : UseSuperFly(o.UseSuperFly),
      KeepFlyingAfterRagdoll(o.KeepFlyingAfterRagdoll),
      RDExpInvulOnFly(o.RDExpInvulOnFly),
      RDCollInvulOnFly(o.RDCollInvulOnFly),
      SuperFlyDefaultSpeed(o.SuperFlyDefaultSpeed),
      SuperFlyDefaultSprintSpeed(o.SuperFlyDefaultSprintSpeed),
      MaxHigh(o.MaxHigh),
      OverHighDamagePerTic(o.OverHighDamagePerTic),
      FlyInputs(o.FlyInputs),
      FlyInputsCD(o.FlyInputsCD),
      MaxAngleNearTheGround(o.MaxAngleNearTheGround),
      FlyRotationLerpMult(o.FlyRotationLerpMult),
      SuperFlySpeed(o.SuperFlySpeed),
      SuperFlyStrafeSpeed(o.SuperFlyStrafeSpeed),
      SuperFlyBackwardsSpeed(o.SuperFlyBackwardsSpeed),
      SuperFlySprintSpeed(o.SuperFlySprintSpeed),
      body_(body) {}

void SuperFlightStage::Initialize() {
  SimpleObjectsLH = engine::LayerMask::NameToLayer("SimpleStaticObject");
  ComplexObjectsLH = engine::LayerMask::NameToLayer("ComplexStaticObject");
  SmallDynamicLH = engine::LayerMask::NameToLayer("SmallDynamic");
}

// Works from the default speeds, so repeated calls do not compound: 1.5 followed by 1 returns to
// the defaults.
void SuperFlightStage::UpdateSpeeds(float mult) {
  SuperFlySpeed = SuperFlyDefaultSpeed * mult;
  SuperFlyStrafeSpeed = SuperFlyBackwardsSpeed = SuperFlySpeed * AnimationController::half;
  SuperFlySprintSpeed = SuperFlyDefaultSprintSpeed * mult;
}

void SuperFlightStage::FixedStep() {
  if (UseSuperFly) AutoResetButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
}

bool SuperFlightStage::CanStartSuperFly() const {
  return body_.animState != AnimState::WallClimb && !body_.ropeStage.ropeIsActive;
}

// Compares the player's flying flag with IsSuperFlying, so the start and stop work runs once per
// change, not on each call. Gliding is ended first because flight takes over the body.
void SuperFlightStage::ManageSuperFlying() {
  if (!UseSuperFly || !body_.player) return;
  bool flying = body_.player->IsFlying();
  if (flying && body_.glide.IsGliding()) body_.glide.SetGliding(false);
  if (flying && !IsSuperFlying)
    StartSuperFlying();
  else if (!flying && IsSuperFlying)
    StopSuperFlying();
}

void SuperFlightStage::StartSuperFlying() {
  AnimationController& b = body_;
  if (b.rbody) b.rbody->set_drag(1);
  if (b.player) {
    if (RDCollInvulOnFly) b.player->RDCollInvul(true);
    if (RDExpInvulOnFly) b.player->RDExpInvul(true);
  }
  FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
  IsSuperFlying = true;
  // Raised last, so listeners already see IsSuperFlying as true.
  StartSuperFlyEvent.Invoke();
}

void SuperFlightStage::StopSuperFlying() {
  AnimationController& b = body_;
  b.ResetDrag();
  ResetCollisionNormal();
  if (b.player) {
    if (RDCollInvulOnFly) b.player->RDCollInvul(false);
    if (RDExpInvulOnFly) b.player->RDExpInvul(false);
  }
  FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
  IsSuperFlying = false;
  StopSuperFlyEvent.Invoke();
  engine::Transform* t = b.transform();
  // Sprint flight can leave the body pitched, so only the heading is kept. The rigidbody gets the
  // same rotation to keep it in step with the transform.
  t->set_rotation(Quaternion::Euler(0, t->eulerAngles().y, 0));
  if (b.rbody) b.rbody->set_rotation(t->rotation());
  b.SetCapsuleToVertical();
}

void SuperFlightStage::ResetCollisionNormal() {
  collisionNormal = Vector3::zero();
  // Makes the next SuperFlyMovement count as near a wall for one step, which holds the body's
  // present rotation instead of taking the look goal.
  resetNearWalls = true;
}

// Flips each button and returns the new toggle time, or returns the old time unchanged during the
// cooldown; the caller must store the result. With CD 0.5 and a last toggle at 10.0, a call at
// 10.3 does nothing and returns 10.0, while one at 10.6 flips and returns 10.6.
float SuperFlightStage::SwitchButtonsState(Buttons& buttons, float CDstartTime, float CD) {
  float now = engine::Time::time();
  if (!(now - CDstartTime > CD)) return CDstartTime;
  for (auto& b : buttons)
    if (b) b->SetActive(!b->activeSelf());
  return now;
}

void SuperFlightStage::AutoResetButtonsState(Buttons& buttons, float CDstartTime, float CD) {
  // The first button stands for the whole group: if it is shown, or missing, nothing is reset.
  if (buttons.empty() || !buttons.front() || buttons.front()->activeSelf()) return;
  if (!(engine::Time::time() - CDstartTime > CD)) return;
  for (auto& b : buttons)
    if (b) b->SetActive(true);
}

// Runs one flight step: turns the look input into a goal rotation, bends the direction for ground,
// water and walls, rotates the body, then sets its velocity. The order matters, because sprint
// velocity follows the rotation just applied.
void SuperFlightStage::SuperFlyMovement(Vector3 lookDelta) {
  AnimationController& b = body_;
  const AnimationController::Input& input = b.input;
  b.SetGravity(false);
  flyNearWalls = collisionNormal.sqrMagnitude() > 0;
  if (resetNearWalls) {
    flyNearWalls = true;
    resetNearWalls = false;
  }
  engine::Transform* t = b.transform();
  float dt = b.Dt();
  bool stick = Mathf::Abs(input.inputMove.x) >= 0.1f || Mathf::Abs(input.inputMove.y) >= 0.1f;
  Quaternion yaw = Quaternion::identity(), pitch = Quaternion::identity();
  if (input.sprint) {
    // Sprinting steers by pitch alone, other flight by yaw alone. A lookDelta of (0, 1, 1) gives
    // -45 degrees, nose up; with smoothing and a dt of 0.02 that becomes -9 for this step.
    float p = -Mathf::Atan2(lookDelta.y, lookDelta.z) * Mathf::Rad2Deg;
    if (input.smoothAimRotation) p *= dt * 10;
    pitch = Quaternion::AngleAxis(p, Vector3::right());
  } else if (stick || b.isAiming) {
    float y = Mathf::Atan2(lookDelta.x, lookDelta.z) * Mathf::Rad2Deg;
    if (input.smoothAimRotation) y *= dt * 10;
    yaw = Quaternion::AngleAxis(y, Vector3::up());
  }
  Vector3 e = (t->rotation() * yaw * pitch).eulerAngles();
  float E = e.x, F = e.y;

  ::SurfaceSensor* sensor = b.SurfaceSensor.get();
  bool inWater = sensor && sensor->InWater();
  bool nearGround = b.AnimOnGround || inWater || (sensor && sensor->AboveWater());
  Vector3 camForward = b.cameraTransform ? b.cameraTransform->forward() : t->forward();
  Vector3 camRight = b.cameraTransform ? b.cameraTransform->right() : t->right();
  Vector3 dir = camForward;
  if (nearGround) {
    // Pitch in 0..360: nose down is a small positive angle.
    if (E > MaxAngleNearTheGround && E < 180) E = MaxAngleNearTheGround;
    if (dir.y < 0 && input.inputMove.y > 0) {
      dir.y = 0;
      // Looking straight down leaves nothing to normalize once y is removed, so the direction
      // becomes zero.
      dir = dir.sqrMagnitude() > 1e-10f ? dir.normalized() : Vector3::zero();
    }
  }
  if (inWater) {
    Vector3 p = t->position();
    // Eases towards the surface: at a dt of 0.02 each step closes 4% of the gap.
    p.y = Mathf::Lerp(p.y, sensor->CurrWaterSurfaceHeight(), Mathf::Clamp01(2 * dt));
    t->set_position(p);
  }
  Quaternion goal;
  bool projected = false;
  if (flyNearWalls) {
    turnAnimMult = -1;
    // A negative dot product means the camera faces into the wall, so forward flight slides along
    // it. For a view of (0.6, 0, 0.8) and a normal of (0, 0, -1), the slide is (0.6, 0, 0),
    // normalized to (1, 0, 0). Facing the wall head-on gives zero.
    if (Vector3::Dot(camForward, collisionNormal) < 0 && input.inputMove.y > 0) {
      Vector3 slide = Vector3::ProjectOnPlane(camForward, collisionNormal);
      dir = slide.sqrMagnitude() > 1e-10f ? slide.normalized() : Vector3::zero();
      projected = true;
    }
    goal = t->rotation();
  } else {
    turnAnimMult = 1;
    goal = Quaternion::Euler(E, F, 0);
  }
  float speed, strafe = 0;
  if (input.sprint) {
    speed = SuperFlySprintSpeed;
    t->set_rotation(goal);
    b.SetCapsuleToHorizontal();
  } else {
    speed = input.inputMove.y >= 0 ? SuperFlySpeed : SuperFlyBackwardsSpeed;
    strafe = SuperFlyStrafeSpeed;
    // Outside sprint the body stays upright: only the goal's heading is used, approached
    // gradually.
    t->set_rotation(Quaternion::Slerp(t->rotation(), Quaternion::Euler(0, goal.eulerAngles().y, 0),
                                      dt * FlyRotationLerpMult));
    b.SetCapsuleToVertical();
  }
  engine::Rigidbody* rbody = b.rbody.get();
  if (rbody) rbody->set_rotation(t->rotation());
  // Without stick input the velocity is left alone, so the body coasts under its drag. Rotation is
  // already applied, so aiming still turns it.
  if (!stick || !rbody) return;
  if (input.sprint) {
    // The nose may still point into the ground or wall, so the corrected direction replaces it
    // there.
    Vector3 along = (nearGround || projected) ? dir : t->forward();
    rbody->set_velocity(along * (speed * b.forwardAmount));
  } else {
    rbody->set_velocity(dir * (speed * b.forwardAmount) + camRight * (strafe * b.strafeAmount));
  }
}

void SuperFlightStage::OnContactEnter(const engine::Collision& c) {
  int layer = c.gameObject->layer();
  // The wall direction comes from the contact impulse; one too weak to normalize counts as no
  // wall.
  if (IsSuperFlying && SteersFlight(layer))
    collisionNormal = c.impulse.magnitude() < 1e-5f ? Vector3::zero() : c.impulse.normalized();
}

void SuperFlightStage::OnContactStay(const engine::Collision& c) {
  if (!IsSuperFlying || !c.gameObject) return;
  if (!SteersFlight(c.gameObject->layer())) return;
  collisionNormal = c.impulse.magnitude() < 1e-5f ? Vector3::zero() : c.impulse.normalized();
}

void SuperFlightStage::OnContactExit(const engine::Collision& c) {
  // Clears the normal even if another surface is still touched; OnContactStay sets it again from
  // that contact.
  if (SteersFlight(c.gameObject->layer())) collisionNormal = Vector3::zero();
}

}  // namespace character
