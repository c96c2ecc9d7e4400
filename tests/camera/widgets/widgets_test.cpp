/*
 * Drives the on-screen sticks, pads, wheel and buttons with hand-made pointer events and reads the
 * outcome from the virtual axes they publish. Pointer handlers are called directly, so no event
 * system or canvas is involved. Stick, wheel and button values are read straight after the
 * handler, while the pads' drags are read after a world step, because their axes follow the motion
 * of a frame. The axes are looked up by name in static VirtualInput state, so widgets with the
 * same axis name would meet there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/widgets/axis_touch_button.h"
#include "camera/widgets/control_button_manager.h"
#include "camera/widgets/joy_pad.h"
#include "camera/widgets/joystick.h"
#include "camera/widgets/touch_pad.h"
#include "camera/widgets/wheel.h"
#include "engine/input/virtual_input.h"
#include "engine/render/screen.h"
#include "tests/camera/camera_scene_fixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kDt = 0.02f;
float Axis(const char* name) { return engine::VirtualInput::GetAxis(name); }
}  // namespace

class WidgetsTest : public CameraSceneTest {
 protected:
  engine::PointerEventData At(float x, float y) {
    engine::PointerEventData e;
    e.position = Vector2(x, y);
    return e;
  }
  // A bare positioned object is enough for a picture, since the tests look only at its transform.
  engine::GameObject* Image(const char* name, Vector3 p) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->set_position(p);
    return go;
  }
  // The object stays inactive until setUp has filled in the fields, so the widget's start-up code
  // finds its references and limits already set. An empty setUp keeps the defaults.
  template <typename W>
  W* Widget(const std::function<void(W*)>& setUp = {}) {
    auto* go = engine::GameObject::Create("Widget");
    go->SetActive(false);
    W* w = go->AddComponent<W>();
    if (setUp) setUp(w);
    go->SetActive(true);
    return w;
  }
};

// Range 100: 150 px right draws the thumb 100 px right for a full axis; (80, 80) is drawn back onto
// the circle with both axes at 0.8; release reads 0 at once.
TEST_F(WidgetsTest, MoveStick) {
  auto* thumb = Image("Thumb", {200, 200, 0});
  auto* base = Image("Base", {200, 200, 0});
  auto* stick = Widget<Joystick>([&](Joystick* j) {
    j->Thumb = thumb;
    j->Base = base;
  });
  auto down = At(200, 200);
  stick->OnPointerDown(down);
  // The axes come from the finger's raw offset, the thumb from the shortened one: (80, 80) is
  // 113.14 long, so the thumb moves 80 * 100 / 113.14 = 70.71 each way while each axis still reads
  // 80 / 100.
  struct Case {
    Vector2 finger;
    Vector3 thumb;
    float h, v;
  } cases[] = {{{350, 200}, {300, 200, 0}, 1, 0}, {{280, 280}, {270.71f, 270.71f, 0}, 0.8f, 0.8f}, {{150, 200}, {150, 200, 0}, -0.5f, 0}};
  // All cases share one press, so every offset counts from the press point and not from the
  // previous drag.
  for (const auto& c : cases) {
    auto e = At(c.finger.x, c.finger.y);
    stick->OnDrag(e);
    EXPECT_NEAR(thumb->transform()->position().x, c.thumb.x, 0.01f);
    EXPECT_NEAR(thumb->transform()->position().y, c.thumb.y, 0.01f);
    EXPECT_NEAR(Axis("Horizontal"), c.h, 1e-5);
    EXPECT_NEAR(Axis("Vertical"), c.v, 1e-5);
  }
  stick->OnPointerUp(down);
  EXPECT_EQ(Axis("Horizontal"), 0);
  EXPECT_EQ(Axis("Vertical"), 0);
  // Switching the object off must also take its axis out of the registry.
  stick->gameObject()->SetActive(false);
  EXPECT_FALSE(engine::VirtualInput::AxisExists("Horizontal"));
}

TEST_F(WidgetsTest, AimPadStickValueAndSwipe) {
  auto* thumb = Image("Thumb", {500, 300, 0});
  auto* base = Image("Base", {500, 300, 0});
  auto* pad = Widget<JoyPad>([&](JoyPad* p) {
    p->Thumb = thumb;
    p->Base = base;
    p->JoySensitivityLimit = 0.2f;
  });
  // The limit is a dead zone and the rest is stretched to the full range: 60 px gives (0.6 - 0.2)
  // / (1 - 0.2) = 0.5, 10 px lies inside the zone, and 150 px is capped at 1.
  for (auto [offset, value] : {std::pair{10.0f, 0.0f}, {60.0f, 0.5f}, {150.0f, 1.0f}, {-60.0f, -0.5f}})
    EXPECT_NEAR(pad->StickValue(Vector3(offset, 0, 0)).x, value, 1e-5) << offset;

  // A finger resting 60 px right of where it went down: the swipe sees no motion.
  pad->JoySensitivityLimit = 0;
  pad->UseJoy = false;
  auto down = At(500, 300);
  pad->OnPointerDown(down);
  auto drag = At(560, 300);
  pad->OnDrag(drag);
  world().Run(1, kDt);
  EXPECT_NEAR(Axis("Horizontal"), 1, 1e-5);  // this frame's motion, normalised
  world().Run(1, kDt);
  EXPECT_EQ(Axis("Horizontal"), 0);
  // The mode changes while the finger is still down; with the limit now 0 the stick value is
  // plainly 60 / 100.
  pad->UseJoy = true;
  world().Run(1, kDt);
  EXPECT_NEAR(Axis("Horizontal"), 0.6f, 1e-5);  // the stick value of the 60 px thumb offset
  pad->OnPointerUp(down);
  EXPECT_EQ(Axis("Horizontal"), 0);
}

TEST_F(WidgetsTest, LookPadCarriesTheFrameMotionOverTheLongerSide) {
  // The resolution fixes the divisor: the 96 px drag below gives 96 / 1920 = 0.05, where the
  // height would give 0.089.
  engine::Screen::SetResolution(1920, 1080);
  auto* pad = Widget<TouchPad>();
  auto down = At(100, 100);
  pad->OnPointerDown(down);
  auto drag = At(196, 100);
  pad->OnDrag(drag);
  world().Run(1, kDt);
  EXPECT_NEAR(Axis("Horizontal"), 0.05f, 1e-5);
  world().Run(1, kDt);
  EXPECT_EQ(Axis("Horizontal"), 0);
  pad->OnPointerUp(down);
}

// The wheel at (500, 200) with radius 100: the finger touches the rim at its right; a quarter turn
// counter-clockwise adds 90 degrees, in any number of steps, also across the vertical; a finger on
// the centre changes nothing; the angle stops at 540; after release it shrinks by 2 % per step.
TEST_F(WidgetsTest, SteeringWheel) {
  auto* wheel = Widget<Wheel>([&](Wheel* w) {
    w->transform()->set_position({500, 200, 0});
    w->WheelImage = Image("WheelImage", {500, 200, 0});
    w->WheelRadius = 100;
  });
  world().Run(1, kDt);
  auto down = At(600, 200);  // centre stays at (500, 200)
  wheel->OnPointerDown(down);
  EXPECT_EQ(wheel->angle(), 0);
  const float c = 500, r = 100;
  // A point on the rim, deg degrees counter-clockwise from the press point at its right.
  auto finger = [&](float deg) { return At(c + r * std::cos(deg * engine::Mathf::Deg2Rad), 200 + r * std::sin(deg * engine::Mathf::Deg2Rad)); };
  for (float deg = 10; deg <= 90; deg += 10) {
    auto e = finger(deg);
    wheel->OnDrag(e);
  }
  EXPECT_NEAR(wheel->angle(), 90, 1e-3);
  EXPECT_NEAR(Axis("Horizontal"), 90.0f / 540, 1e-5);
  auto across = finger(120);
  wheel->OnDrag(across);
  EXPECT_NEAR(wheel->angle(), 120, 1e-3);
  // The centre has no direction to measure, so the angle must hold and the axis must not become
  // NaN.
  auto centre = At(500, 200);
  wheel->OnDrag(centre);
  EXPECT_NEAR(wheel->angle(), 120, 1e-3);
  EXPECT_TRUE(std::isfinite(Axis("Horizontal")));
  // The turn resumes from the last direction before the centre, 120, and adds just 10 degrees.
  auto back = finger(130);
  wheel->OnDrag(back);
  EXPECT_NEAR(wheel->angle(), 130, 1e-3);
  // Each turn is twelve steps of 30 degrees, and 470 is followed by 500, so the finger keeps going
  // the same way, far past the limit.
  for (int turn = 0; turn < 40; ++turn) {
    for (float deg = 140; deg < 490; deg += 30) {
      auto e = finger(deg + 360.0f * turn);
      wheel->OnDrag(e);
    }
  }
  EXPECT_FLOAT_EQ(wheel->angle(), 540);
  wheel->OnPointerUp(down);
  world().Run(1, kDt);
  // One step gives 529.2; the tolerance excludes both no shrinking and a second step, 518.6.
  EXPECT_NEAR(wheel->angle(), 540 * 0.98f, 0.5f);
}

TEST_F(WidgetsTest, AxisButtonsAndButtonManager) {
  auto* button = Widget<AxisTouchButton>();
  world().Run(1, 1.0f / 60);
  auto e = At(0, 0);
  button->OnPointerDown(e);
  // A press moves the axis only part of the way: 0.05 in a frame of 1/60 s, a rate of 3 per
  // second.
  EXPECT_NEAR(Axis("Horizontal"), 0.05f, 1e-3);
  button->OnPointerUp(e);
  EXPECT_NEAR(Axis("Horizontal"), 0, 1e-3);
  auto* buttons = Widget<ControlButtonManager>();
  // Unlike the touch button, the manager sets the full value at once, and switching it off leaves
  // no -1 behind.
  buttons->SetAxis(-1);
  EXPECT_EQ(Axis("Vertical"), -1);
  buttons->gameObject()->SetActive(false);
  EXPECT_EQ(Axis("Vertical"), 0);
}
