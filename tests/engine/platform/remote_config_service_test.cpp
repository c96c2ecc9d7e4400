/*
 * Exercises typed reading of configuration text and the path of a value from defaults through
 * fetch to activation. A fetch only stages the document, and values change when activation
 * follows, so the tests check both sides of that step. Completions arrive through the main thread
 * queue, which the fixture's helpers drain to make each operation look synchronous. Other cases
 * cover unusable documents, throttling and the cache age.
 */
#include "engine/platform/local_remote_config_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "engine/base/main_thread.h"
#include "engine/platform/platform.h"
#include "tests/support/log_capture.h"
#include "tests/engine/platform/temp_folder.h"

using engine::ConfigValue;
using engine::FetchFailureReason;
using engine::FetchStatus;
using engine::LocalRemoteConfigService;
using engine::RemoteConfigService;
using engine::TaskState;

namespace {
// The path is set before Install() so that the service finds its document in this test's folder
// whichever moment it looks there. The folder is a member, so it outlives TearDown, which clears
// the path first.
struct RemoteConfigTest : ::testing::Test {
  platform_test::TempFolder dir;
  LocalRemoteConfigService* config = nullptr;
  void SetUp() override {
    engine::Platform::SetPersistentDataPath(dir.path());
    config = &LocalRemoteConfigService::Install();
  }
  void TearDown() override { engine::Platform::SetPersistentDataPath({}); }

  // Runs the queued completion by draining the main thread, and the optional shows whether it ran
  // at all. The callback writes to a local by reference, so it must run before this returns. If it
  // never came, the expectation fails and Canceled is returned, a state that no test here expects.
  TaskState FetchNow(double cacheSeconds = 0) {
    std::optional<TaskState> state;
    config->Fetch(cacheSeconds, [&](TaskState s) { state = s; });
    engine::MainThread::Drain();
    EXPECT_TRUE(state);
    return state.value_or(TaskState::Canceled);
  }
  // Returns true only when activation changed something. A completion that never came also gives
  // false, but is reported by the expectation first.
  bool ActivateNow() {
    std::optional<bool> changed;
    config->Activate([&](bool c) { changed = c; });
    engine::MainThread::Drain();
    EXPECT_TRUE(changed);
    return changed.value_or(false);
  }
  // Wall clock time since the epoch, because the service's fetch and throttle times are compared
  // with it directly.
  int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};
}  // namespace

TEST(ConfigValue, ReadsTextAsEachType) {
  struct Case { const char* text; int64_t asLong; double asDouble; bool asBool; };
  // A number counts only if the whole text parses as the requested type, otherwise it reads as
  // zero: "2.5" is 0 as a long rather than 2, "1e3" is 1000 only as a double, and "12abc" and " 5"
  // give 0 for both. As a boolean, "30" is false although it isn't zero, while "1", "yes" and "on"
  // are true. The last row doesn't fit in 32 bits.
  const Case cases[] = {
      {"30", 30, 30.0, false},       {"-7", -7, -7.0, false},    {"1", 1, 1.0, true},
      {"0", 0, 0.0, false},          {"2.5", 0, 2.5, false},     {"1e3", 0, 1000.0, false},
      {"true", 0, 0.0, true},        {"TRUE", 0, 0.0, true},     {"yes", 0, 0.0, true},
      {"on", 0, 0.0, true},          {"false", 0, 0.0, false},   {"", 0, 0.0, false},
      {"12abc", 0, 0.0, false},      {" 5", 0, 0.0, false},      {"99999999999", 99999999999, 99999999999.0, false},
  };
  for (const auto& c : cases) {
    ConfigValue v(c.text, ConfigValue::Source::Remote);
    EXPECT_EQ(v.StringValue(), c.text);
    EXPECT_EQ(v.LongValue(), c.asLong) << c.text;
    EXPECT_DOUBLE_EQ(v.DoubleValue(), c.asDouble) << c.text;
    EXPECT_EQ(v.BooleanValue(), c.asBool) << c.text;
  }
}

