// The confirmation's printouts read back from their PDF: the delivery
// control report of the matching, its marks, note, due dates and pages,
// against its golden dump, and the list of the automatic credit notes.

#include "platform/print/document.h"
#include "platform/print/testing/golden_print.h"
#include "platform/print/testing/pdf_text.h"
#include "platform/print/testing/test_capture.h"
#include "platform/testing/scoped_links.h"
#include "purchases/confirm/confirmation_reports.h"
#include "purchases/confirm/order_matching.h"
#include "purchases/confirm/return_credits.h"
#include "purchases/confirm/screens/confirm_screens.h"
#include "purchases/confirm/tests/purchase_world.h"

namespace nax::purchases::confirm {
namespace {

using namespace nax::print::testing;
using testing::kProductA;
using testing::kProductB;
using testing::kSupplier;

// Fixture that runs the matching and the credit note step against the purchase world, with the
// real report screens linked in and their print jobs captured, so each test reads back the text of
// the PDF and not the calls made.
class ConfirmPrint : public testing::PurchaseWorld {
 protected:
  void SetUp() override {
    PurchaseWorld::SetUp();
    // A skip or failure in the base SetUp only returns from that function, so it is tested again
    // here before anything is built on a world that may not be ready.
    if (IsSkipped() || HasFailure()) return;
    links_->deliveryControl = screens::deliveryControlReport;
    links_->creditNoteList = screens::creditNoteList;
    // The date and time are pinned so that text taken from the clock cannot differ from the golden
    // dump between runs.
    Clock::setFixed({Date::ymd(2026, 11, 20), 9, 30, 0});
  }
  // GoogleTest calls this even after SetUp returned early, so the reset also runs when the clock
  // was never fixed.
  void TearDown() override {
    Clock::reset();
    PurchaseWorld::TearDown();
  }
  // Documents count from 0 in the order they were printed; at() throws on a missing one, so a
  // report that never came fails the test.
  std::vector<std::vector<std::string>> printed(size_t n) { return pages(pdfText(capture_->documents().at(n).pdf)); }
  // The status and flag are dropped: these tests judge a matching by its printout alone.
  void match(const std::string& type, int number) {
    int ok = 0;
    std::string flag;
    PCaPedid(type, number, kSupplier, ok, flag);
  }
  // Only the printed line is squeezed, so `what` has to be written with single spaces.
  static bool any(const std::vector<std::string>& lines, const std::string& what) {
    for (const auto& l : lines)
      if (squeezed(l).find(what) != std::string::npos) return true;
    return false;
  }

  print::testing::TestCapture capture_;
  nax::testing::ScopedLinks<ConfirmationReportLinks> links_{confirmationReportLinks()};
};

// A delivery note and an invoice: "=" for a line moved whole, "*" for a
// part, the due dates of the invoice without profile -8 and 0.00.
TEST_P(ConfirmPrint, DeliveryControlReportMarksItsLinesAndListsTheInvoicesDueDates) {
  order(1, 1, {{kProductA, "20"}, {kProductB, "10"}});
  // Of the 10 ordered of product B, 4 are already delivered, which leaves 6 for the invoice line
  // of 8 below: a part, hence "*" with 6.000.
  delivered(1, 2, 2, "REMI", 3, 1, "4", "0");
  header("REMI", 70, 10, -1, "ORDC", 1);
  line("REMI", 70, 1, kProductA, "6");
  match("REMI", 70);
  header("FC", 80, 10, -1, "ORDC", 1);
  line("FC", 80, 1, kProductB, "8");
  // Only the first of the three due dates may print: the second has a zero amount and the third
  // carries term -8. They go in before the invoice is matched, since that call prints them.
  for (const auto& [due, amount, term] : std::vector<std::tuple<int, const char*, int>>{
           {25, "500.00", 30}, {26, "0.00", 60}, {27, "70.00", -8}})
    run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
        "CDocuMonto, CDocuPagad, CVencPlazC) VALUES ('FC', 80, ?, ?, 'FC', 80, 'CRE', ?, 0, ?)",
        kSupplier, day(due), Decimal(amount), term);
  match("FC", 80);
  ASSERT_EQ(capture_->documents().size(), 2u);
  EXPECT_EQ(capture_->documents()[0].name, "Control Entregas/Stock Compras");
  EXPECT_TRUE(matchesGoldenPrint(capture_->documents()[0], "purchases/confirm/tests/golden/delivery_control.txt"));

