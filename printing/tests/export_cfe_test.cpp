// The export CFE: expense lines of an export folder moved into the totals,
// the grand and goods totals, a zero grand total, the receiver caption and
// the sale clause, and the page read back from its PDF with its QR code.
#include <gtest/gtest.h>

#include "platform/print/document.h"
#include "printing/export_cfe.h"
#include "printing/screens/printing_screens.h"
#include "printing/testing/print_fixtures.h"

namespace nax::printing {
namespace {

using testing::trimmed;

class ExportCfeTest : public testing::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCEXP', 'e-Factura Export.', 121)");
    run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpNro4, CarpDes2, CarpDes3) VALUES ('CEXP', 1, 'FOB', "
        "'TOTAL FOB', 'SUBTOTAL MERCADERIA')");
    run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpNro4) VALUES ('GEST', 1, '')");
    for (int i = 1; i <= 6; ++i) {
      product(9000 + i, "GASTO " + std::to_string(i), "");
      run("INSERT INTO PRRUBR (CRubCod, CRubProdCo) VALUES (?, ?)", i, Decimal(9000 + i));
      run("INSERT INTO FLDRUB (CarpTipo, CarpNro, CRubCod) VALUES ('CEXP', 1, ?)", i);
    }
  }
  void exportDoc(const std::string& tip, int nro, const std::string& folder, int expenses) {
    document(tip, nro);
    run("UPDATE DOCUME SET CarpTipo = ?, CarpNro = 1 WHERE DocuTip = ? AND DocuNro = ?", folder, tip, nro);
    line(tip, nro, 1, 1001, Decimal("2.004"), Decimal("50.0004"), 0, 0);
    line(tip, nro, 2, 1002, 1, 200, 0, 0);
    text(tip, nro, 2, 1, "[CONTENEDOR 40");
    for (int i = 1; i <= expenses; ++i) line(tip, nro, 2 + i, 9000 + i, 1, 10 * i, 0, 0);
  }
  ExportCfe read(const std::string& tip, int nro) { return testing::readUncancelled(readExportCfe, tip, nro); }
};

// Six expense lines: five shown with their own names (no synonym), all six
// in the grand total, none in the goods subtotal nor among the 13 rows.
TEST_P(ExportCfeTest, ExpenseLinesGoIntoTheTotals) {
  run("INSERT INTO SINON (DeudNro, Cod_prod, ProdSinon) VALUES (50, 9001, 'NO SE USA')");
  exportDoc("FCEXPA ", 1, "CEXP", 6);
  ExportCfe e = read("FCEXPA ", 1);
  ASSERT_EQ(e.rows.size(), 13u);
  EXPECT_EQ(e.rows[0].kind, TableRow::Goods);
  EXPECT_EQ(trimmed(e.rows[0].quantity), "2.00");
  EXPECT_EQ(trimmed(e.rows[0].price), "50.000");
  EXPECT_EQ(trimmed(e.rows[0].net), "100.00");
  EXPECT_EQ(e.rows[1].description, "ACEITE DE GIRASOL CLIENTE");
  EXPECT_EQ(e.rows[2].kind, TableRow::BoldText);
  EXPECT_EQ(e.goodsSubtotal, Decimal(300));
  EXPECT_EQ(e.grandTotal, Decimal(300 + 210));
  EXPECT_EQ(trimmed(e.expenses[0].description), "GASTO 1");
  EXPECT_EQ(e.expenses[0].description.size(), 40u);
  EXPECT_EQ(trimmed(e.expenses[4].value), "50.00");
  EXPECT_EQ(e.expenses[0].symbol, "$");
  EXPECT_EQ(trimmed(e.subtotalCaption), "SUBTOTAL MERCADERIA");
  EXPECT_EQ(e.subtotalCaption.size(), 60u);
  EXPECT_EQ(e.header.terms3, "FOB");
  EXPECT_EQ(e.header.receiverCaption, "CONSUMO FINAL");
  EXPECT_EQ(e.adenda, "Gracias por su compra\r\nVencimientos:\r\n");
  // The QR text carries DocuTotal, not the printed grand total.
  EXPECT_EQ(e.footer.qrText, qrAddress() + "210000000012,121,A,1,1220.50,03/03/2024," + testing::kDigest);

  // Outside an export folder no line is an expense.
  exportDoc("FCEXPA ", 2, "GEST", 2);
  e = read("FCEXPA ", 2);
  EXPECT_EQ(e.goodsSubtotal, Decimal(330));
  EXPECT_EQ(e.expenses[0].description, "");
  EXPECT_EQ(trimmed(e.expenses[0].value), "0.00");
  EXPECT_EQ(e.header.terms3, "Comprobante");
}

