#include "character/install.h"

#include "character/animation_controller.h"
#include "character/player_ability_manager.h"
#include "character/player_info_manager.h"
#include "character/player_test_target.h"
#include "character/stats_list.h"
#include "core/seams.h"
#include "ui/stuff_manager.h"

namespace character {
namespace {
class Progress final : public core::ICharacterProgress {
 public:
  std::vector<std::string> StatNames() override {
    std::vector<std::string> names;
    for (auto s : engine::EnumValues<StatsList>()) names.emplace_back(engine::EnumName(s));
    return names;
  }
  void ClearPlayerInfo() override { PlayerInfoManager::ClearPlayerInfo(); }
};
}  // namespace

void Install() {
  RegisterBodyTypes();
  RegisterPlayerTypes();
  RegisterProgressTypes();
  AnimationController::Bind();
  static Progress progress;
  core::Seam<core::ICharacterProgress>::Connect(&progress);
  ConnectPlayerTestTarget();
  StuffManager::RestoreAbilities() = [] {
    PlayerAbilityManager::LoadAbilities();
    PlayerAbilityManager::EnableEbilities();
  };
}

}  // namespace character
