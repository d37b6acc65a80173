// Fiscal numbers inside the CAE ranges: which range gives the number, where
// the search starts and what it passes over, what is recorded as the last
// number, and that stations numbering at once never share a number.
#include "cfe/emission/fiscal_numbering.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include "platform/testing/db_fixture.h"
#include "platform/testing/faults.h"

using namespace nax;
using namespace nax::cfe::emission;
using nax::testing::kTestStation;

namespace {

const Date kToday = Date::ymd(2026, 6, 15);

class FiscalNumbering : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed(DateTime{kToday, 10, 0, 0, 0, -180});
    login(kTestStation, 1);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void login(const std::string& station, int branch, const std::string& type = "", int number = 0) {
    run("INSERT INTO LOGIN (LogiWkSt, SucuCod, WkstDTip, WkstDNro) VALUES (?, ?, ?, ?)", station, branch, type,
        number);
  }
  // A range of `salesType` at `branch` valid from `from` for `days` days.
  void range(const std::string& salesType, int branch, const Date& from, int days, int cae,
             const std::string& series, int first, int last, int used) {
    run("INSERT INTO VTIPSUC (VDTiTip, SucuCod, CAESDFch, CAESHFch, CAESNro, CAESSerie, CAESInicio, CAESFinal, "
        "CAESUltNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        salesType, branch, from, from.addDays(days), Decimal(std::to_string(cae)), series, first, last, used);
  }
  void doc(const std::string& type, int number, const Date& issued = kToday, int branch = 1) {
    run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, SucuCod) VALUES (?, ?, ?, ?)", type, number, issued,
        branch);
  }
  void docs(const std::string& type, int from, int to) {
    for (int n = from; n <= to; ++n) doc(type, n);
  }
  int lastNumber(const std::string& salesType, int branch, const Date& from) {
    auto& q = db().stmt("t:last", "SELECT CAESUltNum FROM VTIPSUC WHERE VDTiTip = ? AND SucuCod = ? AND CAESDFch = ?");
    EXPECT_EQ(q.exec(salesType, branch, from), db::kOk);
    int n = q.num(0);
    q.close();
    return n;
  }
  std::pair<std::string, int> reservation(const std::string& station = kTestStation) {
    auto& q = db().stmt("t:res", "SELECT WkstDTip, WkstDNro FROM LOGIN WHERE LogiWkSt = ?");
    EXPECT_EQ(q.exec(station), db::kOk);
    auto r = std::make_pair(q.s(0), q.num(1));
    q.close();
    return r;
  }
  std::string lastMessage() {
    auto t = messages().texts("exclaim");
    return t.empty() ? "" : t.back();
  }
};

const Date kRangeStart = kToday.addDays(-30);

struct DNumCase {
  const char* what;
  int first, last, used, cae;
  std::vector<std::pair<int, int>> stored;  // runs of stored documents
  int expected;
  const char* message;
};

