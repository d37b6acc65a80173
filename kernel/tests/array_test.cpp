// The array object: linear growth, the used-row count, the error report,
// exact and prefix search, sort of a leading block of rows, column moves.
#include "kernel/array.h"

#include <gtest/gtest.h>

namespace {

using nax::array;
using nax::ArrayError;
using nax::Decimal;
using nax::Value;

std::string reportOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ArrayError& e) {
    return e.what();
  }
  return "";
}

std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  size_t a = 0;
  for (size_t b; (b = s.find('\n', a)) != std::string::npos; a = b + 1) out.push_back(s.substr(a, b - a));
  if (a < s.size()) out.push_back(s.substr(a));
  return out;
}

// A fresh object holds false everywhere: neither 0 nor an empty text.
TEST(ArrayObject, FreshObjectHoldsFalseAndNoUsedRows) {
  array a = nax::xarray(10, 7);
  EXPECT_EQ(a.rows(), 10);
  EXPECT_EQ(a.columns(), 7);
  EXPECT_EQ(a.tope(), 0);
  Value v = nax::xget(a, 5, 3);
  EXPECT_TRUE(v.isFalse());
  EXPECT_FALSE(v == Value(0));
  EXPECT_FALSE(v == Value(""));
  EXPECT_EQ(nax::xfind(a, 123), 0);  // nothing compared: tope is 0
  array b = nax::xarray();
  EXPECT_EQ(b.rows(), 1);
  EXPECT_EQ(b.columns(), 1);
}

// Growth is linear, by 10 rows, and keeps every cell in place; tope is the
// highest row written, not a count of rows written.
TEST(ArrayObject, GrowsTenRowsAtATimeAndRaisesTope) {
  struct Case { int start, writeRow, rows; };
  for (auto c : {Case{10, 11, 20}, Case{10, 35, 40}, Case{10, 10, 10}, Case{1, 2, 11}}) {
    array a = nax::xarray(c.start, 3);
    for (int r = 1; r <= c.start; ++r) nax::xset(a, r, 2, r * 100);
    nax::xset(a, c.writeRow, 1, "X");
    EXPECT_EQ(a.rows(), c.rows) << c.writeRow;
    EXPECT_EQ(a.tope(), std::max(c.start, c.writeRow));
    for (int r = 1; r <= c.start; ++r) EXPECT_EQ(a.getDecimal(r, 2), Decimal(r * 100));
  }
  array fresh = nax::xarray(10, 7);
  nax::xset(fresh, 5, 1, 1);
  EXPECT_EQ(fresh.tope(), 5);
  EXPECT_TRUE(nax::xget(fresh, 4, 1).isFalse());
}

// The composed report: failure, blank, dimensions, parameters, blank, dump.
TEST(ArrayObject, ReadingOutsideTheStorageRaisesTheComposedReport) {
  array a = nax::xarray(20, 7);
  nax::xassign(a, 1, 1, "uno", true, nax::Date::ymd(2021, 3, 15));
  std::string r = reportOf([&] { nax::xget(a, 21, 7); });
  auto l = lines(r);
  ASSERT_GE(l.size(), 7u) << r;
  EXPECT_FALSE(l[0].empty());
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(l[2], "Array dimensions: 20 x 7");
  EXPECT_EQ(l[3], "Array parameters: fila = 21 columna = 7");
  EXPECT_EQ(l[4], "");
  EXPECT_EQ(l[5], "Array dump:");
  EXPECT_EQ(l[6], "01: 1; uno; .T.; 15/03/2021; .F.; .F.; .F.; ");
  EXPECT_EQ(l.size(), 6u + 10u);  // the dump stops at row 10
  EXPECT_EQ(l.back().substr(0, 4), "10: ");

  // Every kind of reading or writing outside the storage is reported.
  for (auto f : std::vector<std::function<void()>>{
           [&] { nax::xget(a, 0, 1); },   [&] { nax::xget(a, 1, 8); },
           [&] { nax::xset(a, 0, 1, 1); }, [&] { nax::xset(a, 1, 8, 1); },
           [&] { nax::xaddto(a, 1, 9, 1); }, [&] { nax::xcprow(a, 99, 2); },
           [&] { nax::xassign(a, -1, 1); }})
    EXPECT_NE(reportOf(f).find("Array dimensions: "), std::string::npos);
}

// A write whose column is outside still grows the object and raises tope.
TEST(ArrayObject, FailedWriteKeepsItsGrowth) {
  array a = nax::xarray(10, 2);
  EXPECT_THROW(nax::xset(a, 15, 3, 1), ArrayError);
  EXPECT_EQ(a.rows(), 20);
  EXPECT_EQ(a.tope(), 15);
}

