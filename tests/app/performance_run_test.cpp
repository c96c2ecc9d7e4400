// The real game from a fresh user folder: a first run that enters the benchmark scene goes
// through the performance test to the menu and leaves a stored preset, which the next run keeps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/profile/base_profile.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/serialization/json.h"
#include "game_paths.h"
#include "tests/support/game_runner.h"

namespace {
namespace fs = std::filesystem;
using test_support::RunGame;

// The game's content with the benchmark scene listed first.
void CopyContentStartingInTheBenchmark(const fs::path& to) {
  fs::copy(GAME_DATA_DIR, to, fs::copy_options::recursive);
  std::ifstream in(to / "scenes.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<engine::Json> doc = engine::ParseJson(text.str(), error);
  ASSERT_TRUE(doc) << error;
  engine::Json& scenes = (*doc)["scenes"];
  engine::Json first = engine::Json::array();
  for (const auto& s : scenes)
    if (s["name"] == "PerformanceDetecting") first.push_back(s);
  for (const auto& s : scenes)
    if (s["name"] != "PerformanceDetecting") first.push_back(s);
  ASSERT_EQ(first.size(), scenes.size());
  ASSERT_EQ(first[0]["name"], "PerformanceDetecting");
  scenes = first;
  std::ofstream(to / "scenes.json") << engine::WriteJson(*doc);
}

struct Stored {
  bool detected = false;
  int level = -1;
  int farClip = -1;
};
Stored ReadProfile(const fs::path& user) {
  engine::Prefs::Close();
  engine::Platform::SetPersistentDataPath(user);
  Stored s;
  s.detected = engine::Prefs::HasKey(BaseProfile::Key("PerformanceDetected")) && BaseProfile::ResolveValue<bool>("PerformanceDetected", false);
  s.level = engine::Prefs::HasKey(BaseProfile::Key("QualityLevel")) ? BaseProfile::ResolveValue<int32_t>("QualityLevel", -1) : -1;
  s.farClip = BaseProfile::ResolveValue<int32_t>("FarClipPlane", -1);
  engine::Prefs::Close();
  engine::Platform::SetPersistentDataPath({});
  return s;
}
}  // namespace

TEST(PerformanceRun, AFreshUserGoesThroughTheBenchmarkToTheMenuWithAStoredPreset) {
  fs::path dir = fs::temp_directory_path() / ("performance-run-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  CopyContentStartingInTheBenchmark(dir / "data");
  const std::string scripts = std::string(GAME_DATA_DIR) + "/../tests/app/data/performance/";
  std::string out;
  ASSERT_EQ(RunGame("--headless --data " + (dir / "data").string() + " --user-dir " + (dir / "user").string() +
                        " --script " + scripts + "first_run.script",
                    out),
            0)
      << out;
  EXPECT_NE(out.find("script: scene 'Menu' as expected"), std::string::npos) << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  Stored first = ReadProfile(dir / "user");
  EXPECT_TRUE(first.detected);
  EXPECT_GE(first.level, 6);
  EXPECT_LE(first.level, 9);
  EXPECT_EQ(first.farClip, first.level == 6 ? 180 : first.level * 200 - 1150);

  // The next run with the shipped scene list starts in the menu and keeps the benchmark's preset.
  ASSERT_EQ(RunGame("--headless --user-dir " + (dir / "user").string() + " --script " + scripts + "next_run.script", out), 0) << out;
  EXPECT_NE(out.find("found " + std::to_string(first.level) + ")"), std::string::npos) << out;
  Stored next = ReadProfile(dir / "user");
  EXPECT_EQ(next.level, first.level);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// The menu's first run stores High; the game scene's quality manager applies it to the engine
// level and the camera: two slices, the far one ending at 450.
TEST(PerformanceRun, TheGameSceneAppliesTheStoredPresetToTheCamera) {
  fs::path dir = fs::temp_directory_path() / ("quality-game-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::string out;
  const std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/game_camera/quality.script";
  EXPECT_EQ(RunGame("--headless --user-dir " + (dir / "user").string() + " --script " + script, out), 0) << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  std::error_code ec;
  fs::remove_all(dir, ec);
}
