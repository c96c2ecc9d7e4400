/*
 * Measures what storing and reading back profile values costs, layer by layer. The first three
 * benchmarks time a complete store, a bare preference write with its save, and the conversion to
 * text alone, so the parts can be set against the whole. The others store one value up front and
 * time only resolving it, for an int, a float and a structured record. Benchmarks that touch the
 * preferences first create a TempProfile, which points the process-wide store at a temporary
 * folder.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/profile/base_profile.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"

namespace {
// A record with two lists and a map, converted field by field. Both conversions must use the same
// key strings, including the spelling of PasiveSuperpowers.
struct Loadout {
  static constexpr std::string_view kProfileTypeName = "Game.Shop.Loadout";
  std::vector<int32_t> ActiveSuperpowers{1, 2, 3};
  std::vector<int32_t> PasiveSuperpowers{4, 5, 6, 7, 8};
  std::map<std::string, int32_t> Items{{"Weapon", 12}, {"Clothes", 30}};
  Profile::Json ToProfileJson() const {
    Profile::Json j = Profile::Json::object();
    j["ActiveSuperpowers"] = Profile::ToJson(ActiveSuperpowers);
    j["PasiveSuperpowers"] = Profile::ToJson(PasiveSuperpowers);
    j["Items"] = Profile::ToJson(Items);
    return j;
  }
  static Loadout FromProfileJson(const Profile::Json& j) {
    Loadout l;
    l.ActiveSuperpowers = Profile::FromJson<std::vector<int32_t>>(j.at("ActiveSuperpowers"));
    l.PasiveSuperpowers = Profile::FromJson<std::vector<int32_t>>(j.at("PasiveSuperpowers"));
    l.Items = Profile::FromJson<std::map<std::string, int32_t>>(j.at("Items"));
    return l;
  }
};

// The process id keeps parallel runs apart. Benchmarks within one process reuse the folder name in
// turn, which works because the destructor removes the folder.
struct TempProfile {
  std::filesystem::path dir;
  TempProfile() {
    dir = std::filesystem::temp_directory_path() / ("profile_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Closed before the path changes, and again before the folder is deleted, so no store opened
    // earlier stays in use across either step.
    engine::Prefs::Close();
    engine::Platform::SetPersistentDataPath(dir);
  }
  ~TempProfile() {
    engine::Prefs::Close();
    std::filesystem::remove_all(dir);
  }
};
}  // namespace

static void BM_StoreValueWithFlush(benchmark::State& state) {
  TempProfile p;
  int32_t v = 0;
  // The value changes every time, so each store has something new to write.
  for (auto _ : state) BaseProfile::StoreValue<int32_t>(++v, "Money");
}
BENCHMARK(BM_StoreValueWithFlush);

static void BM_FlushAlone(benchmark::State& state) {
  TempProfile p;
  int v = 0;
  for (auto _ : state) {
    engine::Prefs::SetString("k", std::to_string(++v));
    engine::Prefs::Save();
  }
}
BENCHMARK(BM_FlushAlone);

static void BM_StoreValueTextOnly(benchmark::State& state) {
  int32_t v = 0;
  // Nothing is stored, so no temporary profile is needed.
  for (auto _ : state) benchmark::DoNotOptimize(KarvunSerializier::JSONSerialize<int32_t>(++v));
}
BENCHMARK(BM_StoreValueTextOnly);

static void BM_ResolveInt(benchmark::State& state) {
  TempProfile p;
  // Stored first, so that the loop resolves an existing value and not the default of 0.
  BaseProfile::StoreValue<int32_t>(1234, "Money");
  for (auto _ : state) benchmark::DoNotOptimize(BaseProfile::ResolveValue<int32_t>("Money", 0));
}
BENCHMARK(BM_ResolveInt);

static void BM_ResolveFloat(benchmark::State& state) {
  TempProfile p;
  BaseProfile::StoreValue(0.75f, "MusicVolume");
  for (auto _ : state) benchmark::DoNotOptimize(BaseProfile::ResolveValue<float>("MusicVolume", 1.0f));
}
BENCHMARK(BM_ResolveFloat);

static void BM_ResolveRecord(benchmark::State& state) {
  TempProfile p;
  BaseProfile::StoreValue(Loadout{}, "Loadout");
  // Building the default Loadout, with its two vectors and map, happens in every iteration and is
  // part of the measured time.
  for (auto _ : state) benchmark::DoNotOptimize(BaseProfile::ResolveValue<Loadout>("Loadout", Loadout{}));
}
BENCHMARK(BM_ResolveRecord);
