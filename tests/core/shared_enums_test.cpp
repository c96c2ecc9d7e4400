// The name tables of the shared enumerations: saved data and analytics use the names, so each
// table must name every member once and read back to the same value.
#include <set>

#include "contracts/camera_mode_type.h"
#include "contracts/controls_type.h"
#include "contracts/input_group.h"
#include "contracts/input_type.h"
#include "character/anim_state.h"
#include "contracts/damage_type.h"
#include "contracts/player_info_type.h"
#include "contracts/stats_list.h"
#include "contracts/action_type.h"
#include "contracts/ammo_types.h"
#include "combat/attack_method.h"
#include "contracts/faction.h"
#include "contracts/ranged_attack_state.h"
#include "contracts/relations.h"
#include "contracts/weapon_name_list.h"
#include "core/constants.h"
#include "core/game_mode.h"
#include "minigames/gamble_state.h"
#include "quests/mission_state.h"
#include "services/ads_result.h"
#include "services/events_labels.h"
#include "contracts/helpfull_ads_type.h"
#include "services/reward_types.h"
#include "ui/cui_element_type.h"
#include "ui/image_transition.h"
#include "ui/items_types.h"
#include "ui/language_type.h"
#include "contracts/message_type.h"
#include "contracts/vehicle_type.h"
#include "contracts/type_of_sound.h"
#include <gtest/gtest.h>

namespace {
// What Check found in one table. The values first and last come from the front and back entries in
// table order; they are not a computed minimum and maximum.
struct TableInfo {
  std::string fullName;
  size_t count;
  long long first, last;
};

// Goes through the whole table of E once, reporting each bad entry, and returns a summary for the
// test to compare. The expectations don't stop at a failure, so one run lists all the faults of a
// table.
template <typename E>
TableInfo Check() {
  const auto& entries = engine::EnumEntries<E>();
  std::set<std::string_view> names;
  // Values must be distinct as well as names, so two members that share a number fail here.
  std::set<long long> values;
  for (const auto& e : entries) {
    // insert gives false in second when the set already holds the name, which is how a repeat is
    // noticed.
    EXPECT_TRUE(names.insert(e.name).second) << engine::EnumFullName<E>() << " repeats " << e.name;
    EXPECT_TRUE(values.insert(static_cast<long long>(e.value)).second) << engine::EnumFullName<E>() << " " << e.name;
    // The way back: parsing the name must give the member it came from, or a saved name would load
    // as something else.
    EXPECT_EQ(engine::EnumParse<E>(e.name), e.value);
  }
  // Reads the front and back entries, so a table must have at least one. The name is copied into a
  // string that the summary owns.
  return {std::string(engine::EnumFullName<E>()), entries.size(), static_cast<long long>(entries.front().value),
          static_cast<long long>(entries.back().value)};
}
}  // namespace

// The Check calls run while the cases array is being built, so faults of single entries are
// reported before the loop compares a summary.
TEST(SharedEnums, EveryTableNamesEachMemberOnceWithItsFixedRange) {
  struct Expect {
    TableInfo got;
    const char* fullName;
    // The count catches a member added or dropped in the middle, which leaves both ends unchanged.
    // It also shows gaps: ImageTransition has 4 members between 1 and 8, and WeaponNameList has 30
    // between -11 and 25, a span of 37.
    size_t count;
    long long first, last;
  } cases[] = {
      {Check<Constants::Scenes>(), "Constants+Scenes", 3, 0, 2},
      {Check<Constants::MenuState>(), "Constants+MenuState", 2, 0, 1},
      {Check<GameMode>(), "GameMode", 2, 0, 1},
      {Check<DamageType>(), "DamageType", 7, 0, 6},
      {Check<PlayerInfoType>(), "PlayerInfoType", 16, 0, 15},
      {Check<StatsList>(), "StatsList", 24, -1, 22},
      {Check<AnimState>(), "AnimState", 10, 0, 9},
      {Check<Game::Character::Modes::Type>(), "Game.Character.Modes.Type", 13, 0, 12},
      {Check<InputType>(), "InputType", 19, 0, 18},
      {Check<InputGroup>(), "InputGroup", 4, 0, 3},
      {Check<ControlsType>(), "ControlsType", 14, 0, 13},
      {Check<Faction>(), "Faction", 11, 0, 10},
      {Check<Relations>(), "Relations", 3, 0, 2},
      {Check<ActionType>(), "ActionType", 3, 0, 2},
      {Check<AttackMethod>(), "AttackMethod", 4, -1, 2},
      {Check<WeaponNameList>(), "WeaponNameList", 30, -11, 25},
      {Check<AmmoTypes>(), "AmmoTypes", 11, -1, 9},
      {Check<RangedAttackState>(), "RangedAttackState", 5, -1, 3},
      {Check<VehicleType>(), "VehicleType", 10, -1, 8},
      {Check<TypeOfSound>(), "TypeOfSound", 19, -1, 17},
      {Check<MessageType>(), "MessageType", 17, 0, 16},
      {Check<ItemsTypes>(), "ItemsTypes", 14, -1, 12},
      {Check<Managers::Localization::LanguageType>(), "Managers.Localization.LanguageType", 3, 0, 2},
      {Check<Tolvane::CustomizableUI::CUIElementType>(), "Tolvane.CustomizableUI.CUIElementType", 17, -1, 15},
      {Check<ImageTransition>(), "ImageTransition", 4, 1, 8},
      {Check<MissionState>(), "MissionState", 6, 0, 5},
      {Check<Code::Game::Gambles::GambleState>(), "Code.Game.Gambles.GambleState", 4, 0, 3},
      {Check<E_REWARD_TYPES>(), "E_REWARD_TYPES", 5, 0, 4},
      {Check<HelpfullAdsType>(), "HelpfullAdsType", 10, 0, 9},
      {Check<AdsResult>(), "AdsResult", 3, 0, 2},
      {Check<Common::Analytics::EventsLabels>(), "Common.Analytics.EventsLabels", 35, 0, 34},
  };
  for (const auto& c : cases) {
    // The got side is a std::string, so this compares the text and not two pointers.
    EXPECT_EQ(c.got.fullName, c.fullName);
    EXPECT_EQ(c.got.count, c.count) << c.fullName;
    EXPECT_EQ(c.got.first, c.first) << c.fullName;
    EXPECT_EQ(c.got.last, c.last) << c.fullName;
  }
  // Names that saved keys and analytics spell exactly.
  EXPECT_EQ(engine::EnumName(MessageType::Enegry), "Enegry");
  EXPECT_EQ(engine::EnumName(HelpfullAdsType::Ressurect), "Ressurect");
  EXPECT_EQ(engine::EnumName(WeaponNameList::FLASH), "FLASH");
  // The comparison is exact in case too: this member is lower case while FLASH above is upper
  // case.
  EXPECT_EQ(engine::EnumName(StatsList::none), "none");
  EXPECT_EQ(engine::EnumName(TypeOfSound::KickHumen), "KickHumen");
  EXPECT_EQ(Constants::SceneName(Constants::Scenes::PerformanceDetecting), "PerformanceDetecting");
}
