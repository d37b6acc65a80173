// Kernel basics: rounding rules with their worked examples, number texts,
// word wrap, periods, the settings file and the scrambler.
#include "kernel/basics.h"

#include <gtest/gtest.h>

#include "kernel/dates_files.h"
#include "kernel/tests/test_support.h"

namespace {

using nax::Date;
using nax::Decimal;

TEST(KernelBasics, RoundsToFourAndTruncatesToTwo) {
  EXPECT_EQ(nax::xround(Decimal("1.23456")), Decimal("1.2346"));
  EXPECT_EQ(nax::xround(Decimal("-1.23455")), Decimal("-1.2346"));  // halves away from zero
  EXPECT_EQ(nax::xtrunc(Decimal("-1.239")), Decimal("-1.23"));
  EXPECT_EQ(nax::xtrunc(Decimal("1.999")), Decimal("1.99"));
  EXPECT_EQ(nax::xtype(), "L");
  EXPECT_EQ(nax::xtype(Decimal(1)), "N");
  EXPECT_EQ(nax::xtype("a"), "C");
  EXPECT_EQ(nax::xtype(Date::ymd(2024, 1, 1)), "D");
  EXPECT_EQ(nax::xtype(nax::DateTime{}), "T");
  EXPECT_TRUE(nax::xisNull(nax::Value::null()));
  EXPECT_FALSE(nax::xisNull(nax::Value()));
}

TEST(KernelBasics, NumberAndTextFormatting) {
  struct Case { const char* n; int width, dec; const char* expect; };
  for (auto c : {Case{"12.5", 10, 2, "12.5"}, Case{"3", 10, 2, "3"}, Case{"100", 10, 0, "100"},
                 Case{"0", 10, 2, "0"}, Case{"-0.50", 10, 2, "-0.5"}, Case{"1234.567", 10, 2, "1234.57"},
                 Case{"12.5", 3, 2, "13"}, Case{"100", 3, 2, "100"}, Case{"1", 2, 0, "1"},
                 Case{"123456", 3, 0, "***"}})
    EXPECT_EQ(nax::strx(Decimal(c.n), c.width, c.dec), c.expect) << c.n << "/" << c.width << "/" << c.dec;

  EXPECT_EQ(nax::truncx(" ABCDEFGHIJ ", 8), "ABCDE...");
  EXPECT_EQ(nax::truncx("ABCDEFGHIJ", 4), "ABCD");
  EXPECT_EQ(nax::truncx("  corto  ", 8), "corto");
  EXPECT_EQ(nax::dtosx(Date()), "   0-00-00");
  EXPECT_EQ(nax::dtosx(Date::ymd(2024, 2, 9)), "2024-02-09");
  nax::DateTime t{Date::ymd(2021, 3, 15), 9, 5, 59, 0, -180};
  EXPECT_EQ(nax::ttocx(t), "15/03/2021 09:05");
}

TEST(KernelBasics, WordWrapNeverLosesALetter) {
  struct Case { const char* text; int width; std::vector<std::string> lines; };
  for (const auto& c : {Case{"uno dos tres", 7, {"uno dos", "tres"}}, Case{"uno dos tres", 5, {"uno", "dos", "tres"}},
                        Case{"abcdefghij", 4, {"abcd", "efgh", "ij"}}, Case{"  uno  ", 10, {"uno"}},
                        Case{"ab cdefghij", 4, {"ab", "cdef", "ghij"}}}) {
    std::vector<std::string> lines;
    EXPECT_EQ(nax::applyWordWrap(c.text, c.width, lines), static_cast<int>(c.lines.size())) << c.text;
    EXPECT_EQ(lines, c.lines) << c.text;
  }
  // The list never shrinks; an empty text leaves it untouched.
  std::vector<std::string> keep = {"a", "b", "c", "d"};
  EXPECT_EQ(nax::applyWordWrap("   ", 5, keep), 0);
  EXPECT_EQ(nax::applyWordWrap("xy", 5, keep), 1);
  EXPECT_EQ(keep, (std::vector<std::string>{"xy", "b", "c", "d"}));
}

TEST(KernelBasics, WeeksNeverCrossAMonthEnd) {
  nax::array w;
  int n = -1;
  nax::semanasPeriodo(Date::ymd(2024, 1, 31), Date::ymd(2024, 2, 11), 2, w, n);
  ASSERT_EQ(n, 3);
  Date expect[3][2] = {{Date::ymd(2024, 1, 31), Date::ymd(2024, 1, 31)},
                       {Date::ymd(2024, 2, 1), Date::ymd(2024, 2, 4)},
                       {Date::ymd(2024, 2, 5), Date::ymd(2024, 2, 11)}};
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(w.getDate(r, 1), expect[r - 1][0]);
    EXPECT_EQ(w.getDate(r, 2), expect[r - 1][1]);
  }
  // Sunday first: the period's end cuts the last week short.
  nax::semanasPeriodo(Date::ymd(2024, 2, 5), Date::ymd(2024, 2, 13), 1, w, n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(w.getDate(1, 2), Date::ymd(2024, 2, 10));
  EXPECT_EQ(w.getDate(2, 2), Date::ymd(2024, 2, 13));
  nax::semanasPeriodo(Date::ymd(2024, 2, 5), Date::ymd(2024, 2, 1), 1, w, n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(w.tope(), 0);
}

TEST(KernelBasics, OverlapOfPeriods) {
  auto d = [](int m, int day) { return Date::ymd(2024, m, day); };
  struct Case { Date a1, b1, a2, b2, from, to; };
  for (const auto& c : {Case{d(1, 1), d(1, 10), d(1, 5), d(1, 20), d(1, 5), d(1, 10)},
                        Case{d(1, 1), d(1, 10), d(1, 11), d(1, 20), Date(), Date()},
                        Case{d(1, 1), Date(), d(1, 5), d(1, 20), d(1, 5), d(1, 20)},
                        Case{d(1, 5), d(1, 20), d(1, 1), Date(), d(1, 5), d(1, 20)},
                        Case{d(1, 1), Date(), d(1, 5), Date(), Date(), Date()},
                        Case{Date(), d(1, 10), d(1, 5), d(1, 20), d(1, 5), d(1, 10)}}) {
    Date from = d(12, 31), to = d(12, 31);
    nax::periodoEnPeriodo(c.a1, c.b1, c.a2, c.b2, from, to);
    EXPECT_EQ(from, c.from) << c.a1 << " " << c.b1 << " / " << c.a2 << " " << c.b2;
    EXPECT_EQ(to, c.to);
  }
}

// Days covered twice count once; plain-sum mode sums every period.
TEST(KernelBasics, DayCounterCountsCoveredDays) {
  auto m = [](int day) { return Date::ymd(2024, 3, day); };
  auto counter = nax::diasEnPeriodo(m(1), m(31));
  nax::agregarPeriodo(*counter, m(1), m(10));
  nax::agregarPeriodo(*counter, m(5), m(15));
  EXPECT_EQ(nax::diasPeriodo(*counter), 15);
  nax::agregarPeriodo(*counter, Date::ymd(2024, 4, 1), Date::ymd(2024, 4, 9));  // outside
  EXPECT_EQ(nax::diasPeriodo(*counter), 15);
  // A period spanning two stored ones counts only its new days.
  nax::agregarPeriodo(*counter, m(3), m(20));
  EXPECT_EQ(nax::diasPeriodo(*counter), 20);
  EXPECT_EQ(counter->topep, 3);
  nax::agregarPeriodo(*counter, m(2), m(18));  // nothing new: not stored
  EXPECT_EQ(counter->topep, 3);
  // Clipped to the base period.
  nax::agregarPeriodo(*counter, Date::ymd(2024, 2, 20), m(1));
  EXPECT_EQ(nax::diasPeriodo(*counter), 20);

  auto sum = nax::diasEnPeriodo(m(1), m(31), "S");
  nax::agregarPeriodo(*sum, m(1), m(10));
  nax::agregarPeriodo(*sum, m(5), m(15));
  EXPECT_EQ(nax::diasPeriodo(*sum), 21);
}

TEST(KernelBasics, SettingsFileKeysIgnoreCaseAndValuesAreUpperCase) {
  nax::kerneltest::TempFolder tmp;
  nax::kerneltest::writeAll(tmp.file("nax.ini"),
                            "Ruta = c:\\datos\\ventas \n=skipped\nno equals\nmal clave=1\nImpresora=laser\r\n"
                            "ruta=  segunda vez  \n");
  EXPECT_TRUE(nax::loadLocals(tmp.file("nax.ini")));
  EXPECT_EQ(nax::getLocals("RUTA").text(), "SEGUNDA VEZ");
  EXPECT_EQ(nax::getLocals("ruta").text(), "SEGUNDA VEZ");
  EXPECT_EQ(nax::getLocals("impresora").text(), "LASER");
  EXPECT_EQ(nax::getLocals("mal clave").text(), "");
  EXPECT_EQ(nax::getLocals("nunca").text(), "");
  EXPECT_FALSE(nax::loadLocals(tmp.file("missing.ini")));
  nax::setLocals("Copias", 3);
  EXPECT_EQ(nax::getLocals("COPIAS").number(), Decimal(3));
}

TEST(KernelBasics, ScramblerIsItsOwnInverse) {
  std::string all;
  for (int c = 32; c <= 126; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(nax::xencripta(nax::xencripta(all)), all);
  EXPECT_NE(nax::xencripta("secreto"), "secreto");
  EXPECT_EQ(nax::xencripta("secreto").size(), 7u);
  for (const char* p : {"", "abc", "exactly10!", "much longer than ten"}) {
    std::string e = nax::encripta(p);
    EXPECT_EQ(e.size(), 10u);
    std::string clear = nax::xencripta(e);
    EXPECT_EQ(clear, (std::string(p) + std::string(10, ' ')).substr(0, 10));
  }
}

TEST(KernelBasics, PassThroughStaysInLocalMode) {
  EXPECT_TRUE(nax::isdbf());
  EXPECT_LT(nax::prepareSQL("select 1"), 0);
  EXPECT_LT(nax::execSQL(), 0);
}

}  // namespace
