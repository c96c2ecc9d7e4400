#pragma once
// Flags of the two-state image and text transitions; 0 is none.
#include "engine/base/enum_names.h"

enum class ImageTransition {
  ColorTint = 1,
  SpriteSwap = 2,
  Animation = 4,
  Scale = 8,
};
ENUM_NAMES(ImageTransition, "ImageTransition",
           {ImageTransition::ColorTint, "ColorTint"},
           {ImageTransition::SpriteSwap, "SpriteSwap"},
           {ImageTransition::Animation, "Animation"},
           {ImageTransition::Scale, "Scale"})
