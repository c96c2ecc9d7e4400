/*
 * Converts between tick counts, calendar fields, UTC and local time, and the packed, Unix,
 * file-time and ISO 8601 forms. A DateTime holds ticks and a kind, so calendar fields are worked
 * out anew on each call from the day count. Conversions between UTC and local time rest on
 * OffsetAtUtc, which asks the C library for the zone offset at an instant. Public constructors
 * check their input, while methods that have already bounded or clamped a value use the private
 * Raw constructor, which checks nothing. The replaceable clock is shared by all threads and
 * guarded by a mutex.
 */
#include "engine/time/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>

namespace engine {
namespace {
constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;
// MaxTicks is below 2^62, so a valid tick count fits in these low 62 bits and leaves bits 62 and
// 63 free for the kind.
constexpr int64_t kPackedTicksMask = 0x3FFFFFFFFFFFFFFF;
constexpr int64_t kPackedCeiling = 0x4000000000000000;  // 2^62
constexpr uint64_t kPackedLocal = 0x8000000000000000;
constexpr uint64_t kPackedUtc = 0x4000000000000000;

[[noreturn]] void OutOfRange(const char* what) { throw std::out_of_range(what); }

// Rounds toward negative infinity, where C++ division rounds toward zero: -15 / 10 gives -1 and is
// lowered to -2.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days from 0001-01-01 to year-month-day (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years run from 1 March here, so January and February belong to the year before and a leap day
  // comes last, where it shifts no other month.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // With March as month 0, the month term gives the days before each month: 31 for April, 61 for
  // May. For 0001-01-01 the month index is 10 and doy is 306, so the result is 306 - 306 = 0.
  int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // day 0 of this count is 0000-03-01; 0001-01-01 is 306
}

// Inverse of DaysFromCivil, using the same years that start in March and 400-year eras of 146097
// days.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  int64_t z = days + 306;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // The corrections remove leap days before the division by 365. On the last day of a four-year
  // run, doe 1460, plain division would give year 4; with 1 taken off, 1459 / 365 gives 3.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February move on to the next calendar year, undoing the shift made in
  // DaysFromCivil.
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int64_t ClampTicks(int64_t t) { return t < 0 ? 0 : (t > DateTime::MaxTicks ? DateTime::MaxTicks : t); }

// Local offset from UTC, in seconds, at a UTC instant.
int64_t OffsetAtUtc(int64_t utcTicks) {
  // localtime_r is not required to read TZ itself, so tzset must come first for a changed zone to
  // be noticed.
  tzset();
  // Floored so that an instant with a fractional second before 1970 stays in the second that
  // contains it.
  std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::UnixEpochTicks, kTicksPerSecond));
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  return tm.tm_gmtoff;
}

// UTC ticks of a local wall-clock time. Ambiguous times (clocks set back) take one of the two
// instants; times skipped by clocks set forward take the offset from before the change.
int64_t UtcFromLocal(int64_t localTicks) {
  // The first guess treats the local ticks as UTC and can land on the wrong side of a clock
  // change. The second offset is read at the instant this guess gives; if both agree, that instant
  // is the answer.
  int64_t o1 = OffsetAtUtc(localTicks);
  int64_t u1 = localTicks - o1 * kTicksPerSecond;
  int64_t o2 = OffsetAtUtc(u1);
  if (o2 == o1) return u1;
  int64_t u2 = localTicks - o2 * kTicksPerSecond;
  // u2 is accepted only when the zone really has offset o2 at that instant.
  if (OffsetAtUtc(u2) == o2) return u2;
  // Neither offset fits, so the time was skipped, and the smaller offset is the one before the
  // change. With +2 going to +3 at 03:00, local 03:30 becomes 01:30 UTC, which reads back as
  // 04:30.
  return localTicks - std::min(o1, o2) * kTicksPerSecond;
}

int64_t LocalFromUtc(int64_t utcTicks) { return utcTicks + OffsetAtUtc(utcTicks) * kTicksPerSecond; }

int64_t SystemUtcTicks() {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  // One tick is 100 ns, so the remaining nanoseconds are cut off.
  return DateTime::UnixEpochTicks + ns / 100;
}

struct Clock {
  std::mutex mu;
  std::function<DateTime()> fn;
};
// The static is built on first use, so the clock also works when called during static
// initialization elsewhere.
Clock& TheClock() {
  static Clock c;
  return c;
}

int64_t CheckedTicks(int64_t ticks) {
  if (ticks < 0 || ticks > DateTime::MaxTicks) OutOfRange("DateTime out of range");
  return ticks;
}

