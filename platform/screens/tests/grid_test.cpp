// Grids: the 10000-row limit with its message, loading a database result
// by the columns' pictures, totals over the rows shown, sorting by a
// heading, the current row, cell colours, the heading menu and cells typed
// in where a screen allows it.
#include <gtest/gtest.h>

#include <QHeaderView>

#include "platform/screens/grid.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/headless_session.h"

namespace nax::screens {
namespace {

// Rows supplied in code: the 10,001st is refused, the limit's message shows
// once, and the total counts only the 10,000 rows the grid holds.
TEST(Grids, RowsInCodeStopAtTheLimit) {
  nax::testing::HeadlessSession h;
  Grid g;
  g.addColumn("N", Picture::integer());
  g.addColumn("Importe", Picture::money());
  g.beginLoad();
  int accepted = 0;
  for (int i = 1; i <= 10001; ++i)
    if (g.addRow({static_cast<long long>(i), Decimal(1)})) ++accepted;
  EXPECT_TRUE(h.messages.texts("exclaim").empty());  // shown once the rows are on the screen
  g.endLoad();
  EXPECT_EQ(accepted, 10000);
  EXPECT_EQ(g.rowCount(), 10000);
  EXPECT_TRUE(g.limitReached());
  EXPECT_EQ(h.messages.texts("exclaim"), std::vector<std::string>{"Número de lineas excedió el límite de10000"});
  EXPECT_EQ(g.total(1), Decimal(10000));
  EXPECT_EQ(g.currentRow(), 0);

  // A new load starts over and says it again only when it hits the limit.
  g.setRows({{1LL, Decimal(5)}});
  EXPECT_FALSE(g.limitReached());
  EXPECT_EQ(g.rowCount(), 1);
  EXPECT_EQ(h.messages.texts("exclaim").size(), 1u);
}

// Sorting: a heading click sorts ascending, the next one descending, and
// the current row stays on its record.
TEST(Grids, HeadingClicksSortAndKeepTheCurrentRecord) {
  nax::testing::HeadlessSession h;
  Grid g;
  g.addColumn("Nombre", Picture::text());
  g.addColumn("Saldo", Picture::money());
  g.setRows({{std::string("B"), Decimal("10")}, {std::string("A"), Decimal("9.5")}, {std::string("C"), Decimal("100")}});
  g.setCurrentRow(1);  // A
  emit g.horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(g.text(0, 1), "9.50");
  EXPECT_EQ(g.text(2, 1), "100.00");
  EXPECT_EQ(g.text(g.currentRow(), 0), "A");
  emit g.horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(g.text(0, 1), "100.00");
  EXPECT_EQ(g.text(g.currentRow(), 0), "A");
}

// The work panels' rule: each click reverses the previous one, whichever
// column it was on; equal rows keep their load order, reversed when
// descending; the first row becomes current; a new load keeps the order.
TEST(Grids, SortAcrossColumnsTogglesAndStaysForLaterLoads) {
  nax::testing::HeadlessSession h;
  Grid g;
  g.addColumn("Fecha", Picture::integer());
  g.addColumn("Cantidad", Picture::integer());
  g.setSortAcrossColumns(true);
  const std::vector<Grid::Row> rows = {{3LL, 5LL}, {1LL, 7LL}, {2LL, 5LL}};
  g.setRows(rows);
  g.setCurrentRow(2);
  emit g.horizontalHeader()->sectionClicked(0);  // the first click: ascending
  EXPECT_EQ(g.text(0, 0), "1");
  EXPECT_EQ(g.currentRow(), 0);
  emit g.horizontalHeader()->sectionClicked(1);  // another column: descending
  EXPECT_EQ(g.text(0, 1), "7");
  // Equal quantities in reverse load order: 2 was loaded after 3.
  EXPECT_EQ(g.text(1, 0), "2");
  EXPECT_EQ(g.text(2, 0), "3");
  g.setRows(rows);
  EXPECT_EQ(g.text(0, 1), "7");
  EXPECT_EQ(g.text(1, 0), "2");
  EXPECT_EQ(g.currentRow(), 0);
}

// The heading menu: the program's menu for every grid, unless a grid has
// its own; it learns the grid and the column.
TEST(Grids, HeadingMenuHookLearnsTheColumn) {
  Grid a, b;
  a.addColumn("Uno");
  a.addColumn("Dos");
  b.addColumn("Tres");
  std::vector<std::string> seen;
  Grid::setDefaultHeadingMenu([&](Grid& g, int col, const QPoint&) { seen.push_back("default:" + g.column(col).caption); });
  b.setHeadingMenu([&](Grid& g, int col, const QPoint&) { seen.push_back("own:" + g.column(col).caption); });
  a.openHeadingMenu(1, {});
  b.openHeadingMenu(0, {});
  Grid::setDefaultHeadingMenu(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"default:Dos", "own:Tres"}));
}

