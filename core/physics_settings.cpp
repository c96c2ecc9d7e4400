/*
 * Reads physics settings from JSON, keeps the tag names in a shared list and passes the rest to
 * the engine. Load finds the text; LoadFromText checks it and stores the tags last, so a refused
 * document leaves the earlier tags in place.
 */
#include "core/physics_settings.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/physics/physics.h"
#include "engine/serialization/json.h"

namespace {
std::vector<std::string>& TagList() {
  static std::vector<std::string> tags;
  return tags;
}
}  // namespace

bool PhysicsSettings::Load(std::string_view path) {
  std::string source = engine::Resources::FilePath(std::string(path) + ".json");
  engine::TextAsset* text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Warning(source + ": no physics settings; the built-in layers stay");
    return false;
  }
  return LoadFromText(text->text(), source);
}

bool PhysicsSettings::LoadFromText(std::string_view text, const std::string& source) {
  std::string error;
  std::optional<engine::Json> doc = engine::ParseJson(text, error);
  auto fail = [&](const std::string& why) {
    engine::Log::Error(source + ": physics settings refused: " + why);
    return false;
  };
  if (!doc) return fail(error);
  if (!doc->is_object()) return fail("the document is not a JSON object");
  static const char* known[] = {"layers", "tags", "ignoreLayerCollisions", "gravity", "queriesHitTriggers"};
  // A misspelt member, such as "gravty", refuses the whole document instead of passing unnoticed.
  for (auto it = doc->begin(); it != doc->end(); ++it)
    if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
      return fail("unknown member \"" + it.key() + "\"");
  // Collected in a local list first, because a later entry or the engine may still refuse the
  // document. Without a "tags" member it stays empty, and a successful load then clears the
  // earlier tags.
  std::vector<std::string> tags;
  if (doc->contains("tags")) {
    const engine::Json& list = (*doc)["tags"];
    if (!list.is_array()) return fail("\"tags\" must be a list of names");
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_string() || list[i].get<std::string>().empty())
        return fail("\"tags\"[" + std::to_string(i) + "] must be a non-empty name");
      tags.push_back(list[i].get<std::string>());
    }
  }
  engine::Json rest = *doc;
  // Taken out of a copy, since the tags are kept here and the engine gets only the other members.
  rest.erase("tags");
  if (!engine::Physics::LoadSettings(engine::WriteJson(rest))) return fail("see the previous error");
  TagList() = std::move(tags);
  return true;
}

// Refers to the shared list itself, so a later successful load changes what the caller sees.
const std::vector<std::string>& PhysicsSettings::Tags() { return TagList(); }

// The match is exact and case-sensitive. Before the first successful load the list is empty and
// the answer is false for any name.
bool PhysicsSettings::IsTag(std::string_view tag) {
  const auto& tags = TagList();
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}
