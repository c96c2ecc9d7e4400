#pragma once
// Quality levels: a table of named presets (the project's table, replaceable at start-up) and
// the current level, whose values the setters change for the rest of the run.
#include <string>
#include <vector>

#include "engine/base/enum_names.h"

namespace engine {

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };
ENUM_NAMES(ShadowQuality, "ShadowQuality", {ShadowQuality::Disable, "Disable"},
           {ShadowQuality::HardOnly, "HardOnly"}, {ShadowQuality::All, "All"});

struct QualityLevel {
  std::string name;
  int pixelLightCount = 1;
  ShadowQuality shadows = ShadowQuality::All;
  float shadowDistance = 40.0f;
  int antiAliasing = 0;  // 0, 2, 4 or 8 samples
  int vSyncCount = 0;
  float lodBias = 1.0f;
  int maximumLODLevel = 0;
  int masterTextureLimit = 0;  // 0 full size, 1 half, ...
  bool softParticles = false;
};

class QualitySettings {
 public:
  static std::vector<std::string> names();
  static int GetQualityLevel();
  // An index outside the table is refused with a logged error.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  // Replaces the table (keeps the current index when it still exists, else the last level).
  static void SetLevels(std::vector<QualityLevel> levels);
  static const std::vector<QualityLevel>& levels();

  static int pixelLightCount();
  static void set_pixelLightCount(int n);
  static ShadowQuality shadows();
  static void set_shadows(ShadowQuality s);
  static float shadowDistance();
  static void set_shadowDistance(float d);
  static int antiAliasing();
  // 0, 2, 4 or 8; other values are rounded down to one of these.
  static void set_antiAliasing(int samples);
  static int vSyncCount();
  static void set_vSyncCount(int n);
  static float lodBias();
  static void set_lodBias(float b);
  static int maximumLODLevel();
  static void set_maximumLODLevel(int l);
  static int masterTextureLimit();
  static void set_masterTextureLimit(int l);
  static bool softParticles();
  static void set_softParticles(bool on);
};

}  // namespace engine
