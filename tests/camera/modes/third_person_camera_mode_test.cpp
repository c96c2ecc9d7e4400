#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "camera/camera_sensitivity_slider.h"
#include "camera/config/third_person_config.h"
#include "camera/config/third_person_config_big.h"
#include "camera/input/game_input.h"
#include "camera/input/input_manager.h"
#include "contracts/i_auto_aim_source.h"
#include "camera/modes/third_person_camera_mode_big.h"
#include "tests/camera/camera_rig.h"
#include "tests/camera/camera_scene_fixture.h"

using namespace Game::Character;
using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

// Writes the records the test sets, every frame.
class ScriptedInput : public Input::GameInput {
 public:
  std::map<InputType, Input::InputValue> values;
  Input::InputPreset PresetType() const override { return Input::InputPreset::Custom; }
  void UpdateInput(Input::InputArray& inputs) override {
    for (const auto& [type, v] : values) SetInput(inputs, type, v);
  }
};

// A collision system with fixed answers.
class FixedCollision : public contracts::ICameraCollision {
 public:
  float allowedShare = 1, allowedDistance = -1;  // -1: the wanted distance
  float clip = 1, ret = 1, targetClip = 0, returnTarget = 0, head = 1.6f;
  void ProcessCollision(Vector3, Vector3, Vector3, float distance, float& target, float& d) override {
    target = allowedShare;
    d = allowedDistance < 0 ? distance : allowedDistance;
  }
  float GetHeadOffset() const override { return head; }
  float GetClipSpeed() const override { return clip; }
  float GetReturnSpeed() const override { return ret; }
  float GetTargetClipSpeed() const override { return targetClip; }
  float GetReturnTargetSpeed() const override { return returnTarget; }
  void SetEnabled(bool) override {}
};

class FixedAutoAim : public contracts::IAutoAimSource {
 public:
  bool use = true;
  engine::Transform* target = nullptr;
  Vector3 offset;
  bool UseAutoAim() const override { return use; }
  engine::Transform* AutoAimTarget() const override { return target; }
  Vector3 TargetLocalOffset() const override { return offset; }
};

Vector3 Dir(float yaw, float pitch) {
  return Vector3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
}

void ExpectVec(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

constexpr float kDt = 0.02f;
const float kPitch = -20 * Mathf::Deg2Rad;  // the configured default pitch: 20 degrees down

}  // namespace

// The hero at the origin facing +z, the camera 2 m behind it, a store document that sets a default
// pitch of 20 degrees, scripted input records and a collision system that leaves the view free.
class ThirdPersonTest : public CameraSceneTest {
 protected:
  std::unique_ptr<camera_test::CameraRig> rig;
  ScriptedInput* input = nullptr;
  ThirdPersonCameraMode* mode = nullptr;
  ThirdPersonConfig* config = nullptr;
  FixedCollision collision;
  FixedAutoAim aim;

  void SetUp() override {
    CameraSceneTest::SetUp();
    std::filesystem::create_directories(dir_ / "Config");
    std::ofstream(dir_ / "Config" / "ThirdPersonConfig.json")
        << R"({"Default": {"DefaultYRotation": ["Range", 20, -80, 80]}})";
    engine::Resources::SetDataRoot(dir_.string());
    core::Seam<contracts::ICameraCollision>::Connect(&collision);
    CameraSensitivitySlider::sensitivityValue = 1;
  }
  void TearDown() override {
    core::Seam<contracts::ICameraCollision>::Disconnect(&collision);
    core::Seam<contracts::IAutoAimSource>::Disconnect(&aim);
    CameraSensitivitySlider::sensitivityValue = 1;
    rig.reset();
    CameraSceneTest::TearDown();
  }
  template <typename Mode = ThirdPersonCameraMode, typename Store = ThirdPersonConfig>
  Mode* Build(const std::function<void(Mode*)>& tune = {}) {
    rig = std::make_unique<camera_test::CameraRig>();
    auto* inputObject = engine::GameObject::Create("CameraInput");
    inputObject->transform()->SetParent(rig->root->transform(), false);
    rig->root->transform()->GetChild(0)->SetSiblingIndex(1);  // the input wakes first
    auto* manager = inputObject->AddComponent<Input::InputManager>();
    manager->InputPreset = Input::InputPreset::Custom;
    input = inputObject->AddComponent<ScriptedInput>();
    rig->cameraObject->transform()->set_position(Vector3(0, 0, -2));
    auto* m = rig->AddMode<Mode>("ThirdPerson");
    auto* store = rig->AddToMode<Store>(m);
    store->set_enabled(false);  // advanced by the mode only
    if (tune) tune(m);
    rig->Wake(m);
    mode = m;
    config = dynamic_cast<ThirdPersonConfig*>(static_cast<Config*>(store));
    return m;
  }
  engine::Transform* cam() const { return rig->cameraObject->transform(); }
  engine::Transform* hero() const { return rig->target->transform(); }
  void Frames(int n) { world().Run(n, kDt); }
  void Set(InputType t, Input::InputValue v) { input->values[t] = v; }
  void Clear(InputType t) { input->values.erase(t); }
};

