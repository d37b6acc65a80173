// The terminal ticket: the worked totals, the buyer box by the typed
// number, the shared accounts, line rows by quantity, the QR amount under
// a down payment, a sale billed with a signed CFE printing the CFE, and the
// ticket read back from its PDF with its QR code.
#include <gtest/gtest.h>

#include "platform/print/document.h"
#include "platform/print/testing/golden_print.h"
#include "printing/screens/printing_screens.h"
#include "printing/terminal_ticket.h"
#include "printing/testing/print_fixtures.h"

namespace nax::printing {
namespace {

using testing::trimmed;

class TerminalTicketTest : public testing::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('TICKA', 'e-Ticket', 101)");
    run("INSERT INTO VTIPSUC (VDTiTip, SucuCod, CAESDFch, CAESHFch, CAESNro, CAESSerie, CAESInicio, CAESFinal) "
        "VALUES ('TICKA', 1, ?, ?, 90240001234, 'A', 1, 9000)", Date::ymd(2024, 1, 1), Date::ymd(2026, 12, 31));
    run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (5, 'CAJERA')");
    run("INSERT INTO KSESION (ksescod, UsuaCod) VALUES ('S-0001', 5)");
    run("INSERT INTO PERFIL (PlazCod, PlazDesc, MPagCuot) VALUES (3, 'TRES CUOTAS', 3)");
    run("INSERT INTO PERFIL (PlazCod, PlazDesc, MPagCuot) VALUES (999, 'CONTADO', 1)");
    run("INSERT INTO PLAZOS (PlazCod, PlazDias, PlazPorcen) VALUES (3, 30, 100)");
    run("INSERT INTO PLAZOS (PlazCod, PlazDias, PlazPorcen) VALUES (999, 0, 100)");
    run("UPDATE DEUDOR SET DeudChDNro = 7");
  }
  void sale(int nro, const std::string& cedula, const std::string& rollSe = "CO", int account = 50) {
    run("INSERT INTO KVENTA (kventip, kvennro, Nro_deudor, ksescod, kvenmoneda, kvenTimeSt, kvensucu, kvenCedula, "
        "kvenRznSoc, kvenDir, kvenRollSe, KvenDigest, kvenobs, kvenafctip, kvenafcnro) "
        "VALUES ('TICKAA', ?, ?, 'S-0001', 1, ?, 1, ?, 'EMPRESA COMPRADORA SA', 'RUTA 5 KM 20', ?, ?, 'SIN OBS', "
        "'FCCREA', 345)",
        nro, account, DateTime{Date::ymd(2024, 3, 3), 10, 20, 30}, cedula, rollSe, testing::kDigest);
  }
  void kline(int nro, int lin, int prod, const char* price, const char* qty, const char* vat, const char* flag,
             int plan = 999, const char* paidToday = "0") {
    run("INSERT INTO KVENTA1 (kventip, kvennro, kvennrolin, Cod_prod, kvenprecio, kvencantid, kvenbonili, kvendtolin, "
        "kPor_iva, klinPagoHo, kvenreclin, klinCapita, kvenplazo, kvenflag, klinFpor_i) "
        "VALUES ('TICKAA', ?, ?, ?, ?, ?, 0, 0, ?, ?, 0, 0, ?, ?, 0)",
        nro, lin, Decimal(prod), Decimal(price), Decimal(qty), Decimal(vat), Decimal(paidToday), plan, flag);
  }
  TerminalTicket ticket(int nro) {
    PrintCancel cancel;
    TerminalTicket t;
    readTerminalTicket("TICKAA ", nro, "", "", t, cancel);
    return t;
  }
};

