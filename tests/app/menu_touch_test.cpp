// The real menu scene played headless: a touch on the Play button's screen rectangle goes through
// the event system to the button and takes the game into the game scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "app/src/boot.h"
#include "engine/base/log.h"
#include "engine/content/scene_manager.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace {

class MenuTouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("menu_touch_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    engine::Prefs::Close();
    engine::Platform::SetPersistentDataPath(dir_);
    engine::World::Reset();
    engine::Log::SetConsoleOutput(false);
    ASSERT_TRUE(app::Boot(""));
    Frames(2);
  }
  void TearDown() override {
    engine::InputSimulator::ReleaseAll();
    engine::World::Reset();
    engine::Prefs::Close();
    engine::Platform::SetPersistentDataPath({});
    engine::Log::SetConsoleOutput(true);
    std::filesystem::remove_all(dir_);
  }
  void Frames(int n) { engine::World::Current().Run(n, 1.0f / 30.0f); }
  std::string ActiveScene() const { return engine::SceneManager::GetActiveScene()->name(); }
  // The centre of the Play button on the screen (the menu canvas draws in screen pixels).
  engine::Vector2 PlayCentre() const {
    engine::GameObject* play = engine::GameObject::Find("Canvas/Menu/Play");
    EXPECT_NE(play, nullptr);
    std::array<engine::Vector3, 4> c;
    play->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  void Tap(engine::Vector2 at) {
    engine::InputSimulator::BeginTouch(0, at);
    Frames(1);
    engine::InputSimulator::EndTouch(0);
    Frames(1);
  }
  std::filesystem::path dir_;
};

TEST_F(MenuTouchTest, ATouchOnPlayGoesFromMenuToGame) {
  ASSERT_EQ(ActiveScene(), "Menu");
  Tap(PlayCentre());
  for (int i = 0; i < 300 && ActiveScene() != "Game"; ++i) Frames(1);
  EXPECT_EQ(ActiveScene(), "Game");
}

TEST_F(MenuTouchTest, ATouchBesidePlayLeavesTheMenu) {
  engine::Vector2 centre = PlayCentre();
  engine::GameObject* play = engine::GameObject::Find("Canvas/Menu/Play");
  std::array<engine::Vector3, 4> c;
  play->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
  Tap({c[2].x + 20, centre.y});  // right of the button
  Frames(300);
  EXPECT_EQ(ActiveScene(), "Menu");
}

}  // namespace
