// 100 copies of the hero's template moving under their movement controllers on one flat ground,
// one frame of one physics step (0.02 s) per iteration: the controllers' steps, the physics step
// and the animators. The same bodies without controllers and animators are the physics-only
// reference.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "character/animation_controller.h"
#include "character/install.h"
#include "core/physics_settings.h"
#include "engine/content/engine_types.h"
#include "engine/content/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game_paths.h"

namespace {

using engine::Vector3;

constexpr int kCharacters = 100;
constexpr float kDt = 0.02f;
// Ten per row at this spacing span -112.5 to 112.5, well inside the ground's 300 to each side.
constexpr float kSpacing = 25;

// Runs in a circle at a pace of its own: walking, running or sprinting, with a jump now and then.
class CircleDriver : public engine::Behaviour {
 public:
  AnimationController* controller = nullptr;
  float phase = 0, pace = 1;
  bool sprint = false;
  int step = 0;
  void FixedUpdate() override {
    // The heading turns 0.008 radians per step, a full circle in about 785 steps. The step is
    // incremented here, so the jump test below sees the new value.
    float t = static_cast<float>(step++) * kDt * 0.4f + phase;
    AnimationController::Input in;
    in.camMove = Vector3(std::sin(t), 0, std::cos(t)) * pace;
    in.sprint = sprint;
    // True once every 300 steps, or 6 seconds. Since character i starts at step i, character 0
    // jumps on its 150th call and character 99 on its 51st, and no two jump in the same step.
    in.jump = step % 300 == 150;
    in.lookPos = transform()->position() + in.camMove * 10 + Vector3(0, 1.5f, 0);
    controller->Move(in);
  }
};

// The settings are global and outlive a world, so each build resets them before loading and both
// benchmarks start alike.
void Build(bool withControllers) {
  engine::World::Reset();
  engine::Physics::ResetSettings();
  engine::LayerMask::ResetLayerNames();
  // Must equal the frame length given to Run, or a frame would no longer hold exactly one physics
  // step.
  engine::Time::set_fixedDeltaTime(kDt);
  engine::RegisterEngineTypes();
  character::Install();
  PhysicsSettings::Load();
  auto* ground = engine::GameObject::Create("Ground");
  ground->set_layer(engine::LayerMask::NameToLayer("Terrain"));
  // Half the box's thickness of 1, which puts the top face at height 0 where the characters are
  // placed.
  ground->transform()->set_position({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->set_size({600, 1, 600});
  auto* templ = engine::Resources::Load<engine::GameObject>("Prefabs/Hero");
  for (int i = 0; i < kCharacters; ++i) {
    // The integer division picks the row: i = 37 gives column 7 and row 3, so x = 62.5 and z =
    // -37.5.
    Vector3 at((i % 10 - 4.5f) * kSpacing, 0, (i / 10 - 4.5f) * kSpacing);
    if (withControllers) {
      engine::GameObject* go = engine::Instantiate(templ, at, engine::Quaternion::identity());
      auto* c = go->GetComponent<AnimationController>();
      c->Initialization();
      auto* d = go->AddComponent<CircleDriver>();
      d->controller = c;
      d->phase = static_cast<float>(i) * 0.7f;
      // Of each three characters one goes at half pace, one at full pace and one at full pace
      // sprinting.
      d->pace = i % 3 == 0 ? 0.5f : 1.0f;
      d->sprint = i % 3 == 2;
      d->step = i;
    } else {
      engine::GameObject* go = engine::GameObject::Create("Body");
      go->transform()->set_position(at);
      auto* body = go->AddComponent<engine::Rigidbody>();
      body->set_mass(70);
      // Without a controller to hold it upright the capsule could tip over.
      body->set_constraints(engine::RigidbodyConstraints_FreezeRotation);
      auto* capsule = go->AddComponent<engine::CapsuleCollider>();
      capsule->set_radius(0.3f);
      capsule->set_height(1.8f);
      // Half the height, so the capsule's bottom is at the object's origin, on the ground.
      capsule->set_center({0, 0.9f, 0});
    }
  }
  engine::World::Current().Run(50, kDt);  // settled and moving
}

void Run(benchmark::State& state, bool withControllers) {
  Build(withControllers);
  for (auto _ : state) engine::World::Current().Run(1, kDt);
  // The inverted rate is elapsed time divided by this value, which gives microseconds per
  // character: 1000 iterations in 2 seconds make 0.1, and 2 / 0.1 = 20.
  state.counters["per_character_us"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kCharacters * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::World::Reset();
}

void BM_HundredCharactersUnderTheirControllers(benchmark::State& state) { Run(state, true); }
void BM_HundredBareCapsuleBodies(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_HundredCharactersUnderTheirControllers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredBareCapsuleBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