// Basic 22, minimum 10: a V line of net 100.00 at 22 % and a rounding line
// of 0.50 print one line of 122.00 and the worked totals.
TEST_P(TerminalTicketTest, WorkedTotals) {
  sale(1, "");
  kline(1, 1, 1001, "100", "1", "22", "V");
  kline(1, 2, 1002, "0.50", "1", "0", "R");
  TerminalTicket t = ticket(1);
  ASSERT_EQ(t.lines.size(), 1u);
  EXPECT_EQ(trimmed(t.lines[0].amount), "122.00");
  EXPECT_FALSE(t.lines[0].twoRows);
  const TicketTotals& s = t.totals;
  struct { Decimal v; const char* want; } cases[] = {
      {s.rounding, "0.50"}, {s.payable, "122.50"}, {s.subtotal, "98.49"}, {s.discounts, "0.00"},
      {s.surcharges, "0.00"}, {s.law, "2.01"}, {s.minimumVat, "0.00"}, {s.basicVat, "22.00"}};
  for (const auto& c : cases) EXPECT_EQ(c.v.round(2).str(2), c.want);
  EXPECT_EQ(t.saleMode, "CONTADO");
  EXPECT_EQ(t.cashierName, "CAJERA");
  EXPECT_EQ(trimmed(t.caeNro), "90240001234");
  EXPECT_EQ(t.range, "1 - 9000");
  EXPECT_EQ(t.expiry, "31/12/2026");
  EXPECT_EQ(t.qrText, qrAddress() + "210000000012,101,A,1,122.50,03/03/2024," + testing::kDigest);
}

// A sale billed with a signed CFE prints what the CFE says, not its own
// sums: the items as its lines (the non-billable one as the rounding), the
// CFE's amount to pay and VAT, the signature's digest in the security code
// and the QR with the signing date, and the CFE's CAE, range and expiry.
TEST_P(TerminalTicketTest, ASaleBilledWithASignedCfePrintsItsCfe) {
  sale(6, "");
  kline(6, 1, 1001, "100", "1", "22", "V");
  kline(6, 2, 1002, "20", "2", "22", "V");
  kline(6, 3, 1002, "0.50", "1", "0", "R");
  auto item = [](int ind, const char* code, const char* name, const char* qty, const char* price, const char* amount) {
    return std::string("<Item><IndFact>") + std::to_string(ind) + "</IndFact><CodItem><TpoCod>Interno</TpoCod><Cod>" +
           code + "</Cod></CodItem><NomItem>" + name + "</NomItem><Cantidad>" + qty +
           "</Cantidad><UniMed>UNID</UniMed><PrecioUnitario>" + price + "</PrecioUnitario><MontoItem>" + amount +
           "</MontoItem></Item>";
  };
  const std::string xml =
      "<EnvioCFE><CFE version=\"1.0\"><eTck><TmstFirma>2024-03-04T09:00:00-03:00</TmstFirma><Encabezado><IdDoc>"
      "<TipoCFE>101</TipoCFE><Serie>A</Serie><Nro>6</Nro><MntBruto>1</MntBruto></IdDoc><Totales>"
      "<MntNetoIvaTasaMin>36.36</MntNetoIvaTasaMin><MntNetoIVATasaBasica>100</MntNetoIVATasaBasica>"
      "<MntIVATasaMin>3.64</MntIVATasaMin><MntIVATasaBasica>22</MntIVATasaBasica><MntTotal>162</MntTotal>"
      "<MontoNF>0.5</MontoNF><MntPagar>162.50</MntPagar></Totales></Encabezado><Detalle>" +
      item(3, "1001", "arroz 1kg", "1", "122", "122") + item(2, "1002", "aceite", "2", "20", "40") +
      item(6, "1002", "redondeo", "1", "0.5", "0.5") +
      "</Detalle><CAEData><CAE_ID>90240009999</CAE_ID><DNro>1</DNro><HNro>500</HNro>"
      "<FecVenc>2026-03-01</FecVenc></CAEData></eTck><Signature><SignedInfo><Reference><DigestValue>"
      "cBLnC7SignedDigest=</DigestValue></Reference></SignedInfo></Signature></CFE></EnvioCFE>";
  run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuXML) VALUES (?, 6, ?)", "TICKAA ", db::Text{xml});
  TerminalTicket t = ticket(6);
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(t.lines[0].description, "arroz 1kg");
  EXPECT_EQ(trimmed(t.lines[0].code), "1 001");
  EXPECT_EQ(trimmed(t.lines[0].amount), "122.00");
  EXPECT_FALSE(t.lines[0].twoRows);
  EXPECT_EQ(t.lines[1].detail, "   2.000 UNID  x      20.00");
  EXPECT_EQ(trimmed(t.lines[1].amount), "40.00");
  const TicketTotals& s = t.totals;
  struct { Decimal v; const char* want; } totals[] = {
      {s.rounding, "0.50"}, {s.payable, "162.50"}, {s.basicVat, "22.00"}, {s.minimumVat, "3.64"}};
  for (const auto& c : totals) EXPECT_EQ(c.v.round(2).str(2), c.want);
  EXPECT_EQ(t.securityCode, "cBLnC7");
  EXPECT_EQ(trimmed(t.caeNro), "90240009999");
  EXPECT_EQ(t.range, "1 - 500");
  EXPECT_EQ(t.expiry, "01/03/2026");
  EXPECT_EQ(t.qrText, qrAddress() + "210000000012,101,A,6,162.50,04/03/2024,cBLnC7SignedDigest=");
  // Its total (MntTotal) prints apart from the amount to pay, the rounding
  // between them; a CFE whose total is its amount to pay, with nothing
  // billed apart, prints one total.
  EXPECT_EQ(s.cfeTotal, std::optional<Decimal>(Decimal(162)));
  std::string oneTotal = xml;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{item(6, "1002", "redondeo", "1", "0.5", "0.5"), ""},
                                 {"<MntTotal>162</MntTotal><MontoNF>0.5</MontoNF>", "<MntTotal>162.50</MntTotal>"}})
    oneTotal.replace(oneTotal.find(from), from.size(), to);
  run("UPDATE DOCUME SET DocuXML = ? WHERE DocuNro = 6", db::Text{oneTotal});
  t = ticket(6);
  EXPECT_EQ(t.totals.payable.round(2).str(2), "162.50");
  EXPECT_EQ(t.totals.cfeTotal, std::nullopt);

  // A document of the sale's key not signed yet leaves the sale's own.
  run("UPDATE DOCUME SET DocuXML = '' WHERE DocuNro = 6");
  t = ticket(6);
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(t.lines[0].description, "ACEITE");
  EXPECT_EQ(trimmed(t.lines[0].amount), "48.80");
  EXPECT_EQ(t.securityCode, CfeSecurityCode(testing::kDigest));
}

