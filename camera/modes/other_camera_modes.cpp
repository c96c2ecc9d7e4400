// The dead, first-person, shop, debug, look-at and empty camera modes.
#include <algorithm>
#include <cmath>

#include "camera/config/dead_config.h"
#include "camera/config/debug_config.h"
#include "camera/config/empty_config.h"
#include "camera/config/fps_config.h"
#include "camera/config/look_at_config.h"
#include "camera/modes/debug_camera_mode.h"
#include "camera/modes/dead_camera_mode.h"
#include "camera/modes/empty_camera_mode.h"
#include "camera/modes/follow_helpers.h"
#include "camera/modes/fps_camera_mode.h"
#include "camera/modes/look_at_camera_mode.h"
#include "camera/modes/shop_camera_mode.h"
#include "camera/utils/cursor_locking.h"
#include "camera/utils/debug.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

namespace Game::Character {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Follow::kEps;

namespace {
void LookAtTarget(engine::Transform* cam, Vector3 p) {
  if (cam) cam->LookAt(p);
}
}  // namespace

// Dead

void DeadCameraMode::Init() {
  // The base step has to run first, since it finds the camera and the point to look at.
  CameraMode::Init();
  LookAtTarget(cameraTransform(), cameraTarget);
  config = GetComponent<DeadConfig>();
}

void DeadCameraMode::OnActivate() {
  // Circling starts from wherever the camera is. PostUpdate changes this distance only in its
  // collision branch, so with Collision off or no collision system it stays as taken here.
  if (engine::Transform* cam = cameraTransform()) targetDistance = (cam->position() - cameraTarget).magnitude();
}

void DeadCameraMode::PostUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!config || !cam) return;
  float dt = engine::Time::deltaTime();
  ViewCamera->SetFieldOfView(config->GetFloat("FOV"));
  // Yaw is read back from the camera and advanced each frame, while pitch is replaced by the fixed
  // angle. RotationSpeed is in radians per second: 0.1 makes a full circle in about 63 seconds.
  Follow::Angles(cam->forward(), rotX, rotY);
  angle = config->GetFloat("RotationSpeed") * dt;
  rotX += angle;
  rotY = -config->GetFloat("Angle") * Mathf::Deg2Rad;
  if (config->GetBool(config->GetCurrentMode(), "Collision") && collision) {
    float share = 1, allowed = 0;
    collision->ProcessCollision(cameraTarget, GetTargetHeadPos(), cam->forward(), config->GetFloat("Distance"), share,
                                allowed);
    // Separate shares for moving out and moving in, applied once per frame to the remaining gap:
    // with a share of 0.4, going from 2 to an allowed 4 gives 2.8.
    float k = targetDistance <= allowed ? collision->GetReturnSpeed() : collision->GetClipSpeed();
    targetDistance += (allowed - targetDistance) * k;
  }
  // The direction is set before the offset and the position, because both are built from the
  // camera's new axes.
  cam->set_forward(Follow::Direction(rotX, rotY));
  Vector3 base = Target ? Target->position() : cameraTarget;
  cameraTarget = base + Follow::OffsetInCameraFrame(*config, cam);
  cam->set_position(cameraTarget - cam->forward() * targetDistance);
}

// First person

Vector3 FPSCameraMode::EyePoint() const {
  Vector3 p = Target ? Target->position() : cameraTarget;
  // The offset is added along the world axes and does not turn with the target.
  if (config && config->IsVector3("TargetOffset")) p += config->GetVector3("TargetOffset");
  return p;
}

