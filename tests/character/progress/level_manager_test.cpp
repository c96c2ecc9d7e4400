/*
 * Checks how experience turns into levels and upgrade points. Each threshold is subtracted from
 * the experience gained, every one passed gives a point, and the rest carries over, also at the
 * top level where the level itself no longer rises. Stored values outlive a world reset, so the
 * profile is cleared wherever a case needs a new player.
 */
#include "character/level_manager.h"

#include "progress_fixture.h"
#include "quests/game_event_manager.h"

namespace {
using T = PlayerInfoType;
}

TEST_F(ProgressTest, LevelThresholdsGrowByTheirPercentTruncatedAtEachStep) {
  Info();
  auto* lm = Make<LevelManager>("LevelManager");
  EXPECT_EQ(lm->CalculateExpForLvl(0, 1000), 1000);
  // Each level adds 10 % to the truncated threshold before it: 1331 * 1.1 = 1464.1 becomes 1464,
  // and 1464 * 1.1 = 1610.4 becomes 1610.
  const int expected[] = {1100, 1210, 1331, 1464, 1610};
  for (int l = 1; l <= 5; ++l) EXPECT_EQ(lm->CalculateExpForLvl(l, 1000), expected[l - 1]) << "level " << l;
  EXPECT_EQ(lm->ExpForNextLevel, 1100);  // a new player is at level 1
  // A manager waking at a stored level asks for that level's threshold.
  engine::World::Reset();
  // The level has to be stored before the managers are made, since the threshold is worked out as
  // the manager wakes.
  BaseProfile::StoreValue<int32_t>(3, PlayerInfoManager::KeyOf(T::LvL));
  Info();
  EXPECT_EQ(Make<LevelManager>("LevelManager")->ExpForNextLevel, 1331);
}

TEST_F(ProgressTest, ExperienceCarriesItsRemainderIntoTheNextLevels) {
  // The thresholds are 1100 and then 1210. So 2500 - 1100 - 1210 leaves 190 at level 3, and 1099
  // is one short of the first.
  struct Case {
    int vip;
    int exp;
    bool useVip;
    int level, left, points;
  } cases[] = {
      {0, 1100, false, 2, 0, 1},
      {0, 2500, false, 3, 190, 2},
      {0, 1099, false, 1, 1099, 0},
      // The bonus is applied once: 1500 + 100 % = 3000, and the carry gets none.
      {5, 1500, true, 3, 690, 2},
      {5, 1500, false, 2, 400, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.exp) + " at VIP " + std::to_string(c.vip));
    engine::World::Reset();
    BaseProfile::ClearProfile();
    auto* info = Info();
    auto* quests = Make<GameEventManager>("GameEventManager");
    auto* lm = Make<LevelManager>("LevelManager");
    int ups = 0;
    lm->OnLevelUpAction.Add([&] { ++ups; });
    info->SetInfoValue(T::VipLvL, c.vip);
    lm->AddExperience(c.exp, c.useVip);
    EXPECT_EQ(PlayerInfoManager::Level(), c.level);
    EXPECT_EQ(PlayerInfoManager::Experience(), c.left);
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), c.points);
    EXPECT_EQ(ups, c.points);
    std::vector<int> levels;
    for (const auto& e : quests->Events().RaisedEvents())
      if (e.name == "GetLevelEvent") levels.push_back(e.number);
    ASSERT_EQ(static_cast<int>(levels.size()), c.points);
    // One event per level gained, in rising order and carrying the level reached: 2, then 3.
    for (int i = 0; i < c.points; ++i) EXPECT_EQ(levels[static_cast<size_t>(i)], 2 + i);
    EXPECT_EQ(lm->ExpForNextLevel, lm->CalculateExpForLvl(c.level, 1000));
  }
}

TEST_F(ProgressTest, AtTheLevelCapEachThresholdStillGivesAnUpgradePoint) {
  auto* info = Info();
  info->SetInfoValue(T::LvL, 50);
  auto* lm = Make<LevelManager>("LevelManager");
  int threshold = lm->CalculateExpForLvl(50, 1000);
  EXPECT_EQ(lm->ExpForNextLevel, threshold);
  // Enough for two thresholds and 5 over. At level 50 the threshold stays the same, so it is taken
  // twice.
  lm->AddExperience(threshold * 2 + 5, false);
  EXPECT_EQ(PlayerInfoManager::Level(), 50);
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 2);
  EXPECT_EQ(PlayerInfoManager::Experience(), 5);
}
