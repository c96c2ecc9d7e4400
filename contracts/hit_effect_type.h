#pragma once
// Which hit-effect emitter a hit shows; any other value shows none.
#include "engine/base/enum_names.h"

enum class HitEffectType {
  Blood = 0,
  Sparks = 1,
};
ENUM_NAMES(HitEffectType, "HitEffectType",
           {HitEffectType::Blood, "Blood"},
           {HitEffectType::Sparks, "Sparks"})
