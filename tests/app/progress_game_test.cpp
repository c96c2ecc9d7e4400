// The player's progress in the real Game scene: the district's NPCs taken down in a row, a death
// paid at the hospital, and a restart in the same user folder that finds the saved values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/serialization/json.h"
#include "game_paths.h"
#include "tests/support/game_runner.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(GAME_DATA_DIR) / "../tests/app/data/progress_game";

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game's content as it is, except that its Game scene also holds the scripted session, which
// pays, takes down NPCs, opens the upgrade screen, equips and dies on virtual buttons.
fs::path GameContentWithSession(const fs::path& dir) {
  fs::path data = dir / "data";
  fs::create_directories(dir);
  fs::copy(GAME_DATA_DIR, data, fs::copy_options::recursive);
  std::string error;
  auto scenes = engine::ParseJson(ReadText(fs::path(GAME_DATA_DIR) / "scenes.json"), error);
  auto game = engine::ParseJson(ReadText(fs::path(GAME_DATA_DIR) / "Scenes/Game.scene.json"), error);
  EXPECT_TRUE(scenes && game) << error;
  if (!scenes || !game) return data;
  for (auto& s : (*scenes)["scenes"])
    if (s["name"] == "Game") s["path"] = "ProgressGame.scene.json";
  (*game)["objects"].push_back(engine::Json::parse(R"({"name": "Session", "components": [{"$type": "Transform"},
      {"$type": "App.ScriptedProgress", "UpgradeScreen": {"object": "UpgradeScreen/Upgrades"}}]})"));
  std::ofstream(data / "scenes.json") << engine::WriteJson(*scenes, {.indent = 2});
  std::ofstream(data / "ProgressGame.scene.json") << engine::WriteJson(*game, {.indent = 2});
  return data;
}

int RunSession(const fs::path& data, const std::string& script, const fs::path& userDir, std::string& output) {
  return test_support::RunGame("--headless --data " + data.string() + " --script " + (kScripts / script).string(), output,
                               "GAME_USER_DIR=" + userDir.string());
}

}  // namespace

TEST(ProgressGame, NpcsKilledInARowADeathAtTheHospitalAndARestartThatKeepsTheValues) {
  fs::path dir = fs::temp_directory_path() / ("progress-game-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::path data = GameContentWithSession(dir);
  fs::path user = dir / "user";
  std::string out;
  EXPECT_EQ(RunSession(data, "first_session.script", user, out), 0) << out;
  for (const char* line : {"ComboManager.OverallComboMultiplier == 3 as expected",
                           "Transform.position.x == -50 as expected", "PlayerInfoManager.Money == 2500 as expected"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  EXPECT_EQ(RunSession(data, "second_session.script", user, out), 0) << out;
  for (const char* line : {"PlayerInfoManager.Experience == 330 as expected", "HitEntity.Health.Max == 125 as expected",
                           "App.ScriptedProgress.ActiveAbility0 == 503 as expected"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // A fresh user folder starts from the defaults, so the same checks fail.
  fs::remove_all(user);
  EXPECT_EQ(RunSession(data, "second_session.script", user, out), 1) << out;
  fs::remove_all(dir);
}
