// The rope stage of the movement controller: firing, the fly stage to a wall and the drag stage.
#include <algorithm>
#include <cmath>

#include "camera/camera_manager.h"
#include "camera/modes/camera_mode.h"
#include "camera/multi_camera/multi_camera.h"
#include "character/animation_controller.h"
#include "contracts/i_draggable.h"
#include "character/player.h"
#include "character/rope.h"
#include "combat/target_manager.h"
#include "core/props/pseudo_dynamic_object.h"
#include "combat/weapon_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "world/point_sound_manager.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using Game::Character::CameraManager;

namespace {
// HandleRopeStage runs a small state machine held in ropeState and ropeIsActive. A press lets
// ShootRope cast a ray and choose between flying to a climbable wall, dragging an object, or a
// miss. Flying waits in FlyStarting, launches, and is pulled along until RopeFlyFinish sets the
// body on the wall or RopeFlyCancel lets go; dragging waits in DragStarting and pulls once. The
// chosen hit travels through these stages in target, and both waits share startTime.
float Now() { return engine::Time::time(); }

// A scene without point sounds plays none.
void PlayRopeSound(Vector3 at) {
  if (!engine::FindObjectOfType<PointSoundManager>()) return;
  if (PointSoundManager* s = PointSoundManager::Instance()) s->PlaySoundAtPoint(at, TypeOfSound::RopeShoot);
}

bool InMask(int mask, int layer) { return layer >= 0 && (mask & (1 << layer)) != 0; }
}  // namespace

// Stretches the ray so that its horizontal reach stays at maxXZDistance. At 60 degrees up the
// cosine is 0.5, so a reach of 20 needs a ray of 40; the length is capped at
// MaxRopeRayLengthFactor times the reach.
float AnimationController::RopeRayLength(Vector3 direction, float maxXZDistance) {
  float d = direction.magnitude() > 0 ? Mathf::Clamp(Vector3::Dot(direction.normalized(), Vector3::up()), -1.0f, 1.0f) : 0;
  // cos(asin(d)); near the vertical the divisor is held so the ray stays finite.
  float cosine = Mathf::Sqrt(Mathf::Max(0.0f, 1 - d * d));
  return maxXZDistance / Mathf::Max(cosine, 1 / MaxRopeRayLengthFactor);
}

Vector3 AnimationController::TargetDirection() const {
  Vector3 d = target.point - transform()->position();
  // On top of the target there is no direction, and zero makes the forces built from it vanish.
  return d.magnitude() < 1e-5f ? Vector3::zero() : d.normalized();
}

float AnimationController::TargetDistance() const { return Vector3::Distance(transform()->position(), target.point); }

bool AnimationController::RopeAnimationsFinished() const {
  if (!MainAnimator) return true;
  auto info = MainAnimator->GetCurrentAnimatorStateInfo(BaseLayer);
  return !info.IsName("RopeDrag") && !info.IsName("Fail");
}

void AnimationController::HandleRopeStage() {
  if (!isGliding_ && CharacterModel) CharacterModel->transform()->set_localRotation(Quaternion::identity());
  // Letting go of the rope anywhere thus ends its stage, and the next shot finds the Default state
  // that both stages require.
  if (!ropeIsActive) ropeState = RopeShootState::Default;
  if (flyCameraEnabled && (AnimOnGround || animState == AnimState::WallClimb)) {
    if (CameraManager* cm = CameraManager::Instance()) {
      cm->ResetCameraMode();
      // The wall setting goes to the mode that is current after the reset, so the reset has to
      // come first.
      if (hasWall_)
        if (auto* m = cm->GetCurrentCameraMode()) m->SetCameraConfigMode("WallClimb");
    }
    flyCameraEnabled = false;
  }
  HideShowButtons();
  bool press = input.shootRope && Now() - cooldownStartTime > cooldownTime;
  if (press && !ropeIsActive) {
    // The body leaves the wall before firing, because ShootRope refuses to drag anything in
    // WallClimb.
    if (animState == AnimState::WallClimb) JumpOffTheWall();
    ropeIsActive = true;
  }
  if (!press && !ropeIsActive) return;
  switch (ropeState) {
    case RopeShootState::FlyStarting: RopeFlyStart(); break;
    case RopeShootState::DragStarting: Drag(); break;
    case RopeShootState::Flying: RopeFlying(); break;
    case RopeShootState::Default:
      if (input.shootRope) ShootRope();
      break;
  }
}

// Tries the supplied aim first, then the sight on the screen, then the camera's forward, and last
// a ray from 1.5 above the body's position.
engine::Ray AnimationController::RopeRay() const {
  if (RopeAimRay) return RopeAimRay();
  CameraManager* cm = CameraManager::Instance();
  ::TargetManager* tm = ::TargetManager::Instance();
  if (cm && cm->ViewCamera && tm) {
    // Without a screen (headless) the sight's point gives no usable ray; the camera's forward does.
    engine::Ray r = cm->ViewCamera->ScreenPointToRay(tm->RopeAimPosition());
    Vector3 d = r.direction();
    if (std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z) && d.sqrMagnitude() > 0.5f) return r;
  }
  if (cameraTransform) return engine::Ray(cameraTransform->position(), cameraTransform->forward());
  engine::Transform* t = transform();
  return engine::Ray(t->position() + Vector3::up() * 1.5f, t->forward());
}

