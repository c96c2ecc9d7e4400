// The rope stage of the movement controller: firing, the fly stage to a wall and the drag stage.
#include "character/rope_stage.h"

#include <algorithm>
#include <cmath>

#include "character/animation_controller.h"
#include "character/player.h"
#include "character/rope.h"
#include "contracts/i_camera_manager.h"
#include "contracts/i_camera_mode.h"
#include "contracts/i_draggable.h"
#include "contracts/i_multi_camera.h"
#include "contracts/i_point_sound_manager.h"
#include "contracts/i_rope_sight.h"
#include "contracts/i_target_manager.h"
#include "contracts/i_weapon_controller.h"
#include "core/props/pseudo_dynamic_object.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {
float Now() { return engine::Time::time(); }

// A scene without point sounds plays none.
void PlayRopeSound(Vector3 at) {
  if (auto* s = core::Seam<contracts::IPointSoundManager>::Find()) s->PlaySoundAtPoint(at, TypeOfSound::RopeShoot);
}

contracts::ICameraManager* Cameras() { return core::Seam<contracts::ICameraManager>::Find(); }

// The check for a negative layer comes first because shifting by a negative count is undefined.
// Mask 8 holds layer 3 alone.
bool InMask(int mask, int layer) { return layer >= 0 && (mask & (1 << layer)) != 0; }
}  // namespace

