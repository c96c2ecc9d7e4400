/*
 * Connects this library to the rest of the program at start-up: it registers types, runs the Bind
 * functions and plugs small adapter objects into core seams. The adapters hold no data and forward
 * to static functions, so code on the other side of a seam needs no header from here.
 */
#include "character/install.h"

#include "character/ai_controller.h"
#include "character/animation_controller.h"
#include "character/super_kick.h"
#include "character/climbing_sensors.h"
#include "character/rope.h"
#include "contracts/rope_drag_ability.h"
#include "character/tweener.h"
#include "character/player.h"
#include "character/player_ability_manager.h"
#include "character/player_die_manager.h"
#include "character/player_info_manager.h"
#include "character/player_interactions_manager.h"
#include "character/player_test_target.h"
#include "contracts/stats_list.h"
#include "contracts/i_player_ability_manager.h"
#include "core/seams.h"

namespace character {
namespace {
class Progress final : public core::ICharacterProgress {
 public:
  std::vector<std::string> StatNames() override {
    std::vector<std::string> names;
    // The names come out in the order in which EnumValues lists the enumeration.
    for (auto s : engine::EnumValues<StatsList>()) names.emplace_back(engine::EnumName(s));
    return names;
  }
  void ClearPlayerInfo() override { PlayerInfoManager::ClearPlayerInfo(); }
};
class Abilities final : public contracts::IPlayerAbilityManager {
 public:
  void RestoreAbilities() override {
    PlayerAbilityManager::LoadAbilities();
    PlayerAbilityManager::EnableEbilities();
  }
};
class RopeDrag final : public core::IRopeDrag {
 public:
  engine::Vector3 TargetDirection(const engine::RaycastHit& hit, engine::Rigidbody* source) override {
    return RopeDragAbility::TargetDirection(hit, source);
  }
  float ForceScale(const engine::RaycastHit& hit, engine::Rigidbody* source) override {
    // ForceScale works on a distance, so the hit and its source are first reduced to one.
    return RopeDragAbility::ForceScale(RopeDragAbility::TargetDistance(hit, source));
  }
};
}  // namespace

void Install() {
  RegisterBodyTypes();
  RegisterPlayerTypes();
  RegisterProgressTypes();
  RegisterAccessoryTypes();
  AnimationController::Bind();
  ClimbingSensors::Bind();
  Rope::Bind();
  Tweener::Bind();
  SuperKick::Bind();
  AIController::Bind();
  // The adapters are function-local statics because the seams are given their addresses; an
  // automatic object would leave a dangling pointer once Install returns.
  static Progress progress;
  core::Seam<core::ICharacterProgress>::Connect(&progress);
  static RopeDrag ropeDrag;
  core::Seam<core::IRopeDrag>::Connect(&ropeDrag);
  ConnectPlayerTestTarget();
  static Abilities abilities;
  core::Seam<contracts::IPlayerAbilityManager>::Connect(&abilities);
}

}  // namespace character
