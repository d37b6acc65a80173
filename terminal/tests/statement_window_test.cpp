// The debits and credits of a document inside the member's statement
// window: the one-month window of ordinary plans, the closing pattern of
// closing-calendar plans, the period retention date and the site's window.
#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"
#include "terminal/statement_window.h"
#include "terminal/venc_tipo.h"
#include "road/testing/fixtures.h"

namespace nax::terminal {
namespace {

Date d(int day, int month, int year) { return Date::ymd(year, month, day); }
Decimal n(const char* s) { return Decimal(std::string_view(s)); }

TEST(StatementWindow, MasksFitPositionByPosition) {
  for (const char* m : {"BR$", "?R$", "B?$", "???"}) EXPECT_TRUE(matchesClosingPattern(m, VencTipo("BR$"))) << m;
  for (const char* m : {"BR ", "B?N"}) EXPECT_FALSE(matchesClosingPattern(m, VencTipo("BR$"))) << m;
  EXPECT_TRUE(matchesClosingPattern("J R", VencTipo("J R")));
  EXPECT_FALSE(matchesClosingPattern("J?R", VencTipo("JR")));  // a blank takes only a blank
}

// Closing code with month offset 1 and a closing day of 20 in March.
TEST(StatementWindow, PeriodRetentionDate) {
  EXPECT_EQ(periodRetentionDate(d(15, 3, 2024), 20, 1), d(30, 4, 2024));
  EXPECT_EQ(periodRetentionDate(d(20, 3, 2024), 20, 1), d(30, 4, 2024));
  EXPECT_EQ(periodRetentionDate(d(25, 3, 2024), 20, 1), d(31, 5, 2024));
  for (int day : {0, 28, 31}) EXPECT_EQ(periodRetentionDate(d(25, 3, 2024), day, 1), d(30, 4, 2024));
}

class StatementWindowDb : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    auto& p = db().stmt("test:perfil", "INSERT INTO PERFIL (PlazCod, PlazDesc, PlazTip) VALUES (?, ?, ?)");
    p.exec(3, "CREDITO", "N");
    p.exec(8, "CIERRE", "T");
    habi_ = road::makeHabilitation(db(), {.closingDay = 20, .monthOffset = 1});
    account_ = road::makeMember(db(), {.habilitation = habi_});
  }
  void doc(const std::string& type, int number, const Date& issued, int currency = 1) {
    road::Docume r;
    r.DocuTip = type;
    r.DocuNro = number;
    r.DocuFchEmi = issued;
    r.DocuMoneda = currency;
    r.Nro_deudor = account_;
    road::insert(db(), r);
  }
  void row(const std::string& type, int number, const Date& due, const char* amount, const char* paid, int profile,
           const std::string& instalmentType = "J R", const std::string& assocType = "", int assocNumber = 0) {
    road::Vencim v;
    v.DocuTip = type;
    v.DocuNro = number;
    v.DocuFchVto = due;
    v.DocuAsoTip = assocType.empty() ? type : assocType;
    v.DocuAsoNro = assocType.empty() ? number : assocNumber;
    v.VencTipo = instalmentType;
    v.DocuMonto = n(amount);
    v.DocuPagado = n(paid);
    v.VencPlazCo = profile;
    road::insert(db(), v);
  }
  // A stored pattern line of the member's closing code whose bounds are
  // whole dates: mode "F" counts from the month end before the retention
  // date (30/04/2024 for the retention date 31/05/2024 of these documents),
  // n / 30 months to a month end, then n % 30 days forward. A pattern asked
  // for another code or retention date has other bounds, or none.
  void line(int currency, const std::string& kind, const std::string& mask, int fromNumber, int toNumber) {
    road::addPatternLine(db(), habi_, {.currency = currency, .kind = kind, .mask = mask, .fromMode = "F",
                                       .fromNumber = fromNumber, .toMode = "F", .toNumber = toNumber});
  }
  int habi_ = 0, account_ = 0;
};

// Ordinary plan: due from the issue date to a month later, both included;
// a negative paid amount adds its size, a positive one lowers nothing.
TEST_P(StatementWindowDb, DebitCountsTheOneMonthWindow) {
  doc("FCCRTA ", 1, d(10, 3, 2024));
  row("FCCRTA ", 1, d(9, 3, 2024), "1000", "0", 3);
  row("FCCRTA ", 1, d(10, 3, 2024), "200", "-50", 3);
  row("FCCRTA ", 1, d(10, 4, 2024), "200", "80", 3);
  row("FCCRTA ", 1, d(11, 4, 2024), "1000", "0", 3);
  db().commit();
  Decimal debit = n("77");
  PWinDebe("FCCRTA ", 1, debit);
  EXPECT_EQ(debit, n("450"));
  PWinDebe("FCCRTA ", 999, debit);
  EXPECT_EQ(debit, Decimal(0));
}

// A document mixing both plans: ordinary instalments by the window, the
// closing-calendar ones by the pattern of the period retention date; a
// window reaching into a later month counts only that month ("G" a day
// earlier); a line of another currency takes nothing.
TEST_P(StatementWindowDb, DebitCountsClosingCalendarInstalmentsByThePattern) {
  road::makeClosingException(db(), habi_, d(1, 3, 2024), 20);
  doc("FCCRTA ", 2, d(25, 3, 2024));
  row("FCCRTA ", 2, d(10, 4, 2024), "100", "0", 3);          // ordinary, inside
  row("FCCRTA ", 2, d(21, 4, 2024), "1", "0", 8);            // before the narrowed window
  row("FCCRTA ", 2, d(30, 4, 2024), "10", "0", 8, "BR$");    // taken by the "G" line only
  row("FCCRTA ", 2, d(1, 5, 2024), "1000", "0", 8);          // taken by the first line
  row("FCCRTA ", 2, d(25, 5, 2024), "5000", "0", 8);         // outside every line
  // Issued after the closing day: the retention date is one month more,
  // 31/05/2024, and the lines read 01/01-31/12 and twice 21/04-20/05.
  line(2, "X", "???", -121, 240);
  line(0, "X", "??R", -51, 20);
  line(0, "G", "?R$", -51, 20);
  db().commit();
  Decimal debit;
  PWinDebe("FCCRTA ", 2, debit);
  EXPECT_EQ(debit, n("1110"));
}

