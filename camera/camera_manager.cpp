/*
 * Lets one camera mode at a time run the camera and smooths the change from one to the next. A
 * switch snapshots the camera's pose; each later LateUpdate then moves that snapshot towards the
 * pose the camera has by then and writes the result over it. This makes the order within a frame
 * matter: input, mode, blend, effects. Without a current mode none of these run, and a blend in
 * progress waits.
 */
#include "camera/camera_manager.h"

#include <cmath>
#include <stdexcept>

#include "camera/effects/effect_manager.h"
#include "camera/input/input_manager.h"
#include "camera/modes/camera_mode.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace Game::Character {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

CameraManager::CameraTransform::CameraTransform(const MultiCamera& camera)
    : pos(camera.transform()->position()), rot(camera.transform()->rotation()), fov(camera.fieldOfView()) {}

// The camera's own pose is the target, and the blended pose then overwrites it. The target pose
// must therefore be put back on the camera before the next call, or the blend would chase its own
// output.
bool CameraManager::CameraTransform::Interpolate(MultiCamera& camera, float speed, float timeMax, float dt) {
  engine::Transform* t = camera.transform();
  bool going = Step(t->position(), t->rotation(), camera.fieldOfView(), speed, timeMax, dt);
  t->set_position(pos);
  t->set_rotation(rot);
  camera.SetFieldOfView(fov);
  return going;
}

bool CameraManager::CameraTransform::Interpolate(engine::Camera& camera, float speed, float timeMax, float dt) {
  engine::Transform* t = camera.transform();
  bool going = Step(t->position(), t->rotation(), camera.fieldOfView, speed, timeMax, dt);
  t->set_position(pos);
  t->set_rotation(rot);
  camera.fieldOfView = fov;
  return going;
}

bool CameraManager::CameraTransform::Step(Vector3 camPos, Quaternion camRot, float camFov, float speed,
                                          float timeMax, float dt) {
  // Uses the ratio left by the previous call, so the first step smooths at full length. With speed
  // 0.5 and timeMax 1, the smoothing time is 0.375 once 0.25 s have passed.
  float smooth = speedRatio * speed;
  pos = Vector3::SmoothDamp(pos, camPos, posVel, smooth, dt);

  Vector3 cur = rot.eulerAngles();
  Vector3 tgt = camRot.eulerAngles();
  Vector3 next;
  for (int a = 0; a < 3; ++a) {
    // Finds the shorter way round: from 350 to 10 the difference -340 wraps to 20, and from 10 to
    // 350 it is 340, which becomes -20.
    float d = Mathf::Repeat(tgt[a] - cur[a], 360.0f);
    if (d > 180.0f) d -= 360.0f;
    next[a] = Mathf::SmoothDamp(cur[a], cur[a] + d, rotVel[a], smooth, dt);
  }
  // A NaN angle would spoil this rotation and every step that starts from it, so the previous
  // rotation is kept.
  if (!std::isnan(next.x) && !std::isnan(next.y) && !std::isnan(next.z)) rot = Quaternion::Euler(next);
  // Rebuilding from the forward direction and world up removes any roll that blending the angles
  // brought in.
  rot = Quaternion::LookRotation(rot * Vector3::forward(), Vector3::up());
  fov = Mathf::SmoothDamp(fov, camFov, fovVel, 0.05f, dt);

  // A quaternion and its negation are the same rotation, hence the absolute value.
  float dot = std::fabs(Quaternion::Dot(camRot, rot));
  // A dot product above 0.999999, about 0.16 degrees or less, counts as no angle at all. This
  // cutoff decides the angle test below, since anything larger exceeds 0.001.
  float angle = dot > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(dot, 1.0f)) * Mathf::Rad2Deg;
  // The position limit is on the squared distance, so it allows about 0.03 units.
  bool done = (camPos - pos).sqrMagnitude() < 0.001f && angle < 0.001f && std::fabs(fov - camFov) < 0.001f;

  timeout += dt;
  // Passing timeMax does not end the blend; it brings the smoothing time to zero so the pose
  // closes in faster.
  speedRatio = 1.0f - Mathf::Clamp01(timeout / timeMax);
  return !done;
}

void CameraManager::Awake() {
  SceneSingleton::Awake();
  core::Seam<contracts::ICameraManager>::Connect(this);
  // Must precede SetMode below, which hands this target to the starting mode.
  if (!CameraTarget) {
    engine::Log::Warning("Empty CameraTarget! Creating dummy one...");
    engine::GameObject* dummy = engine::GameObject::Create("DummyTarget");
    dummyTarget_ = dummy;
    CameraTarget = dummy->transform();
  }
  cameraModes.clear();
  currMode = nullptr;
  if (!ViewCamera) ViewCamera = GetComponent<MultiCamera>();
  // With a parent, the modes are looked for on its direct children, this object among them;
  // otherwise only on this object.
  if (engine::Transform* parent = transform()->parent()) {
    for (int i = 0; i < parent->childCount(); ++i)
      if (auto* mode = parent->GetChild(i)->gameObject()->GetComponent<CameraMode>()) RegisterMode(mode);
  } else if (auto* mode = GetComponent<CameraMode>()) {
    RegisterMode(mode);
  }
  // Comes after registration, which would switch the starting mode's object off again.
  SetMode(ActivateModeOnStart.get(), false);
}

