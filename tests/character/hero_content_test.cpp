// The hero's template and animator controller as content: what the controller and the other
// parts of the body rely on, and the faults a loader must refuse.
#include <set>
#include <string>

#include "engine/animation/animator_controller.h"
#include "engine/content/object_document.h"
#include "engine/serialization/json.h"
#include "tests/character/movement_fixture.h"

namespace movement_test {
namespace {

using engine::AnimatorControllerParameterType;
using Type = AnimatorControllerParameterType;

// One expected parameter of the animator controller. The name is hashed for the lookup and also
// printed on failure, so the broken row can be read straight from the test output.
struct ParamCase {
  const char* name;
  Type type;
};

// Every parameter the movement controller, the player, the powers, the super kick and the
// combat NPCs' animation layer write.
const ParamCase kParameters[] = {
    {"Flying", Type::Bool},       {"NearWall", Type::Bool},          {"Gliding", Type::Bool},
    {"Strafe", Type::Bool},       {"StrafeDir", Type::Float},        {"Forward", Type::Float},
    {"IsOnWater", Type::Bool},    {"Sprint", Type::Bool},            {"IsFlying", Type::Bool},
    {"GroundedSpeedMultiplier", Type::Float},                        {"IsMoving", Type::Bool},
    {"Turn", Type::Float},        {"Crouch", Type::Bool},            {"Reset", Type::Trigger},
    {"Die", Type::Trigger},       {"OnGround", Type::Bool},          {"Jump", Type::Float},
    {"ClimbLow", Type::Trigger},  {"ClimbMedium", Type::Trigger},    {"ClimbHigh", Type::Trigger},
    {"JumpLeg", Type::Float},     {"DoSmash", Type::Bool},           {"DoMelee", Type::Bool},
    {"Melee", Type::Int},         {"MeleeWeaponType", Type::Int},    {"MeleeWeaponAttackSpeed", Type::Float},
    {"RangedWeaponShoot", Type::Bool},                               {"RangedWeaponType", Type::Int},
    {"RangedWeaponRecharge", Type::Bool},                            {"GetIn", Type::Trigger},
    {"GetOut", Type::Trigger},    {"StartInCar", Type::Trigger},     {"JumpOut", Type::Bool},
    {"ForceGet", Type::Bool},     {"DeadInCar", Type::Bool},         {"CharacterLeftFromVehicle", Type::Bool},
    {"VehicleType", Type::Int},   {"ShootRopeFly", Type::Trigger},   {"ShootRopeDrag", Type::Trigger},
    {"RopeFail", Type::Trigger},  {"UseSuperheroLandings", Type::Bool},
    {"DoAbility", Type::Trigger}, {"ShootSpeed", Type::Float},
};

// The check runs both ways. The loop proves that each row exists with its kind, and the final size
// comparison proves that the controller has no parameter the table lacks.
TEST_F(MovementTest, TheHerosControllerHoldsEveryParameterWithItsKind) {
  auto c = engine::RuntimeAnimatorController::Load(std::string(GAME_DATA_DIR) + "/animation/Hero.json");
  ASSERT_TRUE(c);
  const auto* def = c->definition();
  for (const auto& p : kParameters) {
    int i = def->FindParameter(engine::Animator::StringToHash(p.name));
    // This must stop the test rather than just record a failure: the index is cast to size_t
    // below, so a negative "not found" would become a huge index into the vector.
    ASSERT_GE(i, 0) << p.name;
    EXPECT_EQ(def->parameters[static_cast<size_t>(i)].type, p.type) << p.name;
  }
  // Adding a parameter to Hero.json therefore needs a row in the table as well. The rows must stay
  // distinct, because a repeated name would still be found by the loop but would throw this count
  // off.
  EXPECT_EQ(def->parameters.size(), std::size(kParameters));
}

// States are looked up by name on the base layer only, while events are gathered from the clips of
// the whole controller, whichever state plays them.
TEST_F(MovementTest, TheHerosControllerHoldsTheNamedStatesAndTheClipEventsOfTheHooks) {
  auto c = engine::RuntimeAnimatorController::Load(std::string(GAME_DATA_DIR) + "/animation/Hero.json");
  ASSERT_TRUE(c);
  const auto& base = c->definition()->layers.at(0);
  // defaultState is an index into the layer's states. With at(), a value out of range, including a
  // negative one turned huge by the cast, throws and fails the test instead of reading past the
  // vector.
  EXPECT_EQ(base.states.at(static_cast<size_t>(base.defaultState)).name, "Grounded");
  EXPECT_TRUE(base.iKPass);
  std::set<std::string> states;
  for (const auto& s : base.states) states.insert(s.name);
  for (const char* name : {"Grounded", "Airborne", "Crouching", "Strafing", "RopeDrag", "Fail", "Dead", "WallClimb",
                           "Fly", "Glide", "SuperheroLanding", "SuperKick", "Smash", "GetIn", "GetOut"})
    EXPECT_TRUE(states.count(name)) << name;
  // A multiset keeps repeated function names, which the exact count at the end depends on; a plain
  // set would report 1 for ClimbStart however many clips raise it.
  std::multiset<std::string> events;
  for (const auto& clip : c->definition()->clips)
    for (const auto& e : clip->events()) events.insert(e.functionName);
  for (const char* method : {"ClimbStart", "ClimbEnd", "Smash", "StartTweak", "ExitAnimStart", "ExitAnimEnd"})
    EXPECT_TRUE(events.count(method)) << method;
  // The loop above is content with a single ClimbStart. This line also catches one climb clip
  // losing its event while the other two keep theirs.
  EXPECT_EQ(events.count("ClimbStart"), 3u);  // low, medium and high climbs
}

TEST_F(MovementTest, TheTemplateCarriesTheBodyAndTheControllerDefaults) {
  Hero h = Spawn();
  // A failed spawn ends the test here, since everything below reads through the hero's pointers.
  ASSERT_TRUE(h.go);
  EXPECT_EQ(h.go->tag(), "Player");
  EXPECT_EQ(engine::LayerMask::LayerToName(h.go->layer()), "Character");
  ASSERT_TRUE(h.capsule());
  EXPECT_FLOAT_EQ(h.controller->originalHeight, 1.8f);
  // 0.9 is half of the 1.8 height, so a capsule of that height has its lowest point at the
  // object's origin.
  EXPECT_EQ(h.capsule()->center(), Vector3(0, 0.9f, 0));
  EXPECT_FLOAT_EQ(h.body()->mass(), 70);
  ASSERT_TRUE(h.animator());
  EXPECT_EQ(h.animator()->gameObject(), h.go);
  EXPECT_TRUE(h.animator()->isInitialized());
  ASSERT_TRUE(h.controller->CharacterModel);
  EXPECT_EQ(h.controller->CharacterModel->name(), "Model");

  // The document's values are the constructor defaults.
  AnimationController d;
  const AnimationController& c = *h.controller;
  // Comparing with a freshly built controller instead of literals ties the two sources together: a
  // value changed in the class but not in the template, or the reverse, fails on its own line.
  // EXPECT_EQ allows no rounding difference.
  EXPECT_EQ(c.jumpPower, d.jumpPower);
  EXPECT_EQ(c.airSpeed, d.airSpeed);
  EXPECT_EQ(c.airControl, d.airControl);
  EXPECT_EQ(c.MaxFallSpeed, d.MaxFallSpeed);
  EXPECT_EQ(c.jumpToFallSpeed, d.jumpToFallSpeed);
  EXPECT_EQ(c.glide.fallToGlideSpeed, d.glide.fallToGlideSpeed);
  EXPECT_EQ(c.moveToSprintMultiplier, d.moveToSprintMultiplier);
  EXPECT_EQ(c.advancedSettings.crouchHeightFactor, d.advancedSettings.crouchHeightFactor);
  EXPECT_EQ(c.advancedSettings.FlyHeightFactor, d.advancedSettings.FlyHeightFactor);
  EXPECT_EQ(c.advancedSettings.jumpRepeatDelayTime, d.advancedSettings.jumpRepeatDelayTime);
  EXPECT_EQ(c.advancedSettings.autoTurnThresholdAngle, d.advancedSettings.autoTurnThresholdAngle);
  EXPECT_EQ(c.advancedSettings.IdlelookAtWeights.headWeight, d.advancedSettings.IdlelookAtWeights.headWeight);
  EXPECT_EQ(c.SmashOffset, d.SmashOffset);
  // Both materials are asserted before their friction is read, as a null one would be dereferenced
  // two lines further down.
  ASSERT_TRUE(c.advancedSettings.zeroFrictionMaterial);
  ASSERT_TRUE(c.advancedSettings.highFrictionMaterial);
  EXPECT_EQ(c.advancedSettings.zeroFrictionMaterial->dynamicFriction, 0);
  EXPECT_EQ(c.advancedSettings.highFrictionMaterial->dynamicFriction, 1);
  int ground = engine::LayerMask::GetMask({"Default", "Terrain", "SimpleStaticObject", "ComplexStaticObject"});
  EXPECT_EQ(c.advancedSettings.GroundLayerMask, ground);
  ASSERT_TRUE(c.SurfaceSensor);
  // The sensor's mask must be exactly the ground mask plus the Water bit. A layer added to the
  // ground has to be added to the sensor too, or this comparison fails.
  EXPECT_EQ(c.SurfaceSensor->SurfaceLayerMask, ground | engine::LayerMask::GetMask({"Water"}));
}

// One faulty document. The name becomes the suffix of the generated test, and mentions is a piece
// of text that the error has to contain so that the reader can find the faulty field.
struct BadDocCase {
  const char* name;
  const char* doc;
  const char* mentions;
};

class BadAnimatorDocTest : public MovementTest, public ::testing::WithParamInterface<BadDocCase> {};

TEST_P(BadAnimatorDocTest, IsRefusedWholeWithTheFileAndThePlace) {
  const BadDocCase& c = GetParam();
  std::string err;
  // The documents have to be well-formed JSON, because the faults under test lie in their content.
  // A typo in the syntax stops at the assertion below and never reaches the build.
  auto json = engine::ParseJson(c.doc, err);
  ASSERT_TRUE(json) << err;
  engine::ObjectDocumentBuild build("Prefabs/Broken.template.json");
  // ApplyFields runs only if AddRoot succeeded, so a case may be refused at either stage; the test
  // asks only that the two together fail.
  bool ok = build.AddRoot(*json) && build.ApplyFields();
  EXPECT_FALSE(ok);
  EXPECT_NE(build.error().find("Prefabs/Broken.template.json"), std::string::npos) << build.error();
  EXPECT_NE(build.error().find(c.mentions), std::string::npos) << build.error();
  // A refused build hands over nothing, not even the objects it managed to create before the fault
  // was found.
  EXPECT_TRUE(build.Release().empty());
}

// The lambda at the end turns each case's name into a test name, so names must be unique and made
// of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAnimatorDocTest,
    ::testing::Values(
        BadDocCase{"MissingController",
                   R"({"name": "X", "components": [{"$type": "Animator", "controller": "animation/NoSuchController"}]})",
                   "controller"},
        BadDocCase{"PathOutsideTheContent",
                   R"({"name": "X", "components": [{"$type": "Animator", "controller": "../etc/passwd"}]})",
                   "controller"},
        BadDocCase{"WrongFieldKind",
                   R"({"name": "X", "components": [{"$type": "AnimationController", "jumpPower": "high"}]})",
                   "jumpPower"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, ABodyWithoutACapsuleIsReportedAndWithoutAnAnimatorDoesNotMove) {
  auto* go = engine::GameObject::Create("Crate");
  go->AddComponent<engine::Rigidbody>();
  go->AddComponent<engine::BoxCollider>();
  auto* c = go->AddComponent<AnimationController>();
  c->Initialization();
  // Exactly one error is expected, and it begins with the object's name, which is how a faulty
  // object is found in the log.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Crate collider cannot be cast to CapsuleCollider"), 1);
  EXPECT_FALSE(c->capsule);
  // The input asks for both walking and jumping, so the zero forward amount and the unchanged Move
  // state below show that the call was ignored, not that there was nothing to do.
  AnimationController::Input in;
  in.camMove = Vector3(0, 0, 1);
  in.jump = true;
  c->Move(in);  // no animator: nothing happens
  EXPECT_EQ(c->GetForwardAmount(), 0);
  EXPECT_EQ(c->CurAnimState(), AnimState::Move);
}

}  // namespace
}  // namespace movement_test
