/*
 * Pins the exact output of the engine's number, composite-format, date and Unicode text functions,
 * mostly through tables of input and expected text. Two helpers tie tests to process-wide state by
 * their lifetime: one listens to the engine log, the other switches the locale, and both undo
 * their change when the scope ends. Such a helper therefore has to be created before the calls it
 * is meant to observe or affect. Expected strings are compared byte for byte, so a change in
 * rounding, padding or letter case shows up as a failure.
 */
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/text/DateTime.h"
#include "engine/text/Format.h"
#include "engine/text/NumberText.h"
#include "engine/text/Unicode.h"

namespace {

// Collects engine log entries of the error kind while it lives.
class ErrorLog {
 public:
  ErrorLog() {
    // The callback keeps a pointer to this object, so the subscription must end before the object
    // goes away; the destructor sees to that.
    sub_ = engine::Debug::LogMessageReceived().Subscribe(
        [this](const std::string& m, const std::string&, engine::LogType t) {
          // Entries of other kinds are dropped, so a test can count errors without counting
          // ordinary log output.
          if (t == engine::LogType::Error) errors.push_back(m);
        });
  }
  ~ErrorLog() { engine::Debug::LogMessageReceived().Unsubscribe(sub_); }
  std::vector<std::string> errors;

 private:
  // Handle needed to remove exactly this callback again.
  engine::Subscription sub_;
};

// Switches the C library and the C++ global locale to one that writes "," for decimals, when the
// machine has one; restores "C" at the end.
class CommaDecimalLocale {
 public:
  CommaDecimalLocale() {
    // The same locale is spelled differently between systems, so several names are tried in turn
    // and the first that really writes a comma wins.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8", "de_DE"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        // The C++ library may throw for a name the C library has just accepted. The C locale then
        // stays switched, which is still enough for the check below.
        try {
          std::locale::global(std::locale(name));
        } catch (...) {
        }
        // Asks the C library what is in force instead of relying on the name; a locale that keeps
        // the point is passed over and the loop goes on.
        active_ = std::localeconv()->decimal_point[0] == ',';
        if (active_) return;
      }
    }
    // Reached when no candidate wrote a comma: undoes whatever the last successful attempt left
    // set.
    std::setlocale(LC_ALL, "C");
  }
  ~CommaDecimalLocale() {
    // Both settings are put back because later tests run in the same process and would otherwise
    // inherit the comma.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
  }
  bool Active() const { return active_; }

 private:
  bool active_ = false;
};

