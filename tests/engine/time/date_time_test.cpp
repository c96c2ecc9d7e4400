/*
 * Checks DateTime as a count of 100-nanosecond ticks from 0001-01-01 plus a kind tag: Utc, Local
 * or Unspecified. Plain tests cover the calendar, arithmetic, Unix and file times, ISO text and
 * the packed 64-bit form. Tests that depend on the local zone use the ZoneTest fixture, which
 * changes TZ for the whole process and restores it afterwards, so they must not share a process
 * with tests on other threads. Equality compares ticks alone, so a wrong kind shows up only
 * through a separate Kind() check.
 */
#include "engine/time/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::TimeSpan;

namespace engine {
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of DateTime. It prints the kind as well, because the equality operator ignores it.
void PrintTo(const DateTime& t, std::ostream* os) {
  *os << t.ToIsoString() << " (kind " << static_cast<int>(t.Kind()) << ")";
}
}  // namespace engine

namespace {
// Runs a test in a given process time zone (POSIX rules, no zone files needed) and puts the
// previous one back.
class ZoneTest : public ::testing::Test {
 protected:
  // Only the first call in a test saves TZ, so a test may switch zones several times and TearDown
  // still restores the value from before the test.
  void UseZone(const char* tz) {
    if (!saved) {
      const char* old = std::getenv("TZ");
      // The value is copied because a later setenv may invalidate the pointer from getenv. The
      // string "\x01" marks a TZ that was not set, which keeps that case apart from a TZ set to an
      // empty string and from an empty optional, where UseZone has not run.
      saved = old ? std::optional<std::string>(old) : std::optional<std::string>(std::string("\x01"));
    }
    setenv("TZ", tz, 1);
    // setenv changes only the environment; tzset makes the C library read the new rules.
    tzset();
  }
  // Runs after a failed expectation too, so neither the zone nor a replaced clock leaks into the
  // next test. SetClock(nullptr) brings back the system clock.
  void TearDown() override {
    if (saved) {
      if (*saved == "\x01")
        unsetenv("TZ");
      else
        setenv("TZ", saved->c_str(), 1);
      tzset();
    }
    DateTime::SetClock(nullptr);
  }
  std::optional<std::string> saved;
};

// A POSIX offset is what must be added to local time to get UTC, so the sign looks reversed: with
// XST-3, 10:00 local is 07:00 UTC.
constexpr const char* kMoscowLike = "XST-3";  // UTC+3 all year
// Summer time runs from the second Sunday of March to the first Sunday of November, and both
// changes fall at the POSIX default of 02:00 local time.
constexpr const char* kNewYorkLike = "EST5EDT,M3.2.0,M11.1.0";  // UTC-5, UTC-4 in summer
}  // namespace

TEST(DateTime, KnownTickValues) {
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
  EXPECT_EQ(DateTime(1601, 1, 1).Ticks(), 504'911'232'000'000'000);
  EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 630'822'816'000'000'000);
  // Tick 0 is 0001-01-01, so the next day is exactly one day of ticks: 86,400 s times 10,000,000.
  EXPECT_EQ(DateTime(1, 1, 2).Ticks(), 864'000'000'000);
  // One millisecond is 10,000 ticks, so .999 leaves 9,999 ticks up to the last representable one.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::MaxTicks - 9'999);
  EXPECT_EQ(DateTime::UnixEpoch().Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime::UnixEpoch().Kind(), DateTimeKind::Utc);
}

TEST(DateTime, CalendarComponents) {
  struct Case { int y, m, d; DayOfWeek dow; int dayOfYear; };
  // The dates sit on both sides of the leap rules. 1 March is day 31 + 29 + 1 = 61 in 1600, but
  // day 60 in 1900 and 2100, which have no 29 February.
  const Case cases[] = {
      {1, 1, 1, DayOfWeek::Monday, 1},        {1600, 3, 1, DayOfWeek::Wednesday, 61},
      {1900, 3, 1, DayOfWeek::Thursday, 60},  {1970, 1, 1, DayOfWeek::Thursday, 1},
      {2000, 2, 29, DayOfWeek::Tuesday, 60},  {2000, 12, 31, DayOfWeek::Sunday, 366},
      {2024, 2, 29, DayOfWeek::Thursday, 60}, {2100, 3, 1, DayOfWeek::Monday, 60},
      {9999, 12, 31, DayOfWeek::Friday, 365},
  };
  for (const auto& c : cases) {
    // A time with every part non-zero shows that the date parts ignore the time of day and that
    // Date() cuts it off.
    DateTime t(c.y, c.m, c.d, 13, 45, 30, 123);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.m);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 45);
    EXPECT_EQ(t.Second(), 30);
    EXPECT_EQ(t.Millisecond(), 123);
    EXPECT_EQ(t.DayOfWeek(), c.dow) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(t.DayOfYear(), c.dayOfYear) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(t.Date(), DateTime(c.y, c.m, c.d));
    EXPECT_EQ(t.TimeOfDay(), TimeSpan(0, 13, 45, 30, 123));
  }
  // Leap years: 1900 and 2100 are not, 2000 is.
  EXPECT_EQ(DateTime(1900, 2, 28).AddDays(1), DateTime(1900, 3, 1));
  EXPECT_EQ(DateTime(2000, 2, 28).AddDays(1), DateTime(2000, 2, 29));
  EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
}

