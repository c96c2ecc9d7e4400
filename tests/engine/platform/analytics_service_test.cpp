/*
 * Checks that the local analytics service keeps events, user properties and the user id both in
 * memory and as one JSON object per line in a record file. The fixture points the persistent data
 * path at a temporary folder before a test installs the service, so the records land there. Other
 * tests cover switching collection off and the dependency check, whose answer arrives through the
 * main thread's queue.
 */
#include "engine/platform/local_analytics_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/main_thread.h"
#include "engine/platform/platform.h"
#include "tests/engine/platform/temp_folder.h"

using engine::AnalyticsParameter;
using engine::AnalyticsService;
using engine::DependencyStatus;
using engine::LocalAnalyticsService;

namespace {
// Uses ordered_json because the plain json type sorts its keys, which would hide the order in
// which parameters were written. A malformed line throws and fails the test.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::ordered_json> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) out.push_back(nlohmann::ordered_json::parse(line));
  return out;
}

struct AnalyticsTest : ::testing::Test {
  platform_test::TempFolder dir;
  void SetUp() override { engine::Platform::SetPersistentDataPath(dir.path()); }
  // Clears the override while the folder still exists; the member is destroyed only after
  // TearDown.
  void TearDown() override { engine::Platform::SetPersistentDataPath({}); }
};
}  // namespace

TEST_F(AnalyticsTest, EventsAndPropertiesAreKeptInOrderWithTheirTypes) {
  auto& analytics = LocalAnalyticsService::Install();
  // The calls below go through the general interface and are then inspected through the local one,
  // so both must be the same object.
  ASSERT_EQ(&AnalyticsService::Instance(), &analytics);
  AnalyticsService::Instance().SetUserId("1a2b3c4d");
  AnalyticsService::Instance().SetUserProperty("game_mode", "CRIME");
  AnalyticsService::Instance().LogEvent(
      "ingame_die", {{"quest_id", "q7"}, {"quest_retry", 1}, {"ingame_duration", 12.5}, {"quest_repeated", int64_t{-1}}});
  AnalyticsService::Instance().LogEvent("ad_retry");
  AnalyticsService::Instance().SetUserProperty("game_mode", "RACING");

  ASSERT_EQ(analytics.events().size(), 2u);
  const auto& die = analytics.events()[0];
  EXPECT_EQ(die.name, "ingame_die");
  // quest_retry was logged as a plain int and is expected as int64_t: integers are widened when
  // stored.
  const std::vector<AnalyticsParameter> expected = {
      {"quest_id", "q7"}, {"quest_retry", int64_t{1}}, {"ingame_duration", 12.5}, {"quest_repeated", int64_t{-1}}};
  EXPECT_EQ(die.parameters, expected);
  EXPECT_TRUE(analytics.events()[1].parameters.empty());
  EXPECT_EQ(analytics.EventsNamed("ad_retry").size(), 1u);
  // Memory holds just the latest value per property, whereas the file keeps both writes.
  EXPECT_EQ(analytics.userProperties().at("game_mode"), "RACING");
  EXPECT_EQ(analytics.userId(), "1a2b3c4d");

  auto lines = ReadLines(analytics.RecordFile());
  // One line per call, in call order: user id, property, two events, property.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["kind"], "user_id");
  EXPECT_EQ(lines[2]["kind"], "event");
  EXPECT_EQ(lines[2]["name"], "ingame_die");
  const auto& params = lines[2]["parameters"];
  std::vector<std::string> names;
  for (auto it = params.begin(); it != params.end(); ++it) names.push_back(it.key());
  EXPECT_EQ(names, (std::vector<std::string>{"quest_id", "quest_retry", "ingame_duration", "quest_repeated"}));
  // The number types have to survive the file as well: 1 stays an integer and 12.5 a float.
  EXPECT_TRUE(params["quest_retry"].is_number_integer());
  EXPECT_TRUE(params["ingame_duration"].is_number_float());
  EXPECT_EQ(params["quest_repeated"], -1);
  EXPECT_EQ(lines[4]["value"], "RACING");
  for (const auto& l : lines) EXPECT_TRUE(l["time"].is_number_integer());
}

TEST_F(AnalyticsTest, NothingIsCollectedWhileCollectionIsOff) {
  auto& analytics = LocalAnalyticsService::Install();
  analytics.SetCollectionEnabled(false);
  analytics.LogEvent("popup_show", {{"ui_name", "x"}});
  analytics.SetUserProperty("hard", "5");
  analytics.SetUserId("u");
  EXPECT_TRUE(analytics.events().empty());
  EXPECT_TRUE(analytics.userProperties().empty());
  // Nothing was written, not even an empty file.
  EXPECT_FALSE(std::filesystem::exists(analytics.RecordFile()));
  analytics.SetCollectionEnabled(true);
  analytics.LogEvent("popup_show", {{"ui_name", "x"}});
  // Just the new event counts; what was logged while collection was off is dropped, not held back
  // for later.
  EXPECT_EQ(analytics.events().size(), 1u);
}

TEST_F(AnalyticsTest, DependencyCheckAnswersOnTheMainThreadAndNotAfterReplacement) {
  struct Case { DependencyStatus status; const char* name; };
  for (Case c : {Case{DependencyStatus::Available, "Available"},
                 Case{DependencyStatus::UnavailableMissing, "UnavailableMissing"}}) {
    auto& analytics = LocalAnalyticsService::Install();
    analytics.SetDependencyStatus(c.status);
    std::optional<DependencyStatus> got;
    analytics.CheckDependencies([&](DependencyStatus s) { got = s; });
    // The answer must not come from inside the call, so the optional is still empty until the
    // queue is drained.
    EXPECT_FALSE(got);
    engine::MainThread::Drain();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, c.status);
    EXPECT_STREQ(engine::DependencyStatusName(*got), c.name);
  }
  // A service replaced before its answer arrives answers nothing.
  bool called = false;
  LocalAnalyticsService::Install().CheckDependencies([&](DependencyStatus) { called = true; });
  // The second install happens while the first service's answer is pending, and the drain must
  // then skip it.
  LocalAnalyticsService::Install();
  engine::MainThread::Drain();
  EXPECT_FALSE(called);
}