void CameraManager::OnDestroy() {
  SceneSingleton::OnDestroy();
  core::Seam<contracts::ICameraManager>::Disconnect(this);
}

void CameraManager::RegisterMode(CameraMode* mode) {
  Modes::Type type = mode->Type();
  // A key whose handle has gone empty still counts as taken, although lookups treat it as missing.
  if (cameraModes.count(type))
    throw std::invalid_argument("an item with the same key '" + engine::EnumToString(type) + "' has already been added");
  cameraModes[type] = mode;
  mode->gameObject()->SetActive(false);
}

CameraMode* CameraManager::SetMode(CameraMode* mode, bool fastTranslation) {
  // Setting the current mode again changes nothing, not even the transition speed.
  if (mode == currMode.get()) return mode;
  FastTranslation = fastTranslation;
  if (CameraMode* old = currMode.get()) {
    old->OnDeactivate();
    old->gameObject()->SetActive(false);
    // Taken before the new mode can move the camera. A fresh snapshot also clears the velocities
    // and the elapsed time of an earlier blend. The first mode has no predecessor and starts
    // without a blend.
    if (ViewCamera) oldModeTransform = CameraTransform(*ViewCamera);
    transition = true;
  }
  currMode = mode;
  if (!mode) return nullptr;
  // A registered mode gets its target and Init while its object is still inactive, then is
  // activated and reset.
  mode->SetCameraTarget(CameraTarget.get());
  mode->Init();
  mode->gameObject()->SetActive(true);
  mode->OnActivate();
  mode->Reset();
  return mode;
}

CameraMode* CameraManager::SetMode(Modes::Type modeType, bool fastTranslation) {
  return SetMode(GetCameraModeByType(modeType), fastTranslation);
}

CameraMode* CameraManager::GetCameraModeByType(Modes::Type type) const {
  auto it = cameraModes.find(type);
  if (it == cameraModes.end() || !it->second)
    throw std::out_of_range("Camera Manager not contains moode for '" + engine::EnumToString(type) + "' mode type.");
  return it->second.get();
}

void CameraManager::SetCameraTarget(engine::Transform* target) {
  CameraTarget = target;
  // The active mode is told at once; others receive the stored target when they are switched to.
  if (CameraMode* m = currMode.get()) m->SetCameraTarget(target);
}

void CameraManager::SetDefaultConfiguration(Modes::Type type, const std::string& configuration) {
  auto it = cameraModes.find(type);
  if (it == cameraModes.end() || !it->second)
    throw std::out_of_range("the given key '" + engine::EnumToString(type) + "' was not present");
  it->second->DefaultConfiguration = configuration;
}

void CameraManager::SetCameraStatus(bool status) {
  if (ViewCamera) ViewCamera->gameObject()->SetActive(status);
}

bool CameraManager::IsInCameraFrustrum(Vector3 point) const {
  if (!ViewCamera || !ViewCamera->mainCamera.get()) return false;
  auto planes = ViewCamera->CalculateFrustumPlanes();
  // Tests a small box around the point, so a point just outside the edge can still count as
  // visible.
  return engine::GeometryUtility::TestPlanesAABB(planes, engine::Bounds(point, PointBounds));
}

void CameraManager::SetMultiCamerasConfig(MultiCamerasConfig* conf) {
  if (ViewCamera) ViewCamera->SetMultiCamerasConfig(conf);
}
void CameraManager::SetMultiCamerasConfig(bool enableTwoCameras) {
  SetMultiCamerasConfig(enableTwoCameras ? TwoCamerasConfig.get() : OneCameraConfig.get());
}

void CameraManager::Update() {
  CameraMode* mode = currMode.get();
  if (!mode) return;
  // Input goes first so that the mode works with this frame's values.
  if (auto* input = Input::InputManager::Instance()) input->GameUpdate();
  mode->GameUpdate();
}

void CameraManager::FixedUpdate() {
  if (CameraMode* mode = currMode.get()) mode->FixedStepUpdate();
}

void CameraManager::LateUpdate() {
  CameraMode* mode = currMode.get();
  if (!mode) return;
  float dt = engine::Time::deltaTime();
  // With time stopped the mode's late step is skipped, but the effects below still run.
  if (dt > 0) mode->PostUpdate();
  if (transition && ViewCamera) {
    // The flag is cleared before the callbacks run, so a handler can switch modes and start a new
    // blend without losing it.
    transition = oldModeTransform.Interpolate(*ViewCamera, TransitionSpeed(), TransitionTimeMax(), dt);
    if (!transition) finishedCallbak.Invoke();
  }
  if (auto* effects = CameraEffects::EffectManager::Instance()) effects->PostUpdate();
}

}  // namespace Game::Character