// One range valid today: where the search starts and what it passes over.
TEST_P(FiscalNumbering, GetDNumTakesTheFirstFreeNumberNearTheLastOne) {
  const std::vector<DNumCase> cases = {
      {"empty range", 1, 1000, 0, 9, {}, 1, ""},
      {"gap left below the last", 1, 5000, 1005, 9, {{1002, 1002}, {1004, 1006}}, 1003, ""},
      {"no step back at a thousand", 1, 5000, 1000, 9, {}, 1001, ""},
      {"raised to the first number", 2001, 3000, 0, 9, {}, 2001, ""},
      {"first number 3 starts at 3, not below", 3, 100, 0, 9, {}, 3, ""},
      {"stored documents passed over", 1, 100, 10, 9, {{7, 12}}, 13, ""},
      {"a long run of stored documents", 1, 300, 10, 9, {{7, 150}}, 151, ""},
      {"stored up to the range's very end", 1, 140, 10, 9, {{7, 140}}, 0, kCaeAgotadoText},
      {"full by its last number, gap found", 1, 20, 20, 9, {{1, 9}, {11, 20}}, 10, ""},
      {"full and no gap", 1, 20, 20, 9, {{1, 20}}, 0, kNoCaeText},
      {"room by its last but every number stored", 1, 20, 10, 9, {{1, 20}}, 0, kCaeAgotadoText},
      {"no CAE still numbers", 1, 20, 0, 0, {}, 1, ""},
      {"no CAE and run out", 1, 20, 10, 0, {{1, 20}}, 0, kNoCaeText},
  };
  for (const DNumCase& c : cases) {
    run("DELETE FROM VTIPSUC");
    run("DELETE FROM DOCUME");
    run("UPDATE LOGIN SET WkstDTip = ?, WkstDNro = 0", "");
    range("FCCRT", 1, kRangeStart, 60, c.cae, "A", c.first, c.last, c.used);
    for (auto [a, b] : c.stored) docs("FCCRTA ", a, b);
    ASSERT_EQ(db().commit(), db::kOk);
    messages().clear();
    int branch = 1, number = -1;
    std::string type = "FCCRT";
    PGetDNum(branch, type, number);
    EXPECT_EQ(number, c.expected) << c.what;
    EXPECT_EQ(lastMessage(), c.message) << c.what;
    EXPECT_EQ(type, c.expected ? "FCCRTA " : "FCCRT  ") << c.what;
    auto [rt, rn] = reservation();
    EXPECT_EQ(rn, c.expected) << c.what;
    if (c.expected) {
      EXPECT_EQ(rt, "FCCRTA") << c.what;
    }
    EXPECT_EQ(lastNumber("FCCRT", 1, kRangeStart), c.used) << c.what << ": the last number moves only when recorded";
  }
}

TEST_P(FiscalNumbering, GetDNumPassesOverOtherStationsReservationsNotItsOwn) {
  range("FCCRT", 1, kRangeStart, 60, 9, "A", 1, 100, 0);
  login("OTRA", 1, "FCCRTA", 1);
  login("TERCERA", 1, "FCCRTA", 2);
  run("UPDATE LOGIN SET WkstDTip = ?, WkstDNro = 3 WHERE LogiWkSt = ?", "FCCRTA", kTestStation);
  ASSERT_EQ(db().commit(), db::kOk);
  int branch = 1, number = 0;
  std::string type = "FCCRT";
  PGetDNum(branch, type, number);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(type, "FCCRTA ");
}

// Which ranges count today, and which branch's.
TEST_P(FiscalNumbering, GetDNumRangeValidTodayAndTheBranchUsed) {
  range("FCCRT", 1, kToday.addDays(-60), 30, 9, "A", 1, 100, 0);   // expired
  range("FCCRT", 1, kToday.addDays(-20), 20, 9, "B", 1, 10, 10);  // expires today, full
  range("FCCRT", 1, kToday, 10, 9, "C", 501, 600, 0);             // valid from today
  range("FCCRT", 99, kRangeStart, 60, 9, "Z", 1, 100, 40);
  range("FCCRT", 2, kToday.addDays(1), 30, 9, "D", 1, 100, 0);    // not yet valid
  ASSERT_EQ(db().commit(), db::kOk);
  struct Case { int branch; int expectBranch; const char* type; int number; const char* message; };
  for (const Case& c : {Case{1, 1, "FCCRTC ", 501, ""}, Case{0, 1, "FCCRTC ", 501, ""},
                        Case{100, 99, "FCCRTZ ", 37, ""}, Case{99, 99, "FCCRTZ ", 37, ""},
                        Case{2, 2, "FCCRTXX", 0, kNoCaeText}}) {
    messages().clear();
    int branch = c.branch, number = 0;
    std::string type = "FCCRTXX";
    PGetDNum(branch, type, number);
    EXPECT_EQ(branch, c.expectBranch) << c.branch;
    EXPECT_EQ(type, c.type) << c.branch;
    EXPECT_EQ(number, c.number) << c.branch;
    EXPECT_EQ(lastMessage(), c.message) << c.branch;
  }
  // A blank sales type returns at once, the number as passed.
  int branch = 1, number = 7;
  std::string type = "     A";
  PGetDNum(branch, type, number);
  EXPECT_EQ(number, 7);
}