  const auto receipt = printed(0);
  ASSERT_EQ(receipt.size(), 1u);
  const auto& r = receipt[0];
  EXPECT_TRUE(any(r, "Análisis de Impacto para Comprobante"));
  EXPECT_EQ(squeezed(lineWith(r, "6.000")).substr(0, 9), "1 6.000 0");
  EXPECT_NE(lineWith(r, "="), "");
  EXPECT_FALSE(any(r, "Detalle de Vencimientos"));
  EXPECT_EQ(squeezed(lineWith(r, "Total de Páginas")), "Total de Páginas 1");
  EXPECT_TRUE(any(r, "Fin del Reporte PCaPedid Control Entregas/Stock Compras"));

  const auto invoice = printed(1);
  ASSERT_FALSE(invoice.empty());
  const auto& f = invoice[0];
  EXPECT_NE(lineWith(f, "*"), "");
  EXPECT_NE(squeezed(lineWith(f, "*")).find("6.000"), std::string::npos);
  EXPECT_TRUE(any(f, "Detalle de Vencimientos"));
  EXPECT_TRUE(any(f, "500.00"));
  EXPECT_FALSE(any(f, "70.00"));
  // The leading space matters, because "500.00" itself contains "0.00".
  EXPECT_FALSE(any(f, " 0.00"));
}

// An invoice against its delivery note over several pages: the note under
// the headings of every page, "No Actualiza" with "!", the page total.
TEST_P(ConfirmPrint, InvoiceAgainstItsReceiptCarriesTheNoteOnEveryPage) {
  header("FC", 90, 10, -1, "REMI", 3);
  // Thirty lines push the report past one page; odd numbers take product A and even ones B, 15
  // units of each against 100 ordered.
  for (int n = 1; n <= 30; ++n) line("FC", 90, n, n % 2 ? kProductA : kProductB, "1");
  order(1, 1, {{kProductA, "100"}, {kProductB, "100"}});
  match("FC", 90);
  const auto p = printed(0);
  // With a single page the loop below would pass without showing that the headings repeat.
  ASSERT_GE(p.size(), 2u);
  for (const auto& page : p) {
    EXPECT_TRUE(any(page, "Factura contra Remito: Se asume que no afecta Stock"));
    EXPECT_TRUE(any(page, "Análisis de Impacto para Comprobante"));
  }
  EXPECT_NE(squeezed(lineWith(p[0], "No Actualiza")).find("No Actualiza !"), std::string::npos);
  EXPECT_EQ(squeezed(lineWith(p.back(), "Total de Páginas")), "Total de Páginas " + std::to_string(p.size()));
  EXPECT_EQ(capture_->documents()[0].pages, static_cast<int>(p.size()));
}

TEST_P(ConfirmPrint, CreditNoteListNamesTheNotesMade) {
  // The last number used is 40, so the notes made here are 41 and 42.
  run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast, CDocuImprD, CDTiFmt, CDSuVias) VALUES ('NCRE', 1, 40, 1, 'C', 1)");
  order(1, 1, {{kProductA, "10"}});
  delivered(1, 1, 2, "FC", 100, 1, "0", "3");
  delivered(1, 1, 3, "FC", 120, 1, "0", "4");
  // The 5 units returned exceed what either invoice holds, 3 or 4, so one note cannot cover them
  // and two are expected.
  delivered(1, 1, 5, "NDRE", 7, 1, "-5", "0");
  PcCarga3("NDRE", 7, kSupplier);
  ASSERT_EQ(capture_->documents().size(), 1u);
  EXPECT_EQ(capture_->documents()[0].name, "Prepara NCRE automática por NDRE");
  const auto list = printed(0);
  ASSERT_FALSE(list.empty());
  const auto& l = list[0];
  EXPECT_TRUE(any(l, "Nota de Crédito Automática por"));
  EXPECT_EQ(squeezed(lineWith(l, "41")), "Se ha generarado la Nota de Crédito 41");
  EXPECT_EQ(squeezed(lineWith(l, " 42")), "Se ha generarado la Nota de Crédito 42");
  // A run that makes no note shows nothing.
  PcCarga3("NDRE", 8, kSupplier);
  // The count is still 1 because return 8, for which this test enters no lines, opened no second
  // document.
  EXPECT_EQ(capture_->documents().size(), 1u);
}

NAX_DB_TEST_SUITE(ConfirmPrint);

}  // namespace
}  // namespace nax::purchases::confirm
