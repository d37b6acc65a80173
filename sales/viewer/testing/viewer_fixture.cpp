/*
 * Writes the database rows the viewer's tests read: terminal tickets, and one sales line with the
 * product, stock, text and delivery rows its report gathers. The rows find each other only through
 * repeated literal keys, so a changed key must change wherever it recurs. ticket neither creates
 * account 1001, which it names, nor commits; fullLine does both.
 */
#include "sales/viewer/testing/viewer_fixture.h"

#include "road/testing/fixtures.h"

namespace nax::sales::viewer::testing {

void ViewerTest::ticket(const std::string& type, int number, const std::vector<TicketLine>& lines) {
  run("INSERT INTO KVENTA (kventip, kvennro, Nro_deudor, SCliNro, ksescod, LogiWkSt, kvenmoneda, kvenafctip, "
      "kvenafcnro, kvenobs, kvenTimeSt, kvensucu, kvenCedula, kvenRznSoc, kvenDir, kvenRollSe, kvenProvee, "
      "KvenDigest) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      type, number, 1001, 0, "S2024030101", "CAJA01", 1, "", 0, "", DateTime{Date::ymd(2024, 3, 1), 10, 15, 0}, 1,
      "99999999", "", "", "CR", 0, "A1B2C3D4E5");
  // Quantity, price and VAT are the same for each line; tests vary the product, profile, flag and
  // the two percentages the surcharge lookup chooses between.
  for (const TicketLine& l : lines)
    run("INSERT INTO KVENTA1 (kventip, kvennro, kvennrolin, Cod_prod, kvencantid, kvenprecio, kvenbonili, "
        "kvendtolin, kvenreclin, kPor_iva, kvenplazo, kvenflag, klinmoneda, klinPagoHo, klinCapita, klinFpor_i, "
        "klinFami) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        type, number, l.line, l.product, Decimal(2), Decimal("10.5"), Decimal(0), Decimal(0), l.surcharge,
        Decimal(10), l.profile, l.flag, 1, Decimal(0), Decimal(0), l.financing, 10);
}

void ViewerTest::fullLine() {
  road::makeMember(db(), {.account = 1001, .name = "PEREZ, MARIA"});
  // This identity is the DLinPacien of the line below, which is how the report gets the patient's
  // name.
  road::makeMember(db(), {.account = 1002, .identity = "3456789", .name = "GOMEZ, ANA"});
  road::insert(db(), road::Produc{Decimal(10001000), "IBUPROFENO 400 MG", "IBU400", 10, 1, Decimal(1)});
  road::insert(db(), road::Produc{Decimal(10002000), "IBUPROFENO GENERICO", "", 10, 1, Decimal(1)});
  // Family 10 and subfamily 1 are those of both products; "S" turns lot handling on, and measure 5
  // leads to "CAJA".
  road::insert(db(), road::Subfam{.Cod_famili = 10, .SFamCod = 1, .LoteActua = "S", .Cod_medida = 5});
  road::insert(db(), road::Medida{5, "CAJA"});
  road::insert(db(), road::Medico{12, "DR. LUIS FERREIRA"});
  road::Docume d{.DocuTip = "FCCRTA ", .DocuNro = 60, .DocuFchEmi = Date::ymd(2024, 3, 1), .Nro_deudor = 1001,
                 .DocuPend = Decimal("23.1"), .DocuTotal = Decimal("23.1"), .CarpTipo = "CEXP", .CarpNro = 4};
  road::insert(db(), d);
  // The net follows from the line's own figures: 2 x 10.5 = 21, less 5 % = 19.95.
  road::Doculi l{.DocuTip = "FCCRTA ", .DocuNro = 60, .DocuNroLin = 1, .Cod_prod = Decimal(10001000),
                 .DocuCantid = Decimal(2), .DocuCantBl = 1, .Precio = Decimal("10.5"), .Precio2 = Decimal("11.25"),
                 .DocuDescLi = Decimal(5), .DocuNetoLi = Decimal("19.95"), .Por_iva = Decimal(10), .DLinIndFac = 6,
                 .DLinList = 1, .DLinPlazo = 3, .DLinVend = 3, .DLinDevoPr = Decimal(1), .DLinPacien = 3456789,
                 .MediCod = 12, .LogCantida = Decimal(2), .LogCriteri = "POND"};
  road::insert(db(), l);
  // The movement is of the generic product, not the one sold, so the report shows it as another
  // product. Its quantity of -3 prints as 3. The national average of 0 makes the report replay the
  // costs up to the order key, while the origin-currency 7 and 6 print as stored.
  run("INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, Cod_prod, StkMLogCan, "
      "StkMCMNPon, StkMCMOPon, StkMCUSPon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkmOrden, StkMFech) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      "VEN", "FCCRTA ", 60, 1001, 1, 1, Decimal(10002000), Decimal(-3), Decimal(0), Decimal(7), Decimal(0),
      Decimal(5), Decimal(6), Decimal(0), "20240301000000000001", Date::ymd(2024, 3, 1));
  // Both lots repeat the movement's key and depot; only code and product differ.
  auto lot = [&](const char* code, const Decimal& product) {
    run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
        "StkLCant, StkLBlts) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        "VEN", "FCCRTA ", 60, 1001, 1, 1, code, 0, product, Decimal(2), 1);
  };
  lot("L2024-03", Decimal(10002000));
  // The report leaves out a lot whose product is -8, so it lists one lot of the two.
  lot("L2024-04", Decimal(-8));
  road::insert(db(), road::Lint{"FCCRTA ", 60, 1, 1, "[INDICACIONES"});
  road::insert(db(), road::Lint{"FCCRTA ", 60, 1, 2, "TOMAR CADA 8 HORAS"});
  road::insert(db(), road::Entreg{"FCCRTA ", 60, 1, Date::ymd(2024, 3, 2), "REMI   ", 501, Decimal(2), Decimal(1),
                                  Decimal(0)});
  road::insert(db(), road::Entreg{"FCCRTA ", 60, 1, Date::ymd(2024, 3, 5), "REMI   ", 502, Decimal(0), Decimal(0),
                                  Decimal(2)});
  // A failed ASSERT returns from this helper only; the calling test goes on unless it checks for
  // the failure.
  ASSERT_EQ(db().commit(), db::kOk);
}

}  // namespace nax::sales::viewer::testing
