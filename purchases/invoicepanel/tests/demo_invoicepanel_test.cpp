// A newcomer's round of the demo invoice, without the screens: the lines in
// "Seq" order, the freight line without product that refuses the
// confirmation until it is deleted, a new line numbered after the others,
// its texts, the size grid and a bonus; then the due dates and the
// confirmation driver, after which the reload shows it confirmed and adding
// is refused. The cashier may not confirm; the credit note warns; the
// counted and the imported invoices refuse. The driver's printout goes to
// a capture.
#include "platform/print/testing/test_capture.h"
#include "platform/testing/db_fixture.h"
#include "purchases/driver/confirmation_driver.h"
#include "purchases/invoicepanel/invoice_due_dates.h"
#include "purchases/invoicepanel/invoice_panel.h"
#include "purchases/invoicepanel/line_entry.h"

namespace nax::purchases::invoicepanel {
namespace {

class DemoInvoicePanel : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed({today, 10, 0, 0});
    loadDemo(20, today);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void logOn(int user) {
    run("DELETE FROM LOGIN WHERE LogiWkSt = ?", nax::testing::kTestStation);
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, ?, 1)", nax::testing::kTestStation, user);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // The panel as the program wires it, its screens standing in as the
  // steps a user would take there.
  InvoicePanelCalls calls() {
    InvoicePanelCalls c;
    c.tvrkcvenci = [](InvoiceKey& k, int& code) {
      DueDatePlan plan;
      ASSERT_TRUE(proposeDueDates(k, plan));
      ASSERT_EQ(storeDueDates(k, plan.rows), "");
      int status = -1;
      driver::PcPrint(k.CDocuTip, k.CDocuNro, k.Nro_acreed, code, status);
    };
    c.wconfdoc = [](int& request) { request = 0; };
    c.close = [this] { closed = true; };
    return c;
  }
  const Date today = Date::ymd(2026, 12, 26);
  bool closed = false;
  print::testing::TestCapture capture_;
};

TEST_P(DemoInvoicePanel, TheNewcomersRoundOfTheDemoInvoice) {
  logOn(1);
  InvoicePanel p({"FCRE", 4501, 502}, calls());
  p.open();
  ASSERT_EQ(p.rows().size(), 3u);
  EXPECT_EQ(p.rows()[0].CDocuNroLi, 2);
  EXPECT_EQ(p.rows()[1].CDocuNroLi, 3);
  EXPECT_EQ(p.rows()[2].CDocuNroLi, 1);
  EXPECT_TRUE(p.bookkeeping().lineWithoutProduct);
  EXPECT_EQ(p.header().Nom_acreed, "ALMACEN MAYORISTA DEL NORTE");
  EXPECT_EQ(p.confirmRight(), 1);

  p.confirmar();
  EXPECT_TRUE(closed) << "the freight line without product refuses";
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{kNoProductLinesText});

  // A new line, its text, a bonus, the size grid of the jeans.
  const InvoiceKey key{"FCRE", 4501, 502};
  int line = 0;
  LineEntry e;
  e.Cod_prod = Decimal(60002005);
  e.CDocuCanti = Decimal(2);
  e.CPrecio = Decimal(250);
  e.CDocuIvaLi = 2;
  e.Cod_deposi = 1;
  ASSERT_EQ(saveLine(key, "INS", line, e), "");
  EXPECT_EQ(line, 4);
  int lastLine = 0, lastText = 0;
  ASSERT_EQ(addLineText(key, 4, "Talle L azul", 999, lastLine, lastText), "");
  EXPECT_EQ(lastText, 5);
  int bonus = 0;
  ASSERT_EQ(saveBonusLine(key, 1, Decimal(1), bonus), "");
  ASSERT_EQ(saveVariantLines(key, {{Decimal(60002004), Decimal(3)}}, Decimal(250), 2, 1, lastLine), "");
  EXPECT_EQ(lastLine, 6);

  // The freight line goes (F3, yes), and the invoice is confirmed.
  // New lines carry "Seq" 0, so they list first.
  p.load();
  ASSERT_EQ(p.rows().size(), 6u);
  EXPECT_EQ(p.rows()[0].CDocuNroLi, 4);
  p.setCurrent(4);
  ASSERT_EQ(p.currentLine().CDocuNroLi, 3);
  messages().clear();
  messages().queueAnswer(true);
  p.eliminar();
  EXPECT_EQ(p.rows().size(), 5u);
  EXPECT_FALSE(p.bookkeeping().lineWithoutProduct);
  closed = false;
  // The panel holds the stored status at once, its lines as they were.
  const int loads = p.loadCount();
  p.confirmar();
  EXPECT_FALSE(closed);
  EXPECT_EQ(p.status(), 0) << messages().texts("exclaim").size();
  EXPECT_TRUE(p.buttonDisabled("Confirmar"));
  EXPECT_EQ(p.loadCount(), loads) << "the chain does not reload";
  p.load();
  EXPECT_EQ(p.status(), 0);
  messages().clear();
  p.agregar();
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{kConfirmedText});
}

TEST_P(DemoInvoicePanel, TheCashierTheCreditNoteAndTheInvoicesThatRefuse) {
  logOn(2);
  InvoicePanel cashier({"FCRE", 4501, 502}, calls());
  cashier.open();
  EXPECT_EQ(cashier.confirmRight(), -1);
  messages().clear();
  cashier.confirmar();
  EXPECT_FALSE(closed) << "refused before any check";
  EXPECT_EQ(messages().entries().size(), 1u);

  logOn(1);
  InvoicePanel note({"NCRE", 4511, 505}, calls());
  note.open();
  messages().clear();
  note.confirmar();
  ASSERT_EQ(messages().texts("exclaim").size(), 1u);
  EXPECT_NE(messages().texts("exclaim")[0].find("El Proveedor CONFECCIONES DEL ESTE NO tiene Saldo Acreedor"),
            std::string::npos);

  InvoicePanel counted({"FCRE", 4502, 506}, calls());
  counted.open();
  messages().clear();
  counted.confirmar();
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{kLaterInventoryText});
  EXPECT_TRUE(closed);

  closed = false;
  InvoicePanel imported({"FCRE", 4503, 503}, calls());
  imported.open();
  messages().clear();
  imported.confirmar();
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{kFolderClosedText});
  EXPECT_TRUE(closed);

  std::vector<std::string> shown;
  InvoicePanelCalls c = calls();
  c.WcVerVenc = [&](InvoiceKey& k) { shown.push_back(k.CDocuTip); };
  InvoicePanel confirmed({"FCDO", 4521, 506}, c);
  confirmed.open();
  EXPECT_EQ(confirmed.status(), 0);
  confirmed.confirmar();
  EXPECT_EQ(shown, std::vector<std::string>{"FCDO"});
}

NAX_DB_TEST_SUITE(DemoInvoicePanel);

}  // namespace
}  // namespace nax::purchases::invoicepanel