TEST_F(ThirdPersonTest, SnapsBehindTheTargetAtTheDefaultPitch) {
  Build();
  hero()->set_rotation(engine::Quaternion::Euler(0, 90, 0));  // facing +x
  Frames(1);
  Vector3 dir = Dir(Mathf::PI / 2, kPitch);
  ExpectVec(cam()->forward(), dir);
  ExpectVec(cam()->position(), dir * -2.0f);
  EXPECT_FLOAT_EQ(rig->multi->fieldOfView(), 60);
  EXPECT_FLOAT_EQ(config->GetFloat("DefaultYRotation"), 20);

  // Rotating during the snap phase is overridden.
  Set(InputType::Rotate, Vector2(0.1f, 0));
  Frames(10);
  ExpectVec(cam()->forward(), dir);
  // After the snap phase the input turns the camera; the Reset button snaps it back for 0.1 s.
  Set(InputType::Rotate, Vector2(0, 0));
  Frames(41);
  Set(InputType::Rotate, Vector2(0.1f, 0));
  Frames(1);
  EXPECT_NEAR(mode->yaw(), Mathf::PI / 2 + 0.8f, 1e-4);
  Set(InputType::Rotate, Vector2(0, 0));
  Set(InputType::Reset, true);
  Frames(1);
  Clear(InputType::Reset);
  ExpectVec(cam()->forward(), dir);
  Frames(4);
  ExpectVec(cam()->forward(), dir);
}

TEST_F(ThirdPersonTest, RotateInputOrbitsAndClampsThePitch) {
  Build();
  Set(InputType::Rotate, Vector2(0, 0));
  Frames(51);  // past the snap phase
  ExpectVec(cam()->forward(), Dir(0, kPitch));
  struct Case {
    const char* name;
    Vector2 r;
    float sensitivity;
    float yaw, pitchDeg;  // expected, from yaw 0 and pitch -20 degrees
  };
  Case cases[] = {
      {"yaw right", {0.01f, 0}, 1, 0.08f, -20},
      {"yaw doubled by sensitivity", {0.01f, 0}, 2, 0.16f, -20},
      {"pitch up", {0, 0.02f}, 1, 0, -20 + 0.1f * Mathf::Rad2Deg},
      {"pitch clamped looking down", {0, -10}, 1, 0, -80},
      {"pitch clamped looking up", {0, 10}, 1, 0, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mode->Reset();  // back behind the target
    mode->AutoReset = false;
    Set(InputType::Rotate, Vector2(0, 0));
    Frames(1);
    world().Run(50, kDt);
    CameraSensitivitySlider::sensitivityValue = c.sensitivity;
    Set(InputType::Rotate, c.r);
    Frames(1);
    CameraSensitivitySlider::sensitivityValue = 1;
    EXPECT_NEAR(mode->yaw(), c.yaw, 1e-4);
    EXPECT_NEAR(mode->pitch() * Mathf::Rad2Deg, c.pitchDeg, 1e-3);
    Vector3 dir = Dir(c.yaw, c.pitchDeg * Mathf::Deg2Rad);
    ExpectVec(cam()->forward(), dir);
    ExpectVec(cam()->position(), hero()->position() - dir * 2.0f);
  }
}

TEST_F(ThirdPersonTest, FollowsSidewaysMovementOnly) {
  Build();
  Set(InputType::Rotate, Vector2(0, 0));
  // Running along +x at 5 m/s: after the filter's nine samples the orbit point moves 0.1 per frame.
  struct Case {
    const char* name;
    Vector2 move;
    float yawStep;  // per frame once the follow has ramped up
  };
  Case cases[] = {
      {"sideways", {1, 0}, 0.02f * 1 * 5 * 0.2f},
      {"sideways left", {-1, 0}, -0.02f * 1 * 5 * 0.2f},
      {"forward", {0, 1}, 0},
  };
  Frames(51);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Set(InputType::Move, c.move);
    for (int i = 0; i < 12; ++i) {
      hero()->set_position(hero()->position() + Vector3(0.1f, 0, 0));
      Frames(1);
    }
    EXPECT_NEAR(mode->followSpeed(), 5, 1e-2);
    // Spring 0 and no dead zone: the orbit point is the filtered target, the mean of the last nine
    // positions.
    EXPECT_NEAR(mode->orbitPoint().x, hero()->position().x - 0.4f, 1e-4);
    float before = mode->yaw();
    hero()->set_position(hero()->position() + Vector3(0.1f, 0, 0));
    Frames(1);
    EXPECT_NEAR(mode->yaw() - before, c.yawStep, 1e-4);
  }
  // A teleport counts as 5 units.
  hero()->set_position(hero()->position() + Vector3(100, 0, 0));
  Frames(1);
  EXPECT_FLOAT_EQ(mode->followSpeed(), 5 / kDt);
}