// A station without its row could not hold a reservation: handing it a
// number would let another station take the same one.
TEST_P(FiscalNumbering, GetDNumGivesNoNumberToAStationWithoutItsRow) {
  range("FCCRT", 1, kRangeStart, 60, 9, "A", 1, 100, 0);
  run("DELETE FROM LOGIN");
  ASSERT_EQ(db().commit(), db::kOk);
  int branch = 1, number = -1;
  std::string type = "FCCRT";
  PGetDNum(branch, type, number);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(lastMessage(), kNoStationText);
}

// While another station holds the range, choosing waits for it: the two
// never choose from the same picture of the reservations.
TEST_P(FiscalNumbering, GetDNumWaitsForTheRangeAnotherStationHolds) {
  range("FCCRT", 1, kRangeStart, 60, 9, "A", 1, 100, 0);
  ASSERT_EQ(db().commit(), db::kOk);
  auto other = openStation("OTRA");
  {
    ScopedSession scope(other->session);
    auto& lock = other->conn->stmt("t:lock", "SELECT CAESUltNum FROM VTIPSUC WHERE VDTiTip = ? FOR UPDATE");
    ASSERT_EQ(lock.exec("FCCRT"), db::kOk);
    lock.close();
  }
  messages().cancelAfter(3);  // Esc while waiting
  int branch = 1, number = -1;
  std::string type = "FCCRT";
  PGetDNum(branch, type, number);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(reservation().second, 0);
  other->conn->commit();
  messages().cancelAfter(-1);
  PGetDNum(branch, type, number);
  EXPECT_EQ(number, 1);
}

struct SumCase {
  const char* what;
  std::string type;
  int number;
  int storedBranch;  // 0: no stored document
  Date issued;
  int expectA, expectB, expectBranch99;
};

TEST_P(FiscalNumbering, SumDNumRecordsTheNumberInItsOwnRangesOnly) {
  const Date early = kRangeStart.addDays(-5);
  const std::vector<SumCase> cases = {
      {"next number", "FCCRTA ", 1003, 1, kToday, 1003, 1002, 40},
      {"a filled gap never lowers it", "FCCRTA ", 998, 1, kToday, 1002, 1002, 40},
      {"outside every range", "FCCRTA ", 6000, 1, kToday, 1002, 1002, 40},
      {"the other series is not touched", "FCCRTB ", 1004, 1, kToday, 1002, 1004, 40},
      {"issued before the range began", "FCCRTA ", 1005, 1, early, 1002, 1002, 40},
      {"branch 100 records in branch 99", "FCCRTA ", 41, 100, kToday, 1002, 1002, 41},
      {"no stored document: the station's branch", "FCCRTA ", 1006, 0, kToday, 1006, 1002, 40},
  };
  for (const SumCase& c : cases) {
    run("DELETE FROM VTIPSUC");
    run("DELETE FROM DOCUME");
    range("FCCRT", 1, kRangeStart, 60, 9, "A", 1, 5000, 1002);
    range("FCCRT", 1, kRangeStart.addDays(1), 60, 9, "B", 1, 5000, 1002);
    range("FCCRT", 1, kRangeStart.addDays(2), 60, 0, "A", 1, 5000, 1002);  // no CAE: never written
    range("FCCRT", 99, kRangeStart, 60, 9, "A", 1, 5000, 40);
    if (c.storedBranch) doc(c.type, c.number, c.issued, c.storedBranch);
    ASSERT_EQ(db().commit(), db::kOk);
    PSumDNum(c.type, c.number);
    EXPECT_FALSE(db().inTransaction()) << c.what << ": committed";
    EXPECT_EQ(lastNumber("FCCRT", 1, kRangeStart), c.expectA) << c.what;
    EXPECT_EQ(lastNumber("FCCRT", 1, kRangeStart.addDays(1)), c.expectB) << c.what;
    EXPECT_EQ(lastNumber("FCCRT", 1, kRangeStart.addDays(2)), 1002) << c.what;
    EXPECT_EQ(lastNumber("FCCRT", 99, kRangeStart), c.expectBranch99) << c.what;
  }
}

