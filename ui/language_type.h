#pragma once
// The game's languages; saved by name and part of the language file names.
#include "engine/base/enum_names.h"

namespace Managers::Localization {

enum class LanguageType {
  None = 0,
  En = 1,
  Ru = 2,
};
ENUM_NAMES(LanguageType, "Managers.Localization.LanguageType",
           {LanguageType::None, "None"},
           {LanguageType::En, "En"},
           {LanguageType::Ru, "Ru"})

}  // namespace Managers::Localization
