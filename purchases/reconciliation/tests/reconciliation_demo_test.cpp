// The demo's reconciliation world does what the guide says once its
// documents are confirmed: the invoice's credit note of 21.96, the debit
// note closing its delivery note, the repair shipment's visit on the next
// working day.
#include "platform/testing/db_fixture.h"
#include "purchases/reconciliation/delivery_note_closing.h"
#include "purchases/reconciliation/delivery_visit.h"
#include "purchases/reconciliation/invoice_credit_note.h"
#include "purchases/reconciliation/reconciliation_demo.h"

namespace nax::purchases::reconciliation {
namespace {

class DemoReconciliation : public nax::testing::DbTest {
 protected:
  void TearDown() override {
    Clock::reset();
    DbTest::TearDown();
  }
  long long count(const std::string& sql) {
    auto& q = db().stmt(sql, sql);
    EXPECT_EQ(q.tryExec(), db::kOk) << q.lastError();
    return q.i(0);
  }
};

TEST_P(DemoReconciliation, TheConfirmedDocumentsBringTheirFollowUps) {
  const Date today = Date::ymd(2026, 12, 24);  // a Thursday before Christmas
  Clock::setFixed({today, 10, 0, 0});
  loadDemo(20, today);
  run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)", nax::testing::kTestStation);
  ASSERT_EQ(db().commit(), db::kOk);

  // The invoice as its confirmation leaves it.
  run("UPDATE CDOCUM SET CDocuStatu = 0 WHERE CDocuTip = 'FC' AND CDocuNro = ?", kInvoice);
  const CreditNoteAnalysis a = compareInvoiceWithDelivery("FC", kInvoice, kDemoSupplier, "REMI", kDeliveryNote);
  EXPECT_EQ(a.total, 18);
  ASSERT_TRUE(a.noteMade);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = 'NCRE' AND CDocuNro = " +
                  std::to_string(a.noteNumber)),
            2);
  auto& q = db().stmt("test:ncre", "SELECT CDocuTotal, CDocuStatu FROM CDOCUM WHERE CDocuTip = 'NCRE' AND CDocuNro = ?");
  ASSERT_EQ(q.tryExec(a.noteNumber), db::kOk);
  EXPECT_EQ(q.d(0), Decimal("21.96"));
  EXPECT_EQ(q.num(1), -1);

  // The debit note's take-back as the order matching records it.
  run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
      "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu) VALUES ('ORDC', ?, ?, 1, ?, 'NDRE', ?, 1, 0, ?, 0)",
      kSecondOrder, kDemoSupplier, today, kDebitNote, Decimal(-4));
  PCancelaRemi("NDRE", kDebitNote, kDemoSupplier, "REMI", kReturnedNote);
  EXPECT_EQ(count("SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = 'REMI' AND CDocuNro = " +
                  std::to_string(kReturnedNote) + " AND Nro_acreed = " + std::to_string(kDemoSupplier)),
            2);

  // The repair shipment: Christmas and the weekend pass, Monday 28.
  std::string address;
  int department = 0, locality = 1, line = 0, slot = 0;
  Decimal product = 0;
  PGenPVAut(kOriginPurchases, "", "", address, "", "", department, locality, "1", "ENVI", kRepairShipment, 504,
            line, product, 0, "", "", 0, "", slot);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENVIOS WHERE EnviFecha = '2026-12-28' AND CamiCod = 4 AND HoraCod = 1"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ENVDA WHERE EnviLAsoTi = 'ENVI'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM FICHA"), 3);
}

NAX_DB_TEST_SUITE(DemoReconciliation);

}  // namespace
}  // namespace nax::purchases::reconciliation
