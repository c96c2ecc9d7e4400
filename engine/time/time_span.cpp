/*
 * Builds, combines, prints and parses signed durations held as one 64-bit tick count. Integer
 * arithmetic goes through compiler overflow checks or an explicit test for the lowest value, so a
 * result that doesn't fit throws instead of wrapping. Conversions from floating point share
 * FromUnits, which rounds and checks the range before casting. Parse and TryParse share ParseSpan,
 * which reports failure as a code and leaves it to the caller whether to throw.
 */
#include "engine/time/time_span.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace engine {
namespace {
// The builtin reports overflow without performing a signed overflow, which would be undefined
// behavior in plain C++.
int64_t CheckedAdd(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("TimeSpan overflowed");
  return r;
}

int64_t CheckedMul(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("TimeSpan overflowed");
  return r;
}

TimeSpan FromUnits(double value, double ticksPerUnit) {
  // NaN is caught first to get its own exception type; an infinite value goes on and fails the
  // range check below.
  if (std::isnan(value)) throw std::invalid_argument("TimeSpan from NaN");
  double ticks = std::round(value * ticksPerUnit);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!(ticks < 9223372036854775808.0 && ticks >= -9223372036854775808.0))
    throw std::overflow_error("TimeSpan overflowed");
  // The cast is defined only because the range was checked first; converting a double that doesn't
  // fit is undefined.
  return TimeSpan(static_cast<int64_t>(ticks));
}

// Format and Overflow are kept apart so that Parse can throw a different exception for each.
enum class ParseResult { Ok, Format, Overflow };

// Reads 1..maxDigits decimal digits at text[pos].
bool ReadNumber(std::string_view text, size_t& pos, int maxDigits, int64_t& value, int& digits) {
  value = 0;
  digits = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < maxDigits) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  return digits > 0;
}

// Reads from left to right and writes ticks only on success. Syntax is checked to the end of the
// text before any range, so malformed text with a large number is reported as Format.
ParseResult ParseSpan(std::string_view text, int64_t& ticks) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && text[pos] == '-') {
    negative = true;
    ++pos;
  }
  int64_t days = 0, first = 0, minutes = 0, seconds = 0, fraction = 0;
  int digits = 0;
  // Days (up to 8 digits) and a point, or the hours directly.
  if (!ReadNumber(text, pos, 8, first, digits)) return ParseResult::Format;
  // The first number is days only if a point follows. "1.02:03:04" moves 1 into days and reads 2
  // as the hours, while "123:00:00" has too many digits for hours and is a format error.
  if (pos < text.size() && text[pos] == '.') {
    days = first;
    ++pos;
    if (!ReadNumber(text, pos, 2, first, digits)) return ParseResult::Format;
  } else if (digits > 2) {
    return ParseResult::Format;
  }
  int64_t hours = first;
  if (pos >= text.size() || text[pos] != ':') return ParseResult::Format;
  ++pos;
  if (!ReadNumber(text, pos, 2, minutes, digits)) return ParseResult::Format;
  if (pos >= text.size() || text[pos] != ':') return ParseResult::Format;
  ++pos;
  if (!ReadNumber(text, pos, 2, seconds, digits)) return ParseResult::Format;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    if (!ReadNumber(text, pos, 7, fraction, digits)) return ParseResult::Format;
    // digits holds the length of the fraction just read, so ".25" is scaled from 25 to 2500000
    // ticks.
    for (int i = digits; i < 7; ++i) fraction *= 10;
  }
  if (pos != text.size()) return ParseResult::Format;
  if (hours > 23 || minutes > 59 || seconds > 59) return ParseResult::Overflow;
  // Eight digits allow more days than 64-bit ticks can hold, 10675199 at most, so this is tested
  // before multiplying.
  if (days > INT64_MAX / TimeSpan::TicksPerDay) return ParseResult::Overflow;
  int64_t dayTicks = days * TimeSpan::TicksPerDay;
  int64_t rest = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute +
                 seconds * TimeSpan::TicksPerSecond + fraction;
  // Compares against the room left instead of adding first, so the test can't overflow.
  if (dayTicks > INT64_MAX - rest) return ParseResult::Overflow;
  int64_t total = dayTicks + rest;
  // total is at most INT64_MAX, so its negation always fits.
  ticks = negative ? -total : total;
  return ParseResult::Ok;
}
}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// The running sum is checked after each part, so a partial total that overflows throws even if a
// later part of opposite sign would bring it back.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
  int64_t t = CheckedMul(days, TicksPerDay);
  t = CheckedAdd(t, CheckedMul(hours, TicksPerHour));
  t = CheckedAdd(t, CheckedMul(minutes, TicksPerMinute));
  t = CheckedAdd(t, CheckedMul(seconds, TicksPerSecond));
  ticks_ = CheckedAdd(t, CheckedMul(milliseconds, TicksPerMillisecond));
}