namespace character {

// Copies the settings only and binds the stage to the new controller. The state, target and
// cooldown of the other stage are not carried over.
RopeStage::RopeStage(AnimationController& body, const RopeStage& o)
    : useRope(o.useRope),
      UseRopeWhileFlying(o.UseRopeWhileFlying),
      ShootRopeButtons(o.ShootRopeButtons),
      SprintButton(o.SprintButton),
      WallsLayerMask(o.WallsLayerMask),
      DoNotShootThroughThisLayerMask(o.DoNotShootThroughThisLayerMask),
      DragLayerMask(o.DragLayerMask),
      maxRopeXZDistance(o.maxRopeXZDistance),
      ropeStartForce(o.ropeStartForce),
      ropeForce(o.ropeForce),
      dragDelay(o.dragDelay),
      rope(o.rope),
      ropeExpandTime(o.ropeExpandTime),
      ropeStraighteningTime(o.ropeStraighteningTime),
      cooldownTime(o.cooldownTime),
      StaminaCost(o.StaminaCost),
      flyStartDelay(o.flyStartDelay),
      dragVerticalSpeedComponent(o.dragVerticalSpeedComponent),
      targetOffset(o.targetOffset),
      body_(body) {}

// Has to run before the first shot, because the triggers are set through these hashes.
void RopeStage::HashParameters() {
  shootRopeFlyHash_ = engine::Animator::StringToHash("ShootRopeFly");
  shootRopeDragHash_ = engine::Animator::StringToHash("ShootRopeDrag");
  ropeFailHash_ = engine::Animator::StringToHash("RopeFail");
}

// Turns a limit on horizontal reach into a ray length by dividing by the cosine of the ray's
// elevation. At 45 degrees up and a limit of 20, d and the cosine are both about 0.707 and the ray
// is about 28.3 long. Near the vertical the length stops at the limit times
// MaxRopeRayLengthFactor. A zero direction is treated as level.
float RopeStage::RopeRayLength(Vector3 direction, float maxXZDistance) {
  float d = direction.magnitude() > 0 ? Mathf::Clamp(Vector3::Dot(direction.normalized(), Vector3::up()), -1.0f, 1.0f) : 0;
  // cos(asin(d)); near the vertical the divisor is held so the ray stays finite.
  float cosine = Mathf::Sqrt(Mathf::Max(0.0f, 1 - d * d));
  return maxXZDistance / Mathf::Max(cosine, 1 / MaxRopeRayLengthFactor);
}

Vector3 RopeStage::TargetDirection() const {
  Vector3 d = target.point - body_.transform()->position();
  // Almost at the target the result is zero, so the forces built from it vanish instead of
  // pointing in a random direction.
  return d.magnitude() < 1e-5f ? Vector3::zero() : d.normalized();
}

float RopeStage::TargetDistance() const { return Vector3::Distance(body_.transform()->position(), target.point); }

// Only the drag and fail animations hold up a new shot; the flight animation does not, which lets
// the player shoot again in the air. Without an animator nothing is waited for.
bool RopeStage::RopeAnimationsFinished() const {
  if (!body_.MainAnimator) return true;
  auto info = body_.MainAnimator->GetCurrentAnimatorStateInfo(AnimationController::BaseLayer);
  return !info.IsName("RopeDrag") && !info.IsName("Fail");
}

void RopeStage::Step() {
  const AnimationController& b = body_;
  bool flying = b.superFlight.IsSuperFlying;
  // During super flight UseRopeWhileFlying is enough even with useRope off. Sprinting in the Fly
  // state skips the whole stage, so a rope under way pauses there too.
  if ((useRope || (flying && UseRopeWhileFlying)) && !(b.animState == AnimState::Fly && b.input.sprint))
    HandleRopeStage();
}

void RopeStage::HandleRopeStage() {
  AnimationController& b = body_;
  if (!b.glide.IsGliding() && b.CharacterModel)
    b.CharacterModel->transform()->set_localRotation(Quaternion::identity());
  // Clears any state left from an ended rope, so the next press starts at ShootRope.
  if (!ropeIsActive) ropeState = RopeShootState::Default;
  // Undoes the fly camera set by RopeFlyStart once the body has landed or is climbing. The flag is
  // cleared even without a camera manager, so this is tried once per flight.
  if (b.flyCameraEnabled && (b.AnimOnGround || b.animState == AnimState::WallClimb)) {
    if (contracts::ICameraManager* cm = Cameras()) {
      cm->ResetCameraMode();
      if (b.climbing.hasWall())
        if (auto* m = cm->GetCurrentCameraMode()) m->SetCameraConfigMode("WallClimb");
    }
    b.flyCameraEnabled = false;
  }
  HideShowButtons();
  // A press during the cooldown has no effect.
  bool press = b.input.shootRope && Now() - cooldownStartTime > cooldownTime;
  if (press && !ropeIsActive) {
    // The body has to leave the wall before the shot, since ShootRope refuses to drag while it is
    // climbing.
    if (b.animState == AnimState::WallClimb) b.climbing.JumpOffTheWall();
    ropeIsActive = true;
  }
  // Once active, the stage goes on without the button being held.
  if (!press && !ropeIsActive) return;
  switch (ropeState) {
    case RopeShootState::FlyStarting: RopeFlyStart(); break;
    case RopeShootState::DragStarting: Drag(); break;
    case RopeShootState::Flying: RopeFlying(); break;
    case RopeShootState::Default:
      // A fresh press reaches this case in the same step and fires at once.
      if (b.input.shootRope) ShootRope();
      break;
  }
}

// Tries the sources in order: the rope sight, the view camera through the aim point, the camera
// transform, and last a point 1.5 units above the body looking forward. There is thus a ray even
// in a scene without a camera.
engine::Ray RopeStage::RopeRay() const {
  if (const contracts::IRopeSight* sight = core::Seam<contracts::IRopeSight>::Find()) return sight->RopeAimRay();
  contracts::ICameraManager* cm = Cameras();
  const contracts::ITargetManager* tm = core::Seam<contracts::ITargetManager>::Find();
  if (contracts::IMultiCamera* camera = cm ? cm->viewCamera() : nullptr; camera && tm) {
    // Without a screen (headless) the sight's point gives no usable ray; the camera's forward does.
    engine::Ray r = camera->ScreenPointToRay(tm->RopeAimPosition());
    Vector3 d = r.direction();
    // A proper direction has a squared length near 1, so the 0.5 limit rejects a degenerate one,
    // and the finite checks reject NaN and infinity.
    if (std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z) && d.sqrMagnitude() > 0.5f) return r;
  }
  if (body_.cameraTransform) return engine::Ray(body_.cameraTransform->position(), body_.cameraTransform->forward());
  engine::Transform* t = body_.transform();
  return engine::Ray(t->position() + Vector3::up() * 1.5f, t->forward());
}

