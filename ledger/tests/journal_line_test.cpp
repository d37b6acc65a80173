// The line writer: three amounts per line, rounded and never negative, the
// entry's totals and line counter, merges of summarised entries, the lock
// date's audit, and the monthly balance of the account, all committed with
// the line.
#include "ledger/journal_line.h"

#include <sstream>
#include <thread>

#include "ledger/testing/ledger_fixtures.h"
#include "platform/testing/faults.h"

namespace nax::ledger {
namespace {

using nax::testing::FaultPlan;
using testing::n;

const Date kMarch5 = Date::ymd(2026, 3, 5);
const Decimal kPesos = n("11101"), kDollars = n("11201");

// One call's arguments, with the defaults of a plain national line.
struct Post {
  int entry = 12;
  Decimal account = kPesos;
  Decimal amount = 0;
  Date rateDate = kMarch5;
  int currency = 1;
  std::string side = "D";
  std::string text = "Texto";
  std::string voucher = "FCCR    345";
  int branch = 3;
  std::string folderType;
  int folderNumber = 0, sector = 0, section = 0;
  std::string form;
  Decimal kn = 0, kd = 0, ko = 0;
  int other = 0;
  int operator()() const {
    return PGrLiNew(entry, account, amount, rateDate, currency, side, text, voucher, branch, folderType, folderNumber, sector,
             section, form, kn, kd, ko, other);
  }
};

class LineWriter : public testing::LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    dollarRate(Date::ymd(2026, 2, 1), Decimal(40));
    group(1, 1);
    group(2, 2);
    account(kPesos, 1);
    account(kDollars, 2);
    header(12, kMarch5, 3, 5, 3, "V");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  Post post(const Decimal& amount) {
    Post p;
    p.amount = amount;
    return p;
  }
};

// Each case is one call into a fresh entry; the amounts as stored.
TEST_P(LineWriter, TurnsTheCallIntoThreeAmounts) {
  struct Case {
    const char* what;
    Post p;
    const char* side;
    const char* mn;
    const char* me;
    const char* us;
    const char* accrual;
  };
  auto make = [](auto&& edit) {
    Post p;
    edit(p);
    return p;
  };
  const Case cases[] = {
      {"negative swaps the side", make([](Post& p) { p.amount = -100; }), "H", "100", "0", "2.5", ""},
      {"negative on a blank side is a debit", make([](Post& p) { p.amount = -100; p.side = ""; }), "D", "100", "0", "2.5", ""},
      {"a blank side stays and counts as credit", make([](Post& p) { p.amount = 100; p.side = ""; }), "", "100", "0", "2.5", ""},
      {"dollars on a national account", make([](Post& p) { p.amount = n("10.005"); p.currency = 2; }), "D", "400.2", "0", "10.01", ""},
      {"pesos on a dollar account", make([](Post& p) { p.amount = 401; p.account = kDollars; }), "D", "401", "10.03", "10.03", ""},
      {"known amounts of a cost line", make([](Post& p) { p.account = kDollars; p.kn = 120; p.kd = 3; p.ko = 3; p.other = 2; }), "D", "120", "3", "3", ""},
      {"known national 0 converts the amount 0", make([](Post& p) { p.kd = 5; p.other = 2; }), "D", "0", "0", "0", ""},
      {"code 90 ignores the known amounts and marks the line", make([](Post& p) { p.amount = 80; p.kn = 999; p.kd = 9; p.other = 90; }), "D", "80", "0", "2", "A"},
      {"no rate in 60 days converts to 0", make([](Post& p) { p.amount = 80; p.rateDate = Date::ymd(2025, 12, 1); }), "D", "80", "0", "0", ""},
  };
  int entryNo = 100;
  for (const Case& c : cases) {
    header(++entryNo, kMarch5, 3, 5, 3, "V");
    Post p = c.p;
    p.entry = entryNo;
    p();
    auto l = lines(entryNo);
    ASSERT_EQ(l.size(), 1u) << c.what;
    EXPECT_EQ(l[0].side, c.side) << c.what;
    EXPECT_EQ(l[0].mn, n(c.mn)) << c.what;
    EXPECT_EQ(l[0].me, n(c.me)) << c.what;
    EXPECT_EQ(l[0].us, n(c.us)) << c.what;
    EXPECT_EQ(l[0].accrual, c.accrual) << c.what;
    EXPECT_EQ(l[0].number, 1);
    EXPECT_EQ(entry(entryNo).lastLine, 1);
    expectTotalsMatchLines(entryNo, false);
  }
  expectBalancesMatchLines();
}

// Every amount 0: nothing at all, even with code 90.
TEST_P(LineWriter, WritesNothingForZero) {
  Post p = post(0);
  p.other = 90;
  p();
  EXPECT_TRUE(lines(12).empty());
  EXPECT_EQ(entry(12).lastLine, 0);
  EXPECT_TRUE(audit().empty());
}

// The line's own columns: texts cut by characters, the branch capped at
// 99 (the header keeps its own), the entry date on the line.
TEST_P(LineWriter, StoresTheLinesColumns) {
  Post p = post(50);
  p.text = "Café molido de Colombia en grano tostado";
  p.voucher = "FCCR    345     77 123 y más";
  p.branch = 150;
  p.folderType = "CEXP";
  p.folderNumber = 9;
  p.sector = 4;
  p.section = 6;
  p();
  auto l = lines(12);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].text, "Café molido de Colombia en gra");
  EXPECT_EQ(l[0].voucher, "FCCR    345     77 123");
  EXPECT_EQ(l[0].branch, 99);
  EXPECT_EQ(l[0].entryDate, kMarch5);
  EXPECT_EQ(l[0].folderType, "CEXP");
  EXPECT_EQ(l[0].folderNumber, 9);
  EXPECT_EQ(l[0].sector, 4);
  EXPECT_EQ(l[0].section, 6);
  EXPECT_EQ(entry(12).branch, 3);
  EXPECT_TRUE(balance(kPesos, Date::ymd(2026, 3, 31), 99).found);
}

