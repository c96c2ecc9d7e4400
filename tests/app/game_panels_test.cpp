// The Game scene's control panels as laid out on its canvas: each one opens alone, its widgets own
// the virtual axes it feeds (the look axes by exactly one widget at a time), and switching through
// all of them logs no error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/src/boot.h"
#include "contracts/controls.h"
#include "camera/panels/controls_panel_manager.h"
#include "core/physics_settings.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/input/virtual_input.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "game_paths.h"
#include "tests/app/game_scene_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using engine::VirtualInput;

// An object under the canvas by its path, inactive ones included.
engine::GameObject* Find(const std::string& path) {
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  engine::Transform* t = canvas ? canvas->transform()->Find(path.substr(path.find('/') + 1)) : nullptr;
  return t ? t->gameObject() : nullptr;
}

class GamePanelsTest : public test_support::GameSceneTest {
 protected:
  GamePanelsTest() : GameSceneTest("game-panels") {}
};

TEST_F(GamePanelsTest, EachPanelOpensAloneWithItsOwnAxes) {
  test_support::LogCapture log;
  const std::string root = "Canvas/Game/Controls/";
  const std::vector<std::string> all = {"Character", "Car", "Bike", "Tank", "Copter", "Aircraft", "Mech"};
  struct Case {
    ControlsType type;
    const char* panel;
    std::vector<std::string> axes;
  } cases[] = {
      {ControlsType::Car, "Car", {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R"}},
      {ControlsType::Bike, "Bike", {"Horizontal", "Lean", "Vertical", "Horizontal_R"}},
      {ControlsType::Tank, "Tank", {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R"}},
      {ControlsType::Copter, "Copter", {"Horizontal", "Vertical", "Vertical_Heli", "Horizontal_R"}},
      {ControlsType::Aircraft, "Aircraft", {"Horizontal", "Vertical", "Horizontal_R"}},
      {ControlsType::Mech, "Mech", {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R"}},
      {ControlsType::Character, "Character", {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R"}},
  };
  for (const Case& c : cases) {
    Controls::SetControlsByType(c.type);
    Frames(1);
    for (const std::string& p : all) {
      ASSERT_NE(Find(root + p), nullptr) << p;
      EXPECT_EQ(Find(root + p)->activeInHierarchy(), p == c.panel) << c.panel << ": " << p;
    }
    for (const std::string& a : c.axes) EXPECT_TRUE(VirtualInput::AxisExists(a)) << c.panel << ": " << a;
  }
  EXPECT_FALSE(VirtualInput::AxisExists("Lean")) << "closed panels feed nothing";

  // Taking off opens the flying sub-panel in place of the one on foot.
  Controls::SetControlsSubPanel(ControlsType::Character, 1);
  Frames(1);
  EXPECT_FALSE(Find(root + "Character/OnGroundControls")->activeInHierarchy());
  EXPECT_TRUE(Find(root + "Character/FlyControls")->activeInHierarchy());
  EXPECT_TRUE(VirtualInput::AxisExists("Horizontal_R"));
  Controls::SetControlsSubPanel(ControlsType::Character, 0);
  Frames(1);
  EXPECT_TRUE(Find(root + "Character/OnGroundControls")->activeInHierarchy());
  EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

// A finger on a panel button holds its virtual button until it lifts; the vehicle panels' get-out
// buttons appear after the get-in time.
TEST_F(GamePanelsTest, PanelButtonsHoldTheirVirtualButtons) {
  auto* jump = Find("Canvas/Game/Controls/Character/OnGroundControls/Jump");
  ASSERT_NE(jump, nullptr);
  engine::PointerEventData e;
  engine::ExecuteEvents::Execute<engine::IPointerDownHandler>(jump, e, engine::ExecuteEvents::pointerDown);
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
  EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
  engine::ExecuteEvents::Execute<engine::IPointerUpHandler>(jump, e, engine::ExecuteEvents::pointerUp);
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));

  Controls::SetControlsByType(ControlsType::Tank);
  Frames(1);
  auto* getOut = Find("Canvas/Game/Controls/Tank/GetOutButton");
  ASSERT_NE(getOut, nullptr);
  EXPECT_FALSE(getOut->activeSelf());
  Frames(100);
  EXPECT_TRUE(getOut->activeSelf());
}

}  // namespace
