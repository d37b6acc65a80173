// The credit-side test and the reference k/n of a row of a credit document.
#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"
#include "retention/instalment_reference.h"
#include "road/rows.h"

namespace nax::retention {
namespace {

TEST(PEsCred, CreditSideTypes) {
  struct Case {
    const char* type;
    int credit;
  } cases[] = {
      {"PAGO   ", 1}, {"PAGOCJ ", 1}, {"SEÑA   ", 1}, {"CCDO   ", 1}, {"NCCRTA ", 1}, {"NCRF   ", 1},
      {"NC", 1},      {"DEVO   ", 0}, {"FCCRTA ", 0}, {"PEDI   ", 0}, {"", 0},        {"PAG    ", 0},
      {"SENA   ", 0}, {"CC     ", 0}, {"N      ", 0}, {"DCCRTA ", 0},
  };
  for (const Case& c : cases) {
    int result = 7;
    PEsCred(c.type, result);
    EXPECT_EQ(result, c.credit) << "'" << c.type << "'";
  }
}

TEST(TwoPlaceNumber, HundredOrMoreShowsAsterisks) {
  EXPECT_EQ(twoPlaceNumber(0), "0");
  EXPECT_EQ(twoPlaceNumber(7), "7");
  EXPECT_EQ(twoPlaceNumber(99), "99");
  EXPECT_EQ(twoPlaceNumber(100), "**");
  EXPECT_EQ(twoPlaceNumber(120), "**");
}

class CreditReference : public nax::testing::DbTest {
 protected:
  const std::string note = "NCCRTA ";
  const std::string invoice = "FCCRTA ";

  // A row of the credit note 500 against invoice 900.
  void row(const Date& due, const std::string& type, int profile = 3, const std::string& doc = "NCCRTA ",
           int docNro = 500, int asoNro = 900) {
    road::Vencim v{.DocuTip = doc, .DocuNro = docNro, .DocuFchVto = due, .DocuAsoTip = invoice, .DocuAsoNro = asoNro,
                   .VencTipo = type, .DocuMonto = Decimal(100), .VencPlazCo = profile};
    road::insert(db(), v);
  }
  std::string reference(const Date& due, const std::string& type = "B R", int profile = 3) {
    std::string ref = "unchanged";
    PVCuota2(note, 500, invoice, 900, profile, type, due, ref);
    return ref;
  }
  static Date day(int m, int d) { return Date::ymd(2024, m, d); }
};

// Both forms of one type count together; rows of another document, another
// associated document, another profile or another type do not.
TEST_P(CreditReference, CountsBothFormsOfTheTypeOnly) {
  row(day(1, 10), "B R");
  row(day(2, 10), "BR$");
  row(day(3, 10), "B R");
  row(day(2, 15), "J R");                        // another type
  row(day(2, 16), "B R", 6);                     // another profile
  row(day(2, 17), "B R", 3, "NCCRTA ", 501);     // another document
  row(day(2, 18), "B R", 3, "NCCRTA ", 500, 901);  // another associated document
  EXPECT_EQ(reference(day(2, 10)), "2/3");
  EXPECT_EQ(reference(day(2, 10), "BR$"), "2/3");
  EXPECT_EQ(reference(day(3, 10)), "3/3");
  // No counted row on the date: 0 and the count.
  EXPECT_EQ(reference(day(2, 15)), "0/3");
  EXPECT_EQ(reference(day(2, 15), "J R"), "1/1");
  // Nothing counts: 0/0.
  EXPECT_EQ(reference(day(1, 10), "C R"), "0/0");
  EXPECT_EQ(reference(day(1, 10), "B R", 12), "0/0");
}

// Two rows due on the date both count, and the later one read gives the
// place; "CUO" is looked for as it stands.
TEST_P(CreditReference, SameDateTakesTheLastPlaceAndCuoIsLiteral) {
  row(day(1, 10), "B R");
  row(day(2, 10), "B R");
  row(day(2, 10), "BR$");
  row(day(3, 10), "BR$");
  EXPECT_EQ(reference(day(2, 10)), "3/4");
  EXPECT_EQ(reference(day(2, 10), "CUO"), "0/0");
  row(day(4, 10), "CUO");
  EXPECT_EQ(reference(day(4, 10), "CUO"), "1/1");
}

// Thirteen rows with the fourth on the date: 4/13; 120 rows show "**".
TEST_P(CreditReference, LongSeries) {
  Date first = day(1, 31);
  for (int i = 0; i < 13; ++i) row(first.addMonths(i), "J P");
  EXPECT_EQ(reference(first.addMonths(3), "J P"), "4/13");
  for (int i = 13; i < 120; ++i) row(first.addMonths(i), "JP$");
  EXPECT_EQ(reference(first.addMonths(6), "J P"), "7/**");
}

// A type in neither form counts only rows of that very type, not the
// blank-typed rows of the document.
TEST_P(CreditReference, TypeInNeitherFormIsOnlyItself) {
  row(day(1, 10), "XNP");
  row(day(2, 10), "   ");
  EXPECT_EQ(reference(day(1, 10), "XNP"), "1/1");
  EXPECT_EQ(reference(day(2, 10), "   "), "1/1");
}

NAX_DB_TEST_SUITE(CreditReference);

}  // namespace
}  // namespace nax::retention
