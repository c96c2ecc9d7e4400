/*
 * Reads and changes the quality presets held by the current world's render module. Nothing is
 * stored here: the per-value accessors go through Current(), which picks the entry at the module's
 * level index, so a setter edits that preset itself and the edit is still there after switching
 * away and back. SetQualityLevel and SetLevels keep the index inside the table, which Current()
 * relies on.
 */
#include "engine/render/quality_settings.h"

#include "engine/base/log.h"
#include "engine/render/render_module.h"

namespace engine {
namespace {

// The index is not checked here. The reference points into the table, so it must not be kept
// across SetLevels.
QualityLevel& Current() {
  auto& m = RenderModule::Get();
  return m.quality[static_cast<size_t>(m.qualityLevel)];
}

}  // namespace

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> out;
  for (auto& q : RenderModule::Get().quality) out.push_back(q.name);
  return out;
}

int QualitySettings::GetQualityLevel() { return RenderModule::Get().qualityLevel; }

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
  auto& m = RenderModule::Get();
  if (index < 0 || index >= static_cast<int>(m.quality.size())) {
    Log::Error("QualitySettings.SetQualityLevel: no quality level " + std::to_string(index) + " (there are " +
               std::to_string(m.quality.size()) + ")");
    return;
  }
  m.qualityLevel = index;
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
  // An empty table would leave no valid index: the clamp below would give -1.
  if (levels.empty()) {
    Log::Error("QualitySettings.SetLevels: the table needs at least one level; kept the current table");
    return;
  }
  auto& m = RenderModule::Get();
  m.quality = std::move(levels);
  // Clamped against the new table: at level 6, a table of three levels moves the index to 2, while
  // one of ten leaves it.
  if (m.qualityLevel >= static_cast<int>(m.quality.size())) m.qualityLevel = static_cast<int>(m.quality.size()) - 1;
}

// This is the live table, not a snapshot; SetLevels replaces its contents.
const std::vector<QualityLevel>& QualitySettings::levels() { return RenderModule::Get().quality; }

int QualitySettings::pixelLightCount() { return Current().pixelLightCount; }
void QualitySettings::set_pixelLightCount(int n) { Current().pixelLightCount = n < 0 ? 0 : n; }
ShadowQuality QualitySettings::shadows() { return Current().shadows; }
void QualitySettings::set_shadows(ShadowQuality s) { Current().shadows = s; }
float QualitySettings::shadowDistance() { return Current().shadowDistance; }
void QualitySettings::set_shadowDistance(float d) { Current().shadowDistance = d < 0.0f ? 0.0f : d; }
int QualitySettings::antiAliasing() { return Current().antiAliasing; }
void QualitySettings::set_antiAliasing(int samples) {
  // Tested from the top down, so 5 gives 4, 1 gives 0 and 16 gives 8.
  int s = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
  Current().antiAliasing = s;
}
int QualitySettings::vSyncCount() { return Current().vSyncCount; }
// Kept within 0 to 4.
void QualitySettings::set_vSyncCount(int n) { Current().vSyncCount = n < 0 ? 0 : (n > 4 ? 4 : n); }
float QualitySettings::lodBias() { return Current().lodBias; }
void QualitySettings::set_lodBias(float b) { Current().lodBias = b; }
int QualitySettings::maximumLODLevel() { return Current().maximumLODLevel; }
void QualitySettings::set_maximumLODLevel(int l) { Current().maximumLODLevel = l; }
int QualitySettings::masterTextureLimit() { return Current().masterTextureLimit; }
void QualitySettings::set_masterTextureLimit(int l) { Current().masterTextureLimit = l < 0 ? 0 : l; }
bool QualitySettings::softParticles() { return Current().softParticles; }
void QualitySettings::set_softParticles(bool on) { Current().softParticles = on; }

}  // namespace engine
