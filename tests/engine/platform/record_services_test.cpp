/*
 * Checks that the locally installed attribution and social event services keep what they are given
 * both in memory and in a file with one JSON value per line. Each test points the persistent data
 * path at a temporary folder before installing a service, records through it, then parses the file
 * back and compares.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/local_attribution_service.h"
#include "engine/platform/local_social_event_service.h"
#include "engine/platform/platform.h"
#include "tests/engine/platform/temp_folder.h"

using engine::AttributionService;
using engine::SocialEventService;

namespace {
// A missing file gives an empty list, while a line that isn't valid JSON makes parse throw and so
// fails the calling test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
  return out;
}
}  // namespace

TEST(LocalRecordServices, AdRevenueAndAppEventsAreKeptInMemoryAndOnDisk) {
  platform_test::TempFolder dir;
  engine::Platform::SetPersistentDataPath(dir.path());

  auto& attribution = engine::LocalAttributionService::Install();
  // Recording goes through the interface's Instance() while the checks use the reference from
  // Install(), so both must reach the same object.
  AttributionService::Instance().TrackAdRevenue({"app_open_ads", 0.0125, "USD"});
  AttributionService::Instance().TrackAdRevenue({"app_open_ads", 0.5, "EUR"});
  ASSERT_EQ(attribution.records().size(), 2u);
  EXPECT_EQ(attribution.records()[1].currency, "EUR");
  auto revenue = ReadLines(attribution.RecordFile());
  ASSERT_EQ(revenue.size(), 2u);
  EXPECT_EQ(revenue[0]["source"], "app_open_ads");
  EXPECT_DOUBLE_EQ(revenue[0]["revenue"].get<double>(), 0.0125);
  EXPECT_EQ(revenue[0]["currency"], "USD");

  auto& social = engine::LocalSocialEventService::Install();
  SocialEventService::Instance().LogAppEvent("T_TInGame_20sec");
  SocialEventService::Instance().LogAppEvent("level", {{"value", 3}, {"name", "\xc3\xa9"}});
  ASSERT_EQ(social.events().size(), 2u);
  EXPECT_EQ(social.events()[1].parameters.size(), 2u);
  auto events = ReadLines(social.RecordFile());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "T_TInGame_20sec");
  EXPECT_EQ(events[1]["parameters"]["value"], 3);
  EXPECT_EQ(events[1]["parameters"]["name"], "\xc3\xa9");
  engine::Platform::SetPersistentDataPath({});
}

TEST(LocalRecordServices, InvalidTextIsStoredReplacedNotLost) {
  platform_test::TempFolder dir;
  engine::Platform::SetPersistentDataPath(dir.path());
  auto& social = engine::LocalSocialEventService::Install();
  // The bytes ff and fe never occur in valid UTF-8, and nlohmann's dump throws on them by default.
  // The following event proves that the bad text cost neither its own line nor the next one.
  social.LogAppEvent("bad", {{"text", "\xff\xfe"}});
  social.LogAppEvent("next");
  auto events = ReadLines(social.RecordFile());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["name"], "next");
  engine::Platform::SetPersistentDataPath({});
}