int64_t DateTicks(int year, int month, int day) {
  // Month and year are tested before DaysInMonth, which throws its own error for bad ones.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DateTime::DaysInMonth(year, month))
    OutOfRange("invalid date");
  return DaysFromCivil(year, month, day) * kTicksPerDay;
}

int64_t TimeTicks(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    OutOfRange("invalid time of day");
  // The tick constants are 64-bit, so each product is computed in 64 bits and can't overflow int.
  return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * kTicksPerSecond +
         millisecond * TimeSpan::TicksPerMillisecond;
}

// Reads exactly n digits.
bool Digits(std::string_view s, size_t& pos, int n, int& value) {
  if (pos + static_cast<size_t>(n) > s.size()) return false;
  value = 0;
  for (int i = 0; i < n; ++i) {
    char c = s[pos + static_cast<size_t>(i)];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // The position moves only once all n digits have been read; on failure it stays, though value
  // may already be partly filled.
  pos += static_cast<size_t>(n);
  return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

bool ParseIsoText(std::string_view s, DateTime& out) {
  size_t pos = 0;
  int y, mo, d, h, mi, sec;
  if (!Digits(s, pos, 4, y) || !Expect(s, pos, '-') || !Digits(s, pos, 2, mo) || !Expect(s, pos, '-') ||
      !Digits(s, pos, 2, d) || !Expect(s, pos, 'T') || !Digits(s, pos, 2, h) || !Expect(s, pos, ':') ||
      !Digits(s, pos, 2, mi) || !Expect(s, pos, ':') || !Digits(s, pos, 2, sec))
    return false;
  // These checks must precede DaysInMonth, DateTicks and TimeTicks, which throw on bad input,
  // while this function has to return false. Digits accepts no sign, so hours, minutes and seconds
  // can't be negative.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DateTime::DaysInMonth(y, mo) || h > 23 || mi > 59 || sec > 59)
    return false;
  int64_t fraction = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    int n = 0;
    // Stops after 7 digits, the resolution of a tick. An eighth digit is left unread and then
    // fails the zone check below.
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && n < 7) {
      fraction = fraction * 10 + (s[pos] - '0');
      ++pos;
      ++n;
    }
    if (n == 0) return false;
    // Scales a short fraction to ticks: ".5" reads as 5 and becomes 5000000.
    for (; n < 7; ++n) fraction *= 10;
  }
  int64_t ticks = DateTicks(y, mo, d) + TimeTicks(h, mi, sec, 0) + fraction;
  if (pos == s.size()) {
    out = DateTime(ticks, DateTimeKind::Unspecified);
    return true;
  }
  if (s[pos] == 'Z') {
    if (pos + 1 != s.size()) return false;
    out = DateTime(ticks, DateTimeKind::Utc);
    return true;
  }
  if (s[pos] != '+' && s[pos] != '-') return false;
  int sign = s[pos] == '-' ? -1 : 1;
  ++pos;
  int oh, om;
  if (!Digits(s, pos, 2, oh) || !Expect(s, pos, ':') || !Digits(s, pos, 2, om) || pos != s.size()) return false;
  if (oh > 14 || om > 59) return false;
  // The offset is local minus UTC, so it is subtracted: 10:20:30+03:00 gives 07:20:30 UTC.
  int64_t utc = ticks - sign * (oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute);
  // Checked here because the DateTime constructor would throw. 0001-01-01T00:00:00+03:00 falls
  // below zero and is rejected.
  if (utc < 0 || utc > DateTime::MaxTicks) return false;
  // The instant is kept but the written offset is not: the result shows the process time zone.
  out = DateTime(utc, DateTimeKind::Utc).ToLocalTime();
  return true;
}

DateTime AddRounded(const DateTime& t, double value, double ticksPerUnit) {
  double ticks = std::round(value * ticksPerUnit);
  // The condition is negated so that NaN, which fails every comparison, also throws. MaxTicks
  // rounds up slightly as a double, so AddTicks still makes the exact range check.
  if (!(ticks >= -static_cast<double>(DateTime::MaxTicks) && ticks <= static_cast<double>(DateTime::MaxTicks)))
    OutOfRange("DateTime out of range");
  return t.AddTicks(static_cast<int64_t>(ticks));
}
}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(CheckedTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : ticks_(DateTicks(year, month, day) + TimeTicks(hour, minute, second, millisecond)), kind_(kind) {}

DateTime DateTime::UtcNow() {
  std::function<DateTime()> fn;
  {
    // The function is copied under the lock and called after its release, so a replacement clock
    // may itself call SetClock without deadlock and a slow one doesn't hold up other threads.
    std::lock_guard<std::mutex> lock(TheClock().mu);
    fn = TheClock().fn;
  }
  if (fn) return fn().ToUniversalTime();
  return DateTime(ClampTicks(SystemUtcTicks()), DateTimeKind::Utc, Raw{});
}
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }
void DateTime::SetClock(std::function<DateTime()> utcNow) {
  std::lock_guard<std::mutex> lock(TheClock().mu);
  TheClock().fn = std::move(utcNow);
}

