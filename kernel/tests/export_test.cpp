// The export cursor and its outputs: column settings, filling and finding
// rows, delimited and fixed texts, table files read back, worksheet files.
#include "kernel/export_cursor.h"

#include <gtest/gtest.h>

#include "kernel/desktop.h"
#include "kernel/kernel_links.h"
#include "kernel/tests/test_support.h"
#include "kernel/tests/xlsx_reader.h"
#include "platform/core/session.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/scoped_links.h"

namespace {

using nax::Date;
using nax::Decimal;
using nax::Value;
using nax::kerneltest::readAll;

class ExportCursor : public nax::kerneltest::CursorTest {
 protected:
  // Three sales rows: account, name, amount, due date.
  void fillSales() {
    nax::xbegin();
    nax::xnewatt("CUENTA", "N", 8, 0);
    nax::xnewatt("NOMBRE", "C", 12);
    nax::xnewatt("IMPORTE", "N", 12, 2, "S");
    nax::xnewatt("FECHA_VTO", "D", 8);
    nax::xend();
    nax::array a = nax::xarray(10, 4);
    nax::xassign(a, 1, 1002, "Gómez Ana", Decimal("1500.5"), Date::ymd(2024, 3, 10));
    nax::xassign(a, 2, 1001, "Pérez Juan", Decimal("-20.256"), Date());
    nax::xassign(a, 3, 1003, "Silva\tLuis", Decimal("3"), Date::ymd(2024, 1, 5));
    nax::xAppendFrom(a);
  }

  nax::testing::HeadlessSession headless_;
  nax::kerneltest::TempFolder tmp_;
};

TEST_F(ExportCursor, ColumnSettingsAndNumberFormats) {
  nax::xbegin("", "p");
  nax::xnewatt("SIN", "N", 10);
  nax::xnewatt("CERO", "N", 10, 0);
  nax::xnewatt("DOS", "N", 10, 2, "S", "X");
  nax::xnewatt("TEXTO", "C", 20);
  const auto* s = nax::exportSettings();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->_mitope, 4);
  EXPECT_EQ(s->_mitot, "P");
  EXPECT_EQ(s->_miarrayx.getText(1, 3), "0");
  EXPECT_EQ(s->_miarrayx.getText(2, 3), "#,##0");
  EXPECT_EQ(s->_miarrayx.getText(3, 3), "#,##0.00");
  EXPECT_EQ(s->_miarrayx.getText(4, 3), "");
  EXPECT_EQ(s->_miarrayx.getText(3, 1), "S");
  // A totals position other than C or P gives none.
  nax::xbegin("", "X");
  EXPECT_EQ(nax::exportSettings()->_mitot, "");
  EXPECT_EQ(nax::exportSettings()->_mitope, 0);
  // Without columns xend creates no cursor.
  EXPECT_FALSE(nax::xend());
  EXPECT_FALSE(nax::cursorOpen());
  // xuse with no cursor only releases the settings.
  EXPECT_TRUE(nax::xuse());
  EXPECT_EQ(nax::exportSettings(), nullptr);
}

TEST_F(ExportCursor, ColumnNamesFromCaptions) {
  struct Case { const char* caption; const char* name; };
  for (auto c : {Case{"Fecha Vto.", "FECHA_VTO_"}, Case{"Año", "A_O"}, Case{"1er pago", "X1ER_PAGO"}, Case{"", "X"},
                 Case{"  importe ", "IMPORTE"}, Case{"c_1", "C_1"}})
    EXPECT_EQ(nax::xvalatt(c.caption), c.name) << c.caption;
  fillSales();
  EXPECT_EQ(nax::findAtt("vto"), "FECHA_VTO");
  EXPECT_EQ(nax::findAtt("zzz"), "");
  EXPECT_TRUE(nax::assertAtt("importe", "N"));
  EXPECT_FALSE(nax::assertAtt("IMPORT", "N"));
  EXPECT_TRUE(nax::assertAtt("IMPORTE", ""));
  EXPECT_FALSE(nax::assertAtt("IMPORTE", "C"));
}

