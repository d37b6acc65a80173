// The change of a member's credit: the grade's bounds, the window moved by
// the monthly credit, the retention ceiling of each basis, the audit lines
// and their order, a balance posted by another station meanwhile, and a
// change cut short after any of its writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/testing/db_fixture.h"
#include "platform/testing/faults.h"
#include "terminal/credit_change.h"
#include "terminal/grade_credit.h"
#include "road/testing/fixtures.h"

namespace nax::terminal {
namespace {

Decimal n(const char* s) { return Decimal(std::string_view(s)); }

// The global credit of a grade: the product held between the bounds, the
// lowest bound tested first.
TEST(GradeCredit, HoldsTheProductBetweenTheBounds) {
  struct Case {
    GradeBounds grade;
    const char* monthly;
    const char* expected;
  } cases[] = {
      {{3, 2000, 5000}, "1000", "3000"}, {{3, 2000, 5000}, "500", "2000"}, {{3, 2000, 5000}, "2000", "5000"},
      {{3, 5000, 2000}, "1000", "5000"}, {{3, 5000, 2000}, "2000", "2000"}, {{0, 2000, 5000}, "1000", "2000"},
      {{3, 0, 99999}, "333.33", "999.99"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gradeCredit(c.grade, n(c.monthly)), n(c.expected)) << c.monthly;
  EXPECT_EQ(gradeCreditAuditText(Decimal(1500)), "Cambio de Credito Global Anterior 1500.00");
  EXPECT_EQ(gradeCreditAuditText(n("-20.5")), "Cambio de Credito Global Anterior -20.50");
}

TEST(CreditChange, AuditAmountsAreTwelveWide) {
  EXPECT_EQ(auditAmount(Decimal(1500)), "     1500.00");
  EXPECT_EQ(auditAmount(Decimal(-500)), "     -500.00");
}

struct ChangeCase {
  const char* what;
  CreditAccount account;
  CreditChangeInput in;
  bool pilu;
  const char* gradeValue;
  const char* window;
  const char* global;
  const char* ceiling;
  std::vector<std::string> lines;
};

class CreditChangeRules : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CreditChangeRules, WorkOutTheValuesAndLines) {
  const ChangeCase& c = GetParam();
  const CreditChangeResult r = workOutCreditChange(c.account, c.in, c.pilu, n(c.gradeValue), "09:30:00");
  EXPECT_EQ(r.window, n(c.window)) << c.what;
  EXPECT_EQ(r.globalCredit, n(c.global)) << c.what;
  EXPECT_EQ(r.ceiling, n(c.ceiling)) << c.what;
  EXPECT_EQ(r.auditLines, c.lines) << c.what;
}

CreditAccount acc(const char* window, const char* monthly, const char* global, const char* ceiling) {
  CreditAccount a;
  a.window = n(window);
  a.monthlyCredit = n(monthly);
  a.globalCredit = n(global);
  a.ceiling = n(ceiling);
  a.gradeCeiling = n("800");
  a.habilitationPct = n("15");
  a.closingPct = 10;
  return a;
}

CreditChangeInput in(const char* monthly, const char* global, const char* creditBasis, const char* ceilingBasis,
                     const char* own) {
  return {n(monthly), n(global), creditBasis, ceilingBasis, n(own)};
}

INSTANTIATE_TEST_SUITE_P(
    Table, CreditChangeRules,
    ::testing::Values(
        ChangeCase{"raise with a positive window", acc("300", "1000", "3000", "100"),
                   in("1200", "3000", "N", "N", "100"), false, "0", "500", "3000", "100",
                   {"Cambio de Crédito Mensual      1000.00 por      1200.00",
                    "CAPM (U)       500.00 Ajuste: 09:30:00  (      300.00)"}},
        ChangeCase{"window changes sign", acc("-500", "1000", "3000", "100"), in("2000", "3000", "N", "N", "100"),
                   false, "0", "500", "3000", "100",
                   {"Cambio de Crédito Mensual      1000.00 por      2000.00",
                    "CAPM (U)       500.00 Cambio de Crédito 09:30:00  (     -500.00)"}},
        ChangeCase{"from 0 is no change of sign", acc("0", "1000", "3000", "100"), in("1100", "3000", "N", "N", "100"),
                   false, "0", "100", "3000", "100",
                   {"Cambio de Crédito Mensual      1000.00 por      1100.00",
                    "CAPM (U)       100.00 Ajuste: 09:30:00  (        0.00)"}},
        ChangeCase{"to 0 is no change of sign", acc("200", "1000", "3000", "100"), in("800", "3000", "N", "N", "100"),
                   false, "0", "0", "3000", "100",
                   {"Cambio de Crédito Mensual      1000.00 por       800.00",
                    "CAPM (U)         0.00 Ajuste: 09:30:00  (      200.00)"}},
        ChangeCase{"unchanged monthly keeps the global given", acc("300", "1000", "3000", "100"),
                   in("1000", "4500", "S", "N", "100"), false, "9999", "300", "4500", "100", {}},
        ChangeCase{"grade credit with its line", acc("300", "1000", "3000", "800"), in("1500", "3000", "S", "S", "0"),
                   false, "4500", "800", "4500", "800",
                   {"Cambio de Crédito Mensual      1000.00 por      1500.00",
                    "CAPM (U)       800.00 Ajuste: 09:30:00  (      300.00)", "Cambio de Credito Global Anterior 3000.00"}},
        ChangeCase{"PILU recomputes with N and keeps the S ceiling", acc("300", "1000", "3000", "250"),
                   in("1500", "3000", "N", "S", "0"), true, "4500", "800", "4500", "250",
                   {"Cambio de Crédito Mensual      1000.00 por      1500.00",
                    "CAPM (U)       800.00 Ajuste: 09:30:00  (      300.00)", "Cambio de Credito Global Anterior 3000.00"}},
        ChangeCase{"own ceiling of 0", acc("300", "1000", "3000", "250"), in("1000", "3000", "N", "N", "0"), false, "0",
                   "300", "3000", "0", {"Tope de Retención de:       250.00 a         0.00"}},
        ChangeCase{"habilitation percentage unrounded", acc("300", "1234.56", "3000", "185.18"),
                   in("1234.56", "3000", "N", "H", "0"), false, "0", "300", "3000", "185.184",
                   {"Tope de Retención de:       185.18 a       185.18"}},
        ChangeCase{"closing percentage of the new monthly credit", acc("300", "1000", "3000", "100"),
                   in("1000", "3000", "N", "C", "0"), false, "0", "300", "3000", "100", {}},
        ChangeCase{"unknown basis takes the amount", acc("300", "1000", "3000", "100"), in("1000", "3000", "N", "Z", "75"),
                   false, "0", "300", "3000", "75", {"Tope de Retención de:       100.00 a        75.00"}},
        ChangeCase{"repeating every value writes nothing", acc("300", "1000", "3000", "800"),
                   in("1000", "3000", "S", "S", "0"), false, "0", "300", "3000", "800", {}}));

class CreditChangeDb : public nax::testing::DbTest {
 protected:
  struct Row {
    Decimal window, monthly, global, ceiling;
    std::string creditBasis, ceilingBasis;
    DateTime stamp;
  };
  Row row(int account) {
    auto& q = db().stmt("test:row",
                        "SELECT DeudWindow, DeudWindMN, DeudCredMN, DeudAdeuCa, DeudCredxG, DeudTRetxG, DeudTimeSt "
                        "FROM DEUDOR WHERE Nro_deudor = ?");
    EXPECT_EQ(q.exec(account), db::kOk);
    return {q.d(0), q.d(1), q.d(2), q.d(3), q.s(4), q.s(5), q.timestamp(6)};
  }
  std::vector<std::string> lines(int account) {
    std::vector<std::string> out;
    auto& q = db().stmt("test:lines", "SELECT Deu_texto FROM DEULIN WHERE Nro_deudor = ? ORDER BY Deu_linea");
    for (int rc = q.exec(account); rc == db::kOk; rc = q.next()) out.push_back(q.s(0));
    return out;
  }
  // A member of grade 7 (global credit 3 times the monthly, 2000 to 5000;
  // retention ceiling 800 in area 1); the habilitation and the grade are
  // made with the first one.
  int member(const char* window = "300") {
    if (habilitation_ == 0) {
      habilitation_ = road::makeHabilitation(db(), {.closingCeilingPct = 10, .ceilingPct = n("15"), .area = 1});
      road::makeGrade(db(), 7, 3, 2000, 5000);
      road::makeAreaCeiling(db(), 1, 7, n("800"));
    }
    const int account = road::makeMember(db(), {.habilitation = habilitation_, .monthlyCredit = n("1000"),
                                                .globalCredit = n("3000"), .available = n(window),
                                                .retentionCeiling = n("250"), .grade = 7});
    db().commit();
    return account;
  }
  int habilitation_ = 0;
};

// The whole change on the account row: the values stored (ceiling with two
// decimals), the time stamp and the audit lines in their order.
TEST_P(CreditChangeDb, StoresTheChangeWithItsLinesAndTheGradeBounds) {
  Clock::setFixed({Date::ymd(2024, 3, 10), 9, 30, 0});
  const int account = member();
  Decimal ceiling = n("999");
  PvrkCreCl(account, n("1200"), n("3000"), "S", "S", ceiling);
  EXPECT_EQ(ceiling, n("800"));
  Row r = row(account);
  EXPECT_EQ(r.window, n("500"));
  EXPECT_EQ(r.monthly, n("1200"));
  EXPECT_EQ(r.global, n("3600"));
  EXPECT_EQ(r.ceiling, n("800"));
  EXPECT_EQ(r.creditBasis, "S");
  EXPECT_EQ(r.ceilingBasis, "S");
  EXPECT_EQ(r.stamp.date, Date::ymd(2024, 3, 10));
  EXPECT_EQ(r.stamp.hour, 9);
  EXPECT_EQ(lines(account), (std::vector<std::string>{
                                "Cambio de Crédito Mensual      1000.00 por      1200.00",
                                "CAPM (U)       500.00 Ajuste: 09:30:00  (      300.00)",
                                "Cambio de Credito Global Anterior 3000.00",
                                "Tope de Retención de:       250.00 a       800.00"}));

  // Raised above the grade's bound: the global credit stops at 5000.
  PvrkCreCl(account, n("2000"), n("3600"), "S", "S", ceiling);
  EXPECT_EQ(row(account).global, n("5000"));

  // The habilitation's 15 % of 1234.56 is 185.184, stored as 185.18; the
  // same change again still differs before rounding and writes its line.
  const size_t before = lines(account).size();
  PvrkCreCl(account, n("1234.56"), n("5000"), "N", "H", ceiling);
  EXPECT_EQ(ceiling, n("185.184"));
  EXPECT_EQ(row(account).ceiling, n("185.18"));
  PvrkCreCl(account, n("1234.56"), n("5000"), "N", "H", ceiling);
  const std::vector<std::string> l = lines(account);
  EXPECT_EQ(l.back(), "Tope de Retención de:       185.18 a       185.18");
  EXPECT_EQ(l.size(), before + 4);  // monthly, window, ceiling; then the ceiling again
}

// An account without a row writes nothing and keeps the ceiling given; a
// later time stamp is kept.
TEST_P(CreditChangeDb, LeavesMissingAccountsAndLaterStampsAlone) {
  Decimal ceiling = n("42");
  PvrkCreCl(555555, n("1200"), n("3000"), "N", "N", ceiling);
  EXPECT_EQ(ceiling, n("42"));
  EXPECT_TRUE(lines(555555).empty());

  const int account = member();
  auto& st = db().stmt("test:stamp", "UPDATE DEUDOR SET DeudTimeSt = ? WHERE Nro_deudor = ?");
  st.exec(DateTime{Date::ymd(2030, 1, 1), 8, 0, 0}, account);
  db().commit();
  Clock::setFixed({Date::ymd(2024, 3, 10), 9, 30, 0});
  PvrkCreCl(account, n("1000"), n("3000"), "N", "N", ceiling);
  EXPECT_EQ(row(account).stamp.date, Date::ymd(2030, 1, 1));
  EXPECT_EQ(row(account).ceiling, n("42"));
}

// The account's update fails (here a test-only trigger makes the engine
// refuse it as a missing table): no audit line tells of a change that was
// not made, the ceiling given stays and the person is told.
TEST_P(CreditChangeDb, AChangeThatWasNotStoredWritesNoAuditLine) {
  const int account = member();
  refuseWrites("DEUDOR", "UPDATE");
  ASSERT_EQ(db().commit(), db::kOk);
  Decimal ceiling = n("99");
  PvrkCreCl(account, n("1200"), n("3000"), "N", "N", ceiling);
  EXPECT_EQ(ceiling, n("99"));
  EXPECT_TRUE(lines(account).empty());
  EXPECT_EQ(row(account).monthly, n("1000"));
  EXPECT_EQ(row(account).window, n("300"));
  EXPECT_FALSE(db().inTransaction()) << "the lock ended";
  EXPECT_FALSE(messages().texts("error").empty()) << "the failure was shown";
}

// Another station posts a sale's balance (window down by 100) while the
// change of credit runs: whichever comes first, both stay.
TEST_P(CreditChangeDb, KeepsABalancePostedByAnotherStation) {
  const int account = member("300");
  auto other = openStation("CAJA02");
  db::Connection& cash = *other->conn;
  auto& lock = cash.stmt("test:lock", "SELECT DeudWindow FROM DEUDOR WHERE Nro_deudor = ? FOR UPDATE");
  auto& post = cash.stmt("test:post", "UPDATE DEUDOR SET DeudWindow = DeudWindow - ? WHERE Nro_deudor = ?");

  // The cash desk holds the row when the change starts, and posts after.
  ASSERT_EQ(lock.tryExec(account), db::kOk);
  ASSERT_EQ(post.tryExec(Decimal(100), account), db::kOk);
  std::thread desk([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    cash.commit();
  });
  Decimal ceiling = n("250");
  PvrkCreCl(account, n("1200"), n("3000"), "N", "N", ceiling);
  desk.join();
  EXPECT_EQ(row(account).window, n("400"));  // 300 - 100 + 200

  // The cash desk tries while the change writes its lines and commits.
  std::atomic<bool> posted{false};
  std::thread desk2([&] {
    while (!posted) {
      if (lock.tryExec(account) == db::kOk && post.tryExec(Decimal(100), account) == db::kOk &&
          cash.commit() == db::kOk)
        posted = true;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  PvrkCreCl(account, n("1500"), n("3000"), "S", "C", ceiling);
  desk2.join();
  EXPECT_EQ(row(account).window, n("600"));  // 400 - 100 + 300
}

// A station whose process dies at the box of the first statement the
// engine refuses: the way a test stops a change of credit where a refusal
// is told. A box shown while the connection holds work ends the process
// with code 5 instead.
class DyingMessages : public HeadlessMessages {
 public:
  void error(const std::string&, const std::string&) override {
    if (nax::holdsPendingWork()) ::_exit(5);
    ::kill(::getpid(), SIGKILL);
  }
};

// A change of credit stopped after each of its writes in turn, the write
// after it refused (the procedure goes on) or the station's process killed
// at that refusal's box: the credit, the window, the global credit and the
// ceiling are all as before or all as after, never some of each, and no
// audit line tells of a change that is not stored. The change writes the
// account, then for each of its four audit lines the line counter and the
// line, each line committing what is pending; a refusal's box comes after
// that commit.
TEST_P(CreditChangeDb, AChangeStoppedAfterAnyWriteIsWholeOrNotAtAll) {
  Clock::setFixed({Date::ymd(2024, 3, 10), 9, 30, 0});
  // The writes, in their order: the write refused, on the account's rows.
  struct Write {
    std::string table, event, when;
  };
  std::vector<Write> writes = {{"DEUDOR", "UPDATE OF DeudWindMN", ""}};
  for (const char* k : {"1", "2", "3", "4"}) {
    writes.push_back({"DEUDOR", "UPDATE OF Deu_ult_li", std::string("NEW.Deu_ult_li = ") + k});
    writes.push_back({"DEULIN", "INSERT", std::string("NEW.Deu_linea = ") + k});
  }

  const Row before{n("300"), n("1000"), n("3000"), n("250"), "", "", {}};
  const Row after{n("500"), n("1200"), n("3600"), n("800"), "", "", {}};
  auto whole = [&](const Row& r, const Row& x) {
    return r.window == x.window && r.monthly == x.monthly && r.global == x.global && r.ceiling == x.ceiling;
  };

  for (bool killed : {false, true}) {
    for (size_t i = 0; i < writes.size(); ++i) {
      const Write& c = writes[i];
      const int account = member();
      SCOPED_TRACE(std::string(killed ? "killed at " : "refused ") + c.table + " " + c.event + " " + c.when);
      refuseWrites(c.table, c.event,
                   "NEW.Nro_deudor = " + std::to_string(account) + (c.when.empty() ? "" : " AND " + c.when));
      ASSERT_EQ(db().commit(), db::kOk);

      if (!killed) {
        Decimal ceiling = n("250");
        PvrkCreCl(account, n("1200"), n("3000"), "S", "S", ceiling);
      } else {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          // The child's own connection and session; the parent's stay
          // untouched.
          auto conn = database().connect();
          DyingMessages dying;
          Session s;
          s.connection = conn.get();
          s.messages = &dying;
          s.settings.set("station", nax::testing::kTestStation);
          ScopedSession scope(s);
          Decimal ceiling = n("250");
          PvrkCreCl(account, n("1200"), n("3000"), "S", "S", ceiling);
          ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the station died at the refused write's box, shown with nothing held";
      }

      const Row r = row(account);
      const bool old = whole(r, before), done = whole(r, after);
      EXPECT_TRUE(old || done) << "window " << r.window.str(2) << ", monthly " << r.monthly.str(2) << ", global "
                               << r.global.str(2) << ", ceiling " << r.ceiling.str(2);
      if (old) { EXPECT_TRUE(lines(account).empty()) << "an audit line of a change not stored"; }
      // Killed at the box of the account's refused update, the change is
      // not stored; at the box of a refused line's write it is, committed
      // by that line before its box came.
      if (killed) { EXPECT_EQ(done, i >= 1); }
    }
  }
}

// The engine refusing any statement of the change of credit with a 105
// (a missing DEULIN, GRADOS, ...) or a 500: the change is whole or not at
// all and no audit line tells of a change not stored; a change worked out
// from a refused read (the habilitation, the grade, the site) is not
// stored; and the refusal is told once, after the change's commit or
// rollback (a box shown with work pending fails the test), never lost.
TEST_P(CreditChangeDb, ARefusalAtAnyStatementIsToldOnceNothingIsHeld) {
  Clock::setFixed({Date::ymd(2024, 3, 10), 9, 30, 0});
  int account = 0;
  size_t updateStep = 0;  // the account's update among the steps, from 1
  nax::testing::EachStepFailing chain = nax::testing::refusingEachStatement();
  chain.prepare = [&] { account = member(); };
  chain.run = [&] {
    Decimal ceiling = n("250");
    PvrkCreCl(account, n("1200"), n("3000"), "S", "S", ceiling);
    EXPECT_FALSE(db::Default().inTransaction()) << "the change left work pending";
    if (updateStep > 0) return;
    // The clean run: where the account's update comes among the steps.
    size_t k = 0;
    for (const nax::testing::SeenStep& s : static_cast<nax::testing::FaultPlan*>(db::Default().stepHook())->seen())
      if (chain.steps.matches(db::Step{s.id, "", s.kind, s.table, false}) && ++k && s.id == "PvrkCreCl:4") {
        updateStep = k;
        break;
      }
  };
  chain.check = [&](const nax::testing::FaultRound& round) {
    SCOPED_TRACE(round.what());
    const Row r = row(account);
    const bool old = r.monthly == n("1000") && r.window == n("300") && r.global == n("3000") && r.ceiling == n("250");
    const bool done = r.monthly == n("1200") && r.window == n("500") && r.global == n("3600") && r.ceiling == n("800");
    EXPECT_TRUE(old || done) << "window " << r.window.str(2) << ", global " << r.global.str(2);
    if (old) { EXPECT_TRUE(lines(account).empty()) << "an audit line of a change not stored"; }
    if (round.step == 0) return;
    EXPECT_EQ(done, static_cast<size_t>(round.step) > updateStep);
    EXPECT_EQ(nax::testing::refusalsTold(round), 1) << "the refusal told once";
  };
  failEachStepInTurn(chain);
  EXPECT_GT(updateStep, 0u);
}

NAX_DB_TEST_SUITE(CreditChangeDb);

}  // namespace
}  // namespace nax::terminal