void RopeStage::ShootRope() {
  AnimationController& b = body_;
  if (!RopeAnimationsFinished()) {
    ropeState = RopeShootState::Default;
    // Gives up before the cooldown is stamped, so a shot refused by an animation costs nothing.
    ropeIsActive = false;
    return;
  }
  // Checked again here because RopeFlyReshoot calls in without a check of its own.
  if (!(Now() - cooldownStartTime > cooldownTime)) return;
  cooldownStartTime = Now();
  engine::Ray ray = RopeRay();
  float length = RopeRayLength(ray.direction(), maxRopeXZDistance);
  // The blocking layers have to be in the mask too, or the ray would pass through them unnoticed.
  int mask = WallsLayerMask | DragLayerMask | DoNotShootThroughThisLayerMask;
  auto hits = engine::Physics::RaycastAll(ray, length, mask);
  // The loop relies on nearest first: a blocker must hide only what lies behind it, and the
  // nearest usable hit must win.
  std::sort(hits.begin(), hits.end(), rayHitComparer_);
  engine::Transform* t = b.transform();
  Vector3 flat(ray.direction().x, 0, ray.direction().z);
  // The body turns to the shot's heading without tilting; a vertical shot has no heading and
  // leaves it as it was.
  if (flat.sqrMagnitude() > 1e-8f) t->set_rotation(Quaternion::LookRotation(flat.normalized()));
  for (const engine::RaycastHit& hit : hits) {
    if (!hit.collider) continue;
    int layer = hit.collider->gameObject()->layer();
    // Leaving the loop here makes the shot a miss.
    if (InMask(DoNotShootThroughThisLayerMask, layer)) break;
    // The player's own colliders and anything nearer than one unit are passed over, and the search
    // goes on behind them.
    if (hit.collider->CompareTag("Player") || hit.distance < 1) continue;
    target = hit;
    // The wall test comes first, so a climbable wall that is also on a drag layer is flown to. A
    // hit that suits neither use is passed over.
    if (!b.superFlight.IsSuperFlying && InMask(WallsLayerMask, layer) && b.climbing.IsClimbAngle(hit.normal) &&
        b.climbing.EnableClimbWalls) {
      // Shifts the point the body flies to, while the rope itself still ends at the real hit
      // point.
      target.point = target.point - targetOffset;
      if (rope) rope->ShootTarget(hit.point, ropeExpandTime, ropeStraighteningTime);
      BeginRopeFlyStage();
      PlayRopeSound(t->position());
      return;
    }
    if (InMask(DragLayerMask, layer) && b.animState != AnimState::WallClimb && !b.glide.IsGliding()) {
      PlayRopeSound(t->position());
      // Taken from the collider's position, so the rope's end keeps its place on a body that
      // moves.
      movingTargetOffset = hit.point - hit.collider->transform()->position();
      if (rope) rope->ShootMovingTarget(hit.collider->transform(), movingTargetOffset, ropeExpandTime, ropeStraighteningTime);
      BeginDragStage();
      return;
    }
  }
  // Reached on a miss. The cooldown has been spent, but no stamina, which is charged only when a
  // fly or drag stage begins.
  PlayRopeSound(t->position());
  if (rope) rope->ShootFail(ray.direction(), length, ropeExpandTime, ropeStraighteningTime);
  if ((b.AnimOnGround || b.superFlight.IsSuperFlying) && b.MainAnimator) b.MainAnimator->SetTrigger(ropeFailHash_);
  ropeState = RopeShootState::Default;
  ropeIsActive = false;
}

void RopeStage::BeginRopeFlyStage() {
  AnimationController& b = body_;
  // A stage can begin only from Default, so callers that shoot again have to reset the state
  // first.
  if (ropeState != RopeShootState::Default) return;
  b.SetGravity(false);
  if (b.player) b.player->stats.stamina.SetAmount(-StaminaCost);
  startTime = Now();
  ropeState = RopeShootState::FlyStarting;
  if (b.MainAnimator) b.MainAnimator->SetTrigger(shootRopeFlyHash_);
  // From the ground the body is hopped upward and marked as airborne, because RopeFlying cancels
  // the flight of a grounded body.
  if (b.AnimOnGround) {
    b.velocity.y = 10;
    b.AnimOnGround = false;
    b.JumpEvent.Invoke();
  }
}

