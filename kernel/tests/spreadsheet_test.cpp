// The workbook handed to the spreadsheet application, read back from the
// file: texts above the table, headings, formats, the totals row with its
// SUBTOTAL formula, panes, filter, the named range and the pivot sheets.
#include "kernel/spreadsheet.h"

#include <gtest/gtest.h>

#include <optional>

#include "kernel/desktop.h"
#include "kernel/kernel_links.h"
#include "kernel/pivot.h"
#include "kernel/tests/test_support.h"
#include "kernel/tests/xlsx_reader.h"
#include "platform/core/session.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/scoped_links.h"

namespace {

using nax::Date;
using nax::Decimal;
using nax::kerneltest::expectNumbers;
using nax::kerneltest::expectTexts;
using nax::kerneltest::XBook;
using nax::kerneltest::XSheet;

class SpreadsheetExport : public nax::kerneltest::OpenedFilesTest {
 protected:
  // Sales by branch and month: three columns, amounts with two decimals.
  void sales(int rows) {
    nax::xnewatt("SUCURSAL", "C", 10);
    nax::xnewatt("MES", "N", 2, 0);
    nax::xnewatt("IMPORTE", "N", 12, 2, "S");
    nax::xnewatt("CANT", "N", 6, std::nullopt, "P");
    nax::xend();
    const char* branch[] = {"Centro", "Norte", "Centro", "Sur", "Norte", "Centro"};
    const char* amount[] = {"1000.10", "250.25", "300.00", "99.99", "50.00", "0.01"};
    for (int i = 0; i < rows; ++i) {
      nax::xappe();
      nax::xreplace("SUCURSAL", branch[i % 6]);
      nax::xreplace("MES", 1 + i % 2);
      nax::xreplace("IMPORTE", Decimal(amount[i % 6]));
      nax::xreplace("CANT", i + 1);
    }
  }
  XBook exported(const std::string& sheet = "") {
    opened_.clear();
    EXPECT_TRUE(nax::xexport(sheet, "MSE"));
    EXPECT_EQ(opened_.size(), 1u);
    return opened_.empty() ? XBook{} : nax::kerneltest::readXlsx(opened_.back());
  }
};

// Header, title, a two-line comment and totals above: totals row 8,
// headings row 10, data from row 11.
TEST_F(SpreadsheetExport, TextsTotalsAndHeadingsTakeTheirRows) {
  nax::xbegin("", "C");
  nax::xheader("Cooperativa");
  nax::xtitle("Ventas por sucursal");
  nax::xcomment("Primera línea \n  Segunda línea");
  sales(3);
  XBook b = exported("Ventas");
  ASSERT_EQ(b.sheets.size(), 1u);
  const XSheet& s = b.sheets[0];
  EXPECT_EQ(s.name, "Ventas");
  EXPECT_EQ(s.text("A1"), "Cooperativa");
  EXPECT_EQ(s.text("A3"), "Ventas por sucursal");
  EXPECT_TRUE(s.at("A3")->bold);
  EXPECT_EQ(s.at("A3")->size, 11);
  EXPECT_EQ(s.text("A5"), "Primera línea");
  EXPECT_EQ(s.text("A6"), "Segunda línea");
  EXPECT_EQ(s.at("A6")->size, 9);
  // Headings: upper case, white bold on black, medium top and thin bottom.
  EXPECT_EQ(s.text("A10"), "SUCURSAL");
  const auto* h = s.at("C10");
  EXPECT_EQ(h->text, "IMPORTE");
  EXPECT_TRUE(h->bold);
  EXPECT_EQ(h->fontColor, "FFFFFFFF");
  EXPECT_EQ(h->fill, "FF000000");
  EXPECT_EQ(h->top, "medium");
  EXPECT_EQ(h->bottom, "thin");
  // Data: numbers right-aligned with their format, the last row underlined.
  EXPECT_EQ(s.text("A11"), "Centro");
  EXPECT_EQ(s.at("A11")->align, "left");
  EXPECT_EQ(s.number("C11"), "1000.1");
  EXPECT_EQ(s.at("C11")->numFmt, "#,##0.00");
  EXPECT_EQ(s.at("C11")->align, "right");
  EXPECT_EQ(s.at("D11")->numFmt, "0");
  EXPECT_EQ(s.at("C13")->bottom, "medium");
  EXPECT_EQ(s.at("C12")->bottom, "");
  // Totals above: a sum and an average over the data rows.
  const auto* t = s.at("C8");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->formula, "SUBTOTAL(9,C11:C13)");
  EXPECT_EQ(s.number("C8"), "1550.35");
  EXPECT_EQ(t->numFmt, "#,##0.00");
  EXPECT_EQ(s.at("D8")->formula, "SUBTOTAL(1,D11:D13)");
  EXPECT_EQ(s.at("D8")->text, "2");
  EXPECT_EQ(s.at("A8")->fill, "FF000000");  // every heading column of the totals row
  EXPECT_EQ(s.at("A8")->formula, "");
  // Panes frozen below the headings, filter and named range over the table.
  EXPECT_EQ(s.paneTopLeft, "A11");
  EXPECT_EQ(s.ySplit, "10");
  EXPECT_EQ(s.autofilter, "A10:D13");
  EXPECT_EQ(b.names["rango_tabla"], "'Ventas'!$A$10:$D$13");
  EXPECT_EQ(headless_.messages.texts("status"),
            (std::vector<std::string>{"Intentando abrir Microsoft Excel...", "Enviando información a Microsoft Excel...", ""}));
}

