// The payment receipt: the exchange rate under "T. de C.", the amount in
// words cut at fixed positions, the instalments paid, a missing document,
// a cancelled list, and the page read back from its PDF.
#include <gtest/gtest.h>

#include "platform/print/document.h"
#include "printing/payment_receipt.h"
#include "printing/screens/printing_screens.h"
#include "printing/testing/print_fixtures.h"

namespace nax::printing {
namespace {

class PaymentReceiptTest : public testing::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (2, 'DOLARES', 'U$S')");
    run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('PAGO', 'Recibo de Pago', 0)");
  }
  void payment(const std::string& tip, int nro, int currency, const Decimal& cotiza, const Decimal& total,
               const Date& afc = Date()) {
    run("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuFchEmi, DocuAfcFch, DocuMoneda, DocuCotiza, "
        "DocuTotal, DocuComent, SucuCod) VALUES (?, ?, 50, ?, ?, ?, ?, ?, 'PAGO CUOTAS', 0)",
        tip, nro, Date::ymd(2024, 5, 20), afc, currency, cotiza, total);
  }
  void paid(const std::string& tip, int nro, const Date& due, const std::string& payTip, int payNro,
            const Decimal& amount) {
    run("INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, "
        "DocuPagado) VALUES (?, ?, ?, ?, ?, 'CUO', 100, ?)", tip, nro, due, payTip, payNro, amount);
  }
  PaymentReceipt receipt(const std::string& tip, int nro) {
    return testing::readUncancelled(readPaymentReceipt, tip, nro);
  }
};

// The stored rate first; else one unit in national currency at the rate
// date (the affected document's date for an "N" type).
TEST_P(PaymentReceiptTest, ExchangeRateUnderTDeC) {
  run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (2, ?, ?)", Date::ymd(2024, 1, 10), Decimal("39.1"));
  payment("PAGO   ", 1, 1, 0, 100);
  payment("PAGO   ", 2, 2, 0, 100);
  payment("PAGO   ", 3, 2, Decimal("38.5"), 100);
  payment("NPAGO  ", 4, 2, 0, 100, Date::ymd(2024, 2, 1));
  struct Case { const char* tip; int nro; const char* rate; } cases[] = {
      {"PAGO   ", 1, "     1.000"}, {"PAGO   ", 2, "     0.000"}, {"PAGO   ", 3, "    38.500"},
      {"NPAGO  ", 4, "    39.100"}};
  for (const Case& c : cases) {
    PaymentReceipt r = receipt(c.tip, c.nro);
    EXPECT_EQ(r.header.rate, c.rate) << c.nro;
    EXPECT_EQ(r.header.date, "20/05/2024") << c.nro;
  }
}

// Upper case, cut at characters 80 and 160 in the middle of a word.
TEST_P(PaymentReceiptTest, AmountInWordsInRowsOfEighty) {
  payment("PAGO   ", 1, 1, 0, Decimal("1500.50"));
  payment("PAGO   ", 2, 1, 0, Decimal("987654321.99"));
  PaymentReceipt r = receipt("PAGO   ", 1);
  EXPECT_EQ(r.words[0], "UN MIL QUINIENTOS CON 50/100.");
  EXPECT_EQ(r.words[1], "");
  EXPECT_EQ(r.header.typeDescription, "Recibo de Pago");
  ASSERT_FALSE(r.header.receiverLines.empty());
  EXPECT_EQ(r.header.receiverLines[0], "PEREZ JUAN");
  r = receipt("PAGO   ", 2);
  EXPECT_EQ(r.words[0].size(), 80u);
  EXPECT_FALSE(r.words[1].empty());
}

// One 41-character line per instalment paid above 0; a missing document
// still lists the rows that name its key.
TEST_P(PaymentReceiptTest, InstalmentsPaidByTheDocument) {
  payment("PAGO   ", 5, 1, 0, 250);
  paid("FCCREA ", 345, Date::ymd(2024, 4, 30), "PAGO   ", 5, Decimal("150.25"));
  paid("FCCREA ", 346, Date::ymd(2024, 5, 30), "PAGO   ", 5, 0);
  paid("FCCREA ", 347, Date::ymd(2024, 6, 30), "PAGO   ", 6, 80);
  PaymentReceipt r = receipt("PAGO   ", 5);
  EXPECT_EQ(r.instalments, "Vencimientos:\r\nFCCREA      345 30/04/24 CUO       150.25\r\n");
  r = receipt("PAGO   ", 6);
  EXPECT_FALSE(r.exists);
  EXPECT_EQ(r.instalments, "Vencimientos:\r\nFCCREA      347 30/06/24 CUO        80.00\r\n");
  r = receipt("PAGO   ", 7);
  EXPECT_EQ(r.instalments, "Vencimientos:\r\n");
}

// Esc answered yes while the company is read: the list holds at most its
// first row, and the receipt says it is incomplete.
TEST_P(PaymentReceiptTest, CancelKeepsTheFirstInstalmentAndMarksTheReceipt) {
  payment("PAGO   ", 5, 1, 0, 250);
  paid("FCCREA ", 345, Date::ymd(2024, 4, 30), "PAGO   ", 5, 10);
  paid("FCCREA ", 346, Date::ymd(2024, 5, 30), "PAGO   ", 5, 20);
  messages().cancelAfter(0);
  PaymentReceipt r = receipt("PAGO   ", 5);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(std::count(r.instalments.begin(), r.instalments.end(), '\n'), 2);
  print::OutputCapture capture(folder_.string());
  screens::RImpVPa("PAGO   ", 5, "SCR");
  ASSERT_EQ(capture.documents().size(), 1u);
  EXPECT_NE(testing::pdfText(capture.documents().back().pdf).find("listado incompleto"), std::string::npos);
}

// One page with the header, the words and the list, read back from the PDF.
TEST_P(PaymentReceiptTest, ReceiptReadsBackFromItsPdf) {
  payment("PAGO   ", 5, 1, 0, Decimal("1500.50"));
  paid("FCCREA ", 345, Date::ymd(2024, 4, 30), "PAGO   ", 5, Decimal("1500.50"));
  print::OutputCapture capture(folder_.string());
  screens::RImpVPa("PAGO   ", 5, "SCR");
  ASSERT_EQ(capture.documents().size(), 1u);
  const auto& doc = capture.documents().back();
  EXPECT_EQ(doc.name, "Representación Impresa Pago");
  EXPECT_EQ(doc.pages, 1);
  const std::string text = testing::pdfText(doc.pdf);
  testing::expectTexts(testing::collapsed(text),
                       {"COOPERATIVA MODELO", "RUT Emisor", "Recibo de Pago", "Fecha / Date", "20/05/2024",
                        "Recibimos el Importe de", "1500.50", "UN MIL QUINIENTOS CON 50/100.", "Comentario",
                        "PAGO CUOTAS", "Vencimientos:", "FCCREA 345 30/04/24 CUO 1500.50"});
}

NAX_DB_TEST_SUITE(PaymentReceiptTest);

}  // namespace
}  // namespace nax::printing
