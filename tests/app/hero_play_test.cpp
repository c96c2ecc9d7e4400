// The real game binary with a script: Menu -> Game, then the hero walks, sprints, jumps and falls.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_paths.h"

namespace {

int RunGame(const std::string& args, const std::filesystem::path& userDir, std::string& output) {
  std::string cmd = "GAME_USER_DIR=" + userDir.string() + " " + std::string(GAME_BIN_DIR) + "/game " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  output.clear();
  while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game's own screenshots: 8-bit RGBA, one IDAT chunk, every row with filter 0. Empty for
// anything else.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char* at(int x, int y) const { return px.data() + (static_cast<size_t>(y) * w + x) * 4; }
};

uint32_t Be32(const std::string& s, size_t at) {
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) | (uint32_t(uint8_t(s[at + 2])) << 8) |
         uint32_t(uint8_t(s[at + 3]));
}

Picture ReadScreenshot(const std::string& bytes) {
  Picture p;
  std::string idat;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    uint32_t len = Be32(bytes, at);
    std::string type = bytes.substr(at + 4, 4);
    if (at + 12 + len > bytes.size()) return {};
    if (type == "IHDR") {
      p.w = static_cast<int>(Be32(bytes, at + 8));
      p.h = static_cast<int>(Be32(bytes, at + 12));
    } else if (type == "IDAT") {
      idat += bytes.substr(at + 8, len);
    }
    at += 12 + len;
  }
  const size_t row = static_cast<size_t>(p.w) * 4 + 1;
  std::vector<unsigned char> raw(row * static_cast<size_t>(p.h));
  uLongf size = raw.size();
  if (p.w <= 0 || p.h <= 0 ||
      uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK || size != raw.size())
    return {};
  for (int y = 0; y < p.h; ++y) {
    if (raw[y * row] != 0) return {};
    p.px.insert(p.px.end(), raw.begin() + static_cast<long>(y * row + 1), raw.begin() + static_cast<long>((y + 1) * row));
  }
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
  std::string cmd = "xvfb-run -a -s '-screen 0 1280x720x24' env LIBGL_ALWAYS_SOFTWARE=1 LSAN_OPTIONS=suppressions=" + supp +
                    " GAME_USER_DIR=" + (dir / "user").string() + " " + std::string(GAME_BIN_DIR) + "/game --script " +
                    script + " --screenshot " + shot.string() + " --frames 330 2>&1";
  FILE* run = popen(cmd.c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, run)) out.append(buf, n);
  int status = pclose(run);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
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
      const unsigned char* p = pic.at(x, y);
      hero += p[0] > 120 && p[1] < 60 && p[2] < 60;
      sky += y < pic.h / 4 && p[2] > p[0] + 30;
    }
  const unsigned char* middle = pic.at(pic.w / 2, pic.h * 7 / 9);
  EXPECT_GT(middle[0], 120) << "the hero below the picture's middle";
  EXPECT_LT(middle[1], 60);
  EXPECT_GT(hero, 1000);
  EXPECT_GT(sky, 1000);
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
