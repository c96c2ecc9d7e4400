// One scene stepped through the engine's physics layer and through bare Bullet: 500 boxes falling
// on a ground box and 20 cars on four wheels driving forward. Times are per fixed step of 0.02 s.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace {

// Six simulated seconds per run at 0.02 s a step.
constexpr int kSteps = 300;
constexpr float kDt = 0.02f;
constexpr int kBoxes = 500;
constexpr int kCars = 20;
constexpr float kMotorTorque = 200;  // per wheel, N m
constexpr float kWheelRadius = 0.4f;
// Wheels 0 and 1 are the front pair, 2 and 3 the rear pair; the bare scene's w < 2 test relies on
// this order.
const float kWheelX[4] = {-0.85f, 0.85f, -0.85f, 0.85f};
const float kWheelZ[4] = {1.4f, 1.4f, -1.4f, -1.4f};

// Start positions shared by both scenes: layers of 10 x 10 boxes, 2 m apart on each axis. Box 237
// is in layer 2 with k = 37, which gives x = 5, y = 6, z = -3.
btVector3 BoxPlace(int i) {
  int layer = i / 100, k = i % 100;
  return btVector3(-9.0f + 2.0f * (k % 10), 2.0f + 2.0f * layer, -9.0f + 2.0f * (k / 10));
}
// A row along x from -50 to 45 at z = 40, well away from the boxes, which start within 9 m of the
// origin.
btVector3 CarPlace(int i) { return btVector3(-50.0f + 5.0f * i, 0.4f, 40.0f); }

// ---- the engine's layer ----

void BuildOurs() {
  engine::World::Reset();
  // The same value that StepOurs passes to Step, so that one world step stands for one fixed step.
  engine::Time::set_fixedDeltaTime(kDt);
  using namespace engine;
  auto* ground = GameObject::Create("Ground");
  ground->transform()->set_position({0, -0.5f, 0});
  // Full sizes here, half extents in Bullet's shapes: 400 x 1 x 400 matches groundShape's 200,
  // 0.5, 200. Centred at y = -0.5, the top surface lies at y = 0.
  ground->AddComponent<BoxCollider>()->set_size({400, 1, 400});
  for (int i = 0; i < kBoxes; ++i) {
    btVector3 p = BoxPlace(i);
    auto* go = GameObject::Create("Box");
    go->transform()->set_position({p.x(), p.y(), p.z()});
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>();
  }
  for (int c = 0; c < kCars; ++c) {
    btVector3 p = CarPlace(c);
    auto* car = GameObject::Create("Car");
    car->transform()->set_position({p.x(), p.y(), p.z()});
    car->AddComponent<Rigidbody>()->set_mass(1200);
    auto* shell = car->AddComponent<BoxCollider>();
    shell->set_size({1.8f, 0.6f, 4.0f});
    shell->set_center({0, 0.6f, 0});
    for (int w = 0; w < 4; ++w) {
      auto* wheel = GameObject::Create("Wheel");
      wheel->transform()->SetParent(car->transform(), false);
      wheel->transform()->set_localPosition({kWheelX[w], 0.3f, kWheelZ[w]});
      auto* wc = wheel->AddComponent<WheelCollider>();
      wc->set_radius(kWheelRadius);
      wc->set_motorTorque(kMotorTorque);
    }
  }
  engine::Physics::SyncTransforms();  // bodies and shapes are made before the timing starts
}

void StepOurs() { engine::World::Current().Step(kDt); }

// ---- bare Bullet ----

struct Bare {
  // Declaration order matters: the world is built from pointers to the members above it, and
  // bodies and vehicles point to shapes, tuning and raycaster declared before them. Destruction
  // runs in reverse, so those users go first.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(200, 0.5f, 200)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape chassisShape{btVector3(0.9f, 0.3f, 2.0f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btDefaultVehicleRaycaster raycaster{&world};
  btRaycastVehicle::btVehicleTuning tuning;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

