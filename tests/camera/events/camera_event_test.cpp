/*
 * Calls a trigger volume's enter and exit handlers directly with hand-made colliders, so no
 * physics contact is needed, and checks what the volume changes. The outcome is read from the
 * current config store, from the effects object or from a listener's counters. The fixture wakes
 * the rig before it creates the volume, and each test sets the volume's fields before the first
 * entry. Timed changes advance only when frames are run, at 0.02 s each.
 */
#include <gtest/gtest.h>

#include "camera/config/dead_config.h"
#include "camera/effects/earthquake.h"
#include "camera/effects/effect_manager.h"
#include "camera/events/camera_event.h"
#include "camera/events/camera_trigger.h"
#include "camera/modes/dead_camera_mode.h"
#include "engine/physics/collider.h"
#include "engine/serialization/type_registry.h"
#include "tests/camera/camera_rig.h"
#include "tests/camera/camera_scene_fixture.h"

using namespace Game::Character;
using engine::Vector3;

namespace {
constexpr float kDt = 0.02f;
}

// The dead camera is current (its store has "Distance" 2, "TargetOffset" and "Collision"); a volume
// and two marked bodies.
class CameraEventTest : public CameraSceneTest {
 protected:
  std::unique_ptr<camera_test::CameraRig> rig;
  DeadConfig* store = nullptr;
  CameraEvent* volume = nullptr;
  engine::Collider* first = nullptr;
  engine::Collider* second = nullptr;
  engine::Collider* unmarked = nullptr;
  engine::GameObject* effects = nullptr;

  void SetUp() override {
    CameraSceneTest::SetUp();
    rig = std::make_unique<camera_test::CameraRig>();
    auto* mode = rig->AddMode<DeadCameraMode>("Dead");
    store = rig->AddToMode<DeadConfig>(mode);
    store->set_enabled(false);
    effects = engine::GameObject::Create("Effects");
    effects->transform()->SetParent(rig->root->transform(), false);
    effects->AddComponent<CameraEffects::EffectManager>();
    rig->Wake(mode);
    auto* v = engine::GameObject::Create("Volume");
    v->AddComponent<engine::BoxCollider>()->set_isTrigger(true);
    volume = v->AddComponent<CameraEvent>();
    first = Body("First", true);
    second = Body("Second", true);
    unmarked = Body("Other", false);
  }
  void TearDown() override {
    // The rig goes before the base fixture is torn down, the reverse of the order in SetUp.
    rig.reset();
    CameraSceneTest::TearDown();
  }
  // Returns the collider, not the object, because the volume's handlers take a collider. The
  // CameraTrigger component is the mark that lets a body start the volume.
  engine::Collider* Body(const char* name, bool marked) {
    auto* go = engine::GameObject::Create(name);
    if (marked) go->AddComponent<CameraTrigger>();
    return go->AddComponent<engine::SphereCollider>();
  }
  void Frames(int n) { world().Run(n, kDt); }
  float Distance() const { return store->GetFloat("Default", "Distance"); }
};

TEST_F(CameraEventTest, SmoothRangeChangeAndRestore) {
  volume->Type = EventType::ConfigParam;
  volume->StringParam0 = "Distance";
  volume->ConfigParamValueType = Config::ConfigValue::Range;
  volume->ConfigParamFloat = 5;
  volume->SmoothFloatParams = true;
  volume->SmoothTimeout = 1;
  volume->OnTriggerEnter(*first);
  // 25 frames are 0.5 s, half of the 1 s timeout, so the value is halfway from 2 to 5: 2 + 3 x 0.5
  // = 3.5.
  Frames(25);
  EXPECT_NEAR(Distance(), 3.5f, 0.05f);
  // 51 frames in all are 1.02 s, one frame past the timeout, so rounding in the summed time cannot
  // leave the change unfinished. The value must then be exactly 5 and its tween gone.
  Frames(26);
  EXPECT_FLOAT_EQ(Distance(), 5);
  EXPECT_EQ(volume->tweenCount(), 0u);
  volume->OnTriggerExit(*first);
  // The way back is smoothed over the same 1 s, so it needs 51 frames again before the volume
  // stops running.
  Frames(51);
  EXPECT_FLOAT_EQ(Distance(), 2);
  EXPECT_FALSE(volume->running());
}

