// Numbering and creation of the purchase documents the system writes.
#include "purchases/confirm/document_creation.h"

#include <set>

#include "platform/testing/db_fixture.h"
#include "platform/testing/station_race.h"

namespace nax::purchases::confirm {
namespace {

using nax::testing::DbTest;

class DocumentCreation : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod, WkstDTip, WkstDNro) VALUES (?, 12, 1, 'NCRE', 90)",
        nax::testing::kTestStation);
  }
  void counter(const std::string& type, int branch, int last) {
    run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast, CDocuImprD, CDTiFmt, CDSuVias) VALUES (?, ?, ?, 1, 'F1', 1)",
        type, branch, last);
  }
  void used(const std::string& type, int number, int supplier) {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, SucuCod, Cod_sector, Cod_seccio) VALUES (?, ?, ?, 4, 7, 9)",
        type, number, supplier);
  }
  int last(const std::string& type, int branch) {
    auto& q = db().stmt("test:last", "SELECT CDocuLast FROM CDSUC WHERE CDocuTip = ? AND SucuCod = ?");
    EXPECT_EQ(q.tryExec(type, branch), db::kOk);
    return q.num(0);
  }
};

// The number to use and the counter after it.
TEST_P(DocumentCreation, NumbersSkipUsedOnesAndNeverLowerTheCounter) {
  counter("NCRE", 1, 41);
  used("NCRE", 42, 1);
  used("NCRE", 43, 2);
  used("NCRE", 44, 1);
  used("NCRE", 44, 2);  // one number under two suppliers raises it by two
  used("FC", 46, 1);    // another type's numbers do not count
  struct Case { const char* what; int brought, expected, counterAfter; };
  for (const Case& c : {Case{"41 with 42, 43 used and 44 twice", 0, 46, 46}, Case{"the next", -5, 47, 47},
                        Case{"the station's reservation", 90, 90, 47}, Case{"a brought number below", 30, 30, 47},
                        Case{"a brought number above", 60, 60, 60}, Case{"after it", 0, 61, 61}}) {
    int number = c.brought;
    PCSumDNu("NCRE", 1, number);
    EXPECT_EQ(number, c.expected) << c.what;
    EXPECT_EQ(last("NCRE", 1), c.counterAfter) << c.what;
  }
}

// A type brought in its seven characters is the type the station reserved
// and the one the counter and the documents carry: the reservation comes
// back without moving the counter (10 stays 10, not 50), and a drawn number
// skips the type's used ones.
TEST_P(DocumentCreation, ATypeInItsSevenCharactersIsTheSameType) {
  run("UPDATE LOGIN SET WkstDTip = 'NCRD', WkstDNro = 50 WHERE LogiWkSt = ?", nax::testing::kTestStation);
  counter("NCRD", 1, 10);
  used("NCRD", 11, 3);
  struct Case { const char* type; int brought, expected, counterAfter; };
  for (const Case& c : {Case{"NCRD", 50, 50, 10}, Case{"NCRD   ", 50, 50, 10}, Case{"NCRD   ", 0, 12, 12},
                        Case{"NCRD", 0, 13, 13}}) {
    int number = c.brought;
    PCSumDNu(c.type, 1, number);
    EXPECT_EQ(number, c.expected) << "'" << c.type << "' " << c.brought;
    EXPECT_EQ(last("NCRD", 1), c.counterAfter) << "'" << c.type << "' " << c.brought;
  }
}

TEST_P(DocumentCreation, NumbersOfTheCountersExampleAndWithoutACounter) {
  counter("NCRE", 2, 41);
  used("NCRE", 42, 5);
  used("NCRE", 43, 6);
  int number = 0;
  PCSumDNu("NCRE", 2, number);
  EXPECT_EQ(number, 44);
  EXPECT_EQ(last("NCRE", 2), 44);
  // No counter of the type at the branch: 0, which every caller reads as
  // "no number", even where a document numbered 1 exists.
  used("CCDO", 1, 5);
  number = 0;
  PCSumDNu("CCDO", 2, number);
  EXPECT_EQ(number, 0);
}

// Two stations drawing at once take turns on the counter: 100 distinct
// numbers, and the counter at the last one. Each station is a process.
TEST_P(DocumentCreation, TwoStationsDrawingAtOnceNeverShareANumber) {
  if (GetParam() == db::Engine::SQLite) GTEST_SKIP() << "one writer at a time on SQLite";
  counter("CCDO", 1, 0);
  db().commit();
  const auto numbers = nax::testing::drawOnTwoStations([this](const std::string& name) { return openStation(name); },
                                                      [](const nax::testing::PutNumber& put) {
                                                        for (int i = 0; i < 50; ++i) {
                                                          int number = 0;
                                                          PCSumDNu("CCDO", 1, number);
                                                          put(number);
                                                        }
                                                      });
  EXPECT_EQ(numbers.size(), 100u);
  EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 100u);
  EXPECT_EQ(numbers.count(0), 0u);
  EXPECT_EQ(last("CCDO", 1), 100);
}

