// The Game scene headless with the hero walking north on the test lane (the move axis held):
// one 60 Hz frame per iteration, the scene as the game loads it (district, camera rig, hero,
// managers). Reported: the mean per frame, and the median and 90th percentile of the timed frames.
// The idle variant (no move input), the scene without the hero and without the camera rig as well,
// and the empty-world frame show where the time goes. The navigation mesh is baked while the scene
// settles, before the timed frames.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/src/boot.h"
#include "bench/frame_timing.h"
#include "core/physics_settings.h"
#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/input/virtual_input.h"
#include "engine/platform/platform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game_paths.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void LoadGameScene(bool walking) {
  engine::World::Reset();
  engine::Platform::SetPersistentDataPath(std::filesystem::temp_directory_path() / "game_scene_bench");
  engine::Resources::SetDataRoot(GAME_DATA_DIR);
  app::InstallLibraries();
  PhysicsSettings::Load();
  engine::SceneManager::LoadScene("Game");
  static std::shared_ptr<engine::VirtualAxis> vertical;
  if (!vertical) vertical = engine::VirtualInput::CreateAxis("Vertical");
  vertical->Update(walking ? 1.0f : 0.0f);
  // Settle: the scene wakes, the body lands, the camera blends in.
  for (int i = 0; i < 60; ++i) engine::World::Current().Step(kDt);
}

// What a frame costs without some of the scene: the hero, then the camera rig as well.
enum class Without { Nothing, Hero, HeroAndCamera };

void Frames(benchmark::State& state, bool walking, Without without = Without::Nothing) {
  LoadGameScene(walking);
  engine::GameObject* hero = engine::GameObject::Find("Player");
  if (without != Without::Nothing && hero) hero->SetActive(false);
  if (without == Without::HeroAndCamera)
    if (engine::GameObject* rig = engine::GameObject::Find("GameCamera")) rig->SetActive(false);
  engine::Vector3 start = hero ? hero->transform()->position() : engine::Vector3::zero();
  bench_support::TimedFrames(state, kDt);
  if (hero) state.counters["hero_moved_m"] = (hero->transform()->position() - start).magnitude();
  engine::World::Reset();
}

void BM_GameSceneHeroWalking(benchmark::State& state) { Frames(state, true); }
void BM_GameSceneHeroIdle(benchmark::State& state) { Frames(state, false); }
void BM_GameSceneWithoutHero(benchmark::State& state) { Frames(state, false, Without::Hero); }
void BM_GameSceneWithoutHeroAndCamera(benchmark::State& state) { Frames(state, false, Without::HeroAndCamera); }

void BM_EmptyWorldFrame(benchmark::State& state) {
  engine::World::Reset();
  for (auto _ : state) engine::World::Current().Step(kDt);
}

BENCHMARK(BM_GameSceneHeroWalking)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneHeroIdle)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneWithoutHero)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneWithoutHeroAndCamera)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
