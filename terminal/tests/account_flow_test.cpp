// The twelve-month flow: month labels and month ends, the spread of the
// instalments over the months, the retention totals by letter, the loader
// over stored documents and the unpaid part of the last collected run.
#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"
#include "terminal/account_flow.h"
#include "road/testing/fixtures.h"
#include "terminal/last_collection.h"
#include "terminal/member_status.h"

namespace nax::terminal {
namespace {

Date d(int day, int month, int year) { return Date::ymd(year, month, day); }

TEST(FlowMonths, LabelsAndMonthEndsFollowTheNextClosing) {
  EXPECT_EQ(monthLabel(d(30, 9, 2025)), "SET 2025");
  EXPECT_EQ(monthLabel(d(31, 1, 2024)), "ENE 2024");
  EXPECT_EQ(monthLabel(d(31, 12, 2024)), "DIC 2024");
  const std::vector<Date> ends = flowMonthEnds(d(20, 11, 2024));
  ASSERT_EQ(ends.size(), 12u);
  EXPECT_EQ(ends[0], d(30, 11, 2024));
  EXPECT_EQ(ends[1], d(31, 12, 2024));
  EXPECT_EQ(ends[3], d(28, 2, 2025));  // the day follows each month's end, not the first one's
  EXPECT_EQ(ends[11], d(31, 10, 2025));
}

struct Instalment {
  Date due;
  const char* amount;
  const char* settled;
  const char* type;
};

struct BucketCase {
  const char* what;
  Instalment in;
  int month;  // 0: no month
  const char* overdue;
  const char* current;
  const char* upcoming;
};

class FlowBuckets_ : public ::testing::TestWithParam<BucketCase> {};

// Today 15/03/2024; next closing 20/04/2024, so month 1 is April (and holds
// what is still due in March); current closing 20/03/2024, period end
// 31/03/2024.
TEST_P(FlowBuckets_, PutEachInstalmentInItsMonthAndTotal) {
  const BucketCase& c = GetParam();
  const Date today = d(15, 3, 2024);
  array rows = xarray(10, 17);
  xassign(rows, 1, 1, 3, Decimal(c.in.amount), Decimal(c.in.settled), "FCCRTA", Value(), c.in.type, today,
          c.in.due);
  FlowBuckets b;
  distributeFlow(rows, 1, today, flowMonthEnds(d(20, 4, 2024)), d(31, 3, 2024), b);
  for (int k = 1; k <= 12; ++k) {
    const bool here = k == c.month;
    EXPECT_EQ(b.months.getDecimal(k, 1), here ? Decimal(c.in.amount) : Decimal(0)) << c.what << " month " << k;
    EXPECT_EQ(b.months.getDecimal(k, 2), here ? Decimal(c.in.settled) : Decimal(0)) << c.what << " month " << k;
  }
  EXPECT_EQ(b.overdue, Decimal(c.overdue)) << c.what;
  EXPECT_EQ(b.current, Decimal(c.current)) << c.what;
  EXPECT_EQ(b.upcoming, Decimal(c.upcoming)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FlowBuckets_,
    ::testing::Values(
        BucketCase{"due today: no month, still a total", {d(15, 3, 2024), "100", "0", "J R"}, 0, "100", "0", "0"},
        BucketCase{"due tomorrow falls in month 1", {d(16, 3, 2024), "100", "40", "J R"}, 1, "60", "0", "0"},
        BucketCase{"due on month end 1", {d(30, 4, 2024), "100", "0", "J R"}, 1, "0", "0", "100"},
        BucketCase{"the day after month end 1", {d(1, 5, 2024), "100", "0", "J R"}, 2, "0", "0", "100"},
        BucketCase{"due on month end 12", {d(31, 3, 2025), "100", "0", "J R"}, 12, "0", "0", "100"},
        BucketCase{"after month end 12", {d(1, 4, 2025), "100", "0", "J R"}, 0, "0", "0", "100"},
        BucketCase{"R on the period end is to come", {d(31, 3, 2024), "100", "0", "J R"}, 1, "0", "0", "100"},
        BucketCase{"R the day before is overdue", {d(30, 3, 2024), "100", "0", "J R"}, 1, "100", "0", "0"},
        BucketCase{"$ before the period end is in course", {d(30, 3, 2024), "100", "30", "JR$"}, 1, "0", "70",
                   "0"},
        BucketCase{"$ on the period end counts nowhere", {d(31, 3, 2024), "100", "0", "JR$"}, 1, "0", "0", "0"},
        BucketCase{"another letter counts nowhere", {d(1, 5, 2024), "100", "0", "J N"}, 2, "0", "0", "0"},
        BucketCase{"settled whole: both columns, no total", {d(1, 5, 2024), "100", "100", "J R"}, 2, "0", "0",
                   "0"}));

// The month rows read Disponible as the monthly credit less Ventas plus
// Devoluciones; a month without instalments shows the monthly credit.
TEST(FlowMonths, AvailableIsTheMonthlyCreditLessWhatIsStillOwed) {
  array rows = xarray(10, 17);
  xassign(rows, 1, 1, 3, Decimal("1000"), Decimal("1000"), "FC", Value(), "J R", Date(), d(10, 4, 2024));
  xassign(rows, 2, 1, 3, Decimal("300"), Decimal("0"), "FC", Value(), "J R", Date(), d(11, 4, 2024));
  FlowBuckets b;
  distributeFlow(rows, 2, d(15, 3, 2024), flowMonthEnds(d(20, 4, 2024)), d(31, 3, 2024), b);
  const std::vector<FlowMonth> m = flowMonths(b, Decimal("5000"));
  EXPECT_EQ(m[0].label, "ABR 2024");
  EXPECT_EQ(m[0].sales, Decimal("1300"));
  EXPECT_EQ(m[0].returns, Decimal("1000"));
  EXPECT_EQ(m[0].available, Decimal("4700"));
  EXPECT_EQ(m[1].available, Decimal("5000"));
}

class AccountFlowDb : public nax::testing::DbTest {};

// The loader takes every instalment of the open debit documents with the
// part its payments settled (the instalment a payment names, or else the
// oldest still owed), leaves out closed documents and other
// currencies,
// and the flow reads the unpaid part of the last collected run from its
// last retention row.
TEST_P(AccountFlowDb, LoadsTheInstalmentsAndTheLastCollectedRun) {
  const int habilitation = road::makeHabilitation(db(), {.closingDay = 20});
  const int account = road::makeMember(db(), {.habilitation = habilitation});
  const road::Sale sale = road::postSale(db(), {.account = account, .date = d(5, 3, 2024), .total = Decimal(900),
                                                .instalments = 3, .firstDue = d(10, 4, 2024)});
  const road::DocKey pay = road::postPayment(db(), {.account = account, .date = d(12, 3, 2024), .total = Decimal(400)});
  road::applyPayment(db(), pay, sale, 1, Decimal(300));
  road::applyPayment(db(), pay, sale, 0, Decimal(100));
  // A payment row that names no instalment settles the oldest still owed.
  road::Vencim loose;
  loose.DocuTip = sale.key.type;
  loose.DocuNro = sale.key.number;
  loose.DocuFchVto = d(1, 1, 2024);
  loose.DocuAsoTip = pay.type;
  loose.DocuAsoNro = pay.number;
  loose.VencTipo = "JR$";
  loose.DocuPagado = Decimal(50);
  road::insert(db(), loose);
  road::postSale(db(), {.account = account, .date = d(5, 3, 2024), .total = Decimal(50), .currency = 2,
                        .rate = Decimal(40)});
  const road::Sale closed = road::postSale(db(), {.account = account, .date = d(1, 2, 2024), .total = Decimal(70)});
  road::payInstalments(db(), closed, Decimal(70), d(2, 2, 2024));
  road::makeRetentionRun(db(), {.habilitation = habilitation, .date = d(31, 1, 2024), .collected = d(29, 2, 2024)});
  road::makeRetentionRun(db(), {.habilitation = habilitation, .date = d(29, 2, 2024)});
  road::retainInstalment(db(), {.habilitation = habilitation, .date = d(31, 1, 2024)}, sale, 0, Decimal(300),
                         Decimal(120));
  db().commit();

  array rows;
  int count = -1;
  pvcarga2022(account, 1, " ", d(15, 3, 2024), d(20, 4, 2024), d(15, 3, 2024), rows, count, Decimal("1.22"));
  ASSERT_EQ(count, 3);
  Decimal amounts, settled;
  for (int i = 1; i <= count; ++i) {
    amounts += rows.getDecimal(i, 3);
    settled += rows.getDecimal(i, 4);
    EXPECT_EQ(rows.getText(i, 5), road::kInvoice.substr(0, 6));
  }
  EXPECT_EQ(amounts, Decimal(900));
  EXPECT_EQ(settled, Decimal(450));
  EXPECT_EQ(rows.getDate(1, 9), d(10, 4, 2024));
  EXPECT_EQ(rows.getDecimal(1, 4), Decimal(150));
  EXPECT_EQ(rows.getDecimal(2, 4), Decimal(300));

  AccountFlow flow;
  openAccountFlow(account, d(15, 3, 2024), flow);
  EXPECT_EQ(flow.nextClosing, d(20, 4, 2024));
  EXPECT_EQ(flow.currentPeriodEnd, d(31, 3, 2024));
  EXPECT_EQ(flow.lastCollected, d(31, 1, 2024));
  EXPECT_EQ(flow.unpaid, Decimal(180));
  EXPECT_EQ(flow.buckets.upcoming, Decimal(450));
  EXPECT_TRUE(messages().saw("Cargando Flujo de Cuenta de "));
}

// The flow reads the account's row once: the situation it shows and the
// row of the screen's first showing are what PSitCli and loadFlowAccount
// read, for an active account, a suspended one, one whose habilitation has
// no closing day and one without a row.
TEST_P(AccountFlowDb, ReadsTheAccountsRowWithTheFlow) {
  const int habilitation = road::makeHabilitation(db(), {.closingDay = 20, .name = "HABILITACION UNO"});
  const int active = road::makeMember(db(), {.habilitation = habilitation, .name = "PEREZ, ANA"});
  const int suspended = road::makeMember(db(), {.habilitation = habilitation});
  run("UPDATE DEUDOR SET DeudSusp = ? WHERE Nro_deudor = ?", "S", suspended);
  const int noDay = road::makeHabilitation(db(), {.closingDay = 0});
  const int withoutDay = road::makeMember(db(), {.habilitation = noDay});
  db().commit();
  road::makeRetentionRun(db(), {.habilitation = habilitation, .date = d(31, 1, 2024), .collected = d(29, 2, 2024)});
  const road::Sale sale = road::postSale(db(), {.account = active, .date = d(5, 1, 2024), .total = Decimal(300),
                                                .instalments = 1, .firstDue = d(31, 1, 2024)});
  road::retainInstalment(db(), {.habilitation = habilitation, .date = d(31, 1, 2024)}, sale, 0, Decimal(300),
                         Decimal(100));
  db().commit();
  // The statements of the opening: the VAT rates, the account's row with
  // its calendar, the instalments and the last collected run's rows; an
  // account without a row reads the months of its calendar one by one.
  const struct {
    int account;
    long long statements;
  } cases[] = {{active, 4}, {suspended, 4}, {withoutDay, 4}, {999999, 8}};
  for (const auto& c : cases) {
    const int account = c.account;
    AccountFlow flow;
    const long long before = db().statementCount();
    openAccountFlow(account, d(15, 3, 2024), flow);
    EXPECT_EQ(db().statementCount() - before, c.statements) << account;
    Date collected;
    PGetLastCob(account, collected);
    EXPECT_EQ(flow.lastCollected, collected) << account;
    std::string situation, usable;
    PSitCli(account, situation, usable);
    FlowAccount row;
    const bool found = loadFlowAccount(account, row);
    EXPECT_EQ(flow.situation, situation) << account;
    EXPECT_EQ(flow.found, found) << account;
    EXPECT_EQ(flow.row.name, row.name) << account;
    EXPECT_EQ(flow.row.habilitation, row.habilitation) << account;
    EXPECT_EQ(flow.row.habilitationName, row.habilitationName) << account;
    EXPECT_EQ(flow.row.monthlyCredit, row.monthlyCredit) << account;
    EXPECT_EQ(flow.row.availableGlobal, row.availableGlobal) << account;
  }
  AccountFlow flow;
  openAccountFlow(active, d(15, 3, 2024), flow);
  EXPECT_EQ(flow.row.name, "PEREZ, ANA");
  EXPECT_EQ(flow.row.habilitationName, "HABILITACION UNO");
  EXPECT_EQ(flow.lastCollected, d(31, 1, 2024));
  EXPECT_EQ(flow.unpaid, Decimal(200));
  std::string suspendedText, usable;
  PSitCli(suspended, suspendedText, usable);
  std::string noDayText;
  PSitCli(withoutDay, noDayText, usable);
  EXPECT_NE(suspendedText, flow.situation);
  EXPECT_EQ(noDayText, "HABILITACION SIN CIERRE");
}

NAX_DB_TEST_SUITE(AccountFlowDb);

}  // namespace
}  // namespace nax::terminal
