/*
 * Splits the view distance between several cameras and presents them as one. Awake takes the main
 * camera and starts with it alone; SetMultiCamerasConfig then picks how many cameras run and has
 * SetCameraFarClipPlan give each a slice. The background belongs to the farthest active camera, so
 * clear flags, background colour and total distance are read from it, while field of view, near
 * plane and projection come from the main one. activeCamerasNumber and lastConfig must be set
 * before the slices are laid out, because the layout reads both.
 */
#include "camera/multi_camera/multi_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace Game::Character {

bool MultiCamera::CheckCameras() const {
  if (unityCameras.empty()) return false;
  for (const auto& c : unityCameras)
    if (!c) return false;
  return true;
}

void MultiCamera::Awake() {
  // Taken before the check, so a missing slice camera still leaves the main one usable.
  if (!unityCameras.empty()) mainCamera = unityCameras[0].get();
  if (!CheckCameras()) {
    engine::Log::Error("MultiCamera '" + gameObject()->name() + "': the camera list is empty or has a missing camera");
    return;
  }
  SetUpTargetTextures();
  SetDefaultCamera();
}

void MultiCamera::SetUpTargetTextures() {
  int w = engine::Screen::width(), h = engine::Screen::height();
  aspectRatio = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  if (unityCameras.size() < 2) return;
  int divisor = 2;
  // The divisor advances even when an entry is skipped, so it depends on the index alone: a
  // 1920x1080 screen gives 960x540, 240x135 and 60x33.
  for (size_t i = 1; i < unityCameras.size(); ++i, divisor *= 4) {
    engine::Camera* cam = unityCameras[i].get();
    if (!cam || !cam->targetTexture) continue;
    engine::RenderTexture* tex = cam->targetTexture.get();
    tex->width = w / divisor;
    tex->height = h / divisor;
  }
}

void MultiCamera::SetDefaultCamera() {
  for (size_t i = 1; i < unityCameras.size(); ++i)
    if (auto* c = unityCameras[i].get()) c->set_enabled(false);
  if (auto* m = mainCamera.get()) {
    m->set_enabled(true);
    m->clearFlags = engine::CameraClearFlags::Skybox;
  }
  activeCamerasNumber = 1;
  if (screen) screen->SetActive(false);
}

engine::Camera* MultiCamera::Farthest() const {
  size_t i = static_cast<size_t>(std::max(activeCamerasNumber, 1) - 1);
  return i < unityCameras.size() ? unityCameras[i].get() : nullptr;
}

float MultiCamera::fieldOfView() const { return mainCamera.get() ? mainCamera.get()->fieldOfView : 60.0f; }
void MultiCamera::set_nearClipPlane(float d) {
  // Stored even without a main camera, because SetCameraFarClipPlan applies it later.
  mainNearClipPlane_ = d;
  if (mainCamera.get()) mainCamera.get()->nearClipPlane = d;
}

float MultiCamera::nearClipPlane() const { return mainCamera.get() ? mainCamera.get()->nearClipPlane : DefaultNearFarClipPlan; }
float MultiCamera::farClipPlane() const {
  engine::Camera* f = Farthest();
  return f ? f->farClipPlane : 0.0f;
}
engine::CameraClearFlags MultiCamera::clearFlags() const {
  engine::Camera* f = Farthest();
  return f ? f->clearFlags : engine::CameraClearFlags::Skybox;
}
void MultiCamera::set_clearFlags(engine::CameraClearFlags flags) {
  if (engine::Camera* f = Farthest()) f->clearFlags = flags;
}
engine::Color MultiCamera::backgroundColor() const {
  engine::Camera* f = Farthest();
  return f ? f->backgroundColor : engine::Color();
}
void MultiCamera::set_backgroundColor(engine::Color c) {
  if (engine::Camera* f = Farthest()) f->backgroundColor = c;
}
bool MultiCamera::orthographic() const { return mainCamera.get() && mainCamera.get()->orthographic; }
void MultiCamera::set_orthographic(bool on) {
  if (auto* m = mainCamera.get()) m->orthographic = on;
}
float MultiCamera::orthographicSize() const { return mainCamera.get() ? mainCamera.get()->orthographicSize : 0.0f; }
void MultiCamera::set_orthographicSize(float s) {
  if (auto* m = mainCamera.get()) m->orthographicSize = s;
}

