// The super kick's gates and its effect on each kind of target, on real physics.
#include <algorithm>

#include "character/install.h"
#include "character/super_kick.h"
#include "core/props/pseudo_dynamic_object.h"
#include "engine/content/engine_types.h"
#include "engine/content/resources.h"
#include "engine/input/virtual_input.h"
#include "tests/character/human_fixture.h"
#include "tests/character/movement_fixture.h"
#include "tests/combat/npc_fixture.h"
#include "tests/vehicles/test_car.h"
#include "contracts/ragdoll_mark.h"
#include "vehicles/drivable_motorcycle.h"
#include "vehicles/install.h"

namespace {

using engine::Vector3;

// Checks when a super kick may start, what it costs and how it throws crates, props, people, NPCs,
// ragdolls and vehicles. One fixture loads the hero prefab and gives it a separate kick volume, so
// targets are picked up by real trigger contacts; the other builds on the NPC scene and hands the
// target straight to the kick. Either way the push reaches a body during the physics step after
// MainKickBehaviour, so tests take the velocity before and after that step or read it once the
// step is done. The in-kick flag is static and shared by all tests, which is why both fixtures
// clear it on tear-down.
class SuperKickTest : public HumanTest {
 protected:
  void BuildScene() override {
    engine::LayerMask::ResetLayerNames();
    engine::RegisterEngineTypes();
    character::Install();
    ASSERT_TRUE(PhysicsSettings::Load());
    HumanTest::BuildScene();
    Ground();
    auto* templ = engine::Resources::Load<engine::GameObject>("Prefabs/Hero");
    ASSERT_NE(templ, nullptr);
    hero = engine::Instantiate(templ, Vector3::zero(), engine::Quaternion::identity());
    player = hero->AddComponent<Player>();
    controller = hero->GetComponent<AnimationController>();
    controller->Initialization();
    // A full 100 makes the price of a kick easy to read and leaves the stamina gate open unless a
    // test lowers it.
    player->stats.stamina.Max = 100;
    player->stats.stamina.Current = 100;
    driver = hero->AddComponent<movement_test::Driver>();
    driver->controller = controller;
    driver->input.lookPos = {0, 1.5f, 10};
    // The kick volume in front of the hero: a trigger on its own kinematic body.
    auto* volume = engine::GameObject::Create("KickVolume");
    volume->transform()->set_position({0, 1.2f, 2});  // clear of the ground
    // Centred at y 1.2 and z 2, the box spans y from 0.2 to 2.2 and z from 0.5 to 3.5, so a crate
    // at z = 2 is well inside it.
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->set_size({2, 2, 3});
    box->set_isTrigger(true);
    volume->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
    kick = volume->AddComponent<SuperKick>();
    kick->animationController = controller;
    kick->player = player;
    kick->CharacterLayerIndex = Layer("Character");
    kick->SmallDynamicLayerIndex = Layer("SmallDynamic");
    kick->BigDynamicLayerIndex = Layer("BigDynamic");
    button = engine::GameObject::Create("KickButton");
    // Hidden at the start, so a button that shows later was switched on by the kick.
    button->SetActive(false);
    kick->SuperKickButton = button;
  }
  void TearDown() override {
    // The flag is static and would otherwise carry over into the next test, where a kick would
    // seem to be under way already.
    SuperKick::isInKickState = false;
    HumanTest::TearDown();
  }
  // A box on a layer; a body of that mass unless the mass is 0 (a static prop).
  engine::GameObject* Crate(const char* layer, Vector3 at, float mass) {
    auto* go = engine::GameObject::Create("Crate");
    go->set_layer(Layer(layer));
    go->transform()->set_position(at);
    go->AddComponent<engine::BoxCollider>()->set_size({0.8f, 0.8f, 0.8f});
    // With mass 0 there is no Rigidbody at all, so callers must not ask such a crate for one.
    if (mass > 0) go->AddComponent<engine::Rigidbody>()->set_mass(mass);
    return go;
  }
  static void PressKick() { engine::VirtualInput::SetButtonDown(SuperKick::SuperKickAxisName); }
  static void ReleaseKick() { engine::VirtualInput::SetButtonUp(SuperKick::SuperKickAxisName); }