// Some rows mark edges: "#" writes nothing for zero, D counts digits without the sign (-5 as D3 is
// "-005"), and 123456 as G2 needs an exponent because two significant digits cannot fill six
// places.
TEST(NumberText, IntegerFormats) {
  struct Case {
    std::int64_t value;
    const char* format;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {5, "D2", "05"},         {123, "D2", "123"},         {-5, "D3", "-005"},       {0, "", "0"},
      {1350, "N0", "1,350"},   {-1234567, "N0", "-1,234,567"}, {999, "N0", "999"},  {1234, "N", "1,234.00"},
      {5, "F2", "5.00"},       {5, "F0", "5"},             {7, "00", "07"},          {1234567, "#,##0", "1,234,567"},
      {0, "#", ""},            {5, "0.00", "5.00"},        {42, "G", "42"},          {123456, "G2", "1.2E+05"},
      {std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(engine::FormatInteger(c.value, c.format), c.expected) << c.format;
  // The largest 64-bit unsigned value does not fit a signed one, so a detour through the signed
  // path would print something else.
  EXPECT_EQ(engine::FormatUnsigned(18446744073709551615ull, "N0"), "18,446,744,073,709,551,615");
}

TEST(NumberText, ShortestRoundTripText) {
  EXPECT_EQ(engine::RoundTripText(6.0f), "6");
  EXPECT_EQ(engine::RoundTripText(6.5f), "6.5");
  EXPECT_EQ(engine::RoundTripText(0.1f), "0.1");
  EXPECT_EQ(engine::RoundTripText(0.99f), "0.99");
  // Size alone does not decide on the exponent: 1e7 needs one significant digit and gets it, while
  // the larger 16777216 needs all eight and is written out.
  EXPECT_EQ(engine::RoundTripText(1e7f), "1E+07");
  EXPECT_EQ(engine::RoundTripText(16777216.0f), "16777216");
  EXPECT_EQ(engine::RoundTripText(1e-5f), "1E-05");
  EXPECT_EQ(engine::RoundTripText(0.0001f), "0.0001");
  EXPECT_EQ(engine::RoundTripText(3.4028235e38f), "3.4028235E+38");
  // The sign of negative zero must survive, or the bit comparison in the next test would fail for
  // it.
  EXPECT_EQ(engine::RoundTripText(-0.0f), "-0");
  EXPECT_EQ(engine::RoundTripText(0.1), "0.1");
  EXPECT_EQ(engine::RoundTripText(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(engine::RoundTripText(1e14), "100000000000000");
  EXPECT_EQ(engine::RoundTripText(1e15), "1E+15");
  EXPECT_EQ(engine::RoundTripText(123456789012345680000.0), "1.2345678901234568E+20");
  EXPECT_EQ(engine::RoundTripText(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(engine::RoundTripText(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(NumberText, RoundTripTextParsesBackToTheSameBits) {
  // A fixed seed gives the same values in each run, so a failure can be repeated.
  engine::Rng rng(12345);
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t fbits = rng.NextUInt();
    const float f = std::bit_cast<float>(fbits);
    // Random bits also form infinities and NaNs; they are skipped because the text "NaN" cannot
    // carry a particular NaN bit pattern.
    if (std::isfinite(f)) {
      auto back = engine::ParseFloat(engine::RoundTripText(f));
      ASSERT_TRUE(back.has_value()) << engine::RoundTripText(f);
      // Bits are compared instead of values, since 0.0 == -0.0 would hide a lost sign.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), fbits) << engine::RoundTripText(f);
    }
    // The first draw is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    const std::uint64_t dbits = (static_cast<std::uint64_t>(rng.NextUInt()) << 32) | rng.NextUInt();
    const double d = std::bit_cast<double>(dbits);
    if (std::isfinite(d)) {
      auto back = engine::ParseDouble(engine::RoundTripText(d));
      ASSERT_TRUE(back.has_value()) << engine::RoundTripText(d);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), dbits) << engine::RoundTripText(d);
    }
  }
}

TEST(NumberText, FixedAndCustomFormatsOfFloatingPointValues) {
  // Standard forms round the exact binary value, halfway cases to even.
  EXPECT_EQ(engine::FormatDouble(0.125, "F2"), "0.12");
  // 0.375 is exact in binary and lies halfway between 0.37 and 0.38, so the even 8 wins; by the
  // same rule 0.125 went down to 0.12.
  EXPECT_EQ(engine::FormatDouble(0.375, "F2"), "0.38");
  EXPECT_EQ(engine::FormatDouble(2.5, "F0"), "2");
  EXPECT_EQ(engine::FormatDouble(1.005, "F2"), "1.00");  // 1.00499999999999989...
  EXPECT_EQ(engine::FormatDouble(1234567.891, "N2"), "1,234,567.89");
  EXPECT_EQ(engine::FormatDouble(-1234.5, "N0"), "-1,234");
  EXPECT_EQ(engine::FormatFloat(6.0f, "F"), "6.00");
  EXPECT_EQ(engine::FormatDouble(1234.5678, "G6"), "1234.57");
  EXPECT_EQ(engine::FormatDouble(0.000012345, "G3"), "1.23E-05");

  // Custom forms round half away from zero.
  EXPECT_EQ(engine::FormatDouble(6.0, "0.00"), "6.00");
  EXPECT_EQ(engine::FormatFloat(4.2f, "0.00"), "4.20");
  // The same value gave "0.12" with F2 above; the two families of formats must not share one
  // rounding step.
  EXPECT_EQ(engine::FormatDouble(0.125, "0.00"), "0.13");
  EXPECT_EQ(engine::FormatDouble(2.94, "0.00"), "2.94");
  // The carry runs through into the whole part, which gains a digit.
  EXPECT_EQ(engine::FormatDouble(9.999, "0.00"), "10.00");
  EXPECT_EQ(engine::FormatDouble(1234.5, "#,##0.00"), "1,234.50");
  EXPECT_EQ(engine::FormatDouble(12.3456, "0.##"), "12.35");
  EXPECT_EQ(engine::FormatDouble(12.0, "0.##"), "12");
  EXPECT_EQ(engine::FormatDouble(0.5, "0%"), "50%");
  // Once the value rounds to zero its minus sign is dropped.
  EXPECT_EQ(engine::FormatDouble(-0.001, "0.00"), "0.00");
  EXPECT_EQ(engine::FormatDouble(-3.5, "0.0"), "-3.5");
  EXPECT_EQ(engine::FormatDouble(3.0, "'x'0"), "x3");
  // Each comma after the last digit place divides by 1000: 1500000 becomes 1.5, which rounds to 2.
  EXPECT_EQ(engine::FormatDouble(1500000.0, "0,,"), "2");
}

TEST(NumberText, FormatsThatDoNotApplyFallBackAndAreReported) {
  ErrorLog log;
  EXPECT_EQ(engine::FormatFloat(6.5f, "D2"), "6.5");
  EXPECT_EQ(engine::FormatInteger(7, "Q"), "7");
  // One error for each call: D applies to integers only, and Q is no known form.
  EXPECT_EQ(log.errors.size(), 2u);
}

TEST(NumberText, ParsesIntegersInTheInvariantCulture) {
  struct Case {
    const char* text;
    // An empty optional stands for text that must be refused, so one comparison covers both
    // success and failure.
    std::optional<std::int32_t> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"42", 42},         {" 42 ", 42},          {"+7", 7},       {"-0", 0},     {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt}, {"4.0", std::nullopt}, {"", std::nullopt},
      {"1,000", std::nullopt}, {"0x10", std::nullopt}, {"+-1", std::nullopt}, {"12a", std::nullopt}, {"- 1", std::nullopt},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(engine::ParseInt32(c.text), c.expected) << c.text;
  EXPECT_EQ(engine::ParseInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
}

// Commas are skipped without checking group sizes, so "6,00" reads as 600 and not as 6; a comma
// before the first digit is refused.
TEST(NumberText, ParsesFloatsInTheInvariantCulture) {
  struct Case {
    const char* text;
    std::optional<float> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"6.00", 6.0f},     {" -1.5e3 ", -1500.0f}, {"1,234.5", 1234.5f}, {".5", 0.5f},   {"5.", 5.0f},
      {"+0.25", 0.25f},   {"1E-2", 0.01f},        {"6,00", 600.0f},     {"1e-50", 0.0f}, {"abc", std::nullopt},
      {"1.2.3", std::nullopt}, {"e5", std::nullopt}, {"1e", std::nullopt}, {",5", std::nullopt}, {"", std::nullopt},
      {".", std::nullopt}, {"6.00 ¥", std::nullopt}, {"0x1p3", std::nullopt},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(engine::ParseFloat(c.text), c.expected) << c.text;
  // Above the largest float, about 3.4e38, yet still a successful parse.
  EXPECT_EQ(engine::ParseFloat("1e39"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(engine::ParseFloat("-Infinity"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(engine::ParseDouble("infinity"), std::numeric_limits<double>::infinity());
  // NaN is unequal to itself, so it cannot be checked with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(*engine::ParseFloat("NaN")));
  EXPECT_EQ(engine::ParseDouble("0.1"), 0.1);
}

TEST(NumberText, IgnoresTheProcessLocale) {
  CommaDecimalLocale locale;
  // The skip leaves the test early, but the destructor of the locale helper still runs.
  if (!locale.Active()) GTEST_SKIP() << "no comma-decimal locale is installed (scripts/setup generates de_DE.UTF-8)";
  EXPECT_EQ(engine::ParseFloat("6.00"), 6.0f);
  EXPECT_EQ(engine::ParseFloat("6.5"), 6.5f);
  EXPECT_EQ(engine::RoundTripText(6.5f), "6.5");
  EXPECT_EQ(engine::FormatDouble(1234.5, "N2"), "1,234.50");
  EXPECT_EQ(engine::Format("{0:0.00}", 2.5), "2.50");
}

TEST(NumberText, RoundHalfToEven) {
  // The rows 2.4999 and 2.5001 show that only an exact half goes to the even side. -0.0 equals 0
  // in the comparison, so the -0.4 row checks the value and not the sign.
  const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},     {-2.5, -2},
                                             {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {-0.4, -0.0}, {7.0, 7}};
  for (const auto& [in, out] : cases) EXPECT_EQ(engine::RoundHalfToEven(in), out) << in;
  EXPECT_TRUE(std::isinf(engine::RoundHalfToEven(std::numeric_limits<double>::infinity())));
}

TEST(Format, CompositeItems) {
  EXPECT_EQ(engine::Format("{0:D2}:{1:D2}:{2:D2}", 1, 2, 5), "01:02:05");
  // D2 is a minimum width, so a third digit is kept.
  EXPECT_EQ(engine::Format("{0:D2}", 100), "100");
  EXPECT_EQ(engine::Format("{0}h {1}m {2}s", 2, 1, 0), "2h 1m 0s");
  EXPECT_EQ(engine::Format("{0}{1}", "pepper", std::string("123")), "pepper123");
  EXPECT_EQ(engine::Format("{1} before {0}", 'a', 'b'), "b before a");
  // Doubled braces give one literal brace each and do not start an item.
  EXPECT_EQ(engine::Format("{{0}} is {0}", true), "{0} is True");
  // A positive width pads on the left, a negative one on the right.
  EXPECT_EQ(engine::Format("[{0,5}|{0,-5}]", 42), "[   42|42   ]");
  // The two bytes are one UTF-8 character, and two blanks are expected, so width counts characters
  // and not bytes.
  EXPECT_EQ(engine::Format("[{0,3}]", "\xc3\xa9"), "[  \xc3\xa9]");
  // The expected literal is split because a hex escape takes in every hex digit that follows;
  // joined, the 6 would become part of it.
  EXPECT_EQ(engine::Format("\xc2\xa5{0}", 6.0f),
            "\xc2\xa5"
            "6");
  EXPECT_EQ(engine::Format("\xc2\xa5{0}", 6.5f),
            "\xc2\xa5"
            "6.5");
  EXPECT_EQ(engine::Format("{0:0.00} / {1:N0}", 3.14159, 1350u), "3.14 / 1,350");
  EXPECT_EQ(engine::Format("{0:dd-MM-yyyy}", engine::DateTime(2026, 3, 9)), "09-03-2026");
  EXPECT_EQ(engine::Format("plain"), "plain");
  // The cast picks a C string type for the null pointer, which is then written as empty text.
  EXPECT_EQ(engine::Format("{0}", static_cast<const char*>(nullptr)), "");
}

TEST(Format, MalformedItemsAreWrittenAsTheyStandAndReported) {
  const std::pair<const char*, const char*> cases[] = {
      {"a {3} b", "a {3} b"}, {"a {0", "a {0"}, {"a } b", "a } b"},
      {"{x}", "{x}"},         {"{0,}", "{0,}"}, {"{0;D2}", "{0;D2}"},
  };
  for (const auto& [composite, expected] : cases) {
    // A fresh log for each row keeps the count at one; shared by the loop, the errors would add
    // up.
    ErrorLog log;
    EXPECT_EQ(engine::Format(composite, 1), expected);
    EXPECT_EQ(log.errors.size(), 1u) << composite;
  }
}

TEST(DateTime, StandardAndCustomPatterns) {
  // The parts are chosen to tell patterns apart: hour 14 separates HH from hh, the single digits 5
  // and 9 show padding, and 250 ms gives "250" with fff but "25" with FFF.
  const engine::DateTime t(2026, 1, 31, 14, 5, 9, 250, engine::DateTimeKind::Utc);
  const std::pair<const char*, const char*> cases[] = {
      {"G", "01/31/2026 14:05:09"},
      {"", "01/31/2026 14:05:09"},
      {"d", "01/31/2026"},
      {"D", "Saturday, 31 January 2026"},
      {"T", "14:05:09"},
      {"t", "14:05"},
      {"F", "Saturday, 31 January 2026 14:05:09"},
      {"s", "2026-01-31T14:05:09"},
      {"u", "2026-01-31 14:05:09Z"},
      {"o", "2026-01-31T14:05:09.2500000Z"},
      {"R", "Sat, 31 Jan 2026 14:05:09 GMT"},
      {"M", "January 31"},
      {"dd-MM-yyyy", "31-01-2026"},
      {"d/M/yy", "31/1/26"},
      {"hh:mm tt", "02:05 PM"},
      {"h:m:s.fff", "2:5:9.250"},
      {"ss.FFF", "09.25"},
      {"HH:mm:ss.FFFF", "14:05:09.25"},
      {"'Day' d", "Day 31"},
      {"\\d d", "d 31"},
      {"%d", "31"},
      {"ddd MMM", "Sat Jan"},
  };
  for (const auto& [format, expected] : cases) EXPECT_EQ(t.ToString(format), expected) << format;
  // With no milliseconds left to show, FFF takes the decimal point away too.
  EXPECT_EQ(engine::DateTime(2026, 1, 31, 0, 0, 0).ToString("ss.FFF"), "00");
}

TEST(DateTime, UnixConversionsAndCalendar) {
  const auto epoch = engine::DateTime::FromUnixSeconds(0);
  EXPECT_EQ(epoch.ToString("yyyy-MM-dd HH:mm:ss dddd"), "1970-01-01 00:00:00 Thursday");
  EXPECT_EQ(epoch.Kind(), engine::DateTimeKind::Utc);
  EXPECT_EQ(engine::DateTime::FromUnixMilliseconds(1767225600000LL).ToString("s"), "2026-01-01T00:00:00");
  // Times before 1970 must round down to the earlier second and day, not towards zero.
  EXPECT_EQ(engine::DateTime::FromUnixSeconds(-1).ToString("s"), "1969-12-31T23:59:59");
  EXPECT_EQ(engine::DateTime::FromUnixSeconds(-1).ToUnixSeconds(), -1);
  EXPECT_EQ(engine::DateTime::FromUnixSeconds(1.5).Millisecond(), 500);
  EXPECT_EQ(engine::DateTime(2024, 2, 29, 23, 59, 59).ToUnixSeconds(), 1709251199);
  EXPECT_EQ(engine::DateTime(2024, 2, 29).DayOfWeek(), 4);  // Thursday
  EXPECT_EQ(engine::DateTime(1, 1, 1).DayOfWeek(), 1);      // Monday
  // An impossible day is pulled back to the last one of its month, here 28 in a non-leap year; a
  // month of 13 becomes 12 in the same way.
  EXPECT_EQ(engine::DateTime(2023, 2, 30).Day(), 28);
  EXPECT_EQ(engine::DateTime(2026, 13, 1).Month(), 12);
  // Values far outside the calendar stop at its first or last second, and NaN falls back to the
  // epoch.
  EXPECT_EQ(engine::DateTime::FromUnixSeconds(1e300).ToString("s"), "9999-12-31T23:59:59");
  EXPECT_EQ(engine::DateTime::FromUnixSeconds(-1e300).ToString("s"), "0001-01-01T00:00:00");
  EXPECT_EQ(engine::DateTime::FromUnixSeconds(std::nan("")).ToUnixSeconds(), 0);
  const std::int64_t ms = 1767225600123LL;
  EXPECT_EQ(engine::DateTime::FromUnixMilliseconds(ms).ToUnixMilliseconds(), ms);

  // The offset is in seconds: -19800 is -5:30, which moves midnight of the epoch back to 18:30 the
  // day before.
  const auto local = engine::DateTime::LocalFromUnixMilliseconds(0, -5 * 3600 - 1800);
  EXPECT_EQ(local.ToString("yyyy-MM-dd HH:mm zzz K"), "1969-12-31 18:30 -05:30 -05:30");
  // These patterns show whole hours only, so the 30 minutes of the offset are left out.
  EXPECT_EQ(local.ToString("z zz"), "-5 -05");
  // A time built without a kind has no zone to print.
  EXPECT_EQ(engine::DateTime(2026, 1, 1).ToString("K"), "");
}

TEST(Unicode, CategoriesAndCaseMapping) {
  EXPECT_TRUE(engine::IsLowercaseLetter(U'a'));
  EXPECT_FALSE(engine::IsLowercaseLetter(U'A'));
  EXPECT_TRUE(engine::IsLowercaseLetter(U'\u00e9'));
  EXPECT_FALSE(engine::IsLowercaseLetter(U'1'));
  EXPECT_FALSE(engine::IsLowercaseLetter(U' '));
  EXPECT_TRUE(engine::IsUppercaseLetter(U'\u00c9'));
  // A title-case letter is a letter but neither upper nor lower case.
  EXPECT_TRUE(engine::IsLetter(U'\u01c5'));
  EXPECT_FALSE(engine::IsUppercaseLetter(U'\u01c5'));
  EXPECT_FALSE(engine::IsLowercaseLetter(U'\u01c5'));
  // This ideograph is a letter without case, so "not lower case" must not be taken to mean upper
  // case.
  EXPECT_TRUE(engine::IsLetter(U'\u4e2d'));
  EXPECT_FALSE(engine::IsLowercaseLetter(U'\u4e2d'));
  EXPECT_TRUE(engine::IsDigit(U'\u0663'));
  EXPECT_FALSE(engine::IsLetter(U'-'));
  EXPECT_TRUE(engine::IsWhiteSpace(U'\t'));
  EXPECT_TRUE(engine::IsWhiteSpace(U'\u3000'));

  EXPECT_EQ(engine::ToUpper(U'\u00e9'), U'\u00c9');
  EXPECT_EQ(engine::ToUpper(U'i'), U'I');  // no Turkish dotted capital
  // Dotless i and plain i both map to I, so the original cannot be told from the result.
  EXPECT_EQ(engine::ToUpper(U'\u0131'), U'I');
  EXPECT_EQ(engine::ToUpper(U'1'), U'1');
  EXPECT_EQ(engine::ToLower(U'\u00c0'), U'\u00e0');
  // Mapping a string can change its length: six characters become seven as the sharp s turns into
  // SS. The literal is split to keep the "e" out of the hex escape.
  EXPECT_EQ(engine::ToUpper("stra\xc3\x9f"
                            "e"),
            "STRASSE");
  EXPECT_EQ(engine::ToLower("\xc3\x80"
                            "B"),
            "\xc3\xa0"
            "b");
  EXPECT_EQ(engine::ToUpper(""), "");
}

}  // namespace
