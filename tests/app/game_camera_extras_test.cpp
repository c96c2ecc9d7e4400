// The Game scene's speed lines and development camera switcher as placed in the scene: the lines
// are drawn by their own camera only and show at speed; the switcher's button cycles its cameras.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/src/boot.h"
#include "camera/effects/camera_switch.h"
#include "camera/effects/speed_effect.h"
#include "core/physics_settings.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game_paths.h"
#include "tests/app/game_scene_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using Game::Character::CameraEffects::CameraSwitch;
using Game::Character::CameraEffects::SpeedEffect;

// An object by its slash path from a root object, inactive ones included.
engine::GameObject* Find(const std::string& path) {
  size_t cut = path.find('/');
  engine::GameObject* root = engine::GameObject::Find(path.substr(0, cut));
  if (!root || cut == std::string::npos) return root;
  engine::Transform* t = root->transform()->Find(path.substr(cut + 1));
  return t ? t->gameObject() : nullptr;
}

class GameCameraExtrasTest : public test_support::GameSceneTest {
 protected:
  GameCameraExtrasTest() : GameSceneTest("game-camera-extras") {}
};

TEST_F(GameCameraExtrasTest, TheSpeedLinesAreDrawnByTheirOwnCameraAndShowAtSpeed) {
  engine::GameObject* effects = Find("GameCamera/Effects");
  ASSERT_NE(effects, nullptr);
  auto* speed = effects->GetComponent<SpeedEffect>();
  ASSERT_NE(speed, nullptr);
  engine::GameObject* root = Find("GameCamera/Camera/SpeedLines/Lines");
  engine::GameObject* linesCameraGo = Find("GameCamera/Camera/SpeedLines");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(linesCameraGo, nullptr);
  engine::Camera* linesCamera = linesCameraGo->GetComponent<engine::Camera>();
  EXPECT_EQ(speed->m_SpeedEffectCamera.get(), linesCamera);
  EXPECT_EQ(speed->m_RootLines.get(), root);
  ASSERT_FALSE(speed->lines.empty());

  // Each line is under the root, on a layer only the lines camera draws.
  for (auto& line : speed->lines) {
    ASSERT_TRUE(line);
    EXPECT_EQ(line->parent(), root->transform());
    int bit = 1 << line->gameObject()->layer();
    EXPECT_NE(linesCamera->cullingMask & bit, 0) << line->gameObject()->name();
    for (const char* view : {"GameCamera/Camera", "GameCamera/Camera/FarCamera"})
      EXPECT_EQ(Find(view)->GetComponent<engine::Camera>()->cullingMask & bit, 0) << view;
  }
  EXPECT_GT(linesCamera->depth, Find("GameCamera/Camera")->GetComponent<engine::Camera>()->depth);

  // The hero stands: no lines. At 12 units/s they show between their far and near depths.
  EXPECT_FALSE(root->activeSelf());
  EXPECT_FALSE(linesCamera->enabled());
  speed->UpdateLines(12.0f * 12.0f);
  EXPECT_TRUE(root->activeInHierarchy());
  EXPECT_TRUE(linesCamera->enabled());
  float z = root->transform()->localPosition().z;
  EXPECT_NEAR(z, -8.0f + 4.0f * (144.0f - 25.0f) / (400.0f - 25.0f), 1e-4f);
  for (auto& line : speed->lines) EXPECT_NEAR(line->localPosition().z, 10.0f, 0.5f + 1e-4f);
  Frames(2);  // the standing hero's body again
  EXPECT_FALSE(root->activeSelf());
  EXPECT_FALSE(linesCamera->enabled());
}

TEST_F(GameCameraExtrasTest, TheSwitcherButtonCyclesTheDevelopmentCameras) {
  test_support::LogCapture log;
  engine::GameObject* buttonGo = Find("Canvas/CheatPanel/NextCamera");
  ASSERT_NE(buttonGo, nullptr);
  auto* button = buttonGo->GetComponent<engine::Button>();
  auto* label = Find("Canvas/CheatPanel/NextCamera/Label")->GetComponent<engine::Text>();
  engine::GameObject* game = Find("DevCameras/Game");
  engine::GameObject* overview = Find("DevCameras/Overview");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(game, nullptr);
  ASSERT_NE(overview, nullptr);
  ASSERT_NE(buttonGo->GetComponent<CameraSwitch>(), nullptr);
  EXPECT_TRUE(game->activeSelf());
  EXPECT_FALSE(overview->activeSelf());

  struct Step {
    bool overviewShown;
    const char* name;
  } steps[] = {{true, "Overview"}, {false, "Game"}, {true, "Overview"}};
  for (const Step& s : steps) {
    button->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(overview->activeSelf(), s.overviewShown) << s.name;
    EXPECT_EQ(game->activeSelf(), !s.overviewShown) << s.name;
    EXPECT_EQ(label->text(), s.name);
  }
  // The overview draws over the game's view while it is the current one.
  engine::Camera* top = overview->GetComponent<engine::Camera>();
  EXPECT_TRUE(top->isActiveAndEnabled());
  EXPECT_GT(top->depth, Find("GameCamera/Camera")->GetComponent<engine::Camera>()->depth);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

}  // namespace
