/*
 * Builds a four-wheeled car in the physics world and checks how it rests, drives, brakes, steers
 * and holds on a slope. Car::Build assembles the body and its wheels, the small Car helpers set
 * torques and steering on those wheels, and Steps advances the simulation before poses, speeds and
 * ground hits are read back. Inputs stay in force over later steps, so a phase that needs a torque
 * gone sets it to zero first. Most phases start with some steps without torque, which let the
 * suspension settle.
 */
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {

// A 1200 kg car: a box body and four wheel colliders on child objects.
struct Car {
  GameObject* root = nullptr;
  Rigidbody* body = nullptr;
  WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right

  static Car Build(Vector3 pos, Quaternion rot = Quaternion::identity()) {
    Car car;
    car.root = GameObject::Create("Car");
    car.root->transform()->SetPositionAndRotation(pos, rot);
    car.body = car.root->AddComponent<Rigidbody>();
    car.body->set_mass(1200);
    auto* shell = car.root->AddComponent<BoxCollider>();
    shell->set_size({1.8f, 0.6f, 4.0f});
    // The box is 0.6 high around y 0.6, so it spans 0.3 to 0.9 above the root and its underside
    // stays clear of the ground while the wheels carry the car.
    shell->set_center({0, 0.6f, 0});
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    Vector3 places[4] = {{-0.85f, 0.3f, 1.4f}, {0.85f, 0.3f, 1.4f}, {-0.85f, 0.3f, -1.4f}, {0.85f, 0.3f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      auto* w = GameObject::Create(names[i]);
      w->transform()->SetParent(car.root->transform(), false);
      // Set after parenting, so the offsets count from the car's root wherever Build places it.
      w->transform()->set_localPosition(places[i]);
      car.wheels[i] = w->AddComponent<WheelCollider>();
      car.wheels[i]->set_radius(0.4f);
      car.wheels[i]->set_suspensionDistance(0.3f);
    }
    return car;
  }
  void Motor(float t) {
    for (auto* w : wheels) w->set_motorTorque(t);
  }
  void Brake(float t) {
    for (auto* w : wheels) w->set_brakeTorque(t);
  }
  // Turns the front pair only, which relies on the front wheels being at indexes 0 and 1.
  void Steer(float deg) {
    wheels[0]->set_steerAngle(deg);
    wheels[1]->set_steerAngle(deg);
  }
  // Signed: negative means the car moves backwards, which the reverse and slope checks depend on.
  float ForwardSpeed() const { return Vector3::Dot(body->velocity(), root->transform()->forward()); }
  float Heading() const {
    Vector3 f = root->transform()->forward();
    // With x as the first argument, 0 degrees is +z and turning towards +x is positive: a forward
    // of (1, 0, 0) gives 90.
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  }
  bool AllGrounded() const {
    for (auto* w : wheels)
      if (!w->isGrounded()) return false;
    return true;
  }
};

class CarTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // One unit thick and centred at -0.5, so the surface lies at y = 0 and heights in the tests
    // are heights above ground.
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
  }
};

}  // namespace

TEST_F(CarTest, RestsOnItsSuspension) {
  Car car = Car::Build({0, 0.4f, 0});
  Steps(150);
  EXPECT_TRUE(car.AllGrounded());
  // Target point of the suspension: the wheel centres sit half the travel below the tops.
  float rideHeight = car.root->transform()->position().y;
  // The wheel centre is 0.4 above ground and 0.15 below its mount, and the mount is 0.3 above the
  // root: 0.4 + 0.15 - 0.3 = 0.25.
  EXPECT_NEAR(rideHeight, 0.4f - 0.3f + 0.15f, 0.03f);
  EXPECT_NEAR(car.body->velocity().magnitude(), 0, 0.02f);
  Vector3 pos;
  Quaternion rot;
  car.wheels[0]->GetWorldPose(pos, rot);
  EXPECT_NEAR(pos.y, 0.4f, 0.03f);  // wheel centre one radius above the ground
  EXPECT_NEAR(pos.x, -0.85f, 1e-3f);
  WheelHit hit;
  ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
  EXPECT_EQ(hit.collider->name(), "Ground");
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  // An even quarter of the weight is 2943 N; the tolerance is about a tenth of that.
  EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 300);
  EXPECT_NEAR(car.wheels[0]->sprungMass(), 300, 1e-3f);
}

TEST_F(CarTest, GroundHitPointStaysOnTheGroundWhenForcesActHigher) {
  Car car = Car::Build({0, 0.4f, 0});
  // Moves the point where tyre forces act, which must not move the contact point that is reported.
  for (auto* w : car.wheels) w->set_forceAppPointDistance(0.5f);
  Steps(100);
  for (auto* w : car.wheels) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 0.01f) << w->gameObject()->name();  // the ground's surface
    Vector3 centre;
    Quaternion rot;
    w->GetWorldPose(centre, rot);
    EXPECT_NEAR(hit.point.x, centre.x, 0.01f);
    EXPECT_NEAR(hit.point.z, centre.z, 0.01f);
  }
}