// Above 99999999 the typed number is a tax number; what is no number
// counts as 0.
TEST(TerminalTicketRules, BuyerBoxAndSharedAccounts) {
  struct { const char* cedula; bool rut; } buyers[] = {
      {"99999999", false}, {"100000000", true}, {"", false}, {"21A000000012", false}, {" 210000000012 ", true}};
  for (const auto& b : buyers) EXPECT_EQ(cedulaValue(b.cedula) > Decimal(99999999), b.rut) << b.cedula;
  struct { int account; bool shared; } accounts[] = {
      {400000, true}, {450000, true}, {500000, true}, {100001, true}, {399999, false}, {500001, false}};
  for (const auto& a : accounts) EXPECT_EQ(sharedAccount(a.account), a.shared) << a.account;
}

// A quantity other than 1 takes two rows with the unit price; a quantity of
// 0 prints a unit price of 0.00 instead of dividing by zero.
TEST_P(TerminalTicketTest, LineRowsByQuantity) {
  sale(2, "100000000", "CR", 450000);
  kline(2, 1, 1001, "10", "1.5", "0", "V");
  kline(2, 2, 1002, "10", "0", "0", "V");
  TerminalTicket t = ticket(2);
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_TRUE(t.lines[0].twoRows);
  EXPECT_EQ(t.lines[0].description, "ACEITE");
  EXPECT_EQ(t.lines[0].detail, "   0.000 UNID  x       0.00");
  EXPECT_EQ(t.lines[1].detail, "   1.500 UNID  x      10.00");
  EXPECT_TRUE(t.rutBuyer);
  EXPECT_EQ(trimmed(t.account), "0");
  EXPECT_EQ(t.saleMode, "CREDITO");
}

