/*
 * Turns a preset or a stored level into engine, screen, traffic, shader and camera settings.
 * Callers enter through ChangeQuality, which picks the far plane for a level and hands both to
 * SetQuality; that applies the parts in a fixed order, stores the values and raises updateQuality.
 * Nearly all state is static or in the profile, so it outlives a single manager. Awake must record
 * the screen size before Start applies the stored level, because Low shrinks the screen.
 */
#include "core/quality/quality_manager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/profile/base_profile.h"
#include "core/quality/waiting_panel_controller.h"
#include "core/seams.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "engine/render/shader.h"
#include "engine/serialization/type_registry.h"

namespace {
using core::ICameraSettings;
using core::ITrafficSettings;

int ClampCount(int value) { return std::clamp(value, QualityManager::MinCountVehicles, QualityManager::MaxCountVehiclesLimit); }
}  // namespace

QualityManager& QualityManager::Instance() {
  if (!instance_) throw std::runtime_error("QualityManager is not initialized");
  return *instance_;
}

// A profile without these values reads as Low: level 6 with a far plane of 180.
int QualityManager::QualityLevel() { return BaseProfile::ResolveValue<int32_t>("QualityLevel", LowQualityLevelIndex); }
void QualityManager::SetQualityLevel(int level) { BaseProfile::StoreValue<int32_t>(level, "QualityLevel"); }
int QualityManager::FarClipPlane() { return BaseProfile::ResolveValue<int32_t>("FarClipPlane", LowQualityClipPlane); }
void QualityManager::SetFarClipPlane(int farClip) { BaseProfile::StoreValue<int32_t>(farClip, "FarClipPlane"); }
int QualityManager::CountVehicles() { return BaseProfile::ResolveValue<int32_t>("MaxCountVehicles", 5); }
int QualityManager::CountPedestrians() { return BaseProfile::ResolveValue<int32_t>("MaxCountPedestrians", 5); }
float QualityManager::CameraSensitivity() { return BaseProfile::ResolveValue<float>("cameraSensitivity", 1.0f); }
void QualityManager::SetCameraSensitivity(float value) { BaseProfile::StoreValue<float>(value, "cameraSensitivity"); }

// Presets count from 0 and levels from 6, so 7 gives 1 (Mid) and 9 gives 3 (Ultra). The range
// check comes before the cast, so no level yields a value outside the enum.
QualityLvls QualityManager::QualityLvl() {
  int level = QualityLevel();
  if (level >= MidQualityLevelIndex && level <= UltraQualityLevelIndex) return static_cast<QualityLvls>(level - 6);
  return QualityLvls::Low;
}

void QualityManager::SetCustomQualitySettings(bool value) {
  // Returning when the flag is already set keeps repeated calls, such as those of a dragged
  // slider, from writing the profile again.
  if (!value || customQualitySettings_) return;
  customQualitySettings_ = true;
  BaseProfile::StoreValue<bool>(true, CustomSettingsKey);
}

void QualityManager::ChangeQuality(QualityLvls lvl, bool setNow) {
  switch (lvl) {
    case QualityLvls::Low: ChangeQuality(LowQualityLevelIndex, setNow); break;
    case QualityLvls::Mid: ChangeQuality(MidQualityLevelIndex, setNow); break;
    case QualityLvls::High: ChangeQuality(HighQualityLevelIndex, setNow); break;
    case QualityLvls::Ultra: ChangeQuality(UltraQualityLevelIndex, setNow); break;
    default: break;
  }
}

void QualityManager::ChangeQuality(int level, bool setNow) {
  // The formula reproduces the clip plane constants: 7 gives 1400 - 1150 = 250, 8 gives 450 and 9
  // gives 650. Low does not fit it (6 would give 50), hence its own branch. A change to a constant
  // needs the same change here.
  if (level >= MidQualityLevelIndex && level <= UltraQualityLevelIndex)
    SetQuality(level, level * 200 - 1150, setNow);
  else
    SetQuality(LowQualityLevelIndex, LowQualityClipPlane, setNow);
}

void QualityManager::SetMainCameraFarClip(float farClip) {
  // The camera seam gets the first try; a true result means it took the value, and the engine's
  // main camera is then left alone.
  if (core::Seam<core::ICameraSettings>::Get().SetManagedFarClipPlane(farClip)) return;
  if (engine::Camera* cam = engine::Camera::main()) cam->farClipPlane = farClip;
}

// With change false the engine level and the camera stay as they are, while resolution, traffic,
// shader LOD and the stored values still change.
void QualityManager::SetQuality(int level, int farClip, bool change) {
  if (change) {
    // Captures by value because the panel runs it about 2 s later, after this call has returned.
    // Until then the stored level is ahead of the engine's.
    auto apply = [level, farClip] {
      engine::QualitySettings::SetQualityLevel(level);
      if (core::Seam<core::ICameraSettings>::Get().HasCameraManager()) SetMainCameraFarClip(static_cast<float>(farClip));
    };
    // Without a waiting panel in the scene the level is applied at once rather than never.
    if (WaitingPanelController* panel = WaitingPanelController::Instance())
      panel->StartWaiting(apply);
    else
      apply();
  }
  SetResolution(level);
  ChangeTrafficDensity(level);
  // Must precede the next two calls: both read the level back from the profile and would otherwise
  // apply the previous one.
  SetQualityLevel(level);
  ApplyShaderLOD();
  ApplyMultiCamerasConfig();
  // Stored before the event, since listeners such as the view distance slider read it back from
  // the profile.
  SetFarClipPlane(farClip);
  updateQuality_.Invoke();
}