// A rate date in another month moves to the entry date, except in entries
// of kind "D"; the conversion used the rates of the rate date either way,
// and the monthly balance is the entry's month.
TEST_P(LineWriter, ARateDateOfAnotherMonthIsTheEntryDate) {
  run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (2, ?, ?, ?, ?)",
      Date::ymd(2026, 4, 1), Decimal(50), Decimal(50), Decimal(50));
  header(20, Date::ymd(2026, 4, 2), 3, 5, 3, "V");
  header(21, Date::ymd(2026, 4, 2), 3, 5, 3, "D");
  for (int e : {20, 21}) {
    Post p = post(400);
    p.entry = e;
    p.rateDate = Date::ymd(2026, 3, 31);
    p();
  }
  EXPECT_EQ(lines(20)[0].rateDate, Date::ymd(2026, 4, 2));
  EXPECT_EQ(lines(21)[0].rateDate, Date::ymd(2026, 3, 31));
  EXPECT_EQ(lines(20)[0].us, Decimal(10)) << "the rate of 31 March";
  EXPECT_EQ(balance(kPesos, Date::ymd(2026, 4, 30), 3).mnD, Decimal(800));
  EXPECT_FALSE(balance(kPesos, Date::ymd(2026, 3, 31), 3).found);
}

// Form "R": a line equal in side, account, rate date, branch, folder,
// sector and section takes the amounts, its text and voucher go blank;
// a blank folder type matches any; account 0 never merges.
TEST_P(LineWriter, SummarisedEntriesMergeEqualLines) {
  auto r = [&](const Decimal& amount, auto&& edit) {
    Post p = post(amount);
    p.form = "R";
    p.folderType = "CEXP";
    p.folderNumber = 4;
    edit(p);
    p();
  };
  auto same = [](Post&) {};
  r(100, same);                                              // line 1
  r(20, [](Post& p) { p.text = "otro texto"; p.voucher = "X"; p.other = 90; });  // merges into 1
  r(5, [](Post& p) { p.folderType = ""; });                  // merges into 1
  r(7, [](Post& p) { p.side = "H"; });                        // line 2
  r(9, [](Post& p) { p.sector = 1; });                        // line 3
  r(11, [](Post& p) { p.folderNumber = 5; });                 // line 4
  r(13, [](Post& p) { p.account = 0; });                      // line 5
  r(15, [](Post& p) { p.account = 0; });                      // line 6
  r(17, [](Post& p) { p.rateDate = Date::ymd(2026, 3, 6); }); // line 7
  auto l = lines(12);
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[0].mn, Decimal(125));
  EXPECT_EQ(l[0].text, "");
  EXPECT_EQ(l[0].voucher, "");
  EXPECT_EQ(l[0].accrual, "") << "the stored line keeps its mark";
  EXPECT_EQ(l[4].account, Decimal(0));
  EXPECT_EQ(l[5].account, Decimal(0));
  EXPECT_EQ(entry(12).lastLine, 7);
  EXPECT_EQ(entry(12).debitMn, Decimal(100 + 20 + 5 + 9 + 11 + 13 + 15 + 17));
  expectTotalsMatchLines(12, false);
  expectBalancesMatchLines();
  EXPECT_EQ(audit(), (std::vector<std::string>{"Null A:12 I:   0.00 F:05/03/26 S:3",
                                               "Null A:12 I:   0.00 F:05/03/26 S:3"}));
}

