/*
 * Feeds sticks, buttons, keys, mouse and touch into the ThirdPerson, Orbit, RTS and Custom presets
 * and checks which input records come out. Make puts a preset and an InputManager on one object;
 * the manager's GameUpdate then runs the preset, and tests read the records through R or GetInput.
 * Tests that depend on time let Stepper call GameUpdate inside engine frames, the others call it
 * directly. Cursor lock, the mobile flag and simulated presses are static state that TearDown
 * clears, while axis mappings and touch sources are undone by the tests that set them.
 */
#include <cmath>

#include "camera/input/custom_input.h"
#include "camera/input/input_manager.h"
#include "camera/input/input_wrapper.h"
#include "camera/input/orbit_input.h"
#include "camera/input/rts_input.h"
#include "camera/input/third_person_input.h"
#include "camera/utils/cursor_locking.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "tests/camera/camera_fixture.h"

using namespace Game::Character::Input;
using engine::GameObject;
using engine::InputSimulator;
using engine::Vector2;
using engine::Vector3;
using engine::VirtualInput;

namespace {
// Runs the manager's step from the frame update, as the camera manager does.
class Stepper : public engine::Behaviour {
 public:
  // Assigned after AddComponent; until then Update does nothing.
  InputManager* manager = nullptr;
  void Update() override {
    if (manager) manager->GameUpdate();
  }
};
}  // namespace

// Holds the manager under test and the stick axes, and restores the static input state after each
// test.
class PresetTest : public CameraTest {
 protected:
  // Builds the object, points the manager at the preset and returns the preset component. A second
  // call in one test replaces the manager pointer, so the earlier manager is no longer reachable
  // through the fixture.
  template <typename P>
  P* Make(InputPreset preset) {
    GameObject* go = GameObject::Create("CameraInput");
    auto* p = go->AddComponent<P>();
    manager = go->AddComponent<InputManager>();
    manager->InputPreset = preset;
    manager->SetInputPreset(preset);
    return p;
  }
  // Registers the named axes a stick widget would feed.
  void Axes(std::initializer_list<const char*> names) {
    // The fixture keeps the returned handles so that the axes can be fed for the whole test.
    for (const char* n : names) axes.push_back(VirtualInput::CreateAxis(n));
  }
  void TearDown() override {
    // These statics outlive the fixture. A lock or mobile flag left on would change what the next
    // test reads from the mouse or the wrapper.
    Game::Character::Utils::CursorLocking::IsLocked = false;
    InputWrapper::Mobile = false;
    InputSimulator::ReleaseAll();
    CameraTest::TearDown();
  }
  // Gives the raw record, so a test can look at Valid. GetInput with a default hides that
  // difference, because an invalid record simply yields the default.
  const Input& R(InputType t) { return manager->GetInput(t); }
  InputManager* manager = nullptr;
  std::vector<std::shared_ptr<engine::VirtualAxis>> axes;
};

// With no input at all the preset still writes most records, so readers can tell "released" from
// "not provided".
TEST_F(PresetTest, ThirdPersonAtRestWritesEveryRecordButPanZoomDieAndWaypoint) {
  Make<ThirdPersonInput>(InputPreset::ThirdPerson);
  manager->GameUpdate();
  // The bound is written by hand, so the loop does not look at enum values from 18 up.
  for (int i = 0; i < 18; ++i) {
    auto t = static_cast<InputType>(i);
    bool never = t == InputType::Pan || t == InputType::Zoom || t == InputType::Die || t == InputType::WaypointPos;
    EXPECT_EQ(R(t).Valid, !never) << engine::EnumName(t);
  }
  EXPECT_FALSE(R(InputType::InputLast).Valid);
  EXPECT_EQ(R(InputType::Rotate).Get<Vector2>(), Vector2(0, 0));
  // A released button is a valid false, not the caller's default.
  EXPECT_FALSE(manager->GetInput<bool>(InputType::Jump, true));
}

// Holds one button at a time and reads all twelve records, which catches both a missing mapping
// and a button that leaks into another record.
TEST_F(PresetTest, ThirdPersonMapsEachHeldButtonToItsRecord) {
  Make<ThirdPersonInput>(InputPreset::ThirdPerson);
  const std::pair<const char*, InputType> cases[] = {
      {"Reset", InputType::Reset},   {"Aim", InputType::Aim},         {"Fire", InputType::Fire},
      {"Crouch", InputType::Crouch}, {"Walk", InputType::Walk},       {"Jump", InputType::Jump},
      {"Sprint", InputType::Sprint}, {"Jab", InputType::MeleeArm},    {"Cross", InputType::MeleeFoot},
      {"ShootRope", InputType::ShootRope}, {"Fly", InputType::Fly}, {"Action", InputType::Action},
  };
  for (auto [name, type] : cases) {
    VirtualInput::SetButtonDown(name);
    manager->GameUpdate();
    for (auto [other, otherType] : cases)
      EXPECT_EQ(manager->GetInput<bool>(otherType, false), otherType == type) << name << " held, reading " << other;
    // Without the release the next round would have two buttons held and two records true.
    VirtualInput::SetButtonUp(name);
  }
}

