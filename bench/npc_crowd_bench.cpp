// The district with the hero, 40 pedestrians walking the sidewalk graph and 10 combat NPCs (five
// gang members and five police officers) fighting each other: one 60 Hz frame of logic and
// physics per iteration, on the main thread. The variants without the pedestrians, without the
// fighters and without either give each group's share of the frame. The fighters are immortal so
// that all ten fight for the whole run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "app/src/boot.h"
#include "bench/frame_timing.h"
#include "combat/base_npc.h"
#include "combat/humanoid_status_npc.h"
#include "combat/smart_humanoid_controller.h"
#include "combat/target_manager.h"
#include "core/physics_settings.h"
#include "core/pool_manager.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/math/random.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/platform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game_paths.h"
#include "world/traffic_manager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
using engine::Vector3;

// Takes an NPC from the pool, using the prefab as template. Returns null when the prefab does not
// load, so a caller that uses the result has to check it.
engine::GameObject* Spawn(const char* kind, Vector3 at) {
  auto* tpl = engine::Resources::Load<engine::GameObject>(std::string("Prefabs/NPC/") + kind);
  return tpl ? PoolManager::Instance().GetFromPool(tpl, at, engine::Quaternion::identity()) : nullptr;
}

// Builds the scene from a reset world: paths, libraries and physics settings come before the load,
// then the benchmark's NPCs are added and the fight is started. Nothing in here is timed, because
// Frames starts its clock afterwards.
void LoadScene(int pedestrians, int fighters) {
  engine::World::Reset();
  engine::Platform::SetPersistentDataPath(std::filesystem::temp_directory_path() / "npc_crowd_bench");
  engine::Resources::SetDataRoot(GAME_DATA_DIR);
  app::InstallLibraries();
  PhysicsSettings::Load();
  // Seeded before the scene loads, so that draws from this generator during loading and play start
  // from the same state in every variant.
  engine::Random::InitState(7);
  engine::SceneManager::LoadScene("Game");
  engine::World::Current().Step(kDt);
  if (!TargetManager::Instance()) {
    auto* go = engine::GameObject::Create("TargetManager");
    // The object stays inactive until its layer mask is set, so the manager is never active with
    // an unset mask.
    go->SetActive(false);
    go->AddComponent<TargetManager>()->ShootingLayerMask =
        engine::LayerMask::GetMask({"Character", "Terrain", "SimpleStaticObject", "ComplexStaticObject"});
    go->SetActive(true);
  }
  // The scene's own NPCs stay; the benchmark's come on top.
  const auto* map = Game::Traffic::TrafficManager::Instance().m_RoadMapPedestrian.get();
  // Keeps graph points south of z = -110 in two strips, 20 to 60 m either side of x = 0. A point
  // at x = -35, z = -150 is kept; one at x = 10 is not.
  std::vector<Vector3> points;
  for (const auto& p : map->m_Details)
    if (p.Point.z < -110 && std::fabs(p.Point.x) <= 60 && std::fabs(p.Point.x) > 20) points.push_back(p.Point);
  // Points are handed out in turn, and each further round shifts x by 0.7 so that pedestrians
  // sharing a point do not start inside each other. With 15 points, number 32 gets point 2 shifted
  // by 1.4. Without points no pedestrian is spawned.
  for (int i = 0; i < pedestrians && !points.empty(); ++i)
    Spawn("Pedestrian", points[static_cast<size_t>(i) % points.size()] + Vector3(0.7f * (i / points.size()), 0, 0));
  std::vector<HumanoidStatusNPC*> gang, police;
  // Even numbers are gang members at x = 22, odd ones police at x = 34, and i / 2 gives both of a
  // pair the same z. Numbers 6 and 7 face each other across 12 m at z = -182.5.
  for (int i = 0; i < fighters; ++i) {
    bool g = i % 2 == 0;
    engine::GameObject* go = Spawn(g ? "GangMember" : "PoliceOfficer", Vector3(g ? 22.0f : 34.0f, 0.05f, -190.0f + 2.5f * (i / 2)));
    if (!go) continue;
    auto* s = go->GetComponent<HumanoidStatusNPC>();
    s->Immortal = true;
    (g ? gang : police).push_back(s);
  }
  // Opponents are paired by index and each is alarmed with the other. If a spawn failed, the lists
  // differ in length and the surplus fighters get no alarm here.
  for (size_t i = 0; i < gang.size() && i < police.size(); ++i) {
    gang[i]->OnStatusAlarm(police[i]);
    police[i]->OnStatusAlarm(gang[i]);
  }
  // Two simulated seconds for the crowd to get going before the timed frames.
  for (int i = 0; i < 120; ++i) engine::World::Current().Step(kDt);
}

// The counters are a snapshot after the last timed frame, not an average. They cover every active
// NPC, the scene's own included, so they can exceed the numbers asked for; inactive ones are
// skipped.
void Frames(benchmark::State& state, int pedestrians, int fighters) {
  LoadScene(pedestrians, fighters);
  bench_support::TimedFrames(state, kDt);
  int smart = 0, walking = 0;
  for (auto* npc : engine::FindObjectsOfType<BaseNPC>()) {
    if (!npc->gameObject()->activeInHierarchy()) continue;
    if (npc->CurrentControllerType() == BaseNPC::NPCControllerType::Smart) ++smart;
    if (npc->CurrentControllerType() == BaseNPC::NPCControllerType::Pedestrian) ++walking;
  }
  state.counters["fighting"] = smart;
  state.counters["walking"] = walking;
  // Clears the navigation data as well as the world, so that the next variant starts without this
  // one's.
  engine::NavMesh::RemoveAllNavMeshData();
  engine::World::Reset();
}

void BM_DistrictHeroPedestriansAndFighters(benchmark::State& state) { Frames(state, 40, 10); }
void BM_DistrictHeroAndPedestrians(benchmark::State& state) { Frames(state, 40, 0); }
void BM_DistrictHeroAndFighters(benchmark::State& state) { Frames(state, 0, 10); }
void BM_DistrictHeroOnly(benchmark::State& state) { Frames(state, 0, 0); }

// A fixed 600 iterations makes every variant simulate the same ten seconds, which keeps their
// frame times comparable.
BENCHMARK(BM_DistrictHeroPedestriansAndFighters)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistrictHeroAndPedestrians)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistrictHeroAndFighters)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistrictHeroOnly)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
