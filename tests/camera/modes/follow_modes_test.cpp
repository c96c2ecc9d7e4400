#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <vector>

#include "camera/camera_sensitivity_slider.h"
#include "camera/config/car_config.h"
#include "camera/config/fly_config.h"
#include "camera/input/game_input.h"
#include "camera/input/input_manager.h"
#include "camera/modes/fly_camera_mode.h"
#include "camera/modes/vehicle_camera_mode.h"
#include "engine/input/virtual_input.h"
#include "tests/camera/camera_rig.h"
#include "tests/camera/camera_scene_fixture.h"

using namespace Game::Character;
using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

class FreeView : public contracts::ICameraCollision {
 public:
  void ProcessCollision(Vector3, Vector3, Vector3, float distance, float& target, float& d) override {
    target = 1;
    d = distance;
  }
  float GetHeadOffset() const override { return 1.6f; }
  float GetClipSpeed() const override { return 1; }
  float GetReturnSpeed() const override { return 1; }
  float GetTargetClipSpeed() const override { return 0; }
  float GetReturnTargetSpeed() const override { return 0; }
  void SetEnabled(bool) override {}
};

class Records : public Input::GameInput {
 public:
  std::map<InputType, Input::InputValue> values;
  Input::InputPreset PresetType() const override { return Input::InputPreset::Custom; }
  void UpdateInput(Input::InputArray& inputs) override {
    for (const auto& [type, v] : values) SetInput(inputs, type, v);
  }
};

Vector3 Dir(float yaw, float pitch) {
  return Vector3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
}

void ExpectVec(Vector3 a, Vector3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

constexpr float kDt = 0.02f;

}  // namespace

// The target at the origin facing +z, the camera 2 m behind, a free view and the right stick axes.
class FollowModeTest : public CameraSceneTest {
 protected:
  std::unique_ptr<camera_test::CameraRig> rig;
  FreeView collision;
  Config* store = nullptr;
  Records* records = nullptr;
  std::shared_ptr<engine::VirtualAxis> h, v;

  void SetUp() override {
    CameraSceneTest::SetUp();
    core::Seam<contracts::ICameraCollision>::Connect(&collision);
    CameraSensitivitySlider::sensitivityValue = 1;
    h = engine::VirtualInput::CreateAxis("Horizontal_R");
    v = engine::VirtualInput::CreateAxis("Vertical_R");
  }
  void TearDown() override {
    h->Remove();
    v->Remove();
    core::Seam<contracts::ICameraCollision>::Disconnect(&collision);
    rig.reset();
    CameraSceneTest::TearDown();
  }
  template <typename Mode, typename Store>
  Mode* Build(const std::function<void(Mode*)>& tune = {}) {
    rig = std::make_unique<camera_test::CameraRig>();
    auto* inputObject = engine::GameObject::Create("CameraInput");
    inputObject->transform()->SetParent(rig->root->transform(), false);
    rig->root->transform()->GetChild(0)->SetSiblingIndex(1);
    inputObject->AddComponent<Input::InputManager>()->InputPreset = Input::InputPreset::Custom;
    records = inputObject->AddComponent<Records>();
    rig->cameraObject->transform()->set_position(Vector3(0, 0, -2));
    auto* m = rig->AddMode<Mode>("Follow");
    auto* s = rig->AddToMode<Store>(m);
    s->set_enabled(false);
    store = s;
    if (tune) tune(m);
    rig->Wake(m);
    return m;
  }
  engine::Transform* cam() const { return rig->cameraObject->transform(); }
  engine::Transform* hero() const { return rig->target->transform(); }
  // Moves the target by velocity every frame.
  void Drive(Vector3 velocity, int frames) {
    for (int i = 0; i < frames; ++i) {
      hero()->set_position(hero()->position() + velocity * kDt);
      world().Run(1, kDt);
    }
  }
  // The vehicle mode on the unit poses below: 2 m behind, no look-at offset, level by default (the
  // game's car configuration is tuned for a real car).
  VehicleCameraMode* BuildCar() {
    auto* mode = Build<VehicleCameraMode, CarConfig>();
    store->SetVector3("Default", "TargetOffset", Vector3());
    store->SetFloat("Default", "DefaultYRotation", 0);
    SetStore("Distance", 2);
    return mode;
  }
  void SetStore(const char* key, float value) {
    store->SetFloat("Default", key, value);
    store->Advance(10);
  }
};

