/*
 * Checks access to the traffic manager before and after one wakes, then whether limits set through
 * the settings seam reach it. Each test resets the world at both ends, because the live manager is
 * shared state that would otherwise carry over into the next test.
 */
#include "world/traffic_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/seams.h"
#include "world/traffic_settings_hook.h"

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
  // Ten steps of 0.1 s bring the clock to about 1.0, the stamp expected below; 0.1f is inexact,
  // hence the tolerance.
  engine::World::Current().Run(10, 0.1f);
  t->ResetTransformersSpawnTime();
  EXPECT_NEAR(t->LastTransformersSpawnTime(), 1.0f, 1e-4);
  engine::World::Reset();
}

// The settings' live limits reach the traffic manager while one is awake; without one (the
// menu) they change nothing and nothing is thrown.
TEST(TrafficManager, TheSettingsLimitsReachTheManagerWhenThereIsOne) {
  engine::World::Reset();
  // Whatever was connected before is kept, null included, and put back at the end.
  core::ITrafficSettings* before = core::Seam<core::ITrafficSettings>::Find();
  world::ConnectTrafficSettings();
  core::ITrafficSettings& settings = core::Seam<core::ITrafficSettings>::Get();
  EXPECT_NO_THROW(settings.SetMaxCountVehicles(4));
  EXPECT_NO_THROW(settings.SetMaxCountPedestrians(4));
  auto* t = engine::GameObject::Create("Traffic")->AddComponent<TrafficManager>();
  settings.SetMaxCountVehicles(7);
  settings.SetMaxCountPedestrians(9);
  EXPECT_EQ(t->MaxCountVehicles, 7);
  EXPECT_EQ(t->MaxCountPedestrians, 9);
  core::Seam<core::ITrafficSettings>::Connect(before);
  engine::World::Reset();
}
