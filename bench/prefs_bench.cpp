// The preference store's cost per write: the profile flushes after every stored value, so a
// write followed by a durable save is the unit the game pays for.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/preference_store.h"

namespace {

// A store in a fresh temporary folder, removed afterwards.
struct TempStore {
  std::filesystem::path dir;
  std::unique_ptr<engine::PreferenceStore> store;
  TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
    store = std::make_unique<engine::PreferenceStore>(dir / "player_prefs.sqlite");
  }
  ~TempStore() {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// A profile value as the game stores it. Every write changes the value: SQLite skips rewriting
// a record that stays the same, which would leave nothing to save.
std::string ValueOf(int64_t i) { return R"({"$content":)" + std::to_string(i) + R"(,"$type":"System.Int32"})"; }

std::string KeyOf(int64_t i) { return "v1_3_Key" + std::to_string(i % 100); }

void BM_WriteThenSave(benchmark::State& state) {
  TempStore t;
  int64_t i = 0;
  for (auto _ : state) {
    t.store->SetString(KeyOf(i), ValueOf(i));
    ++i;
    benchmark::DoNotOptimize(t.store->Save());
  }
}
BENCHMARK(BM_WriteThenSave)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_WriteIntThenSave(benchmark::State& state) {
  TempStore t;
  int i = 0;
  for (auto _ : state) {
    t.store->SetInt("PublicModules.KEY_AD_INTER_WATCHED_NUMBER", i++);
    benchmark::DoNotOptimize(t.store->Save());
  }
}
BENCHMARK(BM_WriteIntThenSave)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The same writes left in the open transaction; one save after the timed loop.
void BM_WriteWithoutSave(benchmark::State& state) {
  TempStore t;
  int64_t i = 0;
  for (auto _ : state) {
    t.store->SetString(KeyOf(i), ValueOf(i));
    ++i;
  }
  t.store->Save();
}
BENCHMARK(BM_WriteWithoutSave)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_Read(benchmark::State& state) {
  TempStore t;
  for (int k = 0; k < 100; ++k) t.store->SetString(KeyOf(k), ValueOf(k));
  t.store->Save();
  int64_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(t.store->GetString(KeyOf(i++)));
}
BENCHMARK(BM_Read)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