// A line "0" 0 to "R" 0 reaches back to 2000, so only the retention month
// counts.
TEST_P(StatementWindowDb, DebitWithTheStoredClosingPattern) {
  road::addPatternLine(db(), habi_, {.kind = "X", .mask = "??R", .fromMode = "0", .toMode = "R"});
  doc("FCCRTA ", 9, d(25, 3, 2024));
  row("FCCRTA ", 9, d(20, 3, 2024), "1", "0", 8);
  row("FCCRTA ", 9, d(10, 4, 2024), "100", "0", 8);
  row("FCCRTA ", 9, d(10, 5, 2024), "1000", "0", 8);
  db().commit();
  Decimal debit;
  PWinDebe("FCCRTA ", 9, debit);
  EXPECT_EQ(debit, n("100"));
}

// Ordinary site: the window ends the day after a month from the issue
// date, without lower limit; the date comes back as the issue date.
TEST_P(StatementWindowDb, CreditTakesOffWhatWasAppliedOutsideTheWindow) {
  doc("FCCRTA ", 3, d(1, 1, 2024));
  doc("PAGO   ", 4, d(10, 3, 2024));
  row("FCCRTA ", 3, d(1, 1, 2024), "0", "100", 3, "J R", "PAGO   ", 4);
  row("FCCRTA ", 3, d(10, 4, 2024), "0", "100", 3, "J R", "PAGO   ", 4);
  row("FCCRTA ", 3, d(11, 4, 2024), "0", "100", 3, "J R", "PAGO   ", 4);
  db().commit();
  Date date = d(1, 1, 1999);
  Decimal credit = n("300");
  PWinCred("PAGO   ", 4, date, credit);
  EXPECT_EQ(credit, n("200"));
  EXPECT_EQ(date, d(10, 3, 2024));

  credit = n("50");  // never below 0 under the window rule
  PWinCred("PAGO   ", 4, date, credit);
  EXPECT_EQ(credit, Decimal(0));
}

// With a closing-calendar row the pattern judges every row from the total
// given, each taken off at most once; a row due on the issue date stays;
// a "$" row under an "N" line needs the last collected retention inside the
// line's last month. A credit of 0 or less stays 0.
TEST_P(StatementWindowDb, CreditUnderThePatternRule) {
  road::makeRetentionRun(db(), {.habilitation = habi_, .date = d(15, 3, 2024), .collected = d(15, 4, 2024)});
  road::insert(db(), road::Retcli{d(15, 3, 2024), habi_, account_, n("100"), n("100")});
  doc("FCCRTA ", 5, d(1, 1, 2024));
  doc("PAGO   ", 6, d(5, 4, 2024));
  row("FCCRTA ", 5, d(10, 3, 2024), "0", "40", 8, "JR$", "PAGO   ", 6);   // N line, due by L = 15/03: stays
  row("FCCRTA ", 5, d(20, 3, 2024), "0", "20", 3, "J R", "PAGO   ", 6);   // ordinary, no line: off
  row("FCCRTA ", 5, d(25, 3, 2024), "0", "80", 8, "JR$", "PAGO   ", 6);   // N line, due after L: off
  row("FCCRTA ", 5, d(5, 4, 2024), "0", "10", 8, "J R", "PAGO   ", 6);    // on the issue date: stays
  row("FCCRTA ", 5, d(12, 4, 2024), "0", "160", 8, "J R", "PAGO   ", 6);  // X line: stays
  // Retention date 31/05/2024: the lines read 01/03-31/03 and 01/04-30/04.
  line(0, "N", "??$", -61, -30);
  line(0, "X", "??R", -31, 0);
  db().commit();
  Date date;
  Decimal credit = n("310");
  PWinCred("PAGO   ", 6, date, credit);
  EXPECT_EQ(credit, n("210"));

  credit = Decimal(0);
  PWinCred("PAGO   ", 6, date, credit);
  EXPECT_EQ(credit, Decimal(0));
}

// On the 'VRK' site the window ends at the month end of the closing
// period, itself outside.
TEST_P(StatementWindowDb, CreditOnTheVrkSiteEndsAtTheClosingMonthEnd) {
  db().stmt("test:vrk", "INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)").exec("VRK", 1);
  const int habi = road::makeHabilitation(db(), {.closingDay = 0});
  account_ = road::makeMember(db(), {.habilitation = habi});
  doc("FCCRTA ", 7, d(1, 1, 2024));
  doc("PAGO   ", 8, d(10, 3, 2024));
  row("FCCRTA ", 7, d(30, 3, 2024), "0", "100", 3, "J R", "PAGO   ", 8);
  row("FCCRTA ", 7, d(31, 3, 2024), "0", "100", 3, "J R", "PAGO   ", 8);
  db().commit();
  Date date;
  Decimal credit = n("200");
  PWinCred("PAGO   ", 8, date, credit);
  EXPECT_EQ(credit, n("100"));
}

NAX_DB_TEST_SUITE(StatementWindowDb);

}  // namespace
}  // namespace nax::terminal
