/*
 * Exercises the immediate-mode GUI, in which a component's OnGUI runs once per event and issues
 * its controls anew. A test puts the body into a panel's draw function, plays mouse or keyboard
 * input, steps the world and then checks the variables the controls returned into, or the drawing
 * commands recorded for the last frame. Control state such as a slider's value or a scroll offset
 * lives in the test's locals and is passed back in on the next call.
 */
#include "engine/ui/gui.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

// A development window whose body is set by the test.
class Panel : public GuiBehaviour {
 public:
  std::function<void()> draw;
  std::vector<GuiEventType> seen;
  void OnGUI() override {
    // Noted before the body runs, so the log shows the event as it arrived, even if a control then
    // uses it up.
    seen.push_back(GuiEvent::current().type);
    if (draw) draw();
  }
};

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    Screen::SetResolution(1000, 800);
    panel = GameObject::Create("panel")->AddComponent<Panel>();
  }
  void TearDown() override {
    // The backend is a raw pointer to an object local to a test, so it must be dropped before
    // anything renders again.
    GUI::SetBackend(nullptr);
    World::Reset();
    Screen::SetResolution(1920, 1080);
  }
  void Frame() { World::Current().Step(0.02f); }
  // Moves the mouse to a GUI point (top-left origin).
  void MouseAt(float x, float y) { InputSimulator::SetMousePosition({x, 800 - y}); }
  void Click(float x, float y) {
    MouseAt(x, y);
    InputSimulator::PressMouseButton(0);
    Frame();
    InputSimulator::ReleaseMouseButton(0);
    Frame();
  }
  // Counts nth down only on commands of the wanted kind, because the && skips the decrement for
  // others. With fewer than nth + 1 matches the result is null. The pointer refers into the
  // recorded frame, so look it up again after another Frame.
  const GuiCommand* Find(GuiCommand::Kind k, int nth = 0) {
    for (const auto& c : GUI::lastFrame())
      if (c.kind == k && nth-- == 0) return &c;
    return nullptr;
  }
  Panel* panel;
};

TEST_F(GuiTest, ButtonReportsAClickReleasedInsideAndRecordsItsDrawing) {
  int clicks = 0;
  // The body runs for more than one event per frame, so a count of exactly 1 also shows that the
  // button reports true for just one of them.
  panel->draw = [&] {
    if (GUI::Button({10, 10, 100, 30}, "Reset")) ++clicks;
  };
  Frame();
  const GuiCommand* b = Find(GuiCommand::Kind::Button);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->text, "Reset");
  EXPECT_EQ(b->rect, Rect(10, 10, 100, 30));
  Click(50, 20);
  EXPECT_EQ(clicks, 1);
  MouseAt(50, 20);
  InputSimulator::PressMouseButton(0);
  Frame();
  EXPECT_TRUE(Find(GuiCommand::Kind::Button)->on) << "drawn pressed while held";
  MouseAt(500, 500);
  InputSimulator::ReleaseMouseButton(0);
  Frame();
  EXPECT_EQ(clicks, 1) << "released outside";
  Click(500, 20);
  EXPECT_EQ(clicks, 1);
  GUI::set_enabled(false);
  panel->draw = [&] {
    GUI::set_enabled(false);
    if (GUI::Button({10, 10, 100, 30}, "Reset")) ++clicks;
  };
  Click(50, 20);
  EXPECT_EQ(clicks, 1) << "disabled controls ignore the mouse";
  EXPECT_FALSE(Find(GuiCommand::Kind::Button)->enabled);
}

TEST_F(GuiTest, ControlsChangeTheirValues) {
  bool on = false;
  float volume = 0.5f;
  std::string name = "ab";
  int pick = 0;
  panel->draw = [&] {
    on = GUI::Toggle({0, 0, 100, 20}, on, "Collision");
    volume = GUI::HorizontalSlider({0, 30, 200, 20}, volume, 0, 2);
    name = GUI::TextField({0, 60, 200, 20}, name);
    pick = GUI::SelectionGrid({0, 90, 300, 40}, pick, {"All", "Default", "Aim", "Crouch"}, 2);
  };
  Click(10, 10);
  EXPECT_TRUE(on);
  // 150 of 200 units across a range of 0 to 2 gives 1.5.
  Click(150, 40);
  EXPECT_NEAR(volume, 1.5f, 1e-5f);
  MouseAt(50, 40);
  InputSimulator::PressMouseButton(0);
  Frame();
  MouseAt(400, 40);
  Frame();
  EXPECT_FLOAT_EQ(volume, 2) << "dragging past the end clamps";
  InputSimulator::ReleaseMouseButton(0);
  Frame();
  Click(10, 70);  // focus the field
  InputSimulator::TypeText("c");
  Frame();
  // Removes the c just typed, so the text goes from "abc" to "ab" and then to "abxy".
  InputSimulator::PressKey(KeyCode::Backspace);
  Frame();
  InputSimulator::ReleaseKey(KeyCode::Backspace);
  InputSimulator::TypeText("xy");
  Frame();
  EXPECT_EQ(name, "abxy");
  Click(500, 500);  // focus leaves
  InputSimulator::TypeText("z");
  Frame();
  EXPECT_EQ(name, "abxy");
  Click(200, 120);  // lower-right cell of a 2 x 2 grid
  // The point falls in column 1 and row 1 of two columns, so the index is 1 * 2 + 1 = 3.
  EXPECT_EQ(pick, 3);
  const GuiCommand* grid = Find(GuiCommand::Kind::SelectionGrid);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->selected, 3);
  EXPECT_EQ(grid->items.size(), 4u);
}

