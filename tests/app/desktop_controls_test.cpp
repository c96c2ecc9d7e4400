// Keyboard and mouse feed the virtual controls the on-screen widgets feed.
#include "app/src/desktop_controls.h"

#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "camera/widgets/touch_pad.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game_paths.h"
#include "tests/support/log_capture.h"

namespace {

using engine::KeyCode;
using engine::VirtualInput;

class DesktopControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    engine::Resources::SetDataRoot(GAME_DATA_DIR);
    engine::InputSimulator::ReleaseAll();
    // A fatal failure here keeps the test body from running, so no test goes on without a loaded
    // mapping.
    ASSERT_TRUE(app::DesktopControls::Load());
  }
  void TearDown() override {
    engine::InputSimulator::ReleaseAll();
    // The step lets the controls see the released keys and buttons before their axes are taken
    // away, so that no held input carries over into the next test.
    Step();
    // The axes are reached through static calls rather than through an object of the world, so
    // they are removed by name instead of relying on the world reset.
    for (const char* a : {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R", "Mouse X", "Mouse Y"})
      VirtualInput::UnRegisterVirtualAxis(a);
    engine::World::Reset();
  }
  static void Step() { engine::World::Current().Step(1.0f / 60.0f); }
};

TEST_F(DesktopControlsTest, KeysDriveTheVirtualMoveAxesAndTheCharacterButtons) {
  struct Case {
    KeyCode key;
    const char* button;
  } cases[] = {{KeyCode::Space, "Jump"}, {KeyCode::LeftShift, "Sprint"}, {KeyCode::C, "Crouch"},
               {KeyCode::R, "ShootRope"}, {KeyCode::F, "Fly"}, {KeyCode::LeftControl, "Fire"}};
  // Each key is followed over three steps: the first shows the down edge, the second the hold with
  // the edge gone, and the third the up edge with the button no longer held. Checking the edge
  // again in the second step catches a button that reports a new press on every frame.
  for (const Case& c : cases) {
    engine::InputSimulator::PressKey(c.key);
    Step();
    EXPECT_TRUE(VirtualInput::GetButtonDown(c.button)) << c.button;
    Step();
    EXPECT_TRUE(VirtualInput::GetButton(c.button)) << c.button;
    EXPECT_FALSE(VirtualInput::GetButtonDown(c.button)) << c.button;
    engine::InputSimulator::ReleaseKey(c.key);
    Step();
    EXPECT_TRUE(VirtualInput::GetButtonUp(c.button)) << c.button;
    EXPECT_FALSE(VirtualInput::GetButton(c.button)) << c.button;
  }
  engine::InputSimulator::PressKey(KeyCode::W);
  // Thirty steps of 1/60 s are half a second, which leaves an axis that ramps time to reach its
  // end. On the way back the value is compared with exactly 0, so a small remainder after the
  // release would fail.
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), 1.0f, 1e-4);
  engine::InputSimulator::ReleaseKey(KeyCode::W);
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0.0f);
}

TEST_F(DesktopControlsTest, MouseMotionAndTheLookKeysShareTheLookAxes) {
  // Mouse motion counts for one step only: the 40 units to the right turn the axis positive, and
  // the next step, without motion, must bring it back to 0. J then drives the same axis the other
  // way, to -1.
  engine::InputSimulator::MoveMouse({40, 0});
  Step();
  EXPECT_GT(VirtualInput::GetAxis("Horizontal_R"), 0.0f);
  Step();
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal_R"), 0.0f) << "no motion, no look";
  engine::InputSimulator::PressKey(KeyCode::J);
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_NEAR(VirtualInput::GetAxis("Horizontal_R"), -1.0f, 1e-4);
}

TEST_F(DesktopControlsTest, AnIdleKeyboardLeavesAWidgetsAxisAlone) {
  // The test plays the part of an on-screen stick: it owns the axis and sets it to -0.6. Five
  // steps without a key must not overwrite that with 0, while holding D has to take the axis over
  // and bring it to 1.
  auto stick = VirtualInput::CreateAxis("Horizontal");
  stick->Update(-0.6f);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), -0.6f);
  engine::InputSimulator::PressKey(KeyCode::D);
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 1.0f, 1e-4);
  EXPECT_EQ(VirtualInput::VirtualAxisReference("Horizontal"), stick);  // written through, not replaced
}

// The look axes have one owner: the mouse holds a name of its own only while it moves, so the
// look pad of a panel or scene enabled afterwards registers it without a clash and the mouse then
// writes through the pad's axis.
TEST_F(DesktopControlsTest, TheMouseGivesTheLookAxisUpAtRestForTheLookPad) {
  // The capture has to exist before the first motion, since the last check counts the clash errors
  // logged during the whole test.
  test_support::LogCapture log;
  engine::InputSimulator::MoveMouse({40, 0});
  Step();
  EXPECT_TRUE(VirtualInput::AxisExists("Horizontal_R"));
  // A step without motion is what frees the name. Only after it can the pad's axis be created
  // below without meeting the mouse's own.
  Step();
  EXPECT_FALSE(VirtualInput::AxisExists("Horizontal_R"));
  auto pad = VirtualInput::CreateAxis("Horizontal_R");
  EXPECT_EQ(VirtualInput::VirtualAxisReference("Horizontal_R"), pad);
  engine::InputSimulator::MoveMouse({-40, 0});
  Step();
  // The value is read from the pad's own axis object, which proves that the mouse wrote into it
  // and did not register another axis under the same name. At rest it goes back to 0 but stays
  // registered, because the mouse gives up only an axis it made itself.
  EXPECT_LT(pad->GetValue(), 0.0f);
  Step();
  EXPECT_EQ(pad->GetValue(), 0.0f);
  EXPECT_EQ(VirtualInput::VirtualAxisReference("Horizontal_R"), pad);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "already a virtual axis"), 0);
}