// Colours are asked per cell as it is drawn.
TEST(Grids, CellStyleIsAskedPerCell) {
  Grid g;
  g.addColumn("Disponible", Picture::money());
  g.setRows({{Decimal("10")}, {Decimal("10.01")}});
  g.setCellStyle([&](int r, int c) {
    CellStyle s;
    if (cellDecimal(g.cell(r, c)) <= Decimal(10)) s.text = kWarningText;
    return s;
  });
  auto* m = g.model();
  EXPECT_EQ(m->data(m->index(0, 0), Qt::ForegroundRole).value<QColor>(), kWarningText);
  EXPECT_FALSE(m->data(m->index(1, 0), Qt::ForegroundRole).isValid());
  EXPECT_EQ(m->data(m->index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("10.01"));
}

// Cells are read-only unless the screen allows typing; then a typed text
// is read by the column's picture, one it cannot read changes nothing (an
// amount with more decimals than the column shows, or an exponent, is no
// amount typed: it was once rounded, or read as a power of ten), and the
// next load brings the rows' own values back.
TEST(Grids, TypedCellsAreReadByTheirPicture) {
  Grid g;
  g.addColumn("tipo", Picture::text(7, true));
  g.addColumn("nro", Picture::integer(false, 7));
  g.addColumn("monto", Picture::decimal(2, false, 12));
  g.addColumn("fvto", Picture::date());
  const std::vector<Grid::Row> rows{{std::string("FCCRTA"), 12LL, Decimal("10.50"), Date::ymd(2024, 5, 31)}};
  g.setRows(rows);
  auto* m = g.model();
  EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->setData(m->index(0, 1), QStringLiteral("99"), Qt::EditRole));
  EXPECT_EQ(g.text(0, 1), "12");
  EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);

  g.setEditable(true);
  EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(g.editTriggers() & QAbstractItemView::EditKeyPressed);  // F2 stays the panel's
  struct Case {
    int column;
    const char* typed;
    bool taken;
    const char* shows;
  };
  const Case cases[] = {{0, "nccrta long", true, "NCCRTA "},
                        {1, " 345 ", true, "345"},
                        {1, "1,234", true, "1234"},
                        {1, "12.5", false, "1234"},
                        {1, "abc", false, "1234"},
                        {1, "12345678", false, "1234"},
                        {1, "", true, ""},
                        {2, "-7.125", false, "10.50"},
                        {2, "1e1", false, "10.50"},
                        {2, "-7.13", true, "-7.13"},
                        {2, "x", false, "-7.13"},
                        {3, "1/6/24", true, "01/06/2024"},
                        {3, "31/02/2024", false, "01/06/2024"}};
  for (const Case& c : cases) {
    EXPECT_EQ(m->setData(m->index(0, c.column), QString::fromUtf8(c.typed), Qt::EditRole), c.taken) << c.typed;
    EXPECT_EQ(g.text(0, c.column), c.shows) << c.typed;
  }
  EXPECT_EQ(m->data(m->index(0, 2), Qt::EditRole).toString(), QStringLiteral("-7.13"));
  EXPECT_EQ(cellOr(g.cell(0, 2), Decimal()), Decimal("-7.13"));

  g.setRows(rows);
  EXPECT_EQ(g.text(0, 0), "FCCRTA");
  EXPECT_EQ(g.text(0, 1), "12");
  EXPECT_TRUE(g.editable());
  // A read-only column of an editable grid takes nothing; the others still do.
  g.setColumnReadOnly(1);
  EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->setData(m->index(0, 1), QStringLiteral("99"), Qt::EditRole));
  EXPECT_EQ(g.text(0, 1), "12");
  EXPECT_TRUE(m->setData(m->index(0, 0), QStringLiteral("x"), Qt::EditRole));
}

class GridsOverDb : public nax::testing::DbTest {
 protected:
  bool withSchema() const override { return false; }
};

// A result of 10,001 rows loads 10,000, says so, and the cells read by the
// columns' pictures show as money and dates.
TEST_P(GridsOverDb, LoadsAResultUpToTheLimit) {
  ddl("CREATE TABLE GRIDT (Importe DECIMAL(12,2), Fecha DATE)");
  ASSERT_EQ(db().stmt("GridTest:0", "INSERT INTO GRIDT (Importe, Fecha) VALUES (?, ?)")
                .exec(Decimal("1234.5"), Date::ymd(2024, 3, 31)),
            db::kOk);
  // Committed: a grid loads what a screen reads, with nothing of its own
  // pending while the limit's message is up.
  ASSERT_EQ(db().commit(), db::kOk);
  auto& st = db().stmt("GridTest:1",
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
                       "SELECT n.i, g.Importe, g.Fecha FROM n CROSS JOIN GRIDT g ORDER BY n.i");
  ASSERT_EQ(st.exec(10001), db::kOk);
  Grid g;
  g.addColumn("N", Picture::integer(true));
  g.addColumn("Importe", Picture::money());
  g.addColumn("Fecha", Picture::date());
  EXPECT_EQ(g.load(st), 10000);
  EXPECT_TRUE(g.limitReached());
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{Grid::kLimitText});
  EXPECT_EQ(g.text(9999, 0), "10,000");
  EXPECT_EQ(g.text(0, 1), "1,234.50");
  EXPECT_EQ(g.text(0, 2), "31/03/2024");
  EXPECT_EQ(g.total(1), Decimal("12345000"));
}

// A result within the limit loads whole, without message.
TEST_P(GridsOverDb, LoadsASmallResultWhole) {
  auto& st = db().stmt("GridTest:2",
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
                       "SELECT i FROM n");
  ASSERT_EQ(st.exec(3), db::kOk);
  Grid g;
  g.addColumn("N", Picture::integer());
  EXPECT_EQ(g.load(st, [](db::Statement& s) { return Grid::Row{s.i(0) * 2}; }), 3);
  EXPECT_FALSE(g.limitReached());
  EXPECT_TRUE(messages().texts("exclaim").empty());
  EXPECT_EQ(g.text(2, 0), "6");
}

NAX_DB_TEST_SUITE(GridsOverDb);

}  // namespace
}  // namespace nax::screens
