// The older ticket: line amounts worked from the sale's own lines, its
// totals, the financing rows by profile in the order first met, and the
// preview read back from its PDF with its QR code.
#include <gtest/gtest.h>

#include "platform/print/document.h"
#include "printing/screens/printing_screens.h"
#include "printing/terminal_ticket.h"
#include "printing/testing/print_fixtures.h"

namespace nax::printing {
namespace {

using testing::trimmed;

class TicketPreviewTest : public testing::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('TICKA', 'e-Ticket', 101)");
    run("INSERT INTO PERFIL (PlazCod, PlazDesc, MPagCuot) VALUES (3, 'TRES CUOTAS', 3)");
    run("INSERT INTO PERFIL (PlazCod, PlazDesc, MPagCuot) VALUES (999, 'CONTADO', 1)");
    run("INSERT INTO KVENTA (kventip, kvennro, Nro_deudor, kvenmoneda, kvenTimeSt, kvenCedula, kvenRollSe, "
        "KvenDigest) VALUES ('TICKAA', 1, 50, 1, ?, '', 'CO', ?)",
        DateTime{Date::ymd(2024, 3, 3), 9, 0, 0}, testing::kDigest);
  }
  // price, quantity, bonus, surcharge, VAT, plan, flag
  void kline(int lin, int prod, const char* p, const char* q, const char* b, const char* s, const char* v, int plan,
             const char* flag = "V") {
    run("INSERT INTO KVENTA1 (kventip, kvennro, kvennrolin, Cod_prod, kvenprecio, kvencantid, kvenbonili, kvendtolin, "
        "kvenreclin, kPor_iva, kvenplazo, kvenflag) VALUES ('TICKAA', 1, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)",
        lin, Decimal(prod), Decimal(p), Decimal(q), Decimal(b), Decimal(s), Decimal(v), plan, flag);
  }
  TicketPreview preview() { return testing::readUncancelled(readTicketPreview, "TICKAA ", 1); }
};

// The two worked lines: a bonus at the basic rate, a surcharge at the
// minimum rate.
TEST_P(TicketPreviewTest, WorkedLinesAndTotals) {
  struct Case { const char *p, *q, *b, *s, *v; const char* detail; const char* line; const char *total, *sub, *dto,
                *rec, *min, *bas; } cases[] = {
      {"100", "2", "10", "0", "22", "    2.00 UNID  x     109.80", "219.60", "219.60", "244.00", "24.40", "0.00",
       "0.00", "39.60"},
      {"100", "1", "0", "10", "10", "", "121.00", "121.00", "110.00", "0.00", "11.00", "11.00", "0.00"}};
  for (const Case& c : cases) {
    run("DELETE FROM KVENTA1");
    kline(1, 1001, c.p, c.q, c.b, c.s, c.v, 3);
    kline(2, 1002, "999", "1", "0", "0", "0", 3, "A");
    TicketPreview pv = preview();
    ASSERT_EQ(pv.ticket.lines.size(), 1u);
    EXPECT_EQ(pv.ticket.lines[0].detail, c.detail);
    EXPECT_EQ(trimmed(pv.ticket.lines[0].amount), c.line);
    EXPECT_EQ(pv.total.round(2).str(2), c.total);
    EXPECT_EQ(pv.subtotal.round(2).str(2), c.sub);
    EXPECT_EQ((pv.bonuses + pv.discounts).round(2).str(2), c.dto);
    EXPECT_EQ(pv.surcharges.round(2).str(2), c.rec);
    EXPECT_EQ(pv.minimumVat.round(2).str(2), c.min);
    EXPECT_EQ(pv.basicVat.round(2).str(2), c.bas);
  }
}

