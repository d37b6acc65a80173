// The chooser's rows without widgets: what "Aplicar Cantidad a Pedida" and
// "Generar la Factura" do to them and to the list.
#include "purchases/assembly/line_chooser.h"

#include <gtest/gtest.h>

#include "purchases/assembly/invoice_assembly.h"

namespace nax::purchases::assembly {
namespace {

array listOf(const std::vector<std::pair<const char*, const char*>>& pendingAndQuantity) {
  array list = xarray(900, kListColumns);
  int i = 0;
  for (const auto& [pending, quantity] : pendingAndQuantity) {
    ++i;
    xassign(list, i, Decimal(1000 + i), "P" + std::to_string(i), Decimal(pending), Decimal(7), Decimal(quantity), i,
            1, 2, Decimal(22), Decimal(0), Decimal(0), "REMI", 100 + i);
  }
  return list;
}

TEST(LineChooser, ApplyingPendingFillsOnlyRowsWithNothingToInvoice) {
  array list = listOf({{"4", "0"}, {"3", "2.5"}, {"0", "0"}});
  bool limited = true;
  auto rows = chooserRows(list, 3, limited);
  EXPECT_FALSE(limited);
  applyPending(rows);
  EXPECT_EQ(rows[0].quantity, Decimal(4));
  EXPECT_EQ(rows[1].quantity, Decimal("2.5"));
  EXPECT_EQ(rows[2].quantity, Decimal(0));
}

// Each row goes back to its own list row, next to its note's columns,
// which the chooser never touches; a quantity above the pending one is
// handed back as typed.
TEST(LineChooser, HandingBackKeepsEachRowBesideItsNote) {
  array list = listOf({{"4", "0"}, {"5", "0"}});
  bool limited = false;
  auto rows = chooserRows(list, 2, limited);
  rows[1].quantity = Decimal(12);
  int count = 99;
  handBack(rows, list, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list.getDecimal(2, 5), Decimal(12));
  EXPECT_EQ(list.getInt(2, 6), 2);
  EXPECT_EQ(list.getInt(2, 13), 102);
  EXPECT_EQ(list.getDecimal(1, 5), Decimal(0));
}

TEST(LineChooser, AListAboveTheLimitShowsAndHandsBackTenThousandRows) {
  array list = xarray(900, kListColumns);
  for (int i = 1; i <= kChooserRowLimit + 1; ++i) xset(list, i, 3, Decimal(1));
  bool limited = false;
  auto rows = chooserRows(list, kChooserRowLimit + 1, limited);
  EXPECT_TRUE(limited);
  int count = 0;
  handBack(rows, list, count);
  EXPECT_EQ(count, kChooserRowLimit);
}

TEST(LineChooser, TheFromDateIsAYearBackOnTheMonthsLastDayWhenShorter) {
  EXPECT_EQ(chooserFromDate(Date::ymd(2026, 3, 20)), Date::ymd(2025, 3, 20));
  EXPECT_EQ(chooserFromDate(Date::ymd(2028, 2, 29)), Date::ymd(2027, 2, 28));
}

}  // namespace
}  // namespace nax::purchases::assembly
