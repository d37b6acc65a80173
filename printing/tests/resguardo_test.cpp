// The e-Resguardo: withheld values and their total (negative on a
// reversal), at least 14 rows, the customer's product names, an unsigned
// document's footer, and the page read back from its PDF with its QR code.
#include <gtest/gtest.h>

#include "platform/print/document.h"
#include "printing/resguardo.h"
#include "printing/screens/printing_screens.h"
#include "printing/testing/print_fixtures.h"

namespace nax::printing {
namespace {

using testing::trimmed;

class ResguardoTest : public testing::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('ERESG', 'e-Resguardo', 182)");
    run("UPDATE PRODUC SET ProdDetAbr = 'RET-' || SUBSTR(Des_prod, 1, 3)");
  }
  void withholding(const std::string& tip, int nro, int lin, int prod, const Decimal& price, const Decimal& rate) {
    line(tip, nro, lin, prod, 1, price, price, rate);
  }
  Resguardo read(const std::string& tip, int nro) { return testing::readUncancelled(readResguardo, tip, nro); }
};

// 33.333 at 1 % is 0.33 printed each time, and the three make 1.00; a
// reversal's rows annul their withholdings: each value and the total with
// a minus sign.
TEST_P(ResguardoTest, WithheldValuesAndTheirTotal) {
  document("ERESGA ", 1);
  for (int lin = 1; lin <= 3; ++lin) withholding("ERESGA ", 1, lin, 1001, Decimal("33.333"), 1);
  Resguardo r = read("ERESGA ", 1);
  ASSERT_EQ(r.rows.size(), 14u);
  EXPECT_EQ(trimmed(r.rows[0].withheld), "0.33");
  EXPECT_EQ(trimmed(r.rows[0].subject), "33.33");
  EXPECT_EQ(trimmed(r.rows[0].rate), "1.00");
  EXPECT_EQ(r.rows[0].code, "RET-ARR");
  EXPECT_EQ(trimmed(r.total), "1.00");
  EXPECT_EQ(r.rows[3].kind, TableRow::Empty);

  document("ERDEVA ", 2);
  withholding("ERDEVA ", 2, 1, 1001, 100, 10);
  withholding("ERDEVA ", 2, 2, 1003, 50, 10);
  r = read("ERDEVA ", 2);
  EXPECT_EQ(trimmed(r.rows[0].withheld), "-10.00");
  EXPECT_EQ(trimmed(r.rows[1].withheld), "-5.00");
  EXPECT_EQ(trimmed(r.rows[0].subject), "100.00");
  EXPECT_EQ(trimmed(r.total), "-15.00");
}

// The customer's own name, also for a product without a row; bracketed
// texts bold and counted among the 14 rows; a retained party of category 2
// is no consumer: named first, then the document.
TEST_P(ResguardoTest, NamesTextsAndReceiver) {
  run("INSERT INTO SINON (DeudNro, Cod_prod, ProdSinon) VALUES (50, 7777, 'SERVICIO SIN PRODUCTO')");
  document("ERESGA ", 3);
  withholding("ERESGA ", 3, 1, 1002, 100, 2);
  withholding("ERESGA ", 3, 2, 7777, 100, 2);
  text("ERESGA ", 3, 2, 1, "[IMPORTANTE");
  text("ERESGA ", 3, 2, 2, "nota simple");
  Resguardo r = read("ERESGA ", 3);
  ASSERT_EQ(r.rows.size(), 14u);
  EXPECT_EQ(r.rows[0].description, "ACEITE DE GIRASOL CLIENTE");
  EXPECT_EQ(r.rows[1].description, "SERVICIO SIN PRODUCTO");
  EXPECT_EQ(r.rows[2].kind, TableRow::BoldText);
  EXPECT_EQ(r.rows[2].description, "IMPORTANTE");
  EXPECT_EQ(r.rows[3].kind, TableRow::PlainText);
  EXPECT_EQ(r.header.receiverCaption, "RETENIDO");
  EXPECT_EQ(r.header.receiverLines[0], "PEREZ JUAN");
  EXPECT_EQ(r.header.receiverLines[1], "12345678");
  EXPECT_EQ(r.header.rate, "     1.000");
}