TimeSpan TimeSpan::FromDays(double v) { return FromUnits(v, static_cast<double>(TicksPerDay)); }
TimeSpan TimeSpan::FromHours(double v) { return FromUnits(v, static_cast<double>(TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double v) { return FromUnits(v, static_cast<double>(TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double v) { return FromUnits(v, static_cast<double>(TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double v) { return FromUnits(v, static_cast<double>(TicksPerMillisecond)); }

TimeSpan TimeSpan::Duration() const {
  // The lowest value has no positive counterpart in 64 bits, so negating it would overflow.
  if (ticks_ == INT64_MIN) throw std::overflow_error("TimeSpan overflowed");
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan o) const { return TimeSpan(CheckedAdd(ticks_, o.ticks_)); }
TimeSpan TimeSpan::operator-(TimeSpan o) const {
  int64_t r;
  // Subtracts directly instead of adding the negated operand, which would fail for MinValue: -1
  // tick minus MinValue is exactly MaxValue.
  if (__builtin_sub_overflow(ticks_, o.ticks_, &r)) throw std::overflow_error("TimeSpan overflowed");
  return TimeSpan(r);
}
TimeSpan TimeSpan::operator-() const {
  if (ticks_ == INT64_MIN) throw std::overflow_error("TimeSpan overflowed");
  return TimeSpan(-ticks_);
}

std::string TimeSpan::ToString() const {
  // Negating as unsigned is defined for every value, so MinValue gives 2^63 and prints correctly.
  uint64_t abs = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
  uint64_t days = abs / TicksPerDay;
  uint64_t rest = abs % TicksPerDay;
  char buf[48];
  int n = 0;
  // The sign is written once, before the days or alone when there are none, because the parts
  // below come from the absolute value. -1.5 s writes "-", then "00:00:01", then ".5000000".
  if (days != 0)
    n = std::snprintf(buf, sizeof buf, "%s%llu.", ticks_ < 0 ? "-" : "", static_cast<unsigned long long>(days));
  else if (ticks_ < 0)
    n = std::snprintf(buf, sizeof buf, "-");
  // Appends at offset n, which is 0 when neither sign nor days were written. The hours need no
  // modulo because rest is less than a day.
  n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "%02llu:%02llu:%02llu",
                     static_cast<unsigned long long>(rest / TicksPerHour),
                     static_cast<unsigned long long>(rest / TicksPerMinute % 60),
                     static_cast<unsigned long long>(rest / TicksPerSecond % 60));
  uint64_t fraction = rest % TicksPerSecond;
  if (fraction != 0)
    std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), ".%07llu", static_cast<unsigned long long>(fraction));
  return buf;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
  int64_t ticks = 0;
  switch (ParseSpan(text, ticks)) {
    case ParseResult::Ok: return TimeSpan(ticks);
    case ParseResult::Overflow:
      throw std::overflow_error("time span out of range: \"" + std::string(text) + "\"");
    case ParseResult::Format: break;
  }
  // Reached only for Format, since the other two cases return or throw inside the switch.
  throw std::invalid_argument("not a time span: \"" + std::string(text) + "\"");
}

bool TimeSpan::TryParse(std::string_view text, TimeSpan& out) {
  int64_t ticks = 0;
  if (ParseSpan(text, ticks) != ParseResult::Ok) return false;
  // Assigned only after a successful parse, so out keeps its old value on failure.
  out = TimeSpan(ticks);
  return true;
}

}  // namespace engine
