// Ledges, obstacle climbing, the wall sensors and wall climbing of the hero, on real physics.
#include "character/climbing_sensors.h"
#include "character/obstacle_helper.h"
#include "tests/character/movement_fixture.h"

namespace movement_test {
namespace {

class ClimbTest : public MovementTest {
 protected:
  static engine::GameObject* Wall(const std::string& name, Vector3 centre, Vector3 size,
                                  engine::Quaternion rotation = engine::Quaternion::identity()) {
    auto* go = Block(name, centre, size, rotation);
    go->set_layer(engine::LayerMask::NameToLayer("ComplexStaticObject"));
    return go;
  }
  // A ledge of the given height whose face is 1 m ahead of the origin (facing -z).
  static engine::GameObject* Ledge(float height) { return Wall("Ledge", {0, height / 2, 3}, {4, height, 4}); }
  static int Walls() { return engine::LayerMask::GetMask({"SimpleStaticObject", "ComplexStaticObject"}); }
};

struct LedgeCase {
  const char* name;
  float height;
  float ceiling;  // height of a slab above the ledge's top; 0 for none
  ObstacleType type;
};

class LedgeTest : public ClimbTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(LedgeTest, TheLedgeAheadIsClassedByItsHeightAndTheRoomAboveIt) {
  const LedgeCase& c = GetParam();
  Ground();
  Ledge(c.height);
  // A thick roof over the ledge: the downward probe starts inside it and passes through.
  if (c.ceiling > 0) Wall("Ceiling", {0, c.height + c.ceiling + 2, 3}, {4, 4, 4});
  Obstacle o = ObstacleHelper::FindObstacle({0, 0, 0}, Vector3::forward(), 3, 3, Walls());
  EXPECT_EQ(o.Type, c.type);
  if (c.height + 0.0f < 3 - 0.5f) {
    EXPECT_NEAR(o.Distance, 1.0f, 1e-3f);
    EXPECT_NEAR(o.WallPoint.y, c.height, 1e-3f);
    EXPECT_NEAR(o.WallPoint.z, 1.25f, 1e-3f);
    EXPECT_NEAR(o.WallNormal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(o.Height, 3 - (c.height - 0.5f), 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ledges, LedgeTest,
    ::testing::Values(LedgeCase{"Kerb", 0.6f, 0, ObstacleType::ObstacleLow},
                      LedgeCase{"Low", 0.95f, 0, ObstacleType::ObstacleLow},
                      LedgeCase{"Medium", 1.2f, 0, ObstacleType::ObstacleMedium},
                      LedgeCase{"High", 2.0f, 0, ObstacleType::ObstacleHigh},
                      LedgeCase{"CeilingTooLow", 1.2f, 1.9f, ObstacleType::None},
                      LedgeCase{"CeilingHighEnough", 1.2f, 2.1f, ObstacleType::ObstacleMedium}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClimbTest, ASurfaceLeaningBackIsNoWallAndNothingAheadIsNoObstacle) {
  Ground();
  EXPECT_EQ(ObstacleHelper::FindObstacle({0, 0, 0}, Vector3::forward(), 3, 3, Walls()).Type, ObstacleType::None);
  // Tilted 12 degrees back from vertical: its normal has an up component of about 0.21.
  Wall("Slope", {0, 1, 2.5f}, {4, 4, 1}, engine::Quaternion::Euler(12, 0, 0));
  Obstacle o = ObstacleHelper::FindObstacle({0, 0, 0}, Vector3::forward(), 3, 3, Walls());
  EXPECT_EQ(o.Type, ObstacleType::None);
  EXPECT_FLOAT_EQ(o.Distance, 0);
  // Tilted 10 degrees it still counts (up component about 0.17).
  engine::World::Reset();
  Ground();
  Wall("Slope", {0, 0.5f, 2.5f}, {4, 1.2f, 1}, engine::Quaternion::Euler(10, 0, 0));
  EXPECT_NE(ObstacleHelper::FindObstacle({0, 0, 0}, Vector3::forward(), 3, 3, Walls()).Type, ObstacleType::None);
}

struct VaultCase {
  const char* name;
  float height;
  bool climbs;
  const char* animatorState;
};

class VaultTest : public ClimbTest, public ::testing::WithParamInterface<VaultCase> {};

TEST_P(VaultTest, AJumpInFrontOfALowOrMediumLedgeClimbsOntoIt) {
  const VaultCase& c = GetParam();
  Ground();
  Ledge(c.height);
  Hero h = Spawn({0, 0, 0}, false, 15);  // turned a little off the wall
  Steps(25);
  h.driver->jumpOnce = true;
  Steps(1);
  if (!c.climbs) {
    EXPECT_NE(h.controller->CurAnimState(), AnimState::Obstacle);
    return;
  }
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Obstacle);
  Steps(8);  // the trigger fires in the animator's next update, the climb starts at its first event
  EXPECT_TRUE(h.animator()->GetCurrentAnimatorStateInfo(0).IsName(c.animatorState));
  EXPECT_TRUE(h.controller->climbing.startClimbEvent);
  EXPECT_FALSE(h.capsule()->enabled());
  Steps(14);
  // Turned to face the wall by the rotation tween.
  EXPECT_NEAR(h.yaw() > 180 ? h.yaw() - 360 : h.yaw(), 0.0f, 0.5f);
  Steps(100);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Move);
  EXPECT_NEAR(h.position().y, c.height, 0.15f);
  EXPECT_GT(h.position().z, 1.1f);
  EXPECT_TRUE(h.capsule()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Vaults, VaultTest,
                         ::testing::Values(VaultCase{"Low", 0.8f, true, "ClimbLow"},
                                           VaultCase{"Medium", 1.2f, true, "ClimbMedium"},
                                           VaultCase{"High", 2.0f, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

class WallSensorTest : public ClimbTest {
 protected:
  ClimbingSensors* Sensors(Vector3 at) {
    auto* go = engine::GameObject::Create("Sensors");
    go->transform()->set_position(at);
    auto* top = engine::GameObject::Create("Top");
    top->transform()->SetParent(go->transform(), false);
    top->transform()->set_localPosition({0, 1.7f, 0});
    auto* bottom = engine::GameObject::Create("Bottom");
    bottom->transform()->SetParent(go->transform(), false);
    bottom->transform()->set_localPosition({0, 0.5f, 0});
    auto* s = go->AddComponent<ClimbingSensors>();
    s->TopPoint = top->transform();
    s->BottomPoint = bottom->transform();
    s->playerTransform = go->transform();
    s->HookLayerMask = Walls();
    return s;
  }
};

TEST_F(WallSensorTest, LosingTheWallIsForgivenForTenChecksAndTheTopEdgeIsSeenByTheLowerRayAlone) {
  auto* wall = Wall("Wall", {0, 5, 1.3f}, {4, 10, 1});
  ClimbingSensors* s = Sensors({0, 0, 0});
  bool hasWall = false, top = false;
  s->CheckWall(hasWall, top);
  EXPECT_TRUE(hasWall);
  EXPECT_FALSE(top);
  engine::Object::Destroy(wall);
  Steps(1);
  for (int i = 1; i <= 10; ++i) {
    s->CheckWall(hasWall, top);
    EXPECT_TRUE(hasWall) << "check " << i;
  }
  s->CheckWall(hasWall, top);
  EXPECT_FALSE(hasWall) << "the 11th check";
  // A wall that ends between the two rays: the top edge is reached.
  Wall("Low", {0, 0.5f, 1.3f}, {4, 1, 1});
  Steps(1);
  s->CheckWall(hasWall, top);
  EXPECT_TRUE(top);
  EXPECT_FALSE(hasWall);
}

TEST_F(WallSensorTest, AGapOfMoreThanHalfASecondForgetsTheWallAndDisabledSensorsSeeNothing) {
  auto* wall = Wall("Wall", {0, 5, 1.3f}, {4, 10, 1});
  ClimbingSensors* s = Sensors({0, 0, 0});
  bool hasWall = false, top = false;
  s->CheckWall(hasWall, top);
  ASSERT_TRUE(hasWall);
  engine::Object::Destroy(wall);
  Steps(30);  // 0.6 s without a check
  s->CheckWall(hasWall, top);
  EXPECT_FALSE(hasWall);
  Wall("Wall2", {0, 5, 1.3f}, {4, 10, 1});
  Steps(1);
  s->DisableSensorsForJumpOffTheWall();
  s->CheckWall(hasWall, top);
  EXPECT_FALSE(hasWall);
  Steps(51);  // the sensors come back after a second
  s->CheckWall(hasWall, top);
  EXPECT_TRUE(hasWall);
}

class WallClimbTest : public ClimbTest {
 protected:
  // Standing 0.4 m from the wall: pressed against it, the capsule's top corner touches the wall
  // and the headroom ray forbids the jump.
  Hero Climber(Vector3 at = {0, 0, 0.3f}) {
    Hero h = Spawn(at, true);
    h.controller->climbing.EnableClimbWalls = true;
    return h;
  }
  // A jump with the stick forward.
  static void JumpAtTheWall(Hero& h) {
    h.driver->input.inputMove = {0, 1, 0};
    h.driver->input.camMove = {0, 0, 1};
    h.driver->input.sprint = true;
    h.driver->jumpOnce = true;
  }
};

TEST_F(WallClimbTest, AJumpAtAWallClimbsItToTheTopAndPullsTheHeroOverTheEdge) {
  Ground();
  Wall("Building", {0, 3, 4}, {6, 6, 6});  // its face at z = 1, its roof at 6 m
  Hero h = Climber();
  Steps(25);
  JumpAtTheWall(h);
  Steps(1);
  int step = 0;
  for (; step < 100 && h.controller->CurAnimState() != AnimState::WallClimb; ++step) Steps(1);
  ASSERT_EQ(h.controller->CurAnimState(), AnimState::WallClimb);
  EXPECT_TRUE(h.controller->climbing.hasWall());
  EXPECT_FALSE(h.body()->useGravity());
  float y0 = h.position().y;
  Steps(25);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::WallClimb);
  EXPECT_GT(h.position().y, y0 + 0.5f);  // going up the wall
  EXPECT_LT(h.position().z, 1.0f);
  for (step = 0; step < 300 && !(h.controller->AnimOnGround && h.position().y > 5); ++step) Steps(1);
  h.driver->input = AnimationController::Input{};
  Steps(10);
  // Over the edge and standing on the roof.
  EXPECT_NEAR(h.position().y, 6.0f, 0.1f);
  EXPECT_GT(h.position().z, 1.2f);
  EXPECT_TRUE(h.controller->AnimOnGround);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Move);
  EXPECT_FALSE(h.controller->climbing.hasWall());
}

TEST_F(WallClimbTest, AJumpOnTheWallPushesTheHeroOffAlongTheWallNormal) {
  Ground();
  Wall("Building", {0, 10, 4}, {6, 20, 6});
  Hero h = Climber();
  Steps(25);
  JumpAtTheWall(h);
  Steps(40);
  ASSERT_EQ(h.controller->CurAnimState(), AnimState::WallClimb);
  ASSERT_GT(h.controller->climbing.WallNormal.sqrMagnitude(), 0.5f);
  EXPECT_NEAR(h.controller->climbing.WallNormal.z, -1.0f, 0.05f);
  float height = h.position().y;
  h.driver->input = AnimationController::Input{};
  h.driver->jumpOnce = true;
  Steps(1);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Move);
  EXPECT_TRUE(h.controller->climbing.climbingSensors->disabled);
  // 500 N s on 70 kg adds about 7 m/s away from the wall to the 3 m/s push into it.
  EXPECT_NEAR(h.body()->velocity().z, 3 - 500.0f / 70, 0.2f);
  Steps(10);
  EXPECT_LT(h.position().z, 0.2f);
  EXPECT_GT(h.position().y, height - 2.0f);
  Steps(150);
  EXPECT_TRUE(h.controller->AnimOnGround);
  EXPECT_NE(h.controller->CurAnimState(), AnimState::WallClimb);
}

TEST_F(WallClimbTest, WithoutAContactNormalAJumpDoesNotLeaveTheWall) {
  Ground();
  Wall("Building", {0, 10, 4}, {6, 20, 6});
  Hero h = Climber();
  Steps(25);
  JumpAtTheWall(h);
  Steps(30);
  ASSERT_EQ(h.controller->CurAnimState(), AnimState::WallClimb);
  h.controller->climbing.WallNormal = Vector3::zero();
  h.controller->enabled();
  AnimationController::Input in = h.driver->input;
  in.jump = true;
  h.controller->Move(in);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::WallClimb);
}

}  // namespace
}  // namespace movement_test
