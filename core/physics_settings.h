#pragma once
// The project's physics layers, tags and layer collision matrix, read from a content document:
//   {"layers": {"8": "Terrain", ...}, "tags": ["Player", ...],
//    "ignoreLayerCollisions": [["Ragdoll", "Character"], ...], "gravity": [0, -9.81, 0]}
// A bad document is refused whole, with an error naming the file and the place.
#include <string>
#include <string_view>
#include <vector>

class PhysicsSettings {
 public:
  static constexpr const char* DefaultPath = "Physics/PhysicsSettings";

  // Reads the text resource at path; false (nothing changed) when missing or bad.
  static bool Load(std::string_view path = DefaultPath);
  // The same from text; source names the document in errors.
  static bool LoadFromText(std::string_view text, const std::string& source);

  // The declared tags.
  static const std::vector<std::string>& Tags();
  static bool IsTag(std::string_view tag);
};