// Updates only the stored angles; PostUpdate turns the camera. Because it starts from the camera's
// present direction, a call with a zero vector copies that direction into rotX and rotY and
// applies the pitch limits.
void FPSCameraMode::RotateBy(Vector2 r) {
  engine::Transform* cam = cameraTransform();
  if (!cam || !config) return;
  Follow::Angles(cam->forward(), rotX, rotY);
  rotY += r.y * config->GetFloat("RotationSpeedY") * 0.01f;
  rotX += r.x * config->GetFloat("RotationSpeedX") * 0.01f;
  float p = -rotY * Mathf::Rad2Deg;
  float yMax = config->GetFloat("RotationYMax"), yMin = config->GetFloat("RotationYMin");
  // Limits are positive looking down and rotY is positive looking up: with RotationYMax 60, a rotY
  // of -1.2 (about 69 degrees down) becomes -1.05.
  if (p > yMax) rotY = -yMax * Mathf::Deg2Rad;
  if (p < yMin) rotY = -yMin * Mathf::Deg2Rad;
}

void FPSCameraMode::LookAlongTarget() {
  engine::Transform* cam = cameraTransform();
  if (!cam || !Target) return;
  cameraTarget = Target->position();
  cam->set_position(EyePoint());
  cam->set_forward(Target->forward());
}

void FPSCameraMode::Init() {
  CameraMode::Init();
  config = GetComponent<FPSConfig>();
  if (Target) cameraTarget = Target->position();
  if (engine::Transform* cam = cameraTransform()) cam->set_position(EyePoint());
  // Angles are taken over only when the store holds the rotation values that RotateBy reads.
  if (config && config->IsFloat("RotationSpeedY")) RotateBy(Vector2());
}

void FPSCameraMode::OnActivate() {
  LookAlongTarget();
  // Brings the stored angles in line with the new view; otherwise the next PostUpdate would turn
  // the camera back to the old ones.
  RotateBy(Vector2());
  targetHide = false;
  activateTimeout = 1.0f;
}

void FPSCameraMode::SetCameraTarget(engine::Transform* target) {
  CameraMode::SetCameraTarget(target);
  if (target) {
    LookAlongTarget();
    RotateBy(Vector2());
  }
}

void FPSCameraMode::OnDeactivate() {
  // Shown again whatever targetHide says, so the next mode does not inherit a hidden target.
  if (Target) Utils::Debug::SetVisible(Target->gameObject(), true, true);
  targetHide = false;
}

void FPSCameraMode::PostUpdate() {
  engine::Transform* cam = cameraTransform();
  // disableInput stops the whole step, so the camera does not follow the target's position either.
  if (disableInput || !InputManager || !config || !cam) return;
  float dt = engine::Time::deltaTime();
  // Hiding waits until the activation time has run out, and visibility is touched only when the
  // wanted state changes.
  if (activateTimeout < 0 && Target) {
    bool hide = config->GetBool(config->GetCurrentMode(), "HideTarget");
    if (hide != targetHide) {
      targetHide = hide;
      Utils::Debug::SetVisible(Target->gameObject(), !hide, true);
    }
  }
  ViewCamera->SetFieldOfView(config->GetFloat("FOV"));
  const Input::Input& rotate = InputManager->GetInput(InputType::Rotate);
  if (rotate.Valid) RotateBy(rotate.Get<Vector2>());
  cam->set_forward(Follow::Direction(rotX, rotY));
  cam->set_position(EyePoint());
  activateTimeout -= dt;
  // Set last, so during the activation time the target's heading wins over the player's rotation.
  if (activateTimeout > 0 && Target) cam->set_forward(Target->forward());
}

// Shop

void ShopCameraMode::PlaceFinder() {
  if (!Target) return;
  // One finder object is made on first need and moved again for each later target.
  if (!positionFinder) positionFinder = engine::GameObject::Create("Position Finder");
  engine::Transform* f = positionFinder->transform();
  f->SetParent(Target->parent(), false);
  f->set_localRotation(Target->localRotation());
  Vector3 lp = Target->localPosition();
  // The finder shares the target's parent, so these are coordinates in the same space: a target at
  // (1, 0.5, 3) puts it at (-2, 0.5, 3), level with the target and looking along the parent's x
  // axis.
  f->set_localPosition(Vector3(-2, lp.y, lp.z));
  f->LookAt(Target->position());
}

