// VAT rates in force at a date: the latest validity date on or before it,
// whatever order the rows were stored in; categories from the first five
// characters of the short description, exactly.
#include "common/vat_rates.h"

#include "common/tests/common_fixture.h"

using namespace nax;
using namespace nax::common;

namespace {

Decimal dec(const char* s) { return Decimal(s); }

class VatRates : public nax::common::testing::CommonTest {
 protected:
  void code(int c, const char* desc) { run("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (?, ?)", c, desc); }
  void rate(int c, const Date& from, const char* por, const char* pct1 = "0", const char* pct2 = "0") {
    run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor, IvaPct1, IvaPct2) VALUES (?, ?, ?, ?, ?)", c, from,
        dec(por), dec(pct1), dec(pct2));
  }
  void account(int c, const char* item, const char* acc) {
    run("INSERT INTO IVAS2 (Cod_iva, ItemIVA, Cod_imputa) VALUES (?, ?, ?)", c, item, dec(acc));
  }
  // Basic code 2 with a change on 1 January 2020 (stored newest first),
  // minimum 3 and exempt 1.
  void standardCodes() {
    code(1, "EXENTO");
    code(2, "BASICO");
    code(3, "MINIMO");
    rate(2, Date::ymd(2020, 1, 1), "20", "1", "20");
    rate(2, Date::ymd(2010, 1, 1), "22", "2", "22");
    rate(3, Date::ymd(2010, 1, 1), "10", "0", "10");
    rate(1, Date::ymd(2010, 1, 1), "0");
    account(2, "IV", "2141.001");
    account(2, "IC", "1151.001");
    account(2, "XX", "9999.999");
    ASSERT_EQ(db().commit(), db::kOk);
  }
};

TEST_P(VatRates, TheRateChangesAtItsDate) {
  standardCodes();
  struct Case { Date date; const char* basic; const char* pct1; };
  for (const Case& c : {Case{Date::ymd(2019, 12, 31), "22", "2"}, Case{Date::ymd(2020, 1, 1), "20", "1"},
                        Case{Date::ymd(2026, 6, 1), "20", "1"}}) {
    DecimalGrid table(6, 4);
    PCargar(table, c.date);
    EXPECT_EQ(table(1, 1), 2) << c.date;
    EXPECT_EQ(table(1, 2), dec(c.basic)) << c.date;
    EXPECT_EQ(table(2, 1), 3);
    EXPECT_EQ(table(2, 2), 10);
    EXPECT_EQ(table(3, 1), 1);
    EXPECT_EQ(table(3, 2), 0);

    DecimalGrid list(23, 10);
    TextGrid texts(23, 8);
    PCargar2(list, texts, c.date);
    EXPECT_EQ(list(2, 1), dec(c.basic)) << c.date;
    EXPECT_EQ(list(2, 9), dec(c.pct1));
    EXPECT_EQ(list(2, 10), dec(c.basic));
    EXPECT_EQ(list(21, 10), dec(c.basic));
    EXPECT_EQ(list(23, 10), 10);
    EXPECT_EQ(list(3, 1), 10);
  }
}

// PCargar2 clears both tables first; accounts come from items "IV" and
// "IC" only; codes above 20 are not part of the list.
TEST_P(VatRates, TheRateListIsClearedAndFilledByCode) {
  standardCodes();
  code(21, "BASICO");
  rate(21, Date::ymd(2010, 1, 1), "99", "99", "99");
  ASSERT_EQ(db().commit(), db::kOk);
  DecimalGrid list(23, 10);
  TextGrid texts(23, 8);
  list.fill(5);
  texts.fill("x");
  PCargar2(list, texts, Date::ymd(2021, 1, 1));
  EXPECT_EQ(list(2, 4), dec("2141.001"));
  EXPECT_EQ(list(2, 5), dec("1151.001"));
  EXPECT_EQ(list(21, 10), 20);  // code 21 does not overwrite the basic copy
  EXPECT_EQ(list(21, 1), 0);
  for (int r = 1; r <= 23; ++r) {
    for (int col : {2, 3, 6, 7, 8}) EXPECT_EQ(list(r, col), 0) << r << "," << col;
    for (int col = 1; col <= 8; ++col) EXPECT_EQ(texts(r, col), "");
  }
  for (int col = 1; col <= 10; ++col) EXPECT_EQ(list(22, col), 0);
  for (int r : {4, 5, 20})
    for (int col = 1; col <= 10; ++col) EXPECT_EQ(list(r, col), 0) << "code " << r << " has no IVAS row";
}

// A code whose only rate starts after the date: PCargar keeps the caller's
// cells, PCargar2 has 0, and the basic copy is 0 too.
TEST_P(VatRates, ACodeWithoutARateInForce) {
  code(2, "BASICO");
  rate(2, Date::ymd(2030, 1, 1), "22", "0", "22");
  ASSERT_EQ(db().commit(), db::kOk);
  DecimalGrid table(6, 4);
  table(1, 1) = 8;
  table(1, 2) = 9;
  PCargar(table, Date::ymd(2026, 1, 1));
  EXPECT_EQ(table(1, 1), 8);
  EXPECT_EQ(table(1, 2), 9);
  DecimalGrid list(23, 10);
  TextGrid texts(23, 8);
  PCargar2(list, texts, Date::ymd(2026, 1, 1));
  EXPECT_EQ(list(2, 1), 0);
  EXPECT_EQ(list(21, 10), 0);
}

TEST_P(VatRates, CategoriesComeFromTheFirstFiveCharactersExactly) {
  struct Case { const char* desc; const char* category; };
  for (const Case& c : {Case{"BASICO", "BASIC"}, Case{"BASIC", "BASIC"}, Case{"MINIMA", "MINIM"},
                        Case{"EXENTO", "EXENT"}, Case{" BASICO", ""}, Case{"basico", ""},
                        Case{"BASI", ""}, Case{"", ""}, Case{"IVA BASIC", ""}})
    EXPECT_EQ(vatCategory(c.desc), c.category) << "'" << c.desc << "'";

  // Of two basic codes with rates in force the last in code order decides;
  // a description that does not start with the category is skipped.
  code(2, "BASICO");
  code(5, "BASICA 2");
  code(7, " BASICO");
  for (int c : {2, 5, 7}) rate(c, Date::ymd(2010, 1, 1), c == 5 ? "18" : "22");
  ASSERT_EQ(db().commit(), db::kOk);
  DecimalGrid table(3, 2);
  PCargar(table, Date::ymd(2026, 1, 1));
  EXPECT_EQ(table(1, 1), 5);
  EXPECT_EQ(table(1, 2), 18);
}

// Esc while PCargar reads stops it; the rows written so far stay.
TEST_P(VatRates, EscStopsPCargarWithTheRowsWritten) {
  standardCodes();
  messages().cancelAfter(0);
  messages().setDefaultAnswer(true);
  DecimalGrid table(3, 2);
  PCargar(table, Date::ymd(2026, 1, 1));
  EXPECT_EQ(table(3, 1), 1);  // code 1, exempt, was read
  EXPECT_EQ(table(1, 1), 0);  // code 2 was not
}

NAX_DB_TEST_SUITE(VatRates);

}  // namespace