// Totals below: right after the last data row, the footer two rows further.
TEST_F(SpreadsheetExport, TotalsBelowAndFooter) {
  nax::xbegin("", "P");
  nax::xfoot("Fin del listado");
  sales(2);
  XBook book = exported();
  const XSheet& s = book.sheets.at(0);
  EXPECT_EQ(s.name, "Hoja1");
  EXPECT_EQ(s.text("A1"), "SUCURSAL");
  EXPECT_EQ(s.paneTopLeft, "A2");
  EXPECT_EQ(s.at("C4")->formula, "SUBTOTAL(9,C2:C3)");
  EXPECT_EQ(s.text("A6"), "Fin del listado");

  // Without totals the footer follows the last data row.
  nax::xuse();
  nax::xbegin();
  nax::xfoot("Fin");
  sales(2);
  EXPECT_EQ(exported().sheets.at(0).text("A4"), "Fin");
}

TEST_F(SpreadsheetExport, FreezeFlagFixesColumnsAndCellCommentLands) {
  nax::xbegin();
  nax::xcommentOnCell("Nota 1\nNota 2", 2, 3);
  nax::xnewatt("A", "C", 5);
  nax::xnewatt("B", "C", 5, std::nullopt, "", "S");
  nax::xnewatt("C", "N", 5, 1);
  nax::xend();
  nax::xappe();
  nax::xreplace("C", Decimal("1.25"));
  XBook book = exported();
  const XSheet& s = book.sheets.at(0);
  EXPECT_EQ(s.text("C2"), "Nota 1");
  EXPECT_EQ(s.text("C3"), "Nota 2");
  EXPECT_TRUE(s.at("C3")->bold);
  EXPECT_EQ(s.text("A4"), "A");  // headings after the last comment line
  EXPECT_EQ(s.paneTopLeft, "C5");
  EXPECT_EQ(s.at("C5")->numFmt, "#,##0.0");
  EXPECT_EQ(s.text("C5"), "1.3");  // rounded to the column's decimal
}

// A cursor without rows: texts and headings only.
TEST_F(SpreadsheetExport, NoRowsMeansNoRangeFilterTotalsOrPivots) {
  nax::xbegin("", "C");
  nax::xtitle("Vacío");
  sales(0);
  nax::xBeginTable("P");
  nax::xRowField("SUCURSAL");
  nax::xDataField("IMPORTE");
  XBook b = exported();
  ASSERT_EQ(b.sheets.size(), 1u);
  const XSheet& s = b.sheets[0];
  EXPECT_EQ(s.text("A5"), "SUCURSAL");
  EXPECT_EQ(s.autofilter, "");
  EXPECT_EQ(b.names.count("rango_tabla"), 0u);
  EXPECT_EQ(s.at("C3"), nullptr);
}

