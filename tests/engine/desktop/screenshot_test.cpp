#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/desktop/png_writer.h"
#include "tests/engine/desktop/xvfb.h"
#include "game_paths.h"
#include "tests/support/game_runner.h"

namespace {

namespace fs = std::filesystem;

struct Decoded {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  bool ok() const { return !px.empty(); }
  const unsigned char* at(int x, int y) const { return px.data() + (static_cast<size_t>(y) * w + x) * 4; }
};

Decoded Decode(const std::string& bytes) {
  Decoded d;
  int n = 0;
  unsigned char* p = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                           &d.w, &d.h, &n, 4);
  if (!p) return d;
  d.px.assign(p, p + static_cast<size_t>(d.w) * d.h * 4);
  stbi_image_free(p);
  return d;
}

TEST(Png, EncodedPixelsDecodeUnchanged) {
  const int w = 37, h = 5;  // rows not a multiple of anything
  std::vector<uint8_t> px(w * h * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 + i / 13);
  Decoded d = Decode(engine::desktop::EncodePng(w, h, px));
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.w, w);
  EXPECT_EQ(d.h, h);
  EXPECT_EQ(d.px, px);
  // The engine's own reader gives the same pixels and refuses bytes that are no image.
  int rw = 0, rh = 0;
  std::vector<uint8_t> back;
  ASSERT_TRUE(engine::desktop::DecodePng(engine::desktop::EncodePng(w, h, px), rw, rh, back));
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  EXPECT_EQ(back, px);
  EXPECT_FALSE(engine::desktop::DecodePng("not an image", rw, rh, back));
  EXPECT_EQ(back, px);
  // Sizes that do not match the pixels give nothing rather than a broken file.
  EXPECT_TRUE(engine::desktop::EncodePng(w, h + 1, px).empty());
  EXPECT_TRUE(engine::desktop::EncodePng(0, 0, {}).empty());
  EXPECT_FALSE(engine::desktop::WritePng("/nonexistent-dir/x.png", w, h, px));
}

int RunGame(const std::string& args, std::string& output) {
  const std::string supp = std::string(GAME_DATA_DIR) + "/../tests/engine/desktop/lsan.supp";
  return test_support::RunGame(args, output, "LSAN_OPTIONS=suppressions=" + supp);
}

// The game binary in a window: frame 3 of the known scene document written as a PNG.
TEST(GameWindow, ScreenshotOfFrameNShowsTheScene) {
  REQUIRE_XVFB();
  fs::path shot = fs::temp_directory_path() / ("desktop-shot-" + std::to_string(::getpid()) + ".png");
  std::string out;
  std::string data = std::string(GAME_DATA_DIR) + "/../tests/engine/desktop/data";
  ASSERT_EQ(RunGame("--screenshot " + shot.string() + " --frames 3 --data " + data, out), 0) << out;
  EXPECT_NE(out.find("wrote frame 3 to " + shot.string()), std::string::npos) << out;
  EXPECT_NE(out.find("ran 3 frames"), std::string::npos) << out;
  std::ifstream f(shot, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  fs::remove(shot);
  Decoded d = Decode(ss.str());
  ASSERT_TRUE(d.ok());
  ASSERT_EQ(d.w, 1280);
  ASSERT_EQ(d.h, 720);
  // The green square 20 px from the bottom-left corner, black around it (no camera).
  const unsigned char* sq = d.at(70, 720 - 70);
  EXPECT_LT(sq[0], 10);
  EXPECT_GT(sq[1], 245);
  EXPECT_LT(sq[2], 10);
  EXPECT_LT(d.at(640, 360)[1], 10);
  // The title's white glyphs in its rectangle at the top left.
  int white = 0;
  for (int y = 20; y < 80; ++y)
    for (int x = 20; x < 420; ++x) white += d.at(x, y)[0] > 200 && d.at(x, y)[2] > 200;
  EXPECT_GT(white, 300);
}

TEST(GameWindow, ScreenshotNeedsAWindowAndAFrame) {
  std::string out;
  EXPECT_EQ(RunGame("--headless --screenshot /tmp/never.png --frames 2", out), 1) << out;
  EXPECT_NE(out.find("--screenshot needs a window"), std::string::npos) << out;
  REQUIRE_XVFB();
  EXPECT_EQ(RunGame("--screenshot /tmp/never.png", out), 2) << out;
  EXPECT_NE(out.find("--screenshot needs --frames N"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists("/tmp/never.png"));
}

}  // namespace
