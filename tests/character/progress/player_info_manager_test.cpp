/*
 * Checks how the player's values are limited, raised by the VIP bonus, written to the profile and
 * announced to listeners. A test makes a manager through Info(), changes values with SetInfoValue
 * or ChangeInfoValue, and compares the value in memory with the one Stored() reads from the
 * profile; the two can differ until a save happens. Scene events are raised by hand, because
 * saving and the running totals depend on them.
 */
#include "character/player_info_manager.h"

#include "engine/content/scene_manager.h"
#include "progress_fixture.h"
#include "ui/ui_game.h"

namespace {
using T = PlayerInfoType;

// Fires the loaded event by hand for a newly created scene, so the handlers run without scene
// content being read.
void RaiseSceneLoaded(const std::string& name) {
  engine::Scene* s = engine::World::Current().CreateScene(name);
  engine::SceneManager::sceneLoaded().Invoke(*s, engine::LoadSceneMode::Single);
}
}  // namespace

TEST_F(ProgressTest, ValuesAreClampedToTheirRanges) {
  // Where set is true, change is the new value itself rather than a difference. Either way the
  // result is limited: 2146999500 + 1000 would be 2147000500 and stops at 2147000000, while 10 -
  // 50 stops at 0. Totals may go below zero, the spent money down to -1000000.
  struct Case {
    T type;
    int start, change;
    bool set;
    int expected;
  } cases[] = {
      {T::Money, 2146999500, 1000, false, 2147000000},
      {T::Money, 10, -50, false, 0},
      {T::Money, 0, 2147483647, true, 2147000000},
      {T::LvL, 1, 0, true, 1},
      {T::LvL, 1, 80, false, 50},
      {T::VipLvL, 0, 9, true, 5},
      {T::Gems, 0, 1000001, true, 1000000},
      {T::TotalSpentMoney, 0, -2000000, false, -1000000},
      {T::TotalExchangedGems, 0, -5, false, -5},
      {T::Experience, 999990, 100, false, 1000000},
  };
  auto* info = Info();
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::EnumToString(c.type) + " " + std::to_string(c.change));
    info->SetInfoValue(c.type, c.start);
    if (c.set)
      info->SetInfoValue(c.type, c.change);
    else
      info->ChangeInfoValue(c.type, c.change, false);
    EXPECT_EQ(info->GetInfoValue(c.type), c.expected);
  }
  EXPECT_EQ(info->GetMaxValue(T::Money), 2147000000);
  EXPECT_EQ(info->GetMaxValue(T::Skill), 1000000);
  // A fresh profile starts at level 1 and nothing else.
  EXPECT_EQ(PlayerInfoManager::ItemDefaultValue(T::LvL).Value(), 1);
}

TEST_F(ProgressTest, VipBonusIsAddedAsThePartOfThePercentPerLevel) {
  // The bonus is a percent per VIP level that depends on the type: 20 for experience, 10 for
  // money, 1 for gems, none for spent money. At level 3, 30 % of 7 money is 2.1, of which 2 is
  // added, so 9 is gained; a loss of 7 grows to 9 the same way.
  struct Case {
    int vip;
    T type;
    int amount;
    bool useVip;
    int gained;
  } cases[] = {
      {3, T::Experience, 100, true, 160}, {3, T::Money, 7, true, 9},     {5, T::Money, 100, true, 150},
      {5, T::Experience, 100, true, 200}, {5, T::Gems, 100, true, 105},  {5, T::TotalSpentMoney, 100, true, 100},
      {5, T::Money, 100, false, 100},     {0, T::Money, 100, true, 100}, {3, T::Money, -7, true, -9},
  };
  auto* info = Info();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.vip) + " " + engine::EnumToString(c.type) + " " + std::to_string(c.amount));
    info->SetInfoValue(T::VipLvL, c.vip);
    // Starting at 100 keeps the loss of 9 clear of the lower limit of 0, which would hide part of
    // the change.
    info->SetInfoValue(c.type, 100);
    info->ChangeInfoValue(c.type, c.amount, c.useVip);
    EXPECT_EQ(info->GetInfoValue(c.type) - 100, c.gained);
    EXPECT_EQ(info->InfoItems[c.type].GetLastValueChange(), c.gained);
  }
  info->SetInfoValue(T::VipLvL, 3);
  EXPECT_FLOAT_EQ(info->GetVipMult(T::Money), 30);
  EXPECT_FLOAT_EQ(info->GetVipMult(T::Experience, 5), 100);
  EXPECT_EQ(info->GetVipAmount(T::Money, 7), 2);
  EXPECT_EQ(info->GetVipAmount(T::Experience, 100), 60);
  // Huge amounts with the bonus saturate instead of overflowing.
  info->SetInfoValue(T::VipLvL, 5);
  info->SetInfoValue(T::Money, 0);
  // The bonus of 50 % makes 3000000000, more than a 32-bit int can hold, so the sum has to be
  // limited before it is narrowed.
  info->ChangeInfoValue(T::Money, 2000000000, true);
  EXPECT_EQ(PlayerInfoManager::Money(), 2147000000);
}

