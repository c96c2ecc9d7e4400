// Loading a scene document of 2,000 objects (each with a transform, most with a component whose
// fields include an object reference, an enumeration and a list): read, parse, build off-world,
// resolve references and bring the objects to life.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/resources.h"
#include "engine/content/scene_manager.h"
#include "engine/base/log.h"
#include "engine/serialization/json.h"
#include "tests/engine/content/test_types.h"

namespace {

struct SceneFolder {
  std::filesystem::path dir;
  explicit SceneFolder(int objects) {
    std::string pattern = (std::filesystem::temp_directory_path() / "content-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
    std::filesystem::create_directories(dir / "Scenes");
    std::ofstream(dir / "scenes.json") << R"({"scenes":[{"name":"Big","path":"Scenes/Big.scene.json"}]})";
    std::ofstream(dir / "Scenes/Big.scene.json") << engine::WriteJson(content_test::MakeSceneDocument(objects));
  }
  ~SceneFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_LoadScene2000(benchmark::State& state) {
  const int objects = 2000;
  SceneFolder folder(objects);
  engine::Log::SetConsoleOutput(false);
  content_test::RegisterTestTypes();
  engine::Resources::SetDataRoot(folder.dir.string());
  for (auto _ : state) {
    state.PauseTiming();
    engine::World::Reset();
    state.ResumeTiming();
    if (!engine::SceneManager::LoadFirstScene()) state.SkipWithError("the scene did not load");
  }
  state.counters["objects"] = objects;
  state.SetItemsProcessed(state.iterations() * objects);
  engine::World::Reset();
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

}  // namespace

// Reading one object of n members (n = 40,000 took about 5 s while each name was checked against
// all earlier ones).
static void BM_ReadObjectMembers(benchmark::State& state) {
  std::string text = "{";
  for (int i = 0; i < state.range(0); ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  for (auto _ : state) {
    std::string err;
    auto j = engine::ParseJson(text, err);
    benchmark::DoNotOptimize(j);
  }
}
BENCHMARK(BM_ReadObjectMembers)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);