  // BuildScene fills these. Its ASSERT lines return from BuildScene alone, so after a failed load
  // they can still be null.
  engine::GameObject* hero = nullptr;
  Player* player = nullptr;
  AnimationController* controller = nullptr;
  movement_test::Driver* driver = nullptr;
  SuperKick* kick = nullptr;
  engine::GameObject* button = nullptr;
};

// Each value but Open breaks exactly one condition, so a refusal can be traced to that condition.
enum class Gate { Open, FarAway, Airborne, Stamina49, CoolingDown };
struct GateCase {
  const char* name;
  Gate gate;
  bool able;
};

class SuperKickGateTest : public SuperKickTest, public ::testing::WithParamInterface<GateCase> {};

// The crate is first given 20 steps to be noticed by the volume, then the gate under test is
// closed and one more step lets the kick update its answer.
TEST_P(SuperKickGateTest, TheButtonShowsOnlyWhileEveryConditionHolds) {
  const GateCase& c = GetParam();
  auto* crate = Crate("SmallDynamic", {0, 0.4f, 2}, 20);
  // One point short of the 50 that a kick takes.
  if (c.gate == Gate::Stamina49) player->stats.stamina.Current = 49;
  Steps(20);
  if (c.gate == Gate::FarAway) {
    // Beyond 5 m while still inside a stretched volume: dropped.
    kick->transform()->set_position({0, 1.2f, 5.5f});
    // Centred at z = 5.5 and 10 m long, the box reaches from 0.5 to 10.5. The crate at z = 6 is
    // therefore inside it but more than 5 m from the hero at the origin, which leaves distance as
    // the reason for the refusal.
    kick->GetComponent<engine::BoxCollider>()->set_size({2, 2, 10});
    // Kinematic, so the crate stays exactly where it is put during the steps that follow.
    crate->GetComponent<engine::Rigidbody>()->set_isKinematic(true);
    crate->transform()->set_position({0, 0.4f, 6});
    Steps(5);
  }
  if (c.gate == Gate::Airborne) {
    driver->jumpOnce = true;
    // 0.1 s after the jump the hero is still off the ground.
    Steps(5);
  }
  // A full second cannot run out in the single 0.02 s step before the check.
  if (c.gate == Gate::CoolingDown) kick->kickTimer = 1;
  Steps(1);
  EXPECT_EQ(kick->isAbleToKick, c.able);
  EXPECT_EQ(button->activeSelf(), c.able);
  // Dropped at each physics step while beyond 5 m, even though the volume still holds it.
  if (c.gate == Gate::FarAway) {
    EXPECT_FALSE(kick->isEnoughClose);
  }
}

// The case name becomes the test's suffix, so it has to be unique in the list and made of letters
// and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Gates, SuperKickGateTest,
                         ::testing::Values(GateCase{"Open", Gate::Open, true},
                                           GateCase{"FarAway", Gate::FarAway, false},
                                           GateCase{"Airborne", Gate::Airborne, false},
                                           GateCase{"Stamina49", Gate::Stamina49, false},
                                           GateCase{"CoolingDown", Gate::CoolingDown, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the whole route from the button, through the stamina payment and the delay, to the launch.
// The tests of single targets skip that route and call MainKickBehaviour directly.
TEST_F(SuperKickTest, AKickCostsStaminaLaunchesHalfASecondLaterAndCoolsDownForThreeSeconds) {
  auto* crate = Crate("BigDynamic", {0, 1, 2}, 1500);
  crate->GetComponent<engine::Rigidbody>()->set_useGravity(false);  // clear of the ground
  Steps(20);
  ASSERT_TRUE(kick->isAbleToKick);
  // The virtual button goes down within the frame the kick reads it.
  PressKick();
  kick->KickProcessing();
  ReleaseKick();
  EXPECT_TRUE(SuperKick::isInKickState);
  EXPECT_FLOAT_EQ(player->stats.stamina.Current, 50);
  EXPECT_NEAR(kick->kickTimer, 3, 0.05f);
  auto* body = crate->GetComponent<engine::Rigidbody>();
  // 20 steps are 0.4 s, short of the half-second delay; the 8 after them bring it to 0.56 s, just
  // past the launch.
  Steps(20);
  EXPECT_LT(body->velocity().magnitude(), 0.5f);  // not yet
  Steps(8);
  EXPECT_FALSE(SuperKick::isInKickState);
  // (700 forward + 250 up) x mass x 1.5 for one 0.02 s step, whatever the mass.
  EXPECT_GT(body->velocity().z, 15);
  // With multiplier 1.5 the step gives 700 x 1.5 x 0.02 = 21 m/s forward and 250 x 1.5 x 0.02 =
  // 7.5 m/s up. The bounds of 15 and 3 sit well under that, as a few more steps have run since the
  // launch.
  EXPECT_GT(body->velocity().y, 3);
  Steps(5);
  EXPECT_FALSE(kick->isAbleToKick);  // cooling down (and the crate has flown)
}

struct KindCase {
  const char* name;
  const char* layer;
  float mass;
  float multiplier;
};

class SuperKickKindTest : public SuperKickTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SuperKickKindTest, TheKickLaunchesEachKindWithItsMultiplierWhateverItsMass) {
  const KindCase& c = GetParam();
  // Held clear of the ground: the push's turn would otherwise throw it against the floor.
  auto* crate = Crate(c.layer, {0, 1, 2}, c.mass);
  // Mass 0 stands for a prop without a body of its own; it gets one when it is kicked.
  PseudoDynamicObject* prop = c.mass == 0 ? crate->AddComponent<PseudoDynamicObject>() : nullptr;
  if (!prop) crate->GetComponent<engine::Rigidbody>()->set_useGravity(false);
  Steps(20);
  ASSERT_TRUE(kick->isAbleToKick);
  // Set by hand so that the result does not depend on what the volume picked.
  kick->targetCollider = crate->GetComponent<engine::Collider>();
  kick->MainKickBehaviour();
  // Fetched after the kick because the prop has no body to return before it.
  engine::Rigidbody* body = prop ? prop->Body() : crate->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr) << "the prop turned dynamic";
  Vector3 before = body->velocity();
  Steps(1);
  Vector3 dv = body->velocity() - before;
  // The prop's body did not exist when gravity was switched off for the others, so if it falls,
  // one step of gravity, about 0.196 m/s, is taken off the expected rise.
  float gravity = body->useGravity() ? 9.81f * 0.02f : 0;
  EXPECT_NEAR(dv.z, 700 * c.multiplier * 0.02f, 0.1f * c.multiplier) << c.name;
  EXPECT_NEAR(dv.y, 250 * c.multiplier * 0.02f - gravity, 0.1f * c.multiplier) << c.name;
}

// The 200 and 3000 bodies share a layer and a multiplier and must both gain 21 m/s forward, which
// shows that the push is scaled by mass.
INSTANTIATE_TEST_SUITE_P(Kinds, SuperKickKindTest,
                         ::testing::Values(KindCase{"StaticProp", "SmallDynamic", 0, 1.5f},
                                           KindCase{"LightLooseBody", "BigDynamic", 200, 1.5f},
                                           KindCase{"HeavyLooseBody", "BigDynamic", 3000, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SuperKickTest, APersonKickedGoesDownTakesTheDamageAndItsHipsFly) {
  Human* person = MakeBody({0, 0.9f, 2});
  // 300 leaves the person alive after the 100 damage, so going down is the effect of the kick and
  // not of death.
  person->Health.Max = person->Health.Current = 300;
  Steps(20);
  kick->targetCollider = person->GetComponent<engine::Collider>();
  // Read right before the kick, so a change of health during the 20 steps does not count as
  // damage.
  float health = person->Health.Current;
  kick->MainKickBehaviour();
  EXPECT_TRUE(KnockedDown(person));
  EXPECT_FLOAT_EQ(person->Health.Current, health - 100);
  auto* hips = person->CurrentRagdoll()->GetComponentInChildren<engine::Rigidbody>();
  Steps(1);
  // The human multiplier is 5: 700 x 5 x 0.02 = 70 m/s forward.
  EXPECT_GT(hips->velocity().z, 50);
}

TEST_F(SuperKickTest, TheHerosKickVolumeTakesWhatStandsInFrontButNeverWallsAndMovesWithTheHero) {
  // The hand-made volume shares the button and the static flag with the hero's own one and would
  // blur the results if it stayed active.
  kick->gameObject()->SetActive(false);  // the template's own volume only
  engine::Transform* volume = hero->transform()->Find("SuperKick");
  ASSERT_NE(volume, nullptr);
  auto* own = volume->GetComponent<SuperKick>();
  ASSERT_NE(own, nullptr);
  EXPECT_FALSE(own->enabled()) << "switched on by its ability";
  EXPECT_EQ(own->CharacterLayerIndex, Layer("Character"));
  EXPECT_EQ(own->SmallDynamicLayerIndex, Layer("SmallDynamic"));
  EXPECT_EQ(own->BigDynamicLayerIndex, Layer("BigDynamic"));
  // The button is supplied before the component is switched on, so it is in place from the first
  // update.
  own->SuperKickButton = button;
  own->set_enabled(true);
  // A wall just ahead, inside the volume.
  auto* wall = Crate("ComplexStaticObject", {0, 1, 1.5f}, 0);
  wall->GetComponent<engine::BoxCollider>()->set_size({3, 2, 0.3f});
  Steps(10);
  EXPECT_EQ(own->targetCollider.get(), nullptr) << "a wall is no target, nor the hero itself";
  EXPECT_FALSE(button->activeSelf());
  engine::Object::Destroy(wall);
  // Nor is another volume: a sensor on the character layer.
  auto* sensor = Crate("Character", {0, 1, 1.5f}, 0);
  sensor->GetComponent<engine::BoxCollider>()->set_isTrigger(true);
  sensor->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
  Steps(5);
  EXPECT_EQ(own->targetCollider.get(), nullptr) << "a trigger is no target";
  // The sensor is still standing here, so this also shows that a rejected collider does not keep a
  // proper target from being taken.
  auto* crate = Crate("SmallDynamic", {0, 0.4f, 1.5f}, 20);
  Steps(5);
  EXPECT_EQ(own->targetCollider.get(), crate->GetComponent<engine::Collider>());
  EXPECT_TRUE(button->activeSelf());
  // The volume rides with the hero and lets the crate go.
  hero->transform()->set_position({10, 0, 0});
  Steps(5);
  EXPECT_NEAR(volume->position().x, 10, 0.01f);
  EXPECT_EQ(own->targetCollider.get(), nullptr);
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(SuperKickTest, AnUnknownLayerIsReportedAndAMissingTargetEndsTheKick) {
  auto* thing = Crate("Default", {0, 0.4f, 2}, 10);
  Steps(5);
  // Raised by hand, since a kick without a target must still lower it; left up, it would keep the
  // hero in the kick state.
  SuperKick::isInKickState = true;
  kick->targetCollider = nullptr;
  kick->MainKickBehaviour();
  EXPECT_FALSE(SuperKick::isInKickState);
  // The Default layer matches none of the three indices given to the kick, so the call ends in the
  // error, which carries the object's name.
  kick->targetCollider = thing->GetComponent<engine::Collider>();
  kick->MainKickBehaviour();
  ASSERT_FALSE(errors_.empty());
  EXPECT_EQ(errors_.back(), "Try to kick an unknown layer! Crate");
}

}  // namespace

// ---- the kick on the game's NPCs, their ragdolls and vehicles ----

namespace {

using engine::Vector3;

// Places the player at the origin and the targets about 2 m ahead. The volume gets no collider, so
// the target is whatever Kick is given.
class SuperKickTargetTest : public NpcTest {
 protected:
  void BuildScene() override {
    NpcTest::BuildScene();
    vehicles::Install();
    player->transform()->set_position({0, 1, 0});
    auto* volume = engine::GameObject::Create("KickVolume");
    volume->transform()->set_position({0, 1, 1.5f});
    kick = volume->AddComponent<SuperKick>();
    kick->player = player;
    kick->CharacterLayerIndex = Layer("Character");
    kick->SmallDynamicLayerIndex = Layer("SmallDynamic");
    kick->BigDynamicLayerIndex = Layer("BigDynamic");
  }
  void TearDown() override {
    SuperKick::isInKickState = false;
    NpcTest::TearDown();
  }
  void Kick(engine::Collider* target) {
    kick->targetCollider = target;
    // Raised as a real kick would have it, so that tests can see MainKickBehaviour lower it again.
    SuperKick::isInKickState = true;
    kick->MainKickBehaviour();
  }
  // The velocity change of a body over the next step.
  static Vector3 KickedVelocity(engine::Rigidbody* body) {
    // Call this right after Kick: the push acts in the next step, and a step run in between would
    // already have used it up.
    Vector3 before = body->velocity();
    Steps(1);
    return body->velocity() - before;
  }
  SuperKick* kick = nullptr;
};

TEST_F(SuperKickTargetTest, AKickedNpcTurnsToFightGoesDownWithTheKickTakenOffAndItsHipsFly) {
  HumanoidStatusNPC* npc = MakeNpc({0, 1, 2}, Faction::Civilian);
  ASSERT_NE(npc, nullptr);
  npc->Health.Max = npc->Health.Current = 300;
  Steps(2);
  Kick(npc->GetComponent<engine::Collider>());
  EXPECT_FALSE(SuperKick::isInKickState);
  EXPECT_NE(Smart(npc), nullptr) << "it fights back";
  EXPECT_FLOAT_EQ(npc->Health.Current, 200);
  EXPECT_EQ(npc->LastDamageType, DamageType::MeleeHit);
  EXPECT_EQ(npc->LastHitOwner.get(), player);
  // The NPC survives with 200, so no ability is credited; the next test covers the kill.
  EXPECT_EQ(npc->KilledByAbillity, WeaponNameList::None);
  engine::GameObject* ragdoll = npc->CurrentRagdoll();
  ASSERT_NE(ragdoll, nullptr) << "down as a ragdoll";
  auto* status = ragdoll->GetComponentInChildren<RagdollStatus>(true);
  ASSERT_NE(status, nullptr);
  // 200 and not 300 or 100: the damage is carried over to the ragdoll, and carried over once.
  EXPECT_FLOAT_EQ(status->Health.Current, 200) << "the ragdoll starts with the kick taken off";
  auto* hips = npc->GetRagdollHips()->GetComponent<engine::Rigidbody>();
  // (700 forward + 250 up) x mass x 5 for one 0.02 s step: 70 m/s forward.
  EXPECT_NEAR(KickedVelocity(hips).z, 70, 3);
}

TEST_F(SuperKickTargetTest, AKickThatKillsMarksTheNpcAsKilledByAnAbility) {
  HumanoidStatusNPC* npc = MakeNpc({0, 1, 2}, Faction::Gang);
  ASSERT_NE(npc, nullptr);
  // Less than the kick's 100 damage, so this one is fatal.
  npc->Health.Current = 60;
  Steps(2);
  Kick(npc->GetComponent<engine::Collider>());
  EXPECT_TRUE(npc->Dead);
  EXPECT_EQ(npc->KilledByAbillity, WeaponNameList::Ability);
}

TEST_F(SuperKickTargetTest, ARagdollIsHurtThroughTheBoneKickedAndADeadBodyIsOnlyThrown) {
  HumanoidStatusNPC* npc = MakeNpc({0, 1, 2});
  ASSERT_NE(npc, nullptr);
  npc->Health.Max = npc->Health.Current = 300;
  Steps(2);
  // Puts the NPC down before the kick, so the blow lands on a bone and not on the standing body.
  npc->ReplaceOnRagdoll(true);
  engine::GameObject* ragdoll = npc->CurrentRagdoll();
  ASSERT_NE(ragdoll, nullptr);
  auto* status = ragdoll->GetComponentInChildren<RagdollStatus>(true);
  ASSERT_NE(status, nullptr);
  Steps(1);
  // The head: the kick walks up from the collider it struck to the bone that takes hits.
  engine::Transform* head = ragdoll->transform()->Find("metarig/hips/chest/head");
  ASSERT_NE(head, nullptr);
  // Bones share this layer with small props, so the kick cannot tell them apart by layer alone.
  ASSERT_EQ(head->gameObject()->layer(), Layer("SmallDynamic"));
  const float before = status->Health.Current;
  Kick(head->GetComponent<engine::Collider>());
  // A lower bound: about the 100 of a direct kick has to arrive, and more is accepted.
  EXPECT_GT(before - status->Health.Current, 99) << "the kick's damage through the bone";
  EXPECT_NEAR(KickedVelocity(head->GetComponent<engine::Rigidbody>()).z, 70, 3) << "the ragdoll multiplier is 5";

  // A dead body: its marked hips fly, with no error.
  auto* body = engine::GameObject::Create("DeadBody");
  auto* hips = Bone(body, "hips", {0, 1, 2}, true);
  hips->set_layer(Layer("SmallDynamic"));
  // The mark is what separates this body from the stray one below, which has the same layer and a
  // similar bone but ends in the error.
  hips->AddComponent<RagdollMark>();
  hips->GetComponent<engine::Rigidbody>()->set_useGravity(false);
  Steps(1);
  // Cleared so that the count below covers this kick alone.
  errors_.clear();
  Kick(hips->GetComponent<engine::Collider>());
  EXPECT_NEAR(KickedVelocity(hips->GetComponent<engine::Rigidbody>()).z, 70, 3);
  EXPECT_EQ(std::count(errors_.begin(), errors_.end(), "Can't find ragdoll for kick"), 0);

  // A loose body on that layer that is neither a prop nor a ragdoll.
  auto* stray = Bone(engine::GameObject::Create("Stray"), "ball", {0, 1, 2}, true);
  stray->set_layer(Layer("SmallDynamic"));
  Kick(stray->GetComponent<engine::Collider>());
  ASSERT_FALSE(errors_.empty());
  EXPECT_EQ(errors_.back(), "Can't find ragdoll for kick");
}

struct VehicleCase {
  const char* name;
  bool motorbike;
  float mass;
  float multiplier;
};

class SuperKickVehicleTest : public SuperKickTargetTest, public ::testing::WithParamInterface<VehicleCase> {};

// The health is set to 1000 so that the 100 damage leaves the vehicle intact, and the velocity is
// measured on the vehicle's own body in the step after the kick.
TEST_P(SuperKickVehicleTest, AVehicleTakesTheKicksDamageAndIsShovedByItsKindsMultiplierWhateverItsMass) {
  const VehicleCase& c = GetParam();
  Game::Vehicle::DrivableVehicle* vehicle =
      c.motorbike ? test_car::Build<Game::Vehicle::DrivableMotorcycle>({0, 1, 3}, 0, false)
                  : test_car::Build({0, 1, 3}, 0, false);
  auto* body = vehicle->GetComponent<engine::Rigidbody>();
  body->set_mass(c.mass);
  body->set_useGravity(false);  // held clear of the ground
  Steps(2);
  auto* status = vehicle->GetVehicleStatus();
  ASSERT_NE(status, nullptr);
  status->Health.Setup(1000, 1000);
  status->Dead = false;
  const float health = status->Health.Current;
  Kick(vehicle->GetComponent<engine::Collider>());
  EXPECT_FLOAT_EQ(health - status->Health.Current, 100);
  EXPECT_EQ(status->LastHitOwner.get(), player);
  Vector3 dv = KickedVelocity(body);
  // A car with multiplier 2 gains 28 m/s forward and 10 m/s up; the motorbike with 1.5 gains 21
  // and 7.5.
  EXPECT_NEAR(dv.z, 700 * c.multiplier * 0.02f, 0.5f);
  EXPECT_NEAR(dv.y, 250 * c.multiplier * 0.02f, 0.5f);
}

// The two cars differ in mass alone, 1200 against 6000, and must be shoved equally fast.
INSTANTIATE_TEST_SUITE_P(Kinds, SuperKickVehicleTest,
                         ::testing::Values(VehicleCase{"Car", false, 1200, 2},
                                           VehicleCase{"HeavyCar", false, 6000, 2},
                                           VehicleCase{"Motorbike", true, 200, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
