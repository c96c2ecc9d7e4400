#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "tests/engine/animation/animation_fixture.h"

using namespace engine;
using anim_test::AnimationTest;

namespace {

// One looping state whose clip walks at velocity and turns at turnRate.
std::string Walker(const char* velocity, float turnRate, bool loop = true, const char* extra = "") {
  return std::string(R"({"parameters": [{"name": "Go", "type": "Bool"}],
    "clips": [{"name": "walk", "length": 1, "loop": )") +
         (loop ? "true" : "false") + R"(, "velocity": )" + velocity + R"(, "turnRate": )" +
         std::to_string(turnRate) + R"(},
              {"name": "still", "length": 1, "loop": true}],
    "layers": [{"name": "Base", "ikPass": true,
                "states": [{"name": "Walk", "clip": "walk"}, {"name": "Stand", "clip": "still"}],
                "transitions": [{"from": "Walk", "to": "Stand", "conditions": [{"param": "Go", "mode": "If"}],
                                 "duration": 0.5, "fixedDuration": true}]}]})" +
         extra;
}

// Takes root motion itself, as a movement controller does: velocity = delta / frame time.
class MoveHandler : public Behaviour {
 public:
  void OnAnimatorMove() override {
    auto* a = GetComponent<Animator>();
    ++calls;
    lastDelta = a->deltaPosition();
    lastRootRotation = a->rootRotation();
    if (applyBuiltin) a->ApplyBuiltinRootMotion();
  }
  int calls = 0;
  bool applyBuiltin = false;
  Vector3 lastDelta;
  Quaternion lastRootRotation;
};

// Overrides no hook.
class QuietBehaviour : public Behaviour {};

class IKHandler : public Behaviour {
 public:
  void OnAnimatorIK(int layer) override {
    auto* a = GetComponent<Animator>();
    layers.push_back(layer);
    weightSeenAtStart = a->GetIKPositionWeight(AvatarIKGoal::LeftHand);
    a->SetIKPosition(AvatarIKGoal::LeftHand, {1, 2, 3});
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.75f);
    a->SetIKRotation(AvatarIKGoal::LeftHand, Quaternion::Euler(0, 90, 0));
    a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 2.0f);
    a->SetIKHintPosition(AvatarIKHint::LeftElbow, {0, 1, 0});
    a->SetIKHintPositionWeight(AvatarIKHint::LeftElbow, 1);
    a->SetLookAtWeight(1, 0.2f, 2.5f, 0, 0.5f);
    a->SetLookAtPosition({0, 1.5f, 10});
  }
  std::vector<int> layers;
  float weightSeenAtStart = -1;
};

}  // namespace

