#pragma once
// The graphics presets the player chooses among.
#include "engine/base/enum_names.h"

enum class QualityLvls { Low = 0, Mid = 1, High = 2, Ultra = 3 };
ENUM_NAMES(QualityLvls, "QualityLvls", {QualityLvls::Low, "Low"}, {QualityLvls::Mid, "Mid"},
           {QualityLvls::High, "High"}, {QualityLvls::Ultra, "Ultra"})
