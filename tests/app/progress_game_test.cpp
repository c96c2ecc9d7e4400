// The player's progress in the real Game scene: the district's NPCs taken down in a row, a death
// paid at the hospital, and a restart in the same user folder that finds the saved values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

engine::Json ReadJson(const fs::path& p) {
  std::string error;
  auto j = engine::ParseJson(ReadText(p), error);
  EXPECT_TRUE(j) << p << ": " << error;
  return j ? *j : engine::Json();
}

// An NPC respawn point of the scene: the template it spawns and where, in world axes.
struct NpcPoint {
  std::string kind;
  float x = 0, z = 0;
  float experience = 0;
};

float Coordinate(const engine::Json& transform, const char* axis) {
  auto p = transform.find("localPosition");
  return p != transform.end() && p->contains(axis) ? (*p)[axis].get<float>() : 0.0f;
}

// Walks the scene's objects, adding up local positions; the groups above an NPC point must not be
// turned (the district's are not).
void CollectNpcPoints(const engine::Json& object, float x, float z, bool turned, std::vector<NpcPoint>& out) {
  std::string prefab;
  bool turnedHere = false;
  for (const auto& c : object["components"]) {
    if (c["$type"] == "Transform") {
      x += Coordinate(c, "x");
      z += Coordinate(c, "z");
      if (auto r = c.find("localRotation"); r != c.end())
        turnedHere = r->value("x", 0.0f) != 0 || r->value("y", 0.0f) != 0 || r->value("z", 0.0f) != 0;
    }
    if (c["$type"] == "ObjectRespawner" && c.contains("ObjectPrefab")) prefab = c["ObjectPrefab"].value("resource", "");
  }
  const std::string npcs = "Prefabs/NPC/";
  if (prefab.rfind(npcs, 0) == 0) {
    EXPECT_FALSE(turned) << "a group above " << object["name"] << " is turned";
    out.push_back({prefab.substr(npcs.size()), x, z});
  }
  if (object.contains("children"))
    for (const auto& child : object["children"]) CollectNpcPoints(child, x, z, turned || turnedHere, out);
}

// The experience a kill of the template's NPC is worth.
float KillExperience(const std::string& kind) {
  engine::Json t = ReadJson(fs::path(GAME_DATA_DIR) / "Prefabs/NPC" / (kind + ".template.json"));
  for (const auto& c : t["components"])
    if (c.contains("ExperienceForAKill")) return c["ExperienceForAKill"].get<float>();
  ADD_FAILURE() << kind << " names no experience for a kill";
  return 0;
}

// The NPCs of the Game scene nearest to the crime start, nearest first.
std::vector<NpcPoint> NpcsNearestToTheStart(size_t count) {
  engine::Json scene = ReadJson(fs::path(GAME_DATA_DIR) / "Scenes/Game.scene.json");
  std::vector<NpcPoint> points;
  float startX = 0, startZ = 0;
  for (const auto& o : scene["objects"]) {
    CollectNpcPoints(o, 0, 0, false, points);
    if (o["name"] == "StartPoints")
      for (const auto& child : o["children"])
        if (child["name"] == "Crime") {
          startX = Coordinate(child["components"][0], "x");
          startZ = Coordinate(child["components"][0], "z");
        }
  }
  auto distance = [&](const NpcPoint& p) { return std::hypot(p.x - startX, p.z - startZ); };
  std::sort(points.begin(), points.end(), [&](const NpcPoint& a, const NpcPoint& b) { return distance(a) < distance(b); });
  EXPECT_GT(points.size(), count);
  if (points.size() <= count) return points;
  // The next NPC stands well away, so that nobody walking in the first second changes the choice.
  EXPECT_GT(distance(points[count]) - distance(points[count - 1]), 10.0f);
  points.resize(count);
  for (auto& p : points) p.experience = KillExperience(p.kind);
  return points;
}

// A copy of a session script with "$EXPERIENCE" replaced by the value.
fs::path ScriptWithExperience(const std::string& name, int experience, const fs::path& dir) {
  std::string text = ReadText(kScripts / name);
  const std::string key = "$EXPERIENCE";
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
    text.replace(at, key.size(), std::to_string(experience));
  fs::path out = dir / name;
  std::ofstream(out) << text;
  return out;
}

// The game's content as it is, except that its Game scene also holds the scripted session, which
// pays, takes down NPCs, equips and dies on virtual buttons (the upgrade screen is opened through
// the game screen's own button).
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
      {"$type": "App.ScriptedProgress"}]})"));
  std::ofstream(data / "scenes.json") << engine::WriteJson(*scenes, {.indent = 2});
  std::ofstream(data / "ProgressGame.scene.json") << engine::WriteJson(*game, {.indent = 2});
  return data;
}

int RunSession(const fs::path& data, const fs::path& script, const fs::path& userDir, std::string& output) {
  return test_support::RunGame("--headless --data " + data.string() + " --script " + script.string(), output,
                               "GAME_USER_DIR=" + userDir.string());
}

}  // namespace

TEST(ProgressGame, NpcsKilledInARowADeathAtTheHospitalAndARestartThatKeepsTheValues) {
  fs::path dir = fs::temp_directory_path() / ("progress-game-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::path data = GameContentWithSession(dir);
  fs::path user = dir / "user";
  // The session earns 190 experience, then takes down the three NPCs nearest to the hero.
  std::vector<NpcPoint> victims = NpcsNearestToTheStart(3);
  ASSERT_EQ(victims.size(), 3u);
  float experience = 190;
  for (const auto& v : victims) experience += v.experience;
  fs::path first = ScriptWithExperience("first_session.script", static_cast<int>(experience), dir);
  fs::path second = ScriptWithExperience("second_session.script", static_cast<int>(experience), dir);
  std::string out;
  EXPECT_EQ(RunSession(data, first, user, out), 0) << out;
  size_t at = 0;
  for (const auto& v : victims) {
    std::string line = "takes down '" + v.kind + "(Clone)' worth " + std::to_string(static_cast<int>(v.experience));
    at = out.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << " (in this order)\n" << out;
    if (at == std::string::npos) break;
  }
  for (const char* line : {"ComboManager.OverallComboMultiplier == 3 as expected",
                           "Transform.position.x == -50 as expected", "PlayerInfoManager.Money == 2500 as expected"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
  EXPECT_EQ(RunSession(data, second, user, out), 0) << out;
  for (std::string line : {"PlayerInfoManager.Experience == " + std::to_string(static_cast<int>(experience)) + " as expected",
                           std::string("HitEntity.Health.Max == 125 as expected"),
                           std::string("App.ScriptedProgress.ActiveAbility0 == 503 as expected")})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // A fresh user folder starts from the defaults, so the same checks fail.
  fs::remove_all(user);
  EXPECT_EQ(RunSession(data, second, user, out), 1) << out;
  fs::remove_all(dir);
}