void RopeStage::RopeFlyStart() {
  AnimationController& b = body_;
  if (!(Now() - startTime > flyStartDelay)) return;
  // A wall already within reach is climbed at once. The pending trigger is reset so that the
  // flight animation does not start later.
  if (b.climbing.hasWall()) {
    if (b.MainAnimator) b.MainAnimator->ResetTrigger(shootRopeFlyHash_);
    b.animState = AnimState::WallClimb;
    if (rope) rope->Disable();
    ropeIsActive = false;
    return;
  }
  // The old motion is cleared first, so the impulse alone sets the direction of the launch.
  b.velocity = Vector3::zero();
  if (b.rbody) b.rbody->set_velocity(Vector3::zero());
  if (contracts::ICameraManager* cm = Cameras()) cm->SetMode(Game::Character::Modes::Type::Fly, true);
  b.flyCameraEnabled = true;
  b.AddImpulse(TargetDirection() * ropeStartForce);
  ropeState = RopeShootState::Flying;
}

void RopeStage::RopeFlying() {
  AnimationController& b = body_;
  engine::Transform* t = b.transform();
  // The body turns toward the target about the vertical only: a pitched capsule lets the body
  // slip into the wall it flies at.
  Vector3 look = target.point - t->position();
  look.y = 0;
  if (look.sqrMagnitude() > 1e-8f) t->set_rotation(Quaternion::LookRotation(look.normalized()));
  // Applied on each flying step, so the body keeps gaining speed toward the target after the first
  // impulse.
  if (b.rbody) b.rbody->AddForce(TargetDirection() * ropeForce);
  if (b.weaponController) b.weaponController->ActivateFists();
  // Within half a unit of the target's height the controller's velocity loses its vertical part,
  // so the body does not overshoot up or down.
  if (b.rbody && Mathf::Abs(t->position().y - target.point.y) < 0.5f && Mathf::Abs(b.rbody->velocity().y) > 0) {
    Vector3 v = b.rbody->velocity();
    b.velocity = Vector3(v.x, 0, v.z);
  }
  if (b.AnimOnGround || b.climbing.hasWall() || b.input.jump) {
    RopeFlyCancel();
    return;
  }
  float speed = b.rbody ? b.rbody->velocity().magnitude() : 0;
  // Arrival means being closer than ten steps of travel: at speed 30 and a step of 0.02 that is 6
  // units. Scaling with speed keeps a fast body from passing the wall between two steps.
  if (TargetDistance() < speed * b.Dt() * 10) {
    RopeFlyFinish();
    return;
  }
  if (b.input.shootRope && Now() - cooldownStartTime > cooldownTime) {
    // Back to Default before the shot, or BeginRopeFlyStage and BeginDragStage would refuse to
    // start.
    ropeState = RopeShootState::Default;
    ShootRope();
  }
}

// Ends the flight without touching the velocity, so the body carries on with its momentum, only
// levelled to its heading.
void RopeStage::RopeFlyCancel() {
  engine::Transform* t = body_.transform();
  Vector3 flat = t->forward();
  flat.y = 0;
  if (flat.sqrMagnitude() > 1e-8f) t->set_rotation(Quaternion::LookRotation(flat.normalized()));
  ropeState = RopeShootState::Default;
  ropeIsActive = false;
  if (rope) rope->Disable();
}

// Ends the flight on the wall: the body is stopped, set to climbing and moved half a unit out
// along the normal, facing the wall. For a wall at z = 10 with normal (0, 0, -1) it stands at z =
// 9.5 and looks along +z. A zero normal keeps the rotation.
void RopeStage::RopeFlyFinish() {
  AnimationController& b = body_;
  b.velocity = Vector3::zero();
  if (b.rbody) b.rbody->set_velocity(Vector3::zero());
  ropeState = RopeShootState::Default;
  b.animState = AnimState::WallClimb;
  ropeIsActive = false;
  engine::Transform* t = b.transform();
  Vector3 n = target.normal;
  t->SetPositionAndRotation(target.point + n * 0.5f,
                            n.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(-n, Vector3::up()) : t->rotation());
  if (rope) rope->Disable();
}

