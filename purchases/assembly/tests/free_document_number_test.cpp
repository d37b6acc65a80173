// The free number search: where it starts, how it passes over numbers in
// use and reserved, and that two stations searching at once part ways.
#include "purchases/assembly/free_document_number.h"

#include <set>

#include "platform/testing/faults.h"
#include "platform/testing/station_race.h"
#include "purchases/assembly/tests/assembly_fixture.h"

namespace nax::purchases::assembly {
namespace {

using testing::AssemblyTest;

class FreeDocumentNumber : public AssemblyTest {
 protected:
  void counter(int last) {
    run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast) VALUES ('NDRE', 1, ?)", last);
  }
  void used(int number, int supplier = testing::kSupplier) {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed) VALUES ('NDRE', ?, ?)", number, supplier);
  }
  void reservedBy(const std::string& station, int number) {
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod, WkstDTip, WkstDNro) VALUES (?, 3, 1, 'NDRE', ?)", station,
        number);
  }
  int search(int start = 0) {
    int number = start;
    PCGetDNu("NDRE", 1, number);
    return number;
  }
  int value(const std::string& sql) {
    auto& q = db().stmt(sql, sql);
    return q.tryExec() == db::kOk ? q.num(0) : -1;
  }
};

TEST_P(FreeDocumentNumber, StartsFiveBelowTheCounterAndPassesOverUsedNumbers) {
  counter(120);
  used(115);
  used(116);
  EXPECT_EQ(search(), 117);
  EXPECT_EQ(value("SELECT WkstDNro FROM LOGIN WHERE LogiWkSt = 'TESTPC01' AND WkstDTip = 'NDRE'"), 117);
  EXPECT_EQ(value("SELECT CDocuLast FROM CDSUC"), 120) << "the counter stays";
}

TEST_P(FreeDocumentNumber, CountersOfFiveAndBelowAreNotLowered) {
  for (auto [last, expected] : {std::pair{3, 3}, std::pair{6, 1}, std::pair{5, 5}}) {
    run("DELETE FROM CDSUC");
    counter(last);
    EXPECT_EQ(search(), expected) << last;
  }
  run("DELETE FROM CDSUC");
  EXPECT_EQ(search(33), 33) << "no counter: the number passed in";
}

// A number borne by two suppliers' headers raises the candidate by two in
// one pass: 41 is not tested.
TEST_P(FreeDocumentNumber, ANumberUsedTwiceSkipsTwo) {
  counter(45);
  used(40);
  used(40, testing::kOtherSupplier);
  EXPECT_EQ(search(), 42);
}

TEST_P(FreeDocumentNumber, AnotherStationsReservationIsPassedOverButNotOurOwn) {
  counter(55);
  reservedBy("OTRO01", 50);
  EXPECT_EQ(search(), 51);
  run("DELETE FROM LOGIN WHERE LogiWkSt = 'OTRO01'");
  run("UPDATE LOGIN SET WkstDTip = 'NDRE', WkstDNro = 50");
  EXPECT_EQ(search(), 50);
}

// Two stations searching at the same moment: the second waits for the
// first's reservation and passes over it.
TEST_P(FreeDocumentNumber, TwoStationsAtOnceGetTwoNumbers) {
  if (GetParam() == db::Engine::SQLite) GTEST_SKIP() << "one writer at a time on SQLite";
  counter(65);
  for (const char* name : {"CAJA01", "CAJA02"})
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 3, 1)", std::string(name));
  db().commit();
  const auto numbers = nax::testing::drawOnTwoStations([this](const std::string& name) { return openStation(name); },
                                                      [](const nax::testing::PutNumber& put) {
                                                        int number = 0;
                                                        PCGetDNu("NDRE", 1, number);
                                                        put(number);
                                                      });
  EXPECT_EQ(numbers, (std::multiset<int>{60, 61}));
}

// The counter's lock not granted is no missing counter: the search does
// not go on without it from the number passed in (which could take the
// number another station is reserving); nothing is reserved, the number
// stays and the code says why.
TEST_P(FreeDocumentNumber, ACounterNotGrantedReservesNothing) {
  counter(120);
  ASSERT_EQ(db().commit(), db::kOk);
  nax::testing::FaultPlan plan;
  plan.fail(1, db::Fault::LockNotGranted, {.kinds = nax::testing::Steps::kLocks, .id = "PCGetDNu:1"});
  db().setStepHook(&plan);
  int number = 33;
  EXPECT_EQ(PCGetDNu("NDRE", 1, number), db::kLocked);
  db().setStepHook(nullptr);
  EXPECT_EQ(number, 33);
  EXPECT_EQ(value("SELECT COUNT(*) FROM LOGIN WHERE WkstDTip = 'NDRE'"), 0);
  EXPECT_EQ(search(), 115);
}

NAX_DB_TEST_SUITE(FreeDocumentNumber);

}  // namespace
}  // namespace nax::purchases::assembly
