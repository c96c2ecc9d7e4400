// The rope: its reach, cool-down, the fly stage to a wall and the drag of a person and a prop,
// on real physics with the hero's template.
#include "character/install.h"
#include "character/rope.h"
#include "contracts/i_rope_sight.h"
#include "core/props/pseudo_dynamic_object.h"
#include "engine/content/engine_types.h"
#include "engine/content/resources.h"
#include "tests/character/human_fixture.h"
#include "tests/character/movement_fixture.h"

namespace {

using engine::Vector3;

struct ReachCase {
  const char* name;
  Vector3 direction;
  float length;
};

class RopeReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(RopeReachTest, TheRayReachesOneHundredMetresAcrossAtAnyElevationAndStaysFinite) {
  const ReachCase& c = GetParam();
  float length = character::RopeStage::RopeRayLength(c.direction, 100);
  EXPECT_TRUE(std::isfinite(length));
  EXPECT_NEAR(length, c.length, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Elevations, RopeReachTest,
    ::testing::Values(ReachCase{"Level", {0, 0, 1}, 100}, ReachCase{"ThirtyAheadFortyUp", {0, 0.8f, 0.6f}, 166.67f},
                      ReachCase{"Down45", {0.7071068f, -0.7071068f, 0}, 141.42f},
                      // Near the vertical the divisor is held at 0.1: ten times the reach, never more.
                      ReachCase{"StraightUp", {0, 1, 0}, 1000}, ReachCase{"StraightDown", {0, -1, 0}, 1000},
                      ReachCase{"AlmostUp", {0, 1, 0.001f}, 1000}, ReachCase{"Unnormalised", {0, 0, 7}, 100},
                      ReachCase{"Zero", {0, 0, 0}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

class RopeTest : public HumanTest {
 protected:
  void BuildScene() override {
    engine::LayerMask::ResetLayerNames();
    engine::RegisterEngineTypes();
    character::Install();
    ASSERT_TRUE(PhysicsSettings::Load());
    HumanTest::BuildScene();
  }
  void TearDown() override {
    core::Seam<contracts::IRopeSight>::Disconnect(&sight);
    HumanTest::TearDown();
  }
  struct Hero {
    engine::GameObject* go = nullptr;
    AnimationController* controller = nullptr;
    movement_test::Driver* driver = nullptr;
    Player* player = nullptr;
    Vector3 position() const { return go->transform()->position(); }
  };
  static Hero SpawnHero(Vector3 pos) {
    auto* templ = engine::Resources::Load<engine::GameObject>("Prefabs/Hero");
    EXPECT_NE(templ, nullptr);
    Hero h;
    if (!templ) return h;
    h.go = engine::Instantiate(templ, pos, engine::Quaternion::identity());
    h.player = h.go->AddComponent<Player>();
    h.controller = h.go->GetComponent<AnimationController>();
    h.controller->Initialization();
    h.controller->ropeStage.useRope = true;
    h.controller->climbing.EnableClimbWalls = true;
    h.player->stats.stamina.Max = 100;
    h.player->stats.stamina.Current = 100;
    h.driver = h.go->AddComponent<movement_test::Driver>();
    h.driver->controller = h.controller;
    h.driver->input.lookPos = pos + Vector3(0, 1.5f, 10);
    return h;
  }
  // Aims the rope along a fixed ray instead of the camera's sight.
  class FixedSight final : public contracts::IRopeSight {
   public:
    engine::Ray ray;
    engine::Ray RopeAimRay() const override { return ray; }
  };
  static inline FixedSight sight;
  static void AimAt(Vector3 from, Vector3 at) {
    sight.ray = engine::Ray(from, at - from);
    core::Seam<contracts::IRopeSight>::Connect(&sight);
  }
  static engine::GameObject* Box(const std::string& name, const char* layer, Vector3 centre, Vector3 size) {
    auto* go = engine::GameObject::Create(name);
    go->set_layer(Layer(layer));
    go->transform()->set_position(centre);
    go->AddComponent<engine::BoxCollider>()->set_size(size);
    return go;
  }
  // One step with the rope button down.
  static void Press(Hero& h) {
    h.driver->input.shootRope = true;
    Steps(1);
    h.driver->input.shootRope = false;
  }
};

TEST_F(RopeTest, TheRopeFliesTheHeroToTheWallItStruckAndLeavesItClimbingHalfAMetreOut) {
  Ground();
  Box("Building", "ComplexStaticObject", {0, 20, 35}, {20, 40, 10});  // its face at z = 30
  // A floor slab on a walls layer in the way: not at a climb angle, so the hits behind it count.
  Box("Awning", "ComplexStaticObject", {0, 3, 5}, {4, 0.2f, 4});
  Hero h = SpawnHero({0, 0, 0});
  Steps(25);
  AimAt({0, 1.5f, -1}, {0, 21.5f, 30});
  Press(h);
  EXPECT_TRUE(h.controller->ropeStage.ropeIsActive);
  EXPECT_EQ(h.controller->ropeStage.ropeState, RopeShootState::FlyStarting);
  EXPECT_NEAR(h.controller->ropeStage.target.point.z, 30, 1e-3f);
  EXPECT_NEAR(h.controller->ropeStage.target.point.y, 20.5f, 0.05f);  // 1 m below the struck point
  EXPECT_FLOAT_EQ(h.player->stats.stamina.Current, 100 - h.controller->ropeStage.StaminaCost);
  EXPECT_TRUE(h.controller->ropeStage.rope->RopeEnabled());
  Steps(22);  // the fly stage starts after 0.4 s
  EXPECT_EQ(h.controller->ropeStage.ropeState, RopeShootState::Flying);
  int steps = 0;
  while (steps < 300 && h.controller->ropeStage.ropeIsActive) Steps(1), ++steps;
  ASSERT_FALSE(h.controller->ropeStage.ropeIsActive) << "still flying after 6 s";
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::WallClimb);
  EXPECT_NEAR(h.position().z, 29.5f, 0.1f);
  EXPECT_NEAR(h.position().y, 20.5f, 0.1f);
  EXPECT_FALSE(h.controller->ropeStage.rope->RopeEnabled());
  Steps(5);
  EXPECT_TRUE(h.controller->climbing.IsWallClimbing());
}

// A wall far off and struck low: the pull is nearly level, so only the body's lack of gravity
// keeps it off the ground (touching it would end the flight) all the way there.
TEST_F(RopeTest, ALongLevelFlightStaysWithoutGravityAndReachesTheWallEightyMetresOff) {
  Ground();
  Box("Building", "ComplexStaticObject", {0, 20, 85}, {40, 40, 10});  // its face at z = 80
  Hero h = SpawnHero({0, 0, 0});
  Steps(25);
  AimAt({0, 1.5f, -1}, {0, 10, 80});
  Press(h);
  ASSERT_EQ(h.controller->ropeStage.ropeState, RopeShootState::FlyStarting);
  auto* body = h.go->GetComponent<engine::Rigidbody>();
  float lowest = 100;
  bool gravity = false;
  int steps = 0;
  while (steps < 1000 && h.controller->ropeStage.ropeIsActive) {
    Steps(1), ++steps;
    if (h.controller->ropeStage.ropeState != RopeShootState::Flying) continue;
    lowest = std::min(lowest, h.position().y);
    gravity = gravity || body->useGravity();
  }
  ASSERT_FALSE(h.controller->ropeStage.ropeIsActive) << "still flying after 20 s";
  EXPECT_FALSE(gravity);
  EXPECT_GT(lowest, 1.5f);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::WallClimb);
  EXPECT_NEAR(h.position().z, 79.5f, 0.1f);
  EXPECT_NEAR(h.position().y, 9, 0.5f);
}

TEST_F(RopeTest, AShotWithinASecondOfTheLastIsIgnoredAndAMissCoilsBack) {
  Ground();
  Hero h = SpawnHero({0, 0, 0});
  Steps(25);
  AimAt({0, 1.5f, -1}, {0, 50, 30});  // open sky
  Press(h);
  float first = h.controller->ropeStage.cooldownStartTime;
  EXPECT_NEAR(first, engine::Time::time(), 0.05f);
  EXPECT_FALSE(h.controller->ropeStage.ropeIsActive);
  EXPECT_EQ(h.controller->ropeStage.ropeState, RopeShootState::Default);
  Rope* rope = h.controller->ropeStage.rope.get();
  EXPECT_TRUE(rope->failShoot);
  Steps(40);
  // The animator leaves the fail animation; a press 0.8 s after the miss does nothing.
  Press(h);
  EXPECT_FLOAT_EQ(h.controller->ropeStage.cooldownStartTime, first);
  Steps(10);
  Press(h);
  EXPECT_GT(h.controller->ropeStage.cooldownStartTime, first + 1.0f);
  EXPECT_FALSE(rope->RopeEnabled() && rope->state == RopeNamespace::State::disabled);
}

TEST_F(RopeTest, ThePersonStruckIsKnockedDownAndPulledTowardTheHeroWithALift) {
  Ground();
  Hero h = SpawnHero({0, 0, 0});
  Human* person = MakeBody({0, 0.9f, 10});
  Steps(25);
  AimAt({0, 1.5f, -1}, {0, 1.2f, 10});
  Press(h);
  EXPECT_EQ(h.controller->ropeStage.ropeState, RopeShootState::DragStarting);
  EXPECT_FLOAT_EQ(h.player->stats.stamina.Current, 100 - h.controller->ropeStage.StaminaCost);
  Vector3 hitPoint = h.controller->ropeStage.target.point;
  int steps = 0;
  while (steps < 60 && !KnockedDown(person)) Steps(1), ++steps;
  ASSERT_TRUE(KnockedDown(person));
  EXPECT_NEAR(steps * 0.02f, 0.5f, 0.05f);
  EXPECT_FALSE(h.controller->ropeStage.ropeIsActive);
  auto* hips = person->CurrentRagdoll()->GetComponentInChildren<engine::Rigidbody>();
  float d = Vector3::Distance(h.controller->rbody->position(), hitPoint);
  float pull = (d - 0.01f * d * d - 1) * 6;
  EXPECT_NEAR(hips->velocity().z, -pull, 1.5f);
  EXPECT_GT(hips->velocity().y, 20);  // 30, less the steps of gravity since
  Steps(30);
  EXPECT_LT(hips->transform()->position().z, 8);
}

TEST_F(RopeTest, APropStruckTurnsDynamicAndIsYankedTowardTheHero) {
  Ground();
  Hero h = SpawnHero({0, 0, 0});
  auto* crate = Box("Bench", "SmallDynamic", {0, 0.5f, 20}, {1, 1, 1});
  auto* prop = crate->AddComponent<PseudoDynamicObject>();
  Steps(25);
  AimAt({0, 1.5f, -1}, {0, 0.6f, 20});
  Press(h);
  EXPECT_EQ(h.controller->ropeStage.ropeState, RopeShootState::DragStarting);
  Steps(26);
  ASSERT_NE(prop->Body(), nullptr);
  Vector3 v = prop->Body()->velocity();
  EXPECT_GT(v.y, 3.5f);  // 5 up, less a step of gravity
  EXPECT_LT(v.z, -10);   // about (19.5 - 3.8 - 1) toward the hero
  EXPECT_NEAR(v.x, 0, 0.1f);
}

}  // namespace
