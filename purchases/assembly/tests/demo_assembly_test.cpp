// The demo's road of the assembly on the 'VRK' site: the confirmed note of
// supplier 504 offers its pending lines, the number of the unconfirmed
// FCRE 452 is freed by deleting it with its credit note, the invoice is
// written and reported, the confirmed FCRE 453 keeps its number, and the
// confirmed order 22 closes. Its confirmation through the driver is in
// purchases/driver/tests/demo_confirmation_test.cpp.
#include "platform/testing/db_fixture.h"
#include "platform/testing/scoped_links.h"
#include "purchases/assembly/assembly_links.h"
#include "purchases/assembly/invoice_assembly.h"
#include "purchases/assembly/invoice_number.h"
#include "purchases/assembly/line_chooser.h"
#include "purchases/assembly/purchase_deletion.h"

namespace nax::purchases::assembly {
namespace {

class DemoInvoiceAssembly : public nax::testing::DbTest {
 protected:
  // The chooser as a newcomer uses it: "Aplicar Cantidad a Pedida", then
  // "Generar la Factura"; what it offered goes into `offered`.
  static decltype(AssemblyLinks::WArmaFCRE) applyingEveryPendingQuantity(std::vector<Decimal>& offered) {
    return [&offered](std::string&, int&, int&, array& list, int& rows, std::string& processed) {
      bool limited = false;
      auto shown = chooserRows(list, rows, limited);
      for (const auto& r : shown) offered.push_back(r.pending);
      applyPending(shown);
      handBack(shown, list, rows);
      processed = "S";
    };
  }
  long long count(const std::string& sql) {
    auto& q = db().stmt(sql, sql);
    return q.tryExec() == db::kOk ? q.i(0) : -1;
  }
};

TEST_P(DemoInvoiceAssembly, TheConfirmedNoteBecomesAnInvoiceAndTheOrderCloses) {
  const Date today = Date::ymd(2026, 3, 20);
  Clock::setFixed({today, 10, 0, 0});
  loadDemo(20, today, "VRK");
  ASSERT_EQ(db().commit(), db::kOk);
  nax::testing::ScopedLinks links(assemblyLinks());
  std::vector<Decimal> offered;
  links->WArmaFCRE = applyingEveryPendingQuantity(offered);
  links->WpideNroFCRE = [&](int& supplier, int& ok, int& number) {
    EXPECT_FALSE(confirmInvoiceNumber(supplier, 453, ok)) << "confirmed: refused";
    messages().queueAnswer(true);
    EXPECT_FALSE(confirmInvoiceNumber(supplier, 452, ok)) << "deleted on yes";
    if (confirmInvoiceNumber(supplier, 452, ok)) number = 452;
  };
  int panels = 0;
  links->WvrkCFactur = [&](const std::string&, int number, int supplier) {
    EXPECT_EQ(number, 452);
    EXPECT_EQ(supplier, 504);
    ++panels;
  };
  ASSERT_EQ(deliveryNoteRefusal("REMI", 2102, 504), "");
  PArmaFCRE("REMI", 2102, 504);
  EXPECT_EQ(offered, (std::vector<Decimal>{Decimal(6), Decimal(5), Decimal(3)}));
  EXPECT_EQ(panels, 1);
  EXPECT_TRUE(messages().saw("Se ha creado la FCRE 452 contra el REMI 2102"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUL WHERE CDocuTip = 'FCRE' AND CDocuNro = 452 AND Nro_acreed = 504"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CVENCI WHERE CDocuTip = 'FCRE' AND CDocuNro = 452 AND Nro_acreed = 504"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = 'NCRE' AND CDocuNro = 2104"), 0);

  PDelORDC("ORDC", 22, 504, "C");
  EXPECT_EQ(count("SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = 'ORDC' AND CDocuNro = 22 AND Nro_acreed = 504"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CVENCI WHERE CDocuTip = 'ORDC' AND CDocuNro = 22"), 0);
  EXPECT_TRUE(messages().saw(kClosedText));
  EXPECT_TRUE(messages().texts("error").empty());
}

NAX_DB_TEST_SUITE(DemoInvoiceAssembly);

}  // namespace
}  // namespace nax::purchases::assembly
