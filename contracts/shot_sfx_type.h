#pragma once
// The muzzle effect kind of a gun.
#include "engine/base/enum_names.h"

enum class ShotSFXType { None = -1, Gun = 0, Laser = 1, AlternativeLaser = 2 };
ENUM_NAMES(ShotSFXType, "ShotSFXType",
           {ShotSFXType::None, "None"},
           {ShotSFXType::Gun, "Gun"},
           {ShotSFXType::Laser, "Laser"},
           {ShotSFXType::AlternativeLaser, "AlternativeLaser"})
