/*
 * Pins the exact text that KarvunSerializier writes for scalars, records, lists and maps, and
 * checks that this text reads back. Most tests go through JSONSerialize and JSONDeserialize; the
 * number and string formatting beneath them is also tested directly. Where a value cannot survive
 * unchanged, as with invalid UTF-8, the check is that a second write gives the same text as the
 * first. Text that cannot be read as the requested type is expected to throw Profile::JsonError.
 */
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <random>

#include "core/profile/base_profile.h"
#include "core/profile/karvun_serializier.h"
#include "engine/base/log.h"
#include "gtest/gtest.h"

namespace Managers::Localization {
enum class LanguageType { En = 0, Ru = 1 };
// The first string becomes "$type" and the string of a value becomes "$content", so Ru is written
// as "Ru" and not as 1.
ENUM_NAMES(LanguageType, "Managers.Localization.LanguageType", {LanguageType::En, "En"}, {LanguageType::Ru, "Ru"})
}  // namespace Managers::Localization
using Managers::Localization::LanguageType;

namespace {
// A record that brings its own conversion; kProfileTypeName is the text expected in "$type", both
// on writing and on reading.
struct Loadout {
  static constexpr std::string_view kProfileTypeName = "Game.Shop.Loadout";
  std::vector<int32_t> ActiveSuperpowers;
  std::string Name;
  // Gives only the members. The serializer adds "$type" behind them.
  Profile::Json ToProfileJson() const {
    Profile::Json j = Profile::Json::object();
    j["ActiveSuperpowers"] = Profile::ToJson(ActiveSuperpowers);
    j["Name"] = Profile::ToJson(Name);
    return j;
  }
  static Loadout FromProfileJson(const Profile::Json& j) {
    Loadout l;
    // A member missing from the text keeps its default, an empty list or name, instead of making
    // the read fail.
    if (auto* a = Profile::Find(j, "ActiveSuperpowers")) l.ActiveSuperpowers = Profile::FromJson<std::vector<int32_t>>(*a);
    if (auto* n = Profile::Find(j, "Name")) l.Name = Profile::FromJson<std::string>(*n);
    return l;
  }
};
}  // namespace

TEST(ValueFormat, ScalarTextsByteForByte) {
  EXPECT_EQ(KarvunSerializier::JSONSerialize<int32_t>(6), R"({"$content":6,"$type":"System.Int32"})");
  EXPECT_EQ(KarvunSerializier::JSONSerialize(true), R"({"$content":true,"$type":"System.Boolean"})");
  EXPECT_EQ(KarvunSerializier::JSONSerialize(1.0f), R"({"$content":1.0,"$type":"System.Single"})");
  EXPECT_EQ(KarvunSerializier::JSONSerialize(std::string("abc")), R"({"$content":"abc","$type":"System.String"})");
  // Below the int32_t range, so a narrowing anywhere on the way would show in the text.
  EXPECT_EQ(KarvunSerializier::JSONSerialize<int64_t>(-9000000000LL),
            R"({"$content":-9000000000,"$type":"System.Int64"})");
  EXPECT_EQ(KarvunSerializier::JSONSerialize(0.5), R"({"$content":0.5,"$type":"System.Double"})");
  EXPECT_EQ(KarvunSerializier::JSONSerialize(LanguageType::Ru),
            R"({"$content":"Ru","$type":"Managers.Localization.LanguageType"})");
}

TEST(ValueFormat, FloatDigits) {
  struct Case { float in; const char* out; };
  const Case cases[] = {
      {0.5f, "0.5"},       {1.0f, "1.0"},          {1.0f / 3.0f, "0.3333333"}, {2.6f, "2.6"},
      {0.1f, "0.1"},       {100.0f, "100.0"},      {-3.25f, "-3.25"},          {1e20f, "1E+20"},
      {1e-6f, "1E-06"},    {123456.7f, "123456.7"}, {0.0f, "0.0"},
  };
  // Floats get seven significant digits: 1/3 gives 0.3333333. Whole values keep ".0", and an
  // exponent has a sign and at least two digits, as in 1E-06.
  for (const auto& c : cases) EXPECT_EQ(Profile::FormatSingle(c.in), c.out) << c.in;
  EXPECT_EQ(Profile::FormatDouble(1.0), "1.0");
  EXPECT_EQ(Profile::FormatDouble(0.1), "0.1");
  // The change to exponent form lies here: 15 digits before the point stay plain, 1e15 does not.
  // At the small end 0.0001 stays plain and 0.00001 becomes 1E-05.
  EXPECT_EQ(Profile::FormatDouble(1e15), "1E+15");
  EXPECT_EQ(Profile::FormatDouble(123456789012345.0), "123456789012345.0");
  EXPECT_EQ(Profile::FormatDouble(0.0001), "0.0001");
  EXPECT_EQ(Profile::FormatDouble(0.00001), "1E-05");
  // Extremes skip the 7-digit rounding.
  EXPECT_EQ(Profile::FormatSingle(std::numeric_limits<float>::max()), "3.4028234663852886E+38");
  // JSON has no number for infinity, so it goes out as a quoted string, which the float reader has
  // to accept again.
  EXPECT_EQ(Profile::FormatSingle(std::numeric_limits<float>::infinity()), "\"Infinity\"");
  float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(KarvunSerializier::JSONDeserialize<float>(KarvunSerializier::JSONSerialize(inf)), inf);
}

