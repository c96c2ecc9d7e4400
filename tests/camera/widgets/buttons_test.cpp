#include <gtest/gtest.h>

#include <vector>

#include "camera/camera_sensitivity_slider.h"
#include "camera/widgets/button_handler.h"
#include "camera/widgets/button_on_down.h"
#include "camera/widgets/button_on_up.h"
#include "camera/widgets/button_repeat.h"
#include "camera/widgets/input_button.h"
#include "camera/widgets/joystick.h"
#include "camera/widgets/look_controls_switcher.h"
#include "core/game_manager.h"
#include "core/quality/quality_manager.h"
#include "engine/input/virtual_input.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/screen.h"
#include "engine/scene/time.h"
#include "tests/camera/camera_scene_fixture.h"

using engine::Vector2;
using engine::Vector3;
using engine::VirtualInput;

namespace {

engine::PointerEventData At(float x, float y) {
  engine::PointerEventData e;
  e.position = Vector2(x, y);
  return e;
}

// A look pad and an aim pad side by side under one panel, as on the character panel; the aim pad's
// object carries the switch and the button handler.
struct LookAndAim {
  engine::GameObject* panel = nullptr;
  TouchPad* look = nullptr;
  JoyPad* aim = nullptr;
  LookControlsSwitcher* switcher = nullptr;

  explicit LookAndAim(bool withHandler = true, bool withAimPad = true, bool withLookPad = true) {
    panel = engine::GameObject::Create("Panel");
    panel->SetActive(false);
    if (withLookPad) {
      auto* lookGo = engine::GameObject::Create("Look");
      lookGo->transform()->SetParent(panel->transform());
      look = lookGo->AddComponent<TouchPad>();
      look->HorizontalAxisName = "Horizontal_R";
      look->VerticalAxisName = "Vertical_R";
    }
    auto* aimGo = engine::GameObject::Create("Aim");
    aimGo->transform()->SetParent(panel->transform());
    if (withAimPad) {
      auto* thumb = engine::GameObject::Create("Thumb");
      auto* base = engine::GameObject::Create("Base");
      thumb->transform()->set_position({1700, 200, 0});
      base->transform()->set_position({1700, 200, 0});
      aim = aimGo->AddComponent<JoyPad>();
      aim->HorizontalAxisName = "Horizontal_R";
      aim->VerticalAxisName = "Vertical_R";
      aim->PadControlStyle = ControlStyle::Look;
      aim->UseJoy = false;
      aim->Thumb = thumb;
      aim->Base = base;
      aim->set_enabled(false);
    }
    if (withHandler) aimGo->AddComponent<ButtonHandler>();
    switcher = aimGo->AddComponent<LookControlsSwitcher>();
    panel->SetActive(true);
  }
};

}  // namespace

class ButtonsTest : public CameraSceneTest {};

// A finger on the switch holds "Aim" and "Fire" and hands the look axes from the look pad to the
// aim pad under the finger, which steers the view; lifting it (or losing focus) gives them back.
// Only one of the two owns the axes at any time, so no duplicate registration is logged.
TEST_F(ButtonsTest, LookOrFireSwitchHoldsAimAndFireAndHandsTheLookAxesOver) {
  engine::Screen::SetResolution(1920, 1080);
  LookAndAim w;
  world().Run(1, 0.02f);
  auto lookAxis = VirtualInput::VirtualAxisReference("Horizontal_R");
  ASSERT_TRUE(lookAxis);
  for (int round = 0; round < 2; ++round) {
    auto down = At(1700, 200);
    w.switcher->OnPointerDown(down);
    EXPECT_TRUE(VirtualInput::GetButton("Aim"));
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    EXPECT_FALSE(w.look->enabled());
    EXPECT_TRUE(w.aim->enabled());
    auto aimAxis = VirtualInput::VirtualAxisReference("Horizontal_R");
    ASSERT_TRUE(aimAxis);
    EXPECT_NE(aimAxis, lookAxis);
    auto drag = At(1796, 200);
    w.aim->OnDrag(drag);
    world().Run(1, 0.02f);
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal_R"), 0.05f, 1e-5);
    world().Run(5, 0.02f);
    EXPECT_TRUE(VirtualInput::GetButton("Fire")) << "held while the finger rests";
    if (round == 0)
      w.switcher->OnPointerUp(down);
    else
      w.switcher->OnApplicationFocus(false);
    EXPECT_FALSE(VirtualInput::GetButton("Aim"));
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
    EXPECT_TRUE(w.look->enabled());
    EXPECT_FALSE(w.aim->enabled());
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal_R"), 0);
    lookAxis = VirtualInput::VirtualAxisReference("Horizontal_R");
    ASSERT_TRUE(lookAxis);
  }
  EXPECT_EQ(log().Count(engine::LogLevel::Error, "already a virtual axis"), 0);
  w.panel->SetActive(false);
  EXPECT_FALSE(VirtualInput::AxisExists("Horizontal_R"));
}