TEST_F(SpreadsheetExport, ValueMergeModeShowsValor) {
  nax::xbegin("S");
  nax::xnewatt("CONCEPTO", "C", 20);
  nax::xnewatt("NUMERO", "N", 10, 2);
  nax::xnewatt("TEXTO", "C", 10);
  nax::xend();
  nax::xappe();
  nax::xreplace("CONCEPTO", "  Tope  ");
  nax::xreplace("NUMERO", 0);
  nax::xreplace("TEXTO", "ilimitado");
  nax::xappe();
  nax::xreplace("CONCEPTO", "Cuota");
  nax::xreplace("NUMERO", Decimal("12.5"));
  XBook book = exported();
  const XSheet& s = book.sheets.at(0);
  EXPECT_EQ(s.text("A1"), "CONCEPTO");
  EXPECT_EQ(s.text("B1"), "Valor");
  EXPECT_EQ(s.at("C1"), nullptr);
  EXPECT_EQ(s.text("A2"), "Tope");  // trimmed on both sides
  EXPECT_EQ(s.text("B2"), "ilimitado");
  EXPECT_EQ(s.at("B2")->align, "left");
  EXPECT_EQ(s.text("B3"), "12.5");
  EXPECT_EQ(s.at("B3")->align, "right");
}

// A workbook that cannot be opened is reported with the one message.
TEST_F(SpreadsheetExport, UnreachableApplicationIsReported) {
  links_->openWithDesktop = [](const std::string&) { return false; };
  nax::xbegin();
  sales(1);
  EXPECT_FALSE(nax::xexport("", "MSE"));
  ASSERT_EQ(headless_.messages.texts("info").size(), 1u);
  EXPECT_EQ(headless_.messages.texts("info")[0], "Imposible abrir aplicación Microsoft Excel");
}

TEST_F(SpreadsheetExport, FourCallSequence) {
  nax::xcreate();
  nax::xceldas(1, 1, "Código");
  nax::xceldas(2, 2, Decimal("10.5"));
  nax::xceldas(3, 3, Date());  // an empty date leaves the cell alone
  nax::xshow();
  ASSERT_EQ(opened_.size(), 1u);
  auto b = nax::kerneltest::readXlsx(opened_[0]);
  EXPECT_EQ(b.sheets.at(0).text("A1"), "Código");
  EXPECT_EQ(b.sheets.at(0).text("B2"), "10.5");
  EXPECT_EQ(b.sheets.at(0).at("C3"), nullptr);
  nax::xquit();
  EXPECT_FALSE(nax::xceldas(1, 1, "x"));
}

// --- pivot tables ---------------------------------------------------------

TEST_F(SpreadsheetExport, PivotSheetsStandInDefinitionOrderBeforeTheData) {
  nax::xbegin();
  sales(6);
  for (const char* name : {"A", "B", "C"}) {
    nax::xBeginTable(name);
    nax::xRowField("SUCURSAL");
    nax::xDataField("IMPORTE");
  }
  EXPECT_EQ(nax::pivotCount(), 3);
  XBook b = exported("Datos");
  ASSERT_EQ(b.sheets.size(), 4u);
  EXPECT_EQ(b.sheets[0].name, "A");
  EXPECT_EQ(b.sheets[1].name, "B");
  EXPECT_EQ(b.sheets[2].name, "C");
  EXPECT_EQ(b.sheets[3].name, "Datos");
  auto st = headless_.messages.texts("status");
  std::vector<std::string> pivotLines;
  for (const auto& l : st)
    if (l.rfind("Creando", 0) == 0) pivotLines.push_back(l);
  EXPECT_EQ(pivotLines, (std::vector<std::string>{"Creando tablas dinámicas...", "Creando tabla dinámica 1/3",
                                                   "Creando tabla dinámica 2/3", "Creando tabla dinámica 3/3"}));
  // xuse forgets the definitions.
  nax::xuse();
  EXPECT_EQ(nax::pivotCount(), 0);
}

