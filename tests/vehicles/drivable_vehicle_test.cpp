// The vehicle contract against hand-computed cases: speed, sides, exit positions, blocked doors,
// the entry rule, stopping, the navigation obstacle, the driver and the driving controller.
#include <cmath>

#include "contracts/ignore_collision.h"
#include "character/water_sensor.h"
#include "contracts/driver_status.h"
#include "engine/input/virtual_input.h"
#include "tests/vehicles/vehicle_fixture.h"
#include "vehicles/drivable_tank.h"

using engine::Vector3;
using Game::Vehicle::DrivableVehicle;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

// Speed is the body's velocity along the vehicle's forward axis, in km/h, negative backwards.
TEST_F(VehicleTest, SpeedIsTheSignedForwardSpeedInKilometresPerHour) {
  struct Case {
    float yaw;
    Vector3 velocity;
    float kmh;
  } cases[] = {
      {0, {0, 0, 10}, 36},       {0, {0, 0, -5}, -18},  {0, {3, 0, 4}, 14.4f},
      {90, {3, 0, 4}, 10.8f},    {90, {0, 0, 4}, 0},    {180, {0, 0, 10}, -36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yaw);
    Restart();
    DrivableVehicle* v = MakeCar({0, 50, 0}, c.yaw);
    v->MainRigidbody()->set_useGravity(false);
    v->MainRigidbody()->set_velocity(c.velocity);
    EXPECT_NEAR(v->Speed(), c.kmh, 1e-3f);
  }
}

// The point is "on the left" when nearer to position + right than to position - right; the exit
// position of the left is enter point 1, otherwise enter point 0.
TEST_F(VehicleTest, SidesAndExitPositions) {
  struct Case {
    float yaw;
    Vector3 point;
    bool onTheLeft;
  } cases[] = {
      {0, {3, 0, 0}, true}, {0, {-3, 0, 0}, false}, {0, {0.1f, 0, 5}, true},
      {90, {0, 0, -3}, true}, {90, {0, 0, 3}, false}, {90, {3, 0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.yaw) + " " + std::to_string(c.point.x) + "," + std::to_string(c.point.z));
    Restart();
    DrivableVehicle* v = MakeCar({0, 0, 0}, c.yaw);
    EXPECT_EQ(v->PointOnTheLeft(c.point), c.onTheLeft);
  }
  Restart();
  DrivableVehicle* v = MakeCar({10, 0, 20}, 90);  // right axis is -z: the left door (-1.5 x) lies at +z
  ExpectNear(v->GetExitPosition(false), {10.3f, 0, 21.5f});
  ExpectNear(v->GetExitPosition(true), {10.3f, 0, 18.5f});
}

