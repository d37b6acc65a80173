// The quantity still to come on purchase orders: what the delivery records
// of the product's open order lines expect and have not received.
#include "stock/pending_orders.h"

#include <gtest/gtest.h>

#include "stock/testing/stock_fixture.h"

namespace nax::stock {
namespace {

const Decimal kRice(10001000);
Date d(int y, int m, int day) { return Date::ymd(y, m, day); }

class PendingOrders : public testing::StockTest {
 protected:
  void order(int number, const Date& issued) {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm) VALUES ('PEDI   ', ?, 77, ?)", number, issued);
  }
  void orderLine(int number, int line, const Decimal& product, int state) {
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CLinFlag) "
        "VALUES ('PEDI   ', ?, 77, ?, ?, ?)",
        number, line, product, state);
  }
  void delivery(int number, int line, const Date& date, int receipt, const char* expected, const char* received) {
    run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
        "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrStatu) VALUES ('PEDI   ', ?, 77, ?, ?, 'REMI   ', ?, 1, ?, ?, 0, 0)",
        number, line, date, receipt, Decimal(expected), Decimal(received));
  }
};

TEST_P(PendingOrders, ExpectedLessReceivedOnOpenOrderLines) {
  order(1, d(2024, 3, 1));
  orderLine(1, 1, kRice, 0);
  delivery(1, 1, d(2024, 3, 1), 0, "100", "0");
  delivery(1, 1, d(2024, 3, 4), 11, "0", "30");
  delivery(1, 1, d(2024, 3, 9), 12, "0", "20");
  delivery(1, 1, d(2024, 2, 28), 13, "40", "0");  // before the order was issued: not counted
  orderLine(1, 2, kRice, 2);                      // a line of a closed order
  delivery(1, 2, d(2024, 3, 2), 0, "500", "0");
  orderLine(1, 3, kRice, 1);
  delivery(1, 3, d(2024, 3, 2), 0, "700", "0");
  order(2, d(2024, 3, 10));
  orderLine(2, 1, kRice, 0);
  delivery(2, 1, d(2024, 3, 10), 0, "10", "0");
  delivery(2, 1, d(2024, 3, 12), 14, "0", "25");  // received beyond what was expected
  orderLine(3, 1, kRice, 0);                      // a line without header is not seen
  delivery(3, 1, d(2024, 3, 10), 0, "1000", "0");

  struct Case {
    const char* what;
    Decimal product;
    const char* passed;
    const char* expected;
  };
  for (const Case& c : {Case{"100 - 30 - 20, and 10 - 25", kRice, "0", "35"},
                        Case{"added to the value passed", kRice, "4.5", "39.5"},
                        Case{"no open line", Decimal(10009000), "7", "7"}}) {
    Decimal pending(c.passed);
    PGetPendOrd(c.product, pending);
    EXPECT_EQ(pending, Decimal(c.expected)) << c.what;
  }
  // Esc after the first record: the sum so far.
  messages().cancelAfter(0);
  Decimal pending;
  PGetPendOrd(kRice, pending);
  EXPECT_EQ(pending, Decimal(100));
}

NAX_DB_TEST_SUITE(PendingOrders);

}  // namespace
}  // namespace nax::stock