void ShopCameraMode::Init() {
  CameraMode::Init();
  PlaceFinder();
}

void ShopCameraMode::SetCameraTarget(engine::Transform* target) {
  CameraMode::SetCameraTarget(target);
  PlaceFinder();
}

// Replaces the base step without calling it, so the orthographic key and the store's update do not
// run in this mode.
void ShopCameraMode::GameUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!cam || !positionFinder) return;
  engine::Transform* f = positionFinder->transform();
  // Covers a share of the remaining gap per frame, so the camera slows as it nears the finder: 0.1
  // leaves 90 percent after one frame and 81 after two.
  cam->set_position(Vector3::Lerp(cam->position(), f->position(), Mathf::Clamp01(CameraSpeed)));
  cam->set_rotation(Quaternion::Slerp(cam->rotation(), f->rotation(), CameraSpeed));
}

// Debug

void DebugCameraMode::RotateBy(Vector2 r) {
  engine::Transform* cam = cameraTransform();
  if (!cam || !config) return;
  // Starts from the camera's direction as in first person, but the pitch has no limits here.
  Follow::Angles(cam->forward(), rotX, rotY);
  rotY += r.y * config->GetFloat("RotationSpeedY") * 0.01f;
  rotX += r.x * config->GetFloat("RotationSpeedX") * 0.01f;
}

void DebugCameraMode::Init() {
  CameraMode::Init();
  LookAtTarget(cameraTransform(), cameraTarget);
  config = GetComponent<DebugConfig>();
}

void DebugCameraMode::OnActivate() {
  if (Target) {
    cameraTarget = Target->position();
    // A zero turn loads the camera's direction into rotX and rotY, which PostUpdate writes back to
    // the camera even when the cursor is not locked.
    RotateBy(Vector2());
  }
}