// 2010 recorded, 2008 filled below it: the last number stays 2010 and the
// next search passes the stored documents and gives 2011.
TEST_P(FiscalNumbering, SumDNumThenGetDNumAfterAFilledGap) {
  range("FCCRT", 1, kRangeStart, 60, 9, "A", 1, 5000, 2007);
  docs("FCCRTA ", 2001, 2007);
  doc("FCCRTA ", 2009);
  doc("FCCRTA ", 2010);
  ASSERT_EQ(db().commit(), db::kOk);
  PSumDNum("FCCRTA ", 2010);
  doc("FCCRTA ", 2008);
  PSumDNum("FCCRTA ", 2008);
  EXPECT_EQ(lastNumber("FCCRT", 1, kRangeStart), 2010);
  int branch = 1, number = 0;
  std::string type = "FCCRT";
  PGetDNum(branch, type, number);
  EXPECT_EQ(number, 2011);
}

// Two sales types whose documents are CFEs of one type (e-Tickets FCCRT and
// FCKVD, 101) share its numbers: e-Ticket A 41 is one CFE, whichever type
// or branch issues it. Each draws on one count, the highest last number of
// the ranges of that CFE type and series over its numbers, and passes over
// the other type's documents and reservations; another series, or a type
// of another CFE, counts on its own.
TEST_P(FiscalNumbering, TypesOfOneCfeTypeDrawOnOneCount) {
  struct Case {
    const char* what;
    const char* otherType;  // its VDocuDGI is 101 but for "NCCRT" (102)
    int otherBranch;
    const char* otherSeries;
    const char* otherHeld;  // a station's reservation of the other type's 41
    int expected;
  };
  const std::vector<Case> cases = {
      {"the other type is ahead", "FCKVD", 1, "A", "", 41},
      {"the other type's held number passed over", "FCKVD", 1, "A", "FCKVDA ", 42},
      {"another branch of the same CFE type", "FCKVD", 2, "A", "", 41},
      {"the same type at another branch", "FCCRT", 2, "A", "", 41},
      {"another series counts on its own", "FCKVD", 1, "B", "", 11},
      {"another CFE type counts on its own", "NCCRT", 1, "A", "", 11},
  };
  for (const Case& c : cases) {
    for (const char* t : {"DELETE FROM VTIPSUC", "DELETE FROM DOCUME", "DELETE FROM VDTIPO", "DELETE FROM LOGIN"})
      run(t);
    login(kTestStation, 1);
    login("EST2", 1, c.otherHeld, *c.otherHeld ? 41 : 0);
    run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCCRT', 'E-TICKET', 101)");
    run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCKVD', 'E-TICKET DE CAJA', 101)");
    run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('NCCRT', 'N/C E-TICKET', 102)");
    range("FCCRT", 1, kRangeStart, 60, 9, "A", 1, 1000, 10);
    docs("FCCRTA ", 1, 10);
    range(c.otherType, c.otherBranch, kRangeStart, 60, 9, c.otherSeries, 1, 1000, 40);
    for (int n = 11; n <= 40; ++n) doc(std::string(c.otherType) + c.otherSeries + " ", n, kToday, c.otherBranch);
    ASSERT_EQ(db().commit(), db::kOk);

    int branch = 1, number = 0;
    std::string type = "FCCRT";
    ASSERT_EQ(PGetDNum(branch, type, number), db::kOk) << c.what;
    EXPECT_EQ(number, c.expected) << c.what << ": PGetDNum";

    // PkGetNro on the same count, with PGetDNum's number now held by
    // this station, passes over it too.
    if (std::string(c.otherType) == "FCKVD" && std::string(c.otherSeries) == "A") {
      std::string drawn = "FCKVD";
      int next = 0;
      ASSERT_EQ(PkGetNro(drawn, next, c.otherBranch), db::kOk) << c.what;
      EXPECT_EQ(next, c.expected + 1) << c.what << ": PkGetNro";
      EXPECT_EQ(drawn, "FCKVDA ") << c.what;
    }
  }
}

