#pragma once
// One named colour of the game's palette (a data asset); holders read it when they apply it.
#include "engine/content/assets.h"
#include "engine/math/color.h"

class PaletteColor : public engine::DataAsset {
 public:
  engine::Color color{1, 1, 1, 1};
  engine::Color Color() const { return color; }
  operator engine::Color() const { return color; }
};