// Lines of an entry dated before the lock date are written and recorded;
// the lock date itself and an empty lock date lock nothing.
TEST_P(LineWriter, LinesBeforeTheLockDateAreRecorded) {
  run("UPDATE CABAST SET Cult_numer = 2 WHERE Nro_asient = 12");
  struct Case { Date lock; bool recorded; };
  for (const Case& c : {Case{kMarch5, false}, Case{Date(), false}, Case{kMarch5.addDays(1), true}}) {
    lockDate(c.lock);
    ASSERT_EQ(db().commit(), db::kOk);
    const auto before = audit().size();
    post(10)();
    const auto after = audit();
    EXPECT_EQ(after.size(), before + (c.recorded ? 1 : 0)) << c.lock;
    if (c.recorded) { EXPECT_EQ(after.back(), "Violación de Bloqueo Asto. 12 Lin. 5"); }
  }
  EXPECT_EQ(lines(12).size(), 3u);
  // A merged line is recorded with its own number.
  Post p = post(10);
  p.form = "R";
  p();
  EXPECT_EQ(audit().back(), "Violación de Bloqueo Asto. 12 Lin. 3");
}

// Lines without account, entry date or branch leave the monthly balances
// alone and are recorded; a line of an entry without header is not
// written at all.
TEST_P(LineWriter, LinesWithoutABalanceAreRecorded) {
  Post p = post(10);
  p.account = 0;
  p();
  p.account = kPesos;
  p.branch = 0;
  p();
  header(13, Date(), 3, 5, 3, "V");
  p.entry = 13;
  p.branch = 3;
  p();
  p.entry = 404;
  p();
  p();
  EXPECT_EQ(audit(), (std::vector<std::string>{"Null A:12 I:   0.00 F:05/03/26 S:3", "Null A:12 I:11101.00 F:05/03/26 S:0",
                                               "Null A:13 I:11101.00 F:  /  /   S:3", "Null A:404 I:11101.00 F:  /  /   S:3",
                                               "Null A:404 I:11101.00 F:  /  /   S:3"}));
  EXPECT_EQ(lines(12).size(), 2u);
  EXPECT_EQ(lines(13).size(), 1u);
  EXPECT_TRUE(lines(404).empty()) << "no orphaned lines";
  expectTotalsMatchLines(12, false);
  expectBalancesMatchLines();
}