TEST_F(AnimationTest, RootMotionMovesTheObjectAlongItsFacing) {
  Animator* a = Animated(Controller(Walker("[0, 0, 2]", 0)));
  Transform* t = a->transform();
  t->set_rotation(Quaternion::Euler(0, 90, 0));  // facing +x
  Frames(4);
  EXPECT_NEAR(t->position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(t->position().z, 0.0f, 1e-5f);
  EXPECT_NEAR(a->deltaPosition().x, 0.25f, 1e-5f);
  EXPECT_NEAR(a->velocity().x, 2.0f, 1e-4f);

  // Without applyRootMotion the deltas are still reported but nothing moves.
  a->set_applyRootMotion(false);
  Frames(2);
  EXPECT_NEAR(t->position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(a->deltaPosition().x, 0.25f, 1e-5f);
}

TEST_F(AnimationTest, RootMotionTurnsAndWalksAnArc) {
  // 90 degrees per second for one second while walking 2 m/s: a quarter circle of radius 4/pi.
  Animator* a = Animated(Controller(Walker("[0, 0, 2]", 90)));
  Transform* t = a->transform();
  Frames(8);
  EXPECT_NEAR(t->eulerAngles().y, 90.0f, 1e-3f);
  float r = 4.0f / Mathf::PI;
  EXPECT_NEAR(t->position().x, r, 0.01f);
  EXPECT_NEAR(t->position().z, r, 0.01f);
  EXPECT_NEAR(a->angularVelocity().y, Mathf::PI / 2, 1e-4f);
}

TEST_F(AnimationTest, AClipThatDoesNotLoopStopsMovingAtItsEndAndSpeedScalesMotion) {
  Animator* a = Animated(Controller(Walker("[0, 0, 1]", 0, false)));
  Transform* t = a->transform();
  a->set_speed(2);
  Frames(6);  // the 1 s clip ends after 4 frames at speed 2
  EXPECT_NEAR(t->position().z, 1.0f, 1e-5f);
  EXPECT_EQ(a->deltaPosition(), Vector3::zero());
}

TEST_F(AnimationTest, RootMotionBlendsAcrossATransition) {
  Animator* a = Animated(Controller(Walker("[0, 0, 4]", 0)));
  Transform* t = a->transform();
  Frame();
  a->SetBool("Go", true);
  Frame();  // 0.5 s transition to a still state starts; this frame still walks fully
  float z0 = t->position().z;
  EXPECT_NEAR(z0, 1.0f, 1e-5f);
  Frames(4);  // weights of the walk: 1, 0.75, 0.5, 0.25
  EXPECT_NEAR(t->position().z - z0, 0.5f * (1 + 0.75f + 0.5f + 0.25f), 1e-5f);
  Frame();
  EXPECT_NEAR(a->deltaPosition().z, 0.0f, 1e-6f);
}

TEST_F(AnimationTest, AnOnAnimatorMoveHandlerTakesOverRootMotion) {
  Animator* a = Animated(Controller(Walker("[0, 0, 2]", 90)));
  auto* h = a->gameObject()->AddComponent<MoveHandler>();
  Transform* t = a->transform();
  Frame();
  EXPECT_EQ(h->calls, 1);
  EXPECT_EQ(t->position(), Vector3::zero());  // not applied by the animator
  EXPECT_NEAR(h->lastDelta.magnitude(), 0.25f, 1e-5f);
  EXPECT_NEAR(h->lastRootRotation.eulerAngles().y, 11.25f, 1e-3f);
  EXPECT_NEAR(a->rootPosition().magnitude(), 0.25f, 1e-5f);

  h->applyBuiltin = true;
  Frame();
  EXPECT_NEAR(t->position().magnitude(), 0.25f, 1e-5f);
  EXPECT_NEAR(t->eulerAngles().y, 11.25f, 1e-3f);

  // A disabled handler does not count: the animator applies root motion again.
  h->applyBuiltin = false;
  h->set_enabled(false);
  Frame();
  EXPECT_EQ(h->calls, 2);
  EXPECT_NEAR(t->eulerAngles().y, 22.5f, 1e-3f);
}

// Objects found without an OnAnimatorMove handler are not looked through every frame: a handler
// added later, or one enabled again, must still take over.
TEST_F(AnimationTest, AHandlerAddedOrEnabledLaterTakesOverRootMotion) {
  Animator* a = Animated(Controller(Walker("[0, 0, 2]", 0)));
  a->gameObject()->AddComponent<QuietBehaviour>();
  Transform* t = a->transform();
  Frames(2);
  EXPECT_NEAR(t->position().z, 0.5f, 1e-5f);
  auto* h = a->gameObject()->AddComponent<MoveHandler>();
  struct Case {
    const char* what;
    bool enabled;
    int calls;
    float z;
  } cases[] = {
      {"added", true, 1, 0.5f},
      {"disabled", false, 1, 0.75f},
      {"disabled still", false, 1, 1.0f},
      {"enabled again", true, 2, 1.0f},
  };
  for (const Case& c : cases) {
    h->set_enabled(c.enabled);
    Frame();
    EXPECT_EQ(h->calls, c.calls) << c.what;
    EXPECT_NEAR(t->position().z, c.z, 1e-5f) << c.what;
  }
}

TEST_F(AnimationTest, ARigidBodyTakesBuiltInRootMotion) {
  // Dynamic: the motion becomes its velocity; the fall it already has is kept.
  Animator* a = Animated(Controller(Walker("[0, 0, 2]", 0)));
  auto* body = a->gameObject()->AddComponent<Rigidbody>();
  body->set_useGravity(false);
  body->set_velocity({0, -3, 0});
  Frame();
  EXPECT_NEAR(body->velocity().z, 2.0f, 1e-4f);
  EXPECT_NEAR(body->velocity().y, -3.0f, 1e-4f);
  EXPECT_NEAR(a->transform()->position().z, 0.0f, 1e-5f);  // the body, not the animator, moves it

  // Kinematic: moved there by the next physics step.
  Animator* k = Animated(Controller(Walker("[0, 0, 2]", 0)), "Lift");
  auto* kb = k->gameObject()->AddComponent<Rigidbody>();
  kb->set_isKinematic(true);
  Frame();
  Frame();
  EXPECT_NEAR(k->transform()->position().z, 0.25f, 1e-4f);
}

TEST_F(AnimationTest, TheIKPassRecordsGoalsPerLayerWithIKAndStartsFromZeroWeights) {
  Animator* a = Animated(Controller(Walker("[0, 0, 0]", 0, true, "")));
  auto* ik = a->gameObject()->AddComponent<IKHandler>();
  Frames(2);
  EXPECT_EQ(ik->layers, (std::vector<int>{0, 0}));
  EXPECT_FLOAT_EQ(ik->weightSeenAtStart, 0.0f);
  EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.75f);
  EXPECT_FLOAT_EQ(a->GetIKRotationWeight(AvatarIKGoal::LeftHand), 2.0f);  // recorded as given
  EXPECT_EQ(a->GetIKRotation(AvatarIKGoal::LeftHand), Quaternion::Euler(0, 90, 0));
  EXPECT_FLOAT_EQ(a->GetIKHintPositionWeight(AvatarIKHint::LeftElbow), 1.0f);
  EXPECT_EQ(a->lookAtPosition(), Vector3(0, 1.5f, 10));
  EXPECT_FLOAT_EQ(a->lookAtWeights().bodyWeight, 0.2f);
  EXPECT_FLOAT_EQ(a->lookAtWeights().headWeight, 2.5f);

  // A layer without the IK pass gets no call.
  Animator* b = Animated(Example(), "Other");
  auto* ik2 = b->gameObject()->AddComponent<IKHandler>();
  Frame();
  EXPECT_EQ(ik2->layers, (std::vector<int>{0}));
}

TEST_F(AnimationTest, BoneTransformsComeFromTheAvatarAndAreFoundAgainAfterRebind) {
  Animator* a = Animated(Example());
  GameObject* rig = GameObject::Create("metarig");
  rig->transform()->SetParent(a->transform(), false);
  GameObject* hips = GameObject::Create("hips");
  hips->transform()->SetParent(rig->transform(), false);
  GameObject* head = GameObject::Create("head");
  head->transform()->SetParent(hips->transform(), false);
  a->set_avatar(Avatar::LoadFromText(R"({"name": "Rig", "bones": {"Hips": "metarig/hips", "Head": "head"}})"));
  ASSERT_TRUE(a->isHuman());
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Hips), hips->transform());
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Head), head->transform());
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftToes), nullptr);

  // The rig is swapped: bones are looked up once, so the old ones stay until a rebind.
  rig->transform()->SetParent(nullptr);
  GameObject* rig2 = GameObject::Create("metarig");
  rig2->transform()->SetParent(a->transform(), false);
  GameObject* hips2 = GameObject::Create("hips");
  hips2->transform()->SetParent(rig2->transform(), false);
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Hips), hips->transform());
  a->Rebind();
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Hips), hips2->transform());
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Head), nullptr);

  EXPECT_EQ(Avatar::LoadFromText(R"({"bones": {"Tail": "tail"}})"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "unknown bone \"Tail\""), 1);
}
