/*
 * Exercises the cheat panel and the kill key against a small scene of player, level, interaction
 * and player managers. The fixture builds that scene and runs one step, then each test calls the
 * cheat operations directly or simulates a key press, and checks the resulting player, camera or
 * quest state. Cheats act only in a development build, so the first test covers both kinds of
 * build and the others skip themselves outside one. Work that depends on the frame loop, such as
 * key handling and teleporting, needs Steps before its result can be checked.
 */
#include "character/cheat_manager.h"

#include <algorithm>

#include "camera/multi_camera/multi_camera.h"
#include "contracts/multi_cameras_config.h"
#include "character/level_manager.h"
#include "character/player.h"
#include "character/player_interactions_manager.h"
#include "character/player_killer.h"
#include "character/player_manager.h"
#include "core/dev/development_build.h"
#include "core/game_manager.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "progress_fixture.h"
#include "contracts/base_task.h"
#include "quests/game_event_manager.h"
#include "contracts/qwest.h"
#include "tests/camera/camera_rig.h"
#include "ui/mini_map.h"

using engine::Vector3;
using Game::Character::MultiCamerasConfig;

namespace {
// Shared scene for the tests. The managers and the player are created before the cheat components,
// because the cheats are expected to hold this player once the first step has run.
class CheatTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    info = Info();
    levels = Make<LevelManager>("LevelManager");
    player = Make<Player>("Player");
    // Full health of 100 is the baseline: a build without cheats must still show a maximum of 100
    // after AddHealth.
    player->Health.Setup(100, 100);
    Make<PlayerInteractionsManager>("PlayerInteractionsManager")->Player = player;
    Make<PlayerManager>("PlayerManager");
    panel = engine::GameObject::Create("CheatPanel");
    killButton = engine::GameObject::Create("KillButton");
    // Created inactive so that the fields are set before it wakes, as a scene document does.
    auto* holder = engine::GameObject::Create("Cheats");
    holder->SetActive(false);
    cheats = holder->AddComponent<CheatManager>();
    cheats->cheatPanel = panel;
    killer = holder->AddComponent<PlayerKiller>();
    killer->KillButton = killButton;
    holder->SetActive(true);
    // One step lets the new components start, so the tests see the panel and button already shown
    // or hidden.
    Steps(1);
  }
  void TearDown() override {
    // ShowDebugs is static and outlives the fixture, so a test that turns it on would otherwise
    // change the logging of later tests.
    GameManager::ShowDebugs = false;
    ProgressTest::TearDown();
  }

  PlayerInfoManager* info = nullptr;
  LevelManager* levels = nullptr;
  Player* player = nullptr;
  engine::GameObject* panel = nullptr;
  engine::GameObject* killButton = nullptr;
  CheatManager* cheats = nullptr;
  PlayerKiller* killer = nullptr;
};
}  // namespace

// The panel and the kill button show only in a development build; in any other build the buttons'
// operations and the kill key change nothing.
TEST_F(CheatTest, ThePanelAndTheKillButtonShowOnlyInADevelopmentBuild) {
  EXPECT_EQ(panel->activeSelf(), core::kDevelopmentBuild);
  EXPECT_EQ(killButton->activeSelf(), core::kDevelopmentBuild);
  EXPECT_EQ(cheats->player.get(), player);
  // The starting balance is read rather than assumed, so the checks below compare only the change.
  const int money = PlayerInfoManager::Money();
  cheats->AddMoney();
  cheats->AddHealth();
  // KillKey is not set here, so this relies on the keypad minus being its default. The key stays
  // down for a whole step, so that the frame's input handling sees it.
  engine::InputSimulator::PressKey(engine::KeyCode::KeypadMinus);
  Steps(1);
  engine::InputSimulator::ReleaseKey(engine::KeyCode::KeypadMinus);
  if (core::kDevelopmentBuild) {
    EXPECT_EQ(PlayerInfoManager::Money(), money + 1000000);
    // AddHealth ran just before, so this also shows that the kill works on a player with raised
    // health.
    EXPECT_TRUE(player->Dead);
  } else {
    EXPECT_EQ(PlayerInfoManager::Money(), money);
    EXPECT_FLOAT_EQ(player->Health.Max, 100);
    EXPECT_FALSE(player->Dead);
  }
}

