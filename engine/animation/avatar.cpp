/*
 * Turns a JSON description into a shared map from bone to transform name. Load reads a file's
 * bytes and passes them to LoadFromText, which checks the document and hands the finished map to
 * Create. A failed check logs an error and gives null, so callers don't receive a half-filled
 * avatar.
 */
#include "engine/animation/avatar.h"

#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/serialization/json.h"

namespace engine {

std::shared_ptr<Avatar> Avatar::Create(std::string name, std::map<HumanBodyBones, std::string> bones) {
  auto a = std::make_shared<Avatar>();
  a->set_name(std::move(name));
  a->bones_ = std::move(bones);
  return a;
}

std::shared_ptr<Avatar> Avatar::LoadFromText(std::string_view text, const std::string& source) {
  std::string error;
  std::optional<Json> doc = ParseJson(text, error);
  // An empty doc means the parse failed and error holds the reason; valid JSON of another kind,
  // such as an array, gets its own message.
  if (!doc || !doc->is_object()) {
    Log::Error("Avatar " + source + (doc ? std::string(" is not a JSON object") : ": " + error));
    return nullptr;
  }
  const Json& root = *doc;
  std::string name;
  // A missing name is allowed and leaves the avatar unnamed, but a name of another type rejects
  // the document.
  if (auto n = root.find("name"); n != root.end()) {
    if (!n->is_string()) {
      Log::Error("Avatar " + source + ": \"name\" must be a string");
      return nullptr;
    }
    name = n->get<std::string>();
  }
  std::map<HumanBodyBones, std::string> bones;
  auto b = root.find("bones");
  if (b == root.end() || !b->is_object()) {
    Log::Error("Avatar " + source + ": \"bones\" must be an object");
    return nullptr;
  }
  // One bad entry rejects the whole document. An empty object passes, and the avatar then reports
  // isHuman() as false.
  for (auto it = b->begin(); it != b->end(); ++it) {
    auto bone = EnumParse<HumanBodyBones>(it.key());
    if (!bone) {
      Log::Error("Avatar " + source + ": unknown bone \"" + it.key() + "\"");
      return nullptr;
    }
    if (!it.value().is_string() || it.value().get<std::string>().empty()) {
      Log::Error("Avatar " + source + ": bone \"" + it.key() + "\" needs a transform name");
      return nullptr;
    }
    bones[*bone] = it.value().get<std::string>();
  }
  return Create(name, std::move(bones));
}

std::shared_ptr<Avatar> Avatar::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Avatar " + path + " could not be read");
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadFromText(ss.str(), path);
}

}  // namespace engine