TEST(DateTime, InvalidValuesThrow) {
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 1, 1, 0, 60, 0), std::out_of_range);
  // A single integer argument is a tick count, valid from 0 to MaxTicks inclusive.
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
  EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
  // This many days does not fit in a 64-bit integer, so the range has to be checked while the
  // value is still a double; casting it first would be undefined behaviour.
  EXPECT_THROW(DateTime::MinValue().AddDays(1e300), std::out_of_range);
  EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);
  // The sum itself would overflow int64_t, so the check cannot simply add and then compare with
  // MaxTicks.
  EXPECT_THROW(DateTime(2024, 1, 1).AddTicks(INT64_MAX), std::out_of_range);
}

TEST(DateTime, AddingKeepsTheKindAndClampsMonthEnds) {
  DateTime jan31(2024, 1, 31, 10, 0, 0, DateTimeKind::Utc);
  // The day is cut to the length of the target month: 31 January plus one month gives 29 February
  // in 2024, and plus 13 months gives 28 February in 2025. The expected value has no kind, which
  // equality ignores, so the next line checks the kind.
  EXPECT_EQ(jan31.AddMonths(1), DateTime(2024, 2, 29, 10, 0, 0));
  EXPECT_EQ(jan31.AddMonths(1).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(jan31.AddMonths(13), DateTime(2025, 2, 28, 10, 0, 0));
  EXPECT_EQ(jan31.AddMonths(-2), DateTime(2023, 11, 30, 10, 0, 0));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
  EXPECT_EQ(jan31.AddDays(1.5), DateTime(2024, 2, 1, 22, 0, 0));
  EXPECT_EQ(jan31.AddHours(-10.5), DateTime(2024, 1, 30, 23, 30, 0));
  // 0.0166 s is 166,000 ticks. Rounding to whole milliseconds would give 170,000 instead.
  EXPECT_EQ(jan31.AddSeconds(0.0166).Ticks() - jan31.Ticks(), 166'000);
  EXPECT_EQ(jan31.AddMilliseconds(1.5).Ticks() - jan31.Ticks(), 15'000);
  EXPECT_EQ(jan31 + TimeSpan::FromMinutes(30), DateTime(2024, 1, 31, 10, 30, 0));
  EXPECT_EQ(jan31 - TimeSpan::FromMinutes(30), DateTime(2024, 1, 31, 9, 30, 0));
}

TEST(DateTime, DifferenceAndComparisonUseTicksOnly) {
  DateTime a(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
  DateTime b(2024, 1, 2, 6, 0, 0, DateTimeKind::Local);
  // The operands differ in kind and are still subtracted as they stand, with no conversion to UTC
  // first.
  EXPECT_EQ(b - a, TimeSpan(1, 6, 0, 0));
  EXPECT_EQ(a - b, -TimeSpan(1, 6, 0, 0));
  EXPECT_LT(a, b);
  EXPECT_EQ(a, DateTime::SpecifyKind(a, DateTimeKind::Local));
  // A missing server time counts as the earliest date: a huge negative span.
  EXPECT_LT((DateTime::MinValue() - DateTime(2024, 1, 1)).TotalDays(), -700000.0);
}

TEST(DateTime, UnixTime) {
  EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime::UnixEpoch());
  DateTime t = DateTime::FromUnixMilliseconds(1'714'558'830'250);
  EXPECT_EQ(t, DateTime(2024, 5, 1, 10, 20, 30, 250));
  EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(t.ToUnixMilliseconds(), 1'714'558'830'250);
  EXPECT_EQ(t.ToUnixSeconds(), 1'714'558'830);
  // Before 1970 the seconds round down.
  EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixSeconds(), -1);
  // The Unix epoch lies 621,355,968,000,000,000 ticks after tick 0, which is 62,135,596,800
  // seconds. That negative count is therefore the lowest valid one, and one second less must
  // throw.
  EXPECT_EQ(DateTime::FromUnixSeconds(-62'135'596'800), DateTime::MinValue());
  EXPECT_THROW(DateTime::FromUnixSeconds(-62'135'596'801), std::out_of_range);
  // This is the first millisecond of the year 10000, just past the last valid date.
  EXPECT_THROW(DateTime::FromUnixMilliseconds(253'402'300'800'000), std::out_of_range);
}

// File times use the same tick size but count from 1601, so converting is one subtraction:
// 621,355,968,000,000,000 - 504,911,232,000,000,000 = 116,444,736,000,000,000 for the Unix epoch.
// Dates before 1601 would come out negative and are refused in both directions.
TEST(DateTime, FileTime) {
  EXPECT_EQ(DateTime::FromFileTimeUtc(0), DateTime(1601, 1, 1));
  EXPECT_EQ(DateTime::FromFileTimeUtc(0).Kind(), DateTimeKind::Utc);
  // The Unix epoch as a file time.
  EXPECT_EQ(DateTime::UnixEpoch().ToFileTimeUtc(), 116'444'736'000'000'000);
  EXPECT_EQ(DateTime::FromFileTimeUtc(116'444'736'000'000'000), DateTime::UnixEpoch());
  EXPECT_THROW(DateTime::FromFileTimeUtc(-1), std::out_of_range);
  EXPECT_THROW(DateTime(1600, 12, 31, DateTimeKind::Utc).ToFileTimeUtc(), std::out_of_range);
}

TEST(DateTime, IsoTextOfUtcAndUnspecified) {
  // Writing gives seven fraction digits, one per decimal place of a tick. The suffix carries the
  // kind: Z for Utc and nothing for Unspecified, so the text can restore both ticks and kind.
  struct Case { DateTime t; const char* text; };
  const Case cases[] = {
      {DateTime(2024, 5, 1, 10, 20, 30, DateTimeKind::Utc), "2024-05-01T10:20:30.0000000Z"},
      {DateTime(2024, 5, 1, 10, 20, 30, DateTimeKind::Utc).AddTicks(1'234'567), "2024-05-01T10:20:30.1234567Z"},
      {DateTime(2024, 5, 1, 10, 20, 30), "2024-05-01T10:20:30.0000000"},
      {DateTime(), "0001-01-01T00:00:00.0000000"},
      {DateTime::MaxValue(), "9999-12-31T23:59:59.9999999"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.t.ToIsoString(), c.text);
    DateTime back = DateTime::ParseIso(c.text);
    EXPECT_EQ(back, c.t) << c.text;
    EXPECT_EQ(back.Kind(), c.t.Kind()) << c.text;
  }
  // Fewer fraction digits, or none.
  EXPECT_EQ(DateTime::ParseIso("2024-05-01T10:20:30.5Z").Ticks() % TimeSpan::TicksPerSecond, 5'000'000);
  EXPECT_EQ(DateTime::ParseIso("2024-05-01T10:20:30"), DateTime(2024, 5, 1, 10, 20, 30));
}

TEST(DateTime, IsoParseErrors) {
  // Each entry breaks one rule of the format, such as two-digit fields, at most seven fraction
  // digits, a full hh:mm offset or no surrounding text. Bad field values raise invalid_argument
  // here, whereas the constructor throws out_of_range for them.
  const char* bad[] = {"",
                       "2024-05-01",
                       "2024-5-01T10:20:30",
                       "2024-02-30T00:00:00",
                       "2024-05-01T24:00:00",
                       "2024-05-01T10:60:00",
                       "2024-05-01T10:20:30.",
                       "2024-05-01T10:20:30.12345678",
                       "2024-05-01T10:20:30Zx",
                       "2024-05-01T10:20:30+3:00",
                       "2024-05-01T10:20:30+15:00",
                       "2024-05-01T10:20:30+03",
                       "2024-05-01 10:20:30",
                       "0000-01-01T00:00:00",
                       "0001-01-01T00:00:00+01:00",  // before the first representable instant
                       " 2024-05-01T10:20:30Z"};
  for (const char* t : bad) {
    EXPECT_THROW(DateTime::ParseIso(t), std::invalid_argument) << t;
    // The output starts at a recognisable date, so the last check can show that a failed
    // TryParseIso leaves it untouched.
    DateTime out(2000, 1, 1);
    EXPECT_FALSE(DateTime::TryParseIso(t, out)) << t;
    EXPECT_EQ(out, DateTime(2000, 1, 1));
  }
}

TEST(DateTime, PackedFormOfUtcAndUnspecified) {
  DateTime utc(2024, 5, 1, 0, 0, 0, DateTimeKind::Utc);
  // Valid tick counts stay below 2^62, which leaves the top two bits free for the kind. Utc sets
  // bit 62, and Unspecified sets neither bit.
  EXPECT_EQ(utc.ToBinary(), utc.Ticks() | (int64_t{1} << 62));
  EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()), utc);
  DateTime plain(2024, 5, 1);
  EXPECT_EQ(plain.ToBinary(), plain.Ticks());
  EXPECT_EQ(DateTime::FromBinary(plain.Ticks()).Kind(), DateTimeKind::Unspecified);
  // Both kind bits are clear in this number, so it reads as Unspecified and fails on the tick
  // range alone.
  EXPECT_THROW(DateTime::FromBinary(DateTime::MaxTicks + 1), std::invalid_argument);
}

TEST_F(ZoneTest, LocalTimeFollowsTheProcessZone) {
  UseZone(kMoscowLike);
  DateTime utc(2024, 5, 1, 7, 20, 30, DateTimeKind::Utc);
  DateTime local = utc.ToLocalTime();
  EXPECT_EQ(local, DateTime(2024, 5, 1, 10, 20, 30));
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.ToUniversalTime(), utc);
  EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
  // Unspecified counts as local on the way to UTC and as UTC on the way to local.
  EXPECT_EQ(DateTime(2024, 5, 1, 10, 0, 0).ToUniversalTime(), DateTime(2024, 5, 1, 7, 0, 0));
  EXPECT_EQ(DateTime(2024, 5, 1, 10, 0, 0).ToLocalTime(), DateTime(2024, 5, 1, 13, 0, 0));
  EXPECT_EQ(local.ToUnixSeconds(), utc.ToUnixSeconds());
  EXPECT_EQ(local.ToFileTimeUtc(), utc.ToFileTimeUtc());
  // FromFileTime returns local time, unlike FromFileTimeUtc, so the result equals the local value
  // and not the UTC one.
  EXPECT_EQ(DateTime::FromFileTime(utc.ToFileTimeUtc()), local);

  UseZone(kNewYorkLike);
  // The offset comes from the date being converted, not from today's: four hours in July, five in
  // January.
  EXPECT_EQ(DateTime(2024, 7, 1, 12, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2024, 7, 1, 8, 0, 0));
  EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2024, 1, 15, 7, 0, 0));
  EXPECT_EQ(DateTime(2024, 7, 1, 8, 0, 0, DateTimeKind::Local).ToUniversalTime(), DateTime(2024, 7, 1, 12, 0, 0));
  EXPECT_EQ(DateTime(2024, 1, 15, 7, 0, 0, DateTimeKind::Local).ToUniversalTime(), DateTime(2024, 1, 15, 12, 0, 0));
  // A wall-clock time skipped by the spring change still converts.
  DateTime skipped(2024, 3, 10, 2, 30, 0, DateTimeKind::Local);
  DateTime u = skipped.ToUniversalTime();
  // 02:30 does not exist on this day. Read with the winter offset it is 07:30 UTC, with the summer
  // offset 06:30 UTC, and either choice is accepted.
  EXPECT_GE(u, DateTime(2024, 3, 10, 6, 30, 0));
  EXPECT_LE(u, DateTime(2024, 3, 10, 7, 30, 0));
}

TEST_F(ZoneTest, LocalIsoTextCarriesTheOffset) {
  UseZone(kMoscowLike);
  DateTime local = DateTime(2024, 5, 1, 7, 20, 30, DateTimeKind::Utc).ToLocalTime();
  EXPECT_EQ(local.ToIsoString(), "2024-05-01T10:20:30.0000000+03:00");
  DateTime back = DateTime::ParseIso("2024-05-01T10:20:30.0000000+03:00");
  EXPECT_EQ(back, local);
  EXPECT_EQ(back.Kind(), DateTimeKind::Local);
  // Another offset is converted to this zone's local time.
  EXPECT_EQ(DateTime::ParseIso("2024-05-01T10:20:30.0000000+05:00"), DateTime(2024, 5, 1, 8, 20, 30));
  // 10:20:30 at -01:30 is 11:50:30 UTC, which is 14:50:30 in a zone three hours ahead.
  EXPECT_EQ(DateTime::ParseIso("2024-05-01T10:20:30.0000000-01:30"), DateTime(2024, 5, 1, 14, 50, 30));

  UseZone(kNewYorkLike);
  EXPECT_EQ(DateTime(2024, 7, 1, 8, 0, 0, DateTimeKind::Local).ToIsoString(), "2024-07-01T08:00:00.0000000-04:00");
  EXPECT_EQ(DateTime(2024, 1, 15, 7, 0, 0, DateTimeKind::Local).ToIsoString(), "2024-01-15T07:00:00.0000000-05:00");
  DateTime summer = DateTime::ParseIso("2024-07-01T08:00:00.0000000-04:00");
  EXPECT_EQ(summer, DateTime(2024, 7, 1, 8, 0, 0));
}

TEST_F(ZoneTest, PackedLocalStampIsUtcTicksWithTheLocalBit) {
  UseZone(kMoscowLike);
  // A server reply of 0 ms: 1970-01-01 00:00 UTC, 03:00 local.
  DateTime stamp = DateTime::FromUnixMilliseconds(0).ToLocalTime();
  EXPECT_EQ(stamp, DateTime(1970, 1, 1, 3, 0, 0));
  int64_t packed = stamp.ToBinary();
  // The packed ticks are those of the UTC instant, not of 03:00 local. As a signed number, setting
  // bit 63 gives 621,355,968,000,000,000 - 2^63.
  EXPECT_EQ(packed, -8'602'016'068'854'775'808);  // 621355968000000000 with bit 63 set
  EXPECT_EQ(std::to_string(packed), "-8602016068854775808");
  DateTime back = DateTime::FromBinary(packed);
  EXPECT_EQ(back, stamp);
  EXPECT_EQ(back.Kind(), DateTimeKind::Local);

  // Read back in another zone, the same instant shows that zone's local time.
  UseZone(kNewYorkLike);
  EXPECT_EQ(DateTime::FromBinary(packed), DateTime(1969, 12, 31, 19, 0, 0));

  // A local time whose UTC ticks are negative: 2^62 is added and removed again.
  UseZone(kMoscowLike);
  DateTime early(1, 1, 1, 1, 0, 0, DateTimeKind::Local);
  int64_t earlyPacked = early.ToBinary();
  // 01:00 local is two hours before tick 0 in UTC, or -72,000,000,000 ticks. Adding 2^62 gives a
  // positive value above MaxTicks, so a reader can tell it from an ordinary tick count. The
  // comparison is unsigned because bit 63 is set.
  EXPECT_EQ(static_cast<uint64_t>(earlyPacked),
            (uint64_t{1} << 63) | static_cast<uint64_t>((int64_t{1} << 62) - 2 * TimeSpan::TicksPerHour));
  EXPECT_EQ(DateTime::FromBinary(earlyPacked), early);
}

TEST_F(ZoneTest, ClockCanBeReplaced) {
  UseZone(kMoscowLike);
  DateTime fixed(2024, 5, 1, 22, 30, 0, DateTimeKind::Utc);
  // The lambda holds its own copy of the date, so the clock does not depend on the local variable.
  DateTime::SetClock([fixed] { return fixed; });
  EXPECT_EQ(DateTime::UtcNow(), fixed);
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
  // 22:30 UTC is already 01:30 the next day in this zone, so Today() has to take its date from
  // local time and not from UTC.
  EXPECT_EQ(DateTime::Now(), DateTime(2024, 5, 2, 1, 30, 0));
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  EXPECT_EQ(DateTime::Today(), DateTime(2024, 5, 2));
  // The local date of a file time from 23:59 the day before is earlier than today.
  DateTime lateYesterday(2024, 5, 1, 23, 59, 0, DateTimeKind::Local);
  EXPECT_LT(DateTime::FromFileTime(lateYesterday.ToFileTime()).Date(), DateTime::Today());

  DateTime::SetClock(nullptr);
  int64_t system = static_cast<int64_t>(std::time(nullptr));
  // The two clock readings happen at different moments, hence the tolerance of two seconds.
  EXPECT_NEAR(static_cast<double>(DateTime::UtcNow().ToUnixSeconds()), static_cast<double>(system), 2.0);
  // Subtraction ignores kinds, so local minus UTC shows the zone offset itself. The tolerance of
  // 0.01 hours is 36 seconds.
  EXPECT_NEAR((DateTime::Now() - DateTime::UtcNow()).TotalHours(), 3.0, 0.01);
}
