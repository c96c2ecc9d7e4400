/*
 * Measures component lookup, template copying and whole world steps under several loads. The
 * benchmarks share one global world, so each resets it before and after its run, and a load left
 * behind would be timed by the next one. Scenes are built before the timed loop, which leaves only
 * the lookup, the copy or the step in the measure. The empty frame gives the base cost to subtract
 * from the other frame rows.
 */
#include <benchmark/benchmark.h>

#include "engine/scene/time.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {
// Each N makes a distinct component type, so the lookups have several types to tell apart.
template <int N>
struct C : Behaviour {
  int v = N;
};
struct Target : Behaviour {
  int hits = 0;
};
struct Updating : Behaviour {
  int n = 0;
  void Update() override { ++n; }
};
struct Waiter : Behaviour {};
// At 0.001 s a step, one wait spans about a million steps, so the routines stay parked while the
// frames are timed.
Routine WaitLong() {
  for (;;) co_await WaitForSeconds(1000.0f);
}
// The suspended routine keeps the reference, so the counter must outlive it; the benchmark resets
// the world before its local counter goes out of scope.
Routine EveryFrame(int& n) {
  for (;;) {
    ++n;
    co_await NextFrame();
  }
}
// A transform, eight other components, and the Target last.
GameObject* ObjectWithTenComponents() {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<C<1>>();
  go->AddComponent<C<2>>();
  go->AddComponent<C<3>>();
  go->AddComponent<C<4>>();
  go->AddComponent<C<5>>();
  go->AddComponent<C<6>>();
  go->AddComponent<C<7>>();
  go->AddComponent<C<8>>();
  go->AddComponent<Target>();
  return go;
}
}  // namespace

static void BM_GetComponentAmongTen(benchmark::State& state) {
  World::Reset();
  GameObject* go = ObjectWithTenComponents();
  // Asks for the same type every time, so a cached answer can serve the repeats.
  for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<Target>());
  World::Reset();
}
BENCHMARK(BM_GetComponentAmongTen);

// Six types in turn, more than the per-object answer cache holds: every lookup walks the list.
static void BM_GetComponentAmongTenUncached(benchmark::State& state) {
  World::Reset();
  GameObject* go = ObjectWithTenComponents();
  for (auto _ : state) {
    benchmark::DoNotOptimize(go->GetComponent<Target>());
    benchmark::DoNotOptimize(go->GetComponent<C<8>>());
    benchmark::DoNotOptimize(go->GetComponent<C<7>>());
    benchmark::DoNotOptimize(go->GetComponent<C<6>>());
    benchmark::DoNotOptimize(go->GetComponent<C<5>>());
    benchmark::DoNotOptimize(go->GetComponent<C<4>>());
  }
  // One iteration makes six lookups, so the reported rate is per lookup.
  state.SetItemsProcessed(state.iterations() * 6);
  World::Reset();
}
BENCHMARK(BM_GetComponentAmongTenUncached);

static void BM_InstantiateTemplate20x3(benchmark::State& state) {
  World::Reset();
  GameObject* root = GameObject::CreateTemplate("Car");
  GameObject* parent = root;
  // Builds a chain of groups: parts 1 to 4 hang under the root, 5 to 8 under part 4, 9 to 12 under
  // part 8, and so on to 17 to 19 under part 16.
  for (int i = 0; i < 20; ++i) {
    GameObject* g = i == 0 ? root : GameObject::CreateTemplate("Part" + std::to_string(i));
    if (i > 0) g->transform()->SetParent(parent->transform());
    g->AddComponent<C<1>>();
    g->AddComponent<C<2>>();
    g->AddComponent<Target>();
    // Comes after SetParent, otherwise part 4 would be made its own parent.
    if (i % 4 == 0) parent = g;
  }
  for (auto _ : state) {
    GameObject* copy = Instantiate(root);
    // Destroying the copy inside the loop keeps the world from growing, so the time covers both
    // making and removing it.
    Object::DestroyImmediate(copy);
  }
  World::Reset();
}
BENCHMARK(BM_InstantiateTemplate20x3);

static void BM_Frame10kWaitingRoutines(benchmark::State& state) {
  World::Reset();
  for (int i = 0; i < 100; ++i) {
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    for (int k = 0; k < 100; ++k) w->StartCoroutine(WaitLong());
  }
  for (auto _ : state) World::Current().Step(0.001f);
  // Read before the reset, while the 100 x 100 routines still exist.
  state.counters["routines"] = static_cast<double>(World::Current().routineCount());
  World::Reset();
}
BENCHMARK(BM_Frame10kWaitingRoutines);

static void BM_Frame10kResumedRoutines(benchmark::State& state) {
  World::Reset();
  int n = 0;
  for (int i = 0; i < 100; ++i) {
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    for (int k = 0; k < 100; ++k) w->StartCoroutine(EveryFrame(n));
  }
  for (auto _ : state) World::Current().Step(0.001f);
  World::Reset();
}
BENCHMARK(BM_Frame10kResumedRoutines);

static void BM_Frame10kUpdateHooks(benchmark::State& state) {
  World::Reset();
  for (int i = 0; i < 10000; ++i) GameObject::Create("U")->AddComponent<Updating>();
  // An untimed step first, so work done only on the first frame stays out of the measure.
  World::Current().Step(0.001f);
  for (auto _ : state) World::Current().Step(0.001f);
  World::Reset();
}
BENCHMARK(BM_Frame10kUpdateHooks);

static void BM_FrameEmpty(benchmark::State& state) {
  World::Reset();
  for (auto _ : state) World::Current().Step(0.001f);
  World::Reset();
}
BENCHMARK(BM_FrameEmpty);