// The stick value is a weighted mean in which each older sample counts 0.6 times the next newer
// one. Over nine samples the weights sum to (1 - 0.6^9) / 0.4 = 2.4748. After the jump from 0 to 1
// the first step gives 1 / 2.4748 = 0.4041, the second 1.6 / 2.4748 = 0.6465, and the ninth has
// pushed out the last zero and gives exactly 1.
TEST_F(PresetTest, ThirdPersonSmoothsTheMoveStickOverNineSamples) {
  Make<ThirdPersonInput>(InputPreset::ThirdPerson);
  Axes({"Horizontal", "Vertical"});
  manager->GameUpdate();
  VirtualInput::SetAxis("Vertical", 1.0f);
  const float expected[] = {0.4041f, 0.6465f, 0.7920f, 0.8793f, 0.9316f, 0.9630f, 0.9819f, 0.9932f};
  for (float e : expected) {
    manager->GameUpdate();
    // The default (9, 9) lies far from the expected values, so an invalid Move record fails the
    // checks.
    Vector2 move = manager->GetInput<Vector2>(InputType::Move, Vector2(9, 9));
    EXPECT_FLOAT_EQ(move.x, 0.0f);
    EXPECT_NEAR(move.y, e, 1e-4f);
  }
  manager->GameUpdate();
  EXPECT_EQ(manager->GetInput<Vector2>(InputType::Move, Vector2()).y, 1.0f);
}

// Rotate is not smoothed: every value arrives in full on the first step.
TEST_F(PresetTest, ThirdPersonLooksWithTheRightStickOrTheMouseWhileTheCursorIsLocked) {
  Make<ThirdPersonInput>(InputPreset::ThirdPerson);
  Axes({"Horizontal_R", "Vertical_R", "Mouse X", "Mouse Y"});
  VirtualInput::SetAxis("Mouse X", 0.5f);
  VirtualInput::SetAxis("Mouse Y", -0.25f);
  manager->GameUpdate();
  // The mouse axes already carry a value here, but with the cursor free they are ignored and the
  // record is still written as zero.
  EXPECT_EQ(R(InputType::Rotate).Get<Vector2>(), Vector2(0, 0));

  Game::Character::Utils::CursorLocking::IsLocked = true;
  manager->GameUpdate();
  EXPECT_EQ(R(InputType::Rotate).Get<Vector2>(), Vector2(0.5f, -0.25f));

  VirtualInput::SetAxis("Horizontal_R", 0.75f);
  manager->GameUpdate();
  // The stick replaces the mouse instead of adding to it: the mouse's -0.25 is gone from y
  // although its axis still holds it.
  EXPECT_EQ(R(InputType::Rotate).Get<Vector2>(), Vector2(0.75f, 0));
}

// Disabling a group stops the preset from writing its records, but not the direct On... calls of
// CustomInput. The group stays disabled through the whole test.
TEST_F(PresetTest, ADisabledRecordStaysInvalidButCustomCallsStillWriteIt) {
  Make<ThirdPersonInput>(InputPreset::ThirdPerson);
  auto* custom = manager->gameObject()->AddComponent<CustomInput>();
  manager->EnableInputGroup(InputGroup::Character, false);
  VirtualInput::SetButtonDown("Jump");
  manager->GameUpdate();
  EXPECT_FALSE(R(InputType::Jump).Valid);

  // Changing the public field is enough; the next GameUpdate makes the switch.
  manager->InputPreset = InputPreset::Custom;
  manager->GameUpdate();
  EXPECT_EQ(manager->GetInputPresetCurrent(), custom);
  EXPECT_EQ(custom->MouseFilter(), nullptr);
  custom->OnJump(true);
  custom->OnMove(Vector2(0.5f, 0));
  custom->OnZoom(2.0f);
  // Two steps without a new call show that the values last beyond the step that delivers them.
  manager->GameUpdate();
  manager->GameUpdate();
  EXPECT_TRUE(manager->GetInput<bool>(InputType::Jump, false));
  EXPECT_EQ(manager->GetInput<Vector2>(InputType::Move, Vector2()), Vector2(0.5f, 0));
  EXPECT_EQ(manager->GetInput<float>(InputType::Zoom, 0.0f), 2.0f);
}