// The first line of an account in a month at a branch creates its balance
// with the other side 0; later lines add to their side.
TEST_P(LineWriter, KeepsTheMonthlyBalance) {
  post(100)();
  const Date monthEnd = Date::ymd(2026, 3, 31);
  auto b = balance(kPesos, monthEnd, 3);
  ASSERT_TRUE(b.found);
  EXPECT_EQ(b.mnD, Decimal(100));
  EXPECT_EQ(b.mnC, Decimal(0));
  EXPECT_EQ(b.usD, n("2.5"));
  Post h = post(40);
  h.side = "H";
  h();
  Post d = post(400);
  d.account = kDollars;
  d();
  b = balance(kPesos, monthEnd, 3);
  EXPECT_EQ(b.mnC, Decimal(40));
  EXPECT_EQ(b.usC, Decimal(1));
  EXPECT_EQ(balance(kDollars, monthEnd, 3).meD, Decimal(10));
  expectBalancesMatchLines();
}

// The next line number is past the counter and past any line stored
// beyond it; the counter records it.
TEST_P(LineWriter, NumbersLinesAfterTheCounterAndTheLinesBeyondIt) {
  struct Case { int counter; int lastStored; int expected; };
  for (const Case& c : {Case{5, 5, 6}, Case{5, 9, 10}, Case{0, 0, 1}}) {
    run("DELETE FROM LINAST");
    run("UPDATE CABAST SET Cult_numer = ? WHERE Nro_asient = 12", c.counter);
    for (int i = 1; i <= c.lastStored; ++i)
      run("INSERT INTO LINAST (Nro_asient, Nro_renglo, Cod_imputa, Debe_haber, Imp_mn) VALUES (12, ?, 0, 'D', 0)", i);
    int line = -1;
    PSumRAs(12, line);
    EXPECT_EQ(line, c.expected);
    EXPECT_EQ(entry(12).lastLine, c.expected);
  }
  int line = 77;
  PSumRAs(404, line);
  EXPECT_EQ(line, 77) << "no header: the number stays";
}

TEST_P(LineWriter, TheLockDateOrWhatWasPassed) {
  Date d = Date::ymd(2020, 1, 1);
  PFecBloq(d);
  EXPECT_EQ(d, Date::ymd(2020, 1, 1)) << "no CONPRE row";
  lockDate(Date::ymd(2026, 2, 28));
  PFecBloq(d);
  EXPECT_EQ(d, Date::ymd(2026, 2, 28));
}

// Another station writes into the same entry while this one waits for its
// header: each line has its own number and the totals hold both.
TEST_P(LineWriter, TwoStationsInOneEntry) {
  auto other = openStation("CAJA02");
  db::Connection& desk = *other->conn;
  auto& lock = desk.stmt("t:lock", "SELECT Cult_numer FROM CABAST WHERE Nro_asient = 12 FOR UPDATE");
  auto& count = desk.stmt("t:count", "UPDATE CABAST SET Cult_numer = 1, Tmn_debe = Tmn_debe + ? WHERE Nro_asient = 12");
  auto& line = desk.stmt("t:line",
                         "INSERT INTO LINAST (Nro_asient, Nro_renglo, Cod_imputa, Debe_haber, Imp_mn, Imp_me, Dol_ajusta, "
                         "FechaAsien, RengSucu) VALUES (12, 1, ?, 'D', ?, 0, 0, ?, 3)");
  ASSERT_EQ(lock.tryExec(), db::kOk);
  lock.close();
  ASSERT_EQ(count.tryExec(Decimal(30)), db::kOk);
  ASSERT_EQ(line.tryExec(n("99999"), Decimal(30), kMarch5), db::kOk);
  std::thread later = commitLater(desk);
  post(10)();
  later.join();
  auto l = lines(12);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[1].number, 2);
  EXPECT_EQ(entry(12).debitMn, Decimal(40));
  EXPECT_EQ(entry(12).lastLine, 2);
}

