// Navigation over a 1 km x 1 km city: a grid of 10 x 10 blocks (80 m, four 36 m buildings each)
// with 20 m streets, baked at 0.5 m voxels. Measures the bake, single path queries between random
// street points, and frames of 100 agents re-pathing to random goals.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace {

using engine::NavMesh;
using engine::NavMeshBuildSource;
using engine::Vector3;

constexpr float kCity = 1000.0f;
constexpr float kBlock = 100.0f;   // block pitch: 20 m street + 80 m block
constexpr float kStreet = 20.0f;
constexpr int kAgents = 100;

NavMeshBuildSource Box(Vector3 centre, Vector3 size) {
  NavMeshBuildSource s;
  s.transform = engine::Matrix4x4::Translate(centre);
  s.size = size;
  return s;
}

std::vector<NavMeshBuildSource> City() {
  std::vector<NavMeshBuildSource> out;
  out.push_back(Box({kCity * 0.5f, -0.5f, kCity * 0.5f}, {kCity, 1.0f, kCity}));
  for (int bx = 0; bx < 10; ++bx)
    for (int bz = 0; bz < 10; ++bz)
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
          float x = bx * kBlock + kStreet + 18.0f + i * 44.0f;
          float z = bz * kBlock + kStreet + 18.0f + j * 44.0f;
          out.push_back(Box({x, 10.0f, z}, {36.0f, 20.0f, 36.0f}));
        }
  return out;
}

engine::NavMeshBuildSettings CitySettings() {
  engine::NavMeshBuildSettings s;
  s.voxelSize = 0.5f;
  s.tileSize = 128;
  return s;
}

// A random point in the middle of a street.
Vector3 StreetPoint(std::mt19937& rng) {
  std::uniform_int_distribution<int> street(0, 9);
  std::uniform_real_distribution<float> along(5.0f, kCity - 5.0f), across(-6.0f, 6.0f);
  float line = street(rng) * kBlock + kStreet * 0.5f + across(rng);
  return (rng() & 1) ? Vector3(line, 0, along(rng)) : Vector3(along(rng), 0, line);
}

void BakeCity() {
  engine::World::Reset();
  if (!NavMesh::BuildNavMesh(City(), CitySettings())) std::abort();
}

void BM_BakeCity(benchmark::State& state) {
  auto sources = City();
  for (auto _ : state) {
    engine::World::Reset();
    benchmark::DoNotOptimize(NavMesh::BuildNavMesh(sources, CitySettings()));
  }
}
BENCHMARK(BM_BakeCity)->Unit(benchmark::kMillisecond)->Iterations(3);

// One path between random street points (on average about 650 m apart, around blocks).
void BM_CalculatePath(benchmark::State& state) {
  BakeCity();
  std::mt19937 rng(7);
  std::vector<std::pair<Vector3, Vector3>> pairs;
  for (int i = 0; i < 1000; ++i) pairs.emplace_back(StreetPoint(rng), StreetPoint(rng));
  engine::NavMeshPath path;
  size_t i = 0, complete = 0;
  double length = 0;
  for (auto _ : state) {
    auto& p = pairs[i++ % pairs.size()];
    bool ok = NavMesh::CalculatePath(p.first, p.second, NavMesh::AllAreas, path);
    benchmark::DoNotOptimize(ok);
    if (ok && path.status() == engine::NavMeshPathStatus::PathComplete) {
      ++complete;
      for (size_t k = 1; k < path.corners().size(); ++k) length += Vector3::Distance(path.corners()[k - 1], path.corners()[k]);
    }
  }
  state.counters["complete"] = static_cast<double>(complete) / static_cast<double>(i);
  state.counters["metres"] = complete ? length / static_cast<double>(complete) : 0.0;
}
BENCHMARK(BM_CalculatePath)->Unit(benchmark::kMicrosecond);

struct Crowd {
  std::vector<engine::NavMeshAgent*> agents;
  std::mt19937 rng{11};
  Crowd() {
    BakeCity();
    for (int i = 0; i < kAgents; ++i) {
      auto* go = engine::GameObject::Create("Agent");
      go->transform()->set_position(StreetPoint(rng));
      auto* a = go->AddComponent<engine::NavMeshAgent>();
      a->speed = 5.0f;
      a->SetDestination(StreetPoint(rng));
      agents.push_back(a);
    }
  }
};

// A 60 Hz frame in which every one of the 100 agents re-paths to a new random goal, then all
// steer and move. Time per agent = frame time / 100.
void BM_FrameAllAgentsRepath(benchmark::State& state) {
  Crowd crowd;
  std::vector<Vector3> goals(kAgents * 64);
  for (auto& g : goals) g = StreetPoint(crowd.rng);
  size_t k = 0;
  for (auto _ : state) {
    for (auto* a : crowd.agents) a->SetDestination(goals[k++ % goals.size()]);
    engine::World::Current().Step(1.0f / 60.0f);
  }
  state.counters["agents"] = kAgents;
  state.SetItemsProcessed(state.iterations() * kAgents);
}
BENCHMARK(BM_FrameAllAgentsRepath)->Unit(benchmark::kMillisecond);

// Steady play: each agent re-paths once a second (staggered, so about 2 a frame) and on arrival;
// the frame steps and moves all 100.
void BM_FrameStaggeredRepath(benchmark::State& state) {
  Crowd crowd;
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < kAgents; ++i) {
      auto* a = crowd.agents[static_cast<size_t>(i)];
      if ((frame + i) % 60 == 0 || a->remainingDistance() < 1.0f) a->SetDestination(StreetPoint(crowd.rng));
    }
    engine::World::Current().Step(1.0f / 60.0f);
    ++frame;
  }
  state.counters["agents"] = kAgents;
}
BENCHMARK(BM_FrameStaggeredRepath)->Unit(benchmark::kMicrosecond);

// The per-frame cost of 100 agents following their paths without re-planning.
void BM_FrameFollowOnly(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) engine::World::Current().Step(1.0f / 60.0f);
  state.counters["agents"] = kAgents;
}
BENCHMARK(BM_FrameFollowOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
