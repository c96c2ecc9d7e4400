// The panel manager's switch between a panel and the first panel, and the button that names the
// panel to switch to.
#include "ui/menu_panel_manager.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/core/fake_services.h"
#include "tests/support/log_capture.h"
#include "ui/switch_panel_button.h"

namespace {

// Starts each test with the first panel already open, so the manager has a current panel to leave
// on the first switch.
class MenuPanelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    engine::World::Current().CreateScene("Menu");
    hub = FakeHub::Make();
    manager = engine::GameObject::Create("Canvas")->AddComponent<MenuPanelManager>();
    menu = Panel("Menu");
    settings = Panel("Settings");
    pause = Panel("Pause");
    manager->FirstOpen = menu;
    manager->OpenPanel(menu);
  }
  void TearDown() override { engine::World::Reset(); }
  static engine::Animator* Panel(const char* name) {
    auto* go = engine::GameObject::Create(name);
    // Panels begin inactive, so whatever a test finds active was turned on through the manager.
    go->SetActive(false);
    return go->AddComponent<engine::Animator>();
  }
  FakeHub* hub = nullptr;
  MenuPanelManager* manager = nullptr;
  engine::Animator *menu = nullptr, *settings = nullptr, *pause = nullptr;
};

// Pressing the panel that is already open leads back to FirstOpen. The recorded interstitials grow
// on steps 0 and 2, the two steps that leave the first panel, and stay the same on steps 1 and 3,
// which leave another one.
TEST_F(MenuPanelManagerTest, SwitchingTogglesBetweenAPanelAndTheFirstPanel) {
  struct Step {
    engine::Animator* press;
    engine::Animator* open;
    std::vector<std::string> interstitials;  // asked for so far
  } steps[] = {
      {settings, settings, {"Menu"}},
      {settings, menu, {"Menu"}},  // the open one again: back to the first
      {pause, pause, {"Menu", "Menu"}},
      {settings, settings, {"Menu", "Menu"}},  // leaving Pause asks for none
  };
  int i = 0;
  // The steps share one manager and one record, so their order matters: step 1 goes back to the
  // menu just because step 0 left Settings open.
  for (const Step& s : steps) {
    manager->SwitchPanel(s.press);
    engine::Animator* open = s.open;
    EXPECT_EQ(manager->CurrentPanel(), open) << "step " << i;
    for (engine::Animator* p : {menu, settings, pause})
      EXPECT_EQ(p->gameObject()->activeSelf(), p == open) << "step " << i << " " << p->gameObject()->name();
    EXPECT_EQ(hub->interstitials, s.interstitials) << "step " << i;
    ++i;
  }
}

TEST_F(MenuPanelManagerTest, TheSwitchButtonAsksItsManagerOrTheScenesOne) {
  auto* go = engine::GameObject::Create("SettingsButton");
  auto* button = go->AddComponent<Game::UI::SwitchPanelButton>();
  button->Panel = settings;
  button->Switch();  // no manager named: the scene's
  EXPECT_EQ(manager->CurrentPanel(), settings);
  button->PanelManager = manager;
  // Settings is open from the first press, so the same button now closes it. The change to the
  // menu shows that the named manager was reached.
  button->Switch();
  EXPECT_EQ(manager->CurrentPanel(), menu);

  test_support::LogCapture log;
  button->Panel = nullptr;
  // Without a panel the button logs an error that begins with its object's name, and the open
  // panel stays as it was.
  button->Switch();
  EXPECT_EQ(manager->CurrentPanel(), menu);
  EXPECT_TRUE(log.Contains("SettingsButton: no panel manager or no panel to switch to"));
}

}  // namespace