// Rows come from rows 1..tope of an array, numbers rounded to the column's
// decimals; a key ordering finds rows and accumulates into them.
TEST_F(ExportCursor, FillsFindsAndAccumulates) {
  fillSales();
  EXPECT_EQ(nax::cursorRowCount(), 3);
  nax::xgoTop();
  EXPECT_EQ(nax::xvalue("NOMBRE").text(), "Gómez Ana");
  EXPECT_EQ(nax::xvalue("IMPORTE").number(), Decimal("1500.50"));
  nax::xskip();
  EXPECT_EQ(nax::xvalue("importe").number(), Decimal("-20.26"));
  EXPECT_TRUE(nax::xvalue("FECHA_VTO").date().empty());

  nax::xindexon("CUENTA");
  nax::xgoTop();
  EXPECT_EQ(nax::xvalue("CUENTA").number(), Decimal(1001));
  EXPECT_TRUE(nax::xseek(1003));
  EXPECT_EQ(nax::xvalue("NOMBRE").text(), "Silva\tLuis");
  nax::xaddrepl("IMPORTE", Decimal("0.5"));
  nax::xaddrepl("NOMBRE", " Jr");
  EXPECT_EQ(nax::xvalue("IMPORTE").number(), Decimal("3.5"));
  EXPECT_EQ(nax::xvalue("NOMBRE").text(), "Silva\tLuis J");  // cut to the width of 12
  EXPECT_FALSE(nax::xseek(9999));
  EXPECT_TRUE(nax::xeof());
  // Texts are found by prefix, descending order reverses the walk.
  nax::xindexon("NOMBRE", 1);
  EXPECT_TRUE(nax::xseek("Pér"));
  EXPECT_EQ(nax::xvalue("CUENTA").number(), Decimal(1001));
  nax::xgoTop();
  std::vector<long long> seen;
  for (; !nax::xeof(); nax::xskip()) seen.push_back(nax::xvalue("CUENTA").number().toInteger());
  EXPECT_EQ(seen, (std::vector<long long>{1003, 1001, 1002}));
  // A composite key: account and date as fixed-width texts.
  nax::xindexon("NOMBRE+FECHA_VTO");
  EXPECT_TRUE(nax::xseek("Gómez Ana   20240310"));

  // Only rows 1..tope of an array are appended.
  nax::array more = nax::xarray(50, 4);
  nax::xassign(more, 1, 1, "x", 1, Date());
  nax::xassign(more, 2, 2, "y", 2, Date());
  nax::xassign(more, 3, 3, "z", 3, Date());
  nax::xAppendFrom(more);
  EXPECT_EQ(nax::cursorRowCount(), 6);
}

TEST_F(ExportCursor, DelimitedAndFixedTexts) {
  fillSales();
  nax::xindexon("CUENTA");
  std::string txt = tmp_.file("lista.txt");
  nax::xexport(txt, "txt");  // the code in lower case
  EXPECT_EQ(readAll(txt),
            "CUENTA\tNOMBRE\tIMPORTE\tFECHA_VTO\r\n"
            "1001\tPérez Juan\t-20.26\t\r\n"
            "1002\tGómez Ana\t1500.50\t10/03/2024\r\n"
            "1003\tSilva Luis\t3.00\t05/01/2024\r\n");
  std::string txb = tmp_.file("lista.prn");
  nax::xexport(txb, "TXB", "NOMBRE, CUENTA");
  EXPECT_EQ(readAll(txb), "NOMBRE CUENTA\r\n\"Pérez Juan\" 1001\r\n\"Gómez Ana\" 1002\r\n\"Silva\tLuis\" 1003\r\n");
  std::string dat = tmp_.file("lista.dat");
  nax::xexport(dat, "DAT", "CUENTA,IMPORTE,FECHA_VTO");
  EXPECT_EQ(readAll(dat),
            "    1001      -20.26          \r\n"
            "    1002     1500.5010/03/2024\r\n"
            "    1003        3.0005/01/2024\r\n");
}

