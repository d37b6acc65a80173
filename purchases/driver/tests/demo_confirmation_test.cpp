// The demo's purchases confirmed as a newcomer confirms them: on an
// ordinary site the delivery note against its order and then its invoice;
// on the VRK site the invoice of a two-line order, the receipt that
// exceeds it and the return note that yields its credit notes, and the
// waiting note whose confirmation assembles its invoice. The printouts go
// to a capture.
#include "platform/print/testing/test_capture.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/scoped_links.h"
#include "purchases/assembly/assembly_links.h"
#include "purchases/assembly/invoice_assembly.h"
#include "purchases/assembly/line_chooser.h"
#include "purchases/driver/confirmation_driver.h"

namespace nax::purchases::driver {
namespace {

class DemoConfirmation : public nax::testing::DbTest {
 protected:
  void demo(const std::string& site, const Date& today = Date::ymd(2024, 6, 14)) {
    Clock::setFixed({today, 10, 0, 0});
    loadDemo(20, today, site);
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)", nax::testing::kTestStation);
    db().commit();
  }
  void TearDown() override {
    Clock::reset();
    DbTest::TearDown();
  }
  int confirm(const std::string& type, int number) {
    int code = 0, status = -1;
    PcPrint(type, number, 502, code, status);
    return status;
  }
  // The chooser as a newcomer uses it: "Aplicar Cantidad a Pedida", then
  // "Generar la Factura"; what it offered goes into `offered`.
  static decltype(assembly::AssemblyLinks::WArmaFCRE) applyingEveryPendingQuantity(std::vector<Decimal>& offered) {
    return [&offered](std::string&, int&, int&, array& list, int& rows, std::string& processed) {
      bool limited = false;
      auto shown = assembly::chooserRows(list, rows, limited);
      offered.clear();
      for (const auto& r : shown) offered.push_back(r.pending);
      assembly::applyPending(shown);
      assembly::handBack(shown, list, rows);
      processed = "S";
    };
  }
  template <class... A>
  Decimal number(const std::string& sql, const A&... args) {
    auto& q = db().stmt(sql, sql);
    return q.tryExec(args...) == db::kOk ? q.d(0) : Decimal(-999);
  }

  print::testing::TestCapture capture_;
};

TEST_P(DemoConfirmation, DeliveryNoteThenItsInvoiceOnAnOrdinarySite) {
  demo("");
  EXPECT_EQ(confirm("REMI", 7002), 0);
  EXPECT_EQ(number("SELECT SUM(CEntrRemit) FROM CENTRELE WHERE CEntrAsoTi = 'REMI' AND CEntrAsoNr = 7002"),
            Decimal(8));
  EXPECT_EQ(number("SELECT SUM(StkMLogCan) FROM STKMOV WHERE StkMTipo = 'REMI' AND StkMNro = 7002"), Decimal(8));
  EXPECT_EQ(confirm("FC", 3302), 0);
  EXPECT_GT(number("SELECT C_NCRF_Nro FROM CDOCUM WHERE CDocuTip = 'FC' AND CDocuNro = 3302"), Decimal(0));
  EXPECT_EQ(number("SELECT CDocuCoUsu FROM CDOCUM WHERE CDocuTip = 'FC' AND CDocuNro = 3302"), Decimal(1));
  EXPECT_EQ(number("SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = 'FC' AND CDocuNro = 3302"), Decimal(0));
  // A second confirmation is refused; CAJERA may not confirm.
  EXPECT_EQ(confirm("FC", 3302), -1);
  run("UPDATE LOGIN SET WkstUsua = 2 WHERE LogiWkSt = ?", nax::testing::kTestStation);
  run("UPDATE CDOCUM SET CDocuStatu = -1, CDocuFlag = 0 WHERE CDocuTip = 'REMI' AND CDocuNro = 7002");
  messages().clear();
  EXPECT_EQ(confirm("REMI", 7002), -1);
  EXPECT_TRUE(messages().saw("El Usuario no Tiene Permiso para Confirmar este Comprobante"));
}

TEST_P(DemoConfirmation, VrkSiteOrderInvoiceExcessReceiptAndReturnNote) {
  demo("VRK");
  EXPECT_EQ(confirm("FC", 3303), 0);
  EXPECT_EQ(number("SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = 'ORDC' AND CDocuNro = 3"), Decimal(1));
  EXPECT_EQ(confirm("REMI", 7003), -1);
  EXPECT_TRUE(messages().saw(" Excedida: 5.000"));
  EXPECT_EQ(confirm("NDRE", 31), 0);
  auto& notes = db().stmt("test:notes",
                          "SELECT H.CDocuAfcNr, L.CDocuCanti FROM CDOCUM H JOIN CDOCUL L ON L.CDocuTip = H.CDocuTip "
                          "AND L.CDocuNro = H.CDocuNro AND L.Nro_acreed = H.Nro_acreed WHERE H.CDocuTip = 'NCRE' "
                          "AND H.CDocuComen LIKE 'Automatico%' ORDER BY H.CDocuNro");
  std::vector<std::string> made;
  for (int rc = notes.tryExec(); rc == db::kOk; rc = notes.next())
    made.push_back(std::to_string(notes.num(0)) + ":" + notes.d(1).str());
  EXPECT_EQ(made, (std::vector<std::string>{"3304:4", "3305:1"}));
  // A credit note gets its journal entry; a type beginning NREG none.
  EXPECT_EQ(confirm("NCRE", 41), 0);
  EXPECT_GT(number("SELECT C_NCRF_Nro FROM CDOCUM WHERE CDocuTip = 'NCRE' AND CDocuNro = 41"), Decimal(0));
  run("UPDATE CDOCUM SET CDocuTip = 'NREG' WHERE CDocuTip = 'FC' AND CDocuNro = 3302");
  run("UPDATE CDOCUL SET CDocuTip = 'NREG' WHERE CDocuTip = 'FC' AND CDocuNro = 3302");
  run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast, CDocuImprD, CDTiFmt, CDSuVias) VALUES ('NREG', 1, 0, 1, 'C', 1)");
  EXPECT_EQ(confirm("NREG", 3302), 0);
  EXPECT_EQ(number("SELECT C_NCRF_Nro FROM CDOCUM WHERE CDocuTip = 'NREG' AND CDocuNro = 3302"), Decimal(0));
}

