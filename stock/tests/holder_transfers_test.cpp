// Holder transfers of returnable containers: one row per side, the origin
// with the quantity as passed, the destination negated on the next line;
// an account holder counts containers only, a depot moves stock too.
#include "stock/holder_transfers.h"

#include <gtest/gtest.h>

#include <vector>

#include "stock/testing/stock_fixture.h"

namespace nax::stock {
namespace {

const Decimal kCrate(20901000);
const Date kDay = Date::ymd(2024, 3, 5);

struct TraRow {
  int line, account, depot;
  std::string holderClass;
  Decimal quantity;
  long long containers;
  bool operator==(const TraRow&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TraRow& r) {
  return os << "{line " << r.line << " account " << r.account << " depot " << r.depot << " " << r.holderClass << " "
            << r.quantity << " " << r.containers << "}";
}

class HolderTransfers : public testing::StockTest {
 protected:
  // Returns the rows of one transfer number in line order, origin before destination, and checks
  // on the way the columns that hold the same value in every case, so the table below leaves them
  // out.
  std::vector<TraRow> rows(int number) {
    std::vector<TraRow> v;
    auto& q = db().stmt("StockTest:tra", "SELECT StkMLin, StkMCuen, Cod_deposi, StkMCDif, StkMLogCan, StkMBltCan, StkmOrden, "
                               "StkMOriCan, StkMCMNUCo, StkMPrec, DMSK_FEC_P FROM STKMOV WHERE SisCod = 'TRA' "
                               "AND StkMNro = ? ORDER BY StkMLin");
    for (int rc = q.exec(number); rc == db::kOk; rc = q.next()) {
      v.push_back({q.num(0), q.num(1), q.num(2), q.s(3), q.d(4),
                   q.i(5)});
      // An empty key sorts before any dated one, so a scan by key range such as that of
      // PTallesMaestro passes these rows by.
      EXPECT_EQ(q.s(6), "") << "no order key";
      EXPECT_EQ(q.d(7), Decimal(0));
      EXPECT_EQ(q.d(8), Decimal(0)) << "no cost";
      EXPECT_EQ(q.d(9), Decimal(0)) << "no price";
      EXPECT_TRUE(q.date(10).empty());
    }
    q.close();
    return v;
  }
};

TEST_P(HolderTransfers, OneRowPerSide) {
  struct Case {
    const char* what;
    std::string origin;
    int originNumber;
    std::string destination;
    int destinationNumber;
    Decimal quantity;
    std::vector<TraRow> expected;
  };
  int number = 100;
  for (const Case& c : {
           Case{"five to customer 1234", "", 0, "C", 1234, Decimal(-5), {{4, 1234, 0, "C", Decimal(0), 5}}},
           Case{"three back from the customer", "C", 1234, "", 0, Decimal(-3), {{4, 1234, 0, "C", Decimal(0), -3}}},
           Case{"ten from supplier 77", "P", 77, "", 0, Decimal(-10), {{4, 77, 0, "P", Decimal(0), -10}}},
           Case{"depot 1 to depot 2", "D", 1, "D", 2, Decimal(-4),
                {{4, 0, 1, "D", Decimal(-4), -4}, {5, 0, 2, "D", Decimal(4), 4}}},
           Case{"a blank origin with a number writes no origin row", " ", 55, "C", 9, Decimal(-1),
                {{4, 9, 0, "C", Decimal(0), 1}}},
           Case{"a fraction of a container rounds half away from zero", "", 0, "C", 9, Decimal("-2.5"),
                {{4, 9, 0, "C", Decimal(0), 3}}},
           Case{"both blank", "", 0, "", 0, Decimal(-2), {}},
       }) {
    // A fresh number per case keeps rows() from seeing earlier ones. The first is 101, which makes
    // the depot case 104, the number used again after the loop; a case inserted before it shifts
    // that.
    ++number;
    int line = 4;
    PStkTras("FCCRTA ", number, line, kCrate, kDay, c.origin, c.originNumber, c.destination, c.destinationNumber,
             c.quantity);
    EXPECT_EQ(line, 4) << c.what;
    EXPECT_EQ(rows(number), c.expected) << c.what;
  }
  // A second call writes nothing new and leaves the stored rows.
  PStkTras("FCCRTA ", 104, 4, kCrate, kDay, "D", 1, "D", 2, Decimal(-9));
  // The -9 tells the outcomes apart: an overwrite would show -9 and 9, an addition -13 and 13.
  EXPECT_EQ(rows(104), (std::vector<TraRow>{{4, 0, 1, "D", Decimal(-4), -4}, {5, 0, 2, "D", Decimal(4), 4}}));
  EXPECT_TRUE(messages().entries().empty());
}

// The transfer commits the connection: the caller's pending work with it.
TEST_P(HolderTransfers, CommitsTheConnection) {
  run("INSERT INTO PALLETS (PallNro, PallDepo) VALUES (?, ?)", 5, 1);
  // Both holders are blank, so no transfer row is written, and the commit has to happen even then.
  PStkTras("FCCRTA ", 1, 1, kCrate, kDay, "", 0, "", 0, Decimal(-1));
  auto other = openStation("OTRO01");
  auto& q = other->conn->stmt("StockTest:palletFive", "SELECT PallDepo FROM PALLETS WHERE PallNro = 5");
  EXPECT_EQ(q.tryExec(), db::kOk) << "the other station sees the caller's row";
}

NAX_DB_TEST_SUITE(HolderTransfers);

}  // namespace
}  // namespace nax::stock