TEST_F(ThirdPersonTest, PitchReturnsWhileRunning) {
  std::ofstream(dir_ / "Config" / "ThirdPersonConfig.json")
      << R"({"Default": {"DefaultYRotation": ["Range", 20, -80, 80], "AutoYRotation": ["Range", 1, 0, 1]}})";
  Build<ThirdPersonCameraMode>([](ThirdPersonCameraMode* m) { m->AutoReset = false; });
  Set(InputType::Rotate, Vector2(0, 0));
  Frames(51);
  Set(InputType::Rotate, Vector2(0, 0.3f));  // 1.5 rad up: 65.9 degrees above the horizon
  Frames(1);
  Set(InputType::Rotate, Vector2(0, 0));
  Set(InputType::Move, Vector2(0, 1));
  // Standing still: the pitch stays.
  float held = mode->pitch();
  Frames(5);
  EXPECT_NEAR(mode->pitch(), held, 1e-5);
  // Running forward at 5 m/s, one second after the last rotation.
  for (int i = 0; i < 60; ++i) {
    hero()->set_position(hero()->position() + Vector3(0, 0, 0.1f));
    Frames(1);
  }
  float c = -mode->pitch() * Mathf::Rad2Deg;
  hero()->set_position(hero()->position() + Vector3(0, 0, 0.1f));
  Frames(1);
  float t = 1 * Mathf::Clamp01(5 * 1 * kDt);  // 0.1
  EXPECT_NEAR(-mode->pitch() * Mathf::Rad2Deg, c + (20 - c) * t, 1e-2);
}