// Another station creates the month's first balance row of the account
// while this one posts: its amount is added to that row, not lost.
TEST_P(LineWriter, TwoStationsOpenTheSameMonthlyBalance) {
  auto other = openStation("CAJA02");
  db::Connection& desk = *other->conn;
  auto& first = desk.stmt("t:first",
                          "INSERT INTO COSAME (Cod_imputa, RubFecha, SucuCod, RubMnD, RubMnC, RubMeD, RubMeC, RubDaD, "
                          "RubDaC, RubIPMD, RubIPMC, RubIPMH, RubMhD, RubMhC) "
                          "VALUES (?, ?, 3, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
  ASSERT_EQ(first.tryExec(kPesos, Date::ymd(2026, 3, 31), Decimal(30)), db::kOk);
  std::thread later = commitLater(desk);
  post(10)();
  later.join();
  const auto b = balance(kPesos, Date::ymd(2026, 3, 31), 3);
  EXPECT_EQ(b.mnD, Decimal(40));
  EXPECT_EQ(b.usD, n("0.25"));
}

// A header held by another station beyond the wait is no missing header:
// the line is not written, nothing is recorded as "Null A:" and the caller
// hears 103. Once with the real lock (this station holds nothing and its
// person presses Esc), then for a station whose own work is given up.
TEST_P(LineWriter, AHeaderNotGrantedIsNoMissingHeader) {
  auto other = openStation("CAJA02");
  auto& lock = other->conn->stmt("t:lock", "SELECT Cult_numer FROM CABAST WHERE Nro_asient = 12 FOR UPDATE");
  ASSERT_EQ(lock.tryExec(), db::kOk);
  lock.close();
  messages().cancelAfter(0);
  EXPECT_EQ(post(10)(), db::kLocked);
  other->conn->rollback();
  FaultPlan plan;
  plan.fail(1, db::Fault::LockNotGranted, {.kinds = nax::testing::Steps::kLocks, .id = "PGrLiNew:1"});
  db().setStepHook(&plan);
  run("UPDATE CABAST SET Cult_numer = 0 WHERE Nro_asient = 12");  // work of this station's own
  EXPECT_EQ(post(20)(), db::kLocked);
  db().setStepHook(nullptr);
  EXPECT_TRUE(messages().saw(db::kWorkGivenUpText));
  EXPECT_TRUE(lines(12).empty());
  EXPECT_TRUE(audit().empty()) << "no \"Null A:\" for a header that is there";
  EXPECT_EQ(entry(12).debitMn, Decimal(0));
}

// Each write and lock of a line failing in turn, as an engine error, a
// refused write and a lock not granted: the line stands whole (totals,
// number, line, balance) and is answered 0, or nothing of it stands and
// the failure is answered. A new line and a line merged into its equal.
TEST_P(LineWriter, EachStepOfALineFailingInTurnLeavesAllOrNothing) {
  for (const bool merge : {false, true}) {
    SCOPED_TRACE(merge ? "merged" : "new line");
    int entryNo = merge ? 500 : 200, rc = -1;
    auto chain = testing::postingStepsFailing(false);
    Post p = post(10);
    p.form = merge ? "R" : "";
    // Each run in a month of its own, so that each opens its balance row
    // and every run goes through the same steps.
    chain.prepare = [&] {
      ++entryNo;
      header(entryNo, kMarch5.addMonths(entryNo % 100), 3, 5, 3, "V");
      if (merge) {
        Post first = p;
        first.entry = entryNo;
        ASSERT_EQ(first(), db::kOk);
      }
      ASSERT_EQ(db().commit(), db::kOk);
      rc = -1;
    };
    chain.run = [&] {
      Post line = p;
      line.entry = entryNo;
      rc = line();
    };
    chain.check = [&](const nax::testing::FaultRound& r) {
      SCOPED_TRACE(r.what());
      const auto l = lines(entryNo);
      const bool done = !r.ended && rc == db::kOk;
      if (r.step == 0) { EXPECT_TRUE(done); }
      if (merge) {
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].mn, done ? Decimal(20) : Decimal(10));
      } else {
        EXPECT_EQ(l.size(), done ? 1u : 0u);
      }
      expectTotalsMatchLines(entryNo, false);
      expectBalancesMatchLines();
      EXPECT_TRUE(audit().empty());
    };
    failEachStepInTurn(chain);
  }
}

NAX_DB_TEST_SUITE(LineWriter);

