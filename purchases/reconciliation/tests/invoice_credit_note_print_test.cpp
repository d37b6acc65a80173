// The printed analysis of the invoice-versus-delivery credit note, read
// back from its PDF.

#include "platform/print/document.h"
#include "platform/print/testing/pdf_text.h"
#include "platform/print/testing/test_capture.h"
#include "purchases/reconciliation/screens/reconciliation_print.h"
#include "purchases/reconciliation/tests/reconciliation_fixture.h"

namespace nax::purchases::reconciliation::screens {
namespace {

using namespace nax::print::testing;
using reconciliation::testing::kSupplier;

// Runs PcCargaFC on small invoices and checks both the page it prints and the text of its message
// box. SetUp lays down invoice FC 9, delivery note REMI 123 and a fixed clock; a case adds
// document lines and then makes the call. The captured PDF goes through pdfText, pages and
// lineWith down to single lines of text, which squeezed makes comparable without their column
// padding. Document lines have to be stored before the call, since the run reads them from the
// tables.
class InvoiceCreditNotePrint : public reconciliation::testing::ReconciliationTest {
 protected:
  void SetUp() override {
    ReconciliationTest::SetUp();
    // A return inside the base SetUp ends just that function, so this one must check for a skipped
    // or failed start itself before it writes to the database.
    if (IsSkipped() || HasFailure()) return;
    invoiceAgainstDelivery(DateTime{Date::ymd(2026, 12, 24), 10, 30, 15});
    product(100, "CAMISA");
  }
  print::testing::TestCapture capture_;
};

TEST_P(InvoiceCreditNotePrint, TheAnalysisShowsRowsAdjustmentsAndTotal) {
  // Unit prices come out as 60 / 10 = 6 and 40 / 8 = 5. The quantity part is 2 units at 5 = 10,
  // the price part 8 units at 1 = 8, together 18.
  line("FC", 9, {.number = 1, .product = 100, .qty = "10", .net = "60"});
  line("REMI", 123, {.number = 1, .product = 100, .qty = "8", .net = "40"});
  PcCargaFC("FC", 9, kSupplier, "REMI", 123);
  ASSERT_EQ(capture_->documents().size(), 1u);
  EXPECT_EQ(capture_->documents()[0].name, "Nota de Crédito contra FC contra REMI");
  const auto p = pages(pdfText(capture_->documents()[0].pdf));
  ASSERT_EQ(p.size(), 1u);
  const auto& t = p[0];
  EXPECT_EQ(squeezed(lineWith(t, "COOPERATIVA")).find("COOPERATIVA NAX DE CONSUMO Fecha: 24/12/26"), 0u);
  EXPECT_NE(squeezed(lineWith(t, "Hora:")).find("Hora: 10:30:15"), std::string::npos);
  EXPECT_NE(squeezed(lineWith(t, "Análisis")).find("Análisis de Diferencias de Facturado contra REMI 123"),
            std::string::npos);
  EXPECT_NE(squeezed(lineWith(t, "ORDEN")).find("ORDEN ORDC 125 Factura FC 9"), std::string::npos);
  EXPECT_NE(squeezed(lineWith(t, "Proveedor")).find("Proveedor 502 ALMACEN MAYORISTA DEL NORTE"), std::string::npos);
  // The counter stands at 41, so the note announced is 42.
  EXPECT_NE(squeezed(lineWith(t, "Se va a Generar")).find("Se va a Generar la Nota de Crédito 42"), std::string::npos);
  EXPECT_EQ(squeezed(lineWith(t, "Producto")), "Producto Remito Factura Diferencia REMI Factura Diferencia AJUSTE");
  EXPECT_EQ(squeezed(lineWith(t, "100 ")), "100 8.000 10.000 2.000 5.00 6.00 1.0000");
  EXPECT_EQ(squeezed(lineWith(t, "Ajuste por Cantidad")), "CAMISA Ajuste por Cantidad 10.00");
  EXPECT_EQ(squeezed(lineWith(t, "AJUSTE DE PRECIO")), "AJUSTE DE PRECIO VESTIMENTA 8.00000 3");
  EXPECT_EQ(squeezed(lineWith(t, "Ajuste por Precio")), "Ajuste por Precio 8.00");
  EXPECT_EQ(squeezed(lineWith(t, "Total Ajuste")), "Total Ajuste 18.00");
  // The box text is compared without squeezing, so the padding of the amount is part of what is
  // checked.
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"Total Ajuste :       18.00"});
}

// An invoice that agrees with its delivery note: the analysis says on its
// page what the box says, above its total of 0.00 (it once showed the
// header and the total alone, an analysis that read as empty), and no
// credit note is announced.
TEST_P(InvoiceCreditNotePrint, AnAnalysisWithoutDifferencesSaysSo) {
  line("FC", 9, {.number = 1, .product = 100, .qty = "8", .net = "40"});
  line("REMI", 123, {.number = 1, .product = 100, .qty = "8", .net = "40"});
  PcCargaFC("FC", 9, kSupplier, "REMI", 123);
  ASSERT_EQ(capture_->documents().size(), 1u);
  const auto p = pages(pdfText(capture_->documents()[0].pdf));
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(squeezed(lineWith(p[0], "Diferencias de Facturado")).find("Análisis"), 0u);
  EXPECT_EQ(squeezed(lineWith(p[0], "No se Encontraron")), "No se Encontraron Diferencias");
  EXPECT_EQ(squeezed(lineWith(p[0], "Total Ajuste")), "Total Ajuste 0.00");
  // An empty string from lineWith means that no line of the page holds the text.
  EXPECT_EQ(lineWith(p[0], "Se va a Generar"), "");
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"No se Encontraron Diferencias"});
}

// Many differing rows run over pages, each opening with the page header;
// a station without printer output reads and writes nothing.
TEST_P(InvoiceCreditNotePrint, PagesRepeatTheHeaderAndNoEngineNoRun) {
  for (int n = 1; n <= 60; ++n) {
    product(1000 + n, "ARTICULO " + std::to_string(n));
    // Nothing is delivered here, so each product is a quantity difference of 3 at 30 / 3 = 10; 60
    // rows of 30 give the 1800.00 checked below.
    line("FC", 9, {.number = n, .product = 1000 + n, .qty = "3", .net = "30"});
  }
  PcCargaFC("FC", 9, kSupplier, "REMI", 123);
  const auto p = pages(pdfText(capture_->documents().at(0).pdf));
  ASSERT_GE(p.size(), 2u);
  for (size_t i = 0; i < p.size(); ++i)
    EXPECT_NE(squeezed(lineWith(p[i], "Página:")).find("Página: " + std::to_string(i + 1)), std::string::npos) << i;
  EXPECT_EQ(squeezed(lineWith(p.back(), "Total Ajuste")), "Total Ajuste 1800.00");

  capture_->refuseOpen(true);
  // The first run left its note behind. Those rows must go, or the count of zero below would fail
  // whatever the second run did.
  run("DELETE FROM CDOCUL WHERE CDocuTip = 'NCRE'");
  run("DELETE FROM CDOCUM WHERE CDocuTip = 'NCRE'");
  PcCargaFC("FC", 9, kSupplier, "REMI", 123);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'NCRE'"), 0);
  // This query yields the counter's value, not a row count: 42 from the first run, where another
  // number drawn would make it 43.
  EXPECT_EQ(count("SELECT CDocuLast FROM CDSUC WHERE CDocuTip = 'NCRE'"), 42);
}

NAX_DB_TEST_SUITE(InvoiceCreditNotePrint);

}  // namespace
}  // namespace nax::purchases::reconciliation::screens
