#pragma once
// Named layers 0..31 and masks of them. The name table is the project's; content sets it through
// LayerMask::SetLayerName or Physics::LoadSettings.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  int value = 0;
  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // Unknown names are skipped.
  static int GetMask(std::initializer_list<std::string_view> names);

  // The project table. Layers 0, 1, 2, 4 and 5 start as "Default", "TransparentFX",
  // "Ignore Raycast", "Water" and "UI".
  static void SetLayerName(int layer, std::string name);
  static void ResetLayerNames();
};

}  // namespace engine
