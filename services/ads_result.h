/*
 * Numbers the three outcomes from 0 and gives each a matching text name.
 */
#pragma once
// Outcome of a shown ad.
#include "engine/base/enum_names.h"

enum class AdsResult {
  Failed = 0,
  Skipped = 1,
  Finished = 2,
};
ENUM_NAMES(AdsResult, "AdsResult",
           {AdsResult::Failed, "Failed"},
           {AdsResult::Skipped, "Skipped"},
           {AdsResult::Finished, "Finished"})
