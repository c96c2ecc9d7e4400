#include <gtest/gtest.h>

#include <cmath>

#include "camera/config/empty_config.h"
#include "camera/effects/camera_switch.h"
#include "camera/effects/earthquake.h"
#include "camera/effects/effect_manager.h"
#include "camera/effects/fall.h"
#include "camera/effects/fire_kick.h"
#include "camera/effects/speed_effect.h"
#include "camera/effects/spring.h"
#include "camera/effects/sprint_shake.h"
#include "camera/effects/stomp.h"
#include "camera/effects/yes.h"
#include "camera/modes/empty_camera_mode.h"
#include "contracts/i_effect_manager.h"
#include "tests/camera/camera_rig.h"
#include "tests/camera/camera_scene_fixture.h"

using namespace Game::Character;
using namespace Game::Character::CameraEffects;
using engine::Vector3;

namespace {
constexpr float kDt = 0.02f;

// Signed difference of two angles in degrees.
float AngleDiff(float a, float b) {
  float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
  return d;
}
}  // namespace

// A camera held by a mode that leaves it alone, and the effects manager on the camera root.
class EffectsTest : public CameraSceneTest {
 protected:
  std::unique_ptr<camera_test::CameraRig> rig;
  EffectManager* manager = nullptr;
  void SetUp() override {
    CameraSceneTest::SetUp();
    rig = std::make_unique<camera_test::CameraRig>();
    auto* mode = rig->AddMode<EmptyCameraMode>("Empty");
    rig->AddToMode<EmptyConfig>(mode)->set_enabled(false);
    auto* fx = engine::GameObject::Create("Effects");
    fx->transform()->SetParent(rig->root->transform(), false);
    manager = fx->AddComponent<EffectManager>();
    rig->Wake(mode);
    world().Run(1, kDt);
    cam()->set_position(Vector3(0, 1, -2));
    cam()->set_rotation(engine::Quaternion::identity());
  }
  void TearDown() override {
    rig.reset();
    CameraSceneTest::TearDown();
  }
  engine::Transform* cam() const { return rig->cameraObject->transform(); }
  // One frame with the camera first put back where a mode would place it.
  void Frame() {
    cam()->set_position(Vector3(0, 1, -2));
    cam()->set_rotation(engine::Quaternion::identity());
    world().Run(1, kDt);
  }
};

TEST_F(EffectsTest, OneInstancePerKindAndTheFadePhases) {
  auto* quake = static_cast<Earthquake*>(manager->Create(Type::Earthquake));
  ASSERT_NE(quake, nullptr);
  EXPECT_EQ(manager->Create<Earthquake>(), quake);
  EXPECT_EQ(manager->Create(static_cast<Type>(7)), nullptr);
  for (int t = 0; t <= 6; ++t) EXPECT_NE(manager->Create(static_cast<Type>(t)), nullptr) << t;

  struct Case {
    float length, fadeIn, fadeOut;
    int frames;
    CameraEffect::FadeState state;
    bool playing;
  } cases[] = {
      {1, 0.5f, 0.5f, 10, CameraEffect::FadeState::FadeIn, true},
      {1, 0.5f, 0.5f, 40, CameraEffect::FadeState::FadeOut, true},
      {1, 0.2f, 0.2f, 25, CameraEffect::FadeState::Full, true},
      {1, 0.8f, 0.8f, 15, CameraEffect::FadeState::FadeOut, true},  // fade-out wins from 0.2 s on
      {1, 0.5f, 0.5f, 51, CameraEffect::FadeState::FadeOut, false},
  };
  for (const auto& c : cases) {
    quake->Length = c.length, quake->FadeIn = c.fadeIn, quake->FadeOut = c.fadeOut;
    quake->Play();
    for (int i = 0; i < c.frames; ++i) Frame();
    EXPECT_EQ(quake->fade(), c.state) << c.frames;
    EXPECT_EQ(quake->Playing, c.playing) << c.frames;
  }
  // Playing again restarts; a zero length clamps the fades.
  quake->Play();
  Frame();
  EXPECT_NEAR(quake->timeoutValue(), kDt, 1e-5);
  quake->Length = 0;
  quake->Play();
  EXPECT_EQ(quake->FadeIn, 0);
  EXPECT_EQ(quake->FadeOut, 0);
  manager->StopAll();
  EXPECT_FALSE(quake->Playing);
}