// The door probes start at half the model's height; a free left side gives -right x the left
// distance, otherwise a free right side gives +right x the right distance, otherwise up x the up
// distance.
TEST_F(VehicleTest, BlockedDoorsGiveTheExitOffset) {
  struct Case {
    const char* what;
    float yaw;
    bool leftWall, rightWall, pillarAtDoor, horizontalOnly;
    float maxHeight;
    bool blocked;
    Vector3 offset;
  } cases[] = {
      {"nothing around", 0, false, false, false, false, 2, false, {-2, 0, 0}},
      {"nothing around, turned", 90, false, false, false, false, 2, false, {0, 0, 2}},
      {"left wall", 0, true, false, false, false, 2, true, {2, 0, 0}},
      {"left wall, turned", 90, true, false, false, false, 2, true, {0, 0, -2}},
      {"both walls", 0, true, true, false, false, 2, true, {0, 3, 0}},
      {"right wall only", 0, false, true, false, false, 2, false, {-2, 0, 0}},
      {"pillar over the door", 0, false, false, true, false, 2, true, {2, 0, 0}},
      {"pillar, horizontal check only", 0, false, false, true, true, 2, false, {-2, 0, 0}},
      {"probe over a low left wall", 0, true, false, false, true, 4, false, {-2, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    DrivableVehicle* v = MakeCar({0, 0, 0}, c.yaw);
    v->VehicleSpecificPrefab->MaxHeight = c.maxHeight;
    engine::Quaternion turn = engine::Quaternion::Euler(0, c.yaw, 0);
    // Walls 1.6 m high, 1.8 m to each side: the probe at 1 m meets them, the one at 2 m does not.
    Vector3 wall = c.yaw == 0 ? Vector3(0.2f, 1.6f, 6) : Vector3(6, 1.6f, 0.2f);
    if (c.leftWall) Wall("LeftWall", turn * Vector3(-1.8f, 0.8f, 0), wall);
    if (c.rightWall) Wall("RightWall", turn * Vector3(1.8f, 0.8f, 0), wall);
    // Over the left door and above the probe's line: only the box test meets it.
    if (c.pillarAtDoor) Wall("Pillar", turn * Vector3(-1.5f, 1.8f, 0.3f), {0.2f, 0.2f, 0.2f});
    engine::Physics::SyncTransforms();
    Vector3 offset(9, 9, 9);
    int mask = engine::LayerMask::GetMask({"ComplexStaticObject"});
    EXPECT_EQ(v->IsDoorBlockedOffset(mask, nullptr, offset, c.horizontalOnly), c.blocked);
    ExpectNear(offset, c.offset);
  }
}

TEST_F(VehicleTest, EntryRuleBySpeedKindAndWater) {
  struct Case {
    const char* what;
    bool motorbike;
    float speed;
    bool transformer, deepInWater, sensorInWater;
    bool able;
  } cases[] = {
      {"car standing", false, 0, false, false, false, true},
      {"car just under 20", false, 19.9f, false, false, false, true},
      {"car at 20", false, 20, false, false, false, false},
      {"a robot's car", false, 0, true, false, false, false},
      {"car deep in water", false, 0, false, true, true, true},
      {"motorbike at 30", true, 30, false, false, false, true},
      {"motorbike deep in water", true, 0, false, true, true, false},
      {"motorbike deep, sensor dry", true, 0, false, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    DrivableVehicle* v = c.motorbike ? MakeCar<Game::Vehicle::DrivableMotorcycle>({0, 50, 0})
                                     : MakeCar({0, 50, 0});
    v->MainRigidbody()->set_useGravity(false);
    v->MainRigidbody()->set_velocity({0, 0, c.speed});
    v->isTransformer = c.transformer;
    v->DeepInWater = c.deepInWater;
    auto* sensor = v->gameObject()->AddComponent<WaterSensor>();
    sensor->currSurfaceStatePack.InWater = c.sensorInWater;
    v->WaterSensor = sensor;
    EXPECT_EQ(v->IsAbleToEnter(), c.able);
    EXPECT_EQ(v->GetVehicleType(), c.motorbike ? VehicleType::Motorbike : VehicleType::Car);
  }
  Restart();
  EXPECT_EQ(MakeCar<Game::Vehicle::DrivableTank>({0, 0, 0})->GetVehicleType(), VehicleType::Tank);
}

TEST_F(VehicleTest, StopVehicleBrakesEveryWheelAndTheObstacleIsMadeOnce) {
  DrivableVehicle* v = MakeCar({0, 0, 0});
  auto wheels = v->GetComponentsInChildren<engine::WheelCollider>(true);
  ASSERT_EQ(wheels.size(), 4u);
  for (auto* w : wheels) w->set_brakeTorque(0);
  v->StopVehicle();
  for (auto* w : wheels) EXPECT_EQ(w->brakeTorque(), 100);

  EXPECT_TRUE(v->AddObstacle());
  engine::NavMeshObstacle* o = v->obstacle.get();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->shape, engine::NavMeshObstacleShape::Box);
  ExpectNear(o->size, {1.8f, 1.0f, 4.0f});
  ExpectNear(o->center, {0, 0.8f, 0});
  EXPECT_TRUE(o->carving);
  EXPECT_FALSE(o->carveOnlyStationary);
  EXPECT_FALSE(v->AddObstacle());
  v->RemoveObstacle();
  Steps(1);
  EXPECT_EQ(v->GetComponent<engine::NavMeshObstacle>(), nullptr);
  EXPECT_TRUE(v->AddObstacle());
}

// The health part finds its vehicle, names the driver and loses its faction with the driver; an
// armoured one leaves the driver invulnerable.
TEST_F(VehicleTest, DriverStatusAndFaction) {
  DrivableVehicle* v = MakeCar({0, 0, 0});
  Steps(1);
  Game::Vehicle::VehicleStatus* status = v->GetVehicleStatus();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->rootDrivableVehicle.get(), v);
  EXPECT_EQ(status->HitEffect, HitEffectType::Sparks);
  EXPECT_EQ(status->GetVehicleDriver(), nullptr);
  auto* driver = Make<DriverStatus>("Driver");
  v->CurrentDriver = driver;
  status->Faction = Faction::Player;
  EXPECT_EQ(status->GetVehicleDriver(), driver);
  EXPECT_TRUE(v->DriverIsVulnerable());
  status->IsArmored = true;
  EXPECT_FALSE(v->DriverIsVulnerable());
  v->ResetDriver();
  EXPECT_EQ(v->CurrentDriver.get(), nullptr);
  EXPECT_EQ(status->Faction, Faction::NoneFaction);
}

// Drive takes a controller from the pool and marks the vehicle for the camera to look through;
// GetOut gives the controller back, forgets the driver and removes the mark.
TEST_F(VehicleTest, DriveAndGetOutTakeAndReturnTheController) {
  PoolManager* pool = Pool();
  DrivableVehicle* v = MakeCar({0, 0, 0});
  Steps(1);
  v->Drive(nullptr);
  auto* c = v->controller.get();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->vehicle.get(), v);
  EXPECT_EQ(c->transform()->parent(), v->transform());
  EXPECT_NE(v->GetComponent<Game::Character::IgnoreCollision>(), nullptr);
  EXPECT_EQ(v->GetVehicleStatus()->Faction, Faction::Player);
  engine::GameObject* taken = c->gameObject();
  v->CurrentDriver = Make<DriverStatus>("Driver");
  v->GetOut();
  EXPECT_EQ(v->controller.get(), nullptr);
  EXPECT_EQ(v->CurrentDriver.get(), nullptr);
  EXPECT_FALSE(c->IsInitialized());
  EXPECT_FALSE(taken->activeSelf());
  EXPECT_EQ(v->GetComponent<Game::Character::IgnoreCollision>(), nullptr);
  // The next drive takes the same copy again.
  v->Drive(nullptr);
  EXPECT_EQ(v->controller->gameObject(), taken);
  (void)pool;
}

