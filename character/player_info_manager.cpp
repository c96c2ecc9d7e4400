#include "character/player_info_manager.h"

#include "character/animation_controller.h"
#include "character/registration.h"
#include "character/stats_list.h"
#include "core/profile/base_profile.h"
#include "core/profile/progress_owners.h"

std::string PlayerInfoManager::KeyOf(PlayerInfoType type) { return engine::EnumToString(type) + "PlayerInfo"; }

bool PlayerInfoManager::IsNotClearedInfo(PlayerInfoType t) {
  switch (t) {
    case PlayerInfoType::AllReceivedGems:
    case PlayerInfoType::TotalReceivedMoney:
    case PlayerInfoType::TotalSpentMoney:
    case PlayerInfoType::TotalTimeInGame:
    case PlayerInfoType::TotalSpentGems:
    case PlayerInfoType::TotalTimeOnGameScene:
    case PlayerInfoType::TotalTimeOnMenuScene:
    case PlayerInfoType::TotalTimeOnShopScene:
      return true;
    default:
      return false;
  }
}

void PlayerInfoManager::ClearPlayerInfo() {
  for (auto t : engine::EnumValues<PlayerInfoType>())
    if (!IsNotClearedInfo(t)) BaseProfile::ClearValue(KeyOf(t));
  int32_t gems = 0;
  try {
    gems = BaseProfile::GetValue<int32_t>(KeyOf(PlayerInfoType::AllReceivedGems));
  } catch (const std::exception&) {
    gems = 0;
  }
  BaseProfile::StoreValue<int32_t>(gems, KeyOf(PlayerInfoType::Gems));
}

void character::RegisterTypes() {
  RegisterBodyTypes();
  RegisterPlayerTypes();
  AnimationController::RegisterTypes();
  auto& o = ProgressOwners::Instance();
  o.statNames = [] {
    std::vector<std::string> names;
    for (auto s : engine::EnumValues<StatsList>()) names.emplace_back(engine::EnumName(s));
    return names;
  };
  o.clearPlayerInfo = [] { PlayerInfoManager::ClearPlayerInfo(); };
}