// Needs a main camera, as do the two conversions below: the handle is dereferenced directly.
std::array<engine::Plane, 6> MultiCamera::CalculateFrustumPlanes() const {
  return engine::GeometryUtility::CalculateFrustumPlanes(*mainCamera.get());
}
engine::Ray MultiCamera::ScreenPointToRay(engine::Vector3 p) const { return mainCamera.get()->ScreenPointToRay(p); }
engine::Vector3 MultiCamera::WorldToScreenPoint(engine::Vector3 p) const { return mainCamera.get()->WorldToScreenPoint(p); }

void MultiCamera::SetMultiCamerasConfig(MultiCamerasConfig* config) {
  if (!config) {
    engine::Log::Error("Trying set null as config");
    return;
  }
  engine::Camera* main = mainCamera.get();
  if (!main) return;
  int count = config->CamerasNumber;
  int available = static_cast<int>(unityCameras.size());
  if (count < 1 || count > available) {
    engine::Log::Error("MultiCamera: the configuration asks for " + std::to_string(count) + " cameras, " +
                       std::to_string(available) + " exist; using " +
                       std::to_string(std::clamp(count, 1, available)));
    count = std::clamp(count, 1, available);
  }
  // Read before the flags and the count change: with one active camera the farthest is the main
  // camera itself, whose flags are overwritten next.
  engine::Camera* oldFar = Farthest();
  float distance = farClipPlane();
  engine::CameraClearFlags flags = oldFar ? oldFar->clearFlags : engine::CameraClearFlags::Skybox;
  engine::Color background = oldFar ? oldFar->backgroundColor : main->backgroundColor;

  main->clearFlags = count > 1 ? engine::CameraClearFlags::Depth : engine::CameraClearFlags::Skybox;
  // Switched on before the slices are laid out, since FitScreen ignores an inactive screen.
  if (screen) screen->SetActive(count > 1);
  for (int i = 1; i < available; ++i) {
    engine::Camera* cam = unityCameras[static_cast<size_t>(i)].get();
    if (!cam) continue;
    // With count 3 of 4, index 1 clears depth only, index 2 is the farthest and gets its flags
    // below, and index 3 is switched off.
    if (i < count - 1) {
      cam->set_enabled(true);
      cam->clearFlags = engine::CameraClearFlags::Depth;
    } else {
      cam->set_enabled(i == count - 1);
    }
  }
  activeCamerasNumber = count;
  lastConfig = config;
  engine::Camera* newFar = Farthest();
  newFar->clearFlags = flags;
  newFar->backgroundColor = background;
  SetCameraFarClipPlan(distance);
}

void MultiCamera::SetCameraFarClipPlan(float distance) {
  engine::Camera* main = mainCamera.get();
  if (!main) return;
  if (activeCamerasNumber <= 1) {
    main->farClipPlane = distance;
  } else {
    float s = 0;
    for (int k = 0; k < activeCamerasNumber; ++k) {
      engine::Camera* cam = unityCameras[static_cast<size_t>(k)].get();
      float fraction = lastConfig ? lastConfig->GetFarClipPlan(k + 1) : 0.0f;
      // Each later slice starts 3 units before the previous one ends, so no gap opens between
      // them. A distance of 1000 with fractions 0.1, 0.3 and 0.6 gives far planes 100, 400 and
      // 1000, and near planes 97 and 397 for the second and third. The fractions must add up to 1
      // for farClipPlane() to return the distance asked for.
      if (cam) cam->nearClipPlane = s - 3;
      s += fraction * distance;
      if (cam) cam->farClipPlane = s;
    }
    // One unit inside the main camera's far plane, so the picture is not clipped: 99 for a far
    // plane of 100.
    if (secondCameraCanvas) secondCameraCanvas->planeDistance = main->farClipPlane - 1;
  }
  // The main camera's own near plane (0.3 unless it was set), also replacing the slice value above.
  main->nearClipPlane = mainNearClipPlane_;
  // The screen keeps filling the view after the slices moved.
  FitScreen(main->fieldOfView);
}

// The active cameras share one angle, or their slices would not line up.
void MultiCamera::SetFieldOfView(float f) {
  for (int k = 0; k < activeCamerasNumber && k < static_cast<int>(unityCameras.size()); ++k)
    if (auto* c = unityCameras[static_cast<size_t>(k)].get()) c->fieldOfView = f;
  FitScreen(f);
}

void MultiCamera::FitScreen(float fov) {
  if (!screen || !screen->activeSelf()) return;
  engine::Transform* t = screen->transform();
  // Height of the view at the screen's local z: a z of 10 and an angle of 90 degrees give 2 * 10 *
  // tan(45 degrees) = 20.
  float h = 2.0f * t->localPosition().z * std::tan(fov * ToHalfRadians);
  t->set_localScale(engine::Vector3(h * aspectRatio, h, 1));
}

}  // namespace Game::Character
