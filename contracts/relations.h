/*
 * Pairs the three attitudes with their names; the numbers rise from friendly to hostile, and zero
 * means Friendly.
 */
#pragma once
// How one faction treats another.
#include "engine/base/enum_names.h"

enum class Relations {
  Friendly = 0,
  Neutral = 1,
  Hostile = 2,
};
ENUM_NAMES(Relations, "Relations",
           {Relations::Friendly, "Friendly"},
           {Relations::Neutral, "Neutral"},
           {Relations::Hostile, "Hostile"})
