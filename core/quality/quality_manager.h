#pragma once
// The graphics settings: engine quality level, view distance, traffic limits and camera
// sensitivity, kept in the profile and applied to the renderer, the screen resolution, the
// multi-slice camera and the traffic. Its state is shared by every scene's manager.
#include "core/quality/quality_lvls.h"
#include "engine/base/event.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"

class QualityManager : public engine::Behaviour {
 public:
  static constexpr int LowQualityLevelIndex = 6;
  static constexpr int MidQualityLevelIndex = 7;
  static constexpr int HighQualityLevelIndex = 8;
  static constexpr int UltraQualityLevelIndex = 9;
  static constexpr int LowQualityClipPlane = 180;
  static constexpr int MidQualityClipPlane = 250;
  static constexpr int HighQualityClipPlane = 450;
  static constexpr int UltraQualityClipPlane = 650;
  static constexpr int MinFarClipPlane = 180;
  static constexpr int MaxFarClipPlane = 650;
  static constexpr int MinCountVehicles = 3;
  static constexpr int MaxCountVehiclesLimit = 10;
  static constexpr int MinCountPedestrians = 3;
  static constexpr int MaxCountPedestriansLimit = 10;
  static constexpr float ResolutionReduceFactor = 0.75f;
  static constexpr const char* CustomSettingsKey = "CustomSettings";

  // Raised after every SetQuality.
  using UpdateQuality = engine::Event<>;
  static UpdateQuality& updateQuality() { return updateQuality_; }

  // Throws "QualityManager is not initialized" when there is none.
  static QualityManager& Instance();
  static bool HasInstance() { return static_cast<bool>(instance_); }

  // The profile values.
  static int QualityLevel();
  static void SetQualityLevel(int level);
  static int FarClipPlane();
  static void SetFarClipPlane(int farClip);
  static int CountVehicles();
  static int CountPedestrians();
  static float CameraSensitivity();
  static void SetCameraSensitivity(float value);
  // The preset of the stored level (levels outside 7..9 read Low).
  static QualityLvls QualityLvl();
  static bool CustomQualitySettings() { return customQualitySettings_; }
  // Only true is taken: the flag never returns to false.
  static void SetCustomQualitySettings(bool value);

  // Values outside the four presets do nothing.
  static void ChangeQuality(QualityLvls lvl, bool setNow);
  // 7..9 as given, any other level as Low.
  static void ChangeQuality(int level, bool setNow);
  static void SetQuality(int level, int farClip, bool change);
  // Stored clamped to 3..10; a running traffic manager gets the value as passed.
  static void SetCountVehicles(int value);
  static void SetCountPedestrians(int value);
  static void SaveCurrentResolutionAsDefault();
  static void SetResolution(int level);
  static void ApplyShaderLOD();
  static void ApplyMultiCamerasConfig();
  static void ChangeTrafficDensity(int level);
  // Sets the main camera's far plane to the integer part of farClip and stores it.
  void ChangeCameraCliping(float farClip);

  static int ShaderLod() { return m_ShaderLod_; }
  static engine::Resolution DefaultResolution() { return defaultResolution_; }
  static engine::Resolution ReducedResolution() { return reducedResolution_; }
  // Forgets the run's saved resolution and custom flag (a new run; tests).
  static void ResetRunState();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Bind();

 private:
  static void SetMainCameraFarClip(float farClip);
  static inline engine::Handle<QualityManager> instance_;
  static inline bool customQualitySettings_ = false;
  static inline bool resolutionSaved_ = false;
  static inline engine::Resolution defaultResolution_;
  static inline engine::Resolution reducedResolution_;
  static inline int m_ShaderLod_ = 900;
  static inline UpdateQuality updateQuality_;
};
