/*
 * Reads the engine's quality levels from JSON and installs them all or not at all. Load finds the
 * text and passes it to LoadFromText, which checks each level into a local list and hands that to
 * the engine only at the end. List position is the level index, so entry 6 is the game's Low.
 */
#include "core/quality/quality_table.h"

#include <vector>

#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/render/quality_settings.h"
#include "engine/serialization/json.h"

bool QualityTable::Load(std::string_view path) {
  std::string source = engine::Resources::FilePath(std::string(path) + ".json");
  engine::TextAsset* text = engine::Resources::LoadText(path);
  if (!text) {
    // A missing document is only a warning, whereas a malformed one is logged as an error.
    engine::Log::Warning(source + ": no quality table; the engine's table stays");
    return false;
  }
  return LoadFromText(text->text(), source);
}

bool QualityTable::LoadFromText(std::string_view text, const std::string& source) {
  // Logs the reason and returns false, so each check can leave with a single return. Nothing has
  // reached the engine by then.
  auto fail = [&](const std::string& why) {
    engine::Log::Error(source + ": quality table refused: " + why);
    return false;
  };
  std::string error;
  std::optional<engine::Json> doc = engine::ParseJson(text, error);
  if (!doc) return fail(error);
  // One member that is named "levels" rules out any other member.
  if (!doc->is_object() || doc->size() != 1 || !doc->contains("levels") || !(*doc)["levels"].is_array())
    return fail("the document must be an object with only a \"levels\" list");
  const engine::Json& list = (*doc)["levels"];
  if (list.size() < RequiredLevels)
    return fail("\"levels\" holds " + std::to_string(list.size()) + " levels, at least " + std::to_string(RequiredLevels) + " are needed");
  std::vector<engine::QualityLevel> levels;
  for (size_t i = 0; i < list.size(); ++i) {
    const engine::Json& e = list[i];
    std::string at = "levels[" + std::to_string(i) + "]";
    if (!e.is_object()) return fail(at + ": expected an object");
    static const char* keys[] = {"name", "pixelLightCount", "shadows", "shadowDistance", "antiAliasing",
                                 "vSyncCount", "lodBias", "maximumLODLevel", "masterTextureLimit", "softParticles"};
    for (const char* k : keys)
      if (!e.contains(k)) return fail(at + ": missing \"" + k + "\"");
    // All ten keys are present at this point, so a different size can only mean an extra one.
    if (e.size() != std::size(keys)) return fail(at + ": unknown member");
    auto intAt = [&](const char* k, int lo, int hi, int& out) {
      // Compared as 64-bit before narrowing, so 5000000000 is refused instead of wrapping into
      // range. The lambda writes out only on success.
      if (!e[k].is_number_integer() || e[k].get<int64_t>() < lo || e[k].get<int64_t>() > hi) return false;
      out = static_cast<int>(e[k].get<int64_t>());
      return true;
    };
    auto floatAt = [&](const char* k, float& out) {
      if (!e[k].is_number() || e[k].get<double>() < 0) return false;
      out = static_cast<float>(e[k].get<double>());
      return true;
    };
    engine::QualityLevel q;
    if (!e["name"].is_string() || e["name"].get<std::string>().empty()) return fail(at + ".name: expected a non-empty text");
    q.name = e["name"].get<std::string>();
    if (!intAt("pixelLightCount", 0, 8, q.pixelLightCount)) return fail(at + ".pixelLightCount: expected an integer 0..8");
    if (!e["shadows"].is_string()) return fail(at + ".shadows: expected Disable, HardOnly or All");
    std::string s = e["shadows"].get<std::string>();
    if (s == "Disable") q.shadows = engine::ShadowQuality::Disable;
    else if (s == "HardOnly") q.shadows = engine::ShadowQuality::HardOnly;
    else if (s == "All") q.shadows = engine::ShadowQuality::All;
    else return fail(at + ".shadows: expected Disable, HardOnly or All");
    if (!floatAt("shadowDistance", q.shadowDistance)) return fail(at + ".shadowDistance: expected a number >= 0");
    // n & (n - 1) is 0 for powers of two and for 0: 8 & 7 = 0 passes, 6 & 5 = 4 is refused. 1
    // passes that test too, so it is excluded by name.
    if (!intAt("antiAliasing", 0, 8, q.antiAliasing) || (q.antiAliasing & (q.antiAliasing - 1)) != 0 || q.antiAliasing == 1)
      return fail(at + ".antiAliasing: expected 0, 2, 4 or 8");
    if (!intAt("vSyncCount", 0, 4, q.vSyncCount)) return fail(at + ".vSyncCount: expected an integer 0..4");
    if (!floatAt("lodBias", q.lodBias)) return fail(at + ".lodBias: expected a number >= 0");
    if (!intAt("maximumLODLevel", 0, 7, q.maximumLODLevel)) return fail(at + ".maximumLODLevel: expected an integer 0..7");
    if (!intAt("masterTextureLimit", 0, 3, q.masterTextureLimit)) return fail(at + ".masterTextureLimit: expected an integer 0..3");
    if (!e["softParticles"].is_boolean()) return fail(at + ".softParticles: expected true or false");
    q.softParticles = e["softParticles"].get<bool>();
    levels.push_back(std::move(q));
  }
  // Reached only when every level has passed, which keeps a bad entry from leaving a half-replaced
  // table.
  engine::QualitySettings::SetLevels(std::move(levels));
  return true;
}
