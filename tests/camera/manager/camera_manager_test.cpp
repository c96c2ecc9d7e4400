/*
 * Checks how CameraManager registers modes, switches between them, blends the camera and tests
 * visibility. Build wakes a rig with two fake modes: A, current at first, holds the camera at the
 * origin, and B holds it at x = 10, turned by 90 degrees with a narrower view. Each world step
 * lets the current mode place the camera, after which a running transition pulls it back to a
 * point between the old pose and the new one. The fakes write their calls to one shared list,
 * which shows the order across both modes, and DampOnce supplies the expected blend values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/camera_manager.h"
#include "camera/modes/camera_mode.h"
#include "tests/camera/camera_rig.h"
#include "tests/camera/camera_scene_fixture.h"

using namespace Game::Character;
using engine::Quaternion;
using engine::Vector3;

namespace {

// A mode that records its calls (with whether its object was active) and puts the camera at a
// fixed pose.
class FakeMode : public CameraMode {
 public:
  // The manager looks modes up by this type and refuses a second mode with the same one.
  Modes::Type type = Modes::Type::ThirdPerson;
  // Shared by both modes and owned by the fixture; while it is null nothing is recorded.
  std::vector<std::string>* calls = nullptr;
  Vector3 pose;
  Quaternion rotation = Quaternion::identity();
  float fov = 60;
  int gameUpdates = 0, fixedUpdates = 0, postUpdates = 0;

  Modes::Type Type() const override { return type; }
  void Init() override {
    CameraMode::Init();
    Note("Init");
  }
  void OnActivate() override { Note("OnActivate"); }
  void OnDeactivate() override { Note("OnDeactivate"); }
  void SetCameraTarget(engine::Transform* t) override {
    CameraMode::SetCameraTarget(t);
    Note("SetCameraTarget");
  }
  void Reset() override { Note("Reset"); }
  void GameUpdate() override { ++gameUpdates; }
  void FixedStepUpdate() override { ++fixedUpdates; }
  // Writes the complete pose on every call, so whatever else the camera shows afterwards comes
  // from the manager's blend.
  void PostUpdate() override {
    ++postUpdates;
    viewCamera()->transform()->set_position(pose);
    viewCamera()->transform()->set_rotation(rotation);
    viewCamera()->SetFieldOfView(fov);
  }

 private:
  // Appends for example "B.Init-": the object's name, the call, and + or - for an active or
  // inactive object.
  void Note(const std::string& what) {
    if (calls) calls->push_back(gameObject()->name() + "." + what + (gameObject()->activeSelf() ? "+" : "-"));
  }
};

// One step of the shared smoothing, written out: the value after dt from `from` towards `to`
// with zero starting velocity.
float DampOnce(float from, float to, float smooth, float dt) {
  // The polynomial approximates 1 / exp(x). For 0 towards 10 with smooth 0.5 and dt 0.02: omega =
  // 4, x = 0.08, k = 0.9232, change = -10 and temp = -0.8, which gives 10 - 10.8 * 0.9232 =
  // 0.0295.
  float omega = 2 / smooth, x = omega * dt;
  float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = from - to;
  float temp = (omega * change) * dt;
  return to + (change + temp) * k;
}

}  // namespace

class CameraManagerTest : public CameraSceneTest {
 protected:
  std::unique_ptr<camera_test::CameraRig> rig;
  std::vector<std::string> calls;
  FakeMode* a = nullptr;
  FakeMode* b = nullptr;

  // Wires up everything before Wake, because waking already registers the modes and activates A,
  // and those first calls belong in the list.
  void Build(bool withTarget = true) {
    rig = std::make_unique<camera_test::CameraRig>(withTarget);
    a = rig->AddMode<FakeMode>("A");
    b = rig->AddMode<FakeMode>("B");
    // Has to differ from A's type before the modes are registered, or registration throws.
    b->type = Modes::Type::Dead;
    a->calls = b->calls = &calls;
    b->pose = Vector3(10, 0, 0);
    b->rotation = Quaternion::Euler(0, 90, 0);
    b->fov = 40;
    rig->Wake(a);
  }
};

TEST_F(CameraManagerTest, WakeRegistersModesAndStartsWithoutBlend) {
  Build(false);
  EXPECT_EQ(log().Count(engine::LogLevel::Warning, "Empty CameraTarget! Creating dummy one..."), 1);
  ASSERT_NE(engine::GameObject::Find("DummyTarget"), nullptr);
  EXPECT_EQ(rig->manager->CameraTarget.get(), engine::GameObject::Find("DummyTarget")->transform());
  EXPECT_EQ(CameraManager::Instance(), rig->manager);
  EXPECT_EQ(rig->manager->GetCurrentCameraMode(), a);
  EXPECT_EQ(rig->manager->GetCameraModeByType(Modes::Type::Dead), b);
  EXPECT_FALSE(rig->manager->inTransition());
  // Target and Init come while the object is still inactive; it is switched on before OnActivate
  // and Reset.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.SetCameraTarget-", "A.Init-", "A.OnActivate+", "A.Reset+"}));
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_EQ(a->Target.get(), rig->manager->CameraTarget.get());
  EXPECT_EQ(a->viewCamera(), rig->multi);
}

// The old mode is told to leave while its object is still active, and only then is the new one
// prepared and switched on.
TEST_F(CameraManagerTest, SwitchOrderAndRepeatedSwitch) {
  Build();
  calls.clear();
  EXPECT_EQ(rig->manager->SetMode(Modes::Type::Dead, true), b);
  EXPECT_EQ(calls, (std::vector<std::string>{"A.OnDeactivate+", "B.SetCameraTarget-", "B.Init-", "B.OnActivate+",
                                             "B.Reset+"}));
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_TRUE(rig->manager->inTransition());
  EXPECT_TRUE(rig->manager->FastTranslation);
  EXPECT_FLOAT_EQ(rig->manager->TransitionSpeed(), 0.2f);
  EXPECT_FLOAT_EQ(rig->manager->TransitionTimeMax(), 0.5f);

  calls.clear();
  // Asking for the current mode returns at once: no calls, and even the fast flag passed here is
  // ignored.
  EXPECT_EQ(rig->manager->SetMode(b, false), b);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(rig->manager->FastTranslation);

  // The inner catch checks the exact message and rethrows, so that the outer macro still sees the
  // type.
  EXPECT_THROW(
      {
        try {
          rig->manager->SetMode(Modes::Type::Orbit, false);
        } catch (const std::out_of_range& e) {
          EXPECT_STREQ(e.what(), "Camera Manager not contains moode for 'Orbit' mode type.");
          throw;
        }
      },
      std::out_of_range);
  // The failed lookup leaves the current mode untouched.
  EXPECT_EQ(rig->manager->GetCurrentCameraMode(), b);
  EXPECT_THROW(rig->manager->SetDefaultConfiguration(Modes::Type::RTS, "X"), std::out_of_range);
  rig->manager->SetDefaultConfiguration(Modes::Type::Dead, "Interior");
  EXPECT_EQ(b->DefaultConfiguration, "Interior");
  // Twin keeps the default ThirdPerson type, which A already holds.
  EXPECT_THROW(rig->manager->RegisterMode(rig->AddMode<FakeMode>("Twin")), std::invalid_argument);

  rig->manager->ResetCameraMode();
  EXPECT_EQ(rig->manager->GetCurrentCameraMode(), a);
  EXPECT_FALSE(rig->manager->FastTranslation);
}

// Position and angles are smoothed with 0.5 and the field of view with 0.05, so after one step x
// is only 0.0295 of 10 while the view has gone from 60 to about 56.2 on its way to 40.
TEST_F(CameraManagerTest, BlendStepsFromTheOldPose) {
  Build();
  world().Step(0.02f);  // A puts the camera at the origin looking along +z
  rig->manager->SetMode(Modes::Type::Dead, false);
  // B wants a roll as well; the blend removes it.
  b->rotation = Quaternion::Euler(0, 90, 30);
  world().Step(0.02f);
  engine::Transform* cam = rig->cameraObject->transform();
  EXPECT_NEAR(cam->position().x, DampOnce(0, 10, 0.5f, 0.02f), 1e-4);
  EXPECT_NEAR(cam->position().y, 0, 1e-5);
  float yaw = DampOnce(0, 90, 0.5f, 0.02f);
  Vector3 f = cam->forward();
  EXPECT_NEAR(f.x, std::sin(yaw * engine::Mathf::Deg2Rad), 1e-4);
  EXPECT_NEAR(f.z, std::cos(yaw * engine::Mathf::Deg2Rad), 1e-4);
  EXPECT_NEAR(cam->right().y, 0, 1e-5);  // no roll
  EXPECT_NEAR(rig->multi->fieldOfView(), DampOnce(60, 40, 0.05f, 0.02f), 1e-3);
  EXPECT_FLOAT_EQ(rig->manager->blendedPose().speedRatio, 0.98f);
  b->rotation = Quaternion::Euler(0, 90, 0);

  int finished = 0;
  CameraManager::OnTransitionFinished cb = [&] { ++finished; };
  // Registered after the first blend step; it must fire once at the end and stay silent in the
  // three steps after that.
  rig->manager->RegisterTransitionCallback(cb);
  // Starts at 1 for the step already taken. The cap of 200 ends the loop if the transition never
  // does.
  int frames = 1;
  while (rig->manager->inTransition() && frames < 200) {
    world().Step(0.02f);
    ++frames;
  }
  // Done a few frames after the maximum duration at the latest.
  EXPECT_LE(frames, 1.0f / 0.02f + 5);
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(cam->position().x, 10, 0.05f);
  EXPECT_NEAR(rig->multi->fieldOfView(), 40, 0.01f);
  world().Run(3, 0.02f);
  EXPECT_EQ(finished, 1);
  // The callback refers to a local counter, and the rig outlives this test body.
  rig->manager->UnregisterTransitionCallback(cb);
}

TEST_F(CameraManagerTest, PausedFramesAndNoCurrentMode) {
  Build();
  world().Step(0.02f);
  int posts = a->postUpdates;
  world().Step(0);
  EXPECT_EQ(a->postUpdates, posts);
  // GameUpdate runs in a paused frame too; only PostUpdate is skipped.
  EXPECT_EQ(a->gameUpdates, 2);

  rig->manager->SetMode(Modes::Type::Dead, false);
  world().Step(0.02f);
  float partway = rig->cameraObject->transform()->position().x;
  EXPECT_GT(partway, 0);
  EXPECT_LT(partway, 1);
  // Paused: the mode does not place the camera and the blend step does not move it.
  world().Step(0);
  EXPECT_FLOAT_EQ(rig->cameraObject->transform()->position().x, partway);

  // A null mode is accepted: B is switched off, nothing takes its place, and later steps call no
  // mode.
  rig->manager->SetMode(static_cast<CameraMode*>(nullptr), false);
  EXPECT_EQ(rig->manager->GetCurrentCameraMode(), nullptr);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_TRUE(rig->manager->inTransition());  // set by the switch, never stepped
  int g = b->gameUpdates, fx = b->fixedUpdates, p = b->postUpdates;
  world().Run(3, 0.02f);
  EXPECT_EQ(b->gameUpdates, g);
  EXPECT_EQ(b->fixedUpdates, fx);
  EXPECT_EQ(b->postUpdates, p);
  EXPECT_TRUE(rig->manager->inTransition());
}

TEST_F(CameraManagerTest, PointsNearTheFrustumEdgeCountAsVisible) {
  Build();
  world().Step(0.02f);
  // Camera at the origin looking along +z with a 60 degree vertical view: the top plane at
  // distance 10 lies at y = 10 tan 30.
  float edge = 10 * std::tan(30 * engine::Mathf::Deg2Rad);
  EXPECT_TRUE(rig->manager->IsInCameraFrustrum(Vector3(0, 0, 10)));
  // The edge is at 5.77. A point 0.04 outside still counts as visible, one that is 1 outside does
  // not.
  EXPECT_TRUE(rig->manager->IsInCameraFrustrum(Vector3(0, edge + 0.04f, 10)));
  EXPECT_FALSE(rig->manager->IsInCameraFrustrum(Vector3(0, edge + 1, 10)));
  EXPECT_FALSE(rig->manager->IsInCameraFrustrum(Vector3(0, 0, -5)));
}