TEST_F(FollowModeTest, VehicleSnapsBehindAndPullsBackWithSpeed) {
  auto* mode = BuildCar();
  hero()->set_rotation(engine::Quaternion::Euler(0, 90, 0));  // facing +x
  Drive(Vector3(), 5);
  ExpectVec(cam()->forward(), Dir(Mathf::PI / 2, 0));
  ExpectVec(cam()->position(), hero()->position() - Vector3(2, 0, 0));
  EXPECT_FLOAT_EQ(mode->rollback(), 0);
  // 10 m/s: 0.03 x 10 of the distance 2 more.
  Drive(Vector3(10, 0, 0), 10);
  ExpectVec(mode->velocity(), Vector3(10, 0, 0), 1e-2f);
  EXPECT_NEAR(mode->rollback(), 0.6f, 1e-3);
  Drive(Vector3(10, 0, 0), 2);
  ExpectVec(cam()->position(), hero()->position() - Vector3(2.6f, 0, 0), 0.25f);
  // Far beyond 1 / SpeedRollback the pull-back stops at one full distance.
  Drive(Vector3(100, 0, 0), 4);
  EXPECT_NEAR(mode->rollback(), 2.0f, 1e-3);
}

// With a dead zone the smoothed target lags, but the measured velocity stays the vehicle's speed.
TEST_F(FollowModeTest, VehicleVelocityStaysTrueWithADeadZone) {
  auto* mode = BuildCar();
  store->SetVector2("Default", "DeadZone", engine::Vector2(1, 1));
  store->Advance(10);
  Drive(Vector3(0, 0, 5), 30);
  ExpectVec(mode->velocity(), Vector3(0, 0, 5), 1e-2f);
  EXPECT_GT((hero()->position() - mode->orbitPoint()).magnitude(), 0.5f);
}

TEST_F(FollowModeTest, VehicleStickRotationAndAutomaticTurnIntoTravel) {
  auto* mode = BuildCar();
  Drive(Vector3(), 60);  // past the snap
  h->Update(0.01f);
  Drive(Vector3(), 1);
  EXPECT_NEAR(mode->yaw(), 0.08f, 1e-4);
  h->Update(0);
  // Driving along +x at 72 km/h while facing +z: after the idle second the camera turns after the
  // travel; the rate, set to 5 degrees per second by the stick input, gains 1.1 degrees per second
  // every second from the first turning step on.
  std::vector<float> yaws;
  for (int i = 0; i < 120; ++i) {
    Drive(Vector3(20, 0, 0), 1);
    yaws.push_back(mode->yaw() * Mathf::Rad2Deg);
  }
  size_t k = 1;
  while (k < yaws.size() && std::fabs(yaws[k] - yaws[k - 1]) < 1e-6f) ++k;
  ASSERT_LT(k + 3, yaws.size());
  EXPECT_TRUE(mode->followsTravel());
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(yaws[k + j] - yaws[k + j - 1], (5.0f + 1.1f * kDt * (j + 1)) * kDt, 1e-4) << j;
  }
}

TEST_F(FollowModeTest, FlySnapLooksAlongADive) {
  Build<FlyCameraMode, FlyConfig>();
  // Diving at 45 degrees along +z: after the filter fills the camera looks down along the path.
  Drive(Vector3(0, -10, 10), 20);
  ExpectVec(cam()->forward(), Dir(0, -Mathf::PI / 4));
}

