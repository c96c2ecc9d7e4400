// Super flight, gliding and the super landing of the hero, on real physics.
#include <cmath>

#include "character/super_landing_ability.h"
#include "tests/character/movement_fixture.h"

namespace movement_test {
namespace {

using engine::Quaternion;

class FlightTest : public MovementTest {
 protected:
  void TearDown() override {
    SuperLandingAbility::isEnabled = false;
    MovementTest::TearDown();
  }
  // A flyer: the flight switch on and the player's fly toggle set; the camera is a plain
  // transform the test turns.
  Hero Flyer(Vector3 at) {
    Hero h = Spawn(at, true);
    h.controller->superFlight.UseSuperFly = true;
    camera = engine::GameObject::Create("Camera")->transform();
    h.controller->cameraTransform = camera;
    player = h.go->GetComponent<Player>();
    return h;
  }
  void Fly(bool on) { player->defMoveState = on ? Player::MoveState::Fly : Player::MoveState::Default; }
  void LookPitch(Hero& h, float pitchDegrees) {
    camera->set_rotation(Quaternion::Euler(pitchDegrees, 0, 0));
    h.driver->input.lookPos = h.position() + camera->forward() * 50;
  }
  static float Pitch(const Hero& h) {
    float x = h.go->transform()->eulerAngles().x;
    return x > 180 ? x - 360 : x;
  }
  engine::Transform* camera = nullptr;
  Player* player = nullptr;
};

TEST_F(FlightTest, TakeOffClimbsAlongTheCameraAndLandingStopsTheFlight) {
  Ground();
  Hero h = Flyer({0, 0, 0});
  int started = 0, stopped = 0;
  h.controller->superFlight.StartSuperFlyEvent.Add([&] { ++started; });
  h.controller->superFlight.StopSuperFlyEvent.Add([&] { ++stopped; });
  Steps(10);
  Fly(true);
  LookPitch(h, -30);  // looking up
  h.driver->input.inputMove = {0, 1, 0};
  Steps(1);
  EXPECT_TRUE(h.controller->superFlight.IsSuperFlying);
  EXPECT_EQ(started, 1);
  EXPECT_FLOAT_EQ(h.body()->drag(), 1);
  Steps(2);
  EXPECT_EQ(h.controller->CurAnimState(), AnimState::Fly);
  Steps(100);
  // 10 m/s x 0.8 (walking scale) along a camera 30 degrees up.
  EXPECT_GT(h.position().y, 5);
  EXPECT_GT(h.position().z, 8);
  EXPECT_FALSE(h.body()->useGravity());
  EXPECT_NEAR(h.capsule()->height(), 1.8f * 1.2f, 0.05f);
  Fly(false);
  Steps(1);
  EXPECT_FALSE(h.controller->superFlight.IsSuperFlying);
  EXPECT_EQ(stopped, 1);
  EXPECT_FLOAT_EQ(Pitch(h), 0);
  h.driver->input = AnimationController::Input{};
  Steps(150);
  EXPECT_TRUE(h.controller->AnimOnGround);
  EXPECT_LT(h.position().y, 0.1f);
}

TEST_F(FlightTest, NearTheGroundTheSprintPitchIsCappedAndACameraLookingDownFliesLevel) {
  Ground();
  Hero h = Flyer({0, 0, 0});
  Steps(10);
  Fly(true);
  LookPitch(h, 40);  // looking down ahead
  h.driver->input.inputMove = {0, 1, 0};
  h.driver->input.camMove = {0, 0, 1};
  h.driver->input.sprint = true;
  float maxPitch = -90;
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    maxPitch = std::max(maxPitch, Pitch(h));
  }
  EXPECT_LE(maxPitch, 5.0f + 1e-3f);
  EXPECT_GT(maxPitch, 4.0f);  // it did pitch down, to the cap
  EXPECT_NEAR(h.position().y, 0, 0.1f);  // level: the dive was flattened
  EXPECT_GT(h.position().z, 15);         // sprint speed 30 along the levelled camera
  EXPECT_EQ(h.capsule()->direction(), 2);  // lying horizontal
}

TEST_F(FlightTest, FlyingIntoAWallWithTheCameraPointingIntoItSlidesAlongIt) {
  Ground();
  auto* wall = Block("Wall", {0, 10, 6}, {40, 20, 2});  // its face at z = 5
  wall->set_layer(engine::LayerMask::NameToLayer("ComplexStaticObject"));
  Hero h = Flyer({0, 3, 0});
  Steps(2);
  Fly(true);
  camera->set_rotation(Quaternion::Euler(0, 45, 0));  // into the wall, to the right
  h.driver->input.lookPos = h.position() + camera->forward() * 50;
  h.driver->input.inputMove = {0, 1, 0};
  Steps(60);
  EXPECT_LT(h.position().z, 5.0f);
  float x0 = h.position().x;
  Steps(30);
  EXPECT_TRUE(h.controller->superFlight.FlyNearWalls());
  EXPECT_GT(h.position().x, x0 + 2);  // sliding along the wall
  Vector3 v = h.body()->velocity();
  EXPECT_NEAR(v.z, 0, 0.5f);
  EXPECT_GT(v.x, 4);
}

TEST_F(FlightTest, AFastFallWithNoGroundWithinFiveMetresGlidesAndATriggerBelowIsNoGround) {
  Ground();
  // A trigger volume just below where the fall passes 10 m/s (about 5 m down from 40 m).
  auto* volume = Block("Volume", {0, 32, 0}, {60, 2, 60});
  volume->set_layer(0);
  volume->GetComponent<engine::BoxCollider>()->set_isTrigger(true);
  Hero h = Spawn({0, 40, 0}, true);
  h.controller->SurfaceSensor->SurfaceLayerMask = engine::LayerMask::GetMask({"Terrain", "Water"});
  h.driver->input.camMove = {0.5f, 0, 0};
  int step = 0;
  while (step < 200 && !h.controller->glide.IsGliding()) Steps(1), ++step;
  ASSERT_TRUE(h.controller->glide.IsGliding());
  EXPECT_GT(h.position().y, 33);
  EXPECT_LT(h.body()->velocity().y, -10);
  Steps(5);
  // 5 m/s along the body's forward (turned toward the stick) plus 10 x the stick.
  Vector3 v = h.body()->velocity();
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 5 + 0.5f * 0.8f * 10, 0.6f);
  EXPECT_GT(v.x, 8);
  // Gliding lasts to the ground; the landing ends it.
  while (step < 600 && !h.controller->AnimOnGround) Steps(1), ++step;
  EXPECT_TRUE(h.controller->AnimOnGround);
  EXPECT_FALSE(h.controller->glide.IsGliding());
}