// Unsigned: a blank security code, blanks for the date and nothing after
// the last comma of the QR text.
TEST_P(ResguardoTest, UnsignedDocumentFooter) {
  document("ERESGA ", 4);
  run("UPDATE DOCUME SET DocuDigest = '', DocuFirmaF = NULL WHERE DocuNro = 4");
  Resguardo r = read("ERESGA ", 4);
  EXPECT_EQ(r.footer.securityCode, "");
  EXPECT_EQ(r.footer.qrText, qrAddress() + "210000000012,182,A,4,1220.50,  /  /    ,");
  EXPECT_EQ(r.footer.cae.expiry, "00/00/0000");
}

TEST_P(ResguardoTest, PrintoutReadsBackFromItsPdfWithItsQrCode) {
  // Not an e-Ticket: checked at the authority's address, whatever the
  // company's own.
  session().settings.set(kCompanyWebSetting, "www.coopmodelo.com.uy");
  document("ERESGA ", 5);
  withholding("ERESGA ", 5, 1, 1001, 1000, 7);
  run("UPDATE DOCUME SET DocuAdenda = 'Retencion de IRPF' WHERE DocuNro = 5");
  print::OutputCapture capture(folder_.string());
  screens::RImpCFE4("ERESGA ", 5);
  ASSERT_EQ(capture.documents().size(), 1u);
  const auto& doc = capture.documents().back();
  EXPECT_EQ(doc.name, "Representación Resguardo");
  EXPECT_EQ(doc.pages, 1);
  const std::string text = testing::pdfText(doc.pdf);
  testing::expectTexts(text,
                       {"e-Resguardo", "Monto Sujeto a Retención", "Valor Retención", "RET-ARR", "1000.00", "70.00",
                        "Total Monto Retenido", "Código de Seguridad", "Xk9fQ2", "Retencion de IRPF", "Adenda",
                        "Puede verificar comprobante en www.dgi.gub.uy"});
  const testing::QrMeasure m = testing::pageQrMeasure(doc.pdf, 1, folder_.string());
  EXPECT_GE(m.sideMm, 22.0);
  EXPECT_LE(m.sideMm, 30.0);
  EXPECT_GE(m.marginMm, 3.0);
  EXPECT_EQ(testing::pageQr(doc.pdf, 1, folder_.string()),
            qrAddress() + "210000000012,182,A,5,1220.50,03/03/2024," + testing::kDigest);
}

// A signed e-Resguardo's QR carries the amount its CFE says was withheld
// (MntTotRetenido, A-C125), as the authority looks it up, not the
// document's total: 70.00 of 1000 at 7 %, where DocuTotal is 1220.50.
TEST_P(ResguardoTest, ASignedResguardosQrCarriesTheAmountWithheld) {
  document("ERESGA ", 6);
  withholding("ERESGA ", 6, 1, 1001, 1000, 7);
  run("UPDATE DOCUME SET DocuXML = ? WHERE DocuTip = ? AND DocuNro = 6",
      std::string("<CFE version=\"1.0\"><eResg><Encabezado><Totales><TpoMoneda>UYU</TpoMoneda>"
                  "<MntTotRetenido>70.00</MntTotRetenido></Totales></Encabezado></eResg></CFE>"),
      std::string("ERESGA "));
  print::OutputCapture capture(folder_.string());
  screens::RImpCFE4("ERESGA ", 6);
  ASSERT_EQ(capture.documents().size(), 1u);
  const auto& doc = capture.documents().back();
  testing::expectTexts(testing::pdfText(doc.pdf), {"Total Monto Retenido", "70.00"});
  EXPECT_EQ(testing::pageQr(doc.pdf, 1, folder_.string()),
            qrAddress() + "210000000012,182,A,6,70.00,03/03/2024," + testing::kDigest);
}

NAX_DB_TEST_SUITE(ResguardoTest);

}  // namespace
}  // namespace nax::printing