struct Header {
  Decimal merca, total, pend, dto1, dto2;
  int status = 0, user = 0, sector = 0, section = 0;
  std::string vale, comen;
};

Header header(db::Connection& conn, const std::string& type, int number, int supplier) {
  auto& q = conn.stmt("test:header",
                      "SELECT CDocuMerca, CDocuTotal, CDocuPend, CDocuDto1, CDocuDto2, CDocuStatu, CDocuCrUsu, "
                      "Cod_sector, Cod_seccio, CDocuVale, CDocuComen FROM CDOCUM "
                      "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  Header h;
  EXPECT_EQ(q.tryExec(type, number, supplier), db::kOk);
  h.merca = q.d(0);
  h.total = q.d(1);
  h.pend = q.d(2);
  h.dto1 = q.d(3);
  h.dto2 = q.d(4);
  h.status = q.num(5);
  h.user = q.num(6);
  h.sector = q.num(7);
  h.section = q.num(8);
  h.vale = q.s(9);
  h.comen = q.s(10);
  return h;
}

TEST_P(DocumentCreation, TheHeaderOfANewDocument) {
  used("FC", 500, 3);  // the affected invoice: sector 7, section 9
  struct Case { const char* type; int number, status; const char* flag; const char* pend; const char* vale;
                const char* dto1; const char* affected; };
  for (const Case& c : {Case{"FCRE", 1, 2, "", "0", "", "10", "FC"},        // settled: nothing pending
                        Case{"FCRE", 2, -1, "S", "100", "S", "10", "FC"},   // else the goods amount
                        Case{"FCRE", 3, -1, "?", "100", "", "0", "FC"},     // "?": no discounts, no flag
                        Case{"NCRE", 4, -1, "S", "100", "A", "10", "FC"},   // every credit note "A"
                        Case{"NCRE", 5, -1, "?", "100", "A", "0", "XX"}}) { // no affected document
    Decimal d1 = 10, d2 = 5;
    std::string flag = c.flag;
    bool ok = false;
    PnewCDoc(c.type, c.number, 3, c.affected, 500, Date::ymd(2024, 3, 1), 1, Date::ymd(2024, 3, 15), Decimal(100),
             Decimal(100), c.status, "Automatico", 1, "", 0, 2, d1, d2, flag, 0, ok);
    EXPECT_TRUE(ok) << c.number;
    const Header h = header(db(), c.type, c.number, 3);
    EXPECT_EQ(h.merca, Decimal(100)) << c.number;
    EXPECT_EQ(h.total, Decimal(100)) << c.number;
    EXPECT_EQ(h.pend, Decimal(c.pend)) << c.number;
    EXPECT_EQ(h.vale, c.vale) << c.number;
    EXPECT_EQ(h.dto1, Decimal(c.dto1)) << c.number;
    EXPECT_EQ(h.status, c.status) << c.number;
    EXPECT_EQ(h.user, 12) << c.number;
    EXPECT_EQ(h.sector, std::string(c.affected) == "FC" ? 7 : 0) << c.number;
    EXPECT_EQ(h.section, std::string(c.affected) == "FC" ? 9 : 0) << c.number;
    if (std::string(c.flag) == "?") {
      EXPECT_EQ(d1, Decimal(0));
      EXPECT_EQ(d2, Decimal(0));
      EXPECT_EQ(flag, "");
    }
  }
}

// A taken key is reported, and the row stays as it was; the lines the
// caller wrote for the new document do not end under the old header.
TEST_P(DocumentCreation, ATakenKeyIsReportedAndTheRowLeftAsItWas) {
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuMerca, CDocuComen) VALUES ('NCRE', 8, 3, ?, 'antes')",
      Decimal(55));
  db().commit();
  run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinFlag) VALUES ('NCRE', 8, 3, 1, -1)");
  Decimal d1 = 0, d2 = 0;
  std::string flag;
  bool ok = true;
  PnewCDoc("NCRE", 8, 3, "", 0, Date(), 1, Date::ymd(2024, 3, 15), Decimal(100), Decimal(100), -1, "nuevo", 1, "",
           0, 2, d1, d2, flag, 0, ok);
  EXPECT_FALSE(ok);
  const Header h = header(db(), "NCRE", 8, 3);
  EXPECT_EQ(h.merca, Decimal(55));
  EXPECT_EQ(h.comen, "antes");
  db().commit();
  auto& q = db().stmt("test:lines", "SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = 'NCRE' AND CDocuNro = 8");
  ASSERT_EQ(q.tryExec(), db::kOk);
  EXPECT_EQ(q.num(0), 0);
  EXPECT_TRUE(messages().entries().empty());
}

TEST_P(DocumentCreation, BranchSectorAndSectionOfADocument) {
  used("FC", 500, 3);
  int b = 1, s = 1, c = 1;
  PGetSSS("FC", 500, 3, b, s, c);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(s, 7);
  EXPECT_EQ(c, 9);
  PGetSSS("FC", 500, 4, b, s, c);
  EXPECT_EQ(b + s + c, 0);
}

NAX_DB_TEST_SUITE(DocumentCreation);

}  // namespace
}  // namespace nax::purchases::confirm