  // A mass of 0 makes a static body, which needs no inertia. There is no motion state, so the
  // start position goes in through the construction info. The returned pointer stays valid while
  // the vector grows, because only the owning pointers move.
  btRigidBody* Add(float mass, btCollisionShape* shape, const btVector3& pos) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    ci.m_startWorldTransform.setOrigin(pos);
    ci.m_friction = 0.7746f;  // pairs combine to 0.6, as the engine's default material does
    auto b = std::make_unique<btRigidBody>(ci);
    b->setSleepingThresholds(0.1f, 0.1f);
    // Bullet scales angular velocity by (1 - damping)^dt each step. Solving that for a factor of 1
    // - 0.05 * dt gives about 0.0488 here, so each step multiplies by 0.999.
    b->setDamping(0, 1.0f - std::pow(1.0f - 0.05f * kDt, 1.0f / kDt));
    world.addRigidBody(b.get());
    bodies.push_back(std::move(b));
    return bodies.back().get();
  }

  Bare() {
    world.setGravity(btVector3(0, -9.81f, 0));
    Add(0, &groundShape, btVector3(0, -0.5f, 0));
    for (int i = 0; i < kBoxes; ++i) Add(1, &boxShape, BoxPlace(i));
    for (int c = 0; c < kCars; ++c) {
      // The chassis body sits at its centre of mass, the box centre, 0.6 above the car's origin.
      btRigidBody* chassis = Add(1200, &chassisShape, CarPlace(c) + btVector3(0, 0.6f, 0));
      // Keeps the chassis from falling asleep, so the cars are simulated in every step.
      chassis->setActivationState(DISABLE_DEACTIVATION);
      auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, &raycaster);
      // Right, up and forward are the x, y and z axes.
      v->setCoordinateSystem(0, 1, 2);
      for (int w = 0; w < 4; ++w) {
        // Wheel mounts are relative to the chassis centre, 0.6 above the car's origin, so the
        // engine layer's local height of 0.3 becomes -0.3. The ray points down and 0.3 is the
        // suspension's rest length.
        v->addWheel(btVector3(kWheelX[w], 0.3f - 0.6f, kWheelZ[w]), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f,
                    kWheelRadius, tuning, w < 2);
        v->setBrake(0, w);
        // Bullet takes a force, not a torque: 200 / 0.4 = 500 N per wheel. The wheel keeps the
        // value, so setting it once drives the car for the whole run.
        v->applyEngineForce(kMotorTorque / kWheelRadius, w);
      }
      world.addAction(v.get());
      vehicles.push_back(std::move(v));
    }
  }
  // Runs before the members are destroyed: vehicles and bodies must leave the world while they
  // still exist, since the world outlives both containers.
  ~Bare() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  // At most one substep, as long as the time passed in, so each call advances exactly one fixed
  // step without interpolation.
  void Step() { world.stepSimulation(kDt, 1, kDt); }
};

using Clock = std::chrono::steady_clock;

// Building and resetting the world stay outside the measured span. Every call starts from the same
// layout, so repeated runs time the same fall and drive.
double TimeOurs() {
  BuildOurs();
  auto t0 = Clock::now();
  for (int i = 0; i < kSteps; ++i) StepOurs();
  double s = std::chrono::duration<double>(Clock::now() - t0).count();
  engine::World::Reset();
  return s;
}

double TimeBare() {
  auto bare = std::make_unique<Bare>();
  auto t0 = Clock::now();
  for (int i = 0; i < kSteps; ++i) bare->Step();
  // The elapsed time is computed before bare is destroyed, so teardown is not counted.
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_PhysicsStep_EngineLayer(benchmark::State& state) {
  // Manual time leaves out scene building, and dividing by kSteps makes the reported figure the
  // time of one step although an iteration runs 300.
  for (auto _ : state) state.SetIterationTime(TimeOurs() / kSteps);
  state.counters["steps"] = kSteps;
}
BENCHMARK(BM_PhysicsStep_EngineLayer)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

void BM_PhysicsStep_BareBullet(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(TimeBare() / kSteps);
  state.counters["steps"] = kSteps;
}
BENCHMARK(BM_PhysicsStep_BareBullet)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

// Both in turn in every iteration; reports the ratio of the engine layer's time to bare Bullet's.
void BM_PhysicsStep_Ratio(benchmark::State& state) {
  double ours = 0, bare = 0;
  for (auto _ : state) {
    ours += TimeOurs();
    bare += TimeBare();
    state.SetIterationTime((ours + bare) / kSteps);
  }
  // Totals over all iterations: 3 s in 5 iterations is 0.6 s a run, or 2000 us for each of the 300
  // steps.
  state.counters["engine_us_per_step"] = ours / state.iterations() / kSteps * 1e6;
  state.counters["bare_us_per_step"] = bare / state.iterations() / kSteps * 1e6;
  // A ratio of the summed times, so slower iterations weigh more than in a mean of per-iteration
  // ratios.
  state.counters["ratio"] = ours / bare;
}
BENCHMARK(BM_PhysicsStep_Ratio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
