#pragma once
// The project's table of engine quality levels, read from a content document:
//   {"levels": [{"name": "Low", "pixelLightCount": 1, "shadows": "HardOnly", "shadowDistance": 40,
//                "antiAliasing": 0, "vSyncCount": 0, "lodBias": 1, "maximumLODLevel": 0,
//                "masterTextureLimit": 0, "softParticles": false}, ...]}
// Every member of a level is required; the table must hold at least the ten levels 0..9 (the
// game uses 6..9). A bad document is refused whole, with an error naming the file and the place,
// and the engine keeps its table.
#include <string>
#include <string_view>

class QualityTable {
 public:
  static constexpr const char* DefaultPath = "Settings/QualitySettings";
  static constexpr int RequiredLevels = 10;

  static bool Load(std::string_view path = DefaultPath);
  static bool LoadFromText(std::string_view text, const std::string& source);
};