TEST_F(RemoteConfigTest, DefaultsThenFetchedValuesOnlyAfterActivation) {
  bool installed = false;
  RemoteConfigService::Instance().SetDefaults(
      {{"interstitial_delay", int64_t{30}}, {"force_update", false}, {"test_segment_value", std::string()},
       {"ratio", 0.25}, {"airport_download_allowed", false}},
      [&] { installed = true; });
  // The completion must wait for the main thread even though setting defaults needs no fetch.
  EXPECT_FALSE(installed);
  engine::MainThread::Drain();
  EXPECT_TRUE(installed);

  // Defaults of different types are all readable as text, so the integer 30 comes back as "30" and
  // false as "false".
  EXPECT_EQ(config->GetValue("interstitial_delay").StringValue(), "30");
  EXPECT_EQ(config->GetValue("interstitial_delay").source(), ConfigValue::Source::Default);
  EXPECT_EQ(config->GetValue("force_update").StringValue(), "false");
  EXPECT_EQ(config->GetValue("ratio").StringValue(), "0.25");
  // A key with neither a default nor a remote value still gives a usable object, marked Static.
  EXPECT_EQ(config->GetValue("unknown").source(), ConfigValue::Source::Static);
  EXPECT_EQ(config->GetValue("unknown").StringValue(), "");
  EXPECT_EQ(config->Info().lastFetchStatus, FetchStatus::NoFetchYet);

  platform_test::WriteAll(dir / LocalRemoteConfigService::kDocumentName,
                          R"({"interstitial_delay": 45, "airport_download_allowed": true,
                              "test_segment_value": "B", "ratio": 0.5, "extra": {"a": 1}})");
  // Taken just before the fetch, so a fetch time left from earlier would be too small.
  int64_t before = NowMs();
  EXPECT_EQ(FetchNow(), TaskState::Completed);
  EXPECT_EQ(config->Info().lastFetchStatus, FetchStatus::Success);
  EXPECT_GE(config->Info().fetchTimeMs, before);
  // Fetched, not yet active.
  EXPECT_EQ(config->GetValue("interstitial_delay").LongValue(), 30);

  EXPECT_TRUE(ActivateNow());
  EXPECT_EQ(config->GetValue("interstitial_delay").LongValue(), 45);
  EXPECT_EQ(config->GetValue("interstitial_delay").source(), ConfigValue::Source::Remote);
  EXPECT_TRUE(config->GetValue("airport_download_allowed").BooleanValue());
  EXPECT_EQ(config->GetValue("test_segment_value").StringValue(), "B");
  EXPECT_DOUBLE_EQ(config->GetValue("ratio").DoubleValue(), 0.5);
  // A nested object has no scalar form and is kept as compact JSON text, without the space after
  // the colon.
  EXPECT_EQ(config->GetValue("extra").StringValue(), R"({"a":1})");
  // The document doesn't mention this key, so activation must leave its default in place.
  EXPECT_EQ(config->GetValue("force_update").source(), ConfigValue::Source::Default);
  // Nothing new fetched: activation changes nothing.
  EXPECT_FALSE(ActivateNow());
}

TEST_F(RemoteConfigTest, UnusableDocumentFailsTheFetchAndKeepsWhatIsActive) {
  config->SetDefaults({{"interstitial_delay", int64_t{30}}}, nullptr);
  // The number is written as a string here, and still reads as 60 through LongValue.
  config->SetDocumentText(R"({"interstitial_delay": "60"})");
  ASSERT_EQ(FetchNow(), TaskState::Completed);
  ASSERT_TRUE(ActivateNow());

  struct Case { const char* name; std::function<void()> setUp; };
  // The first case must displace the text set above, or its fetch would succeed on the old
  // document. The others fail at different stages: one can't be parsed, one parses but has no
  // keys.
  const Case cases[] = {
      {"missing file", [&] { config->SetDocumentPath(dir / "absent.json"); }},
      {"broken JSON", [&] { config->SetDocumentText(R"({"interstitial_delay": )"); }},
      {"not an object", [&] { config->SetDocumentText("[1, 2]"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    // Created anew for each case, so the count of one covers this fetch alone.
    test_support::LogCapture log;
    EXPECT_EQ(FetchNow(), TaskState::Faulted);
    EXPECT_EQ(config->Info().lastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(config->Info().failureReason, FetchFailureReason::Error);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Remote configuration document"), 1);
    // A failed fetch stages nothing, so there is nothing to activate and 60 stays rather than
    // falling back to the default of 30.
    EXPECT_FALSE(ActivateNow());
    EXPECT_EQ(config->GetValue("interstitial_delay").LongValue(), 60);
  }
}

TEST_F(RemoteConfigTest, ThrottledFetchesFailUntilTheEndTime) {
  config->SetDocumentText(R"({"k": 1})");
  int64_t before = NowMs();
  config->FailNextFetch(FetchFailureReason::Throttled, 60);
  EXPECT_EQ(FetchNow(), TaskState::Faulted);
  EXPECT_EQ(config->Info().failureReason, FetchFailureReason::Throttled);
  // The end time is the moment of the fetch plus 60 seconds. That moment lies between the two
  // clock readings, which gives both bounds without needing an exact time.
  EXPECT_GE(config->Info().throttledEndTimeMs, before + 60000);
  EXPECT_LE(config->Info().throttledEndTimeMs, NowMs() + 60000);
  // Still inside the window.
  EXPECT_EQ(FetchNow(), TaskState::Faulted);
  EXPECT_EQ(config->Info().failureReason, FetchFailureReason::Throttled);
  EXPECT_FALSE(ActivateNow());
  EXPECT_EQ(config->GetValue("k").source(), ConfigValue::Source::Static);
}

TEST_F(RemoteConfigTest, CacheAgeZeroAlwaysReadsTheDocument) {
  config->SetDocumentText(R"({"k": 1})");
  ASSERT_EQ(FetchNow(0), TaskState::Completed);
  ActivateNow();
  config->SetDocumentText(R"({"k": 2})");
  // The last fetch is far younger than 3600 seconds, so this completes without reading the new
  // document. The value 1 is already active, hence no change until a fetch with age zero picks up
  // 2.
  ASSERT_EQ(FetchNow(3600), TaskState::Completed);  // served from the last fetch
  EXPECT_FALSE(ActivateNow());
  EXPECT_EQ(config->GetValue("k").LongValue(), 1);
  ASSERT_EQ(FetchNow(0), TaskState::Completed);
  EXPECT_TRUE(ActivateNow());
  EXPECT_EQ(config->GetValue("k").LongValue(), 2);
}