TEST_F(CameraEventTest, VectorSetAtOnceAndOnlyTheStartingBodyRestores) {
  volume->Type = EventType::ConfigParam;
  volume->StringParam0 = "TargetOffset";
  volume->ConfigParamValueType = Config::ConfigValue::Vector3;
  volume->ConfigParamVector3 = Vector3(1, 2, 3);
  volume->OnTriggerEnter(*unmarked);
  EXPECT_FALSE(volume->running());
  volume->OnTriggerEnter(*first);
  // The second body enters while the first still holds the volume. It does not take over, so its
  // exit below must leave the changed vector in place.
  volume->OnTriggerEnter(*second);
  EXPECT_EQ(store->GetVector3("Default", "TargetOffset"), Vector3(1, 2, 3));
  volume->OnTriggerExit(*second);
  EXPECT_EQ(store->GetVector3("Default", "TargetOffset"), Vector3(1, 2, 3));
  volume->OnTriggerExit(*first);
  EXPECT_EQ(store->GetVector3("Default", "TargetOffset"), Vector3(0, 0, 0));
}

// Without the exit restore, leaving restores nothing; the old value returns 3 s after the last
// entry of any collider.
TEST_F(CameraEventTest, RestoreOnTimeoutOnly) {
  volume->Type = EventType::ConfigParam;
  volume->StringParam0 = "Collision";
  volume->ConfigParamValueType = Config::ConfigValue::Bool;
  volume->ConfigParamBool = false;
  volume->RestoreOnExit = false;
  volume->RestoreOnTimeout = true;
  volume->RestoreTimeout = 3;
  volume->OnTriggerEnter(*first);
  volume->OnTriggerExit(*first);
  EXPECT_FALSE(store->GetBool("Default", "Collision"));
  Frames(50);
  volume->OnTriggerEnter(*unmarked);  // restarts the timer
  // 1 s passed before the second entry and 2.8 s pass here. That is 3.8 s after the first entry,
  // so the value would already be back if the timer had not restarted.
  Frames(140);
  EXPECT_FALSE(store->GetBool("Default", "Collision"));
  // 15 more frames make 3.1 s since the last entry, just past the 3 s timeout.
  Frames(15);
  EXPECT_TRUE(store->GetBool("Default", "Collision"));
}

TEST_F(CameraEventTest, ConfigModeAndMissingKeysAndEffects) {
  volume->Type = EventType::ConfigMode;
  volume->StringParam0 = "Default";  // already current
  volume->OnTriggerEnter(*first);
  volume->OnTriggerExit(*first);
  EXPECT_EQ(store->GetCurrentMode(), "Default");

  volume->Type = EventType::ConfigParam;
  // A key the store does not have must pass through entry and exit without an error and leave the
  // other values alone.
  volume->StringParam0 = "NoSuchKey";
  volume->OnTriggerEnter(*first);
  volume->OnTriggerExit(*first);
  EXPECT_FLOAT_EQ(Distance(), 2);

  volume->Type = EventType::Effect;
  volume->CameraEffect = CameraEffects::Type::Earthquake;
  volume->OnTriggerEnter(*first);
  // SetUp adds only the manager to this object, so finding the earthquake here shows that the
  // entry created it as well as played it.
  auto* quake = effects->GetComponent<CameraEffects::Earthquake>();
  ASSERT_NE(quake, nullptr);
  EXPECT_TRUE(quake->Playing);
}

namespace {
class VolumeListener : public engine::Behaviour {
 public:
  int entered = 0, left = 0;
  void Entered() { ++entered; }
  void Left() { ++left; }
};
}  // namespace

// A message volume sends its first message to the object when a marked body comes in and the second
// when that body leaves; an unmarked body sends nothing.
TEST_F(CameraEventTest, CustomMessagesOnEnterAndExit) {
  // Messages are sent by name, so the strings given to the volume below reach these methods only
  // through this registration. It has to come before the first entry.
  engine::RegisterType<VolumeListener>("Test.VolumeListener")
      .Method("Entered", &VolumeListener::Entered)
      .Method("Left", &VolumeListener::Left);
  auto* listener = engine::GameObject::Create("Listener")->AddComponent<VolumeListener>();
  volume->Type = EventType::CustomMessage;
  volume->StringParam0 = "Entered";
  volume->StringParam1 = "Left";
  volume->CustomObject = listener->gameObject();
  volume->OnTriggerEnter(*unmarked);
  volume->OnTriggerExit(*unmarked);
  EXPECT_EQ(listener->entered, 0);
  EXPECT_EQ(listener->left, 0);
  volume->OnTriggerEnter(*first);
  EXPECT_EQ(listener->entered, 1);
  EXPECT_EQ(listener->left, 0);
  volume->OnTriggerExit(*first);
  EXPECT_EQ(listener->left, 1);
}