void DebugCameraMode::PostUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!config || !cam) return;
  float dt = engine::Time::deltaTime();
  ViewCamera->SetFieldOfView(config->GetFloat("FOV"));
  if (Utils::CursorLocking::IsLocked) {
    RotateBy(Vector2(engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y")));
  }
  Vector3 move;
  if (engine::Input::GetKey(engine::KeyCode::W)) move += cam->forward();
  if (engine::Input::GetKey(engine::KeyCode::S)) move -= cam->forward();
  if (engine::Input::GetKey(engine::KeyCode::A)) move -= cam->right();
  if (engine::Input::GetKey(engine::KeyCode::D)) move += cam->right();
  // Opposite keys cancel out, and the length check keeps a zero vector from being normalised.
  // Normalising makes diagonal flight as fast as straight flight.
  move = move.magnitude() < 0.00001f ? Vector3() : move.normalized();
  // The factor 10 scales the setting: MoveSpeed 0.5 flies 5 units per second.
  cam->set_position(cam->position() + move * config->GetFloat("MoveSpeed") * dt * 10.0f);
  cam->set_forward(Follow::Direction(rotX, rotY));
}

// Look-at

void LookAtCameraMode::Init() {
  CameraMode::Init();
  LookAtTarget(cameraTransform(), cameraTarget);
  config = GetComponent<LookAtConfig>();
  targetTimeoutMax = 1;
  // A negative time means no turn is running.
  targetTimeout = -1;
}

void LookAtCameraMode::OnActivate() {
  engine::Transform* cam = cameraTransform();
  if (!cam) return;
  engine::RaycastHit hit;
  // The mode needs a point in front of the camera: the first thing hit or, in open view, a point
  // 100 units ahead.
  if (engine::Physics::Raycast(cam->position(), cam->forward(), hit)) {
    cameraTarget = hit.point;
  } else {
    cameraTarget = cam->position() + cam->forward() * 100.0f;
  }
  targetDistance = (cameraTarget - cam->position()).magnitude();
}

void LookAtCameraMode::LookAt(Vector3 point, float timeout) {
  engine::Transform* cam = cameraTransform();
  LookAt(cam ? cam->position() : Vector3(), point, timeout);
}

void LookAtCameraMode::LookFrom(Vector3 from, float timeout) { LookAt(from, cameraTarget, timeout); }

// Starts a turn from the present rotation and replaces one already running. The point from serves
// only to work out the final direction; the camera is not moved there.
void LookAtCameraMode::LookAt(Vector3 from, Vector3 point, float timeout) {
  engine::Transform* cam = cameraTransform();
  oldTarget = cameraTarget;
  oldRot = cam ? cam->rotation() : Quaternion::identity();
  newTarget = point;
  Vector3 d = point - from;
  // When both points coincide there is no direction to look in, so the present rotation stays the
  // goal.
  newRot = d.sqrMagnitude() > kEps ? Quaternion::LookRotation(d) : oldRot;
  // A timeout of 0 still passes the >= 0 test in PostUpdate, so the turn gets one step before it
  // ends.
  targetTimeoutMax = targetTimeout = std::max(timeout, 0.0f);
  finishPending = true;
}

void LookAtCameraMode::FixedStepUpdate() {
  // With a Target, each physics step restarts the turn towards a point one unit above it, which
  // keeps up with a moving target and displaces turns requested by other callers.
  if (Target) LookAt(Target->position() + Vector3::up(), 0.1f);
}

void LookAtCameraMode::PostUpdate() {
  engine::Transform* cam = cameraTransform();
  if (!config || !cam) return;
  float dt = engine::Time::deltaTime();
  ViewCamera->SetFieldOfView(config->GetFloat("FOV"));
  if (targetTimeout >= 0) {
    targetTimeout -= dt;
    // The elapsed share: with 0.5 seconds left of 2 it is 0.75. A zero duration counts as complete
    // and avoids dividing by zero.
    float t = targetTimeoutMax < kEps ? 1.0f : 1 - targetTimeout / targetTimeoutMax;
    if (config->GetBool(config->GetCurrentMode(), "InterpolateTarget")) {
      cameraTarget = Vector3::Lerp(oldTarget, newTarget, Mathf::Clamp01(2 * dt));
      cam->LookAt(cameraTarget);
    } else {
      // Eases in and out: a quarter of the time gives about 0.16 of the turn, half the time gives
      // 0.5.
      float s = 3 * t * t - 2 * t * t * t;
      Quaternion q = Quaternion::Slerp(oldRot, newRot, s);
      cam->set_rotation(Quaternion::Slerp(cam->rotation(), q, dt));
    }
  }
  if (targetTimeout < 0 && finishPending) {
    // Cleared before the calls, so a listener that starts another turn sets it again and that turn
    // is reported too. The loop runs over a copy because listeners may register or unregister
    // meanwhile; one removed during the loop is still called this time.
    finishPending = false;
    auto listeners = finishedCallback;
    for (auto& [id, cb] : listeners)
      if (cb) cb();
  }
}

int LookAtCameraMode::RegisterFinishCallback(OnLookAtFinished cb) {
  finishedCallback.emplace_back(nextId, std::move(cb));
  // Numbers start at 1 and go up with each registration, so removing one listener does not change
  // the others' numbers.
  return nextId++;
}

void LookAtCameraMode::UnregisterFinishCallback(int id) {
  std::erase_if(finishedCallback, [id](const auto& e) { return e.first == id; });
}

// Empty

void EmptyCameraMode::Init() {
  // The camera is turned to the target once on the switch and then left alone, as this mode adds
  // no placing step of its own.
  CameraMode::Init();
  LookAtTarget(cameraTransform(), cameraTarget);
  config = GetComponent<EmptyConfig>();
}

}  // namespace Game::Character
