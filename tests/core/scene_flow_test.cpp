/*
 * Runs scene changes frame by frame on a temporary content folder, while fakes record what reaches
 * the hub, the banner and the sound. A button has two routes: with a live loader it goes through
 * the loader's panel and asks for no interstitial; without one it switches after its delay and
 * asks about a second later. The data root must point at the folder before the first scene is
 * loaded, and teardown points it back at the game data. The last tests cover pausing, the game
 * manager's start and the screenshot path.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/async_scene_loader.h"
#include "core/game_manager.h"
#include "core/gameplay_utils.h"
#include "core/load_scene_controller.h"
#include "core/m_application.h"
#include "core_fixture.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/render/screen.h"
#include "fake_services.h"
#include "game_paths.h"

using Constants::MenuState;
using Constants::Scenes;
using engine::GameObject;
using engine::SceneManager;

namespace {
// A content folder with the three scenes, empty.
class SceneFolder {
 public:
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  SceneFolder() {
    dir_ = std::filesystem::temp_directory_path() / ("scene-flow-" + std::to_string(::getpid()));
    // The subfolder has to exist before the scenes are written, since an output stream does not
    // create directories and would fail without a word.
    std::filesystem::create_directories(dir_ / "Scenes");
    // Menu is listed first, and that is the scene the tests start in after LoadFirstScene.
    Write("scenes.json",
          R"({"scenes":[{"name":"Menu","path":"Scenes/Menu.scene.json"},)"
          R"({"name":"Game","path":"Scenes/Game.scene.json"},)"
          R"({"name":"PerformanceDetecting","path":"Scenes/PerformanceDetecting.scene.json"}]})");
    for (const char* s : {"Menu", "Game", "PerformanceDetecting"})
      Write(std::string("Scenes/") + s + ".scene.json", R"({"objects":[]})");
  }
  ~SceneFolder() {
    // The form with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string path() const { return dir_.string(); }

 private:
  // The stream is a temporary, closed at the end of the statement, so the text is in the file
  // before a later step reads it.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
  std::filesystem::path dir_;
};
}  // namespace

class SceneFlowTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Resources::SetDataRoot(folder.path());
    ASSERT_TRUE(SceneManager::LoadFirstScene());
    hub = FakeHub::Make();
    // The menu page and the remembered time scale are static and outlive a test, so both are set
    // back here.
    MApplication::MenuState(MenuState::None);
    GameplayUtils::_currentTimeScale = 1.0f;
  }
  void TearDown() override {
    engine::Time::set_timeScale(1.0f);
    CoreTest::TearDown();
    engine::Resources::SetDataRoot(GAME_DATA_DIR);
  }
  std::string Active() { return SceneManager::GetActiveScene()->name(); }
  LoadSceneController* Button(Scenes target, float delay) {
    auto* c = GameObject::Create("Button")->AddComponent<LoadSceneController>();
    c->SceneToLoad = target;
    c->Delay = delay;
    return c;
  }
  // The panel hangs below the loader's object and goes when that is destroyed; the bar is an
  // object of its own.
  AsyncSceneLoader* MakeLoader() {
    GameObject* go = GameObject::Create("Loader");
    panel = GameObject::Create("Panel");
    panel->transform()->SetParent(go->transform());
    panel->SetActive(false);
    auto* loader = go->AddComponent<AsyncSceneLoader>();
    loader->m_Panel = panel;
    slider = GameObject::Create("Bar")->AddComponent<engine::Slider>();
    loader->m_Slider = slider;
    return loader;
  }

  SceneFolder folder;
  FakeHub* hub = nullptr;
  engine::Handle<GameObject> panel;
  engine::Handle<engine::Slider> slider;
};

TEST_F(SceneFlowTest, AButtonWithoutLoaderLoadsAfterItsDelayAndAsksForAnInterstitialASecondLater) {
  LoadSceneController* b = Button(Scenes::Game, 0.2f);
  b->buttonMode = GameMode::RACING;
  b->Load();
  Frames(9);  // 0.18 s
  EXPECT_EQ(Active(), "Menu");
  // The hub learns the mode at the switch, not at the press, so nothing is recorded while the
  // delay runs.
  EXPECT_TRUE(hub->modes.empty());
  Frames(2);
  EXPECT_EQ(Active(), "Game");
  EXPECT_EQ(hub->modes, (std::vector<GameMode>{GameMode::RACING}));
  EXPECT_EQ(hub->popupResets, 0);
  Frames(45);  // 0.9 s after the switch
  // 0.9 s is short of the one-second wait; ten more frames reach 1.1 s.
  EXPECT_TRUE(hub->interstitials.empty());
  Frames(10);
  EXPECT_EQ(hub->interstitials, (std::vector<std::string>{"Game"}));
}

TEST_F(SceneFlowTest, AButtonWithALoaderLoadsThroughThePanelAndAsksForNoInterstitial) {
  LoadSceneController* b = Button(Scenes::Game, 0.0f);
  b->buttonMode = GameMode::RACING;
  b->Loader = MakeLoader();
  b->Load();
  Frames(2);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(AsyncSceneLoader::Instance()->loading);
  // On this route the mode reaches the hub when the loader starts, while Menu is still the active
  // scene.
  EXPECT_EQ(hub->modes, (std::vector<GameMode>{GameMode::RACING}));
  Frames(20);  // 0.44 s: still waiting
  EXPECT_EQ(Active(), "Menu");
  Frames(30);
  EXPECT_EQ(Active(), "Game");
  // 2 s is twice the wait of the direct route, so an interstitial request would have turned up by
  // now.
  Frames(100);
  EXPECT_TRUE(hub->interstitials.empty());
  EXPECT_EQ(hub->popupResets, 0);
}

TEST_F(SceneFlowTest, SwitchingToTheMenuCarriesTheMenuPageUnlessNoneAndResetsThePopupTimers) {
  struct Case {
    MenuState stored, button, expected;
  } cases[] = {
      {MenuState::None, MenuState::Levels, MenuState::Levels},
      {MenuState::Levels, MenuState::None, MenuState::Levels},
      {MenuState::None, MenuState::None, MenuState::None},
  };
  int resets = 0;
  for (const auto& c : cases) {
    MApplication::MenuState(c.stored);
    LoadSceneController* b = Button(Scenes::Menu, 0.0f);
    b->MenuState = c.button;
    // Enters behind the delay step, so a single frame is enough for the switch.
    b->DelayLoad();
    Frames(1);
    EXPECT_EQ(MApplication::MenuState(), c.expected);
    EXPECT_EQ(hub->popupResets, ++resets);
    EXPECT_TRUE(hub->modes.empty());
  }
  Frames(60);
  // The switches came a frame apart, so their one-second waits overlap. All three requests arrive,
  // which shows that a later scene change does not cancel an earlier one.
  EXPECT_EQ(hub->interstitials, (std::vector<std::string>{"Menu", "Menu", "Menu"}));
}

TEST_F(SceneFlowTest, ADestroyedLoaderCountsAsNone) {
  LoadSceneController* b = Button(Scenes::Game, 0.0f);
  AsyncSceneLoader* loader = MakeLoader();
  b->Loader = loader;
  engine::Object::DestroyImmediate(loader->gameObject());
  // The button still refers to the destroyed loader. The interstitial checked below is the sign
  // that the direct route was taken.
  b->DelayLoad();
  Frames(1);
  EXPECT_EQ(Active(), "Game");
  Frames(55);
  EXPECT_EQ(hub->interstitials, (std::vector<std::string>{"Game"}));
}

TEST_F(SceneFlowTest, AnUnknownSceneThroughTheLoaderKeepsTheSceneAndHidesThePanelAgain) {
  AsyncSceneLoader* loader = MakeLoader();
  loader->LoadScene("Nowhere");
  Frames(30);
  EXPECT_EQ(Active(), "Menu");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(loader->loading);
  EXPECT_EQ(LogCount(engine::LogLevel::Error, "Nowhere"), 1);
}

TEST_F(SceneFlowTest, ShowLoadingTakesFiveSecondsWithTheBannerHiddenAndTheBarNeverEmpty) {
  FakeBanner banner;
  banner.shown = true;
  AsyncSceneLoader* loader = MakeLoader();
  loader->ShowLoading();
  EXPECT_TRUE(hub->firstLoadingShown);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(banner.shown);
  Frames(1);
  // The bar shows the progress plus 0.1: progress 0 gives 0.1 in the first frame, and progress 1
  // gives the 1.1 clamped at the end.
  EXPECT_FLOAT_EQ(slider->value(), 0.1f);
  Frames(240);  // 4.8 s
  EXPECT_TRUE(loader->loading);
  EXPECT_FALSE(banner.shown);
  // Brings the total to 256 frames, 5.12 s, just past the five seconds.
  Frames(15);
  EXPECT_FALSE(loader->loading);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(banner.shown);
  EXPECT_FLOAT_EQ(loader->progress, 1.0f);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);  // 1.1, clamped by the slider
  // Looks at the first and last call alone, so repeated calls in between are allowed.
  EXPECT_EQ(banner.calls.front(), "hide");
  EXPECT_EQ(banner.calls.back(), "show");
}

TEST_F(SceneFlowTest, PauseRemembersAPositiveTimeScaleAndMutesGameSound) {
  FakeSound sound;
  engine::Time::set_timeScale(0.5f);
  GameplayUtils::PauseGame();
  EXPECT_TRUE(GameplayUtils::OnPause());
  GameplayUtils::PauseGame();  // a second pause keeps 0.5
  // The second pause found the time already stopped; had it remembered that scale, this resume
  // would leave the game standing still.
  GameplayUtils::ResumeGame();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_FALSE(GameplayUtils::OnPause());
  // The second pause mutes again although the sound is muted already, hence two true entries.
  EXPECT_EQ(sound.muted, (std::vector<bool>{true, true, false}));
}

TEST_F(SceneFlowTest, TheGameManagerAllowsInterstitialsAndShowsTheBannerAtStart) {
  FakeBanner banner;
  auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
  EXPECT_EQ(GameManager::Instance(), gm);
  // Waking registers the instance but tells the hub nothing yet; that happens at start, in the
  // first frame.
  EXPECT_TRUE(hub->interAdsShow.empty());
  Frames(1);
  EXPECT_EQ(hub->interAdsShow, (std::vector<bool>{true}));
  EXPECT_TRUE(banner.shown);
}

TEST_F(SceneFlowTest, TheScreenshotPathNamesTheScaledScreenSizeAndTime) {
  std::string path = GameplayUtils::PerformScreenshot(2);
  std::string size = "/screen-" + std::to_string(engine::Screen::width() * 2) + "x" +
                     std::to_string(engine::Screen::height() * 2) + "-";
  // Has to stop the test when the size is missing: npos would wrap around in the sum below and cut
  // the path at a wrong place.
  ASSERT_NE(path.find(size), std::string::npos) << path;
  std::string stamp = path.substr(path.find(size) + size.size());
  // The digits change with the clock, so only the length and the dash after the six date digits
  // are compared.
  EXPECT_EQ(stamp.size(), std::string("yyMMdd-hhmmss.png").size()) << stamp;
  EXPECT_EQ(stamp[6], '-');
  EXPECT_EQ(LogCount(engine::LogLevel::Warning, path), 1);
}