void AnimationController::ShootRope() {
  // A press during the drag or fail animation is dropped, not queued: ropeIsActive is cleared, so
  // a new press is needed.
  if (!RopeAnimationsFinished()) {
    ropeState = RopeShootState::Default;
    ropeIsActive = false;
    return;
  }
  // Tested again here because RopeFlyReshoot comes in without checking the cooldown.
  if (!(Now() - cooldownStartTime > cooldownTime)) return;
  cooldownStartTime = Now();
  engine::Ray ray = RopeRay();
  float length = RopeRayLength(ray.direction(), maxRopeXZDistance);
  int mask = WallsLayerMask | DragLayerMask | DoNotShootThroughThisLayerMask;
  auto hits = engine::Physics::RaycastAll(ray, length, mask);
  // RaycastAll promises no order, and the loop needs the hits sorted so that a blocking layer
  // hides what lies behind it.
  std::sort(hits.begin(), hits.end(), rayHitComparer_);
  engine::Transform* t = transform();
  Vector3 flat(ray.direction().x, 0, ray.direction().z);
  if (flat.sqrMagnitude() > 1e-8f) t->set_rotation(Quaternion::LookRotation(flat.normalized()));
  for (const engine::RaycastHit& hit : hits) {
    if (!hit.collider) continue;
    int layer = hit.collider->gameObject()->layer();
    if (InMask(DoNotShootThroughThisLayerMask, layer)) break;
    // The player's own colliders and anything closer than 1 are passed over, and the search goes
    // on behind them.
    if (hit.collider->CompareTag("Player") || hit.distance < 1) continue;
    target = hit;
    // Walls are tried first; one that is too flat, or met during super flight, can still be
    // dragged if its layer allows.
    if (!IsSuperFlying && InMask(WallsLayerMask, layer) && IsClimbAngle(hit.normal) && EnableClimbWalls) {
      // The body flies to a shifted point, while the rope is drawn to the true hit.
      target.point = target.point - targetOffset;
      if (rope) rope->ShootTarget(hit.point, ropeExpandTime, ropeStraighteningTime);
      BeginRopeFlyStage();
      PlayRopeSound(t->position());
      return;
    }
    if (InMask(DragLayerMask, layer) && animState != AnimState::WallClimb && !isGliding_) {
      PlayRopeSound(t->position());
      // Kept relative to the collider's position so that the rope end can follow it as it moves.
      movingTargetOffset = hit.point - hit.collider->transform()->position();
      if (rope) rope->ShootMovingTarget(hit.collider->transform(), movingTargetOffset, ropeExpandTime, ropeStraighteningTime);
      BeginDragStage();
      return;
    }
  }
  PlayRopeSound(t->position());
  if (rope) rope->ShootFail(ray.direction(), length, ropeExpandTime, ropeStraighteningTime);
  if ((AnimOnGround || IsSuperFlying) && MainAnimator) MainAnimator->SetTrigger(hash_.RopeFail);
  ropeState = RopeShootState::Default;
  ropeIsActive = false;
}

void AnimationController::BeginRopeFlyStage() {
  if (ropeState != RopeShootState::Default) return;
  SetGravity(false);
  if (player) player->stats.stamina.SetAmount(-StaminaCost);
  startTime = Now();
  ropeState = RopeShootState::FlyStarting;
  if (MainAnimator) MainAnimator->SetTrigger(hash_.ShootRopeFly);
  if (AnimOnGround) {
    velocity.y = 10;
    // RopeFlying cancels on AnimOnGround, so a launch from the ground clears it along with the
    // hop.
    AnimOnGround = false;
    JumpEvent.Invoke();
  }
}

void AnimationController::RopeFlyStart() {
  if (!(Now() - startTime > flyStartDelay)) return;
  // A wall reached during the delay is climbed at once. The trigger is reset so that the fly
  // animation does not start later.
  if (hasWall_) {
    if (MainAnimator) MainAnimator->ResetTrigger(hash_.ShootRopeFly);
    animState = AnimState::WallClimb;
    if (rope) rope->Disable();
    ropeIsActive = false;
    return;
  }
  // The hop and any earlier motion are wiped before the impulse, so the launch heads straight for
  // the target.
  velocity = Vector3::zero();
  if (rbody) rbody->set_velocity(Vector3::zero());
  if (CameraManager* cm = CameraManager::Instance()) cm->SetMode(Game::Character::Modes::Type::Fly, true);
  flyCameraEnabled = true;
  AddImpulse(TargetDirection() * ropeStartForce);
  ropeState = RopeShootState::Flying;
}