TEST(ArrayObject, AssignFillsTheRowAndLeavesTheRestFalse) {
  array a = nax::xarray(10, 7);
  nax::xset(a, 3, 5, "viejo");
  nax::xassign(a, 3, 1, "texto");
  EXPECT_EQ(a.getDecimal(3, 1), Decimal(1));
  EXPECT_EQ(a.getText(3, 2), "texto");
  for (int c = 3; c <= 7; ++c) EXPECT_TRUE(nax::xget(a, 3, c).isFalse()) << c;
  EXPECT_EQ(a.tope(), 3);

  // Columns beyond 19 are never written by assign.
  array wide = nax::xarray(1, 21);
  nax::xset(wide, 1, 20, "keep");
  nax::xassign(wide, 1, 1);
  EXPECT_EQ(wide.getText(1, 20), "keep");
  EXPECT_TRUE(nax::xget(wide, 1, 19).isFalse());
}

// Adding to a never-written cell is an error; once zeroed, numbers sum,
// texts join and a date moves by days.
TEST(ArrayObject, AddToNeedsAnInitialisedCell) {
  array a = nax::xarray(5, 3);
  std::string r = reportOf([&] { nax::xaddto(a, 2, 1, 5); });
  EXPECT_NE(r.find("Array parameters: fila = 2 columna = 1"), std::string::npos) << r;
  nax::xassign(a, 2, 0, "ab", nax::Date::ymd(2024, 2, 28));
  nax::xaddto(a, 2, 1, Decimal("10.25"));
  nax::xaddto(a, 2, 1, Decimal("-0.25"));
  nax::xaddto(a, 2, 2, "cd");
  nax::xaddto(a, 2, 3, 2);
  EXPECT_EQ(a.getDecimal(2, 1), Decimal(10));
  EXPECT_EQ(a.getText(2, 2), "abcd");
  EXPECT_EQ(a.getDate(2, 3), nax::Date::ymd(2024, 3, 1));
  EXPECT_THROW(nax::xaddto(a, 2, 2, 1), ArrayError);  // text + number
}

// The array object's search is exact but ignores trailing blanks; the
// naxarray variant compares by prefix.
TEST(ArrayObject, FindIsExactWhileNaxarrayFindsByPrefix) {
  array a = nax::xarray(10, 2);
  nax::naxarray p(10, 2);
  const char* cells[] = {"ABCD", "AB", "ABC  ", "XYZ"};
  for (int r = 1; r <= 4; ++r) {
    nax::xassign(a, r, r, cells[r - 1]);
    p.assign(r, {r, cells[r - 1]});
  }
  struct Case { const char* search; int exact, prefix; };
  for (auto c : {Case{"ABC", 3, 1}, Case{"ABC ", 3, 3}, Case{"AB", 2, 1}, Case{"XY", 0, 4},
                 Case{"ABCDE", 0, 0}, Case{"", 0, 1}})
  {
    EXPECT_EQ(nax::xfind(a, c.search, 2), c.exact) << c.search;
    EXPECT_EQ(p.find(c.search, 2), c.prefix) << c.search;
  }
  EXPECT_EQ(nax::xfind(a, 3), 3);      // column 1 by default
  EXPECT_EQ(nax::xfind(a, 3, 1, 0), 0);  // an explicit count of 0 looks at nothing
  EXPECT_EQ(nax::xfind(a, 3, 1, 2), 0);  // nor beyond the count
  // Comparing with a cell of another kind is a failure, reported in full by
  // the array object and plainly by naxarray.
  EXPECT_NE(reportOf([&] { nax::xfind(a, 1, 2); }).find("Array dump:"), std::string::npos);
  std::string plain = reportOf([&] { p.find(1, 2); });
  EXPECT_FALSE(plain.empty());
  EXPECT_EQ(plain.find("Array dump:"), std::string::npos);
}

TEST(ArrayObject, LoweringTopeHidesRowsFromFindButNotFromGet) {
  array a = nax::xarray(10, 1);
  for (int r = 1; r <= 5; ++r) nax::xset(a, r, 1, r);
  nax::xatope(a, 3);
  EXPECT_EQ(nax::xfind(a, 4), 0);
  EXPECT_EQ(nax::xfind(a, 3), 3);
  EXPECT_EQ(a.getDecimal(4), Decimal(4));
  EXPECT_EQ(a.rows(), 10);
}

