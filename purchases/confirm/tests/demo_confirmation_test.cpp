// The demo's purchases confirmed as a newcomer confirms them: on an
// ordinary site the delivery note against its order and then its invoice;
// on the VRK site the invoice of a two-line order, the receipt that
// exceeds it and the return note that yields its credit notes.
#include "platform/testing/db_fixture.h"
#include "platform/testing/scoped_links.h"
#include "purchases/confirm/confirm_links.h"
#include "purchases/confirm/confirmation_driver.h"

namespace nax::purchases::confirm {
namespace {

// Loads the demo data for one site and confirms its documents through PcPrint, as an operator
// would, then checks deliveries, stock, journal numbers and credit notes in the tables. The
// fixture fixes the clock, loads the demo and logs user 1 on at the test station; each test must
// call demo first. Within a test the confirmations build on each other, so their order matters.
class DemoConfirmation : public nax::testing::DbTest {
 protected:
  void demo(const std::string& site) {
    const Date today = Date::ymd(2024, 6, 14);
    // The clock is fixed before loading, so the demo's dates and the confirmations share one day.
    Clock::setFixed({today, 10, 0, 0});
    loadDemo(20, today, site);
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)", nax::testing::kTestStation);
    db().commit();
  }
  void TearDown() override {
    // The fixed time is global and would carry over into later tests.
    Clock::reset();
    DbTest::TearDown();
  }
  int confirm(const std::string& type, int number) {
    int code = 0, status = -1;
    PcPrint(type, number, 502, code, status);
    return status;
  }
  template <class... A>
  Decimal number(const std::string& sql, const A&... args) {
    auto& q = db().stmt(sql, sql);
    // A missing row gives -999, so it cannot pass for a stored 0.
    return q.tryExec(args...) == db::kOk ? q.d(0) : Decimal(-999);
  }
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
  // Status and flag are both put back, so that the refusal can only come from the user's right and
  // not from the earlier confirmation.
  run("UPDATE CDOCUM SET CDocuStatu = -1, CDocuFlag = 0 WHERE CDocuTip = 'REMI' AND CDocuNro = 7002");
  messages().clear();
  EXPECT_EQ(confirm("REMI", 7002), -1);
  EXPECT_TRUE(messages().saw("El Usuario no Tiene Permiso para Confirmar este Comprobante"));
}

TEST_P(DemoConfirmation, VrkSiteOrderInvoiceExcessReceiptAndReturnNote) {
  demo("VRK");
  EXPECT_EQ(confirm("FC", 3303), 0);
  // Confirming the invoice also moves the status of its order to 1.
  EXPECT_EQ(number("SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = 'ORDC' AND CDocuNro = 3"), Decimal(1));
  EXPECT_EQ(confirm("REMI", 7003), -1);
  EXPECT_TRUE(messages().saw(" Excedida: 5.000"));
  EXPECT_EQ(confirm("NDRE", 31), 0);
  // The comment filter keeps to the notes the system wrote itself.
  auto& notes = db().stmt("test:notes",
                          "SELECT H.CDocuAfcNr, L.CDocuCanti FROM CDOCUM H JOIN CDOCUL L ON L.CDocuTip = H.CDocuTip "
                          "AND L.CDocuNro = H.CDocuNro AND L.Nro_acreed = H.Nro_acreed WHERE H.CDocuTip = 'NCRE' "
                          "AND H.CDocuComen LIKE 'Automatico%' ORDER BY H.CDocuNro");
  std::vector<std::string> made;
  for (int rc = notes.tryExec(); rc == db::kOk; rc = notes.next())
    made.push_back(std::to_string(notes.num(0)) + ":" + notes.d(1).str());
  // The 5 units credited are split over two invoices: 4 on 3304 and 1 on 3305.
  EXPECT_EQ(made, (std::vector<std::string>{"3304:4", "3305:1"}));
  // A credit note gets its journal entry; a type beginning NREG none.
  EXPECT_EQ(confirm("NCRE", 41), 0);
  EXPECT_GT(number("SELECT C_NCRF_Nro FROM CDOCUM WHERE CDocuTip = 'NCRE' AND CDocuNro = 41"), Decimal(0));
  // Header and lines each carry the type and have to change together, or the document would lose
  // its lines. The new type also needs a CDSUC row to be confirmed.
  run("UPDATE CDOCUM SET CDocuTip = 'NREG' WHERE CDocuTip = 'FC' AND CDocuNro = 3302");
  run("UPDATE CDOCUL SET CDocuTip = 'NREG' WHERE CDocuTip = 'FC' AND CDocuNro = 3302");
  run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast, CDocuImprD, CDTiFmt, CDSuVias) VALUES ('NREG', 1, 0, 1, 'C', 1)");
  EXPECT_EQ(confirm("NREG", 3302), 0);
  EXPECT_EQ(number("SELECT C_NCRF_Nro FROM CDOCUM WHERE CDocuTip = 'NREG' AND CDocuNro = 3302"), Decimal(0));
}

NAX_DB_TEST_SUITE(DemoConfirmation);

}  // namespace
}  // namespace nax::purchases::confirm