TEST_F(GuiTest, WindowsAndScrollViewsOffsetAndClipTheirControls) {
  int clicks = 0;
  Vector2 scroll;
  panel->draw = [&] {
    GUI::Window(1, {100, 100, 300, 200}, [&](int) {
      scroll = GUI::BeginScrollView({0, 20, 300, 100}, scroll, {0, 0, 280, 400});
      if (GUI::Button({10, 150, 80, 20}, "deep")) ++clicks;
      GUI::EndScrollView();
    }, "Config");
  };
  Frame();
  const GuiCommand* w = Find(GuiCommand::Kind::Window);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->text, "Config");
  // Offsets add up: window (100, 100), view (0, 20) and button (10, 150) give (110, 270). The view
  // shows only y from 120 to 220, so the button is recorded but can't be clicked there.
  EXPECT_EQ(Find(GuiCommand::Kind::Button)->rect, Rect(110, 270, 80, 20));
  Click(120, 275);
  EXPECT_EQ(clicks, 0) << "outside the scroll view's visible part";
  MouseAt(150, 150);
  InputSimulator::Scroll({0, -5});  // wheel down
  Frame();
  // Five notches down scroll by 100, which lifts the button from y = 270 to 170, inside the
  // visible part.
  EXPECT_EQ(scroll, Vector2(0, 100));
  EXPECT_EQ(Find(GuiCommand::Kind::Button)->rect, Rect(110, 170, 80, 20));
  Click(120, 175);
  EXPECT_EQ(clicks, 1);
  InputSimulator::Scroll({0, -50});
  Frame();
  // The limit is the content height minus the view height, 400 - 100 = 300.
  EXPECT_EQ(scroll, Vector2(0, 300)) << "no further than the content";
}

TEST_F(GuiTest, LayoutFlowsControlsDownAndAcross) {
  panel->draw = [&] {
    GUILayout::BeginArea({10, 10, 300, 400});
    GUILayout::Label("Mode");
    GUILayout::BeginHorizontal();
    GUILayout::Label("FOV", {GUILayout::Width(130)});
    GUILayout::HorizontalSlider(60, 20, 100);
    GUILayout::EndHorizontal();
    GUILayout::Space(10);
    GUILayout::Button("Apply", {GUILayout::Height(30)});
    GUILayout::EndArea();
  };
  Frame();
  EXPECT_EQ(Find(GuiCommand::Kind::Label, 0)->rect, Rect(10, 10, 300, 20));
  // Rows are 20 high with a gap of 2, so the second starts at 10 + 20 + 2 = 32. The slider follows
  // the 130-wide label at 10 + 130 + 2 = 142, and the button sits at 32 + 20 + 2 + 10 = 64.
  EXPECT_EQ(Find(GuiCommand::Kind::Label, 1)->rect, Rect(10, 32, 130, 20));
  EXPECT_EQ(Find(GuiCommand::Kind::HorizontalSlider)->rect, Rect(142, 32, 100, 20));
  EXPECT_EQ(Find(GuiCommand::Kind::Button)->rect, Rect(10, 64, 300, 30));
}

TEST_F(GuiTest, EventsReachOnGuiAndAUsedEventStopsThere) {
  auto* second = GameObject::Create("second")->AddComponent<Panel>();
  bool pressSeen = false;
  // Even a window without a body takes a press inside its rectangle. The second panel's OnGUI
  // still runs for that event, but sees it as Used.
  panel->draw = [&] { GUI::Window(1, {0, 0, 200, 200}, nullptr, "front"); };
  second->draw = [&] {
    if (GuiEvent::current().type == GuiEventType::MouseDown) pressSeen = true;
  };
  MouseAt(50, 50);
  InputSimulator::PressMouseButton(0);
  Frame();
  EXPECT_EQ(panel->seen, (std::vector<GuiEventType>{GuiEventType::MouseDown, GuiEventType::Repaint}));
  EXPECT_FALSE(pressSeen) << "the window took the press";
  EXPECT_EQ(second->seen.front(), GuiEventType::Used);
  second->set_enabled(false);
  second->seen.clear();
  Frame();
  EXPECT_TRUE(second->seen.empty());
}

TEST_F(GuiTest, BackendReceivesEachRepaintAndUnbalancedGroupsAreRepaired) {
  struct Sink : GuiBackend {
    int frames = 0;
    size_t last = 0;
    void Render(const std::vector<GuiCommand>& c) override {
      ++frames;
      last = c.size();
    }
  } sink;
  GUI::SetBackend(&sink);
  panel->draw = [&] {
    // The group is left open on purpose. Two frames are drawn to show that it does not carry over;
    // a group adds no command of its own, so only the box is counted.
    GUI::BeginGroup({0, 0, 100, 100});
    GUI::Box({0, 0, 10, 10}, "left open");
  };
  Frame();
  Frame();
  EXPECT_EQ(sink.frames, 2);
  EXPECT_EQ(sink.last, 1u);
  EXPECT_EQ(GUI::lastFrame().size(), 1u);
}

}  // namespace