void QualityManager::SaveCurrentResolutionAsDefault() {
  defaultResolution_ = {engine::Screen::width(), engine::Screen::height(), 60};
  // The cast drops the fraction: 1366 x 768 gives 1024 x 576.
  reducedResolution_ = {static_cast<int>(static_cast<float>(defaultResolution_.width) * ResolutionReduceFactor),
                        static_cast<int>(static_cast<float>(defaultResolution_.height) * ResolutionReduceFactor), 60};
  resolutionSaved_ = true;
}

void QualityManager::SetResolution(int level) {
  // The full size has to be known before the first switch; measured after a switch to Low, the
  // reduced size would become the default and shrink again.
  if (!resolutionSaved_) SaveCurrentResolutionAsDefault();
  const engine::Resolution& r = level == LowQualityLevelIndex ? reducedResolution_ : defaultResolution_;
  engine::Screen::SetResolution(r.width, r.height, true);
}

void QualityManager::ApplyShaderLOD() {
  // Anything but 7..9 gets 600, the same fallback to Low as in ChangeQuality.
  switch (QualityLevel()) {
    case 7: m_ShaderLod_ = 700; break;
    case 8: m_ShaderLod_ = 800; break;
    case 9: m_ShaderLod_ = 900; break;
    default: m_ShaderLod_ = 600; break;
  }
  engine::Shader::set_globalMaximumLOD(m_ShaderLod_);
}

void QualityManager::ApplyMultiCamerasConfig() {
  ICameraSettings& camera = core::Seam<core::ICameraSettings>::Get();
  if (!camera.HasCameraManager()) return;
  int level = QualityLevel();
  camera.SetMultiCamerasConfig(level == HighQualityLevelIndex || level == UltraQualityLevelIndex);
}

// Low overwrites the stored counts with 3, so a later move to Mid keeps 3 unless they were raised
// in between. Other levels pass the stored counts through again, which brings the running traffic
// in line with the profile.
void QualityManager::ChangeTrafficDensity(int level) {
  if (level == LowQualityLevelIndex) {
    SetCountVehicles(MinCountVehicles);
    SetCountPedestrians(MinCountPedestrians);
  } else {
    SetCountVehicles(CountVehicles());
    SetCountPedestrians(CountPedestrians());
  }
}

void QualityManager::SetCountVehicles(int value) {
  BaseProfile::StoreValue<int32_t>(ClampCount(value), "MaxCountVehicles");
  ITrafficSettings& traffic = core::Seam<core::ITrafficSettings>::Get();
  // The profile is written before this, and a throw is only logged, so SetQuality still reaches
  // its remaining steps.
  try {
    traffic.UpdateTrafficSlider();
    traffic.SetMaxCountVehicles(value);
  } catch (const std::exception& e) {
    // The stored limit stands; the running traffic keeps its own.
    engine::Log::Error(std::string("QualityManager: the traffic's vehicle limit was not changed: ") + e.what());
  }
}

void QualityManager::SetCountPedestrians(int value) {
  BaseProfile::StoreValue<int32_t>(ClampCount(value), "MaxCountPedestrians");
  ITrafficSettings& traffic = core::Seam<core::ITrafficSettings>::Get();
  try {
    traffic.UpdateTrafficSlider();
    traffic.SetMaxCountPedestrians(value);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("QualityManager: the traffic's pedestrian limit was not changed: ") + e.what());
  }
}

void QualityManager::ChangeCameraCliping(float farClip) {
  // Truncated once, so camera and profile agree: 320.8 becomes 320 in both. No updateQuality is
  // raised here.
  int whole = static_cast<int>(farClip);
  SetMainCameraFarClip(static_cast<float>(whole));
  SetFarClipPlane(whole);
}

// Clears only the static copies. The profile keeps its values, so the next Awake can read the
// custom flag back as true, and it measures the screen afresh.
void QualityManager::ResetRunState() {
  customQualitySettings_ = false;
  resolutionSaved_ = false;
  defaultResolution_ = {};
  reducedResolution_ = {};
  m_ShaderLod_ = 900;
}

void QualityManager::Awake() {
  instance_ = engine::Handle<QualityManager>(this);
  customQualitySettings_ = BaseProfile::ResolveValue<bool>(CustomSettingsKey, false);
  // Skipped when a size is already held, because a manager in a later scene may wake while the
  // screen is reduced.
  if (!resolutionSaved_) SaveCurrentResolutionAsDefault();
}

void QualityManager::Start() {
  // Passes the stored far plane instead of the preset's, so a distance set with the slider
  // survives a restart.
  SetQuality(QualityLevel(), FarClipPlane(), true);
  core::Seam<core::ICameraSettings>::Get().SetCameraSensitivity(CameraSensitivity());
}

void QualityManager::OnDestroy() {
  // A newer manager may already have taken the slot; only the current holder clears it.
  if (instance_.get() == this) instance_ = nullptr;
}

// Setting either property writes that one value and does not run SetQuality, so resolution,
// traffic and listeners are untouched.
void QualityManager::Bind() {
  // The stored level and the engine's current one, readable by documents and scripts.
  engine::RegisterType<QualityManager>("QualityManager")
      .Property(
          "QualityLevel", [](const QualityManager*) { return QualityManager::QualityLevel(); },
          [](QualityManager*, int level) { QualityManager::SetQualityLevel(level); })
      .Property(
          "EngineQualityLevel", [](const QualityManager*) { return engine::QualitySettings::GetQualityLevel(); },
          [](QualityManager*, int level) { engine::QualitySettings::SetQualityLevel(level); });
}
