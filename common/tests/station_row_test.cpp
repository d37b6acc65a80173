// The station row: log-out releases the reservation and sets the user to
// 0, a first log-on creates the row, a reservation stamps its time.
#include <gtest/gtest.h>

#include "common/station_row.h"
#include "platform/testing/db_fixture.h"
#include "road/testing/fixtures.h"

namespace nax::common {
namespace {

class StationRow : public nax::testing::DbTest {
 protected:
  struct Row {
    bool found = false;
    long long user = -1, branch = -1, number = -1;
    std::string description, type, stamp;
  };
  Row row(const std::string& station) {
    Row r;
    auto& q = db().stmt("test:login",
                        "SELECT WkstUsua, SucuCod, WkstDNro, WkStDesc, WkstDTip, WksSeNr FROM LOGIN WHERE LogiWkSt = ?");
    if (q.exec(station) == db::kOk) r = {true, q.i(0), q.i(1), q.i(2), q.s(3), q.s(4), q.s(5)};
    return r;
  }
};

TEST_P(StationRow, LogOutReleasesTheReservation) {
  Clock::setFixed({Date::ymd(2024, 3, 5), 14, 7, 9});
  road::makeStation(db(), nax::testing::kTestStation, 3);
  db().commit();
  PReservar("FCCRTA", 1234);
  Row r = row(nax::testing::kTestStation);
  EXPECT_EQ(r.type, "FCCRTA");
  EXPECT_EQ(r.number, 1234);
  EXPECT_EQ(r.stamp, "05/03/2024 14:07:09");

  Clock::setFixed({Date::ymd(2024, 3, 5), 18, 0, 0});
  PLogin(0);
  r = row(nax::testing::kTestStation);
  EXPECT_EQ(r.user, 0);
  EXPECT_EQ(r.type, "");
  EXPECT_EQ(r.number, 0);
  EXPECT_EQ(r.stamp, "05/03/2024 18:00:00");
}

// A station without a row gets one only for a user above 0, with branch 1
// and "DETECTADA POR NAX"; its reservation writes nothing before.
TEST_P(StationRow, CreatesTheRowOfANewStationAtLogOn) {
  PReservar("FCCRTA", 5);
  PLogin(0);
  EXPECT_FALSE(row(nax::testing::kTestStation).found);
  PLogin(12);
  Row r = row(nax::testing::kTestStation);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.user, 12);
  EXPECT_EQ(r.branch, 1);
  EXPECT_EQ(r.description, "DETECTADA POR NAX");
  EXPECT_EQ(r.number, 0);
  PLogin(-3);  // written unchanged on an existing row
  EXPECT_EQ(row(nax::testing::kTestStation).user, -3);
}

NAX_DB_TEST_SUITE(StationRow);

}  // namespace
}  // namespace nax::common