void RopeStage::RopeFlyReshoot() {
  ropeState = RopeShootState::Default;
  ShootRope();
}

void RopeStage::BeginDragStage() {
  AnimationController& b = body_;
  if (ropeState != RopeShootState::Default) return;
  // Charged when the drag begins, not when the pull lands, so a target lost during the delay still
  // costs stamina.
  if (b.player) b.player->stats.stamina.SetAmount(-StaminaCost);
  startTime = Now();
  ropeState = RopeShootState::DragStarting;
  if (b.MainAnimator) b.MainAnimator->SetTrigger(shootRopeDragHash_);
}

void RopeStage::Drag() {
  // Holds the pull back until dragDelay has passed since the shot.
  if (!(Now() - startTime > dragDelay)) return;
  if (rope) rope->Decrease();
  // The stage is closed before the collider is checked, so a target that has vanished cannot leave
  // the rope active.
  ropeIsActive = false;
  ropeState = RopeShootState::Default;
  if (!target.collider) return;
  IDraggable* draggable = nullptr;
  // Climbs from the collider to its ancestors and stops at the nearest object with an IDraggable
  // component, as the collider may sit on a child of the thing to be dragged.
  for (engine::Transform* at = target.collider->transform(); at && !draggable; at = at->parent())
    for (engine::Component* c : at->gameObject()->GetComponents<engine::Component>())
      if ((draggable = dynamic_cast<IDraggable*>(c))) break;
  engine::Rigidbody* source = body_.rbody.get();
  if (draggable) {
    draggable->Drag(target, source);
    return;
  }
  // Props live below the character code and take the drag through their own entry point.
  if (auto* prop = target.collider->GetComponentInParent<PseudoDynamicObject>()) prop->Drag(target, source);
}

void RopeStage::HideShowButtons() {
  AnimationController& b = body_;
  if (SprintButton) SprintButton->SetActive(!ropeIsActive && b.animState != AnimState::WallClimb);
  // Without a player there is no stamina to spend, so the buttons stay hidden.
  bool enough = b.player && b.player->stats.stamina.Current >= StaminaCost;
  if (enough && b.animState != AnimState::MoveAim) {
    for (auto& button : ShootRopeButtons) {
      if (!button || button->activeSelf()) continue;
      // The buttons come back only after a short wait, which keeps them from flickering while
      // stamina hovers around the cost. The timer is shared and restarts after each one shown.
      activateTimerValue += b.Dt();
      if (activateTimerValue > 0.5f) {
        button->SetActive(true);
        activateTimerValue = 0;
      }
    }
  } else {
    for (auto& button : ShootRopeButtons)
      if (button) button->SetActive(false);
    // Hiding is immediate and restarts the wait.
    activateTimerValue = 0;
  }
}

void RopeStage::ActivateObjectWithDelay(engine::GameObject* object, float delay) {
  // The delayed call keeps a handle and tests it, since the object may be gone by the time it
  // runs.
  engine::Handle<engine::GameObject> h = object;
  body_.Invoke([h] { if (h) h->SetActive(true); }, delay);
}

// Ends a flight on real contact, which may come before the distance check in RopeFlying is met.
// Contacts in other states, on other layers or without points are ignored.
void RopeStage::OnContact(const engine::Collision& c) {
  int layer = c.gameObject->layer();
  if (ropeState != RopeShootState::Flying || layer < 0 || !(WallsLayerMask & (1 << layer)) || c.contacts.empty())
    return;
  // The contact replaces the aimed point and normal, so RopeFlyFinish places the body where it
  // actually touched.
  target.point = c.contacts.front().point;
  target.normal = c.contacts.front().normal;
  // A fast body can reach past the wall's face within a step, and the contact normal then
  // points into the wall; the wall faces the way the rope came from.
  if (Vector3::Dot(target.normal, TargetDirection()) > 0) target.normal = -target.normal;
  // A surface too steep or too flat to climb ends the flight without attaching.
  if (body_.climbing.IsClimbAngle(target.normal))
    RopeFlyFinish();
  else
    RopeFlyCancel();
}

}  // namespace character