TEST(ValueFormat, StringEscapes) {
  struct Case { std::string in; std::string out; };
  const Case cases[] = {
      {"\xC3\xA9", R"("\u00e9")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {std::string("\a\b\f\n\r\t") + '\0', R"("\a\b\f\n\r\t\0")"},
      {"\x01\x1f/", "\"\x01\x1f/\""},  // other control characters unchanged
      {"\xE2\x82\xAC", R"("\u20ac")"},
      {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
  };
  // Characters outside ASCII are written as UTF-16 units, so F0 9F 98 80 (U+1F600) takes the pair
  // d83d, de00. JSON itself has no \a or \0 escape, so the reader must know these two as well for
  // the round trip to hold.
  for (const auto& c : cases) {
    std::string s;
    Profile::AppendEscaped(s, c.in);
    EXPECT_EQ(s, c.out);
    EXPECT_EQ(KarvunSerializier::JSONDeserialize<std::string>(KarvunSerializier::JSONSerialize(c.in)), c.in);
  }
}

TEST(ValueFormat, RecordsAppendTypeAfterMembersAndRoundTrip) {
  Loadout l{{1, 2, 3}, "x"};
  std::string text = KarvunSerializier::JSONSerialize(l);
  EXPECT_EQ(text, R"({"ActiveSuperpowers":[1,2,3],"Name":"x","$type":"Game.Shop.Loadout"})");
  Loadout back = KarvunSerializier::JSONDeserialize<Loadout>(text);
  EXPECT_EQ(back.ActiveSuperpowers, l.ActiveSuperpowers);
  EXPECT_EQ(back.Name, "x");
  // Name alone would be readable; the foreign "$type" is what makes the read fail.
  EXPECT_THROW(KarvunSerializier::JSONDeserialize<Loadout>(R"({"Name":"x","$type":"Other.Type"})"), Profile::JsonError);
}

TEST(ValueFormat, InfinitiesInListsAndMapsReadBack) {
  const double inf = std::numeric_limits<double>::infinity();
  std::map<std::string, double> m{{"a", -inf}, {"b", inf}, {"c", 1.5}};
  std::string text = KarvunSerializier::JSONSerialize(m);
  auto back = KarvunSerializier::JSONDeserialize<std::map<std::string, double>>(text);
  EXPECT_EQ(back, m);
  EXPECT_EQ(KarvunSerializier::JSONSerialize(back), text);
  std::vector<float> v{std::numeric_limits<float>::infinity(), 2.0f};
  text = KarvunSerializier::JSONSerialize(v);
  EXPECT_EQ(KarvunSerializier::JSONDeserialize<std::vector<float>>(text), v);
  // NaN is not equal to itself, so comparing whole vectors would fail even after a correct read.
  // The size and isnan are checked instead.
  auto nan = KarvunSerializier::JSONDeserialize<std::vector<double>>(
      KarvunSerializier::JSONSerialize(std::vector<double>{std::nan("")}));
  ASSERT_EQ(nan.size(), 1u);
  EXPECT_TRUE(std::isnan(nan[0]));
}

TEST(ValueFormat, MapEntriesNamedLikeTheFormatsMembers) {
  // An entry "$content" is an entry; one named "$type" cannot be stored (it would be lost).
  std::map<std::string, double> m{{"$content", 5.0}, {"x", 1.0}};
  // With "$content" present the text resembles a wrapped scalar, and the reader must still return
  // both entries instead of just 5.0.
  std::string text = KarvunSerializier::JSONSerialize(m);
  auto back = KarvunSerializier::JSONDeserialize<std::map<std::string, double>>(text);
  EXPECT_EQ(back, m);
  EXPECT_EQ(KarvunSerializier::JSONSerialize(back), text);
  EXPECT_THROW(KarvunSerializier::JSONSerialize(std::map<std::string, int32_t>{{"$type", 1}}), Profile::JsonError);
}

TEST(ValueFormat, MapWithInvalidUtf8NamesWritesTheSameTextAfterARead) {
  // "dt\xdf$" sorts before "dt\xdf\xb0" as bytes, but after it once its invalid byte is U+FFFD.
  std::map<std::string, std::string> m{{"dt\xdf$ent", "a"}, {"dt\xdf\xb0x", "b"}, {"\xa4z", "c"}};
  // DF B0 is a valid character and stays, while the DF before '$' becomes EF BF BD. Reading back
  // therefore turns the order of these two keys around, and the texts can match only if the first
  // write did not follow the raw byte order.
  std::string text = KarvunSerializier::JSONSerialize(m);
  auto back = KarvunSerializier::JSONDeserialize<std::map<std::string, std::string>>(text);
  EXPECT_EQ(KarvunSerializier::JSONSerialize(back), text);
}

TEST(ValueFormat, DatesWithZones) {
  engine::DateTime utc(2024, 5, 1, 10, 20, 30, engine::DateTimeKind::Utc);
  // The fraction has seven digits even when it is zero, and the Utc kind shows as the final Z.
  EXPECT_EQ(KarvunSerializier::JSONSerialize(utc),
            R"({"$content":"2024-05-01T10:20:30.0000000Z","$type":"System.DateTime"})");
  EXPECT_EQ(KarvunSerializier::JSONDeserialize<engine::DateTime>(KarvunSerializier::JSONSerialize(utc)).Ticks(),
            utc.Ticks());
}

TEST(ValueFormat, PlainJsonReadsAsNaturalTypesAndMalformedThrows) {
  // Without a requested type the text decides: a whole number arrives as int64_t, one with a
  // fraction as double. std::get throws on the wrong alternative, so it checks the type too.
  auto v = KarvunSerializier::JSONDeserialize("5");
  ASSERT_EQ(v.kind, Profile::Value::Kind::Scalar);
  EXPECT_EQ(std::get<int64_t>(v.scalar), 5);
  EXPECT_DOUBLE_EQ(std::get<double>(KarvunSerializier::JSONDeserialize("5.5").scalar), 5.5);
  EXPECT_EQ(KarvunSerializier::JSONDeserialize("null").kind, Profile::Value::Kind::Null);
  // Empty text counts as malformed, not as null.
  for (const char* bad : {"", "{", "not json", "{\"a\":}", "[1,]", "\"open"})
    EXPECT_THROW(KarvunSerializier::JSONDeserialize(bad), Profile::JsonError) << bad;
}

TEST(ValueFormat, AStoredFloatReadAsADoubleIsTheFloatsOwnValue) {
  struct Case {
    const char* text;
    double asDouble;
  };
  const Case cases[] = {
      {R"({"$content":0.1,"$type":"System.Single"})", static_cast<double>(0.1f)},
      {R"({"$content":0.3333333,"$type":"System.Single"})", static_cast<double>(0.3333333f)},
      {R"({"$content":2.6,"$type":"System.Single"})", static_cast<double>(2.6f)},
      {R"({"$content":0.1,"$type":"System.Double"})", 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The "$type" decides how the digits are parsed before widening: 0.1 as System.Single gives
    // 0.10000000149011612, while the same digits as System.Double give 0.1. The comparison is
    // exact because a tolerance would hide that difference.
    EXPECT_EQ(KarvunSerializier::JSONDeserialize<double>(c.text), c.asDouble);
  }
  EXPECT_EQ(KarvunSerializier::JSONDeserialize<double>(KarvunSerializier::JSONSerialize(0.1f)), 0.10000000149011612);
  // Beyond the float range nothing was written by a float: unreadable, like a failed conversion.
  for (const char* bad : {R"({"$content":1E+39,"$type":"System.Single"})", R"({"$content":1E+300,"$type":"System.Double"})"})
    EXPECT_THROW(KarvunSerializier::JSONDeserialize<float>(bad), Profile::JsonError) << bad;
}

// Bytes that are not UTF-8 (surrogates, code points above U+10FFFF, overlong forms, stray or cut
// sequences) are written as U+FFFD, one per maximal invalid part, so the text reads back and a
// second write gives the same text.
TEST(ValueFormat, InvalidUtf8IsWrittenAsReplacementCharactersAndReadsBackStably) {
  struct Case {
    const char* name;
    std::string in;
    const char* escaped;
  };
  // Counting examples: E2 82 is the start of a valid sequence, so it makes one replacement and a
  // following z is kept. In ED A0 80 the A0 may not follow ED, so each of the three bytes is
  // replaced on its own. The last two rows are valid characters at the edges of the allowed ranges
  // and must not be replaced.
  const Case cases[] = {
      {"surrogate D800", "a\xED\xA0\x80z", R"("a\ufffd\ufffd\ufffdz")"},
      {"surrogate DFFF", "\xED\xBF\xBF", R"("\ufffd\ufffd\ufffd")"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
      {"lead byte F5", "\xF5\x80", R"("\ufffd\ufffd")"},
      {"overlong l", "\xC1\xAC", R"("\ufffd\ufffd")"},
      {"overlong NUL", "\xC0\x80", R"("\ufffd\ufffd")"},
      {"overlong three bytes", "\xE0\x80\xAF", R"("\ufffd\ufffd\ufffd")"},
      {"stray continuation", "\x80x", R"("\ufffdx")"},
      {"cut sequence", "\xE2\x82", R"("\ufffd")"},
      {"cut before a letter", "\xE2\x82z", R"("\ufffdz")"},
      {"byte FF", "\xFF", R"("\ufffd")"},
      {"highest code point", "\xF4\x8F\xBF\xBF", R"("\udbff\udfff")"},
      {"last before surrogates", "\xED\x9F\xBF", R"("\ud7ff")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string s;
    Profile::AppendEscaped(s, c.in);
    EXPECT_EQ(s, c.escaped);
    std::string text = KarvunSerializier::JSONSerialize(c.in);
    std::string back;
    ASSERT_NO_THROW(back = KarvunSerializier::JSONDeserialize<std::string>(text));
    // The string read back holds U+FFFD where the input had bad bytes, so it is compared by its
    // text and not with the input.
    EXPECT_EQ(KarvunSerializier::JSONSerialize(back), text);
  }
}

TEST(ValueFormat, MapKeysThatMeetOnceCleanedKeepTheFirstAndStayReadable) {
  // FE and FF both turn into EF BF BD, so the first two keys become one name. "a\xFE" sorts first,
  // so its value 1 is kept and 2 is dropped.
  std::map<std::string, int32_t> m{{"a\xFE", 1}, {"a\xFF", 2}, {"b", 3}};
  std::string text = KarvunSerializier::JSONSerialize(m);
  using Map = std::map<std::string, int32_t>;
  Map back;
  ASSERT_NO_THROW(back = KarvunSerializier::JSONDeserialize<Map>(text));
  EXPECT_EQ(back, (Map{{"a\xEF\xBF\xBD", 1}, {"b", 3}}));
  EXPECT_EQ(KarvunSerializier::JSONSerialize(back), text);
}

TEST(ValueFormat, EnumerationsAndNullsConvertLikeTheOtherScalars) {
  EXPECT_EQ(BaseProfile::To<LanguageType>(LanguageType::En), LanguageType::En);
  EXPECT_EQ(BaseProfile::To<std::optional<LanguageType>>(LanguageType::Ru), LanguageType::Ru);
  // Null fits an optional, as nullopt, and a string, as empty text. A plain int32_t has no value
  // for it and throws.
  EXPECT_EQ(BaseProfile::To<std::optional<int32_t>>(nullptr), std::nullopt);
  EXPECT_EQ(BaseProfile::To<std::string>(nullptr), "");
  EXPECT_THROW(BaseProfile::To<int32_t>(nullptr), Profile::JsonError);
  // An enumeration does not turn into its number, although Ru has the value 1.
  EXPECT_THROW(BaseProfile::To<int32_t>(LanguageType::Ru), Profile::JsonError);
}

TEST(ValueFormat, AnyBytesWrittenReadBackAndWriteTheSameAgain) {
  engine::Log::SetConsoleOutput(false);  // a warning per pair of keys that meet
  // The seed is fixed, so a failing string turns up again on the next run.
  std::mt19937 rng(20261227);
  // Mostly bytes around the UTF-8 lead and continuation ranges, some ASCII.
  const std::vector<unsigned char> alphabet = {'a', '"', '\\', '\n', 0x00, 0x01, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                               0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF4,
                                               0xF5, 0xFF};
  for (int n = 0; n < 3000; ++n) {
    std::string s;
    // Lengths run from 0 to 11, so the empty string is covered too.
    const int len = static_cast<int>(rng() % 12);
    for (int i = 0; i < len; ++i) s += static_cast<char>(alphabet[rng() % alphabet.size()]);
    // Neither FF nor FE can continue a sequence, so both endings become U+FFFD and the last two
    // keys meet in every round, whatever s holds.
    std::map<std::string, int32_t> m{{s, 1}, {s + "\xFF", 2}, {s + "\xFE", 3}};
    const std::string text = KarvunSerializier::JSONSerialize(s);
    const std::string mapText = KarvunSerializier::JSONSerialize(m);
    // An exception becomes a failure that shows the text. It also keeps the test running to its
    // last line, where the console output is switched on again.
    try {
      EXPECT_EQ(KarvunSerializier::JSONSerialize(KarvunSerializier::JSONDeserialize<std::string>(text)), text);
      EXPECT_EQ(KarvunSerializier::JSONSerialize(KarvunSerializier::JSONDeserialize<decltype(m)>(mapText)), mapText);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "written text does not read back: " << e.what() << " " << text << " " << mapText;
    }
    if (HasFailure()) break;
  }
  engine::Log::SetConsoleOutput(true);
}
