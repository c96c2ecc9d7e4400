#pragma once
// A signed duration in 100-ns ticks.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 600'000'000;
  static constexpr int64_t TicksPerHour = 36'000'000'000;
  static constexpr int64_t TicksPerDay = 864'000'000'000;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  // Parts may be negative or beyond their usual range; an overflowing total throws
  // std::overflow_error.
  TimeSpan(int hours, int minutes, int seconds);
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  static constexpr TimeSpan Zero() { return TimeSpan(0); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

  // Rounded to the nearest tick; NaN throws std::invalid_argument, out of range
  // std::overflow_error.
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);
  static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

  constexpr int64_t Ticks() const { return ticks_; }
  // Whole parts, truncated toward zero and carrying the span's sign.
  constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
  constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  // Absolute value; MinValue throws std::overflow_error.
  TimeSpan Duration() const;

  // Overflow throws std::overflow_error.
  TimeSpan operator+(TimeSpan o) const;
  TimeSpan operator-(TimeSpan o) const;
  TimeSpan operator-() const;
  TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
  TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }
  constexpr bool operator==(const TimeSpan&) const = default;
  constexpr auto operator<=>(const TimeSpan&) const = default;

  // "[-][d.]hh:mm:ss[.fffffff]": days only when not zero, the 7 fraction digits only when the
  // span has a part below a second. 1 h 30 min -> "01:30:00"; -1.5 s -> "-00:00:01.5000000".
  std::string ToString() const;
  // Reads "[-][d.]h:mm:ss[.fffffff]" (hours 0-23, minutes and seconds 0-59, hours, minutes and
  // seconds of one or two digits, 1 to 7 fraction digits; spaces around are ignored).
  // Anything else throws std::invalid_argument; a value too large throws std::overflow_error.
  static TimeSpan Parse(std::string_view text);
  // As Parse, without throwing: false leaves out unchanged.
  static bool TryParse(std::string_view text, TimeSpan& out);

 private:
  int64_t ticks_ = 0;
};

}  // namespace engine
