// Audit lines: the station's date and a 12-character time to the
// millisecond as the key, the user the call means, the text cut to 80
// characters, a taken time retried with a later one, and a commit of the
// whole connection.
#include "common/audit.h"

#include "common/tests/common_fixture.h"

using namespace nax;
using namespace nax::common;

namespace {

const Date kDay = Date::ymd(2026, 3, 2);

DateTime at(int h, int m, int s, int ms) { return DateTime{kDay, h, m, s, ms}; }

struct Line {
  std::string time, station, text;
  int user;
};

class Audit : public nax::common::testing::CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    station(nax::testing::kTestStation, 5, 1);
  }
  std::vector<Line> lines() {
    auto& q = db().stmt("audit:lines",
                        "SELECT AudiHora, UsuaCod, LogiWkSt, AudiTexto FROM AUDITO WHERE AudiFecha = ? "
                        "ORDER BY AudiHora");
    std::vector<Line> out;
    for (int rc = q.exec(kDay); rc == db::kOk; rc = q.next())
      out.push_back({q.s(0), q.s(2), q.s(3), q.num(1)});
    return out;
  }
  // Each line as "<time> <station> <user> <text>", in time order.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (const Line& l : lines()) out.push_back(l.time + " " + l.station + " " + std::to_string(l.user) + " " + l.text);
    return out;
  }
};

TEST_P(Audit, TheTimeTextHasHoursMinutesSecondsAndMilliseconds) {
  for (const DateTime& t : {at(9, 5, 7, 42), at(0, 0, 0, 7), at(23, 59, 59, 999)}) {
    Clock::setFixed(t);
    PAudit(0, "Confirma: FCRE 1");
  }
  EXPECT_EQ(rows(), (std::vector<std::string>{"00:00:00:007 TESTPC01 5 Confirma: FCRE 1",
                                               "09:05:07:042 TESTPC01 5 Confirma: FCRE 1",
                                               "23:59:59:999 TESTPC01 5 Confirma: FCRE 1"}));
}

// 0, negative codes and codes above 999 mean the station's user; 1 to 999
// are written as given, known to USUARI or not.
TEST_P(Audit, TheUserCodeOrTheStationsUser) {
  struct Case { int passed; bool stationRow; int written; };
  int ms = 0;
  for (const Case& c : {Case{0, true, 5}, Case{-1, true, 5}, Case{1000, true, 5}, Case{999, true, 999},
                        Case{666, true, 666}, Case{1, true, 1}, Case{0, false, 0}, Case{-7, false, 0}}) {
    if (!c.stationRow) {
      run("DELETE FROM LOGIN");
      ASSERT_EQ(db().commit(), db::kOk);
    }
    Clock::setFixed(at(10, 0, 0, ms++));
    PAudit(c.passed, "x");
    EXPECT_EQ(lines().back().user, c.written) << c.passed << (c.stationRow ? "" : " without station row");
  }
}

// Texts are cut to 80 characters, not bytes: an accented line stays valid
// text and fits the column on every engine.
TEST_P(Audit, TextIsCutToEightyCharacters) {
  std::string ascii(100, 'a');
  std::string accented = "Confirma: ";
  for (int i = 0; i < 45; ++i) accented += "ñá";
  Clock::setFixed(at(11, 0, 0, 0));
  PAudit(1, ascii);
  Clock::setFixed(at(11, 0, 0, 1));
  PAudit(1, accented);
  std::string expected = "Confirma: ";
  for (int i = 0; i < 35; ++i) expected += "ñá";
  EXPECT_EQ(rows(), (std::vector<std::string>{"11:00:00:000 TESTPC01 1 " + std::string(80, 'a'),
                                               "11:00:00:001 TESTPC01 1 " + expected}));
}

// Two stations writing in the same millisecond both keep their line; the
// later writer takes the next free millisecond, on one station as well.
TEST_P(Audit, LinesInTheSameMillisecondAreAllKept) {
  station("CAJA02", 2, 1);
  auto other = openStation("CAJA02");
  Clock::setFixed(at(12, 30, 15, 250));
  PAudit(0, "Aprueba FCRE 10");
  {
    ScopedSession scope(other->session);
    PAudit(0, "Aprueba FCRE 11");
  }
  PAudit(0, "Imprime FCRE 10");
  EXPECT_EQ(rows(), (std::vector<std::string>{"12:30:15:250 TESTPC01 5 Aprueba FCRE 10",
                                               "12:30:15:251 CAJA02 2 Aprueba FCRE 11",
                                               "12:30:15:252 TESTPC01 5 Imprime FCRE 10"}));
  EXPECT_TRUE(messages().entries().empty());
}

// The last millisecond of the day taken: the retry goes on at the start of
// the same day rather than writing an hour 24.
TEST_P(Audit, TheRetryStaysInsideTheDay) {
  Clock::setFixed(at(23, 59, 59, 999));
  PAudit(1, "a");
  PAudit(1, "b");
  EXPECT_EQ(rows(), (std::vector<std::string>{"00:00:00:000 TESTPC01 1 b", "23:59:59:999 TESTPC01 1 a"}));
}

// The commit at the end commits what the caller had pending on the
// connection: another station sees it.
TEST_P(Audit, TheCallersPendingWorkIsCommitted) {
  run("INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (?, ?)", 9, "Depósito Nueve");
  Clock::setFixed(at(8, 0, 0, 0));
  PAudit(0, "Elimina: ORDC 5");
  auto other = openStation("CAJA02");
  auto& q = other->conn->stmt("seen", "SELECT Des_deposi FROM DEPOSI WHERE Cod_deposi = ?");
  ScopedSession scope(other->session);
  ASSERT_EQ(q.exec(9), db::kOk);
  EXPECT_EQ(q.s(0), "Depósito Nueve");
}

NAX_DB_TEST_SUITE(Audit);

}  // namespace