// The engine refusing a read, lock or write of the numbering (105, 500:
// a missing DOCUME, VDTIPO or LOGIN) at each statement in turn: a read of
// the documents refused counted their numbers as free, and the terminal's
// e-Ticket was handed a number a stored document uses. A number drawn is
// always the first free one; from a refused read none is drawn, reserved
// or recorded, nothing is left held, and the refusal is told once, after
// the rollback.
TEST_P(FiscalNumbering, ARefusalWhileNumberingNeverHandsOutANumberInUse) {
  run("DELETE FROM LOGIN");
  login(kTestStation, 1);
  run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCCRT', 'E-TICKET', 101)");
  run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCKVD', 'E-TICKET DE CAJA', 101)");
  range("FCCRT", 1, kRangeStart, 60, 9, "A", 1, 100, 10);
  range("FCKVD", 1, kRangeStart, 60, 9, "A", 1, 100, 10);
  docs("FCCRTA ", 1, 12);  // two stored past the count's last number
  ASSERT_EQ(db().commit(), db::kOk);
  struct Drawing {
    const char* what;
    std::function<int(int&)> draw;
  } drawings[] = {
      {"PGetDNum",
       [](int& number) {
         int branch = 1;
         std::string type = "FCCRT";
         return PGetDNum(branch, type, number);
       }},
      {"PkGetNro",
       [](int& number) {
         std::string type = "FCKVD";
         return PkGetNro(type, number, 1);
       }},
  };
  for (const Drawing& d : drawings) {
    SCOPED_TRACE(d.what);
    int number = -1, rc = -1;
    nax::testing::EachStepFailing chain = nax::testing::refusingEachStatement();
    chain.prepare = [&] {
      run("UPDATE VTIPSUC SET CAESUltNum = 10");
      run("UPDATE LOGIN SET WkstDTip = ?, WkstDNro = 0", "");
      ASSERT_EQ(db().commit(), db::kOk);
    };
    chain.run = [&] {
      number = -1;
      rc = d.draw(number);
      EXPECT_FALSE(db::Default().inTransaction()) << "the numbering left work pending";
    };
    chain.check = [&](const nax::testing::FaultRound& round) {
      SCOPED_TRACE(round.what());
      EXPECT_TRUE(number == 13 || (round.step > 0 && number == 0)) << number << ", answered " << rc;
      EXPECT_TRUE(reservation().second == 0 || reservation().second == 13) << reservation().second;
      for (const char* type : {"FCCRT", "FCKVD"}) {
        const int last = lastNumber(type, 1, kRangeStart);
        EXPECT_TRUE(last == 10 || last == 13) << type << " recorded " << last;
      }
      if (round.step == 0) return;
      EXPECT_EQ(nax::testing::refusalsTold(round), 1) << "the refusal told once";
    };
    failEachStepInTurn(chain);
  }
}

TEST_P(FiscalNumbering, KGetNroDrawsAndRecordsInOneStep) {
  struct Range { int days; int cae; const char* series; int first, last, used; };
  struct Case {
    const char* what;
    std::vector<Range> ranges;
    std::string type;
    int branch;
    const char* expectType;
    int expectNumber;
  };
  const std::vector<Case> cases = {
      {"next of the last", {{0, 9, "A", 1, 1000, 41}}, "OCOB", 1, "OCOB A ", 42},
      {"cut to five characters", {{0, 9, "A", 1, 1000, 41}}, "OCOBCR", 1, "OCOBC", 0},
      {"full", {{0, 9, "A", 1, 1000, 1000}}, "OCOB   ", 1, "OCOB ", 0},
      {"first full, later has room", {{0, 9, "A", 1, 10, 10}, {1, 9, "B", 1, 10, 3}}, "OCOB   ", 1, "OCOB B ", 4},
      {"no CAE", {{0, 0, "A", 1, 1000, 41}}, "OCOB", 1, "OCOB ", 0},
      {"starts at its first number", {{0, 9, "A", 1001, 2000, 0}}, "OCOB", 1, "OCOB A ", 1001},
      {"after a thousand", {{0, 9, "A", 1001, 2000, 1000}}, "OCOB", 1, "OCOB A ", 1001},
      {"branch 0 as passed", {{0, 9, "A", 1, 1000, 41}}, "OCOB", 0, "OCOB ", 0},
      {"branch 100 as passed", {{0, 9, "A", 1, 1000, 41}}, "OCOB", 100, "OCOB ", 0},
  };
  for (const Case& c : cases) {
    run("DELETE FROM VTIPSUC");
    for (const Range& r : c.ranges) range("OCOB ", 1, kRangeStart.addDays(r.days), 60, r.cae, r.series, r.first, r.last, r.used);
    range("OCOB ", 99, kRangeStart, 60, 9, "Z", 1, 1000, 0);
    ASSERT_EQ(db().commit(), db::kOk);
    std::string type = c.type;
    int number = -1;
    PkGetNro(type, number, c.branch);
    EXPECT_EQ(type, c.expectType) << c.what;
    EXPECT_EQ(number, c.expectNumber) << c.what;
    EXPECT_FALSE(db().inTransaction()) << c.what << ": committed";
    for (size_t i = 0; i < c.ranges.size(); ++i) {
      const Range& r = c.ranges[i];
      const bool drew = c.expectNumber && std::string(c.expectType).substr(5, 1) == r.series;
      EXPECT_EQ(lastNumber("OCOB ", 1, kRangeStart.addDays(r.days)), drew ? c.expectNumber : r.used) << c.what;
    }
  }
}

