#pragma once
// A date and time of day in 100-ns ticks since 0001-01-01 00:00, with its kind (UTC, local or
// unspecified). Local time is the process time zone (the TZ environment variable, re-read on
// every conversion).
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/time/time_span.h"

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
  static constexpr int64_t FileTimeEpochTicks = 504'911'232'000'000'000;  // 1601-01-01

  // 0001-01-01 00:00, unspecified.
  constexpr DateTime() = default;
  // Values out of range (ticks outside 0..MaxTicks, invalid dates or times) throw std::out_of_range.
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }
  static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

  // The clock: system time unless replaced.
  static DateTime UtcNow();
  static DateTime Now();    // local
  static DateTime Today();  // local, at 00:00
  // Replaces the clock behind UtcNow, Now and Today (the function's result is taken as UTC after
  // ToUniversalTime); an empty function restores the system clock. For tests and replays.
  static void SetClock(std::function<DateTime()> utcNow);

  constexpr int64_t Ticks() const { return ticks_; }
  constexpr DateTimeKind Kind() const { return kind_; }
  static DateTime SpecifyKind(DateTime t, DateTimeKind kind) { return DateTime(t.ticks_, kind, Raw{}); }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
  engine::DayOfWeek DayOfWeek() const;
  int DayOfYear() const;
  // The same day at 00:00, same kind.
  DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, Raw{}); }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  static bool IsLeapYear(int year);
  // month 1..12; year 1..9999 (others throw std::out_of_range).
  static int DaysInMonth(int year, int month);

  // Results outside the range throw std::out_of_range. Fractions round to the nearest tick.
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddMilliseconds(double ms) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;
  // The day is kept, or lowered to the last day of the resulting month (Jan 31 + 1 -> Feb 28/29).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const { return AddMonths(years * 12); }

  // Arithmetic and comparison look at the ticks only, whatever the kinds.
  DateTime operator+(TimeSpan s) const { return Add(s); }
  DateTime operator-(TimeSpan s) const { return AddTicks(-s.Ticks()); }
  TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
  DateTime& operator+=(TimeSpan s) { return *this = *this + s; }
  DateTime& operator-=(TimeSpan s) { return *this = *this - s; }
  bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
  std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

  // Conversions clamp to the representable range. An unspecified time counts as local for
  // ToUniversalTime and as UTC for ToLocalTime.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  // Packed 64-bit form: the kind in bits 62-63 (UTC 01, local 10) and ticks in bits 0-61; a local
  // time is stored as its UTC ticks (plus 2^62 when negative) and read back in local time.
  int64_t ToBinary() const;
  // Invalid ticks throw std::invalid_argument.
  static DateTime FromBinary(int64_t data);

  // Unix time (since 1970-01-01 UTC); results are UTC. Out of range throws std::out_of_range.
  static DateTime FromUnixSeconds(int64_t seconds);
  static DateTime FromUnixMilliseconds(int64_t milliseconds);
  // Rounded down; an unspecified time counts as local.
  int64_t ToUnixSeconds() const;
  int64_t ToUnixMilliseconds() const;

  // File time: ticks since 1601-01-01 UTC. Negative or too large throws std::out_of_range.
  static DateTime FromFileTimeUtc(int64_t fileTime);  // UTC
  static DateTime FromFileTime(int64_t fileTime);     // local
  // A local time is converted to UTC first; UTC and unspecified are taken as they are. A time
  // before 1601 throws std::out_of_range.
  int64_t ToFileTimeUtc() const;
  // As ToFileTimeUtc after ToUniversalTime (an unspecified time counts as local).
  int64_t ToFileTime() const;

  // "yyyy-MM-ddTHH:mm:ss.fffffff" followed by "Z" for UTC, the local offset "+hh:mm" or "-hh:mm"
  // for local, nothing for unspecified: 2024-05-01T10:20:30.0000000+03:00.
  std::string ToIsoString() const;
  // Reads that form (1 to 7 fraction digits, or none with no point): "Z" gives UTC, an offset
  // gives the instant converted to local time, no zone gives unspecified. Anything else throws
  // std::invalid_argument.
  static DateTime ParseIso(std::string_view text);
  // As ParseIso, without throwing: false leaves out unchanged.
  static bool TryParseIso(std::string_view text, DateTime& out);

 private:
  struct Raw {};
  constexpr DateTime(int64_t ticks, DateTimeKind kind, Raw) : ticks_(ticks), kind_(kind) {}
  void Civil(int& year, int& month, int& day) const;

  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