// A left click on an on-screen button or stick is the control's, not a shot; a click on the free
// view (nothing, or the look pad under it) fires as before.
TEST_F(DesktopControlsTest, AMousePressOnAnOnScreenControlIsNotAShot) {
  auto* canvasGo = engine::CreateUIObject("Canvas");
  canvasGo->AddComponent<engine::Canvas>();
  canvasGo->AddComponent<engine::GraphicRaycaster>();
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  // Anchors and pivot at the lower left corner make the rectangle plain canvas coordinates: {1500,
  // 100, 200, 200} spans x 1500 to 1700 and y 100 to 300, so a click at (1600, 200) hits its
  // middle.
  auto box = [&](const char* name, engine::Rect r) {
    auto* go = engine::CreateUIObject(name, canvasGo->transform());
    auto* rt = engine::RectTransform::Ensure(go);
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_pivot({0, 0});
    rt->set_sizeDelta(r.size());
    rt->set_anchoredPosition(r.position());
    go->AddComponent<engine::Image>();
    return go;
  };
  // The pad fills the right half, x 960 to 1920, and the Fly button lies inside it. The button is
  // created later and so is in front, which makes a click there the button's and not the pad's.
  box("Look", {960, 0, 960, 1080})->AddComponent<TouchPad>();
  engine::GameObject* button = box("Fly", {1500, 100, 200, 200});
  button->AddComponent<engine::Button>();
  engine::GameObject* stickBase = box("Stick", {100, 100, 200, 200});
  // Passing false keeps the local placement, so the thumb moves with its new parent and covers 100
  // to 150 on both axes. The click at (120, 120) therefore lands on the thumb, which has no Button
  // of its own; the control has to be found through its parent.
  box("Thumb", {0, 0, 50, 50})->transform()->SetParent(stickBase->transform(), false);
  stickBase->AddComponent<engine::Button>();
  engine::Canvas::ForceUpdateCanvases();
  Step();
  struct Case {
    engine::Vector2 at;
    bool fires;
    const char* what;
  } cases[] = {{{1600, 200}, false, "the Fly button"},
               {{120, 120}, false, "the stick's thumb, a child of the control"},
               {{1300, 700}, true, "the look pad"},
               {{400, 700}, true, "nothing"}};
  // The pointer gets a step at the new place before the press, so the press is judged by what lies
  // under it now. A press that did not fire must not report a release either, hence the same
  // expectation for down, held and up. The last check leaves Fire released for the next case.
  for (const Case& c : cases) {
    engine::InputSimulator::SetMousePosition(c.at);
    Step();
    engine::InputSimulator::PressMouseButton(0);
    Step();
    EXPECT_EQ(VirtualInput::GetButtonDown("Fire"), c.fires) << c.what;
    Step();
    EXPECT_EQ(VirtualInput::GetButton("Fire"), c.fires) << c.what;
    engine::InputSimulator::ReleaseMouseButton(0);
    Step();
    EXPECT_EQ(VirtualInput::GetButtonUp("Fire"), c.fires) << c.what;
    EXPECT_FALSE(VirtualInput::GetButton("Fire")) << c.what;
  }
  // The keyboard's fire key still fires over a control.
  engine::InputSimulator::SetMousePosition({1600, 200});
  engine::InputSimulator::PressKey(KeyCode::LeftControl);
  Step();
  EXPECT_TRUE(VirtualInput::GetButtonDown("Fire"));
}

TEST_F(DesktopControlsTest, ABrokenDocumentIsRefusedWholeAndNamesThePlace) {
  test_support::LogCapture log;
  // Jump is a valid name and Teleport is not; one bad entry refuses the whole document. The
  // message gives the entry's position counted from 0, so the second button is [1].
  EXPECT_FALSE(app::DesktopControls::LoadFromText(R"({"axes": ["Vertical"], "buttons": ["Jump", "Teleport"]})",
                                                  "controls.json"));
  EXPECT_TRUE(log.Contains("controls.json: desktop controls refused: \"buttons\"[1] \"Teleport\" is not"));
  EXPECT_FALSE(app::DesktopControls::LoadFromText(R"({"axes": "Vertical"})", "controls.json"));
  EXPECT_TRUE(log.Contains("\"axes\" must be a list"));
  // The place is named down to the nested list: first axis entry, first platform name.
  EXPECT_FALSE(app::DesktopControls::LoadFromText(R"({"axes": [{"virtual": "Look", "platform": ["Mouse Z"]}]})",
                                                  "controls.json"));
  EXPECT_TRUE(log.Contains("\"axes\"[0].platform[0] \"Mouse Z\" is not"));
  // The earlier mapping stays in force.
  engine::InputSimulator::PressKey(KeyCode::Space);
  Step();
  EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
}

}  // namespace