NAX_DB_TEST_SUITE(FiscalNumbering);

// Stations in processes of their own numbering the same range at once:
// each document numbered by PGetDNum is inserted and recorded, each
// collection order drawn by PkGetNro; no insert is refused and no number
// is handed out twice.
class FiscalNumberingStations : public FiscalNumbering {
 protected:
  // The document's insert as a station makes it: a moment's lock (on
  // SQLite, another station's write) is waited out; anything else, a
  // duplicate above all, is a refusal.
  static bool insertDocument(db::Statement& ins, const std::string& type, int number) {
    int rc = ins.tryExec(type, number, kToday, 1);
    for (int tries = 0; rc == db::kLocked && tries < 5000; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      rc = ins.tryExec(type, number, kToday, 1);
    }
    return rc == db::kOk;
  }
  static db::Statement& insertStatement(db::Connection& conn) {
    return conn.stmt("t:ins", "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, SucuCod) VALUES (?, ?, ?, ?)");
  }
  // Every number from 1 to the highest used of `type`: issued (one
  // document), reserved (one station holds it in LOGIN) or unused. A
  // number held by two stations fails the check.
  struct Accounts {
    std::set<int> issued, reserved, unused;
  };
  Accounts account(const std::string& type) {
    Accounts a;
    auto& q = db().stmt("t:issued", "SELECT DocuNro FROM DOCUME WHERE DocuTip = ?");
    for (int rc = q.exec(type); rc == db::kOk; rc = q.next()) a.issued.insert(q.num(0));
    q.close();
    auto& r = db().stmt("t:held", "SELECT WkstDNro FROM LOGIN WHERE WkstDTip = ? AND WkstDNro > 0");
    for (int rc = r.exec(rtrimmed(type)); rc == db::kOk; rc = r.next())
      EXPECT_TRUE(a.reserved.insert(r.num(0)).second) << r.num(0) << " is held by two stations";
    r.close();
    db().commit();
    const int high = a.issued.empty() ? 0 : *a.issued.rbegin();
    for (int n = 1; n <= high; ++n)
      if (!a.issued.count(n) && !a.reserved.count(n)) a.unused.insert(n);
    return a;
  }
  static std::string rtrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_P(FiscalNumberingStations, StationsNeverShareANumber) {
  constexpr int kStations = 8, kEach = 500;
  range("FCCRT", 1, kRangeStart, 60, 9, "A", 1, 100000, 0);
  range("OCOB ", 1, kRangeStart, 60, 9, "A", 1, 100000, 0);
  for (int s = 0; s < kStations; ++s) login("EST" + std::to_string(s), 1);
  ASSERT_EQ(db().commit(), db::kOk);
  std::vector<pid_t> children;
  for (int s = 0; s < kStations; ++s) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failures = 0;
      {
        auto station = openStation("EST" + std::to_string(s));
        ScopedSession scope(station->session);
        auto& ins = insertStatement(*station->conn);
        for (int i = 0; i < kEach; ++i) {
          // Documents and collection orders in turn: 500 numbers a station.
          if (i % 2 == 0) {
            int branch = 1, number = 0;
            std::string type = "FCCRT";
            PGetDNum(branch, type, number);
            if (number <= 0 || !insertDocument(ins, type, number)) ++failures;
            PSumDNum(type, number);
          } else {
            std::string otype = "OCOB";
            int onum = 0;
            PkGetNro(otype, onum, 1);
            if (onum <= 0 || !insertDocument(ins, otype, onum)) ++failures;
            station->conn->commit();
          }
        }
      }
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a station was refused or got no number";
  }
  for (const char* type : {"FCCRTA ", "OCOB A "}) {
    auto& q = db().stmt("t:count", "SELECT COUNT(*), MIN(DocuNro), MAX(DocuNro) FROM DOCUME WHERE DocuTip = ?");
    ASSERT_EQ(q.exec(type), db::kOk);
    EXPECT_EQ(q.num(0), kStations * kEach / 2) << type;
    EXPECT_EQ(q.num(1), 1) << type;
    EXPECT_EQ(q.num(2), kStations * kEach / 2) << type << ": no number skipped";
    q.close();
  }
}