TEST_F(ButtonsTest, LookOrFireSwitchWithoutItsPartsTurnsItselfOff) {
  struct Case {
    bool handler, aimPad, lookPad;
    const char* error;
  } cases[] = {{true, true, false, "Can't find TouchPad"},
               {true, false, true, "Can't find JoyPad"},
               {false, true, true, "Can't find ButtonHandler"}};
  for (const Case& c : cases) {
    LookAndAim w(c.handler, c.aimPad, c.lookPad);
    EXPECT_FALSE(w.switcher->enabled()) << c.error;
    EXPECT_EQ(log().Count(engine::LogLevel::Error, c.error), 1) << c.error;
    auto down = At(1700, 200);
    w.switcher->OnPointerDown(down);
    EXPECT_FALSE(VirtualInput::GetButton("Fire")) << c.error;
    if (w.look) {
      EXPECT_TRUE(w.look->enabled()) << "the look pad keeps working";
    }
    engine::Object::DestroyImmediate(w.panel);
  }
}

// InputButton clicks in the frame its virtual button goes down only; ButtonOnDown and ButtonOnUp
// run their handlers on the pointer's down and up.
TEST_F(ButtonsTest, ButtonBehaviours) {
  auto* go = engine::GameObject::Create("Button");
  auto* button = go->AddComponent<engine::Button>();
  auto* input = go->AddComponent<InputButton>();
  input->InputButtonName = "Jump";
  auto* onDown = go->AddComponent<ButtonOnDown>();
  auto* onUp = go->AddComponent<ButtonOnUp>();
  int clicks = 0, downs = 0, ups = 0;
  button->onClick.AddListener([&] { ++clicks; });
  onDown->OnDownEvents.AddListener([&] { ++downs; });
  onUp->OnUpEvents.AddListener([&] { ++ups; });
  world().Run(1, 0.02f);
  EXPECT_EQ(clicks, 0);
  VirtualInput::SetButtonDown("Jump");
  input->Update();
  EXPECT_EQ(clicks, 1);
  world().Run(3, 0.02f);
  EXPECT_EQ(clicks, 1) << "held is no new press";
  auto e = At(0, 0);
  onDown->OnPointerDown(e);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 0);
  onUp->OnPointerUp(e);
  EXPECT_EQ(ups, 1);
}