void DateTime::Civil(int& year, int& month, int& day) const {
  CivilFromDays(ticks_ / kTicksPerDay, year, month, day);
}
int DateTime::Year() const {
  int y, m, d;
  Civil(y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  Civil(y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  Civil(y, m, d);
  return d;
}
DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<engine::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}
int DateTime::DayOfYear() const {
  int y, m, d;
  Civil(y, m, d);
  // Subtracts the day number of 1 January and adds one: 1 February gives 31 + 1 = 32.
  return static_cast<int>(ticks_ / kTicksPerDay - DaysFromCivil(y, 1, 1)) + 1;
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12) OutOfRange("invalid year or month");
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  int64_t r;
  // The sum can overflow 64 bits for a large argument, so that is caught before the range check
  // looks at it.
  if (__builtin_add_overflow(ticks_, ticks, &r)) OutOfRange("DateTime out of range");
  return DateTime(CheckedTicks(r), kind_, Raw{});
}
DateTime DateTime::AddMilliseconds(double v) const {
  return AddRounded(*this, v, static_cast<double>(TimeSpan::TicksPerMillisecond));
}
DateTime DateTime::AddSeconds(double v) const { return AddRounded(*this, v, static_cast<double>(kTicksPerSecond)); }
DateTime DateTime::AddMinutes(double v) const {
  return AddRounded(*this, v, static_cast<double>(TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddHours(double v) const { return AddRounded(*this, v, static_cast<double>(TimeSpan::TicksPerHour)); }
DateTime DateTime::AddDays(double v) const { return AddRounded(*this, v, static_cast<double>(kTicksPerDay)); }

DateTime DateTime::AddMonths(int months) const {
  // A larger step would leave years 1 to 9999 from any starting date.
  if (months < -120000 || months > 120000) OutOfRange("DateTime out of range");
  int y, m, d;
  Civil(y, m, d);
  // Months are counted in one line from year 0, so carrying into another year is a plain division.
  // 2024-01-31 plus 1 gives 24289, which is year 2024 and month 2, and the day drops to 29.
  int64_t index = static_cast<int64_t>(y) * 12 + (m - 1) + months;
  int64_t ny = FloorDiv(index, 12);
  int nm = static_cast<int>(index - ny * 12) + 1;
  // Must come before DaysInMonth, which accepts only years 1 to 9999.
  if (ny < 1 || ny > 9999) OutOfRange("DateTime out of range");
  int nd = std::min(d, DaysInMonth(static_cast<int>(ny), nm));
  // The remainder carries the time of day over unchanged.
  return DateTime(DaysFromCivil(ny, nm, nd) * kTicksPerDay + ticks_ % kTicksPerDay, kind_, Raw{});
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // Near either end of the range the shift can pass the limit. The clamp then changes the instant,
  // so converting back may not give the starting time.
  return DateTime(ClampTicks(UtcFromLocal(ticks_)), DateTimeKind::Utc, Raw{});
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(ClampTicks(LocalFromUtc(ticks_)), DateTimeKind::Local, Raw{});
}

int64_t DateTime::ToBinary() const {
  switch (kind_) {
    case DateTimeKind::Utc: return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | kPackedUtc);
    case DateTimeKind::Local: {
      // Uses the unclamped UTC value, since clamping would lose the time of a local date near the
      // limits.
      int64_t utc = UtcFromLocal(ticks_);
      // Adding 2^62 keeps a negative value within the low 62 bits. Local 0001-01-01 00:00 at
      // +03:00 is -108000000000 ticks in UTC and is stored as 2^62 minus 108000000000.
      if (utc < 0) utc += kPackedCeiling;
      return static_cast<int64_t>(static_cast<uint64_t>(utc) | kPackedLocal);
    }
    case DateTimeKind::Unspecified: break;
  }
  return ticks_;
}

DateTime DateTime::FromBinary(int64_t data) {
  uint64_t bits = static_cast<uint64_t>(data);
  int64_t ticks = data & kPackedTicksMask;
  // Bit 63 is tested first, so data with both kind bits set is read as local.
  if (bits & kPackedLocal) {
    // UTC ticks, 2^62 added when they were negative (a local time just after 0001-01-01 east of UTC).
    if (ticks > kPackedCeiling - kTicksPerDay) ticks -= kPackedCeiling;
    // A day of slack is allowed on both sides because a valid local time can lie outside
    // 0..MaxTicks once expressed in UTC.
    if (ticks < -kTicksPerDay || ticks > MaxTicks + kTicksPerDay)
      throw std::invalid_argument("invalid packed date");
    return DateTime(ClampTicks(LocalFromUtc(ticks)), DateTimeKind::Local, Raw{});
  }
  if (ticks > MaxTicks) throw std::invalid_argument("invalid packed date");
  return DateTime(ticks, (bits & kPackedUtc) ? DateTimeKind::Utc : DateTimeKind::Unspecified, Raw{});
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  // Checking the input against limits in seconds, here -62135596800 to 253402300799, keeps the
  // multiplication below from overflowing.
  constexpr int64_t lo = -UnixEpochTicks / kTicksPerSecond, hi = (MaxTicks - UnixEpochTicks) / kTicksPerSecond;
  if (seconds < lo || seconds > hi) OutOfRange("Unix time out of range");
  return DateTime(UnixEpochTicks + seconds * kTicksPerSecond, DateTimeKind::Utc, Raw{});
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms) {
  constexpr int64_t per = TimeSpan::TicksPerMillisecond;
  constexpr int64_t lo = -UnixEpochTicks / per, hi = (MaxTicks - UnixEpochTicks) / per;
  if (ms < lo || ms > hi) OutOfRange("Unix time out of range");
  return DateTime(UnixEpochTicks + ms * per, DateTimeKind::Utc, Raw{});
}

int64_t DateTime::ToUnixSeconds() const {
  // Floored, so one tick before 1970 gives -1 and not 0.
  return FloorDiv(ToUniversalTime().ticks_ - UnixEpochTicks, kTicksPerSecond);
}
int64_t DateTime::ToUnixMilliseconds() const {
  return FloorDiv(ToUniversalTime().ticks_ - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::FromFileTimeUtc(int64_t fileTime) {
  // MaxTicks is reduced rather than fileTime raised, so the test itself can't overflow.
  if (fileTime < 0 || fileTime > MaxTicks - FileTimeEpochTicks) OutOfRange("file time out of range");
  return DateTime(fileTime + FileTimeEpochTicks, DateTimeKind::Utc, Raw{});
}
DateTime DateTime::FromFileTime(int64_t fileTime) { return FromFileTimeUtc(fileTime).ToLocalTime(); }

int64_t DateTime::ToFileTimeUtc() const {
  int64_t ticks = kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_;
  if (ticks < FileTimeEpochTicks) OutOfRange("time before 1601 has no file time");
  return ticks - FileTimeEpochTicks;
}
// After ToUniversalTime the kind is UTC, so ToFileTimeUtc takes the ticks without a second
// conversion.
int64_t DateTime::ToFileTime() const { return ToUniversalTime().ToFileTimeUtc(); }

std::string DateTime::ToIsoString() const {
  int y, mo, d;
  Civil(y, mo, d);
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", y, mo, d, Hour(), Minute(),
                        Second(), static_cast<long long>(ticks_ % kTicksPerSecond));
  std::string out(buf, static_cast<size_t>(n));
  if (kind_ == DateTimeKind::Utc) {
    out += 'Z';
  } else if (kind_ == DateTimeKind::Local) {
    // The offset is found by converting back to UTC, so for an ambiguous local time it matches the
    // instant UtcFromLocal picks.
    int64_t minutes = (ticks_ - UtcFromLocal(ticks_)) / TimeSpan::TicksPerMinute;  // seconds dropped
    char sign = minutes < 0 ? '-' : '+';
    // The sign is split off first so that both parts print as positive: -210 minutes becomes
    // "-03:30".
    if (minutes < 0) minutes = -minutes;
    std::snprintf(buf, sizeof buf, "%c%02lld:%02lld", sign, static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60));
    out += buf;
  }
  return out;
}

DateTime DateTime::ParseIso(std::string_view text) {
  DateTime t;
  if (!ParseIsoText(text, t)) throw std::invalid_argument("not an ISO 8601 date and time: \"" + std::string(text) + "\"");
  return t;
}

// ParseIsoText assigns out only just before returning true, so a failed parse can't leave a
// partial value.
bool DateTime::TryParseIso(std::string_view text, DateTime& out) { return ParseIsoText(text, out); }

}  // namespace engine
