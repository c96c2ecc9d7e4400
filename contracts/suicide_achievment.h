#pragma once
// The achievement for deaths of the player's own making; its death causes are reported with
// every death of the player.
#include "engine/base/enum_names.h"

namespace suicide_achievment_detail {
enum class DethType {
  None = 0,
  Drowing = 1,
  Falling = 2,
  Explosion = 3,
  CarAccident = 4,
  Shooting = 5,
};
ENUM_NAMES(DethType, "SuicideAchievment+DethType",
           {DethType::None, "None"},
           {DethType::Drowing, "Drowing"},
           {DethType::Falling, "Falling"},
           {DethType::Explosion, "Explosion"},
           {DethType::CarAccident, "CarAccident"},
           {DethType::Shooting, "Shooting"})
}  // namespace suicide_achievment_detail

class SuicideAchievment {
 public:
  using DethType = suicide_achievment_detail::DethType;
};