// A down payment of -50 or 50 lowers the QR amount by 50 and leaves the
// amount payable; without resolution the QR text starts with the RUT; an F
// line takes the basic rate whatever its own.
TEST_P(TerminalTicketTest, DownPaymentQrAmountAndSurchargeVat) {
  sale(3, "");
  kline(3, 1, 1001, "100", "1", "0", "V", 3, "-50");
  sale(4, "");
  kline(4, 1, 1001, "100", "1", "0", "V", 3, "50");
  kline(4, 2, 1003, "10", "1", "10", "F");
  for (int nro : {3, 4}) {
    TerminalTicket t = ticket(nro);
    EXPECT_EQ(t.totals.qrAmount, t.totals.payable - Decimal(50)) << nro;
    EXPECT_EQ(t.totals.down.abs(), Decimal(50)) << nro;
  }
  TerminalTicket t = ticket(4);
  EXPECT_EQ(t.totals.basicVat, Decimal("2.2"));
  EXPECT_EQ(t.totals.payable, Decimal(111));
  // Plan 3 prints its part due later, plan 999 its column 4.
  ASSERT_EQ(t.plans.size(), 2u);
  EXPECT_EQ(trimmed(t.plans[0].plan), "3");
  EXPECT_EQ(trimmed(t.plans[0].amount), "50.00");
  EXPECT_EQ(trimmed(t.plans[1].plan), "999");
  run("UPDATE EMPRES SET EmprResolD = ''");
  t = ticket(4);
  EXPECT_EQ(t.qrText.substr(0, 13), "210000000012,");
}

// The ticket read back from its PDF: its QR decodes to its text, measures
// 22 to 30 mm of modules with 3 mm of white around, and under it the
// e-Ticket sends the reader to the company's address; no text runs into
// another, in the fonts the station prints them in.
TEST_P(TerminalTicketTest, TicketReadsBackFromItsPdfWithItsQrCode) {
  session().settings.set(kCompanyWebSetting, "www.coopmodelo.com.uy");
  sale(5, "100000000", "CR");
  kline(5, 1, 1001, "100", "1", "22", "V", 3);
  kline(5, 2, 1002, "20", "2", "10", "V");
  print::OutputCapture capture(folder_.string());
  std::string mode = "?";
  screens::PkImprTicket("TICKAA ", 5, mode, "", "");
  EXPECT_EQ(mode, "CREDITO");
  ASSERT_EQ(capture.documents().size(), 1u);
  const auto& doc = capture.documents().back();
  EXPECT_EQ(doc.name, "k Impr Ticket");
  EXPECT_TRUE(print::testing::layoutHolds(doc)) << "no text runs into another";
  const std::string text = testing::pdfText(doc.pdf);
  testing::expectTexts(text,
                       {"COOPERATIVA MODELO", "RUC COMPRADOR: 100000000", "EMPRESA COMPRADORA SA", "ARROZ 1KG",
                        "122.00", "Total a pagar", "Descuento Ley 19210", "Financiamiento", "Esta es una Copia",
                        "Código de Seguridad", "Xk9fQ2", "CAJERA", "S-0001",
                        "Puede verificar comprobante en www.coopmodelo.com.uy"});
  TerminalTicket t = ticket(5);
  EXPECT_EQ(testing::pageQr(doc.pdf, 1, folder_.string()), t.qrText);
  const testing::QrMeasure m = testing::pageQrMeasure(doc.pdf, 1, folder_.string());
  EXPECT_GE(m.sideMm, 22.0);
  EXPECT_LE(m.sideMm, 30.0);
  EXPECT_GE(m.marginMm, 3.0);
}

NAX_DB_TEST_SUITE(TerminalTicketTest);

}  // namespace
}  // namespace nax::printing