TEST_F(PresetTest, OrbitDesktopDoubleClickResetsOnlyWithinTheTimeout) {
  for (float gap : {0.2f, 0.3f}) {
    // Clears the objects of the previous round, so only one manager and one Stepper run.
    engine::World::Reset();
    Make<OrbitInput>(InputPreset::Orbit);
    GameObject::Create("Stepper")->AddComponent<Stepper>()->manager = manager;
    Frames(1, 0.02f);
    manager->MobileInput = false;  // desktop
    Frames(20, 0.05f);             // the first click comes long after the start
    InputSimulator::PressMouseButton(2);
    Frames(1, 0.02f);
    // The default is true, so this passes only if the record is valid and holds false: a single
    // click must not count as a double one.
    EXPECT_FALSE(manager->GetInput<bool>(InputType::Reset, true)) << gap;
    InputSimulator::ReleaseMouseButton(2);
    // The frame that delivers the second press is the last one of the gap, hence the minus one:
    // 0.2 / 0.02 = 10 gives 9 frames here and the tenth below. Rounding keeps a quotient just
    // under a whole number from losing a frame.
    int frames = static_cast<int>(std::lround(gap / 0.02f)) - 1;
    Frames(frames, 0.02f);
    InputSimulator::PressMouseButton(2);
    Frames(1, 0.02f);
    EXPECT_EQ(manager->GetInput<bool>(InputType::Reset, false), gap < 0.25f) << gap;
    InputSimulator::ReleaseMouseButton(2);
  }
}

TEST_F(PresetTest, StrategyViewPansOnlyAfterTheButtonIsHeldLongerThanTenMilliseconds) {
  ASSERT_TRUE(engine::Input::LoadAxisMappingText(R"({"axes": [{"name": "Pan", "positive": "p"}]})"));
  Make<RTSInput>(InputPreset::RTS);
  GameObject::Create("Stepper")->AddComponent<Stepper>()->manager = manager;
  Frames(1);
  manager->MobileInput = false;
  InputSimulator::SetMousePosition(Vector2(100, 50));
  InputSimulator::PressKey(engine::KeyCode::P);
  // After this frame the key has been held for 5 ms, after the next for 5 + 6 = 11 ms, so the 10
  // ms limit falls between the two checks.
  Frames(1, 0.005f);
  EXPECT_FALSE(R(InputType::Pan).Valid);
  Frames(1, 0.006f);
  EXPECT_TRUE(R(InputType::Pan).Valid);
  InputSimulator::ReleaseKey(engine::KeyCode::P);
  Frames(1, 0.02f);
  EXPECT_FALSE(R(InputType::Pan).Valid);
  // An empty mapping removes the axis, which the fixture's own TearDown does not do.
  engine::Input::LoadAxisMappingText(R"({"axes": []})");
}

TEST_F(PresetTest, StrategyViewWritesTheWaypointOnlyWhenTheButtonIsReleased) {
  ASSERT_TRUE(engine::Input::LoadAxisMappingText(R"({"axes": [{"name": "Waypoint", "positive": "mouse 0"}]})"));
  auto* camGo = GameObject::Create("Main Camera");
  camGo->set_tag("MainCamera");
  camGo->AddComponent<engine::Camera>();
  camGo->transform()->set_position(Vector3(0, 10, 0));
  // Looks almost straight down. The tiny z offset keeps the view direction from being parallel to
  // the up axis, where LookAt has no defined roll.
  camGo->transform()->LookAt(Vector3(0, 0, 0.001f));
  auto* ground = GameObject::Create("Ground");
  // The box is 1 high and centred on the origin, so its top, where the pointer ray lands, is at y
  // = 0.5.
  ground->AddComponent<engine::BoxCollider>()->set_size(Vector3(100, 1, 100));
  Make<RTSInput>(InputPreset::RTS);
  GameObject::Create("Stepper")->AddComponent<Stepper>()->manager = manager;
  Frames(1);
  manager->MobileInput = false;
  InputSimulator::SetMousePosition(Vector2(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f));
  InputSimulator::PressMouseButton(0);
  Frames(3);
  EXPECT_FALSE(R(InputType::WaypointPos).Valid);
  InputSimulator::ReleaseMouseButton(0);
  Frames(1);
  ASSERT_TRUE(R(InputType::WaypointPos).Valid);
  Vector3 p = R(InputType::WaypointPos).Get<Vector3>();
  EXPECT_NEAR(p.y, 0.5f, 1e-3f);
  EXPECT_NEAR(p.x, 0.0f, 1e-2f);
  // The waypoint lives for a single step: one frame after the release the record is invalid again.
  Frames(1);
  EXPECT_FALSE(R(InputType::WaypointPos).Valid);
  engine::Input::LoadAxisMappingText(R"({"axes": []})");
}

