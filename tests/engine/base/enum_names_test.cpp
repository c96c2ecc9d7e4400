/*
 * Registers names for a small enum with ENUM_NAMES and checks the lookups from value to text and
 * back.
 */
#include "engine/base/enum_names.h"

#include <gtest/gtest.h>

namespace Managers::Localization {
enum class LanguageType { En = 0, Ru = 1 };
ENUM_NAMES(LanguageType, "Managers.Localization.LanguageType", {LanguageType::En, "En"}, {LanguageType::Ru, "Ru"})
}  // namespace Managers::Localization

using Managers::Localization::LanguageType;

TEST(EnumNames, NamesFullNameAndParse) {
  EXPECT_EQ(engine::EnumFullName<LanguageType>(), "Managers.Localization.LanguageType");
  EXPECT_EQ(engine::EnumName(LanguageType::Ru), "Ru");
  // A value without a registered name falls back to its number.
  EXPECT_EQ(engine::EnumToString(static_cast<LanguageType>(7)), "7");
  EXPECT_EQ(engine::EnumParse<LanguageType>("En"), LanguageType::En);
  // Parsing is case-sensitive, and a miss gives an empty optional.
  EXPECT_FALSE(engine::EnumParse<LanguageType>("en").has_value());
  EXPECT_EQ(engine::EnumValues<LanguageType>().size(), 2u);
}