// A posting's lines as one text per entry, its totals and counter, and the
// balances and audit lines, to compare two runs.
std::string lineText(const testing::LineRow& l) {
  std::ostringstream o;
  o << l.number << " " << l.account << " " << l.side << " " << l.mn << " " << l.me << " " << l.us << " "
    << l.rateDate << " " << l.entryDate << " [" << l.text << "] [" << l.voucher << "] " << l.branch << " "
    << l.folderType << " " << l.folderNumber << " " << l.sector << " " << l.section << " " << l.accrual;
  return o.str();
}

// The calls of a document's posting, as a posting of the program makes
// them: lines into two entries, amounts in two currencies and negative,
// merges of form "R" into a line stored before and into a line of the
// posting, a blank folder merging into any, a line without account, an
// entry before the lock date, a line of an entry without header, and a
// line of nothing.
std::vector<Post> aDocumentsCalls() {
  std::vector<Post> calls;
  auto add = [&](auto&& edit) {
    Post p;
    p.amount = 100;
    edit(p);
    calls.push_back(p);
  };
  add([](Post&) {});
  add([](Post& p) { p.amount = n("10.005"); p.currency = 2; });
  add([](Post& p) { p.amount = -40; p.account = kDollars; });
  add([](Post& p) { p.form = "R"; p.folderType = "CEXP"; p.folderNumber = 4; p.amount = 7; });   // into line 1
  add([](Post& p) { p.form = "R"; p.folderType = "CEXP"; p.folderNumber = 5; p.amount = 9; });   // a new line
  add([](Post& p) { p.form = "R"; p.folderType = "CEXP"; p.folderNumber = 5; p.amount = 11; });  // into it
  add([](Post& p) { p.form = "R"; p.folderNumber = 4; p.amount = 13; p.text = "otro"; });         // into line 1
  add([](Post& p) { p.account = 0; p.amount = 3; });
  add([](Post& p) { p.entry = 14; p.side = "H"; p.amount = 250; });
  add([](Post& p) { p.entry = 14; p.form = "R"; p.side = "H"; p.amount = 5; });
  add([](Post& p) { p.entry = 15; p.amount = 8; });
  add([](Post& p) { p.entry = 404; });
  add([](Post& p) { p.amount = 0; });
  return calls;
}

