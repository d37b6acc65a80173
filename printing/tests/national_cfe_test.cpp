// The national CFE as printed: what each family shows, the VAT breakdown
// under the header discounts, the customer's product names, the cancel
// mark, and the printout read back from its PDF with its QR code.
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/print/document.h"
#include "platform/print/testing/golden_print.h"
#include "printing/national_cfe.h"
#include "printing/screens/printing_screens.h"
#include "printing/signed_cfe.h"
#include "printing/testing/print_fixtures.h"

namespace nax::printing {
namespace {

using testing::trimmed;

using testing::PrintTest;

class NationalCfe : public PrintTest {
 protected:
  NationalCfeCopy copy(const std::string& tip, int nro) {
    PrintCancel cancel;
    NationalCfeRun run;
    readNationalCfeRun(tip, nro, run, cancel);
    NationalCfeCopy c;
    readNationalCfeCopy(run, "", c, cancel);
    return c;
  }
  static int countKind(const NationalCfeCopy& c, TableRow::Kind k) {
    int n = 0;
    for (const TableRow& r : c.rows) n += r.kind == k;
    return n;
  }
};

// Three lines with two texts make five rows and nine empty ones; the VAT
// breakdown takes the header discounts 10 and 5 in cascade (0.855), the
// stored totals do not; the customer's own name replaces the product's.
TEST_P(NationalCfe, InvoiceRowsAndVatBreakdownUnderHeaderDiscounts) {
  eTicket("FCCREA ", 345, 10, 5);
  NationalCfeCopy c = copy("FCCREA ", 345);
  ASSERT_TRUE(c.exists);
  ASSERT_EQ(c.rows.size(), 14u);
  EXPECT_EQ(countKind(c, TableRow::Priced), 3);
  EXPECT_EQ(countKind(c, TableRow::Empty), 9);
  EXPECT_EQ(c.rows[0].code, "ALT-1001");
  EXPECT_EQ(trimmed(c.rows[1].code), "1002");
  EXPECT_EQ(c.rows[1].description, "ACEITE DE GIRASOL CLIENTE");
  EXPECT_EQ(c.rows[0].unit, "UNID");
  EXPECT_EQ(c.rows[3].kind, TableRow::BoldText);
  EXPECT_EQ(c.rows[3].description, "OFERTA");
  EXPECT_EQ(c.rows[4].kind, TableRow::PlainText);
  EXPECT_EQ(c.rows[4].description, "Texto comun");
  struct { const std::string& got; const char* want; } amounts[] = {
      {c.exempt, "256.50"}, {c.basic, "18.81"}, {c.minimum, "17.10"}, {c.other, "0.00"},
      {c.neto, "600.00"},   {c.merca, "513.00"}, {c.total, "1220.50"}};
  for (const auto& a : amounts) EXPECT_EQ(trimmed(a.got), a.want);
  EXPECT_EQ(c.rate, "     1.000");
  EXPECT_EQ(c.form, "CONTADO");
  EXPECT_EQ(c.buyerCaption, "CONSUMO FINAL");
  EXPECT_EQ(c.buyerName, "PEREZ JUAN");
  EXPECT_EQ(c.buyerPlace, "CENTRO MONTEVIDEO URUGUAY");
  EXPECT_EQ(c.typeDescription, "e-Ticket");
  EXPECT_EQ(c.series, "A");
  EXPECT_EQ(c.adenda, "Gracias por su compra\r\nVencimientos:\r\n\r\n");
  EXPECT_EQ(c.footer.securityCode, "Xk9fQ2");
  EXPECT_EQ(c.footer.qrText, qrAddress() + "210000000012,101,A,345,1220.50,03/03/2024," +
                                 testing::kDigest);
  EXPECT_EQ(c.footer.qrImage, folder_.string() + "/EFACTUR/FCCRE345.bmp");
  EXPECT_TRUE(std::filesystem::exists(c.footer.qrImage));
  EXPECT_EQ(trimmed(c.footer.cae.caeNro), "90110002386");
  EXPECT_EQ(c.footer.cae.expiry, "31/12/2026");

  // "N" prints the numeric code even where an alternative code is set;
  // another customer's document keeps the product's own name.
  run("INSERT INTO PREFVE (PrefCod, PrefCPNoA) VALUES (0, 'N')");
  run("UPDATE DOCUME SET Nro_deudor = 51");
  c = copy("FCCREA ", 345);
  EXPECT_EQ(c.rows[0].code, "           1001");
  EXPECT_EQ(c.rows[1].description, "ACEITE");
}

// Per family: the form, the rows drawn and the adenda's ending.
TEST_P(NationalCfe, EachFamilyShowsItsFormRowsAndAdenda) {
  run("INSERT INTO DOCUME (DocuTip, DocuNro, SucuCod, DocuFchEmi, PediFch, PediNro, DocuEntrDi) "
      "VALUES ('PEDI', 9, 1, ?, ?, 9, '')", Date::ymd(2024, 3, 1), Date::ymd(2024, 3, 1));
  run("INSERT INTO SPED (SucuCod, PediFch, PediNro, EntrDir, PediAsoTip, PediAsoNro) "
      "VALUES (1, ?, 9, 'DEPOSITO NORTE', 'PEDI', 9)", Date::ymd(2024, 3, 1));
  // A family that draws no row for its lines still counts them, and draws
  // their texts: 3 counted lines, 2 text rows and 9 empty rows.
  struct Case { const char* tip; const char* form; int priced, quantity; size_t rows; bool totals; std::string ending; };
  const Case cases[] = {
      {"NCCREA ", "CONTADO", 3, 0, 14, true, "Asociado a PEDI          9"},
      {"RECREA ", "VENTA", 0, 3, 14, false, "Asociado a PEDI          9\r\nDirección de Entrega: DEPOSITO NORTE"},
      {"DCCREA ", "CONTADO", 3, 0, 14, true, "Vencimientos:\r\n\r\nDocumento Asociado: PEDI 9"},
      {"XXCREA ", "", 0, 0, 11, true, "Son:\r\nun mil doscientos veinte con 50/100."},
  };
  for (const Case& k : cases) {
    eTicket(k.tip, 1);
    run("UPDATE DOCUME SET DocuAfcTip = 'PEDI', DocuAfcNro = 9 WHERE DocuTip = ?", k.tip);
    NationalCfeCopy c = copy(k.tip, 1);
    EXPECT_EQ(c.form, k.form) << k.tip;
    EXPECT_EQ(countKind(c, TableRow::Priced), k.priced) << k.tip;
    EXPECT_EQ(countKind(c, TableRow::Quantity), k.quantity) << k.tip;
    EXPECT_EQ(c.rows.size(), k.rows) << k.tip;
    EXPECT_EQ(c.totalsColumn, k.totals) << k.tip;
    ASSERT_GE(c.adenda.size(), k.ending.size()) << k.tip;
    EXPECT_EQ(c.adenda.substr(c.adenda.size() - k.ending.size()), k.ending) << k.tip;
  }
}

// A debit note at the basic rate takes its VAT from the header, under the
// discount factor, not from its lines; its goods print as an invoice's do,
// with quantity, unit and final price (a debit note printed without its
// detail hid what it charges).
TEST_P(NationalCfe, DebitNoteVatComesFromTheHeaderAndItsLinesPrint) {
  eTicket("DCCREA ", 2, 10, 5);
  NationalCfeCopy c = copy("DCCREA ", 2);
  EXPECT_EQ(trimmed(c.basic), "18.81");
  EXPECT_EQ(trimmed(c.minimum), "0.00");
  EXPECT_EQ(trimmed(c.exempt), "0.00");
  ASSERT_EQ(countKind(c, TableRow::Priced), 3);
  EXPECT_EQ(countKind(c, TableRow::Empty), 9);
  EXPECT_EQ(trimmed(c.rows[0].quantity), "2.00");
  EXPECT_EQ(c.rows[0].unit, "UNID");
  EXPECT_EQ(trimmed(c.rows[0].price), "50.000");
  EXPECT_EQ(trimmed(c.rows[0].net), "100.00");
}

// The sub-client closes the adenda on a line of its own: after the
// instalments, and after the associated document, whose number it would
// otherwise extend ("TICKVD 1SUBCLIENTE:").
TEST_P(NationalCfe, SubClientClosesTheAdenda) {
  eTicket("FCCREA ", 7, 0, 0, 3);
  NationalCfeCopy c = copy("FCCREA ", 7);
  EXPECT_EQ(c.adenda, "Gracias por su compra\r\nVencimientos:\r\n\r\nSUBCLIENTE:\r\n  3 SUCURSAL CENTRO\r\n");
  eTicket("FCCREA ", 9, 0, 0, 3);
  run("UPDATE DOCUME SET DocuAfcTip = 'TICKVD', DocuAfcNro = 1 WHERE DocuTip = ? AND DocuNro = 9", "FCCREA ");
  c = copy("FCCREA ", 9);
  EXPECT_EQ(c.adenda, "Gracias por su compra\r\nVencimientos:\r\n\r\nDocumento Asociado: TICKVD 1\r\n"
                      "SUBCLIENTE:\r\n  3 SUCURSAL CENTRO\r\n");
}

// Esc answered yes before the lines: no line is drawn, one empty row
// follows and the mark says the listing is incomplete.
TEST_P(NationalCfe, CancelledReadingCarriesTheIncompleteMark) {
  eTicket("FCCREA ", 8);
  messages().cancelAfter(0);
  NationalCfeCopy c = copy("FCCREA ", 8);
  ASSERT_FALSE(c.rows.empty());
  EXPECT_EQ(countKind(c, TableRow::Priced), 0);
  EXPECT_EQ(countKind(c, TableRow::Empty), 1);
  EXPECT_EQ(c.rows.back().kind, TableRow::Incomplete);
  EXPECT_EQ(c.rows.back().description, kIncompleteMark);
}

// Two copies, each on its own page, read back from the PDF; the QR code of
// each page decodes to the QR text, whose date is the signing date as
// dd/mm/yyyy; its symbol measures 22 to 30 mm of modules with at least 3 mm
// of white around; under it the e-Ticket sends the reader to the company's
// address; the text dump is the golden one.
TEST_P(NationalCfe, PrintoutReadsBackFromItsPdfWithItsQrCode) {
  session().settings.set(kCompanyWebSetting, "www.coopmodelo.com.uy");
  eTicket("FCCREA ", 345, 10, 5);
  print::OutputCapture capture(folder_.string());
  screens::RImpCFE("FCCREA ", 345, 2, "SCR");
  ASSERT_EQ(capture.documents().size(), 1u);
  const auto& doc = capture.documents().back();
  EXPECT_EQ(doc.name, "Rep. Impresa de CFE");
  ASSERT_EQ(doc.pages, 2);
  const std::string text = testing::pdfText(doc.pdf);
  testing::expectTexts(text,
                       {"RUT Emisor", "Tipo de Comprobante", "e-Ticket", "210000000012", "ACEITE DE GIRASOL CLIENTE",
                        "OFERTA", "Texto comun", "256.50", "18.81", "17.10", "1220.50", "Código de Seguridad",
                        "Xk9fQ2", "Res. 1234/2024", "IVA al Día", "90110002386", "31/12/2026", "CONSUMO FINAL",
                        "Gracias por su compra", "Puede verificar comprobante en www.coopmodelo.com.uy"});
  const std::string qr = qrAddress() + "210000000012,101,A,345,1220.50,03/03/2024," + testing::kDigest;
  EXPECT_EQ(testing::pageQr(doc.pdf, 1, folder_.string()), qr);
  EXPECT_EQ(testing::pageQr(doc.pdf, 2, folder_.string()), qr);
  for (int page : {1, 2}) {
    const testing::QrMeasure m = testing::pageQrMeasure(doc.pdf, page, folder_.string());
    EXPECT_GE(m.sideMm, 22.0) << "page " << page;
    EXPECT_LE(m.sideMm, 30.0) << "page " << page;
    EXPECT_GE(m.marginMm, 3.0) << "page " << page;
  }
  std::string dump = print::textDump(doc.texts);
  EXPECT_TRUE(print::testing::matchesGoldenPrint(doc, "printing/tests/golden/rimpcfe.txt",
                                                 {nax::testing::kTestStation}));
}

// The receiver's document is printed as the signed CFE carries it: the
// identity card with its check digit (DocRecep), not the account's number
// without it; before the CFE is signed, the account's.
TEST_P(NationalCfe, ReceiverDocumentIsTheCfesDocRecep) {
  eTicket("FCCREA ", 346);
  EXPECT_EQ(copy("FCCREA ", 346).buyerRut, "12345678");
  run("UPDATE DOCUME SET DocuXML = ? WHERE DocuTip = ? AND DocuNro = ?",
      db::Text{"<EnvioCFE><CFE><eTck><Encabezado><Receptor><TipoDocRecep>3</TipoDocRecep><CodPaisRecep>UY"
               "</CodPaisRecep><DocRecep>12345672</DocRecep></Receptor></Encabezado></eTck></CFE></EnvioCFE>"},
      "FCCREA ", 346);
  EXPECT_EQ(copy("FCCREA ", 346).buyerRut, "12345672");
  print::OutputCapture capture(folder_.string());
  screens::RImpCFE("FCCREA ", 346, 1, "SCR");
  ASSERT_EQ(capture.documents().size(), 1u);
  testing::expectTexts(testing::pdfText(capture.documents().back().pdf),
                       {"12345672", "Puede verificar comprobante en www.dgi.gub.uy"});
}

// The copy of a signed CFE states what was signed: the CFE's amount to pay
// is the printed total and the QR's amount, its VAT per rate and exempt
// amount the printed ones, where the lines' own arithmetic would part from
// them by a cent (17.10 and 18.81 from the lines, 1220.50 stored).
TEST_P(NationalCfe, ASignedCfesCopyStatesItsSignedAmounts) {
  eTicket("FCCREA ", 346, 10, 5);
  run("UPDATE DOCUME SET DocuXML = ? WHERE DocuTip = ? AND DocuNro = ?",
      db::Text{"<EnvioCFE><CFE><eTck><Encabezado><Totales><MntNoGrv>256.5</MntNoGrv>"
               "<MntIVATasaMin>17.11</MntIVATasaMin><MntIVATasaBasica>18.8</MntIVATasaBasica>"
               "<MntPagar>1220.51</MntPagar></Totales></Encabezado></eTck></CFE></EnvioCFE>"},
      "FCCREA ", 346);
  NationalCfeCopy c = copy("FCCREA ", 346);
  ASSERT_TRUE(c.exists);
  EXPECT_EQ(trimmed(c.exempt), "256.50");
  EXPECT_EQ(trimmed(c.minimum), "17.11");
  EXPECT_EQ(trimmed(c.basic), "18.80");
  EXPECT_EQ(trimmed(c.total), "1220.51");
  EXPECT_NE(c.footer.qrText.find(",1220.51,"), std::string::npos) << c.footer.qrText;

  print::OutputCapture capture(folder_.string());
  screens::RImpCFE("FCCREA ", 346, 1, "SCR");
  ASSERT_EQ(capture.documents().size(), 1u);
  const auto& doc = capture.documents().back();
  testing::expectTexts(testing::pdfText(doc.pdf), {"17.11", "18.80", "1220.51"});
  EXPECT_NE(testing::pageQr(doc.pdf, 1, folder_.string()).find(",1220.51,"), std::string::npos);
}

// A signed e-Ticket whose items carry VAT (MntBruto 1) prints each line at
// its item's unit and final price, not the document's net ones, so its
// lines are what the buyer pays; a line of no price has no item and keeps
// its own; the rounding item parts the CFE's total from the amount to pay
// and prints between the two with its minus sign; each reference prints
// on a row, the global one with its reason, one without a date with none.
TEST_P(NationalCfe, SignedItemsTotalsAndReferencesPrint) {
  document("FCCREA ", 347);
  line("FCCREA ", 347, 1, 1001, 1, 0, 0, 22);
  line("FCCREA ", 347, 2, 1001, 2, 50, 100, 22);
  line("FCCREA ", 347, 3, 1002, 1, 200, 200, 10);
  line("FCCREA ", 347, 4, 1003, 1, 300, 300, 0);
  auto item = [](int n, int ind, const char* name, const char* qty, const char* price, const char* amount) {
    return "<Item><NroLinDet>" + std::to_string(n) + "</NroLinDet><IndFact>" + std::to_string(ind) +
           "</IndFact><NomItem>" + name + "</NomItem><Cantidad>" + qty + "</Cantidad><UniMed>UNID</UniMed>"
           "<PrecioUnitario>" + price + "</PrecioUnitario><MontoItem>" + amount + "</MontoItem></Item>";
  };
  const std::string xml =
      "<EnvioCFE><CFE version=\"1.0\"><eTck><Encabezado><IdDoc><TipoCFE>101</TipoCFE><Serie>A</Serie>"
      "<Nro>347</Nro><MntBruto>1</MntBruto></IdDoc><Totales><MntNoGrv>300</MntNoGrv>"
      "<MntNetoIvaTasaMin>200</MntNetoIvaTasaMin><MntNetoIVATasaBasica>100</MntNetoIVATasaBasica>"
      "<MntIVATasaMin>20</MntIVATasaMin><MntIVATasaBasica>22</MntIVATasaBasica><MntTotal>642</MntTotal>"
      "<MontoNF>-0.01</MontoNF><MntPagar>641.99</MntPagar></Totales></Encabezado><Detalle>" +
      item(1, 3, "arroz 1kg", "2", "61", "122") + item(2, 2, "aceite", "1", "220", "220") +
      item(3, 1, "libro", "1", "300", "300") + item(4, 7, "Redondeo", "1", "0.01", "0.01") +
      "</Detalle><Referencia><Referencia><NroLinRef>1</NroLinRef><TpoDocRef>101</TpoDocRef><Serie>B</Serie>"
      "<NroCFERef>12</NroCFERef><RazonRef>DEVOLUCION</RazonRef><FechaCFEref>2024-03-01</FechaCFEref>"
      "</Referencia><Referencia><NroLinRef>2</NroLinRef><IndGlobal>1</IndGlobal><RazonRef>AJUSTE</RazonRef>"
      "</Referencia><Referencia><NroLinRef>3</NroLinRef><TpoDocRef>111</TpoDocRef><Serie>A</Serie>"
      "<NroCFERef>3</NroCFERef></Referencia></Referencia></eTck></CFE></EnvioCFE>";
  run("UPDATE DOCUME SET DocuXML = ? WHERE DocuTip = ? AND DocuNro = ?", db::Text{xml}, "FCCREA ", 347);
  NationalCfeCopy c = copy("FCCREA ", 347);
  ASSERT_EQ(countKind(c, TableRow::Priced), 4);
  EXPECT_EQ(c.amountCaption, "Importe");
  struct { size_t row; const char* price; const char* amount; } lines[] = {
      {0, "0.000", "0.00"}, {1, "61.000", "122.00"}, {2, "220.000", "220.00"}, {3, "300.000", "300.00"}};
  for (const auto& l : lines) {
    EXPECT_EQ(trimmed(c.rows[l.row].price), l.price) << l.row;
    EXPECT_EQ(trimmed(c.rows[l.row].net), l.amount) << l.row;
  }
  EXPECT_EQ(c.rows[4].kind, TableRow::BoldText);
  EXPECT_EQ(c.rows[4].description, "Referencia: e-Ticket B 12 del 01/03/2024 - DEVOLUCION");
  EXPECT_EQ(c.rows[5].description, "Referencia global: AJUSTE");
  EXPECT_EQ(c.rows[6].description, "Referencia: e-Factura A 3") << "no date where the CFE names none";
  EXPECT_EQ(c.rows.size(), 14u);
  EXPECT_TRUE(c.twoTotals);
  EXPECT_EQ(trimmed(c.grossTotal), "642.00");
  ASSERT_EQ(c.nonBillableItems.size(), 1u);
  EXPECT_EQ(c.nonBillableItems[0].first, "Redondeo");
  EXPECT_EQ(trimmed(c.nonBillableItems[0].second), "-0.01");
  EXPECT_EQ(trimmed(c.total), "641.99");
  EXPECT_EQ(trimmed(c.minimumNet), "200.00");
  EXPECT_EQ(trimmed(c.basicNet), "100.00");

  print::OutputCapture capture(folder_.string());
  screens::RImpCFE("FCCREA ", 347, 1, "SCR");
  ASSERT_EQ(capture.documents().size(), 1u);
  const std::string text = testing::collapsed(testing::pdfText(capture.documents().back().pdf));
  testing::expectTexts(text, {"Importe", "61.000 0.00 0.00 122.00", "Monto Total $ 642.00", "Redondeo $ -0.01",
                              "Total a Pagar $ 641.99", "Neto Tasa Mínima $ 200.00", "Neto Tasa Básica $ 100.00",
                              "Referencia: e-Ticket B 12 del 01/03/2024 - DEVOLUCION", "Referencia global: AJUSTE"});
}

// The receiver box the printed representation asks of each CFE type; a
// document of no CFE type keeps its customer's category.
TEST(ReceiverCaption, FollowsTheCfesType) {
  struct { int type; bool taxpayer; const char* caption; } cases[] = {
      {101, true, "CONSUMO FINAL"},  {102, false, "CONSUMO FINAL"}, {131, true, "CONSUMO FINAL"},
      {201, false, "CONSUMO FINAL"}, {111, false, "RUC COMPRADOR"}, {113, true, "RUC COMPRADOR"},
      {181, false, "RUC COMPRADOR"}, {211, true, "RUC COMPRADOR"},  {151, false, "RUC VENDEDOR"},
      {153, true, "RUC VENDEDOR"},   {182, true, "RUC COMPRADOR"},  {182, false, "RETENIDO"},
      {0, true, "RUT COMPRADOR"},    {0, false, "CONSUMO FINAL"}};
  for (const auto& k : cases) EXPECT_EQ(receiverCaption(k.type, k.taxpayer), k.caption) << k.type << k.taxpayer;
}

// A station without printer: nothing drawn, no message.
TEST_P(NationalCfe, RefusedJobDrawsNothing) {
  eTicket("FCCREA ", 345);
  print::OutputCapture capture(folder_.string());
  capture.refuseOpen(true);
  screens::RImpCFE("FCCREA ", 345, 1, "PRN");
  EXPECT_TRUE(capture.documents().empty());
}

NAX_DB_TEST_SUITE(NationalCfe);

}  // namespace
}  // namespace nax::printing
