// Decimal arithmetic must be exact, and round only by the named rule.
#include "platform/money/decimal.h"

#include <gtest/gtest.h>

using nax::Decimal;
using nax::Rounding;

// Each text goes through the constructor and back out through str() with no places given, which
// drops trailing zeros of the fraction and writes an exponent out in full: "1,234.50" gives
// "1234.5" and "2.5E-2" gives "0.025". Negative zero prints without its sign.
TEST(Decimal, ParsesAndPrintsWithoutLoss) {
  struct Case { const char* in; const char* out; };
  for (auto c : {Case{"12.34", "12.34"}, Case{"-0.5", "-0.5"}, Case{"1,234.50", "1234.5"},
                 Case{" 7 ", "7"}, Case{"0.000001", "0.000001"}, Case{"+3", "3"},
                 Case{"999999999999999", "999999999999999"}, Case{"1.5e3", "1500"},
                 Case{"2.5E-2", "0.025"}, Case{"-0", "0"},
                 // Around the 64-bit edge of the mantissa.
                 Case{"9223372036854775807", "9223372036854775807"},
                 Case{"9223372036854775808", "9223372036854775808"},
                 Case{"-9223372036854775808", "-9223372036854775808"},
                 Case{"-9223372036854775809", "-9223372036854775809"},
                 Case{"92233720368547758.070", "92233720368547758.07"},
                 Case{"-92233720368547758.080", "-92233720368547758.08"},
                 Case{"123456789012345678901234.50", "123456789012345678901234.5"},
                 Case{"0.10000000000000000000", "0.1"}}) {
    EXPECT_EQ(Decimal(c.in).str(), c.out) << c.in;
  }
  // parse reports bad text with an empty optional and does not throw. Blank text and a lone "."
  // count as bad because they hold no digit.
  for (const char* bad : {"", "  ", "abc", "1.2.3", "--1", "12a", "."})
    EXPECT_FALSE(Decimal::parse(bad).has_value()) << bad;
}

// A comma is read only as a thousands group; the decimal comma most people
// here type ("12,50") is no number rather than 1250.
TEST(Decimal, ReadsACommaOnlyAsAThousandsGroup) {
  struct Case { const char* in; const char* out; };
  for (auto c : {Case{"1,234.50", "1234.5"}, Case{"12,345,678.9", "12345678.9"}, Case{"-1,234", "-1234"},
                 Case{"999,999,999.99", "999999999.99"}, Case{"1,000", "1000"}, Case{" 123,456 ", "123456"},
                 Case{"1,234e2", "123400"}, Case{"1234.50", "1234.5"}}) {
    const std::optional<Decimal> d = Decimal::parse(c.in);
    ASSERT_TRUE(d.has_value()) << c.in;
    EXPECT_EQ(d->str(), c.out) << c.in;
  }
  // Three digits after a comma are not enough. "0,500" is refused although its last group is
  // complete, and so is "1234,567", whose first group has four digits.
  for (const char* bad : {"12,50", "0,5", "1,2,3", "1234,5", ",5", "1,23", "15000,50", "1,", "1,,234",
                          "1,2345", "1,234,5", "0,500", "-0,5", "1,234.5,6", "1.234,50", "1,.5", ",", "-,5",
                          "12,34e2", "1234,567"})
    EXPECT_FALSE(Decimal::parse(bad).has_value()) << bad;
  // The constructor has no empty result to give, so the text that parse turns down throws here.
  EXPECT_THROW(Decimal(std::string_view("12,50")), nax::DecimalError);
}

// The classic binary-floating-point traps come out exact.
TEST(Decimal, SumsAreExact) {
  EXPECT_EQ(Decimal("0.1") + Decimal("0.2"), Decimal("0.3"));
  Decimal total;
  // A thousand additions let any error per step pile up: a binary double cannot hold 0.01 exactly,
  // while this sum must be 10 to the last digit.
  for (int i = 0; i < 1000; ++i) total += Decimal("0.01");
  EXPECT_EQ(total.str(2), "10.00");
  EXPECT_EQ((Decimal("100") - Decimal("99.99")).str(), "0.01");
}

