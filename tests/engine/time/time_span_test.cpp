/*
 * Checks TimeSpan, a signed 64-bit count of 100-nanosecond ticks, from construction through
 * arithmetic to text and back. Results that do not fit must throw overflow_error instead of
 * wrapping around. Parsing separates text of the wrong shape, which is invalid_argument, from
 * well-shaped text with values out of range, which is overflow_error.
 */
#include "engine/time/time_span.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using engine::TimeSpan;

TEST(TimeSpan, UnitConversionsInTicks) {
  EXPECT_EQ(TimeSpan::FromSeconds(1).Ticks(), 10'000'000);
  EXPECT_EQ(TimeSpan::FromMilliseconds(1).Ticks(), 10'000);
  EXPECT_EQ(TimeSpan::FromMinutes(1.5).Ticks(), 900'000'000);
  EXPECT_EQ(TimeSpan::FromHours(1).Ticks(), 36'000'000'000);
  EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), 864'000'000'000);
  // Fractions keep tick precision (a frame time of 16.6 ms stays 16.6 ms).
  EXPECT_EQ(TimeSpan::FromSeconds(0.0166).Ticks(), 166'000);
  // A millisecond is 10,000 ticks, so this is 0.4 of a tick and rounds to 0, while the next value
  // is half a tick and rounds up to 1.
  EXPECT_EQ(TimeSpan::FromMilliseconds(0.00004).Ticks(), 0);
  EXPECT_EQ(TimeSpan::FromMilliseconds(0.00005).Ticks(), 1);
  EXPECT_EQ(TimeSpan::FromSeconds(-1.5).Ticks(), -15'000'000);
  // NaN is refused as an argument and not as an overflow. The huge values after it must be caught
  // before the conversion to an integer.
  EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
  EXPECT_THROW(TimeSpan::FromDays(1e20), std::overflow_error);
  EXPECT_THROW(TimeSpan::FromDays(-1e20), std::overflow_error);
}

TEST(TimeSpan, ComponentsAndTotals) {
  // Five arguments are days, hours, minutes, seconds and milliseconds; with three, the first is
  // hours.
  TimeSpan s(1, 2, 3, 4, 5);
  EXPECT_EQ(s.Ticks(), 864'000'000'000 + 2 * 36'000'000'000 + 3 * 600'000'000 + 4 * 10'000'000 + 5 * 10'000);
  EXPECT_EQ(s.Days(), 1);
  EXPECT_EQ(s.Hours(), 2);
  EXPECT_EQ(s.Minutes(), 3);
  EXPECT_EQ(s.Seconds(), 4);
  EXPECT_EQ(s.Milliseconds(), 5);
  EXPECT_NEAR(s.TotalHours(), 26.0511125, 1e-9);
  // The minutes exceed 59 and carry over: 90 minutes are 1.5 hours.
  EXPECT_DOUBLE_EQ(TimeSpan(0, 90, 0).TotalHours(), 1.5);

  // Negative spans carry the sign in every part.
  TimeSpan n = -TimeSpan(0, 1, 30, 15, 250);
  EXPECT_EQ(n.Hours(), -1);
  EXPECT_EQ(n.Minutes(), -30);
  EXPECT_EQ(n.Seconds(), -15);
  EXPECT_EQ(n.Milliseconds(), -250);
  EXPECT_EQ(n.Duration(), TimeSpan(0, 1, 30, 15, 250));
  // Parts beyond their range carry over.
  EXPECT_EQ(TimeSpan(0, 0, 90), TimeSpan(0, 1, 30));
}

TEST(TimeSpan, ArithmeticChecksOverflow) {
  EXPECT_EQ(TimeSpan::FromHours(1) - TimeSpan::FromMinutes(20), TimeSpan::FromMinutes(40));
  EXPECT_LT(TimeSpan::FromMinutes(70) - TimeSpan::FromHours(1), TimeSpan::FromMinutes(11));
  EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), std::overflow_error);
  // The lowest value is one tick further from zero than the highest, so neither its negation nor
  // its absolute value can be represented.
  EXPECT_THROW(-TimeSpan::MinValue(), std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue().Duration(), std::overflow_error);
  // The days alone overflow once multiplied by 864,000,000,000 ticks, so the products need
  // checking as well as the sum.
  EXPECT_THROW(TimeSpan(2'000'000'000, 0, 0, 0, 0), std::overflow_error);
  // The days fit here, but the longest span ends at 02:48:05.4775807 on that day, so 23 more hours
  // go past it.
  EXPECT_THROW(TimeSpan(10'675'199, 23, 0, 0, 0), std::overflow_error);
}

TEST(TimeSpan, TextForm) {
  struct Case { TimeSpan span; const char* text; };
  // Days and the fraction appear only when they are not zero, and a fraction has seven digits. One
  // minus sign in front covers the whole span.
  const Case cases[] = {
      {TimeSpan(), "00:00:00"},
      {TimeSpan(0, 1, 30, 0), "01:30:00"},
      {TimeSpan(1, 2, 3, 4), "1.02:03:04"},
      {TimeSpan(-15'000'000), "-00:00:01.5000000"},
      {-TimeSpan(1, 2, 3, 4), "-1.02:03:04"},
      {TimeSpan(1), "00:00:00.0000001"},
      {TimeSpan(0, 0, 0, 0, 123), "00:00:00.1230000"},
      {TimeSpan(400, 0, 0, 0), "400.00:00:00"},
      {TimeSpan::MaxValue(), "10675199.02:48:05.4775807"},
      {TimeSpan::MinValue(), "-10675199.02:48:05.4775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.span.ToString(), c.text);
}

TEST(TimeSpan, ParsesDaysPointHoursMinutesSeconds) {
  struct Case { const char* text; TimeSpan span; };
  // Parsing accepts more than ToString writes: one-digit fields, short fractions and surrounding
  // spaces. Fraction digits are decimal places, so .5 means 5,000,000 ticks.
  const Case cases[] = {
      {"01:00:00", TimeSpan::FromHours(1)},
      {"1:00:00", TimeSpan::FromHours(1)},
      {"1.02:03:04", TimeSpan(1, 2, 3, 4)},
      {"-1.02:03:04", -TimeSpan(1, 2, 3, 4)},
      {"00:00:01.5", TimeSpan::FromSeconds(1.5)},
      {"00:00:00.0000001", TimeSpan(1)},
      {"23:59:59", TimeSpan(23, 59, 59)},
      {"0:0:0", TimeSpan()},
      {"  02:00:00 ", TimeSpan::FromHours(2)},
      {"10675199.02:48:05.4775807", TimeSpan::MaxValue()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeSpan::Parse(c.text), c.span) << c.text;
    // Every text written reads back.
    EXPECT_EQ(TimeSpan::Parse(c.span.ToString()), c.span) << c.span.ToString();
  }
}

TEST(TimeSpan, ParseErrors) {
  // Hours, minutes and seconds are all required. Three hour digits are a malformed shape, while 24
  // hours in the next table is a well-formed value out of range.
  const char* malformed[] = {"",         "1",           "01:00",          "1.",          "01:00:00.",
                             "01:00:00.12345678", "a1:00:00", "01:00:00x",   "1.2.03:00:00", "--01:00:00",
                             "123:00:00", "01:-1:00",   "01::00",         "1 .01:00:00", "+01:00:00"};
  for (const char* t : malformed) {
    EXPECT_THROW(TimeSpan::Parse(t), std::invalid_argument) << t;
    // Seven seconds is a marker that a failed TryParse must leave in place.
    TimeSpan out = TimeSpan::FromSeconds(7);
    EXPECT_FALSE(TimeSpan::TryParse(t, out)) << t;
    EXPECT_EQ(out, TimeSpan::FromSeconds(7));
  }
  // Hours stop at 23, and larger amounts need the day part. 10675200 days is one more than the
  // longest span holds.
  const char* outOfRange[] = {"24:00:00", "00:60:00", "00:00:60", "10675200.00:00:00", "10675199.23:00:00",
                              "99999999.00:00:00"};
  for (const char* t : outOfRange) {
    EXPECT_THROW(TimeSpan::Parse(t), std::overflow_error) << t;
    TimeSpan out;
    EXPECT_FALSE(TimeSpan::TryParse(t, out)) << t;
  }
}