TEST_F(ProgressTest, ARiseOfTheSaveStepSavesAtOnceADecreaseWaitsForTheNextSaveAll) {
  auto* info = Info();
  EXPECT_EQ(Stored(T::Money), 0);  // read with its default stored
  info->ChangeInfoValue(T::Money, 999, false);
  EXPECT_EQ(Stored(T::Money), 0);
  info->ChangeInfoValue(T::Money, 1, false);
  EXPECT_EQ(Stored(T::Money), 1000);
  // Memory falls to 600 while the profile keeps 1000. The next rise is measured from the saved
  // 1000, not from 600, or adding 1300 would save.
  info->ChangeInfoValue(T::Money, -400, false);
  EXPECT_EQ(Stored(T::Money), 1000);
  info->ChangeInfoValue(T::Money, 1300, false);  // 1900: only 900 above the last save
  EXPECT_EQ(Stored(T::Money), 1000);
  info->ChangeInfoValue(T::Gems, 1, false);  // step 1
  EXPECT_EQ(Stored(T::Gems), 1);

  // Each of these saves everything.
  struct Trigger {
    const char* name;
    std::function<void()> run;
  } triggers[] = {
      {"application pause", [&] { info->OnApplicationPause(true); }},
      {"application quit", [&] { info->OnApplicationQuit(); }},
      {"scene unload", [&] { engine::SceneManager::sceneUnloaded().Invoke("Game"); }},
      {"pause panel",
       [&] {
         auto* ui = Make<UIGame>("UIGame");
         RaiseSceneLoaded("Game");
         ui->Pause();
         ui->Resume();
       }},
  };
  int money = 1900;
  for (const auto& t : triggers) {
    SCOPED_TRACE(t.name);
    // Each value is lower than the one before, and a decrease does not save by itself, so the
    // check before the trigger proves that the trigger did the saving.
    money -= 100;
    info->SetInfoValue(T::Money, money);
    ASSERT_NE(Stored(T::Money), money);
    t.run();
    EXPECT_EQ(Stored(T::Money), money);
  }
  // Resuming does not save; another scene's unload does not either.
  info->SetInfoValue(T::Money, 5);
  info->OnApplicationPause(false);
  engine::SceneManager::sceneUnloaded().Invoke("ShopRoom");
  EXPECT_NE(Stored(T::Money), 5);
}

