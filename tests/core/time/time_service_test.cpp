/*
 * Runs the server-time components against a loopback HTTP server, and the cooldown and day helpers
 * against a clock the test sets. The fixture passes the server's address and token to the settings
 * through environment variables, then reloads them. A typical test sets a reply, starts a request
 * and steps the world until the effect shows or a time limit passes. Replies are made on server
 * threads, so what the handler shares with the test is either locked or atomic. Logged errors are
 * collected in one list, which the tests of bad input count and search.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/time/data_master.h"
#include "core/time/date_master.h"
#include "core/time/time_manager.h"
#include "core/time/time_service_settings.h"
#include "engine/base/log.h"
#include "engine/platform/device_info.h"
#include "engine/scene/time.h"
#include "tests/core/profile/profile_fixture.h"
#include "tests/engine/platform/loopback_server.h"

using engine::DateTime;
using engine::TimeSpan;

namespace {
// One recognisable value serves both ways: the request header must carry it, and no checked log
// message may contain it.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef01234567";

// Googletest builds a new fixture object for each test, so the reply, the request count and the
// error list start from the defaults below. The environment, the clock and the loaded settings
// belong to the process and must be put back by TearDown.
class TimeServiceTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The handler copies the reply under the lock but sleeps after releasing it. A delayed answer
    // therefore doesn't block SetBody, LastToken or another request.
    server.routes().Get("/getTime_1_0", [this](const httplib::Request& req, httplib::Response& res) {
      std::string reply;
      {
        std::lock_guard<std::mutex> lock(replyMutex);
        lastToken = req.get_header_value("Auth-Token");
        reply = body;
      }
      // Counted on arrival, before the delay, so a higher count doesn't mean that a reply has been
      // delivered.
      ++requests;
      if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      res.set_content(reply, "application/json");
    });
    // The address is known only once the server runs, so the variables are set after this and the
    // settings are reloaded after the variables.
    int port = server.Start();
    ASSERT_GT(port, 0);
    ::setenv("GAME_TIME_SERVICE_URL", server.Url("/").c_str(), 1);
    ::setenv("GAME_TIME_SERVICE_TOKEN", kToken, 1);
    TimeServiceSettings::Reload();
    errors.clear();
    // Keeps messages of level Error and above only; the tests that expect an exact number of
    // errors rely on this filter.
    hook = engine::Log::MessageReceived().Add([this](const std::string& t, const engine::LogStack&, engine::LogLevel l) {
      if (l >= engine::LogLevel::Error) errors.push_back(t);
    });
    // Silences just the console. Messages must still reach the hook above.
    engine::Log::SetConsoleOutput(false);
  }
  void TearDown() override {
    engine::Log::SetConsoleOutput(true);
    // The hook captures this fixture, so it has to go before the fixture does.
    engine::Log::MessageReceived().Remove(hook);
    server.Stop();
    ::unsetenv("GAME_TIME_SERVICE_URL");
    ::unsetenv("GAME_TIME_SERVICE_TOKEN");
    // Reloaded after the variables are removed, so the next test doesn't inherit the address of a
    // stopped server.
    TimeServiceSettings::Reload();
    // The cooldown test installs a clock that reads one of its own local variables, which is gone
    // by now, so that clock must not stay behind.
    DateTime::SetClock(nullptr);
    TimeManager::ResetCache();
    ProfileTest::TearDown();
  }
  // Steps frames until done or the time runs out.
  bool StepUntil(const std::function<bool()>& done, double seconds = 5.0) {
    // The limit is real time, while each pass moves the world by 0.02 s and sleeps at least 2 ms,
    // so world time can run up to ten times faster. The condition is tested first: if it already
    // holds, no frame is stepped. A timeout returns false, which callers turn into a failure with
    // ASSERT_TRUE.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine::World::Current().Step(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  void StepFor(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine::World::Current().Step(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // The server answers on its own threads, two requests at once at times.
  void SetBody(std::string b) {
    std::lock_guard<std::mutex> lock(replyMutex);
    body = std::move(b);
  }
  // Returns a copy made under the lock, so the caller never reads the string while a handler is
  // assigning it.
  std::string LastToken() {
    std::lock_guard<std::mutex> lock(replyMutex);
    return lastToken;
  }

  // Guards body and lastToken. The two atomics below are used without it.
  std::mutex replyMutex;
  // By default the service succeeds with time 0, the Unix epoch in milliseconds.
  std::string body = R"({"code":200,"message":0})";
  std::string lastToken;
  std::atomic<int> requests{0};
  std::atomic<int> delayMs{0};
  std::vector<std::string> errors;
  engine::Log::Handler hook;
  platform_test::LoopbackServer server;  // last: stopped before what its handler touches
};
}  // namespace

TEST_F(TimeServiceTest, GoodReplySetsServerNowWhichRunsOnUnscaledTime) {
  SetBody(R"({"code":200,"message":86400000})");  // 1970-01-02 UTC
  auto* dm = engine::GameObject::Create("Time")->AddComponent<DateMaster>();
  dm->GetTimeNow();
  ASSERT_TRUE(StepUntil([&] { return dm->DateTimeNow.has_value(); }));
  // The token travels in the Auth-Token header, where the handler picked it up.
  EXPECT_EQ(LastToken(), kToken);
  DateTime first = *dm->DateTimeNow;
  EXPECT_EQ(first.ToUniversalTime().Ticks(), DateTime(1970, 1, 2, 0, 0, 0, engine::DateTimeKind::Utc).Ticks());
  // With the scale at 0 scaled time stands still, so the 0.5 s gained in the next step can come
  // only from unscaled time.
  engine::Time::set_timeScale(0.0f);
  engine::World::Current().Step(0.5f);
  EXPECT_NEAR((*dm->DateTimeNow - first).TotalSeconds(), 0.5, 1e-3);
}

TEST_F(TimeServiceTest, BadRepliesKeepThePreviousTimeAndStoreNothing) {
  struct Case { const char* name; std::string body; int delayMs; };
  // The oversized numbers are chosen to look valid if cut short: 4294967496 is 2^32 + 200 and
  // would become the success code 200, and 18446744073709551615 is 2^64 - 1 and would become -1.
  // The message 9223372036854775807 still fits a signed 64-bit number but lies past the last date.
  // The slow case answers correctly, only after 1500 ms.
  const Case cases[] = {
      {"failure code", R"({"code":500,"message":5000})", 0},
      {"not json", "<html>oops</html>", 0},
      {"no message", R"({"code":200})", 0},
      {"code beyond 32 bits (would wrap to 200)", R"({"code":4294967496,"message":5000})", 0},
      {"message beyond 64 bits (would wrap to -1)", R"({"code":200,"message":18446744073709551615})", 0},
      {"message beyond the dates", R"({"code":200,"message":9223372036854775807})", 0},
      {"slow", R"({"code":200,"message":5000})", 1500},
  };
  ::setenv("GAME_TIME_SERVICE_URL", server.Url("/").c_str(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetBody(c.body);
    delayMs = c.delayMs;
    // Half a second is shorter than the 1.5 s delay of the slow case, which must therefore time
    // out. The file gives just the timeout; the address and the token still come from the
    // environment.
    std::string cfg = R"({"timeoutSeconds":0.5})";
    {
      // The temporary stream closes at the end of the statement, so the text is on disk before
      // Reload reads it.
      std::ofstream(dir_ / TimeServiceSettings::kFileName) << cfg;
    }
    TimeServiceSettings::Reload();
    errors.clear();
    auto* go = engine::GameObject::Create("Time");
    auto* dm = go->AddComponent<DateMaster>();
    auto* data = go->AddComponent<DataMaster>();
    // A marker year that no reply here could produce: 5000 ms is still in 1970. If it survives,
    // the failed request left the time alone.
    dm->DateTimeNow = DateTime(2000, 1, 1, engine::DateTimeKind::Local);
    int before = requests;
    dm->GetTimeNow();
    data->SavePurchaseTime("house");
    // Two requests were started, one for the time and one for the purchase stamp, and each must
    // log its own error.
    ASSERT_TRUE(StepUntil([&] { return errors.size() >= 2; }, 5.0));
    EXPECT_GE(requests.load(), before + 1);
    EXPECT_EQ(dm->DateTimeNow->Year(), 2000);
    EXPECT_FALSE(BaseProfile::HasKey("house"));
    EXPECT_TRUE(data->listOfProperty().empty());
    for (const auto& e : errors) EXPECT_EQ(e.find(kToken), std::string::npos);  // the token is never logged
    // Removes both components so that neither lives on into the next case.
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(TimeServiceTest, AbsentServiceIsAnError) {
  // The settings keep the address of the stopped server, so the request goes out and finds nobody
  // listening. TearDown stops the server again, so Stop has to accept a second call.
  server.Stop();
  auto* dm = engine::GameObject::Create("Time")->AddComponent<DateMaster>();
  dm->GetTimeNow();
  ASSERT_TRUE(StepUntil([&] { return !errors.empty(); }));
  EXPECT_FALSE(dm->DateTimeNow.has_value());
}

TEST_F(TimeServiceTest, StampsAreSavedOnceInTheListAndMeasured) {
  SetBody(R"({"code":200,"message":0})");
  auto* go = engine::GameObject::Create("Time");
  auto* data = go->AddComponent<DataMaster>();
  auto* dm = go->AddComponent<DateMaster>();
  data->SavePurchaseTime("house");
  ASSERT_TRUE(StepUntil([&] { return BaseProfile::HasKey("house"); }));
  std::string packed = BaseProfile::ResolveValue<std::string>("house", "");
  EXPECT_EQ(packed.front(), '-');  // local kind sets the top bit
  EXPECT_EQ(DateTime::FromBinary(std::stoll(packed)).ToUniversalTime().Ticks(), DateTime::UnixEpoch().Ticks());
  SetBody(R"({"code":200,"message":1200000})");  // 20 minutes later
  data->SavePurchaseTime("house");
  // The key exists since the first purchase, so waiting for HasKey would end at once. The wait is
  // for the stored text to change.
  ASSERT_TRUE(StepUntil([&] { return requests >= 2 && BaseProfile::ResolveValue<std::string>("house", "") != packed; }));
  // The second purchase replaces the stamp but must not list the name again, neither in memory nor
  // in the saved array.
  EXPECT_EQ(data->listOfProperty(), (std::vector<std::string>{"house"}));
  EXPECT_EQ(BaseProfile::ResolveArray<std::string>("SavedPropertyArray")->size(), 1u);

  dm->DateTimeNow = DataMaster::UnixTimeStampToDateTime(2400000);  // 40 minutes after the epoch
  // The stamp is at 20 minutes and now is at 40, so 20 minutes have passed and 40 of the 60
  // remain.
  EXPECT_EQ(dm->GetBalance("house", "01:00:00")->TotalMinutes(), 40.0);
  dm->DateTimeNow = DataMaster::UnixTimeStampToDateTime(1200000 + 70 * 60000);
  // Now is 70 minutes after the stamp. The balance stops at zero instead of going to -10 minutes.
  EXPECT_EQ(*dm->GetBalance("house", "01:00:00"), TimeSpan::Zero());
  EXPECT_FALSE(dm->GetDifferenceTime("nothing").has_value());

  // A static call that must clear the stamps, the saved array of names and the list the living
  // component reports.
  DataMaster::DeleteAllPropertys();
  EXPECT_FALSE(BaseProfile::HasKey("house"));
  EXPECT_FALSE(BaseProfile::ResolveArray<std::string>("SavedPropertyArray").has_value());
  EXPECT_TRUE(data->listOfProperty().empty());
}

TEST_F(TimeServiceTest, CooldownsDaysAndFirstGameOnTheDeviceClock) {
  DateTime now(2024, 5, 2, 0, 1, 0, engine::DateTimeKind::Utc);
  // The clock captures now by reference, so assigning to now further down moves the device time.
  DateTime::SetClock([&] { return now; });
  int64_t nowFt = now.ToFileTimeUtc();
  struct Case { int64_t startOffsetTicks; int32_t remaining; bool onCooldown; };
  // Cooldown 20 s measured from the start: 5.9 s before the end, 0.5 s and 1.5 s after it.
  const Case cases[] = {
      {-(20 * TimeSpan::TicksPerSecond - 59'000'000), 5, true},
      {-(20 * TimeSpan::TicksPerSecond + 5'000'000), 0, false},
      {-(20 * TimeSpan::TicksPerSecond + 15'000'000), -1, false},
  };
  for (const auto& c : cases) {
    // The remainder is cut toward zero, not rounded down: 5.9 s left gives 5, 0.5 s past the end
    // gives 0 and 1.5 s past gives -1.
    EXPECT_EQ(TimeManager::RemainingCooldawn(nowFt + c.startOffsetTicks, 20), c.remaining);
    EXPECT_EQ(TimeManager::OnCoolDown(nowFt + c.startOffsetTicks, 20), c.onCooldown);
  }
  DateTime yesterday2359(2024, 5, 1, 23, 59, 0, engine::DateTimeKind::Utc);
  // Only two minutes lie between 23:59 and 00:01, so what counts is the calendar date and not 24
  // hours passed.
  EXPECT_TRUE(TimeManager::AnotherDay(yesterday2359.ToFileTimeUtc()));
  EXPECT_FALSE(TimeManager::AnotherDay(now.ToFileTimeUtc()));

  // The first call finds no saved date, so it stores the current one and measures 0 hours from it.
  EXPECT_EQ(TimeManager::GetHoursFromFirstGame(), 0);
  EXPECT_TRUE(BaseProfile::HasKey(TimeManager::DateOfTheFirstGameKey));
  now = now.AddHours(5.5);
  // Cleared so that the next result rests on the saved date; 5.5 hours are then cut to 5 whole
  // ones.
  TimeManager::ResetCache();
  EXPECT_EQ(TimeManager::GetHoursFromFirstGame(), 5);
}

namespace {
// Builds a stamp in the form SavePurchaseTime stores: the local time packed into 64 bits and
// written as decimal text.
std::string StampText(const DateTime& utc) { return std::to_string(utc.ToLocalTime().ToBinary()); }
}  // namespace

TEST_F(TimeServiceTest, NothingIsMeasuredBeforeTheFirstServerTime) {
  auto* dm = engine::GameObject::Create("Time")->AddComponent<DateMaster>();
  DateTime stamp(2024, 5, 1, 10, 0, 0, engine::DateTimeKind::Utc);
  // StoreValue takes the value first and the key second, the reverse of ResolveValue.
  BaseProfile::StoreValue(StampText(stamp), "house");
  // The stamp is there, but without a current time there is nothing to measure it against. Both
  // calls return empty rather than a guess.
  EXPECT_FALSE(dm->GetDifferenceTime("house").has_value());
  EXPECT_FALSE(dm->GetBalance("house", "01:00:00").has_value());
  dm->DateTimeNow = stamp.AddMinutes(15).ToLocalTime();
  EXPECT_EQ(dm->GetDifferenceTime("house"), TimeSpan::FromMinutes(15));
  EXPECT_EQ(dm->GetBalance("house", "01:00:00"), TimeSpan::FromMinutes(45));
}

TEST_F(TimeServiceTest, BadStampsAndPeriodsAreLoggedAndGiveNothing) {
  auto* dm = engine::GameObject::Create("Time")->AddComponent<DateMaster>();
  DateTime now(2024, 5, 1, 10, 0, 0, engine::DateTimeKind::Utc);
  dm->DateTimeNow = now.ToLocalTime();
  struct Case {
    const char* name;
    std::string stamp, period, logged;
    // True when the stamp itself is bad, which fails both calls and logs two errors. A bad period
    // concerns GetBalance alone and logs one.
    bool differenceToo;
  };
  // The stamps fail in different ways: trailing letters, a number too large for 64 bits, and a
  // number that fits but is no packed date.
  const Case cases[] = {
      {"letters after digits", "12abc", "01:00:00", "12abc", true},
      {"twenty digits", "99999999999999999999", "01:00:00", "99999999999999999999", true},
      {"a number that is no packed date", "-1", "01:00:00", "'-1'", true},
      {"a period that is no span", StampText(now.AddMinutes(-5)), "abc", "'abc'", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BaseProfile::StoreValue(c.stamp, "house");
    // The stored text is compared afterwards, since a failed read must neither repair nor delete
    // the stamp.
    const std::string before = Raw("house");
    errors.clear();
    if (c.differenceToo) {
      EXPECT_FALSE(dm->GetDifferenceTime("house").has_value());
    }
    EXPECT_FALSE(dm->GetBalance("house", c.period).has_value());
    ASSERT_EQ(errors.size(), c.differenceToo ? 2u : 1u);
    for (const auto& e : errors) EXPECT_NE(e.find(c.logged), std::string::npos) << e;
    EXPECT_EQ(Raw("house"), before);
  }
}

TEST_F(TimeServiceTest, AStampAheadOfNowLeavesTheWholePeriod) {
  auto* dm = engine::GameObject::Create("Time")->AddComponent<DateMaster>();
  DateTime now(2024, 5, 1, 10, 0, 0, engine::DateTimeKind::Utc);
  dm->DateTimeNow = now.ToLocalTime();
  BaseProfile::StoreValue(StampText(now.AddMinutes(10)), "house");
  // The elapsed time is -10 minutes, and plain subtraction would leave 70. The balance is held to
  // the full 60 minutes, while GetDifferenceTime below reports the negative value as it is.
  EXPECT_EQ(dm->GetBalance("house", "01:00:00"), TimeSpan::FromHours(1));
  EXPECT_EQ(dm->GetDifferenceTime("house"), TimeSpan::FromMinutes(-10));
}

// Central European time: standard +1, daylight +2; clocks go forward on 2024-03-31 at 01:00 UTC
// and back on 2024-10-27 at 01:00 UTC (02:00 to 03:00 local happens twice).
TEST_F(TimeServiceTest, TimeAcrossAClockChangeIsRealTime) {
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  ::tzset();
  struct Case {
    const char* name;
    DateTime stampUtc;
    double hours;
  };
  // In each case the difference of local clock readings would be wrong. First: 01:30 to 04:30
  // reads 3 hours but 2 pass. Second: 01:30 to 03:30 reads 2 but 3 pass. Third: 02:30 to the
  // second 02:30 reads 0 but 1 passes.
  const Case cases[] = {
      {"standard to daylight", DateTime(2024, 3, 31, 0, 30, 0, engine::DateTimeKind::Utc), 2.0},
      {"daylight to standard", DateTime(2024, 10, 26, 23, 30, 0, engine::DateTimeKind::Utc), 3.0},
      {"daylight to standard, stamp in the repeated hour", DateTime(2024, 10, 27, 0, 30, 0, engine::DateTimeKind::Utc),
       1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World::Reset();
    auto* go = engine::GameObject::Create("Time");
    auto* data = go->AddComponent<DataMaster>();
    auto* dm = go->AddComponent<DateMaster>();
    SetBody(R"({"code":200,"message":)" + std::to_string(c.stampUtc.ToUnixMilliseconds()) + "}");
    // Without this the key saved by the previous case would satisfy the wait below before the new
    // stamp arrives.
    BaseProfile::ClearValue("house");
    data->SavePurchaseTime("house");
    dm->GetTimeNow();
    ASSERT_TRUE(StepUntil([&] { return BaseProfile::HasKey("house") && dm->DateTimeNow.has_value(); }));
    const std::string packed = BaseProfile::ResolveValue<std::string>("house", "");
    // The mask keeps the low 62 bits, which hold the ticks, and drops the two top bits that mark
    // the kind.
    EXPECT_EQ(std::stoll(packed) & ((int64_t{1} << 62) - 1), c.stampUtc.Ticks());  // the exact instant
    // The server now runs on in real time across the change.
    for (int i = 0; i < static_cast<int>(c.hours * 4); ++i) engine::World::Current().Step(900.0f);
    // The loop stepped four quarter hours for each hour, so 2.0 hours are 8 steps of 900 s. The
    // tolerance of 0.01 hours is 36 s, room for the short frames stepped while waiting.
    EXPECT_NEAR((dm->DateTimeNow->ToUniversalTime() - c.stampUtc).TotalHours(), c.hours, 0.01);
    EXPECT_NEAR(dm->GetDifferenceTime("house")->TotalHours(), c.hours, 0.01);
    // The period of 4 hours is longer than the longest case, so the balance is never cut off at
    // zero.
    EXPECT_NEAR(dm->GetBalance("house", "04:00:00")->TotalHours(), 4.0 - c.hours, 0.01);
  }
  ::setenv("TZ", "UTC", 1);
  ::tzset();
}

TEST_F(TimeServiceTest, ABrokenSettingsFileIsRefusedWholeAndNoValueIsLogged) {
  ::unsetenv("GAME_TIME_SERVICE_URL");
  ::unsetenv("GAME_TIME_SERVICE_TOKEN");
  const std::string url = "http://time.example/";
  struct Case {
    const char* name;
    std::string text, logged;
  };
  // The first three texts are broken JSON, and the error must name the line. The others parse but
  // hold an unacceptable value, and the error must name its key.
  const Case cases[] = {
      {"cut after the token", R"({"baseUrl":")" + url + R"(","token":")" + kToken + "\"", "line 1"},
      {"a missing comma after the token", R"({"baseUrl":")" + url + R"(","token":")" + kToken + R"(" "x":1})", "line 1"},
      {"an unquoted token", R"({"baseUrl":")" + url + R"(","token":)" + kToken + "}", "line 1"},
      {"a token that is no string", R"({"baseUrl":")" + url + R"(","token":12345678})", "\"token\""},
      {"a timeout beyond reason", R"({"baseUrl":")" + url + R"(","token":")" + kToken + R"(","timeoutSeconds":1e300})",
       "\"timeoutSeconds\""},
      {"a negative timeout", R"({"baseUrl":")" + url + R"(","token":")" + kToken + R"(","timeoutSeconds":-1})",
       "\"timeoutSeconds\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    { std::ofstream(dir_ / TimeServiceSettings::kFileName) << c.text; }
    errors.clear();
    TimeServiceSettings::Reload();
    const TimeServiceSettings& s = TimeServiceSettings::Get();
    // One bad value discards the good ones beside it: even with a valid address in the file, all
    // three settings return to their defaults.
    EXPECT_TRUE(s.baseUrl.empty());
    EXPECT_TRUE(s.token.empty());
    EXPECT_EQ(s.timeoutSeconds, 10.0);
    ASSERT_EQ(errors.size(), 1u);
    const std::string& e = errors[0];
    EXPECT_NE(e.find(TimeServiceSettings::kFileName), std::string::npos) << e;
    EXPECT_NE(e.find(c.logged), std::string::npos) << e;
    // The first six characters of the token are searched for too, so a message quoting only a
    // piece of it fails as well. The remaining entries are values taken from the cases.
    for (const std::string& secret : {std::string(kToken), std::string(kToken).substr(0, 6), std::string("12345678"),
                                      std::string("time.example"), std::string("1e300")})
      EXPECT_EQ(e.find(secret), std::string::npos) << e;
  }
  { std::ofstream(dir_ / TimeServiceSettings::kFileName) << R"({"baseUrl":")" + url + R"(","token":")" + kToken + "\"}"; }
  // A complete file is now accepted, so an earlier refusal leaves nothing behind that blocks a
  // later load.
  errors.clear();
  TimeServiceSettings::Reload();
  EXPECT_EQ(TimeServiceSettings::Get().token, kToken);
  EXPECT_EQ(TimeServiceSettings::Get().Url(), url + "getTime_1_0");
  EXPECT_TRUE(errors.empty());
}