// Header, title and name: rows 1 to 5 above the table, 1 to 4 grouped;
// sums by branch and month, hidden items left out, grand totals.
TEST_F(SpreadsheetExport, PivotLayoutTextsAndSums) {
  nax::xbegin();
  nax::xheader("Cooperativa");
  nax::xtitle("Ventas");
  sales(6);
  nax::xBeginTable("Por sucursal", nax::Value(), 3);
  nax::xRowField("SUCURSAL");
  nax::xColField("MES");
  nax::xDataField("IMPORTE");
  nax::xNumberFormat("data", "#,##0.00");
  nax::xItemText("SUCURSAL", "Sur", "Zona sur");
  nax::xFieldText("MES", "Mes");
  XBook b = exported();
  const XSheet& p = b.sheets.at(0);
  EXPECT_EQ(p.name, "Por sucursal");
  expectTexts(p, {{"A1", "Cooperativa"}, {"A3", "Ventas"}, {"A4", "Por sucursal"}});
  EXPECT_TRUE(p.at("A4")->bold);
  EXPECT_TRUE(p.at("A4")->italic);
  EXPECT_EQ(p.at("A5"), nullptr);
  EXPECT_EQ(p.outline, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  // Label row 6 (white: a column field), column items in row 7, data from 8.
  expectTexts(p, {{"A6", "Suma de IMPORTE"}, {"B6", "Mes"}, {"A7", "SUCURSAL"}, {"B7", "1"}, {"C7", "2"},
                  {"D7", "Total general"}, {"A8", "Centro"}, {"A9", "Norte"}, {"A10", "Zona sur"},
                  {"A11", "Total general"}});
  EXPECT_EQ(p.at("A6")->fontColor, "FFFFFFFF");
  expectNumbers(p, {{"B8", "1300.1"},  // 1000.10 + 300.00 in month 1
                    {"C8", "0.01"},
                    {"D8", "1300.11"},
                    {"B9", "50"},
                    {"C9", "250.25"},
                    {"C10", "99.99"},
                    {"B11", "1350.1"},
                    {"D11", "1700.35"}});
  EXPECT_EQ(p.at("B8")->numFmt, "#,##0.00");
  EXPECT_EQ(p.at("B10"), nullptr);  // no sales of the south in month 1
  EXPECT_EQ(p.paneTopLeft, "B8");  // one row field: frozen at the data body
}

TEST_F(SpreadsheetExport, PivotFunctionsHiddenItemsAndFreeze) {
  nax::xbegin();
  sales(6);
  // Maximum per branch, the north hidden, no grand totals, a missing item
  // hidden without harm.
  nax::xBeginTable("Max");
  nax::xRowField("SUCURSAL");
  nax::xDataField("IMPORTE", 3);
  nax::xItemHidden("SUCURSAL", "Norte");
  nax::xItemHidden("SUCURSAL", "Oeste");
  nax::xFieldHidden("NOEXISTE");
  // Four row fields and no freeze given: not frozen. Subtotals of the outer
  // field, a hidden field column.
  nax::xBeginTable("Cuatro");
  nax::xRowField("SUCURSAL", "S");
  nax::xRowField("MES");
  nax::xRowField("CANT");
  nax::xRowField("IMPORTE");
  nax::xDataField("IMPORTE", 2);
  nax::xFieldHidden("CANT");
  XBook b = exported();
  const XSheet& m = b.sheets.at(0);
  expectTexts(m, {{"A1", "Max"}, {"A3", "SUCURSAL"}, {"B3", "Máx. de IMPORTE"}, {"A4", "Centro"}, {"A5", "Sur"}});
  EXPECT_EQ(m.number("B4"), "1000.1");
  EXPECT_EQ(m.at("A6"), nullptr);
  EXPECT_EQ(m.paneTopLeft, "B4");

  const XSheet& f = b.sheets.at(1);
  EXPECT_EQ(f.paneTopLeft, "");
  EXPECT_EQ(f.hiddenColumns, (std::vector<int>{3}));
  // Centro has three rows, then its subtotal counts them.
  expectTexts(f, {{"E3", "Cuenta de IMPORTE"}, {"A4", "Centro"}, {"A7", "Centro Total"}});
  EXPECT_EQ(f.number("E7"), "3");
}

}  // namespace
