#include "world/traffic_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Game::Traffic::TrafficManager;

TEST(TrafficManager, InstanceThrowsUntilAManagerWakesAndResetStampsTheSpawnTime) {
  engine::World::Reset();
  try {
    TrafficManager::Instance();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "TrafficManager is not initialized");
  }
  auto* t = engine::GameObject::Create("Traffic")->AddComponent<TrafficManager>();
  EXPECT_EQ(&TrafficManager::Instance(), t);
  engine::World::Current().Run(10, 0.1f);
  t->ResetTransformersSpawnTime();
  EXPECT_NEAR(t->LastTransformersSpawnTime(), 1.0f, 1e-4);
  engine::World::Reset();
}