TEST_F(VehicleTest, MissingControllerTemplateIsAnErrorNotACrash) {
  DrivableVehicle* v = MakeCar({0, 0, 0}, 0, false);
  v->Drive(nullptr);
  EXPECT_EQ(v->controller.get(), nullptr);
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_.back().find("Car DrivableVehicle is missing VehicleControllerPrefab"), std::string::npos);
  v->GetOut();
}

// On real physics: the throttle axis drives forward, the steering turns the heading, the brake
// stops it and, once stopped, reverses.
TEST_F(VehicleTest, TheControllerDrivesFromTheAxes) {
  auto vertical = engine::VirtualInput::CreateAxis("Vertical");
  auto horizontal = engine::VirtualInput::CreateAxis("Horizontal");
  auto drive = [&](float throttle, float steer, int steps) {
    engine::VirtualInput::SetAxis("Vertical", throttle);
    engine::VirtualInput::SetAxis("Horizontal", steer);
    Steps(steps);
  };
  Ground();
  Pool();
  DrivableVehicle* v = MakeCar({0, 0.4f, 0});
  Steps(100);
  v->Drive(nullptr);
  auto* car = dynamic_cast<Game::Vehicle::CarController*>(v->controller.get());
  ASSERT_NE(car, nullptr);
  EXPECT_FLOAT_EQ(car->EngineTorque, 3000);  // from the model settings
  drive(1, 0, 150);
  EXPECT_GT(v->Speed(), 15);  // km/h after 3 s
  EXPECT_GT(v->transform()->position().z, 5);
  EXPECT_NEAR(v->transform()->position().x, 0, 0.3f);
  drive(1, 1, 100);
  Vector3 f = v->transform()->forward();
  EXPECT_GT(std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg, 20);  // turned right
  int steps = 0;
  while (v->Speed() > 1 && steps < 300) drive(-1, 0, 1), ++steps;
  EXPECT_LT(steps, 300);
  drive(-1, 0, 100);
  EXPECT_LT(v->Speed(), -1);  // reversing
  EXPECT_GT(v->transform()->up().y, 0.95f);
  engine::VirtualInput::SetAxis("Vertical", 0);
  car->StopVehicle(true);
  EXPECT_NEAR(v->MainRigidbody()->velocity().magnitude(), 0, 1e-4f);
  for (auto* w : v->GetComponentsInChildren<engine::WheelCollider>(true)) EXPECT_EQ(w->motorTorque(), 0);
  v->GetOut();
  engine::VirtualInput::UnRegisterVirtualAxis("Vertical");
  engine::VirtualInput::UnRegisterVirtualAxis("Horizontal");
}