TEST_F(ThirdPersonTest, CollisionPullsTheCameraInByAFixedShare) {
  collision.allowedDistance = 1;
  collision.clip = 0.5f;
  Build();
  Frames(1);
  // One physics step: 2 + (1 - 2) x 0.5.
  EXPECT_FLOAT_EQ(mode->distance(), 1.5f);
  // The look-at point is half way to the head: the allowed distance is half the wanted one.
  ExpectVec(cam()->position(), Vector3(0, 0.8f, 0) + Dir(0, kPitch) * -1.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(mode->distance(), 1.25f);
  // A blocked look-at point slides to the head: share 0 -> the head, 1.6 above the target.
  collision.allowedShare = 0;
  collision.targetClip = 0;  // at once
  Frames(1);
  ExpectVec(mode->lookAtPoint(), Vector3(0, 1.6f, 0), 1e-3f);
  Set(InputType::Crouch, true);
  Frames(1);
  ExpectVec(mode->lookAtPoint(), Vector3(0, 1.2f, 0), 1e-3f);
}

TEST_F(ThirdPersonTest, DeadZoneLetsTheTargetMoveInsideTheEllipse) {
  std::ofstream(dir_ / "Config" / "ThirdPersonConfig.json")
      << R"({"Default": {"DefaultYRotation": ["Range", 20, -80, 80], "DeadZone": ["Vector2", 1, 0.5]}})";
  struct Case {
    const char* name;
    Vector3 jump;
    Vector3 orbit;  // where the orbit point settles
  };
  Case cases[] = {
      {"across the view", {3, 0, 0}, {2, 0, 0}},
      {"along the view", {0, 0, 3}, {0, 0, 2.5f}},
      {"inside", {0.4f, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rig.reset();
    engine::World::Reset();
    Build();
    Frames(2);
    hero()->set_position(c.jump);
    Frames(20);
    ExpectVec(mode->orbitPoint(), c.orbit, 2e-3f);
  }
}

TEST_F(ThirdPersonTest, DebugRingShowsTheDeadZoneAboveTheOrbitPoint) {
  std::ofstream(dir_ / "Config" / "ThirdPersonConfig.json")
      << R"({"Default": {"DefaultYRotation": ["Range", 20, -80, 80], "DeadZone": ["Vector2", 1, 0.5]}})";
  Build<ThirdPersonCameraMode>([](ThirdPersonCameraMode* m) { m->dbgRing = true; });
  ASSERT_NE(mode->deadZoneRing(), nullptr);
  hero()->set_position(Vector3(3, 0, 0));
  Frames(20);
  engine::Transform* ring = mode->deadZoneRing()->transform();
  ExpectVec(ring->position(), mode->orbitPoint() + Vector3(0, 2, 0));
  ExpectVec(ring->forward(), Vector3(0, 0, 1));
  // Switching away and back keeps the one ring.
  engine::GameObject* first = mode->deadZoneRing();
  mode->Init();
  EXPECT_EQ(mode->deadZoneRing(), first);
}

TEST_F(ThirdPersonTest, AutoAimTurnsTowardsTheTargetForOnePress) {
  auto* enemy = engine::GameObject::Create("Enemy");
  enemy->transform()->set_position(Vector3(4, 0, 10));
  aim.target = enemy->transform();
  aim.offset = Vector3(0, 1, 0);
  core::Seam<contracts::IAutoAimSource>::Connect(&aim);
  Build();
  Frames(1);
  Set(InputType::Aim, true);
  Frames(1);
  // Placed behind the target, then turned by one step towards the aim point.
  Vector3 placed = Dir(0, kPitch);
  Vector3 camPos = placed * -2.0f;
  Vector3 toTarget = Vector3(4, 1, 10) - camPos;
  Vector3 turned = (placed + (toTarget - placed) * (1 * kDt)).normalized();
  ExpectVec(cam()->forward(), turned);
  int frames = 1;
  while (!mode->autoAimPerformed() && frames < 20) {
    Frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 10);
  EXPECT_LE(frames, 11);
  // Holding aim after the turn does nothing more: the camera stays as placed.
  Frames(1);
  ExpectVec(cam()->forward(), placed);
  // Releasing aim ends the turn; a new press starts another.
  Set(InputType::Aim, false);
  Frames(1);
  EXPECT_FALSE(mode->autoAimPerformed());
  EXPECT_FLOAT_EQ(mode->autoAimElapsed(), 0);
  Set(InputType::Aim, true);
  Frames(1);
  ExpectVec(cam()->forward(), turned);
  // An inactive target is ignored.
  enemy->SetActive(false);
  float elapsed = mode->autoAimElapsed();
  Frames(1);
  ExpectVec(cam()->forward(), placed);
  EXPECT_FLOAT_EQ(mode->autoAimElapsed(), elapsed);
}

TEST_F(ThirdPersonTest, TwinUsesItsOwnStoreAndType) {
  std::ofstream(dir_ / "Config" / "ThirdPersonConfigBIG.json")
      << R"({"Default": {"Distance": ["Range", 6, 0, 10], "FOV": ["Range", 70, 20, 100]}})";
  auto* big = Build<ThirdPersonCameraModeBIG, ThirdPersonConfigBIG>();
  EXPECT_EQ(big->Type(), Modes::Type::ThirdPersonBig);
  EXPECT_EQ(rig->manager->GetCameraModeByType(Modes::Type::ThirdPersonBig), big);
  EXPECT_NE(dynamic_cast<ThirdPersonConfigBIG*>(big->Configuration()), nullptr);
  Frames(30);
  EXPECT_FLOAT_EQ(rig->multi->fieldOfView(), 70);
  EXPECT_NEAR(mode->distance(), 6, 1e-3);
  ExpectVec(cam()->position(), Dir(0, 0) * -6.0f, 1e-3f);
}