// Lines worth 0 in all: the grand total is DocuTotal and the adenda says it
// in words, whatever the family; a debit note draws no goods rows.
TEST_P(ExportCfeTest, ZeroGrandTotalTakesTheDocumentTotal) {
  document("DCEXPA ", 3);
  line("DCEXPA ", 3, 1, 1001, 1, 0, 0, 0);
  run("UPDATE DEUDOR SET CateTip = 3");
  ExportCfe e = read("DCEXPA ", 3);
  EXPECT_EQ(e.grandTotal, Decimal("1220.50"));
  EXPECT_EQ(trimmed(e.total), "1220.50");
  EXPECT_EQ(e.adenda.substr(0, 29), "Gracias por su compra\r\nSon:\r\n");
  // The line draws no row but counts: 12 filler rows.
  EXPECT_EQ(e.rows.size(), 12u);
  EXPECT_EQ(e.rows[0].kind, TableRow::Empty);
  EXPECT_EQ(e.header.receiverCaption, "Destinatario / Delivery Address");
}

TEST_P(ExportCfeTest, PrintoutReadsBackFromItsPdfWithItsQrCode) {
  // Not an e-Ticket: checked at the authority's address, whatever the
  // company's own.
  session().settings.set(kCompanyWebSetting, "www.coopmodelo.com.uy");
  exportDoc("FCEXPA ", 4, "CEXP", 2);
  print::OutputCapture capture(folder_.string());
  screens::RImpCFE2("FCEXPA ", 4);
  ASSERT_EQ(capture.documents().size(), 1u);
  const auto& doc = capture.documents().back();
  EXPECT_EQ(doc.name, "Rep Impresa FC Exportación");
  EXPECT_EQ(doc.pages, 1);
  const std::string text = testing::pdfText(doc.pdf);
  testing::expectTexts(text,
                       {"e-Factura Export.", "Cláusula", "Fecha / Date", "FOB", "Producto / Product",
                        "Precio Unitario / Unit Price", "CONTENEDOR 40", "SUBTOTAL MERCADERIA", "GASTO 2", "TOTAL FOB",
                        "330.00", "Código de Seguridad", "Xk9fQ2",
                        "Puede verificar comprobante en www.dgi.gub.uy"});
  const testing::QrMeasure m = testing::pageQrMeasure(doc.pdf, 1, folder_.string());
  EXPECT_GE(m.sideMm, 22.0);
  EXPECT_LE(m.sideMm, 30.0);
  EXPECT_GE(m.marginMm, 3.0);
  EXPECT_EQ(testing::pageQr(doc.pdf, 1, folder_.string()),
            qrAddress() + "210000000012,121,A,4,1220.50,03/03/2024," + testing::kDigest);
}

// A signed export e-Remito's QR carries its CFE's total (MntTotal, A-C124),
// as the authority looks it up, not the document's total of 1220.50.
TEST_P(ExportCfeTest, ASignedExportRemitosQrCarriesItsCfesTotal) {
  run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('REMIE', 'e-Remito Export.', 124)");
  exportDoc("REMIEA ", 6, "GEST", 0);
  run("UPDATE DOCUME SET DocuXML = ? WHERE DocuTip = ? AND DocuNro = 6",
      std::string("<CFE version=\"1.0\"><eRem_Exp><Encabezado><Totales><TpoMoneda>UYU</TpoMoneda>"
                  "<MntExpoyAsim>300.20</MntExpoyAsim><MntTotal>300.20</MntTotal></Totales></Encabezado>"
                  "</eRem_Exp></CFE>"),
      std::string("REMIEA "));
  print::OutputCapture capture(folder_.string());
  screens::RImpCFE2("REMIEA ", 6);
  ASSERT_EQ(capture.documents().size(), 1u);
  EXPECT_EQ(testing::pageQr(capture.documents().back().pdf, 1, folder_.string()),
            qrAddress() + "210000000012,124,A,6,300.20,03/03/2024," + testing::kDigest);
}

NAX_DB_TEST_SUITE(ExportCfeTest);

}  // namespace
}  // namespace nax::printing
