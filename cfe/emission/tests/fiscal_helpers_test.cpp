// The fiscal helpers: where a tax number comes from and how it is padded,
// dates out of timestamps and into the authority's form, the index value
// at a date, the identity card's check digit and the CFE type code.
#include "cfe/emission/fiscal_helpers.h"

#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"

using namespace nax;
using namespace nax::cfe::emission;

namespace {

TEST(FiscalFormats, IsoTimestampGivesItsDateAndNothingElse) {
  struct Case { const char* text; Date expected; };
  for (const Case& c : {Case{"2022-10-31T09:15:00-03:00", Date::ymd(2022, 10, 31)},
                        Case{"2024-02-29T00:00:00-03:00", Date::ymd(2024, 2, 29)},
                        Case{"2023-02-29T00:00:00-03:00", Date()},  // no such day
                        Case{"2022-13-01T00:00:00-03:00", Date()},
                        Case{"2022-1", Date()}, Case{"", Date()},
                        Case{"31/10/2022 09:15:00", Date()}}) {
    Date d = Date::ymd(2000, 1, 1);
    PgetIsoDate(c.text, d);
    EXPECT_EQ(d, c.expected) << c.text;
  }
  Date d;
  PgetIsoDate("2022-10-31T09:15:00-03:00", d);
  EXPECT_EQ(d.dmy(), "31/10/2022");
}

TEST(FiscalFormats, AuthorityDateIsYearMonthDayWithLeadingZeros) {
  struct Case { Date date; const char* expected; };
  for (const Case& c : {Case{Date::ymd(2023, 3, 5), "2023-03-05"}, Case{Date::ymd(2022, 12, 31), "2022-12-31"},
                        Case{Date::ymd(999, 1, 1), "0999-01-01"}, Case{Date(), "          "}}) {
    std::string text = "x";
    PdgiDate(c.date, text);
    EXPECT_EQ(text, c.expected);
  }
}

// Weights 2 9 8 7 6 3 4 from the left of seven digits; a shorter number is
// padded on the left; the number comes from the text when the numeric one
// is 0, reading its leading digits after blanks.
TEST(IdentityCheckDigit, WeightsTheSevenRightmostDigits) {
  struct Case { const char* text; long long number; int expected; };
  for (const Case& c : {Case{"", 1234567, 2},       // sum 148
                        Case{"", 123456, 1},        // 0123456: sum 109
                        Case{"", 0, 0}, Case{"", -5, 0},
                        Case{"1234567", 0, 2}, Case{"  1234567-2", 0, 2},
                        Case{"123456", 0, 1},
                        Case{"4111111", 0, 5},      // sum 45
                        Case{"5000000", 0, 0},      // sum 10: a multiple of 10 gives 0
                        Case{"abc", 0, 0}, Case{"", 0, 0},
                        Case{"9999999", 1234567, 2},  // the number wins over the text
                        Case{"91234567", 0, 2}}) {    // digits beyond the seventh weigh 0
    int digit = -1;
    PChDCed(c.text, c.number, digit);
    EXPECT_EQ(digit, c.expected) << c.text << " " << c.number;
  }
}

class FiscalLookups : public nax::testing::DbTest {};

TEST_P(FiscalLookups, BranchTaxNumberWinsPaddedCompanyComesTrimmed) {
  run("INSERT INTO EMPRES (Cod_empres, Ruc_empres) VALUES (0, ?)", " 210000000011 ");
  run("INSERT INTO SUCU (SucuCod, SucuRuc) VALUES (1, ?)", "");
  run("INSERT INTO SUCU (SucuCod, SucuRuc) VALUES (2, ?)", "219999990019");
  struct Case { int branch; const char* expected; };
  for (const Case& c : {Case{0, "210000000011"}, Case{1, "210000000011"}, Case{9, "210000000011"},
                        Case{2, "219999990019  "}, Case{70000, "210000000011"}}) {
    std::string ruc;
    PGetRuc(c.branch, ruc);
    EXPECT_EQ(ruc, c.expected) << c.branch;
  }
  run("DELETE FROM EMPRES");
  std::string ruc;
  PGetRuc(1, ruc);
  EXPECT_EQ(ruc, "");
}

TEST_P(FiscalLookups, IndexValueIsTheLatestOnOrBeforeTheDate) {
  for (int day : {1, 2, 3})
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, MoneIndice) VALUES (97, ?, ?)", Date::ymd(2023, 3, day),
        Decimal("5.6000" + std::to_string(day)));
  run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, MoneIndice) VALUES (2, ?, ?)", Date::ymd(2023, 3, 2),
      Decimal("40"));
  struct Case { int currency; Date date; const char* expected; };
  for (const Case& c : {Case{97, Date::ymd(2023, 3, 2), "5.60002"}, Case{97, Date::ymd(2023, 3, 31), "5.60003"},
                        Case{97, Date::ymd(2023, 2, 28), "0"}, Case{5, Date::ymd(2023, 3, 2), "0"}}) {
    Decimal index("9");
    Pgetbase(c.currency, c.date, index);
    EXPECT_EQ(index, Decimal(c.expected)) << c.date.iso();
  }
}

TEST_P(FiscalLookups, CfeTypeCodeByTheFirstFiveCharacters) {
  run("INSERT INTO VDTIPO (VDTiTip, VDocuDGI) VALUES (?, ?)", "FCCRT", 111);
  struct Case { std::string type; int passed, expected; };
  for (const Case& c : {Case{"FCCRTA1", 0, 111}, Case{"FCCRT", 0, 111}, Case{"XXXXXA1", 0, 0},
                        Case{"XXXXXA1", 5, 5}}) {
    std::string type = c.type;
    int code = c.passed;
    PEqDGI(type, code);
    EXPECT_EQ(code, c.expected) << c.type;
    EXPECT_EQ(type, c.type);
  }
}

NAX_DB_TEST_SUITE(FiscalLookups);

}  // namespace