TEST(Decimal, RoundsHalfAwayFromZeroAndTruncates) {
  struct Case { const char* v; int places; const char* half; const char* trunc; };
  // The negative rows tell the rules apart from rounding toward minus infinity: -2.345 truncates
  // to -2.34, not -2.35. Negative places count left of the point, so 1250 at -2 gives 1300 or
  // 1200. Results print without padding, hence "1" for 1.005 truncated to 1.00.
  for (auto c : {Case{"2.345", 2, "2.35", "2.34"}, Case{"-2.345", 2, "-2.35", "-2.34"},
                 Case{"2.344", 2, "2.34", "2.34"}, Case{"0.5", 0, "1", "0"},
                 Case{"-0.5", 0, "-1", "0"}, Case{"1.005", 2, "1.01", "1"},
                 Case{"1250", -2, "1300", "1200"}, Case{"7", 2, "7", "7"}}) {
    EXPECT_EQ(Decimal(c.v).round(c.places).str(), c.half) << c.v;
    EXPECT_EQ(Decimal(c.v).trunc(c.places).str(), c.trunc) << c.v;
  }
}

TEST(Decimal, MultipliesAndDividesAtFullPrecision) {
  EXPECT_EQ((Decimal("19.99") * 3).str(), "59.97");
  EXPECT_EQ((Decimal("1234.56") * Decimal("0.22")).str(), "271.6032");
  EXPECT_EQ((Decimal(10) / 4).str(), "2.5");
  // The quotient has no finite decimal form, so the test fixes it only after it is cut to a number
  // of places.
  EXPECT_EQ((Decimal(1) / 3).str(2), "0.33");
  EXPECT_EQ((Decimal(2) / 3).round(4).str(), "0.6667");
  // Interest of a month at 36 % a year on 1000: 1000 * 36 / 1200.
  EXPECT_EQ((Decimal(1000) * 36 / 1200).str(), "30");
  EXPECT_THROW(Decimal(1) / Decimal(0), nax::DecimalError);
}

TEST(Decimal, ComparesAcrossScales) {
  // Equality goes by value, so the number of fraction digits written must not matter.
  EXPECT_EQ(Decimal("1.50"), Decimal("1.5"));
  EXPECT_LT(Decimal("1.49"), Decimal("1.5"));
  EXPECT_GT(Decimal("-1"), Decimal("-1.01"));
  EXPECT_LT(Decimal("-999999999999999.99"), Decimal("0.01"));
}

TEST(Decimal, FormatsWithSeparatorsAndFixedPlaces) {
  EXPECT_EQ(Decimal("1234567.5").formatted(2), "1,234,567.50");
  // Rounding comes before grouping: -1234.567 becomes -1234.57, then gets its comma. The sign
  // takes no part in the grouping.
  EXPECT_EQ(Decimal("-1234.567").formatted(2), "-1,234.57");
  EXPECT_EQ(Decimal("12").str(2), "12.00");
  EXPECT_EQ(Decimal("0.004").str(2), "0.00");
  // Fixed places round half away from zero as well: -0.005 is a tie and moves to -0.01, while
  // 0.004 above falls to 0.00.
  EXPECT_EQ(Decimal("-0.005").str(2), "-0.01");
  // Padding a value of 38 digits to fixed places once overflowed the
  // mantissa and printed garbage: the text widens instead.
  const std::string big = "12345678901234567890123456789012345678";
  // Two more places would make 40 digits of 38, and a signed 128-bit integer ends within 39.
  EXPECT_EQ(Decimal(big).str(2), big + ".00");
  EXPECT_EQ(Decimal("-" + big).str(4), "-" + big + ".0000");
  // One fraction digit is already there, so only two zeros are added, again reaching 40 digits.
  EXPECT_EQ(Decimal("1234567890123456789012345678901234567.8").str(3),
            "1234567890123456789012345678901234567.800");
}
