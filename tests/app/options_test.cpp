/*
 * Checks the command line from two sides: argument lists go straight into app::ParseOptions, which
 * answers with options or with nothing and an error text, and the built game is started through
 * test_support::RunGame and judged by its exit code, output and files. Tests that need a folder
 * delete it before the run as well as after, so leftovers of an interrupted run cannot decide a
 * result.
 */
#include "app/src/options.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game_paths.h"
#include "tests/support/game_runner.h"

TEST(Options, ParsesFramesAndRejectsBadValues) {
  std::string err;
  auto o = app::ParseOptions({"--headless", "--frames", "12"}, err);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 12);
  EXPECT_FALSE(app::ParseOptions({"--frames", "x"}, err));
  // The message has to name the option at fault; it is read here because the next call gets the
  // same string.
  EXPECT_NE(err.find("--frames"), std::string::npos);
  EXPECT_FALSE(app::ParseOptions({"--frames"}, err));
  EXPECT_FALSE(app::ParseOptions({"--bogus"}, err));
  // An empty folder or file name is refused, not taken as "the default".
  for (const char* option : {"--user-dir", "--data", "--script", "--screenshot"}) {
    EXPECT_FALSE(app::ParseOptions({option, ""}, err)) << option;
    EXPECT_NE(err.find("needs a value"), std::string::npos) << err;
  }
}

TEST(GameBinary, RunsHeadlessFramesAndExitsZero) {
  std::string out;
  EXPECT_EQ(test_support::RunGame("--headless --frames 5", out), 0) << out;
  EXPECT_EQ(test_support::RunGame("--help", out), 0) << out;
}

TEST(GameBinary, KeepsItsProfileInTheGivenUserFolder) {
  const std::filesystem::path dir = std::filesystem::path(GAME_BIN_DIR) / ".." / "user_dir_test";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::string out;
  EXPECT_EQ(test_support::RunGame("--headless --frames 3 --user-dir " + dir.string(), out), 0) << out;
  EXPECT_TRUE(std::filesystem::exists(dir / "player_prefs.sqlite"));
  std::filesystem::remove_all(dir, ec);
}

TEST(GameBinary, TheInputMappingComesFromTheContentFolderGivenByData) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("data-option-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(data, ec);
  fs::copy(GAME_DATA_DIR, data, fs::copy_options::recursive);
  // The array and object are left open, so parsing fails in this copy while the shipped file stays
  // intact. The run must still exit with 0: a bad mapping is reported, not fatal.
  std::ofstream(data / "input" / "input_axes.json") << "{\"axes\": [";  // broken on purpose
  std::string out;
  EXPECT_EQ(test_support::RunGame("--headless --frames 2 --data " + data.string(), out), 0) << out;
  EXPECT_NE(out.find("Input mapping \"" + (data / "input" / "input_axes.json").string() + "\" is invalid"),
            std::string::npos)
      << out;
  fs::remove_all(data, ec);
}