TEST_F(EffectsTest, LoopingShakeRunsUntilStoppedAndStaysWithinItsSize) {
  auto* shake = manager->Create<SprintShake>();
  shake->Loop = true;
  shake->Length = 0.3f, shake->FadeIn = 0, shake->FadeOut = 0;
  shake->Size = 2;
  shake->Play();
  bool moved = false;
  for (int i = 0; i < 60; ++i) {
    Frame();
    Vector3 e = cam()->eulerAngles();
    for (float a : {e.x, e.y, e.z}) EXPECT_LE(std::fabs(AngleDiff(a, 0)), 2 * 2.5f);
    moved = moved || std::fabs(AngleDiff(e.x, 0)) > 1e-4f;
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(shake->Playing);
  shake->Stop();
  Frame();
  Vector3 e = cam()->eulerAngles();
  EXPECT_NEAR(AngleDiff(e.x, 0), 0, 1e-4);
}

// What other subsystems ask of the effects through the contract: the landing dip carries the
// landing speed and plays; the sprint shake loops once on and stops only when it plays.
TEST_F(EffectsTest, TheContractPlaysTheLandingDipAndSwitchesTheSprintShake) {
  contracts::IEffectManager* effects = core::Seam<contracts::IEffectManager>::Find();
  ASSERT_EQ(effects, manager);
  effects->PlayFall(12);
  auto* fall = manager->gameObject()->GetComponent<Fall>();
  ASSERT_NE(fall, nullptr);
  EXPECT_FLOAT_EQ(fall->ImpactVelocity, 12);
  EXPECT_TRUE(fall->Playing);
  effects->SetSprintShake(false);
  auto* shake = manager->gameObject()->GetComponent<SprintShake>();
  ASSERT_NE(shake, nullptr);
  EXPECT_FALSE(shake->Playing);
  effects->SetSprintShake(true);
  EXPECT_TRUE(shake->Loop);
  EXPECT_TRUE(shake->Playing);
  effects->SetSprintShake(false);
  EXPECT_FALSE(shake->Playing);
}

// The kick pitches up by LerpS2 to KickAngle within KickTime, then settles by smoothstep.
TEST_F(EffectsTest, FireKickShape) {
  auto* kick = manager->Create<FireKick>();
  kick->Length = 1, kick->FadeIn = 0, kick->FadeOut = 0;
  kick->KickTime = 0.2f, kick->KickAngle = 10;
  kick->Play();
  struct Sample {
    int frames;
    float up;
  } samples[] = {{5, 10 * (0.5f + 0.25f - 0.125f)}, {30, 10 * (1 - (0.25f * 3 - 2 * 0.125f))}};
  int done = 0;
  for (const auto& s : samples) {
    // The camera is not put back here, so each frame's kick replaces the last one.
    for (; done < s.frames; ++done) world().Run(1, kDt);
    EXPECT_NEAR(AngleDiff(cam()->eulerAngles().x, 0), -s.up, 2e-2) << s.frames;
  }
}

TEST_F(EffectsTest, SpringEffects) {
  Spring spring;
  spring.Setup(2, 1, 100, 4);
  float v = (-100 * 1 - 0) / 2 * kDt;
  EXPECT_NEAR(spring.Calculate(kDt), 1 + v * kDt, 1e-6);
  Spring massless;
  EXPECT_EQ(massless.Calculate(kDt), 0);

  auto* stomp = manager->Create<Stomp>();
  stomp->Length = 1, stomp->FadeIn = 0, stomp->FadeOut = 0;
  stomp->Mass = 1, stomp->Distance = 1, stomp->Strength = 100, stomp->Damping = 0;
  stomp->Play();
  Frame();
  EXPECT_NEAR(cam()->position().y, 1 + (1 - 100 * kDt * kDt), 1e-4);

  // A landing dips the camera by the spring, at most 2 x clamp01(speed / 10); none at speed 0.
  auto* fall = manager->Create<Fall>();
  fall->Length = 1, fall->FadeIn = 0, fall->FadeOut = 0;
  fall->Mass = 1, fall->Strength = 10, fall->Damping = 1, fall->Force = 50, fall->ForceFrames = 3;
  struct Case {
    float impact, maxDip;
  } cases[] = {{0, 0}, {5, 1}, {30, 2}};
  for (const auto& c : cases) {
    stomp->Stop();
    fall->ImpactVelocity = c.impact;
    fall->Play();
    float deepest = 0;
    for (int i = 0; i < 30; ++i) {
      Frame();
      deepest = std::max(deepest, 1 - cam()->position().y);
    }
    EXPECT_NEAR(fall->distanceMax(), c.maxDip, 1e-6);
    EXPECT_LE(deepest, c.maxDip + 1e-5f);
    if (c.maxDip > 0) {
      EXPECT_GT(deepest, 0.5f * c.maxDip);
    }
  }
}

// The nod pitches by Angle x sin(t x Speed) and holds the camera where it was when it began.
TEST_F(EffectsTest, NodHoldsThePlace) {
  auto* nod = manager->Create<Yes>();
  nod->Length = 2, nod->FadeIn = 0, nod->FadeOut = 0;
  nod->Angle = 5, nod->Speed = 10;
  nod->Play();
  for (int i = 1; i <= 8; ++i) {
    world().Run(1, kDt);
    cam()->set_position(cam()->position() + Vector3(0.1f, 0, 0));  // the mode would move it
    EXPECT_NEAR(AngleDiff(cam()->eulerAngles().x, 0), 5 * std::sin(i * kDt * 10), 2e-2) << i;
  }
  world().Run(1, kDt);
  EXPECT_NEAR(cam()->position().x, 0, 1e-5);
}

// Speed lines: hidden up to 5 units/s, nearer with speed up to 20 units/s, each frame a little
// depth jitter of every line and a small roll of the root; no player, no lines.
TEST_F(EffectsTest, SpeedLinesComeNearerWithSpeed) {
  auto* go = engine::GameObject::Create("SpeedLines");
  go->SetActive(false);
  auto* effect = go->AddComponent<SpeedEffect>();
  auto* root = engine::GameObject::Create("Lines");
  root->transform()->SetParent(go->transform(), false);
  auto* linesCamera = go->AddComponent<engine::Camera>();
  effect->m_RootLines = root;
  effect->m_SpeedEffectCamera = linesCamera;
  for (int i = 0; i < 3; ++i) {
    auto* line = engine::GameObject::Create("Line");
    line->transform()->SetParent(root->transform(), false);
    effect->lines.emplace_back(line->transform());
  }
  go->SetActive(true);
  world().Run(1, kDt);
  EXPECT_FALSE(root->activeSelf()) << "no player";
  EXPECT_FALSE(linesCamera->enabled());
  struct Case {
    float speed;
    bool shown;
    float rootZ;
  } cases[] = {{3, false, 0}, {5, false, 0}, {10, true, -8 + 4 * 75.0f / 375}, {20, true, -4}, {30, true, -4}, {4, false, 0}};
  for (const Case& c : cases) {
    for (int frame = 0; frame < 3; ++frame) {
      effect->UpdateLines(c.speed * c.speed);
      EXPECT_EQ(root->activeSelf(), c.shown) << c.speed;
      EXPECT_EQ(linesCamera->enabled(), c.shown) << c.speed;
      if (!c.shown) continue;
      EXPECT_NEAR(root->transform()->localPosition().z, c.rootZ, 1e-4) << c.speed;
      float roll = AngleDiff(root->transform()->localRotation().eulerAngles().z, 0);
      EXPECT_LE(std::fabs(roll), 0.5f + 1e-3f) << c.speed;
      for (auto& line : effect->lines) {
        EXPECT_GE(line->localPosition().z, 9.5f - 1e-4f);
        EXPECT_LE(line->localPosition().z, 10.5f + 1e-4f);
      }
    }
  }
}

TEST_F(EffectsTest, CameraSwitchCyclesOneActiveObject) {
  auto* go = engine::GameObject::Create("Switch");
  go->SetActive(false);
  auto* sw = go->AddComponent<CameraSwitch>();
  auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
  sw->text = label;
  for (const char* name : {"Near", "Far", "Top"}) sw->objects.emplace_back(engine::GameObject::Create(name));
  sw->currentActiveObject = 1;
  go->SetActive(true);
  EXPECT_EQ(label->text(), "Far");
  const char* expected[] = {"Top", "Near", "Far", "Top"};
  for (const char* name : expected) {
    sw->NextCamera();
    EXPECT_EQ(label->text(), name);
    for (auto& o : sw->objects) EXPECT_EQ(o->activeSelf(), o->name() == name) << o->name();
  }
}