TEST_F(ProgressTest, ListenersHearEveryChangeInOrderAndReceivedTotalsCountOnlyGains) {
  auto* info = Info();
  std::vector<std::string> heard;
  auto a = PlayerInfoManager::OnInfoValueChanged([&](int v) { heard.push_back(std::to_string(v).insert(0, "a")); });
  auto b = PlayerInfoManager::OnInfoValueChanged([&](int v) { heard.push_back(std::to_string(v).insert(0, "b")); });
  info->AddOnValueChangedEvent(T::Skill, a);
  info->AddOnValueChangedEvent(T::Skill, b);
  info->ChangeInfoValue(T::Skill, 3, false);
  info->RemoveOnValueChangedEvent(T::Skill, a);
  info->RemoveOnValueChangedEvent(T::Gems, a);  // absent: no effect
  // Listeners get the new value, not the difference: going from 3 to 7 is heard as 7.
  info->SetInfoValue(T::Skill, 7);
  EXPECT_EQ(heard, (std::vector<std::string>{"a3", "b3", "b7"}));

  // The received totals depend on listeners that an unload drops, so the scene is announced before
  // the gains are made.
  RaiseSceneLoaded("Menu");
  info->SetInfoValue(T::Gems, 10);
  info->SetInfoValue(T::Gems, 40);
  info->ChangeInfoValue(T::Gems, -15, false);
  EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 40);
  info->ChangeInfoValue(T::Money, 250, false);
  info->ChangeInfoValue(T::Money, -100, false);
  info->ChangeInfoValue(T::Money, 0, false);
  EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 250);
  PlayerInfoManager::AddSpendMoney(120);
  PlayerInfoManager::AddSpendGems(3);
  PlayerInfoManager::AddExchangedGems(2);
  EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), 120);
  EXPECT_EQ(PlayerInfoManager::TotalSpentGems(), 3);
  EXPECT_EQ(PlayerInfoManager::TotalExchangedGems(), 2);

  // Unloading the scene drops every listener.
  engine::SceneManager::sceneUnloaded().Invoke("Menu");
  heard.clear();
  info->SetInfoValue(T::Gems, 100);
  EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 40);
}

TEST_F(ProgressTest, TheFirstManagerLivesOnAndARestartReadsTheSavedValues) {
  auto* first = Info();
  first->SetInfoValue(T::Money, 1234);
  auto* second = Info();
  // The handle turns empty once its object is destroyed, whereas the raw pointer would be left
  // dangling after the step below.
  engine::Handle<PlayerInfoManager> copy = second;
  second->SetInfoValue(T::Money, 99);
  second->SaveAllInfoValues();  // a copy that lost never saves
  EXPECT_EQ(Stored(T::Money), 1234);
  engine::World::Current().Run(1, 0.02f);
  EXPECT_EQ(PlayerInfoManager::Instance(), first);
  EXPECT_FALSE(copy);
  first->SetInfoValue(T::LvL, 7);
  first->ChangeInfoValue(T::Experience, 55, false);
  first->SaveAllInfoValues();

  engine::World::Reset();
  EXPECT_EQ(PlayerInfoManager::Instance(), nullptr);
  EXPECT_EQ(PlayerInfoManager::Money(), 0);
  auto* again = Info();
  EXPECT_EQ(again->GetInfoValue(T::Money), 1234);
  EXPECT_EQ(PlayerInfoManager::Level(), 7);
  EXPECT_EQ(PlayerInfoManager::Experience(), 55);
}

TEST_F(ProgressTest, ClearingThePlayerInfoKeepsTheTotalsAndGivesBackEveryGemReceived) {
  auto* info = Info();
  RaiseSceneLoaded("Game");
  info->SetInfoValue(T::LvL, 9);
  info->SetInfoValue(T::Money, 5000);
  info->SetInfoValue(T::Experience, 300);
  info->SetInfoValue(T::Gems, 70);
  // Going from 70 to 20 spends 50 gems. Clearing gives back the 70 received, and that refund must
  // not count as a new gain, or the received total would become 120.
  info->SetInfoValue(T::Gems, 20);
  info->SetInfoValue(T::TotalSpentMoney, 800);
  info->SaveAllInfoValues();

  PlayerInfoManager::ClearPlayerInfo();
  EXPECT_EQ(PlayerInfoManager::Level(), 1);
  EXPECT_EQ(PlayerInfoManager::Money(), 0);
  EXPECT_EQ(PlayerInfoManager::Experience(), 0);
  EXPECT_EQ(PlayerInfoManager::Gems(), 70);
  EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 70);
  EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), 800);
  EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 5000);
  // Either outcome is accepted: the key is gone, or it holds the default level of 1.
  EXPECT_FALSE(BaseProfile::HasKey(PlayerInfoManager::KeyOf(T::LvL)) &&
               BaseProfile::GetValue<int32_t>(PlayerInfoManager::KeyOf(T::LvL)) != 1);
}
