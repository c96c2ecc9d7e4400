/*
 * Runs the development shortcuts and registers them by name, so that they can be reached without a
 * direct call. The build switch selects between working bodies and empty ones with the same
 * signatures, which lets the registration compile either way. Start caches the player and the
 * minimap for the health, stamina and teleport operations, while the others look up their managers
 * when called.
 */
#include "character/cheat_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "contracts/i_camera_manager.h"
#include "contracts/multi_cameras_config.h"
#include "character/level_manager.h"
#include "character/player.h"
#include "character/player_info_manager.h"
#include "character/player_interactions_manager.h"
#include "core/dev/development_build.h"
#include "core/game_manager.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/serialization/type_registry.h"
#include "contracts/base_task.h"
#include "contracts/i_game_event_manager.h"
#include "contracts/i_mini_map.h"
#include "contracts/qwest.h"

using Game::Character::MultiCamerasConfig;

// The player, the minimap and the config flag are left out: a copy finds the first two in its own
// Start and begins with the flag false.
CheatManager::CheatManager(const CheatManager& o)
    : engine::Behaviour(o),
      cheatPanel(o.cheatPanel),
      expForAdd(o.expForAdd),
      healthForAdd(o.healthForAdd),
      moneyForAdd(o.moneyForAdd),
      GemsForAdd(o.GemsForAdd),
      FirstConfig(o.FirstConfig),
      SecondConfig(o.SecondConfig) {}

// ChangeCameraConfig is overloaded, so the cast is needed to pick the version without parameters.
// The handles filled in by Start and the config flag are not registered.
void CheatManager::Bind() {
  engine::RegisterType<CheatManager>("CheatManager")
      .Field("cheatPanel", &CheatManager::cheatPanel)
      .Field("expForAdd", &CheatManager::expForAdd)
      .Field("healthForAdd", &CheatManager::healthForAdd)
      .Field("moneyForAdd", &CheatManager::moneyForAdd)
      .Field("GemsForAdd", &CheatManager::GemsForAdd)
      .Field("FirstConfig", &CheatManager::FirstConfig)
      .Field("SecondConfig", &CheatManager::SecondConfig)
      .Method("AddExperience", &CheatManager::AddExperience)
      .Method("AddHealth", &CheatManager::AddHealth)
      .Method("ResetStamina", &CheatManager::ResetStamina)
      .Method("AddMoney", &CheatManager::AddMoney)
      .Method("AddGems", &CheatManager::AddGems)
      .Method("ChangeCameraConfig", static_cast<void (CheatManager::*)()>(&CheatManager::ChangeCameraConfig))
      .Method("CompleteTask", &CheatManager::CompleteTask)
      .Method("Teleport", &CheatManager::Teleport);
}

void CheatManager::Awake() {
  // Sets the state both ways, so a panel saved as active is hidden when the constant is false.
  if (engine::GameObject* panel = cheatPanel.get()) panel->SetActive(core::kDevelopmentBuild);
}

void CheatManager::Start() {
  // With no manager the handle is left as it was, and the health and stamina operations do nothing
  // while it is empty.
  if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) player = pim->Player;
  miniMap = core::Seam<contracts::IMiniMap>::Find();
}

#if GAME_DEVELOPMENT_BUILD

namespace {
// value + amount without overflowing int; the value's own setter clamps it further.
int AddClamped(int value, int amount) {
  // The sum is taken in 64 bits because int overflow is undefined. For example, 2147000000 +
  // 1000000 gives 2148000000, which is cut to 2147483647.
  const int64_t sum = static_cast<int64_t>(value) + amount;
  return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}
}  // namespace

void CheatManager::AddExperience() {
  if (LevelManager* levels = LevelManager::Instance()) levels->AddExperience(expForAdd, false);
}

void CheatManager::AddHealth() {
  // Passes the configured amount for both arguments; unlike money and gems, nothing is added to
  // the present value here.
  if (::Player* p = player.get()) p->Health.Setup(static_cast<float>(healthForAdd), static_cast<float>(healthForAdd));
}

void CheatManager::ResetStamina() {
  if (::Player* p = player.get()) p->stats.stamina.Setup();
}

void CheatManager::AddMoney() { PlayerInfoManager::SetMoney(AddClamped(PlayerInfoManager::Money(), moneyForAdd)); }

void CheatManager::AddGems() { PlayerInfoManager::SetGems(AddClamped(PlayerInfoManager::Gems(), GemsForAdd)); }

void CheatManager::ChangeCameraConfig() {
  // The choice reads the flag before it flips: starting from false, the first call selects
  // SecondConfig and the second returns to FirstConfig.
  if (auto* cm = core::Seam<contracts::ICameraManager>::Find()) cm->SetMultiCamerasConfig(config ? FirstConfig.get() : SecondConfig.get());
  config = !config;
}

void CheatManager::ChangeCameraConfig(bool value) {
  if (auto* cm = core::Seam<contracts::ICameraManager>::Find()) cm->SetMultiCamerasConfig(value ? SecondConfig.get() : FirstConfig.get());
  // Keeps the flag in step with the explicit choice, so the next toggle goes to the other
  // configuration.
  config = value;
}

void CheatManager::CompleteTask() {
  Qwest* marked = core::Seam<contracts::IGameEventManager>::Get().MarkedQwest();
  if (!marked) {
    if (GameManager::ShowDebugs) engine::Log::Info("no marked qwest");
    return;
  }
  // A marked quest without a current task has nothing to move on from.
  if (BaseTask* current = marked->currentTask) marked->MoveToTask(current->NextTask);
}

void CheatManager::Teleport() {
  contracts::IMiniMap* map = miniMap.get();
  // Without a minimap or a waypoint on it, the player stays where he is.
  engine::GameObject* mark = map ? map->UserMarkObject() : nullptr;
  if (!mark) return;
  engine::RaycastHit hit;
  // The ray starts 1000 units above the waypoint, so a mark at height 20 is probed from 1020
  // downwards. The first collider on any layer wins, which means a roof over the spot is hit
  // before the ground below it. If nothing is hit, there is no teleport.
  const engine::Vector3 from = mark->transform()->position() + engine::Vector3(0, 1000, 0);
  if (!engine::Physics::Raycast(from, engine::Vector3(0, -1, 0), hit, engine::Mathf::Infinity, engine::Physics::AllLayers))
    return;
  if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) pim->TeleportPlayerToPosition(hit.point);
}

#else

// Release builds: the panel stays hidden and the operations do nothing.
void CheatManager::AddExperience() {}
void CheatManager::AddHealth() {}
void CheatManager::ResetStamina() {}
void CheatManager::AddMoney() {}
void CheatManager::AddGems() {}
void CheatManager::ChangeCameraConfig() {}
void CheatManager::ChangeCameraConfig(bool) {}
void CheatManager::CompleteTask() {}
void CheatManager::Teleport() {}

#endif
