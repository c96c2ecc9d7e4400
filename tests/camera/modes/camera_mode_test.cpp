/*
 * Checks what the CameraMode base class gives its modes: the look-at point and distance taken in
 * Init, the zoom factor, the orthographic switch and the head position. PlainMode adds little more
 * than a type, a store and access to the look-at point, so the results come from the base class.
 * Build places an input manager, the mode and its store in a rig, and world steps carry key
 * presses and the crouch record to the mode.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/config/empty_config.h"
#include "camera/input/game_input.h"
#include "camera/input/input_manager.h"
#include "camera/modes/camera_mode.h"
#include "engine/input/input.h"
#include "tests/camera/camera_rig.h"
#include "tests/camera/camera_scene_fixture.h"

using namespace Game::Character;
using engine::Vector3;

namespace {

// A mode that looks at a fixed point and reads the empty store.
class PlainMode : public CameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::Debug; }
  void Init() override {
    CameraMode::Init();
    // The store sits on the same object as the mode; Build adds it before Wake runs Init.
    config = GetComponent<EmptyConfig>();
  }
  void SetLookAt(Vector3 p) { cameraTarget = p; }
};

class CrouchInput : public Input::GameInput {
 public:
  // While false, the step writes no Crouch record at all, which is not the same as writing false.
  bool write = false;
  Input::InputPreset PresetType() const override { return Input::InputPreset::Custom; }
  void UpdateInput(Input::InputArray& inputs) override {
    if (write) SetInput(inputs, InputType::Crouch, true);
  }
};

}  // namespace

class CameraModeTest : public CameraSceneTest {
 protected:
  std::unique_ptr<camera_test::CameraRig> rig;
  PlainMode* mode = nullptr;
  EmptyConfig* store = nullptr;
  CrouchInput* crouch = nullptr;

  void Build() {
    rig = std::make_unique<camera_test::CameraRig>();
    auto* in = engine::GameObject::Create("CameraInput");
    in->transform()->SetParent(rig->root->transform(), false);
    in->transform()->SetAsFirstSibling();  // the input wakes before the manager asks for it
    in->AddComponent<Input::InputManager>()->InputPreset = Input::InputPreset::Custom;
    crouch = in->AddComponent<CrouchInput>();
    mode = rig->AddMode<PlainMode>("Plain");
    store = rig->AddToMode<EmptyConfig>(mode);
    store->set_enabled(false);
    // Set before Wake, since Init measures the distance from the camera at the origin to the
    // target: 5.
    rig->target->transform()->set_position(Vector3(0, 0, 5));
    rig->Wake(mode);
  }
};

TEST_F(CameraModeTest, InitTakesTheCameraTargetAndDistance) {
  Build();
  EXPECT_EQ(mode->viewCamera(), rig->multi);
  EXPECT_EQ(mode->Target.get(), rig->target->transform());
  EXPECT_EQ(mode->lookAtPoint(), Vector3(0, 0, 5));
  EXPECT_FLOAT_EQ(mode->distance(), 5);
  // Without a manager and a target, Init leaves the look-at point and distance alone.
  auto* loose = engine::GameObject::Create("Loose")->AddComponent<PlainMode>();
  rig->manager->CameraTarget = nullptr;
  loose->SetLookAt(Vector3(1, 2, 3));
  loose->Init();
  EXPECT_EQ(loose->lookAtPoint(), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(loose->distance(), 0);
}

// Up to 1 the factor is the distance itself; beyond that it is d / (ln d + 1), so 10 gives 10 /
// 3.303 = 3.03 and 100 gives 17.84. The two rules meet at 1. The camera stays at the origin, so z
// is the distance.
TEST_F(CameraModeTest, ZoomFactorGrowsSlowerThanTheDistance) {
  Build();
  struct Case {
    float distance, factor;
  };
  Case cases[] = {{0.5f, 0.5f}, {1, 1}, {std::exp(1.0f), std::exp(1.0f) / 2}, {10, 3.0272f}, {100, 17.84f}};
  for (const auto& c : cases) {
    mode->SetLookAt(Vector3(0, 0, c.distance));
    EXPECT_NEAR(mode->GetZoomFactor(), c.factor, 1e-2) << c.distance;
  }
}

// The orthographic size is half the distance, 5 / 2 = 2.5, and switching back restores 2 * 2.5 =
// 5. While orthographic, the zoom factor works on the size instead of the distance.
TEST_F(CameraModeTest, OrthographicSwitchKeepsTheDistance) {
  Build();
  store->Params.At("Default").Erase("Orthographic");  // the key toggle alone decides
  engine::Transform* cam = rig->cameraObject->transform();
  mode->EnableOrthoCamera(true);
  EXPECT_TRUE(mode->IsOrthoCamera());
  EXPECT_FLOAT_EQ(rig->multi->orthographicSize(), 2.5f);
  EXPECT_NEAR(mode->GetZoomFactor(), 2.5f / (std::log(2.5f) + 1), 1e-5);
  mode->EnableOrthoCamera(false);
  EXPECT_FALSE(mode->IsOrthoCamera());
  EXPECT_NEAR((cam->position() - Vector3(0, 0, 5)).magnitude(), 5, 1e-5);

  engine::InputSimulator::PressKey(engine::KeyCode::O);
  world().Step(0.02f);
  engine::InputSimulator::ReleaseKey(engine::KeyCode::O);
  EXPECT_TRUE(mode->IsOrthoCamera());
}

// With the key present in the store, the configured value is applied in the same step as the
// toggle and wins over it.
TEST_F(CameraModeTest, ConfiguredOrthographicUndoesTheKeyToggle) {
  Build();
  engine::InputSimulator::PressKey(engine::KeyCode::O);
  world().Step(0.02f);
  engine::InputSimulator::ReleaseKey(engine::KeyCode::O);
  EXPECT_FALSE(mode->IsOrthoCamera());
  store->SetBool("Default", "Orthographic", true);
  world().Step(0.02f);
  EXPECT_TRUE(mode->IsOrthoCamera());
}

// The head is 1.6 above the target when standing and 1.2 when crouching. Once the record is no
// longer written the height returns to 1.6, so the last crouch value is not remembered.
TEST_F(CameraModeTest, HeadPositionUsesTheCrouchRecordOnlyWhenValid) {
  Build();
  world().Step(0.02f);
  EXPECT_EQ(mode->GetTargetHeadPos(), Vector3(0, 1.6f, 5));
  crouch->write = true;
  world().Step(0.02f);
  EXPECT_EQ(mode->GetTargetHeadPos(), Vector3(0, 1.2f, 5));
  crouch->write = false;
  world().Step(0.02f);
  EXPECT_EQ(mode->GetTargetHeadPos(), Vector3(0, 1.6f, 5));
}