// Stations killed at random points while numbering, and started again: no
// insert is refused, and the accounting holds: every number below the
// highest is issued, reserved by a station, or unused, and each unused one
// was the number a killed station held when it died (a number listed to be
// annulled by hand).
TEST_P(FiscalNumberingStations, KilledStationsLeaveOnlyTheirReservedNumbersUnused) {
  constexpr int kStations = 3, kRounds = 3, kFinal = 5;
  range("FCCRT", 1, kRangeStart, 60, 9, "A", 1, 100000, 0);
  for (int s = 0; s < kStations; ++s) login("EST" + std::to_string(s), 1);
  ASSERT_EQ(db().commit(), db::kOk);
  const std::string log = ::testing::TempDir() + "nax_numbers_" + std::to_string(getpid()) + ".log";
  std::remove(log.c_str());
  // A station numbers `count` documents (forever when -1), writing "R" to
  // the log on a refused insert.
  // On the server a killed station's backend may still carry out the
  // commit the station sent before it died, after the station is gone:
  // each station leaves its backend's process id in a file of its own, and
  // its reservation is read only once that backend has ended.
  const bool server = GetParam() == db::Engine::PostgreSQL;
  auto backendFile = [&](int s) { return log + ".backend" + std::to_string(s); };
  auto start = [&](int s, int count) {
    if (server) std::remove(backendFile(s).c_str());
    pid_t pid = fork();
    if (pid != 0) return pid;
    int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
    {
      auto station = openStation("EST" + std::to_string(s));
      ScopedSession scope(station->session);
      if (server) {
        auto& q = station->conn->stmt("t:backend", "SELECT pg_backend_pid()");
        if (q.exec() != db::kOk) _exit(3);
        const std::string written = backendFile(s) + ".part";
        std::ofstream(written) << q.i(0) << "\n";
        q.close();
        std::rename(written.c_str(), backendFile(s).c_str());
      }
      auto& ins = insertStatement(*station->conn);
      for (int i = 0; count < 0 || i < count; ++i) {
        int branch = 1, number = 0;
        std::string type = "FCCRT";
        PGetDNum(branch, type, number);
        if (number <= 0 || !insertDocument(ins, type, number)) {
          if (::write(fd, "R\n", 2) < 0) _exit(2);
        }
        PSumDNum(type, number);
      }
    }
    _exit(0);
  };
  // What each killed station held at its death: its reservation as
  // committed (a reservation not yet committed went back with it).
  std::set<int> heldByKilled;
  auto backendOf = [&](int s) {
    long long backend = 0;
    std::ifstream(backendFile(s)) >> backend;
    return backend;
  };
  auto awaitBackendEnd = [&](int s) {
    if (!server) return;
    const long long backend = backendOf(s);
    ASSERT_GT(backend, 0) << "the station was killed before it told its backend";
    auto& q = db().stmt("t:alive", "SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?");
    for (int tries = 0; tries < 10000; ++tries) {
      ASSERT_EQ(q.exec(backend), db::kOk);
      const long long alive = q.i(0);
      q.close();
      db().commit();
      if (alive == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "the killed station's backend " << backend << " did not end";
  };
  auto held = [&](int s) {
    auto& q = db().stmt("t:one", "SELECT WkstDNro FROM LOGIN WHERE LogiWkSt = ?");
    if (q.exec("EST" + std::to_string(s)) == db::kOk && q.num(0) > 0) heldByKilled.insert(q.num(0));
    q.close();
    db().commit();
  };
  std::mt19937 random(21);
  for (int round = 0; round < kRounds; ++round) {
    std::vector<pid_t> running;
    for (int s = 0; s < kStations; ++s) running.push_back(start(s, -1));
    for (int s = 0; s < kStations; ++s) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 150));
      // A station not yet connected is given the time to.
      for (int tries = 0; server && backendOf(s) == 0 && tries < 5000; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      kill(running[s], SIGKILL);
      waitpid(running[s], nullptr, 0);
      awaitBackendEnd(s);
      held(s);
    }
  }
  std::vector<pid_t> last;
  for (int s = 0; s < kStations; ++s) last.push_back(start(s, kFinal));
  for (pid_t pid : last) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) EXPECT_NE(line, "R") << "an insert was refused";
  std::remove(log.c_str());
  for (int s = 0; s < kStations; ++s) std::remove(backendFile(s).c_str());
  Accounts a = account("FCCRTA ");
  ASSERT_FALSE(a.issued.empty());
  EXPECT_GE(static_cast<int>(a.issued.size()), kStations * kFinal);
  for (int n : a.unused) EXPECT_TRUE(heldByKilled.count(n)) << n << " is unused but no killed station held it";
  // The stations that ran to the end hold the last numbers they were given,
  // each used.
  for (int n : a.reserved) EXPECT_TRUE(a.issued.count(n)) << n;
}

