// Costs at city scale: each row at 1k, 10k and 100k objects. Items are objects, so the
// per-object cost can be read across rows (except hiding and showing, which is per 300).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

struct Updating : Behaviour {
  int n = 0;
  void Update() override { ++n; }
};
struct Idle : Behaviour {};

void Quiet() {
  World::Reset();
  Log::SetConsoleOutput(false);
}
void Done() {
  World::Reset();
  Log::SetConsoleOutput(true);
}

// The side of the square grid that holds n cubes.
int GridSide(int n) {
  int side = 1;
  while (side * side < n) ++side;
  return side;
}

// A static cube with a box collider, the i-th on a square grid in front of the camera.
GameObject* StaticCube(int i, int side) {
  GameObject* go = GameObject::Create("Block");
  go->transform()->set_position({static_cast<float>(i % side) * 2.0f, 0, static_cast<float>(i / side) * 2.0f + 5.0f});
  go->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::Primitive(PrimitiveType::Cube));
  go->AddComponent<MeshRenderer>();
  go->AddComponent<BoxCollider>();
  return go;
}

void AddCamera() {
  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->set_position({0, 20, -10});
  cam->transform()->set_eulerAngles({30, 0, 0});
  cam->AddComponent<Camera>()->farClipPlane = 10000.0f;
}

}  // namespace

// N objects with an update hook each.
static void BM_UpdateHooks(benchmark::State& state) {
  Quiet();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::Create("U")->AddComponent<Updating>();
  World::Current().Step(0.001f);
  for (auto _ : state) World::Current().Step(0.001f);
  state.SetItemsProcessed(state.iterations() * n);
  Done();
}
BENCHMARK(BM_UpdateHooks)->Arg(1000)->Arg(10000)->Arg(100000);

// 1k update hooks beside N behaviours that override none.
static void BM_IdleBesideHooks(benchmark::State& state) {
  Quiet();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < 1000; ++i) GameObject::Create("U")->AddComponent<Updating>();
  for (int i = 0; i < n; ++i) GameObject::Create("I")->AddComponent<Idle>();
  World::Current().Step(0.001f);
  for (auto _ : state) World::Current().Step(0.001f);
  state.SetItemsProcessed(state.iterations() * n);
  Done();
}
BENCHMARK(BM_IdleBesideHooks)->Arg(1000)->Arg(10000)->Arg(100000);

// N static mesh renderers with box colliders under one camera: a whole frame (one fixed step).
static void BM_StaticRenderersFrame(benchmark::State& state) {
  Quiet();
  const int n = static_cast<int>(state.range(0));
  AddCamera();
  const int side = GridSide(n);
  for (int i = 0; i < n; ++i) StaticCube(i, side);
  for (int i = 0; i < 3; ++i) World::Current().Step(0.02f);
  for (auto _ : state) World::Current().Step(0.02f);
  state.SetItemsProcessed(state.iterations() * n);
  Done();
}
BENCHMARK(BM_StaticRenderersFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Hiding and showing 300 of N renderer objects (the same cost at every N is the goal).
static void BM_HideShow300(benchmark::State& state) {
  Quiet();
  const int n = static_cast<int>(state.range(0));
  AddCamera();
  std::vector<GameObject*> all;
  const int side = GridSide(n);
  for (int i = 0; i < n; ++i) all.push_back(StaticCube(i, side));
  World::Current().Step(0.02f);
  std::vector<GameObject*> some;
  for (int i = 0; i < 300; ++i) some.push_back(all[static_cast<size_t>(i) * static_cast<size_t>(n) / 300]);
  for (auto _ : state) {
    for (GameObject* g : some) g->SetActive(false);
    for (GameObject* g : some) g->SetActive(true);
  }
  Done();
}
BENCHMARK(BM_HideShow300)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Building N renderer objects and resetting the world.
static void BM_BuildAndReset(benchmark::State& state) {
  Quiet();
  const int n = static_cast<int>(state.range(0));
  const int side = GridSide(n);
  for (auto _ : state) {
    AddCamera();
    for (int i = 0; i < n; ++i) StaticCube(i, side);
    World::Reset();
  }
  state.SetItemsProcessed(state.iterations() * n);
  Done();
}
BENCHMARK(BM_BuildAndReset)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
