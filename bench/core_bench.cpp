// Pool take and return against instantiate and destroy of the same template, and the sector
// grid update over a stashed city.
#include <benchmark/benchmark.h>

#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "core/stash_manager.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class Part : public engine::Behaviour, public IInitable {
 public:
  void Init() override { ++inits; }
  void DeInit() override { ++inits; }
  int inits = 0;
};

// A root with nine children: ten objects, one of them with a pooled component.
GameObject* TenObjectTemplate() {
  GameObject* root = GameObject::CreateTemplate("Crate");
  root->AddComponent<Part>();
  for (int i = 0; i < 9; ++i) {
    GameObject* child = GameObject::CreateTemplate("Plank" + std::to_string(i));
    child->transform()->SetParent(root->transform(), false);
  }
  return root;
}

void BM_PoolTakeAndReturn(benchmark::State& state) {
  engine::World::Reset();
  auto* pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
  GameObject* tmpl = TenObjectTemplate();
  pool->ReturnToPool(pool->GetFromPool(tmpl));  // the pool exists before timing
  for (auto _ : state) {
    GameObject* obj = pool->GetFromPool(tmpl, Vector3(1, 2, 3), engine::Quaternion::identity());
    benchmark::DoNotOptimize(obj);
    pool->ReturnToPool(obj);
  }
  engine::World::Reset();
}
BENCHMARK(BM_PoolTakeAndReturn);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  engine::World::Reset();
  GameObject* tmpl = TenObjectTemplate();
  for (auto _ : state) {
    GameObject* obj = engine::Instantiate(tmpl, Vector3(1, 2, 3), engine::Quaternion::identity());
    benchmark::DoNotOptimize(obj);
    engine::Object::DestroyImmediate(obj);
  }
  engine::World::Reset();
}
BENCHMARK(BM_InstantiateAndDestroy);

// 5,000 city objects spread evenly over the 100 sectors of the default grid.
struct City {
  SectorManager* sectors = nullptr;
  GameObject* camera = nullptr;
  City() {
    engine::World::Reset();
    engine::Log::SetConsoleOutput(false);
    camera = GameObject::Create("Main Camera");
    camera->set_tag("MainCamera");
    camera->transform()->set_position(Centre(55));
    sectors = GameObject::Create("SectorManager")->AddComponent<SectorManager>();
    GameObject* root = GameObject::Create("City");
    auto* stash = GameObject::Create("Stash")->AddComponent<StashManager>();
    stash->RootCity = root;
    for (int i = 0; i < 5000; ++i) {
      GameObject* prop = GameObject::Create("Prop");
      prop->AddComponent<CityObject>();
      prop->transform()->SetParent(root->transform());
      int sector = i % 100;
      prop->transform()->set_position(Centre(sector) + Vector3(static_cast<float>(i % 7) * 10.0f - 30.0f, 0, 0));
    }
    stash->UpdateObjects();
    engine::World::Current().Step(0.02f);  // the stash files its objects at start
  }
  ~City() {
    engine::World::Reset();
    engine::Log::SetConsoleOutput(true);
  }
  static Vector3 Centre(int s) { return Vector3(-450.0f + 100.0f * (s % 10), 0, -450.0f + 100.0f * (s / 10)); }
};

// Each update moves the viewer a whole sector east or back west within one step, fast enough for
// the block ahead to be added: six sectors (300 objects) are shown and six hidden per update.
void BM_SectorUpdateCrossing(benchmark::State& state) {
  City city;
  bool east = false;
  for (auto _ : state) {
    east = !east;
    city.camera->transform()->set_position(City::Centre(east ? 56 : 55));
    city.sectors->SectorStatusUpdate();
  }
}
BENCHMARK(BM_SectorUpdateCrossing);

// The viewer stays in its sector: the common case between crossings.
void BM_SectorUpdateStill(benchmark::State& state) {
  City city;
  for (auto _ : state) city.sectors->SectorStatusUpdate();
}
BENCHMARK(BM_SectorUpdateStill);

}  // namespace
