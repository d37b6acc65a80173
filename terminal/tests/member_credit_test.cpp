// The credit screen's figures, its closing dates and report date, the
// warning threshold and the tests before the change of credit opens.
#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"
#include "terminal/member_credit.h"
#include "road/testing/fixtures.h"

namespace nax::terminal {
namespace {

Date d(int day, int month, int year) { return Date::ymd(year, month, day); }
Decimal n(const char* s) { return Decimal(std::string_view(s)); }

TEST(MemberCredit, WarnsAtTenOrLess) {
  EXPECT_TRUE(lowAvailable(n("8.50")));
  EXPECT_TRUE(lowAvailable(n("10.00")));
  EXPECT_FALSE(lowAvailable(n("10.01")));
  EXPECT_TRUE(lowAvailable(n("-3")));
  EXPECT_EQ(creditBasisText("S"), "del Grado");
  EXPECT_EQ(creditBasisText("N"), "Propio");
  EXPECT_EQ(creditBasisText("H"), "de la Habilitación");
  EXPECT_EQ(creditBasisText("C"), "del Cierre");
}

TEST(MemberCredit, RefusesTheChangeOfCreditInOrder) {
  EXPECT_EQ(creditChangeRefusal(0, false, "S"), "Debe Seleccionar un Socio");
  EXPECT_EQ(creditChangeRefusal(1001, false, ""), "El usuario no tiene permiso");
  for (const char* s : {"S", "R", "T", "E"}) EXPECT_EQ(creditChangeRefusal(1001, true, s), "El Socio no esta Activo");
  for (const char* s : {"", " ", "A"}) EXPECT_EQ(creditChangeRefusal(1001, true, s), "");
}

TEST(MemberCredit, ReportDateIsTheMonthEndBeforeThePreviousClosing) {
  EXPECT_EQ(monthEndBefore(d(20, 2, 2024)), d(31, 1, 2024));
  EXPECT_EQ(monthEndBefore(d(31, 3, 2024)), d(29, 2, 2024));
}

class MemberCreditDb : public nax::testing::DbTest {};

// 8.50 left in the month and 5.00 of the global credit; closing day 20:
// on the 10th the current closing is this month's, on the 25th next
// month's, and the report date follows the previous closing.
TEST_P(MemberCreditDb, ShowsTheAccountsFiguresAndClosings) {
  const int habi = road::makeHabilitation(db(), {.closingDay = 20});
  const int account = road::makeMember(db(), {.habilitation = habi, .monthlyCredit = n("3000"),
                                              .globalCredit = n("9005"), .available = n("8.50"),
                                              .retentionCeiling = n("900"), .ceilingBasis = "H"});
  db().stmt("test:owed", "UPDATE DEUDOR SET DeudAdeuda = ? WHERE Nro_deudor = ?").exec(n("9000"), account);
  db().commit();

  MemberCredit c;
  loadMemberCredit(account, c);
  EXPECT_TRUE(c.found);
  EXPECT_EQ(c.availableMonth, n("8.50"));
  EXPECT_EQ(c.availableGlobal, n("5"));
  EXPECT_EQ(c.ceiling, n("900"));
  EXPECT_EQ(c.ceilingBasis, "H");

  CreditClosings k = creditClosings(account, d(10, 3, 2024));
  EXPECT_EQ(k.current, d(20, 3, 2024));
  EXPECT_EQ(k.next, d(20, 4, 2024));
  EXPECT_EQ(retentionReportDate(account, d(10, 3, 2024)), d(31, 1, 2024));
  k = creditClosings(account, d(25, 3, 2024));
  EXPECT_EQ(k.current, d(20, 4, 2024));
  EXPECT_EQ(k.next, d(20, 5, 2024));
  EXPECT_EQ(retentionReportDate(account, d(25, 3, 2024)), d(29, 2, 2024));

  loadMemberCredit(424242, c);
  EXPECT_FALSE(c.found);
  EXPECT_EQ(c.availableGlobal, Decimal(0));
  EXPECT_EQ(c.ceilingBasis, "S");
}

// As the screen opens, one read gives the row and the closing dates, each
// as its own read gives it: for an account with an exception month in
// view, one on a habilitation of its own, one whose habilitation has no
// row and one without a row (which reads its calendar month by month).
TEST_P(MemberCreditDb, OpensWithTheRowAndTheClosingsInOneRead) {
  const int habi = road::makeHabilitation(db(), {.closingDay = 20, .name = "HABILITACION UNO"});
  road::makeClosingException(db(), habi, d(1, 4, 2024), 5);
  const int withException = road::makeMember(db(), {.habilitation = habi, .monthlyCredit = n("3000"),
                                                    .globalCredit = n("9005"), .available = n("8.50"),
                                                    .retentionCeiling = n("900"), .ceilingBasis = "H"});
  db().stmt("test:owed", "UPDATE DEUDOR SET DeudAdeuda = ?, DeudSusp = ? WHERE Nro_deudor = ?")
      .exec(n("9000"), "S", withException);
  const int plain = road::makeMember(db(), {.habilitation = road::makeHabilitation(db(), {.closingDay = 12}),
                                            .ceilingBasis = "N"});
  const int noHabilitation = road::makeMember(db(), {.habilitation = 31337});
  db().commit();
  const struct {
    int account;
    Date today;
    long long statements;
  } cases[] = {{withException, d(10, 3, 2024), 1}, {withException, d(25, 3, 2024), 1}, {plain, d(13, 3, 2024), 1},
               {noHabilitation, d(10, 3, 2024), 1}, {424242, d(10, 3, 2024), 5}};
  for (const auto& c : cases) {
    MemberCredit together;
    CreditClosings closings;
    const long long before = db().statementCount();
    loadMemberCredit(c.account, c.today, together, closings);
    EXPECT_EQ(db().statementCount() - before, c.statements) << c.account << " " << c.today;
    MemberCredit alone;
    loadMemberCredit(c.account, alone);
    const CreditClosings k = creditClosings(c.account, c.today);
    EXPECT_EQ(closings.current, k.current) << c.account << " " << c.today;
    EXPECT_EQ(closings.next, k.next) << c.account << " " << c.today;
    EXPECT_EQ(together.found, alone.found) << c.account;
    EXPECT_EQ(together.account, alone.account) << c.account;
    EXPECT_EQ(together.name, alone.name) << c.account;
    EXPECT_EQ(together.status, alone.status) << c.account;
    EXPECT_EQ(together.ceilingBasis, alone.ceilingBasis) << c.account;
    EXPECT_EQ(together.monthlyCredit, alone.monthlyCredit) << c.account;
    EXPECT_EQ(together.availableMonth, alone.availableMonth) << c.account;
    EXPECT_EQ(together.globalCredit, alone.globalCredit) << c.account;
    EXPECT_EQ(together.owed, alone.owed) << c.account;
    EXPECT_EQ(together.availableGlobal, alone.availableGlobal) << c.account;
    EXPECT_EQ(together.ceiling, alone.ceiling) << c.account;
  }
  MemberCredit c;
  CreditClosings k;
  loadMemberCredit(withException, d(10, 3, 2024), c, k);
  EXPECT_EQ(c.status, "S");
  EXPECT_EQ(c.availableGlobal, n("5"));
  EXPECT_EQ(k.current, d(20, 3, 2024));
  EXPECT_EQ(k.next, d(5, 4, 2024));
}

NAX_DB_TEST_SUITE(MemberCreditDb);

}  // namespace
}  // namespace nax::terminal
