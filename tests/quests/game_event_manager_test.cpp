/*
 * Checks how the game event manager records raised events and how a quest moves through its tasks.
 * Events go in through the manager's Event interface and are read back from the list behind
 * Events(), oldest first. The quest test links tasks by hand and watches their flags together with
 * the manager's arrow counter.
 */
#include <gtest/gtest.h>

#include "contracts/hit_entity.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "contracts/base_task.h"
#include "quests/game_event_manager.h"
#include "contracts/qwest.h"

// The world is emptied on both sides of a test, so no manager from a neighbouring test is still
// registered as the instance.
class GameEventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::World::Reset(); }
  void TearDown() override { engine::World::Reset(); }
};

TEST_F(GameEventManagerTest, RaisedEventsAreKeptInOrderWithTheirArguments) {
  EXPECT_EQ(GameEventManager::instance(), nullptr);
  auto* m = engine::GameObject::Create("GameEventManager")->AddComponent<GameEventManager>();
  ASSERT_EQ(GameEventManager::Instance(), m);
  auto* victim = engine::GameObject::Create("Victim")->AddComponent<HitEntity>();
  // The record is compared by address below, so the task is a local that lives until the end of
  // the test.
  BaseTask task;
  IEvent* e = m->Event;
  e->PlayerDeadEvent(SuicideAchievment::DethType::Drowing);
  e->NpcKilledEvent({1, 2, 3}, Faction::Police, victim, nullptr);
  e->GetLevelEvent(7);
  e->PickedQwestItemEvent({4, 5, 6}, QwestPickupType::KeyCard, &task);
  e->PickUpCollectionEvent("Graffiti");
  const auto& r = m->Events().RaisedEvents();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].name, "PlayerDeadEvent");
  EXPECT_EQ(r[0].dethType, SuicideAchievment::DethType::Drowing);
  EXPECT_EQ(r[1].name, "NpcKilledEvent");
  EXPECT_EQ(r[1].faction, Faction::Police);
  EXPECT_EQ(r[1].victim, victim);
  EXPECT_EQ(r[2].number, 7);
  EXPECT_EQ(r[3].pickupType, QwestPickupType::KeyCard);
  EXPECT_EQ(r[3].task, &task);
  EXPECT_EQ(r[4].text, "Graffiti");
  EXPECT_EQ(engine::EnumName(QwestPickupType::Note_book), "Note_book");
  EXPECT_EQ(engine::EnumFullName<SuicideAchievment::DethType>(), "SuicideAchievment+DethType");
  // Destroying the manager's object must also clear the instance pointer, or later callers would
  // reach a dead manager.
  engine::Object::DestroyImmediate(m->gameObject());
  EXPECT_EQ(GameEventManager::instance(), nullptr);
}

TEST_F(GameEventManagerTest, OnlyTheNewestRaisedEventsAreKept) {
  auto* m = engine::GameObject::Create("GameEventManager")->AddComponent<GameEventManager>();
  const int kept = static_cast<int>(GameEventManager::GameEvent::KeptEvents);
  // Raises kept + 10 events numbered from 0. The ten oldest, 0 to 9, fall out, so the list runs
  // from 10 to kept + 9.
  for (int level = 0; level < kept + 10; ++level) m->Event->GetLevelEvent(level);
  const auto& r = m->Events().RaisedEvents();
  ASSERT_EQ(r.size(), GameEventManager::GameEvent::KeptEvents);
  EXPECT_EQ(r.front().number, 10);
  EXPECT_EQ(r.back().number, kept + 9);
}

TEST_F(GameEventManagerTest, MovingToTheNextTaskStartsItAndRefreshesTheArrow) {
  auto* m = engine::GameObject::Create("GameEventManager")->AddComponent<GameEventManager>();
  EXPECT_TRUE(m->TaskSelectionAvailable());
  m->MassacreTaskActive = true;
  EXPECT_FALSE(m->TaskSelectionAvailable());
  // Tasks and quest are plain locals joined by pointers; the test owns them all.
  BaseTask first, second;
  first.NextTask = &second;
  Qwest q;
  q.currentTask = &first;
  // The quest is marked before it moves, and the first move brings the arrow counter to 1.
  m->MarkedQwest = &q;
  q.MoveToTask(first.NextTask);
  EXPECT_TRUE(first.finished);
  EXPECT_TRUE(second.started);
  EXPECT_EQ(q.GetCurrentTask(), &second);
  EXPECT_EQ(m->ArrowRefreshCount(), 1);
  // second has no task after it, so this move passes null: the quest finishes, its current task
  // becomes null and the arrow counter stays at 1.
  q.MoveToTask(second.NextTask);
  EXPECT_TRUE(second.finished);
  EXPECT_TRUE(q.finished);
  EXPECT_EQ(q.GetCurrentTask(), nullptr);
  EXPECT_EQ(m->ArrowRefreshCount(), 1);
}