void AnimationController::RopeFlying() {
  engine::Transform* t = transform();
  // The body turns toward the target about the vertical only: a pitched capsule lets the body
  // slip into the wall it flies at.
  Vector3 look = target.point - t->position();
  look.y = 0;
  if (look.sqrMagnitude() > 1e-8f) t->set_rotation(Quaternion::LookRotation(look.normalized()));
  if (rbody) rbody->AddForce(TargetDirection() * ropeForce);
  if (weaponController) weaponController->ActivateFists();
  // Within 0.5 of the target's height the working velocity loses its vertical part, which keeps
  // the body from being carried past the point.
  if (rbody && Mathf::Abs(t->position().y - target.point.y) < 0.5f && Mathf::Abs(rbody->velocity().y) > 0) {
    Vector3 v = rbody->velocity();
    velocity = Vector3(v.x, 0, v.z);
  }
  if (AnimOnGround || hasWall_ || input.jump) {
    RopeFlyCancel();
    return;
  }
  float speed = rbody ? rbody->velocity().magnitude() : 0;
  // Finishes about ten steps ahead: at speed 20 and a dt of 0.02 that is within 4 units, so a fast
  // body does not run into the wall first.
  if (TargetDistance() < speed * Dt() * 10) {
    RopeFlyFinish();
    return;
  }
  if (input.shootRope && Now() - cooldownStartTime > cooldownTime) {
    ropeState = RopeShootState::Default;
    ShootRope();
  }
}

// Lets go in mid-air: the body is set upright but keeps its speed, unlike RopeFlyFinish, which
// stops it.
void AnimationController::RopeFlyCancel() {
  engine::Transform* t = transform();
  Vector3 flat = t->forward();
  flat.y = 0;
  if (flat.sqrMagnitude() > 1e-8f) t->set_rotation(Quaternion::LookRotation(flat.normalized()));
  ropeState = RopeShootState::Default;
  ropeIsActive = false;
  if (rope) rope->Disable();
}

void AnimationController::RopeFlyFinish() {
  velocity = Vector3::zero();
  if (rbody) rbody->set_velocity(Vector3::zero());
  ropeState = RopeShootState::Default;
  animState = AnimState::WallClimb;
  ropeIsActive = false;
  engine::Transform* t = transform();
  Vector3 n = target.normal;
  // Half a unit out along the normal keeps the body clear of the surface, turned to face it.
  t->SetPositionAndRotation(target.point + n * 0.5f,
                            n.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(-n, Vector3::up()) : t->rotation());
  if (rope) rope->Disable();
}

void AnimationController::RopeFlyReshoot() {
  ropeState = RopeShootState::Default;
  ShootRope();
}

void AnimationController::BeginDragStage() {
  if (ropeState != RopeShootState::Default) return;
  if (player) player->stats.stamina.SetAmount(-StaminaCost);
  startTime = Now();
  ropeState = RopeShootState::DragStarting;
  if (MainAnimator) MainAnimator->SetTrigger(hash_.ShootRopeDrag);
}

void AnimationController::Drag() {
  if (!(Now() - startTime > dragDelay)) return;
  if (rope) rope->Decrease();
  // The rope is released before the target is checked, so each exit below leaves it idle.
  ropeIsActive = false;
  ropeState = RopeShootState::Default;
  if (!target.collider) return;
  IDraggable* draggable = nullptr;
  // Walks up from the collider that was hit; the nearest object with an IDraggable wins.
  for (engine::Transform* at = target.collider->transform(); at && !draggable; at = at->parent())
    for (engine::Component* c : at->gameObject()->GetComponents<engine::Component>())
      if ((draggable = dynamic_cast<IDraggable*>(c))) break;
  if (draggable) {
    draggable->Drag(target, rbody.get());
    return;
  }
  // Props live below the character code and take the drag through their own entry point.
  if (auto* prop = target.collider->GetComponentInParent<PseudoDynamicObject>()) prop->Drag(target, rbody.get());
}

void AnimationController::HideShowButtons() {
  if (SprintButton) SprintButton->SetActive(!ropeIsActive && animState != AnimState::WallClimb);
  bool enough = player && player->stats.stamina.Current >= StaminaCost;
  if (enough && animState != AnimState::MoveAim) {
    for (auto& b : ShootRopeButtons) {
      if (!b || b->activeSelf()) continue;
      // The buttons share one timer, so they return one at a time, while hiding them is immediate
      // and restarts the wait.
      activateTimerValue += Dt();
      if (activateTimerValue > 0.5f) {
        b->SetActive(true);
        activateTimerValue = 0;
      }
    }
  } else {
    for (auto& b : ShootRopeButtons)
      if (b) b->SetActive(false);
    activateTimerValue = 0;
  }
}

void AnimationController::ActivateObjectWithDelay(engine::GameObject* object, float delay) {
  // The handle lets the delayed call notice that the object was destroyed in the meantime.
  engine::Handle<engine::GameObject> h = object;
  Invoke([h] { if (h) h->SetActive(true); }, delay);
}
