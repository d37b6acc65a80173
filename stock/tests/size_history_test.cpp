// The purchase history of a master product's sizes: every receipt of each
// variant in the 24 whole months before the current one.
#include "stock/size_history.h"

#include <gtest/gtest.h>

#include "stock/testing/stock_fixture.h"

namespace nax::stock {
namespace {

Date d(int y, int m, int day) { return Date::ymd(y, m, day); }

TEST(SizeHistory, TheWindowIsTheTwentyFourMonthsBeforeTheCurrentOne) {
  struct Case {
    Date today, first, last;
  };
  for (const Case& c : {Case{d(2024, 3, 15), d(2022, 3, 1), d(2024, 2, 29)},
                        Case{d(2024, 1, 10), d(2022, 1, 1), d(2023, 12, 31)},
                        Case{d(2024, 5, 31), d(2022, 5, 1), d(2024, 4, 30)}}) {
    Date first, last;
    sizeHistoryWindow(c.today, first, last);
    EXPECT_EQ(first, c.first) << c.today;
    EXPECT_EQ(last, c.last) << c.today;
  }
}

class SizeHistory_ : public testing::StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed({d(2024, 3, 15), 10, 0, 0});
  }
  void TearDown() override {
    Clock::reset();
    StockTest::TearDown();
  }
};

TEST_P(SizeHistory_, ReceiptsOfEveryVariantInTheWindow) {
  const Decimal master(6000100), small(60001001000), large(60001003000), other(60002001000);
  product({.code = large, .master = master, .size = 44});
  product({.code = small, .master = master, .size = 38});
  product({.code = other, .master = Decimal(6000200), .size = 40});
  int n = 0;
  auto receipt = [&](const Decimal& p, const Date& day, const char* qty, int currency, const char* nat,
                     const char* usd, const std::string& system = "COM") {
    movement({.system = system, .type = system == "COM" ? "FCOM   " : "FCCRTA ", .number = ++n, .date = day,
              .product = p, .quantity = Decimal(qty), .currency = currency, .national = Decimal(nat),
              .dollars = Decimal(usd)});
  };
  receipt(small, d(2024, 2, 29), "3", 1, "410.5", "10.25");   // the last day of the window
  receipt(small, d(2024, 3, 1), "4", 1, "400", "10");         // the current month: out
  receipt(small, d(2022, 3, 1), "5", 2, "395", "9.875");      // the window's first day
  receipt(small, d(2022, 2, 28), "6", 1, "390", "9.75");      // the day before: out
  receipt(small, d(2023, 5, 2), "-2", 1, "400", "10");         // a purchase return
  receipt(small, d(2023, 5, 3), "-1", 1, "0", "0", "VEN");     // a sale
  receipt(large, d(2023, 7, 1), "7", 5, "380", "9.5");         // a third currency
  receipt(large, d(2023, 1, 1), "8", 1, "370", "9.25");
  receipt(other, d(2023, 1, 1), "9", 1, "360", "9");

  nax::array list;
  int count = 0;
  PTallesMaestro(master, 0, list, count);
  ASSERT_EQ(count, 4);
  struct Row {
    Decimal product;
    int size;
    const char* qty;
    Date date;
    int currency;
    const char* cost;
  };
  const std::vector<Row> expected = {
      {small, 38, "5", d(2022, 3, 1), 2, "9.875"},
      {small, 38, "3", d(2024, 2, 29), 1, "410.5"},
      {large, 44, "8", d(2023, 1, 1), 1, "370"},
      {large, 44, "7", d(2023, 7, 1), 5, "0"},
  };
  for (int i = 0; i < count; ++i) {
    const Row& r = expected[static_cast<size_t>(i)];
    EXPECT_EQ(list.getDecimal(i + 1, 1), r.product) << i;
    EXPECT_EQ(list.getInt(i + 1, 2), r.size) << i;
    EXPECT_EQ(list.getDecimal(i + 1, 3), Decimal(r.qty)) << i;
    EXPECT_EQ(list.getDate(i + 1, 4), r.date) << i;
    EXPECT_EQ(list.getInt(i + 1, 5), r.currency) << i;
    EXPECT_EQ(list.getDecimal(i + 1, 6), Decimal(r.cost)) << i << ": a third currency shows no cost";
  }

  // Master 0 leaves the caller's list and count alone.
  int untouched = 7;
  PTallesMaestro(Decimal(0), 0, list, untouched);
  EXPECT_EQ(untouched, 7);
  EXPECT_EQ(list.tope(), 4);

  // Esc after the first variant's rows: they stay, with their count.
  messages().cancelAfter(4);  // four movements of the first variant, then its own check
  nax::array partial;
  int got = 0;
  PTallesMaestro(master, 0, partial, got);
  EXPECT_EQ(got, 2);
}

NAX_DB_TEST_SUITE(SizeHistory_);

}  // namespace
}  // namespace nax::stock