TEST_F(CheatTest, TheButtonsAddExperienceHealthStaminaMoneyAndGems) {
  if (!core::kDevelopmentBuild) GTEST_SKIP() << "the cheats act only in a development build";
  cheats->AddExperience();
  EXPECT_GT(PlayerInfoManager::Level(), 1);  // 1000000 experience passes many levels
  cheats->AddHealth();
  EXPECT_FLOAT_EQ(player->Health.Max, 1000000);
  EXPECT_FLOAT_EQ(player->Health.Current, 1000000);
  // Stamina starts at 5 of 100, so a refill to the maximum can be told from a call that does
  // nothing.
  player->stats.stamina.Setup(5, 100);
  cheats->ResetStamina();
  EXPECT_FLOAT_EQ(player->stats.stamina.Current, 100);
  struct Case {
    const char* name;
    int before;
    int after;
  } money[] = {
      {"from nothing", 0, 1000000},
      {"some", 2500, 1002500},
      // The sum would overflow an int; the value clamps at its maximum instead.
      {"near the maximum", PlayerInfoManager::MoneyMaxValue - 10, PlayerInfoManager::MoneyMaxValue},
  };
  for (const Case& c : money) {
    SCOPED_TRACE(c.name);
    // Each case sets its own balance, so none depends on the one before: 2500 plus 1000000 gives
    // 1002500.
    PlayerInfoManager::SetMoney(c.before);
    cheats->AddMoney();
    EXPECT_EQ(PlayerInfoManager::Money(), c.after);
  }
  const int gems = PlayerInfoManager::Gems();
  cheats->AddGems();
  EXPECT_EQ(PlayerInfoManager::Gems(), gems + 10000);
}

TEST_F(CheatTest, TheCameraConfigurationSwitchesAndComesBack) {
  if (!core::kDevelopmentBuild) GTEST_SKIP() << "the cheats act only in a development build";
  camera_test::CameraRig rig;
  // The second configuration asks for two cameras, so the rig gets another one, added before it
  // wakes.
  auto* far = engine::GameObject::Create("Far")->AddComponent<engine::Camera>();
  far->transform()->SetParent(rig.cameraObject->transform(), false);
  rig.multi->unityCameras.emplace_back(far);
  rig.Wake(nullptr);
  MultiCamerasConfig one, two;
  one.CamerasNumber = 1;
  one.camerasFarClipPlans = {1};
  two.CamerasNumber = 2;
  two.camerasFarClipPlans = {0.3f, 1};
  cheats->FirstConfig = &one;
  cheats->SecondConfig = &two;
  // Without an argument the call toggles: the flag starts false, so the first call picks the
  // second configuration and sets the flag, and the next call reverts both.
  cheats->ChangeCameraConfig();
  EXPECT_EQ(rig.multi->lastConfig.get(), &two);
  EXPECT_TRUE(cheats->config);
  cheats->ChangeCameraConfig();
  EXPECT_EQ(rig.multi->lastConfig.get(), &one);
  EXPECT_FALSE(cheats->config);
  cheats->ChangeCameraConfig(true);
  EXPECT_EQ(rig.multi->lastConfig.get(), &two);
  // With an argument the call selects instead of toggling, so repeating true keeps the second
  // configuration.
  cheats->ChangeCameraConfig(true);
  EXPECT_EQ(rig.multi->lastConfig.get(), &two);
  cheats->ChangeCameraConfig(false);
  EXPECT_EQ(rig.multi->lastConfig.get(), &one);
  EXPECT_FALSE(cheats->config);
}

