// Super flight, gliding and the super landing switch of the movement controller.
#include "camera/camera_manager.h"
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
using Game::Character::CameraManager;

// ManageSuperFlying watches the player's flying flag and starts or stops super flight when it
// changes, while SuperFlyMovement turns the body and sets its velocity for a step of flight. The
// collision callbacks feed that movement through collisionNormal, which makes it slide along
// surfaces instead of pressing into them. They also end a rope flight at a wall and pass contacts
// on to FaceWall. Gliding is a separate mode with its own horizontal speed, and it is closed
// before super flight begins.
int SuperLandingAbility::UseSuperheroLandingsHash() {
  static const int hash = engine::Animator::StringToHash("UseSuperheroLandings");
  return hash;
}

void SuperLandingAbility::RunAbility(bool value, AnimationController* controller) {
  if (controller) controller->SetAnimation(UseSuperheroLandingsHash(), value);
}

void AnimationController::ManageSuperFlying() {
  if (!UseSuperFly || !player) return;
  bool flying = player->IsFlying();
  // Gliding ends first so that its camera mode is reset before flight starts.
  if (flying && isGliding_) SetGliding(false);
  if (flying && !IsSuperFlying)
    StartSuperFlying();
  else if (!flying && IsSuperFlying)
    StopSuperFlying();
}

void AnimationController::StartSuperFlying() {
  if (rbody) rbody->set_drag(1);
  if (player) {
    if (RDCollInvulOnFly) player->RDCollInvul(true);
    if (RDExpInvulOnFly) player->RDExpInvul(true);
  }
  // Inside the cooldown this changes nothing, and the buttons keep the state they had.
  FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
  IsSuperFlying = true;
  StartSuperFlyEvent.Invoke();
}

void AnimationController::StopSuperFlying() {
  ResetDrag();
  ResetCollisionNormal();
  if (player) {
    if (RDCollInvulOnFly) player->RDCollInvul(false);
    if (RDExpInvulOnFly) player->RDExpInvul(false);
  }
  FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
  IsSuperFlying = false;
  StopSuperFlyEvent.Invoke();
  engine::Transform* t = transform();
  // Sprinting leaves the body pitched, so only the heading is kept. The rigid body gets the same
  // rotation so that the two agree.
  t->set_rotation(Quaternion::Euler(0, t->eulerAngles().y, 0));
  if (rbody) rbody->set_rotation(t->rotation());
  SetCapsuleToVertical();
}

void AnimationController::ResetCollisionNormal() {
  collisionNormal = Vector3::zero();
  // The next SuperFlyMovement then counts as near a wall for one step, which holds the body's
  // rotation for that step.
  resetNearWalls = true;
}

float AnimationController::SwitchButtonsState(std::vector<engine::Handle<engine::GameObject>>& buttons,
                                              float CDstartTime, float CD) {
  float now = engine::Time::time();
  if (!(now - CDstartTime > CD)) return CDstartTime;
  for (auto& b : buttons)
    if (b) b->SetActive(!b->activeSelf());
  return now;
}

void AnimationController::AutoResetButtonsState(std::vector<engine::Handle<engine::GameObject>>& buttons,
                                                float CDstartTime, float CD) {
  // The first button stands for the whole group: while it is shown, or if it is gone, nothing is
  // reset.
  if (buttons.empty() || !buttons.front() || buttons.front()->activeSelf()) return;
  if (!(engine::Time::time() - CDstartTime > CD)) return;
  for (auto& b : buttons)
    if (b) b->SetActive(true);
}

