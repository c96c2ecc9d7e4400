/*
 * Draws a shot rope as a small state machine on a line renderer. A shoot method sets the end point
 * and calls Launch, which builds the coil, stamps startTime and shows the line; Update then
 * reveals the coil, straightens it and reduces it to two points. After a hit the line stays
 * attached until Decrease or Disable is called. The points are local to the rope's transform, so
 * that transform has to face the target before they make sense.
 */
#include "character/rope.h"

#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/serialization/type_registry.h"

using engine::Mathf;
using engine::Vector3;
using RopeNamespace::State;

// Copies the settings alone. The state, targets and line renderer start afresh, and the points
// maker is held by a unique_ptr, which cannot be copied.
Rope::Rope(const Rope& o)
    : engine::Behaviour(o),
      HookPlaceholder(o.HookPlaceholder),
      StartDelay(o.StartDelay),
      increasingTime(o.increasingTime),
      straighteningTime(o.straighteningTime),
      dragDecreasingTime(o.dragDecreasingTime) {}

// Leaves the rope disabled and hidden, so a shot fired before Start would be cancelled by it.
void Rope::Start() {
  state = State::disabled;
  if (!lr) lr = GetComponent<engine::LineRenderer>();
  if (!maker) maker = std::make_unique<RopePointsMaker>(0.6283185f, 0.1f, 20.0f, 0.1f);
  SetLineVisible(false);
}

Vector3 Rope::Target() const {
  // Read anew at each call, so the end follows a target that moves.
  if (movingTarget) return movingTarget->position() + offset;
  return staticTarget;
}

// Without a line renderer the state answers instead.
bool Rope::RopeEnabled() const { return lr ? lr->enabled() : state != State::disabled; }

void Rope::SetLineVisible(bool on) {
  if (lr) lr->set_enabled(on);
}

void Rope::SetRopeExpandProgress(float n) {
  progress = n;
  if (lr)
    if (engine::Material* m = lr->sharedMaterial()) m->SetFloat("_Progress", n);
}

void Rope::FollowHook() {
  engine::Transform* self = transform();
  if (HookPlaceholder) self->set_position(HookPlaceholder->position());
  Vector3 to = Target() - self->position();
  // With the target less than 0.0001 units from the hand there is no direction to face, so the old
  // rotation is kept.
  if (to.sqrMagnitude() > 1e-8f) self->LookAt(Target());
}

// The times passed in replace the configured ones and stay in force afterwards.
void Rope::Launch(float distance, float incTime, float strTime) {
  if (!maker) maker = std::make_unique<RopePointsMaker>(0.6283185f, 0.1f, 20.0f, 0.1f);
  increasingTime = incTime;
  straighteningTime = strTime;
  if (lr) {
    // The coil runs along local z, so the caller must have turned the transform toward the target
    // already.
    lr->useWorldSpace = false;
    lr->SetPositions(maker->CreateCurve(distance));
  }
  startTime = engine::Time::time();
  state = State::increasing;
  SetLineVisible(true);
}

void Rope::ShootTarget(Vector3 target, float incTime, float strTime, bool) {
  movingTarget = nullptr;
  offset = Vector3::zero();
  staticTarget = target;
  FollowHook();
  float d = Vector3::Distance(transform()->position(), target);
  // A target within one unit is not shot at. The new end point is already stored by then, so a
  // rope that is still out swings to it.
  if (d <= 1) return;
  failShoot = false;
  Launch(d, incTime, strTime);
}

void Rope::ShootMovingTarget(engine::Transform* target, Vector3 off, float incTime, float strTime, bool) {
  movingTarget = target;
  offset = off;
  FollowHook();
  failShoot = false;
  Launch(Vector3::Distance(transform()->position(), Target()), incTime, strTime);
}

void Rope::ShootFail(Vector3 direction, float maxDistance, float incTime, float strTime, bool) {
  failShoot = true;
  engine::Transform* self = transform();
  if (HookPlaceholder) self->set_position(HookPlaceholder->position());
  if (direction.sqrMagnitude() > 1e-8f) self->set_rotation(engine::Quaternion::LookRotation(direction));
  // The end point rides with the rope object itself.
  movingTarget = self;
  // The offset is in world axes, so the end keeps its direction and distance while the hand moves.
  offset = direction.normalized() * maxDistance;
  Launch(maxDistance, incTime, strTime);
}

void Rope::Disable() {
  state = State::disabled;
  SetLineVisible(false);
}

void Rope::Decrease() {
  // Restarts the clock, since the withdrawal is timed from this call and not from the shot.
  startTime = engine::Time::time();
  state = State::dragDecreasing;
}

void Rope::Update() {
  if (state == State::disabled) return;
  FollowHook();
  float now = engine::Time::time();
  switch (state) {
    case State::increasing:
      t = Mathf::Clamp01((now - startTime) / increasingTime);
      SetRopeExpandProgress(t);
      if (t >= 1) state = State::straightening;
      break;
    case State::straightening:
      // The reveal's time is subtracted first: with both times at 0.5, 0.75 s after launch gives t
      // = 0.5 and half the coil's radius.
      t = Mathf::Clamp01((now - startTime - increasingTime) / straighteningTime);
      if (lr && maker) lr->SetPositions(maker->straighteningPoints(t));
      if (t >= 1) {
        state = failShoot ? State::dragDecreasing : State::decreasing;
        if (lr) {
          // A straight rope needs only the hand, at the local origin, and the target.
          lr->set_positionCount(2);
          lr->SetPosition(0, Vector3::zero());
          lr->SetPosition(1, transform()->InverseTransformPoint(Target()));
        }
      }
      break;
    case State::decreasing:
      // The hand stays at the local origin, so only the far end has to be refreshed.
      if (lr) lr->SetPosition(1, transform()->InverseTransformPoint(Target()));
      break;
    case State::dragDecreasing:
      t = Mathf::Clamp01((now - startTime) / dragDecreasingTime);
      SetRopeExpandProgress(1 - t);
      if (t >= 1) Disable();
      break;
    default: break;
  }
}

void Rope::Bind() {
  engine::RegisterType<Rope>("Rope")
      .Field("HookPlaceholder", &Rope::HookPlaceholder)
      .Field("StartDelay", &Rope::StartDelay)
      .Field("increasingTime", &Rope::increasingTime)
      .Field("straighteningTime", &Rope::straighteningTime)
      .Field("dragDecreasingTime", &Rope::dragDecreasingTime);
}
