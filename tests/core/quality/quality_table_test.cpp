/*
 * Feeds JSON text to the quality table loader: first the shipped file, then a good table followed
 * by broken ones. A table is taken whole or not at all, and a refusal logs one error with the file
 * name and the place of the fault. The good table has to be loaded first, because its last level
 * is what must still be there after a refusal.
 */
#include <fstream>

#include <sstream>

#include "core/quality/quality_table.h"
#include "game_paths.h"
#include "tests/core/quality/quality_fixture.h"

namespace {
// The extra text goes in just before the closing brace, so it has to bring its own leading comma.
std::string Level(const std::string& name, const std::string& extra = "") {
  return "{\"name\": \"" + name +
         "\", \"pixelLightCount\": 1, \"shadows\": \"All\", \"shadowDistance\": 40, \"antiAliasing\": 2, "
         "\"vSyncCount\": 0, \"lodBias\": 1, \"maximumLODLevel\": 0, \"masterTextureLimit\": 0, "
         "\"softParticles\": false" + extra + "}";
}
// Fills indexes 0 to n - 2 with valid levels L0, L1 and so on and puts last at n - 1; with n = 10
// the fault sits at levels[9].
std::string Table(int n, const std::string& last) {
  std::string s = "{\"levels\": [";
  for (int i = 0; i < n - 1; ++i) s += Level(std::to_string(i).insert(0, "L")) + ",";
  return s + last + "]}";
}
}  // namespace

TEST_F(QualityTest, TheShippedTableLoadsAndNamesThePresets) {
  std::ifstream in(std::string(GAME_DATA_DIR) + "/Settings/QualitySettings.json");
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_TRUE(QualityTable::LoadFromText(text.str(), "QualitySettings.json"));
  const auto& levels = engine::QualitySettings::levels();
  ASSERT_EQ(levels.size(), 10u);
  EXPECT_EQ(levels[6].name, "Low");
  EXPECT_EQ(levels[9].name, "Ultra");
  EXPECT_EQ(levels[6].shadows, engine::ShadowQuality::Disable);
}

TEST_F(QualityTest, ABrokenTableIsRefusedWholeNamingThePlace) {
  ASSERT_TRUE(QualityTable::LoadFromText(Table(10, Level("Last")), "good.json"));
  struct Case {
    std::string text, place;
  };
  const Case cases[] = {
      {"{\"levels\": [", "line 1"},
      {"[]", "only a \"levels\" list"},
      {Table(9, Level("Ninth")), "at least 10"},
      {Table(10, "3"), "levels[9]: expected an object"},
      {Table(10, Level("X", ", \"extra\": 1")), "levels[9]: unknown member"},
      {Table(10, "{\"name\": \"X\"}"), "levels[9]: missing \"pixelLightCount\""},
      {Table(10, Level("X").replace(Level("X").find("\"All\""), 5, "\"Soft\"")), "levels[9].shadows"},
      {Table(10, Level("X").replace(Level("X").find("\"antiAliasing\": 2"), 17, "\"antiAliasing\": 3")), "levels[9].antiAliasing"},
      {Table(10, Level("")), "levels[9].name"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the count of 1 belongs to this text.
    log.Clear();
    EXPECT_FALSE(QualityTable::LoadFromText(c.text, "bad.json")) << c.text;
    EXPECT_EQ(LogCount(engine::LogLevel::Error, "bad.json: quality table refused: "), 1) << c.text;
    EXPECT_EQ(LogCount(engine::LogLevel::Error, c.place), 1) << c.text;
    EXPECT_EQ(engine::QualitySettings::levels()[9].name, "Last") << "kept";
  }
}