TEST_F(FollowModeTest, FlyTurnRateGrowsByTheAccelerationFactor) {
  struct Case {
    float acceleration;
    float rates[3];  // degrees per second of the first three turning frames
  } cases[] = {{1.1f, {5.5f, 6.05f, 6.655f}}, {1.0f, {5, 5, 5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.acceleration);
    auto* mode = Build<FlyCameraMode, FlyConfig>();
    SetStore("AutoTurnAcceleration", c.acceleration);
    std::vector<float> yaws;
    for (int i = 0; i < 150; ++i) {
      Drive(Vector3(20, 0, 0), 1);
      yaws.push_back(mode->yaw() * Mathf::Rad2Deg);
    }
    size_t k = 1;
    while (k < yaws.size() && std::fabs(yaws[k] - yaws[k - 1]) < 1e-6f) ++k;
    ASSERT_LT(k + 3, yaws.size());
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(yaws[k + j] - yaws[k + j - 1], c.rates[j] * kDt, 1e-3) << j;
    rig.reset();
    world().Reset();
  }
}

TEST_F(FollowModeTest, FlyStoreIsReloadedOnEverySwitch) {
  auto* mode = Build<FlyCameraMode, FlyConfig>();
  store->SetFloat("Default", "Distance", 7);
  mode->Init();
  EXPECT_FLOAT_EQ(store->GetFloat("Distance"), 2);
  Drive(Vector3(0, 0, 10), 20);
  EXPECT_NEAR(mode->rollback(), 0.6f, 1e-3);
  ExpectVec(cam()->position(), mode->lookAtPoint() - cam()->forward() * 2.6f, 1e-2f);
}

#include "camera/config/dead_config.h"
#include "camera/config/empty_config.h"
#include "camera/config/fps_config.h"
#include "camera/config/look_at_config.h"
#include "camera/modes/dead_camera_mode.h"
#include "camera/modes/fps_camera_mode.h"
#include "camera/modes/look_at_camera_mode.h"
#include "camera/modes/shop_camera_mode.h"
#include "engine/render/renderer.h"

// Whatever the user does, the dead camera turns at 0.5 rad/s round the body at 50 degrees down.
TEST_F(FollowModeTest, DeadCameraCirclesAtTheFixedPitch) {
  auto* mode = Build<DeadCameraMode, DeadConfig>();
  Drive(Vector3(), 2);
  h->Update(1);
  for (int i = 0; i < 5; ++i) {
    float before = mode->yaw();
    Drive(Vector3(), 1);
    EXPECT_NEAR(mode->yaw() - before, 0.5f * kDt, 1e-4);
    Vector3 dir = Dir(mode->yaw(), -50 * Mathf::Deg2Rad);
    ExpectVec(cam()->forward(), dir);
    ExpectVec(cam()->position(), hero()->position() - dir * 2.0f);
  }
}

// The shop camera covers 1 % of the remaining way to the finder per frame: 63 % after 100 frames.
TEST_F(FollowModeTest, ShopCameraApproachesTheFinder) {
  auto* mode = Build<ShopCameraMode, EmptyConfig>();
  ASSERT_TRUE(mode->positionFinder);
  Vector3 goal = mode->positionFinder->transform()->position();
  ExpectVec(goal, Vector3(-2, 0, 0));
  ExpectVec(mode->positionFinder->transform()->forward(), Vector3(1, 0, 0));
  Vector3 start = cam()->position();
  world().Run(100, kDt);
  float left = (goal - cam()->position()).magnitude() / (goal - start).magnitude();
  EXPECT_NEAR(left, std::pow(0.99f, 100.0f), 0.01f);
}

TEST_F(FollowModeTest, LookAtFinishesOnceAndTellsItsListeners) {
  auto* mode = Build<LookAtCameraMode, LookAtConfig>();
  int calls = 0;
  int id = mode->RegisterFinishCallback([&] { ++calls; });
  world().Run(1, kDt);
  int before = calls;
  mode->LookAt(Vector3(5, 0, 0), -1);
  EXPECT_TRUE(mode->turning());
  mode->PostUpdate();
  EXPECT_FALSE(mode->turning());
  EXPECT_EQ(calls, before + 1);
  mode->PostUpdate();
  EXPECT_EQ(calls, before + 1);
  mode->UnregisterFinishCallback(id);
  mode->LookAt(Vector3(5, 0, 0), -1);
  mode->PostUpdate();
  EXPECT_EQ(calls, before + 1);
}

// First person: the camera sits at the eye point looking along the target; the target is hidden
// only once the activation second has passed, and shown again when the mode is left. (A switch by
// the manager also calls Reset, which leaves 0.1 s; the activation alone gives the full second.)
TEST_F(FollowModeTest, FirstPersonHidesTheTargetAfterItsActivationSecond) {
  auto* body = engine::GameObject::Create("Body");
  FPSCameraMode* mode = Build<FPSCameraMode, FPSConfig>([&](FPSCameraMode*) {
    body->transform()->SetParent(hero(), false);
    body->AddComponent<engine::MeshRenderer>();
  });
  auto* renderer = body->GetComponent<engine::MeshRenderer>();
  world().Run(10, kDt);
  EXPECT_TRUE(mode->targetHidden());
  mode->OnDeactivate();
  mode->OnActivate();
  world().Run(40, kDt);
  EXPECT_FALSE(mode->targetHidden());
  EXPECT_TRUE(renderer->enabled());
  ExpectVec(cam()->forward(), Vector3(0, 0, 1));
  ExpectVec(cam()->position(), hero()->position());
  world().Run(20, kDt);
  EXPECT_TRUE(mode->targetHidden());
  EXPECT_FALSE(renderer->enabled());
  mode->OnDeactivate();
  EXPECT_TRUE(renderer->enabled());
}

#include "camera/config/rpg_config.h"
#include "camera/config/rts_config.h"
#include "camera/config/orbit_config.h"
#include "camera/modes/orbit_camera_mode.h"
#include "camera/modes/rpg_camera_mode.h"
#include "camera/modes/rts_camera_mode.h"

// The top-down pitch runs from "AngleZoomMin" at the nearest distance to "AngleY" at the farthest.
TEST_F(FollowModeTest, RpgPitchFollowsTheDistance) {
  struct Case {
    float distance, pitchDeg;
  } cases[] = {{2, -30}, {50, -70}, {26, -50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    auto* mode = Build<RPGCameraMode, RPGConfig>();
    SetStore("AngleZoomMin", 30);
    SetStore("AngleY", 70);
    SetStore("Distance", c.distance);
    mode->Reset();
    world().Run(60, kDt);
    EXPECT_NEAR(mode->pitch() * Mathf::Rad2Deg, c.pitchDeg, 0.05f);
    EXPECT_NEAR(mode->yaw(), -45 * Mathf::Deg2Rad, 1e-4);  // no rotation input: the default yaw
    Vector3 dir = Dir(mode->yaw(), mode->pitch());
    ExpectVec(cam()->position(), hero()->position() - dir * c.distance, 0.01f);
    rig.reset();
    world().Reset();
  }
}

// The key move shifts the target by the stick per frame, scaled by the zoom factor; a valid rotate
// record stops it for that frame.
TEST_F(FollowModeTest, RtsKeyMoveAndRotateRecord) {
  auto* mode = Build<RTSCameraMode, RTSConfig>();
  store->SetBool("Default", "ScreenBorderMove", false);
  world().Run(5, kDt);
  Vector3 before = mode->lookAtPoint();
  float zoom = mode->GetZoomFactor();
  records->values[InputType::Move] = Vector2(1, 0);
  world().Run(1, kDt);
  Vector3 right = Follow::Flat(cam()->right());
  ExpectVec(mode->lookAtPoint(), before + right * 0.1f * zoom, 1e-3f);
  before = mode->lookAtPoint();
  records->values[InputType::Rotate] = Vector2(0, 0);
  world().Run(1, kDt);
  ExpectVec(mode->lookAtPoint(), before, 1e-5f);
  EXPECT_TRUE(mode->IsInMapBounds(Vector3(-50, 0, -50)));
  EXPECT_FALSE(mode->IsInMapBounds(Vector3(50, 0, 0)));
}

// Orbiting keeps the distance to the point and turns the view by the rotation speeds.
TEST_F(FollowModeTest, OrbitTurnsRoundThePoint) {
  auto* mode = Build<OrbitCameraMode, OrbitConfig>();
  world().Run(2, kDt);
  float d = mode->distance();
  Vector3 f0 = cam()->forward();
  float yaw0 = std::atan2(f0.x, f0.z);
  mode->RotateBy(Vector2(1, 0));
  Vector3 f = cam()->forward();
  EXPECT_NEAR(std::atan2(f.x, f.z) - yaw0, 8 * Mathf::Deg2Rad, 1e-4);
  EXPECT_NEAR((cam()->position() - mode->lookAtPoint()).magnitude(), d, 1e-4);
  // A pan ignores its first pointer sample.
  Vector3 p = cam()->position();
  mode->PanByPointer(Vector2(100, 100));
  ExpectVec(cam()->position(), p, 1e-6f);
  mode->PanByPointer(Vector2(110, 100));
  EXPECT_GT((cam()->position() - p).magnitude(), 1e-3f);
}