TEST(InputWrapperTest, GesturesReadZeroWithoutTouch) {
  InputWrapper::Mobile = false;
  EXPECT_EQ(InputWrapper::GetZoom("Zoom"), 0.0f);
  EXPECT_EQ(InputWrapper::GetZoom("anything"), 0.0f);
  EXPECT_EQ(InputWrapper::GetRotation("Rotate"), 0.0f);
  EXPECT_EQ(InputWrapper::GetPan("Pan"), Vector2(0, 0));
}

// InputFilter keeps its computed value until a sample is added. One sample of 1 gives 1 / 2.4748 =
// 0.404, and Reset leaves that standing although the samples are already 2.
TEST(FilterTest, ResetFillsTheSamplesAndOnlyThePositionFilterTakesTheValueAtOnce) {
  InputFilter pad(10, 0.6f);
  pad.AddSample(Vector2(1, 1));
  pad.Reset(Vector2(2, 2));
  for (auto s : pad.GetSamples()) EXPECT_EQ(s, Vector2(2, 2));
  EXPECT_NEAR(pad.GetValue().x, 1.0f / 2.4748f, 1e-3f);  // unchanged until the next sample
  pad.AddSample(Vector2(2, 2));
  EXPECT_FLOAT_EQ(pad.GetValue().x, 2.0f);

  PositionFilter pos(10, 0.5f);
  pos.Reset(Vector3(1, 2, 3));
  EXPECT_EQ(pos.GetValue(), Vector3(1, 2, 3));
}

namespace {
// A touch layer answering every query with fixed values.
class FakeTouch : public InputWrapper::TouchSource {
 public:
  // The answers differ from what an idle desktop gives, so a test can tell which source was asked.
  float GetAxis(std::string_view name) override { return name == "Horizontal" ? 0.5f : 0.0f; }
  bool GetButton(std::string_view name) override { return name == "Jump"; }
  bool GetButtonDown(std::string_view) override { return true; }
  bool GetButtonUp(std::string_view) override { return false; }
  float GetZoom(std::string_view) override { return 2.0f; }
  float GetRotation(std::string_view) override { return 3.0f; }
  Vector2 GetPan(std::string_view) override { return Vector2(4, 5); }
};
}  // namespace

// The touch layer stays connected after Mobile is cleared, so the false Jump and the zero zoom
// show that it is no longer consulted.
TEST_F(PresetTest, TheWrapperAsksTheTouchLayerOnlyWhileMobileIsSet) {
  FakeTouch touch;
  InputWrapper::SetTouchSource(&touch);
  InputWrapper::Mobile = true;
  EXPECT_FLOAT_EQ(InputWrapper::GetAxis("Horizontal"), 0.5f);
  EXPECT_TRUE(InputWrapper::GetButton("Jump"));
  EXPECT_TRUE(InputWrapper::GetButtonDown("Jump"));
  EXPECT_FLOAT_EQ(InputWrapper::GetZoom("Zoom"), 2.0f);
  EXPECT_FLOAT_EQ(InputWrapper::GetRotation("Rotate"), 3.0f);
  EXPECT_EQ(InputWrapper::GetPan("Pan"), Vector2(4, 5));

  InputWrapper::Mobile = false;
  ASSERT_TRUE(engine::Input::LoadAxisMappingText(R"({"axes": [{"name": "Jump", "positive": "space"}]})"));
  EXPECT_FALSE(InputWrapper::GetButton("Jump"));
  InputSimulator::PressKey(engine::KeyCode::Space);
  // The simulated press needs a frame before the button reads as held and as newly pressed.
  Frames(1);
  EXPECT_TRUE(InputWrapper::GetButton("Jump"));
  EXPECT_TRUE(InputWrapper::GetButtonDown("Jump"));
  EXPECT_EQ(InputWrapper::GetZoom("Zoom"), 0.0f);
  // The touch object lives on this test's stack, so it must be disconnected before the test
  // returns.
  InputWrapper::SetTouchSource(nullptr);
  InputWrapper::Mobile = true;
  EXPECT_FALSE(InputWrapper::GetButton("Jump"));  // touch without a layer reads released
  engine::Input::LoadAxisMappingText(R"({"axes": []})");
}

// The layer would answer 2 for zoom and 0.5 for the horizontal axis, so the invalid Zoom and Move
// records show that the step ended after the pan.
TEST_F(PresetTest, OrbitOnTouchPansAndSkipsTheRestOfTheStep) {
  FakeTouch touch;
  InputWrapper::SetTouchSource(&touch);
  Make<OrbitInput>(InputPreset::Orbit);
  manager->MobileInput = true;
  manager->GameUpdate();
  EXPECT_EQ(R(InputType::Pan).Get<Vector2>(), Vector2(4, 5));
  EXPECT_FALSE(R(InputType::Zoom).Valid);
  EXPECT_FALSE(R(InputType::Move).Valid);
  InputWrapper::SetTouchSource(nullptr);
}
