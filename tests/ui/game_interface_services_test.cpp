/*
 * Checks the in-game message log, the localization it draws on, the pulsing danger indicator and
 * the minimap's choice of target. Components are made directly on bare objects and set up through
 * their public fields. World steps are run by hand where a result needs time, such as the pulse or
 * the removal of a second localization manager.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "ui/danger_indicator.h"
#include "ui/in_game_log_manager.h"
#include "ui/localization_manager.h"
#include "ui/mini_map.h"

namespace {
class GameInterfaceTest : public ::testing::Test {
 protected:
  // Console output is a process-wide setting: it is silenced for the test and switched on again in
  // TearDown.
  void SetUp() override {
    engine::World::Reset();
    engine::Log::SetConsoleOutput(false);
  }
  void TearDown() override {
    engine::World::Reset();
    engine::Log::SetConsoleOutput(true);
  }
  template <typename T>
  static T* Make(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }
};
}  // namespace

TEST_F(GameInterfaceTest, LogLinesUseTheTypesFormatTranslatedAndKeepTheNewest) {
  auto* loc = Make<LocalizationManager>("Localization");
  auto* log = Make<InGameLogManager>("Log");
  // The money preset holds a translation key and the item preset a literal format; {0} is where
  // the message text goes.
  log->presets = {{MessageType::Money, "money_format", {1, 1, 0, 1}}, {MessageType::Item, "Got {0}!", {0, 1, 0, 1}}};
  log->MaxLines = 2;
  log->RegisterNewMessage(MessageType::Item, "a bat");
  EXPECT_EQ(log->Lines().back().text, "Got a bat!");
  loc->LocalizationOn = true;
  // The key now resolves to "+{0} $", so "500" becomes "+500 $".
  loc->translations = {{"money_format", "+{0} $"}};
  log->RegisterNewMessage(MessageType::Money, "500");
  EXPECT_EQ(log->Lines().back().text, "+500 $");
  EXPECT_EQ(log->Lines().back().color, engine::Color(1, 1, 0, 1));
  log->RegisterNewMessage(MessageType::NegativeMoney, "-200");  // no preset: the text itself
  EXPECT_EQ(log->Lines().back().text, "-200");
  // Three messages were registered with MaxLines at 2, so the oldest is gone.
  EXPECT_EQ(log->Lines().size(), 2u);
  // A key without a translation comes back unchanged.
  EXPECT_EQ(loc->Translate("missing"), "missing");
  // The first localization manager stays; a second copy goes.
  auto* second = Make<LocalizationManager>("Localization2");
  (void)second;
  engine::World::Current().Run(1, 0.02f);
  EXPECT_EQ(LocalizationManager::Instance(), loc);
}

TEST_F(GameInterfaceTest, TheDangerIndicatorPulsesWhileActiveAndTheMinimapFollowsItsTarget) {
  auto* panel = Make<engine::Image>("Danger");
  panel->gameObject()->SetActive(false);
  auto* host = engine::GameObject::Create("Indicator");
  // The host stays inactive until Panel is set, so the component starts up with its panel in
  // place.
  host->SetActive(false);
  auto* danger = host->AddComponent<DangerIndicator>();
  danger->Panel = panel;
  host->SetActive(true);
  EXPECT_EQ(DangerIndicator::Instance(), danger);
  danger->Activate();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  // The bounds start reversed so that the first sample replaces them. 100 steps of 0.02 cover two
  // seconds, enough for the pulse to come within 0.05 of both limits.
  float lo = 1, hi = 0;
  for (int i = 0; i < 100; ++i) {
    engine::World::Current().Run(1, 0.02f);
    lo = std::min(lo, panel->color().a);
    hi = std::max(hi, panel->color().a);
  }
  EXPECT_NEAR(lo, danger->MinAlpha, 0.05f);
  EXPECT_NEAR(hi, danger->MaxAlpha, 0.05f);
  danger->Deactivate();
  EXPECT_FALSE(panel->gameObject()->activeSelf());

  auto* map = Make<MiniMap>("MiniMap");
  auto* player = engine::GameObject::Create("Player");
  auto* car = engine::GameObject::Create("Car");
  map->PlayerObject = player;
  map->SetTarget(car);
  EXPECT_EQ(map->Target.get(), car);
  // Dropping the car as target falls back to PlayerObject.
  map->ResetTarget();
  EXPECT_EQ(map->Target.get(), player);
}
