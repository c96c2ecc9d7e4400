/*
 * Times 200 animators that share one controller, either inside a full world step or through their
 * Update alone. A Crowd resets the world, registers the event receivers, builds the characters and
 * clears the world again when it goes out of scope. Before each timed step Drive writes parameters
 * computed from the frame number alone, so runs of equal length get equal input.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game_paths.h"
#include "engine/serialization/type_registry.h"

namespace {

using namespace engine;

// Receives the example clips' events.
class Sink : public Behaviour {
 public:
  void FootDown(int) { ++steps; }
  void JumpStart() {}
  void JumpApex() {}
  void Landed(std::string) {}
  void Smash() {}
  int steps = 0;
};

// Takes root motion itself, as a movement controller does.
class Mover : public Sink {
 public:
  // Copies the animator's root pose to the transform. The animator pointer must be set before the
  // first update; Crowd does so right after adding the component.
  void OnAnimatorMove() override {
    Transform* t = transform();
    t->SetPositionAndRotation(animator->rootPosition(), animator->rootRotation());
  }
  Animator* animator = nullptr;
};

void RegisterSink() {
  // Every Crowd calls this, but the types are registered once per process.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterType<Sink>("Bench.Sink")
      .Method("FootDown", &Sink::FootDown)
      .Method("JumpStart", &Sink::JumpStart)
      .Method("JumpApex", &Sink::JumpApex)
      .Method("Landed", &Sink::Landed)
      .Method("Smash", &Sink::Smash);
  RegisterType<Mover>("Bench.Mover").Base<Sink>();
}

struct Crowd {
  std::vector<Animator*> animators;
  explicit Crowd(int n, bool withMover) {
    World::Reset();
    RegisterSink();
    auto controller =
        RuntimeAnimatorController::Load(std::string(GAME_DATA_DIR) + "/animation/locomotion_example.json");
    for (int i = 0; i < n; ++i) {
      GameObject* go = GameObject::Create("Npc" + std::to_string(i));
      auto* a = go->AddComponent<Animator>();
      a->set_runtimeAnimatorController(controller);
      a->SetLayerWeight(1, 1);
      if (withMover)
        go->AddComponent<Mover>()->animator = a;
      else
        go->AddComponent<Sink>();
      animators.push_back(a);
    }
  }
  // The reset ends the objects' lives, so the pointers in animators must not be used afterwards.
  ~Crowd() { World::Reset(); }
  // What game code writes each frame: damped floats, bools, ints and an occasional trigger.
  void Drive(int frame) {
    for (size_t i = 0; i < animators.size(); ++i) {
      Animator* a = animators[i];
      // A cycle of 240 frames, 4 seconds at 60 per second, shifted by 7 frames per animator: at
      // frame 0 animator 3 is at phase 21. As 7 and 240 share no factor, all 200 phases differ.
      int phase = (frame + static_cast<int>(i) * 7) % 240;
      a->SetFloat("Forward", phase < 120 ? 1.0f : 0.2f, 0.1f, 1.0f / 60);
      // True for phases 21 to 59 of each 60, so the ground state flips several times per cycle.
      a->SetBool("OnGround", phase % 60 > 20);
      a->SetInteger("Melee", phase > 200 ? 1 : 0);
      // With distinct phases at most one animator jumps in a frame, which spreads the transitions
      // out.
      if (phase == 30) a->SetTrigger("Jump");
    }
  }
};

constexpr int kAnimators = 200;

// A whole frame of 200 animated characters (the world loop included).
void BM_Frame200Animators(benchmark::State& state) {
  Crowd crowd(kAnimators, true);
  int frame = 0;
  for (auto _ : state) {
    crowd.Drive(frame++);
    World::Current().Step(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * kAnimators);
  state.counters["animators"] = kAnimators;
}
BENCHMARK(BM_Frame200Animators)->Unit(benchmark::kMicrosecond);

// The animators' own update only: states, transitions, events, root motion and callbacks.
void BM_Update200Animators(benchmark::State& state) {
  // Argument 0 gives plain event receivers, argument 1 gives characters that apply root motion
  // themselves.
  Crowd crowd(kAnimators, state.range(0) != 0);
  int frame = 0;
  for (auto _ : state) {
    crowd.Drive(frame++);
    // Calls the animators directly, so the rest of the world loop stays out of the time.
    for (Animator* a : crowd.animators) a->Update(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * kAnimators);
  state.counters["animators"] = kAnimators;
}
BENCHMARK(BM_Update200Animators)->Arg(0)->Arg(1)->ArgName("withMover")->Unit(benchmark::kMicrosecond);

}  // namespace