TEST_F(FlightTest, AFallNearTheGroundDoesNotGlide) {
  Ground();
  Block("Roof", {0, 22, 0}, {60, 1, 60});
  Hero h = Spawn({0, 30, 0}, true);
  bool glided = false;
  for (int i = 0; i < 100 && !h.controller->AnimOnGround; ++i) {
    Steps(1);
    glided = glided || h.controller->glide.IsGliding();
  }
  EXPECT_TRUE(h.controller->AnimOnGround);
  EXPECT_FALSE(glided);  // 7.5 m of fall reaches 10 m/s only within 5 m of the roof
}

TEST_F(FlightTest, TheSuperLandingSwitchesTheAnimatorToTheSuperheroLanding) {
  Ground();
  Hero h = Spawn({0, 6, 0}, true);
  Steps(1);
  SuperLandingAbility::SetEnabled(true, h.controller);
  EXPECT_TRUE(SuperLandingAbility::IsEnabled());
  EXPECT_TRUE(h.animator()->GetBool("UseSuperheroLandings"));
  bool landedSuper = false;
  for (int i = 0; i < 120 && !landedSuper; ++i) {
    Steps(1);
    landedSuper = h.animator()->GetCurrentAnimatorStateInfo(0).IsName("SuperheroLanding");
  }
  EXPECT_TRUE(landedSuper);
  SuperLandingAbility::SetEnabled(false, h.controller);
  EXPECT_FALSE(h.animator()->GetBool("UseSuperheroLandings"));
}

TEST_F(FlightTest, TheFlyButtonsFlipOncePerCoolDownAndTheNextTakeOffCountsAsNearWalls) {
  Ground();
  Hero h = Flyer({0, 0, 0});
  auto* a = engine::GameObject::Create("FlyA");
  auto* b = engine::GameObject::Create("FlyB");
  h.controller->superFlight.FlyInputs = {a, b};
  Steps(60);
  Fly(true);
  Steps(1);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  Fly(false);
  Steps(10);  // stopped within the cool-down: the buttons stay as they are
  EXPECT_FALSE(h.controller->superFlight.IsSuperFlying);
  EXPECT_FALSE(a->activeSelf());
  Steps(50);  // the cool-down over, they come back by themselves
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  Fly(true);
  Steps(1);
  EXPECT_TRUE(h.controller->superFlight.FlyNearWalls());  // the first flight step after the reset
  Steps(1);
  EXPECT_FALSE(h.controller->superFlight.FlyNearWalls());
}

}  // namespace
}  // namespace movement_test