class JournalPostings : public LineWriter {
 protected:
  void SetUp() override {
    LineWriter::SetUp();
    if (IsSkipped() || HasFailure()) return;
    header(14, kMarch5, 3, 5, 3, "V");
    header(15, Date::ymd(2026, 2, 2), 3, 5, 3, "V");  // before the lock date
    lockDate(Date::ymd(2026, 3, 1));
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // The entries as they were before the document: line 1 of entry 12, of
  // form "R", stored by a posting of its own.
  void startOver() {
    run("DELETE FROM LINAST");
    run("DELETE FROM COSAME");
    run("DELETE FROM AUDITO");
    run("UPDATE CABAST SET Tmn_debe = 0, Tmn_haber = 0, Tda_debe = 0, Tda_haber = 0, Cult_numer = 0");
    ASSERT_EQ(db().commit(), db::kOk);
    Post first;
    first.amount = 50;
    first.form = "R";
    first.folderType = "CEXP";
    first.folderNumber = 4;
    ASSERT_EQ(first(), db::kOk);
  }
  // Everything the calls left: lines, totals and counters, balances, audit.
  std::vector<std::string> state() {
    std::vector<std::string> out;
    for (int e : {12, 14, 15, 404}) {
      for (const auto& l : lines(e)) out.push_back(std::to_string(e) + ": " + lineText(l));
      if (e == 404) continue;
      const auto h = entry(e);
      std::ostringstream o;
      o << "entry " << e << " " << h.lastLine << " " << h.debitMn << " " << h.creditMn << " " << h.debitUs << " "
        << h.creditUs;
      out.push_back(o.str());
    }
    for (const Decimal& acc : {kPesos, kDollars, Decimal(0)})
      for (const Date& month : {Date::ymd(2026, 2, 28), Date::ymd(2026, 3, 31)}) {
        const auto b = balance(acc, month, 3);
        std::ostringstream o;
        o << "balance " << acc << " " << month << " " << b.found << " " << b.mnD << " " << b.mnC << " " << b.meD
          << " " << b.meC << " " << b.usD << " " << b.usC;
        out.push_back(o.str());
      }
    for (const auto& a : audit()) out.push_back("audit " + a);
    return out;
  }
};

// A posting writes in a few statements at its commit what the same calls
// write line by line outside one: the same lines with the same numbers,
// merges, totals, counters, balances and audit lines, and each call
// answers the same.
TEST_P(JournalPostings, WriteWhatTheSameLinesWriteOneByOne) {
  const std::vector<Post> calls = aDocumentsCalls();
  startOver();
  std::vector<int> alone;
  for (const Post& p : calls) alone.push_back(p());
  const std::vector<std::string> oneByOne = state();
  ASSERT_EQ(oneByOne.size(), 20u) << ::testing::PrintToString(oneByOne);

  startOver();
  std::vector<int> together;
  {
    JournalPosting posting;
    for (const Post& p : calls) together.push_back(p());
    EXPECT_EQ(posting.commit(), db::kOk);
  }
  EXPECT_EQ(together, alone);
  EXPECT_EQ(state(), oneByOne);
  expectTotalsMatchLines(12, false);
  expectBalancesMatchLines();
}

// Reading and writing are per entry, account and balance, never per line:
// a posting of 40 lines costs the statements of a posting of 4.
TEST_P(JournalPostings, StatementsDoNotGrowWithTheLines) {
  auto posting = [&](int count) {
    const long long before = db().statementCount();
    JournalPosting p;
    for (int i = 0; i < count; ++i) {
      Post line;
      line.entry = i % 2 ? 12 : 14;
      line.account = i % 4 < 2 ? kPesos : kDollars;
      line.amount = Decimal(10 + i);
      line.side = i % 3 ? "D" : "H";
      EXPECT_EQ(line(), db::kOk);
    }
    EXPECT_EQ(p.commit(), db::kOk);
    return db().statementCount() - before;
  };
  const long long four = posting(4), forty = posting(40);
  EXPECT_EQ(forty, four);
  EXPECT_EQ(lines(12).size() + lines(14).size(), 44u);
  expectTotalsMatchLines(12, false);
  expectTotalsMatchLines(14, false);
  expectBalancesMatchLines();
}

// Each lock, write and commit of a posting failing in turn: all of its
// lines stand with their totals, counters and balances, or none of them.
// (The calls that write audit lines are left out: the audit's own retries
// on a millisecond taken make the steps of two runs differ.)
TEST_P(JournalPostings, EachStepFailingInTurnLeavesAllOrNothing) {
  std::vector<Post> calls;
  for (const Post& p : aDocumentsCalls())
    if (p.entry != 15 && p.entry != 404 && !p.account.isZero()) calls.push_back(p);
  int rc = -1;
  std::vector<std::string> whole, before;
  auto chain = testing::postingStepsFailing(false);
  chain.prepare = [&] {
    startOver();
    if (before.empty()) before = state();
    rc = -1;
  };
  chain.run = [&] {
    JournalPosting posting;
    for (const Post& p : calls) (void)p();
    rc = posting.commit();
  };
  // What stands of the posting, without the audit lines.
  auto stored = [](const std::vector<std::string>& all) {
    std::vector<std::string> out;
    for (const auto& line : all)
      if (line.rfind("audit ", 0) != 0) out.push_back(line);
    return out;
  };
  chain.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    const bool done = !r.ended && rc == db::kOk;
    const std::vector<std::string> now = state();
    if (r.step == 0) {
      ASSERT_TRUE(done);
      whole = now;
    }
    if (done)
      EXPECT_EQ(stored(now), stored(whole));
    else if (!r.ended)
      EXPECT_EQ(stored(now), stored(before)) << "a failure answered, and something of the posting stands";
    else
      EXPECT_TRUE(stored(now) == stored(whole) || stored(now) == stored(before)) << "half a posting stands";
    expectTotalsMatchLines(12, false);
    expectBalancesMatchLines();
  };
  EXPECT_GE(failEachStepInTurn(chain), 8);
}

NAX_DB_TEST_SUITE(JournalPostings);


}  // namespace
}  // namespace nax::ledger