// Two stations, each in a process of its own, numbering two sales types of
// one CFE type on one range at once, by PGetDNum (then the insert and
// PSumDNum) and by PkGetNro in turn: every e-Ticket number from 1 up is
// issued once, none twice across the two types, none lost.
TEST_P(FiscalNumberingStations, TwoTypesOnOneRangeNeverShareANumber) {
  constexpr int kEach = 200;
  run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCCRT', 'E-TICKET', 101)");
  run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCKVD', 'E-TICKET DE CAJA', 101)");
  range("FCCRT", 1, kRangeStart, 60, 9, "A", 1, 100000, 0);
  range("FCKVD", 1, kRangeStart, 60, 9, "A", 1, 100000, 0);
  login("EST0", 1);
  login("EST1", 1);
  ASSERT_EQ(db().commit(), db::kOk);
  auto station = [&](const std::string& mine, const std::string& other) {
    return [=](nax::testing::Station& st) {
      int failures = 0;
      auto& ins = insertStatement(*st.conn);
      for (int i = 0; i < kEach; ++i) {
        if (i % 2 == 0) {
          int branch = 1, number = 0;
          std::string type = mine;
          if (PGetDNum(branch, type, number) != db::kOk || number <= 0 || !insertDocument(ins, type, number))
            ++failures;
          if (PSumDNum(type, number) != db::kOk) ++failures;
        } else {
          std::string type = other;
          int number = 0;
          if (PkGetNro(type, number, 1) != db::kOk || number <= 0 || !insertDocument(ins, type, number)) ++failures;
          if (st.conn->commit() != db::kOk) ++failures;
        }
      }
      return failures == 0 ? 0 : 1;
    };
  };
  const pid_t first = runOnOtherStation("EST0", station("FCCRT", "FCKVD"));
  const pid_t second = runOnOtherStation("EST1", station("FCKVD", "FCCRT"));
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_EQ(exitCodeOf(first), 0) << "a station was refused or got no number";
  EXPECT_EQ(exitCodeOf(second), 0) << "a station was refused or got no number";
  std::multiset<int> numbers;
  auto& q = db().stmt("t:both", "SELECT DocuNro FROM DOCUME WHERE DocuTip = ? OR DocuTip = ?");
  for (int rc = q.exec("FCCRTA ", "FCKVDA "); rc == db::kOk; rc = q.next()) numbers.insert(q.num(0));
  q.close();
  db().commit();
  ASSERT_EQ(static_cast<int>(numbers.size()), 2 * kEach);
  for (int n = 1; n <= 2 * kEach; ++n) EXPECT_EQ(numbers.count(n), 1u) << "e-Ticket A " << n;
}

NAX_DB_TEST_SUITE(FiscalNumberingStations);

}  // namespace