TEST_F(CarTest, AcceleratesBrakesAndStops) {
  Car car = Car::Build({0, 0.4f, 0});
  Steps(50);
  car.Motor(400);
  Steps(100);
  float speed = car.ForwardSpeed();
  // 4 x 400 N m on 0.4 m wheels: about 4000 N on 1200 kg for 2 s.
  EXPECT_GT(speed, 4.5f);
  // 4000 N / 1200 kg is 3.33 m/s^2, so 2 s give about 6.7 m/s without losses; the bounds leave
  // room for slip and a slow start.
  EXPECT_LT(speed, 7.5f);
  EXPECT_NEAR(car.Heading(), 0, 1);
  EXPECT_GT(car.root->transform()->position().z, 3);
  EXPECT_TRUE(car.AllGrounded());
  // Rolling without slip: rpm matches the speed.
  float expectedRpm = speed / (2 * Mathf::PI * 0.4f) * 60;
  // At 6 m/s, a circumference of 2.51 m gives about 143 rpm.
  EXPECT_NEAR(car.wheels[2]->rpm(), expectedRpm, expectedRpm * 0.1f);
  // Brake: it stops, and stays stopped.
  car.Motor(0);
  car.Brake(3000);
  float z0 = car.root->transform()->position().z;
  int steps = 0;
  // The step cap ends the loop even if the car never stops; the check after it then fails.
  while (car.ForwardSpeed() > 0.05f && steps < 300) {
    Steps(1);
    ++steps;
  }
  EXPECT_LT(steps, 150);
  float braking = car.root->transform()->position().z - z0;
  EXPECT_GT(braking, 1);
  // From v^2 / 2a: at 6 m/s the car has to stop within 9 m.
  EXPECT_LT(braking, speed * speed / (2 * 2.0f));  // decelerating faster than 2 m/s^2
  Steps(50);
  EXPECT_NEAR(car.body->velocity().magnitude(), 0, 0.05f);
  EXPECT_NEAR(car.wheels[0]->rpm(), 0, 1);
  // Reverse torque backs it up.
  car.Brake(0);
  car.Motor(-400);
  Steps(60);
  EXPECT_LT(car.ForwardSpeed(), -1);
}

TEST_F(CarTest, SteeringTurnsTheHeading) {
  struct Case {
    float steer;
    float sign;
  } cases[] = {{20, 1}, {-20, -1}};
  for (const Case& c : cases) {
    // The reset gives each direction a fresh world, so the ground has to be built again.
    World::Reset();
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    Car car = Car::Build({0, 0.4f, 0});
    Steps(50);
    car.Motor(300);
    Steps(75);
    car.Motor(100);
    car.Steer(c.steer);
    Steps(150);
    // Multiplying by the sign lets left and right turns share the same positive limits.
    float turned = car.Heading() * c.sign;
    EXPECT_GT(turned, 30) << c.steer;
    // It drives where it points instead of skidding sideways.
    Vector3 v = car.body->velocity();
    float lateral = Vector3::Dot(v, car.root->transform()->right());
    // A quarter of the speed sideways corresponds to a slip angle of about 14 degrees.
    EXPECT_LT(std::fabs(lateral), 0.25f * v.magnitude()) << c.steer;
    EXPECT_GT(car.root->transform()->position().x * c.sign, 1) << c.steer;
    EXPECT_NEAR(car.root->transform()->up().y, 1, 0.02f);
  }
}

TEST_F(CarTest, StaysOnASlopeWithTheBrakeHeld) {
  struct Case {
    float brake;
    bool holds;
  } cases[] = {{5000, true}, {0, false}};
  for (const Case& c : cases) {
    World::Reset();
    Quaternion tilt = Quaternion::Euler(-10, 0, 0);  // rising towards +z
    GameObject* slope = Box("Slope", {0, 0, 0}, {100, 1, 100});
    slope->transform()->set_rotation(tilt);
    Vector3 up = tilt * Vector3::up();
    // Half the slab's thickness plus 0.3, measured along the tilted normal, starts the root just
    // above its resting height.
    Car car = Car::Build(up * (0.5f + 0.3f), tilt);
    car.Brake(c.brake);
    Steps(100);
    // Taken after 100 steps, so the suspension settling does not count as movement.
    Vector3 settled = car.root->transform()->position();
    Steps(100);
    float moved = Vector3::Distance(car.root->transform()->position(), settled);
    // Gravity pulls along 10 degrees with about 2040 N, or roughly 204 N m per wheel, far below
    // the 5000 N m brake.
    if (c.holds) {
      EXPECT_TRUE(car.AllGrounded());
      EXPECT_LT(car.body->velocity().magnitude(), 0.02f);
      EXPECT_LT(moved, 0.02f);
    } else {
      EXPECT_LT(car.ForwardSpeed(), -1);  // rolls back down
      EXPECT_GT(moved, 1);
    }
  }
}
