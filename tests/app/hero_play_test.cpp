// The real game binary with a script: Menu -> Game, then the hero walks, sprints, jumps and falls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/desktop/png_writer.h"
#include "game_paths.h"
#include "tests/support/game_runner.h"

namespace {

int RunGame(const std::string& args, const std::filesystem::path& userDir, std::string& output) {
  return test_support::RunGame(args, output, "GAME_USER_DIR=" + userDir.string());
}

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  const uint8_t* at(int x, int y) const { return px.data() + (static_cast<size_t>(y) * w + x) * 4; }
};

// The screenshot's pixels; empty when it cannot be read.
Picture ReadScreenshot(const std::string& bytes) {
  Picture p;
  if (!engine::desktop::DecodePng(bytes, p.w, p.h, p.px)) return {};
  return p;
}

}  // namespace

// The real Game scene in a window under Xvfb: the hero (drawn as its red capsule) stands on the
// test lane in the middle of the picture, with the district's buildings and the sky around it.
TEST(HeroPlay, AScreenshotOfTheGameSceneShowsTheHeroInTheDistrict) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  auto dir = std::filesystem::temp_directory_path() / ("hero-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/hero_play/screenshot.script";
  std::string supp = std::string(GAME_DATA_DIR) + "/../tests/engine/desktop/lsan.supp";
  auto shot = dir / "game.png";
  // The game runs inside xvfb-run, with Mesa's software renderer.
  const std::string prefix = "xvfb-run -a -s '-screen 0 1280x720x24' env LIBGL_ALWAYS_SOFTWARE=1 LSAN_OPTIONS=suppressions=" +
                             supp + " GAME_USER_DIR=" + (dir / "user").string();
  std::string out;
  ASSERT_EQ(test_support::RunGame("--script " + script + " --screenshot " + shot.string() + " --frames 330", out, prefix), 0)
      << out;
  std::ifstream f(shot, std::ios::binary);
  std::stringstream bytes;
  bytes << f.rdbuf();
  Picture pic = ReadScreenshot(bytes.str());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  ASSERT_FALSE(pic.px.empty()) << out;
  int hero = 0, sky = 0;
  for (int y = 0; y < pic.h; y += 4)
    for (int x = 0; x < pic.w; x += 4) {
      const uint8_t* p = pic.at(x, y);
      hero += p[0] > 120 && p[1] < 60 && p[2] < 60;
      sky += y < pic.h / 4 && p[2] > p[0] + 30;
    }
  const uint8_t* middle = pic.at(pic.w / 2, pic.h * 7 / 9);
  EXPECT_GT(middle[0], 120) << "the hero below the picture's middle";
  EXPECT_LT(middle[1], 60);
  EXPECT_GT(hero, 1000);
  EXPECT_GT(sky, 1000);
}

// The rope to a wall 84 m off, the climb, a jump off into a glide, the landing that knocks the
// hero down, getting up, and a short super flight that ends in a harmless landing.
TEST(HeroPlay, TheHeroRopesToAWallClimbsItJumpsOffGlidesAndLands) {
  auto dir = std::filesystem::temp_directory_path() / ("hero-powers-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/hero_play/powers.script";
  std::string out;
  EXPECT_EQ(RunGame("--headless --script " + script, dir / "user", out), 0) << out;
  for (const char* line : {"Canvas/Crosshair Transform.position.y > 535 as expected",
                           "Player AnimationController.IsRopeFlying == true as expected",
                           "Player AnimationController.animState == WallClimb as expected",
                           "Player Transform.position.x < -60.3 as expected",
                           "Player Transform.position.y > 12 as expected",
                           "Player AnimationController.IsGliding == true as expected",
                           "Player Player.Health.Current < 100 as expected", "'Player' active as expected",
                           "Player AnimationController.IsSuperFlying == true as expected",
                           "Player moved > 8 as expected",
                           "Player AnimationController.IsSuperFlying == false as expected"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST(HeroPlay, TheHeroWalksSprintsRefillsJumpsAndIsHurtByAFallFromTheCarPark) {
  auto dir = std::filesystem::temp_directory_path() / ("hero-play-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/hero_play/walk.script";
  std::string out;
  EXPECT_EQ(RunGame("--headless --script " + script, dir / "user", out), 0) << out;
  for (const char* line : {"Player Player.state == Sprint as expected", "Player moved > 10 as expected",
                           "Player Player.stats.stamina.Current > 72.5 as expected",
                           "Player Transform.position.y > 14.9 as expected",
                           "Player Player.Health.Current > 51 as expected"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// Two headless runs of one script on one build play the same: the hero's track (its world position
// at the end of every frame, written exactly) is the same at every frame, through a fight with its
// random draws.
TEST(HeroPlay, TwoHeadlessRunsOfOneScriptTrackTheHeroTheSameAtEveryFrame) {
  auto dir = std::filesystem::temp_directory_path() / ("hero-track-" + std::to_string(::getpid()));
  std::string script = std::string(GAME_DATA_DIR) + "/../tests/app/data/hero_play/track.script";
  std::map<int, std::string> tracks[2];
  for (auto& track : tracks) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    std::string out;
    ASSERT_EQ(RunGame("--headless --script " + script, dir / "user", out), 0) << out;
    std::istringstream lines(out);
    const std::string mark = "track Player ";
    for (std::string line; std::getline(lines, line);) {
      size_t at = line.find(mark);
      if (at == std::string::npos) continue;
      std::istringstream rest(line.substr(at + mark.size()));
      int frame = 0;
      std::string where;
      rest >> frame;
      std::getline(rest, where);
      track[frame] = where;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  ASSERT_GT(tracks[0].size(), 400u);
  EXPECT_NE(tracks[0].begin()->second, tracks[0].rbegin()->second) << "the hero moves";
  ASSERT_EQ(tracks[0].size(), tracks[1].size());
  for (const auto& [frame, where] : tracks[0]) {
    ASSERT_TRUE(tracks[1].count(frame)) << "frame " << frame;
    ASSERT_EQ(where, tracks[1][frame]) << "frame " << frame;
  }
}
