// The order keys put a product's movements into one replay order: by date,
// priority, number and line in the text key, compared byte by byte on both
// engines; by priority, then descending number and line in the numeric key.
#include "stock/order_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "stock/testing/stock_fixture.h"

namespace nax::stock {
namespace {

const Date kMarch7 = Date::ymd(2015, 3, 7);

// The keys of the worked examples, and what happens at their edges.
TEST(OrderKeys, TextAndNumericKeysOfTheWorkedExamples) {
  struct Case {
    const char* what;
    int priority, number, line;
    const char* text;
    const char* numeric;
  };
  for (const Case& c : {
           Case{"a sale", 4, 12345, 2, "20150307 4  12345  2", "4987654.997"},
           Case{"a purchase of document 0, line 0", 9, 0, 0, "20150307 9      0  0", "9999999.999"},
           Case{"priority 0 sorts below every band", 0, 12345, 2, "20150307 0  12345  2", "987654.997"},
           Case{"a number above 999,999 falls into the band below", 4, 1234567, 2, "20150307 41234567  2",
                "3765432.997"},
           Case{"line 999", 7, 5, 999, "20150307 7      5999", "7999994"},
       }) {
    EXPECT_EQ(textOrderKey(kMarch7, c.priority, c.number, c.line), c.text) << c.what;
    EXPECT_EQ(numericOrderKey(c.priority, c.number, c.line), Decimal(c.numeric)) << c.what;
  }
  EXPECT_EQ(textOrderKey(kMarch7, 4, 12345, 2).size(), 20u);
  EXPECT_EQ(textOrderKey(kMarch7, 4, 123456789, 2).size(), 20u) << "an oversized number keeps the key's width";
}

// The first matching rule decides.
TEST(OrderKeys, PriorityTable) {
  struct Case {
    const char* system;
    const char* type;
    int quantity;
    int priority;
  };
  for (const Case& c : {
           Case{"COM", "FCOM   ", 5, 9},   Case{"COM", "NCOM   ", -5, 8}, Case{"COM", "FCOM   ", 0, 8},
           Case{"STK", "TMOV   ", 5, 6},   Case{"STK", "TMOV   ", -5, 6}, Case{"STK", "TING   ", 5, 7},
           Case{"STK", "TEGR   ", -5, 5},  Case{"VEN", "FCCRTA ", -2, 4}, Case{"VEN", "NCCRTA ", 2, 3},
           Case{"STI", "INVE   ", 1, 1},   Case{"STI", "INVE   ", -1, 2}, Case{"STI", "INVE   ", 0, 3},
       })
    EXPECT_EQ(movementPriority(c.system, c.type, Decimal(c.quantity)), c.priority)
        << c.system << " " << c.type << " " << c.quantity;
}

// A follow-on movement sorts after every line of its affected document.
TEST(OrderKeys, FollowOnKeysEndInLine999) {
  EXPECT_EQ(followOnKey(Date::ymd(2015, 2, 28), 3, 12345), "20150228 3  12345999");
  EXPECT_EQ(followOnKey(std::string("20150301 4  12345  2")), "20150301 4  12345999");
  EXPECT_EQ(dayBound(kMarch7), "20150307z");
  EXPECT_EQ(dayBound(Date()), "        z");
}

class StockKeys : public testing::StockTest {};

// Replay order is byte order whatever the server's collation: a blank
// sorts before a digit, both before the day bound "z"; blank keys (holder
// transfers) fall inside a range only when its lower bound is blank.
TEST_P(StockKeys, TheTextKeyComparesByteByByteOnBothEngines) {
  const Decimal product(10001000);
  struct Row {
    int number, line;
    std::string key;
  };
  const std::vector<Row> rows = {
      {12345, 2, "20150307 4  12345  2"}, {345, 2, "20150307 4    345  2"}, {345, 3, "20150307 4    345999"},
      {1, 1, "20150308 1      1  1"},     {9, 1, ""},
  };
  for (const Row& r : rows)
    movement({.system = "VEN", .type = "FCCRTA ", .number = r.number, .line = r.line, .date = kMarch7,
              .product = product, .quantity = Decimal(-1), .key = r.key.empty() ? "-" : r.key});
  auto keys = [&](const std::string& low, const std::string& high) {
    std::vector<int> numbers;
    auto& q = db().stmt("StockTest:keys", "SELECT StkMNro, StkMLin FROM STKMOV WHERE Cod_prod = ? AND StkmOrden >= ? "
                                "AND StkmOrden <= ? ORDER BY StkmOrden");
    for (int rc = q.exec(product, low, high); rc == db::kOk; rc = q.next())
      numbers.push_back(static_cast<int>(q.i(0) * 10 + q.i(1)));
    q.close();
    return numbers;
  };
  EXPECT_EQ(keys("", dayBound(Date::ymd(2015, 3, 8))), (std::vector<int>{91, 3452, 3453, 123452, 11}));
  EXPECT_EQ(keys(dayBound(Date::ymd(2015, 3, 6)), dayBound(kMarch7)), (std::vector<int>{3452, 3453, 123452}));
  EXPECT_EQ(keys(dayBound(kMarch7), dayBound(Date::ymd(2015, 3, 8))), (std::vector<int>{11}));

  if (GetParam() == db::Engine::PostgreSQL) {
    auto& c = db().stmt("StockTest:collation",
                        "SELECT collation_name FROM information_schema.columns WHERE table_schema = current_schema() "
                        "AND table_name = 'stkmov' AND column_name = 'stkmorden'");
    ASSERT_EQ(c.exec(), db::kOk);
    EXPECT_EQ(c.s(0), "C");
    c.close();
  }
}

NAX_DB_TEST_SUITE(StockKeys);

}  // namespace
}  // namespace nax::stock