// lookDelta is read in the body's own axes, since the angles taken from it are multiplied onto the
// current rotation.
void AnimationController::SuperFlyMovement(Vector3 lookDelta) {
  SetGravity(false);
  flyNearWalls = collisionNormal.sqrMagnitude() > 0;
  if (resetNearWalls) {
    flyNearWalls = true;
    resetNearWalls = false;
  }
  engine::Transform* t = transform();
  float dt = Dt();
  bool stick = Mathf::Abs(input.inputMove.x) >= 0.1f || Mathf::Abs(input.inputMove.y) >= 0.1f;
  Quaternion yaw = Quaternion::identity(), pitch = Quaternion::identity();
  if (input.sprint) {
    float p = -Mathf::Atan2(lookDelta.y, lookDelta.z) * Mathf::Rad2Deg;
    // Smoothing takes a share of the angle per step: at a dt of 0.02 a 45 degree turn moves 9
    // degrees.
    if (input.smoothAimRotation) p *= dt * 10;
    pitch = Quaternion::AngleAxis(p, Vector3::right());
  } else if (stick || isAiming) {
    float y = Mathf::Atan2(lookDelta.x, lookDelta.z) * Mathf::Rad2Deg;
    if (input.smoothAimRotation) y *= dt * 10;
    yaw = Quaternion::AngleAxis(y, Vector3::up());
  }
  Vector3 e = (t->rotation() * yaw * pitch).eulerAngles();
  float E = e.x, F = e.y;

  ::SurfaceSensor* sensor = SurfaceSensor.get();
  bool inWater = sensor && sensor->InWater();
  bool nearGround = AnimOnGround || inWater || (sensor && sensor->AboveWater());
  Vector3 camForward = cameraTransform ? cameraTransform->forward() : t->forward();
  Vector3 camRight = cameraTransform ? cameraTransform->right() : t->right();
  Vector3 dir = camForward;
  if (nearGround) {
    // Pitch in 0..360: nose down is a small positive angle.
    if (E > MaxAngleNearTheGround && E < 180) E = MaxAngleNearTheGround;
    // Moving forward while looking down would drive the body into the ground or water, so the
    // direction is levelled. Looking straight down leaves no direction at all.
    if (dir.y < 0 && input.inputMove.y > 0) {
      dir.y = 0;
      dir = dir.sqrMagnitude() > 1e-10f ? dir.normalized() : Vector3::zero();
    }
  }
  if (inWater) {
    Vector3 p = t->position();
    // Eases toward the surface by 4 percent of the gap at a dt of 0.02; the clamp keeps a long
    // step from overshooting.
    p.y = Mathf::Lerp(p.y, sensor->CurrWaterSurfaceHeight(), Mathf::Clamp01(2 * dt));
    t->set_position(p);
  }
  Quaternion goal;
  bool projected = false;
  if (flyNearWalls) {
    turnAnimMult = -1;
    // Only a camera facing into the surface is redirected. With normal (0, 0, -1) and camera (0.6,
    // 0, 0.8) the dot product is -0.8, and the slide becomes (1, 0, 0).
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
  // Sprint takes the full goal, pitch included, and lays the capsule down; otherwise the body
  // stays upright and eases toward the heading alone.
  if (input.sprint) {
    speed = SuperFlySprintSpeed;
    t->set_rotation(goal);
    SetCapsuleToHorizontal();
  } else {
    speed = input.inputMove.y >= 0 ? SuperFlySpeed : SuperFlyBackwardsSpeed;
    strafe = SuperFlyStrafeSpeed;
    t->set_rotation(Quaternion::Slerp(t->rotation(), Quaternion::Euler(0, goal.eulerAngles().y, 0),
                                      dt * FlyRotationLerpMult));
    SetCapsuleToVertical();
  }
  if (rbody) rbody->set_rotation(t->rotation());
  // Without stick input no velocity is written, so the body coasts and slows under the drag set at
  // the start of flight.
  if (!stick || !rbody) return;
  if (input.sprint) {
    // Near the ground or a wall dir holds the corrected direction; the nose could still point into
    // the surface.
    Vector3 along = (nearGround || projected) ? dir : t->forward();
    rbody->set_velocity(along * (speed * forwardAmount));
  } else {
    rbody->set_velocity(dir * (speed * forwardAmount) + camRight * (strafe * strafeAmount));
  }
}

void AnimationController::SetGliding(bool on) {
  if (on) {
    if (!isGliding_) {
      if (CameraManager* cm = CameraManager::Instance()) cm->SetMode(Game::Character::Modes::Type::Fly, false);
      flyCameraEnabled = true;
      isGliding_ = true;
    }
    // Runs on every call while gliding, not just the first, so the horizontal speed follows the
    // input. The vertical part of velocity is left alone.
    Vector3 flat = transform()->forward();
    flat.y = 0;
    flat = flat.sqrMagnitude() > 1e-10f ? flat.normalized() : Vector3::zero();
    Vector3 h = flat * superheroAirSpeed + Vector3(input.camMove.x, 0, input.camMove.z) * superheroFastAirSpeed;
    velocity.x = h.x;
    velocity.z = h.z;
  } else if (isGliding_) {
    if (CameraManager* cm = CameraManager::Instance()) cm->ResetCameraMode();
    flyCameraEnabled = false;
    isGliding_ = false;
  }
}

void AnimationController::OnCollisionEnter(const engine::Collision& c) {
  if (!c.gameObject) return;
  int layer = c.gameObject->layer();
  if (ropeState == RopeShootState::Flying && layer >= 0 && (WallsLayerMask & (1 << layer)) && !c.contacts.empty()) {
    // The real contact replaces the aimed point, so RopeFlyFinish places the body where it
    // actually touched.
    target.point = c.contacts.front().point;
    target.normal = c.contacts.front().normal;
    // A fast body can reach past the wall's face within a step, and the contact normal then
    // points into the wall; the wall faces the way the rope came from.
    if (Vector3::Dot(target.normal, TargetDirection()) > 0) target.normal = -target.normal;
    if (IsClimbAngle(target.normal))
      RopeFlyFinish();
    else
      RopeFlyCancel();
  }
  // The push direction serves as the surface normal; a push too weak to have a clear direction
  // counts as no contact.
  if (IsSuperFlying && (layer == SimpleObjectsLH || layer == ComplexObjectsLH))
    collisionNormal = c.impulse.magnitude() < 1e-5f ? Vector3::zero() : c.impulse.normalized();
}

void AnimationController::OnCollisionStay(const engine::Collision& c) {
  FaceWall(c);
  if (!IsSuperFlying || !c.gameObject) return;
  int layer = c.gameObject->layer();
  if (layer != SimpleObjectsLH && layer != ComplexObjectsLH) return;
  collisionNormal = c.impulse.magnitude() < 1e-5f ? Vector3::zero() : c.impulse.normalized();
}

void AnimationController::OnCollisionExit(const engine::Collision& c) {
  if (!c.gameObject) return;
  int layer = c.gameObject->layer();
  // Leaving one object clears the normal even while another is touched; that one's next stay
  // callback sets it again.
  if (layer == SimpleObjectsLH || layer == ComplexObjectsLH) collisionNormal = Vector3::zero();
}
