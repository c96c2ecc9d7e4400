/*
 * Covers the failure paths of the sound manager for points in the world and the exit from an
 * interior when the player dies. Each test builds its manager by hand in a reset world and clears
 * that world afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"
#include "world/locations_manager.h"
#include "world/point_sound_manager.h"

TEST(PointSounds, KindsWithoutClipsAndAMissingManagerAreErrors) {
  engine::World::Reset();
  test_support::LogCapture log;
  // Has to run before the manager is added below: the lookup logs its error and gives null only
  // while there is none.
  EXPECT_EQ(PointSoundManager::Instance(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "PointSoundManager is no initialized"), 1);
  auto* psm = engine::GameObject::Create("PointSounds")->AddComponent<PointSoundManager>();
  psm->sounds = {{TypeOfSound::Explosion, {std::make_shared<engine::AudioClip>()}}};
  psm->PlaySoundAtPoint({1, 2, 3}, TypeOfSound::Explosion);
  EXPECT_EQ(psm->PlayedCount(), 1);
  // Only Explosion was given a clip, so this kind logs an error and the count stays at 1.
  psm->PlaySoundAtPoint({1, 2, 3}, TypeOfSound::KickCar);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Wrong type"), 1);
  psm->Play3DSoundOnPoint({}, nullptr);  // no clip: nothing
  EXPECT_EQ(psm->PlayedCount(), 1);
  engine::World::Reset();
}

TEST(Locations, DyingInsideAnInteriorLeavesItAndRaisesItsExit) {
  engine::World::Reset();
  auto* lm = engine::GameObject::Create("Locations")->AddComponent<LocationsManager>();
  auto* ui = engine::GameObject::Create("UIGame");
  ui->SetActive(false);
  lm->uiGame = ui;
  lm->PlayerDieEvent();  // outside: nothing
  EXPECT_FALSE(ui->activeSelf());
  // A remembered scene name is what counts as being inside. The same event now shows the game UI
  // and clears that state, where the first call left the UI hidden.
  lm->lastLocationScene = "Garage";
  lm->PlayerDieEvent();
  EXPECT_TRUE(ui->activeSelf());
  EXPECT_FALSE(lm->InLocation());
  engine::World::Reset();
}