// A constant interval of 0.25 s: held for 2 s the button is submitted at 1.0, 1.25, 1.5, 1.75 and
// 2.0 s after the press (frames of 1/64 s, exact in binary); nothing after release.
TEST_F(ButtonsTest, HeldButtonRepeats) {
  auto* go = engine::GameObject::Create("Button");
  auto* button = go->AddComponent<engine::Button>();
  auto* repeat = go->AddComponent<Game::UI::ButtonRepeat>();
  repeat->m_RepeatRetriggerIntervalCurve = {{0, 0.25f}};
  std::vector<float> submits;
  float pressed = 0;
  button->onClick.AddListener([&] { submits.push_back(engine::Time::realtimeSinceStartup() - pressed); });
  const float dt = 1.0f / 64;
  world().Run(1, dt);
  pressed = engine::Time::realtimeSinceStartup();
  auto e = At(0, 0);
  repeat->OnPointerDown(e);
  world().Run(128, dt);
  ASSERT_EQ(submits.size(), 5u);
  const float expected[] = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(submits[i], expected[i], 1e-4) << i;
  repeat->OnPointerUp(e);
  EXPECT_EQ(repeat->lastTrigger(), 0);
  EXPECT_EQ(repeat->activeTime(), 0);
  world().Run(128, dt);
  EXPECT_EQ(submits.size(), 5u);
}

// The settings slider shows the stored sensitivity when enabled; moving it changes the camera
// multiplier and the stored setting; ChangeSlider moves it by a step.
TEST_F(ButtonsTest, SensitivitySliderShowsAndStoresTheSetting) {
  using Game::Character::CameraSensitivitySlider;
  engine::Prefs::Close();
  engine::Platform::SetPersistentDataPath(dir_);
  QualityManager::SetCameraSensitivity(1.7f);
  auto* go = engine::GameObject::Create("Settings");
  go->SetActive(false);
  auto* slider = go->AddComponent<engine::Slider>();
  slider->set_minValue(0.1f);
  slider->set_maxValue(3);
  auto* settings = go->AddComponent<CameraSensitivitySlider>();
  settings->valueSlider = slider;
  go->SetActive(true);
  EXPECT_FLOAT_EQ(CameraSensitivitySlider::GetSensitivityValue(), 1.7f);
  EXPECT_FLOAT_EQ(slider->value(), 1.7f);
  slider->set_value(0.5f);
  EXPECT_FLOAT_EQ(CameraSensitivitySlider::sensitivityValue, 0.5f);
  EXPECT_FLOAT_EQ(QualityManager::CameraSensitivity(), 0.5f);
  settings->ChangeSlider(0.25f);
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_FLOAT_EQ(QualityManager::CameraSensitivity(), 0.75f);
  CameraSensitivitySlider::SetSensitivityValue(2);
  EXPECT_FLOAT_EQ(QualityManager::CameraSensitivity(), 0.75f) << "the static setter does not store";
  CameraSensitivitySlider::SetSensitivityValue(1);
  engine::Prefs::Close();
  engine::Platform::SetPersistentDataPath({});
}

// The move stick's trace is written only with its own switch and the game's debug flag both on.
TEST_F(ButtonsTest, MoveStickTraceNeedsTheGameDebugFlag) {
  auto* thumb = engine::GameObject::Create("Thumb");
  auto* base = engine::GameObject::Create("Base");
  thumb->transform()->set_position({200, 200, 0});
  base->transform()->set_position({200, 200, 0});
  auto* go = engine::GameObject::Create("Stick");
  go->SetActive(false);
  auto* stick = go->AddComponent<Joystick>();
  stick->Thumb = thumb;
  stick->Base = base;
  go->SetActive(true);
  const std::string trace = "(100.000, 0.000, 0.000) -> (1.000, 0.000, 0.000) -> (1.000, 0.000, 0.000)";
  struct Case {
    bool debugLog, showDebugs;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    stick->DebugLog = c.debugLog;
    GameManager::ShowDebugs = c.showDebugs;
    int before = log().Count(engine::LogLevel::Info, trace);
    auto down = At(200, 200);
    stick->OnPointerDown(down);
    auto drag = At(350, 200);
    stick->OnDrag(drag);
    stick->OnPointerUp(down);
    EXPECT_EQ(log().Count(engine::LogLevel::Info, trace) - before, c.debugLog && c.showDebugs ? 1 : 0)
        << c.debugLog << c.showDebugs;
  }
  GameManager::ShowDebugs = false;
}