TEST_F(CheatTest, CompleteTaskMovesTheMarkedQuestOn) {
  if (!core::kDevelopmentBuild) GTEST_SKIP() << "the cheats act only in a development build";
  auto* quests = Make<GameEventManager>("GameEventManager");
  // Without a marked quest nothing changes; the debug switch logs it.
  cheats->CompleteTask();
  // With ShowDebugs still off the call logs nothing. The same call after switching it on logs
  // exactly one message.
  EXPECT_EQ(std::count(infos_.begin(), infos_.end(), "no marked qwest"), 0);
  GameManager::ShowDebugs = true;
  cheats->CompleteTask();
  EXPECT_EQ(std::count(infos_.begin(), infos_.end(), "no marked qwest"), 1);

  // Three linked tasks cover a start, a middle and an end. Each call finishes the current task and
  // starts only the next, so third must still be unstarted after the first call.
  BaseTask first, second, third;
  first.NextTask = &second;
  second.NextTask = &third;
  Qwest q;
  q.currentTask = &first;
  quests->MarkedQwest = &q;
  cheats->CompleteTask();
  EXPECT_TRUE(first.finished);
  EXPECT_EQ(q.GetCurrentTask(), &second);
  EXPECT_TRUE(second.started);
  EXPECT_FALSE(third.started);
  // The first of these two calls moves from second to third. The next one finishes third, which
  // has no NextTask, and so finishes the quest.
  cheats->CompleteTask();
  cheats->CompleteTask();
  EXPECT_TRUE(third.finished);
  EXPECT_TRUE(q.finished);
  // A finished quest has no task to move on from.
  cheats->CompleteTask();
  EXPECT_TRUE(q.finished);
}

TEST_F(CheatTest, TeleportLandsOnTheGroundUnderTheWaypointOrStays) {
  if (!core::kDevelopmentBuild) GTEST_SKIP() << "the cheats act only in a development build";
  auto* ground = engine::GameObject::Create("Ground");
  ground->transform()->set_position({50, 2, 50});
  // The box is 4 high and centred at y 2, so its top is at y 4. It spans 40 to 60 in x and z,
  // which takes in the first mark at 52, 47 but not the second at -300, -300.
  ground->AddComponent<engine::BoxCollider>()->set_size({20, 4, 20});
  auto* map = Make<MiniMap>("MiniMap");
  map->UserMark = engine::GameObject::Create("Mark");
  player->transform()->set_position({0, 0, 0});
  cheats->Start();  // takes the minimap made after the first step
  struct Case {
    const char* name;
    Vector3 mark;
    Vector3 expected;
  } cases[] = {
      {"over the ground", {52, 0, 47}, {52, 4, 47}},
      {"nothing below", {-300, 0, -300}, {52, 4, 47}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map->UserMark->transform()->set_position(c.mark);
    Steps(1);
    cheats->Teleport();
    Steps(2);  // the interaction manager moves the player and wakes it a frame later
    EXPECT_TRUE(player->gameObject()->activeSelf());
    Vector3 at = player->transform()->position();
    EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(at.z, c.expected.z, 1e-3f);
  }
  // Without a waypoint nothing happens.
  map->UserMark = nullptr;
  cheats->Teleport();
  // The player keeps the x of 52 from the first landing.
  EXPECT_NEAR(player->transform()->position().x, 52, 1e-3f);
}

// The kill key and the button kill the player's current target body through the player manager.
TEST_F(CheatTest, TheKillKeyKillsThePlayer) {
  if (!core::kDevelopmentBuild) GTEST_SKIP() << "the kill key acts only in a development build";
  // The key is changed after the component has started, so the new value must take effect at once
  // and the default must stop working.
  killer->KillKey = engine::KeyCode::K;
  engine::InputSimulator::PressKey(engine::KeyCode::KeypadMinus);
  Steps(1);
  engine::InputSimulator::ReleaseKey(engine::KeyCode::KeypadMinus);
  EXPECT_FALSE(player->Dead);  // not the key in use
  engine::InputSimulator::PressKey(engine::KeyCode::K);
  Steps(1);
  engine::InputSimulator::ReleaseKey(engine::KeyCode::K);
  EXPECT_TRUE(player->Dead);
  EXPECT_FLOAT_EQ(player->Health.Current, 0);
}