// Only rows 1..n take part in a sort; the rest keep their places.
TEST(ArrayObject, SortReordersTheLeadingRowsByOneKey) {
  auto make = [] {
    array a = nax::xarray(10, 2);
    int keys[] = {30, 10, 50, 20, 40, 5, 1};
    for (int r = 1; r <= 7; ++r) nax::xassign(a, r, "r" + std::to_string(r), keys[r - 1]);
    return a;
  };
  auto keys = [](const array& a, int n) {
    std::vector<long long> k;
    for (int r = 1; r <= n; ++r) k.push_back(a.getInt(r, 2));
    return k;
  };
  struct Case { std::optional<int> count; int order; std::vector<long long> expect; };
  for (const auto& c : {Case{5, 0, {10, 20, 30, 40, 50, 5, 1}}, Case{5, 1, {50, 40, 30, 20, 10, 5, 1}},
                        Case{0, 0, {30, 10, 50, 20, 40, 5, 1}}}) {
    array a = make();
    nax::xsort(a, 2, c.count, c.order);
    EXPECT_EQ(keys(a, 7), c.expect);
  }
  // Whole rows move together.
  array a = make();
  nax::xsort(a, 2, 5);
  EXPECT_EQ(a.getText(1, 1), "r2");
  // Without a count every row of the storage is sorted; never-written rows
  // go last.
  nax::xsort(a, 2);
  EXPECT_EQ(keys(a, 7), (std::vector<long long>{1, 5, 10, 20, 30, 40, 50}));
  EXPECT_TRUE(nax::xget(a, 8, 2).isFalse());
  // Texts sort by character code: upper case before lower case.
  array t = nax::xarray(3, 1);
  nax::xset(t, 1, 1, "b");
  nax::xset(t, 2, 1, "B");
  nax::xset(t, 3, 1, "a");
  nax::xsort(t, 1, 3);
  EXPECT_EQ(t.getText(1) + t.getText(2) + t.getText(3), "Bab");
}

TEST(ArrayObject, CloneCopiesCellsWithTopeZero) {
  array a = nax::xarray(10, 2);
  nax::xset(a, 8, 2, "ocho");
  array c = nax::xclone(a);
  EXPECT_EQ(c.tope(), 0);
  EXPECT_EQ(c.rows(), 10);
  EXPECT_EQ(c.getText(8, 2), "ocho");
  nax::xset(c, 8, 2, "otro");
  EXPECT_EQ(a.getText(8, 2), "ocho");  // a copy, not a view
}

TEST(ArrayObject, DumpListsTheFirstTenRows) {
  array a = nax::xarray(25, 2);
  nax::xassign(a, 1, Decimal("12.50"), "x");
  auto l = lines(a.dump());
  ASSERT_EQ(l.size(), 10u);
  EXPECT_EQ(l[0], "01: 12.5; x; ");
  EXPECT_EQ(l[9], "10: .F.; .F.; ");
}

TEST(ArrayObject, InsertedAndDeletedColumnsKeepRowsThroughGrowth) {
  array a = nax::xarray(10, 3);
  nax::xassign(a, 1, "a", "b", "c");
  nax::xinscol(a, 2);
  EXPECT_EQ(a.columns(), 4);
  EXPECT_EQ(a.getText(1, 1), "a");
  EXPECT_TRUE(nax::xget(a, 1, 2).isFalse());
  EXPECT_EQ(a.getText(1, 3), "b");
  EXPECT_EQ(a.getText(1, 4), "c");
  nax::xset(a, 15, 4, "z");  // growth after the insertion keeps row 1
  EXPECT_EQ(a.getText(1, 4), "c");
  EXPECT_EQ(a.getText(15, 4), "z");
  nax::xdelcol(a, 1);
  EXPECT_EQ(a.columns(), 3);
  EXPECT_EQ(a.getText(1, 2), "b");
  EXPECT_EQ(a.getText(15, 3), "z");
}

TEST(ArrayObject, CopyTakesTheNativeTablesShapeAndKeepsTope) {
  array a = nax::xarray(10, 2);
  nax::xset(a, 6, 1, 1);
  nax::xcopy(a, {{1, "a"}, {2, "b", true}});
  EXPECT_EQ(a.rows(), 2);
  EXPECT_EQ(a.columns(), 3);
  EXPECT_EQ(a.tope(), 6);
  EXPECT_TRUE(nax::xget(a, 1, 3).isFalse());
  EXPECT_TRUE(a.getBool(2, 3));
}

TEST(ArrayObject, CopyRowGrowsToTheDestination) {
  array a = nax::xarray(10, 2);
  nax::xassign(a, 2, 7, "siete");
  nax::xcprow(a, 2, 12);
  EXPECT_EQ(a.rows(), 20);
  EXPECT_EQ(a.tope(), 12);
  EXPECT_EQ(a.getText(12, 2), "siete");
}

// Typed reads: a never-written cell is the kind's empty value; any other
// mismatch is an error.
TEST(ArrayObject, TypedReadsTreatUnwrittenCellsAsEmpty) {
  array a = nax::xarray(2, 3);
  EXPECT_EQ(a.getDecimal(1, 1), Decimal(0));
  EXPECT_EQ(a.getText(1, 2), "");
  EXPECT_TRUE(a.getDate(1, 3).empty());
  nax::xassign(a, 2, "texto", 5);
  EXPECT_THROW(a.getDecimal(2, 1), ArrayError);
  EXPECT_THROW(a.getText(2, 2), ArrayError);
  // A cell can hold another object.
  auto inner = std::make_shared<nax::naxarray>(6, 7);
  nax::xset(a, 1, 1, inner);
  EXPECT_EQ(nax::xget(a, 1, 1).objectAs<nax::naxarray>(), inner);
  EXPECT_EQ(nax::xget(a, 1, 1).display(), "object");
}

}  // namespace