// A table file read back keeps names, types, widths, decimals and values;
// a condition or the structure-only flag limit what is taken.
TEST_F(ExportCursor, TableFileRoundTrip) {
  fillSales();
  std::string dbf = tmp_.file("LISTA.DBF");
  ASSERT_TRUE(nax::xexport(dbf, "DBF"));
  std::string raw = readAll(dbf);
  EXPECT_EQ(raw[0], '\x03');
  EXPECT_EQ(raw.back(), '\x1A');
  EXPECT_NE(raw.find("G\xF3mez Ana"), std::string::npos);  // Latin-1 in the file

  ASSERT_TRUE(nax::xuse(dbf));
  EXPECT_EQ(nax::exportSettings(), nullptr);
  const auto& f = nax::cursorFields();
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[2].name, "IMPORTE");
  EXPECT_EQ(f[2].type, 'N');
  EXPECT_EQ(f[2].width, 12);
  EXPECT_EQ(f[2].decimals, 2);
  EXPECT_EQ(f[3].type, 'D');
  nax::xgoTop();
  EXPECT_EQ(nax::xvalue("NOMBRE").text(), "Gómez Ana");
  EXPECT_EQ(nax::xvalue("IMPORTE").number(), Decimal("1500.5"));
  EXPECT_EQ(nax::xvalue("FECHA_VTO").date(), Date::ymd(2024, 3, 10));
  nax::xskip();
  EXPECT_TRUE(nax::xvalue("FECHA_VTO").date().empty());

  ASSERT_TRUE(nax::xDBFtoCursor(dbf, [](const nax::RecordView& r) { return r["IMPORTE"].number() > Decimal(0); }));
  EXPECT_EQ(nax::cursorRowCount(), 2);
  ASSERT_TRUE(nax::xDBFtoCursor(dbf, nullptr, true));
  EXPECT_EQ(nax::cursorRowCount(), 0);
  EXPECT_EQ(nax::cursorFields().size(), 4u);
  EXPECT_FALSE(nax::xDBFtoCursor(tmp_.file("none.dbf")));
  nax::kerneltest::writeAll(tmp_.file("bad.dbf"), "not a table");
  EXPECT_FALSE(nax::xDBFtoCursor(tmp_.file("bad.dbf")));
}

// The worksheet codes write a workbook file; an empty code means XL5.
TEST_F(ExportCursor, WorksheetFilesHoldNumbersDatesAndTexts) {
  fillSales();
  for (const char* code : {"", "XLS", "WK1", "wks"}) {
    std::string path = tmp_.file(std::string("hoja") + code + ".xls");
    ASSERT_TRUE(nax::xexport(path, code)) << code;
    auto book = nax::kerneltest::readXlsx(path);
    ASSERT_EQ(book.sheets.size(), 1u) << code;
    const auto& s = book.sheets[0];
    EXPECT_EQ(s.text("A1"), "CUENTA");
    EXPECT_EQ(s.text("B2"), "Gómez Ana");
    EXPECT_EQ(s.number("C2"), "1500.5");
    EXPECT_EQ(s.number("C3"), "-20.26");
    EXPECT_EQ(s.text("D2"), "45361");  // 10/03/2024 as a date serial
    EXPECT_EQ(s.at("D2")->numFmt, "dd/mm/yyyy");
    EXPECT_EQ(s.at("D3"), nullptr);  // an empty date is an empty cell
  }
}

TEST_F(ExportCursor, PrintedListingGoesToThePrinterOfTheScreens) {
  fillSales();
  std::vector<std::string> printed;
  nax::xexport("", "PRN", "CUENTA,NOMBRE");  // no printer: nothing, no failure
  links_->printListing = [&](const std::vector<std::string>& l) {
    printed = l;
    return true;
  };
  nax::xexport("", "prn", "CUENTA,NOMBRE");
  ASSERT_EQ(printed.size(), 4u);
  EXPECT_EQ(printed[0], "CUENTA   NOMBRE      ");
  EXPECT_EQ(printed[1], "    1002 Gómez Ana   ");
}

TEST_F(ExportCursor, FileThatCannotBeWrittenIsReported) {
  fillSales();
  EXPECT_FALSE(nax::xexport(tmp_.file("no/such/folder/x.txt"), "TXT"));
  EXPECT_TRUE(headless_.messages.saw("No se pudo escribir el archivo"));
}

}  // namespace
