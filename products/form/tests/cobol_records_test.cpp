// The texts the external system reads: every character counts, so the
// records are compared whole, the worked records literally and the table of
// changes against a golden text.
#include "products/form/cobol_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/golden.h"
#include "products/form/tests/worked_milk.h"

namespace nax::products::form {
namespace {

// Hands back what PSacoBosta2 leaves in its output argument. The starting text is no valid result,
// so a call that wrote nothing, or only appended, fails the comparison.
std::string normalised(const std::string& text) {
  std::string out = "untouched";
  PSacoBosta2(text, out);
  return out;
}

using testing::milk;

TEST(CobolRecords, TheWorkedRecordsOfAMilk) {
  const CobolProductRecord r = milk();
  // Fixed places with no separators: thirteen digits of code, thirty characters of description,
  // then the rest. One character more or less would shift every field after it.
  EXPECT_EQ(r.first(),
            "1234567000000LECHE@ENTERA@1@L@@@@@@@@@@@@@@000123000045L@CTEOS@@@@@@@@@@@@@@@@@@@@@@@007N2NN00");
  EXPECT_EQ(r.first().size(), 94u) << "a blank collection falls off the end";
  // Each stock goes out as a sign character and seven digits, as in +0000012 and -0000003.
  EXPECT_EQ(r.second(), "1234567000000N000000000000000+0000012-0000003+00000000000000000045670000000000044500321");
  // The queue ends this record with Z and a twelve-digit id: 87 + 13 gives the 100 characters its
  // own test expects.
  EXPECT_EQ(r.second().size(), 87u);
}

// Amounts go through exact decimals: 0.29 times 100 is 29, where binary
// floating point gives 28.999... and 28; a fraction of a hundredth is cut.
TEST(CobolRecords, AmountsAreCentsCutTowardZero) {
  struct Case {
    const char* value;
    // The decimal point is implied: 12.349 becomes 1234, filled with zeros to fifteen places.
    // Rounding would give 1235, and would turn 0.009 into 1.
    const char* cents;
  } cases[] = {{"0.29", "000000000000029"},  {"12.349", "000000000001234"}, {"0.009", "000000000000000"},
               {"1.1", "000000000000110"},   {"99999.999", "000000009999999"}};
  for (const auto& c : cases) EXPECT_EQ(cobolCents(Decimal(c.value), 15), c.cents) << c.value;
  EXPECT_EQ(cobolNumber(Decimal("0.4"), 7), "0000000") << "stock is cut to whole units";
  // The minus is dropped and the cut goes toward zero, giving 2 and not 3; a stock's sign
  // therefore has to travel in its own field.
  EXPECT_EQ(cobolNumber(Decimal("-2.7"), 7), "0000002") << "a negative size goes out by its digits";
  // Too wide: the field keeps its width and its first digits, so the later
  // fields keep their places.
  EXPECT_EQ(cobolNumber(Decimal("12345678"), 7), "1234567");
  EXPECT_EQ(cobolNumber(Decimal("123456789012345"), 13), "1234567890123");
}

// The table of changes on the milk, each record written out whole.
TEST(CobolRecords, ChangesToTheRecordsMatchTheGoldenText) {
  struct Case {
    const char* name;
    // Edits the milk in place, so a case states just the fields in which it differs.
    std::function<void(CobolProductRecord&)> change;
  };
  const std::vector<Case> cases = {
      {"worked example", [](CobolProductRecord&) {}},
      {"flags set", [](CobolProductRecord& r) { r.open = "S"; r.priceCheck = "X"; r.decimals = "S"; }},
      {"collection G", [](CobolProductRecord& r) { r.collection = "G"; }},
      {"collection E", [](CobolProductRecord& r) { r.collection = "E"; }},
      {"vat 12", [](CobolProductRecord& r) { r.vatCode = 12; }},
      {"vat -1", [](CobolProductRecord& r) { r.vatCode = -1; }},
      {"vat 9", [](CobolProductRecord& r) { r.vatCode = 9; }},
      {"last cost 12.349", [](CobolProductRecord& r) { r.lastCost = Decimal("12.349"); }},
      {"price 0.29", [](CobolProductRecord& r) { r.cashPrice = Decimal("0.29"); }},
      {"stock -0.4", [](CobolProductRecord& r) { r.sign1 = "-"; r.stock1 = Decimal("0.4"); }},
      {"quantity 7", [](CobolProductRecord& r) { r.quantity = 7; }},
      {"too wide",
       [](CobolProductRecord& r) {
         // Fifteen digits for thirteen places; stock3 below likewise has eight digits for seven.
         r.product = Decimal("123456789012345");
         r.supplier = 12345678;
         r.quantity = 123;
         r.plu = 123456;
         r.stock3 = Decimal("12345678");
         r.cashPrice = Decimal("123456789012345");
       }},
      {"blank description", [](CobolProductRecord& r) { r.description = "   "; r.subfamilyName = ""; }},
  };
  std::string out;
  for (const auto& c : cases) {
    // A fresh milk for each case, so no change carries over into the next.
    CobolProductRecord r = milk();
    c.change(r);
    const std::string first = r.first(), second = r.second();
    // The length in brackets makes a lost or added trailing blank visible in the golden text.
    out += std::string(c.name) + "\n" + first + " (" + std::to_string(first.size()) + ")\n" + second + " (" +
           std::to_string(second.size()) + ")\n";
  }
  EXPECT_TRUE(nax::testing::matchesGolden(out, "products/form/tests/golden/cobol_records.txt"));
}

TEST(CobolRecords, NormalisedWordsAreThirtyCharactersOfTheAllowedSet) {
  // Outer blanks go first, then each character outside the set becomes one @, an accented letter
  // too although UTF-8 stores it in two bytes. So é followed by thirty digits keeps twenty-nine of
  // them. Slash, point and colon survive.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Café 1/2 kg.", "CAF@@1/2@KG.@@@@@@@@@@@@@@@@@@"},
      {"", "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@"},
      {"      ", "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@"},
      {"  azúcar, 1-kg  ", "AZ@CAR@@1@KG@@@@@@@@@@@@@@@@@@"},
      {"Ñandú 10:30 @x", "@AND@@10:30@@X@@@@@@@@@@@@@@@@"},
      {"abcdefghijklmnopqrstuvwxyz0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
      {"é123456789012345678901234567890", "@12345678901234567890123456789"},
      {"a;b|c&d$(e)`f'g\"h\\i%j^k", "A@B@C@D@@E@@F@G@H@I@J@K@@@@@@@"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalised(c.text), c.expected) << c.text;
  // The caller's text must keep its blanks and small letters.
  const std::string input = " Café ";
  normalised(input);
  EXPECT_EQ(input, " Café ");
}

TEST(CobolRecords, TheCodeKeyTrimsTheCodeAndFillsItWithAt) {
  // Unlike the normalised words, the code keeps its inner blanks and signs; just its ends are
  // trimmed.
  struct Case {
    const char* code;
    const char* expected;
  } cases[] = {
      {"", "0000001234000@@@@@@@@@@@@@@@"},
      {"   7790001   ", "00000012340007790001@@@@@@@@"},
      {"AB CD&|;", "0000001234000AB CD&|;@@@@@@@"},
      {"123456789012345", "0000001234000123456789012345"},
  };
  for (const auto& c : cases) {
    const std::string key = CobolCodeKey(Decimal(1234000), c.code);
    EXPECT_EQ(key, c.expected) << "[" << c.code << "]";
    // Thirteen digits of product and fifteen places of code: 7790001 takes eight @, a code of
    // fifteen none.
    EXPECT_EQ(key.size(), 28u);
  }
}

}  // namespace
}  // namespace nax::products::form