// Confirming the waiting note of order 21 on the 'VRK' site runs the
// assembly: the chooser takes every pending quantity (its order line now
// has 14 received and 4 invoiced) and the invoice's number, and the panel
// opens on the new invoice.
TEST_P(DemoConfirmation, ConfirmingTheWaitingNoteAssemblesItsInvoice) {
  demo("VRK", Date::ymd(2026, 3, 20));
  nax::testing::ScopedLinks links(assembly::assemblyLinks());
  std::vector<Decimal> offered;
  links->WArmaFCRE = applyingEveryPendingQuantity(offered);
  links->WpideNroFCRE = [](int&, int&, int& number) { number = 460; };
  int panels = 0;
  links->WvrkCFactur = [&](const std::string&, int, int) { ++panels; };
  int code = 0, status = -1;
  PcPrint("REMI", 2101, 504, code, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(offered, std::vector<Decimal>{Decimal(10)});
  EXPECT_TRUE(messages().saw("Se ha creado la FCRE 460 contra el REMI 2101"));
  EXPECT_EQ(panels, 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = 'FCRE' AND CDocuNro = 460 AND Nro_acreed = 504"),
            Decimal(1));
}

// The confirmed note 2102 assembled again: while its FCRE waits
// unconfirmed, the same quantities are offered (an unconfirmed invoice
// records no delivery); once the FCRE is confirmed, the order-linked yerba
// is invoiced and offered no more, and the two lines without an order
// link, which no delivery record follows, are offered whole again.
TEST_P(DemoConfirmation, ADeliveryNoteAssembledAgainOffersWhatItsConfirmedInvoicesLeft) {
  demo("VRK", Date::ymd(2026, 3, 20));
  nax::testing::ScopedLinks links(assembly::assemblyLinks());
  std::vector<Decimal> offered;
  links->WArmaFCRE = applyingEveryPendingQuantity(offered);
  int invoice = 470;
  links->WpideNroFCRE = [&invoice](int&, int&, int& number) { number = invoice; };
  links->WvrkCFactur = [](const std::string&, int, int) {};
  assembly::PArmaFCRE("REMI", 2102, 504);
  EXPECT_EQ(offered, (std::vector<Decimal>{Decimal(6), Decimal(5), Decimal(3)}));

  invoice = 0;  // the prompt left without a number: nothing more is written
  assembly::PArmaFCRE("REMI", 2102, 504);
  EXPECT_EQ(offered, (std::vector<Decimal>{Decimal(6), Decimal(5), Decimal(3)})) << "FCRE 470 is not confirmed";

  int code = 0, status = -1;
  PcPrint("FCRE", 470, 504, code, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(number("SELECT SUM(CEntrFactu) FROM CENTRELE WHERE CDocuTip = 'ORDC' AND CDocuNro = 21 AND "
                   "Nro_acreed = 504 AND CDocuNroLi = 1"),
            Decimal(10));
  assembly::PArmaFCRE("REMI", 2102, 504);
  EXPECT_EQ(offered, (std::vector<Decimal>{Decimal(5), Decimal(3)}));
  EXPECT_EQ(number("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'FCRE' AND Nro_acreed = 504 AND CDocuNro IN (0, 470)"),
            Decimal(1));
}

// The final status write's follow-ups on the demo: the debit note that
// took back all its delivery note received closes it, and the repair
// shipment books its visit on the next working day.
TEST_P(DemoConfirmation, TheDebitNoteClosesItsDeliveryNoteAndTheShipmentBooksItsVisit) {
  const Date monday = Date::ymd(2025, 3, 10);
  demo("", monday);
  run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
      "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu) VALUES ('ORDC', 22, 502, 1, ?, 'NDRE', 2104, 1, 0, ?, 0)",
      monday, Decimal(-4));
  ASSERT_EQ(db().commit(), db::kOk);
  // Code 3: confirmed without the matching, as the status write alone.
  int code = 3, status = -1;
  PcPrint("NDRE", 2104, 502, code, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(number("SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = 'REMI' AND CDocuNro = 2103 AND Nro_acreed = 502"),
            Decimal(2));
  status = -1;
  PcPrint("ENVI", 2105, 504, code, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM ENVDA WHERE EnviFecha = ? AND CamiCod = 4 AND EnviLAsoTi = 'ENVI' AND "
                   "EnviLAsoNr = 2105",
                   monday.addDays(1)),
            Decimal(1));
}

NAX_DB_TEST_SUITE(DemoConfirmation);

}  // namespace
}  // namespace nax::purchases::driver