// Profiles 3, 999 and 3 in line order give two rows: 3 with the first and
// third lines, then 999; lines print by description.
TEST_P(TicketPreviewTest, FinancingRowsByProfileFirstMet) {
  kline(1, 1003, "10", "1", "0", "0", "0", 3);
  kline(2, 1001, "20", "1", "0", "0", "0", 999);
  kline(3, 1002, "30", "1", "0", "0", "0", 3, "R");
  TicketPreview pv = preview();
  ASSERT_EQ(pv.ticket.plans.size(), 2u);
  EXPECT_EQ(trimmed(pv.ticket.plans[0].plan), "3");
  EXPECT_EQ(trimmed(pv.ticket.plans[0].amount), "40.00");
  EXPECT_EQ(pv.planNames[0], "TRES CUOTAS");
  EXPECT_EQ(trimmed(pv.ticket.plans[1].plan), "999");
  EXPECT_EQ(trimmed(pv.ticket.plans[1].amount), "20.00");
  ASSERT_EQ(pv.ticket.lines.size(), 3u);
  EXPECT_EQ(pv.ticket.lines[0].description, "ACEITE");
  EXPECT_EQ(pv.ticket.lines[2].description, "LIBRO");
  // A blank resolution leaves the address out of the QR text.
  run("UPDATE EMPRES SET EmprResolD = ''");
  pv = preview();
  EXPECT_EQ(pv.ticket.qrText, std::string("210000000012,101,A,1,60.00,03/03/2024,") + testing::kDigest);
}

// The preview prints the account as read: printing the shared accounts as 0
// is the current ticket's rule only.
TEST_P(TicketPreviewTest, TheAccountPrintsAsRead) {
  struct { int account; const char* shown; } cases[] = {{450000, "450,000"}, {100001, "100,001"}, {50, "50"}};
  for (const auto& c : cases) {
    run("UPDATE KVENTA SET Nro_deudor = ?", c.account);
    EXPECT_EQ(trimmed(preview().ticket.account), c.shown) << c.account;
  }
}

TEST_P(TicketPreviewTest, PreviewReadsBackFromItsPdfWithItsQrCode) {
  kline(1, 1001, "100", "2", "10", "0", "22", 3);
  print::OutputCapture capture(folder_.string());
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  screens::PkImpr("TICKAA ", 1);
  std::filesystem::current_path(cwd);
  ASSERT_EQ(capture.documents().size(), 1u);
  const auto& doc = capture.documents().back();
  EXPECT_EQ(doc.name, "Imprime Comprobante 2015");
  const std::string text = testing::collapsed(testing::pdfText(doc.pdf));
  testing::expectTexts(text,
                       {"COOPERATIVA MODELO", "CONSUMO FINAL", "ARROZ 1KG", "2.00 UNID x 109.80", "219.60",
                        "SubTotal", "244.00", "Financiamiento", "TRES CUOTAS", "Código de Seguridad", "Xk9fQ2",
                        "Puede verificar comprobante en www.dgi.gub.uy"});
  EXPECT_EQ(testing::pageQr(doc.pdf, 1, folder_.string()),
            qrAddress() + "210000000012,101,A,1,219.60,03/03/2024," + testing::kDigest);
  // The symbol: 22 to 30 mm of modules, 3 mm of white around.
  const testing::QrMeasure m = testing::pageQrMeasure(doc.pdf, 1, folder_.string());
  EXPECT_GE(m.sideMm, 22.0);
  EXPECT_LE(m.sideMm, 30.0);
  EXPECT_GE(m.marginMm, 3.0);
}

// A key without its sale prints nothing (it printed a ticket of zeros) and
// leaves nothing behind: a box names the document, and no QR image is
// written for it in the working folder.
TEST_P(TicketPreviewTest, AKeyWithoutItsSalePrintsNothing) {
  print::OutputCapture capture(folder_.string());
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  screens::PkImpr("TICKAA ", 2);
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(capture.documents().empty());
  EXPECT_EQ(messages().texts("exclaim"),
            std::vector<std::string>{"No se encontró la Venta del Comprobante TICKAA 2: el Ticket no se imprimió"});
  EXPECT_FALSE(std::filesystem::exists(folder_ / qrImageFile("", "TICKAA ", 2)));
}

NAX_DB_TEST_SUITE(TicketPreviewTest);

}  // namespace
}  // namespace nax::printing
