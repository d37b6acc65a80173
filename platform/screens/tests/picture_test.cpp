// How values show on screens: money with two decimals and separators,
// day/month/year dates, integers, texts cut to their width; and the main
// font size by screen width.
#include <gtest/gtest.h>

#include "platform/screens/application.h"
#include "platform/screens/picture.h"

namespace nax::screens {
namespace {

struct FormatCase {
  Cell value;
  Picture picture;
  std::string shown;
};

TEST(Pictures, ShowValuesAsTheScreensDo) {
  const FormatCase cases[] = {
      {Decimal("1234567.5"), Picture::money(), "1,234,567.50"},
      {Decimal("-0.005"), Picture::money(), "-0.01"},  // half away from zero
      {Decimal("8.5"), Picture::decimal(2, false), "8.50"},
      {Decimal("12.3456"), Picture::decimal(3, false), "12.346"},
      {123456LL, Picture::integer(true), "123,456"},
      {-1234LL, Picture::integer(true), "-1,234"},
      {42LL, Picture::integer(), "42"},
      {Decimal("7.6"), Picture::integer(), "8"},
      {Date::ymd(2024, 2, 29), Picture::date(), "29/02/2024"},
      {Date(), Picture::date(), "  /  /    "},
      {std::string("josé pérez"), Picture::text(30, true), "JOSÉ PÉREZ"},
      {std::string("ñandú del sur"), Picture::text(5), "ñandú"},
      {db::Null{}, Picture::money(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.value, c.picture), c.shown) << c.shown;
}

TEST(Pictures, SortOrderComparesNumbersByAmountAndDatesByDate) {
  EXPECT_LT(compareCells(Decimal("9.99"), 10LL), 0);
  EXPECT_GT(compareCells(Decimal("100"), Decimal("99.5")), 0);
  EXPECT_LT(compareCells(Date::ymd(2023, 12, 31), Date::ymd(2024, 1, 1)), 0);
  EXPECT_LT(compareCells(db::Null{}, Decimal("-5")), 0);
  EXPECT_EQ(compareCells(std::string("ABC"), std::string("ABC")), 0);
  // Moments down to the millisecond, not only to the second their text shows.
  const DateTime early{Date::ymd(2024, 1, 1), 10, 0, 0, 1}, late{Date::ymd(2024, 1, 1), 10, 0, 0, 2};
  EXPECT_LT(compareCells(early, late), 0);
  EXPECT_GT(compareCells(late, early), 0);
  EXPECT_EQ(compareCells(late, late), 0);
}

// Cells take the program's ints as they stand and hand them back as ints;
// an integer past an int's range is refused, not cut; a cell that holds no
// integer answers the default given.
TEST(Pictures, CellsTakeAndGiveInts) {
  const int account = 1001;
  Cell c = account;
  EXPECT_EQ(format(c, Picture::integer(true)), "1,001");
  EXPECT_EQ(cellInt(c), 1001);
  struct Case {
    Cell value;
    bool fits;
    int expected;
  };
  const Case cases[] = {
      {2147483647LL, true, 2147483647},
      {-2147483648LL, true, -2147483647 - 1},
      {std::string("12"), true, -1},
      {db::Null{}, true, -1},
      {Decimal(12), true, -1},
      {2147483648LL, false, 0},
      {-2147483649LL, false, 0},
  };
  for (const Case& k : cases) {
    if (k.fits)
      EXPECT_EQ(cellInt(k.value, -1), k.expected) << format(k.value, Picture());
    else
      EXPECT_THROW(cellInt(k.value, -1), std::out_of_range) << format(k.value, Picture());
  }
}

// Size 13 above 1000 pixels, 11 above 700, else 8: the limits themselves
// fall to the smaller size.
TEST(MainFont, SizeFollowsTheScreenWidth) {
  const std::pair<int, int> cases[] = {{1920, 13}, {1001, 13}, {1000, 11}, {701, 11}, {700, 8}, {640, 8}};
  for (auto [width, size] : cases) EXPECT_EQ(fontSizeForScreenWidth(width), size) << width;
}

}  // namespace
}  // namespace nax::screens
