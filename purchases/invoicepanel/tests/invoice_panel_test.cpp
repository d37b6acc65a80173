// The panel without its widgets: the grid's rows and bookkeeping, the
// actions' tests on the status held, the navigation of the line
// transaction, the confirm chain's decisions and the dispatch by name.
// The components it opens are recorded.
#include "purchases/invoicepanel/invoice_panel.h"

#include "purchases/invoicepanel/line_entry.h"
#include "purchases/invoicepanel/tests/invoicepanel_fixture.h"

namespace nax::purchases::invoicepanel {
namespace {

class InvoicePanelLogic : public testing::InvoicePanelTest {
 protected:
  std::vector<std::string> calls;
  std::vector<int> steps;  // what tfclin hands back on its next calls
  int wconfdocAnswer = 1;
  int printStatus = 0;  // the status PcPrint hands back
  bool closed = false;

  InvoicePanelCalls recorded() {
    InvoicePanelCalls c;
    c.tfclin = [this](InvoiceKey&, int& line, const std::string& mode, int& step) {
      calls.push_back("tfclin " + mode + " " + std::to_string(line));
      step = 0;
      if (!steps.empty()) {
        step = steps.front();
        steps.erase(steps.begin());
      }
    };
    c.tfcre = [this](InvoiceKey&) { calls.push_back("tfcre"); };
    c.tclintx = [this](InvoiceKey&, int& line, int& lastLine, int& lastText, int limit) {
      calls.push_back("tclintx " + std::to_string(line) + " " + std::to_string(lastLine) + " " +
                      std::to_string(lastText) + " " + std::to_string(limit));
    };
    c.wcuadro = [this](Decimal& master, Decimal&, Decimal&, InvoiceKey&, int& line, int&, int&) {
      calls.push_back("wcuadro " + master.str() + " " + std::to_string(line));
    };
    c.WVerCuadro = [this](Decimal& master, InvoiceKey&, int&) { calls.push_back("WVerCuadro " + master.str()); };
    c.wbonificar = [this](InvoiceKey&, int& line) { calls.push_back("wbonificar " + std::to_string(line)); };
    c.WcVerCab = [this](std::string& type, int& number, int&) {
      calls.push_back("WcVerCab " + type + " " + std::to_string(number));
    };
    c.WAnioProd = [this](Decimal& product) { calls.push_back("WAnioProd " + product.str()); };
    c.tvrkcvenci = [this](InvoiceKey&, int& code) { calls.push_back("tvrkcvenci " + std::to_string(code)); };
    c.WcVerVenc = [this](InvoiceKey&) { calls.push_back("WcVerVenc"); };
    c.wconfdoc = [this](int& request) {
      calls.push_back("wconfdoc");
      request = wconfdocAnswer;
    };
    c.PcPrint = [this](InvoiceKey&, int code, int& status) {
      calls.push_back("PcPrint " + std::to_string(code));
      status = printStatus;
    };
    c.trddncr = [this](InvoiceKey&) { calls.push_back("trddncr"); };
    c.pnewresg = [this](InvoiceKey&) { calls.push_back("pnewresg"); };
    c.close = [this] { closed = true; };
    c.setShown = [this](bool shown) { calls.push_back(shown ? "show" : "hide"); };
    return c;
  }
  std::unique_ptr<InvoicePanel> panel(const std::string& type, int number, int supplier = testing::kSupplier) {
    auto p = std::make_unique<InvoicePanel>(InvoiceKey{type, number, supplier}, recorded());
    p->open();
    return p;
  }
  void rightsFor9010() {
    // Menu 9010 guards the FCRE, NCRE and FCXX types; user 1 holds them.
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 1, 1)", nax::testing::kTestStation);
    run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (1, 'ADMIN'), (2, 'CAJERA')");
    run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (9010, 1, 'FCRE'), (9010, 2, 'NCRE'), "
        "(9010, 3, 'FCXX')");
    run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (9010, 1, 1), (9010, 1, 2), (9010, 1, 3)");
  }
};

// Rows come in "Seq" order, the first and last loaded lines from them; the
// subtotal is net × (1 + rate); a line without product sets the flag, and
// one whose product has no row does not.
TEST_P(InvoicePanelLogic, TheGridListsBySeqWithItsSubtotalsAndBookkeeping) {
  product(60001, "CAMISA", 60000);
  doc("FCRE", 1);
  line("FCRE", 1, {.number = 1, .product = 60001, .net = "100", .vat = "22", .seq = "3"});
  line("FCRE", 1, {.number = 2, .product = 99999, .net = "50", .vat = "0", .seq = "1"});
  line("FCRE", 1, {.number = 3, .product = 60001, .net = "10.01", .vat = "10", .seq = "2"});
  auto p = panel("FCRE", 1);
  ASSERT_EQ(p->rows().size(), 3u);
  EXPECT_EQ(p->rows()[0].CDocuNroLi, 2);
  EXPECT_EQ(p->rows()[1].CDocuNroLi, 3);
  EXPECT_EQ(p->rows()[2].CDocuNroLi, 1);
  EXPECT_EQ(p->bookkeeping().firstLine, 2);
  EXPECT_EQ(p->bookkeeping().lastLine, 1);
  EXPECT_EQ(p->rows()[2].subtotal, Decimal("122.00"));
  EXPECT_EQ(p->rows()[0].subtotal, Decimal("50.00"));
  EXPECT_EQ(p->rows()[1].subtotal, Decimal("11.01"));  // 11.011
  EXPECT_EQ(p->rows()[0].Des_prod, "");
  EXPECT_EQ(p->rows()[2].SFamDesc, "VESTIMENTA");
  EXPECT_EQ(p->rows()[2].ProdMargen, Decimal("30.00"));
  EXPECT_FALSE(p->bookkeeping().lineWithoutProduct);
  EXPECT_EQ(p->header().Nom_acreed, "TEXTILES DEL SUR");
  EXPECT_EQ(p->typeDescription(), "FACTURA REMITOS");
  EXPECT_EQ(p->currentLine().CDocuNroLi, 2) << "the first row is current";

  line("FCRE", 1, {.number = 4, .product = 0, .seq = "4"});
  p->load();
  EXPECT_TRUE(p->bookkeeping().lineWithoutProduct);
  EXPECT_EQ(p->bookkeeping().lastLine, 4);
}

// A key without header opens with status -1, no rows and every button.
TEST_P(InvoicePanelLogic, AnUnknownKeyOpensEmptyWithEveryButton) {
  auto p = panel("FCRE", 404);
  EXPECT_TRUE(p->rows().empty());
  EXPECT_EQ(p->status(), -1);
  for (const char* b : kButtons) EXPECT_FALSE(p->buttonDisabled(b)) << b;
  p->detallesLinea();
  p->flujo();
  p->cuadro();
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{kNoMasterText});
  EXPECT_TRUE(calls.empty());
}

// A confirmed document: seven buttons go, and the keys, menu entries and
// dispatch answer with the actions' own tests.
TEST_P(InvoicePanelLogic, AConfirmedDocumentDisablesSevenButtonsAndTheActionsRefuse) {
  product(60001, "CAMISA", 0);
  doc("FCRE", 2, 0);
  line("FCRE", 2, {.number = 1, .product = 60001});
  auto p = panel("FCRE", 2);
  for (const char* b : kButtons) EXPECT_TRUE(p->buttonDisabled(b)) << b;
  p->eliminar();
  p->agregar();
  p->editar();
  p->bonificar();
  p->cuadro();
  p->modificar();
  EXPECT_EQ(messages().texts("exclaim"),
            (std::vector<std::string>{kNoDeleteText, kConfirmedText, kConfirmedText, kConfirmedText, kNoMasterText,
                                      kConfirmedText}));
  EXPECT_TRUE(calls.empty());
  p->detallesLinea();
  p->flujo();
  p->asociado();
  EXPECT_EQ(calls, (std::vector<std::string>{"tclintx 1 0 0 999", "WAnioProd 60001", "WcVerCab  0"}));
}

// The line transaction's steps: +1 on the last loaded line opens "INS"
// for the next number; -1 on line 1 ends; from line 3 as the first loaded
// line, -1 passes 2 and 1 without a call.
TEST_P(InvoicePanelLogic, TheNavigationStepsWithinTheLoadedLines) {
  doc("FCRE", 3);
  for (int n : {3, 4, 5}) line("FCRE", 3, {.number = n, .seq = std::to_string(n).c_str()});
  auto p = panel("FCRE", 3);
  p->setCurrent(2);  // line 5
  steps = {1};
  p->modificar();
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "tfclin UPD 5", "tfclin INS 6", "show"}));
  EXPECT_EQ(p->current(), 2) << "the position is kept";

  calls.clear();
  p->setCurrent(0);  // line 3
  steps = {1, -1, -1};
  p->modificar();
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "tfclin UPD 3", "tfclin UPD 4", "tfclin UPD 3", "show"}));

  doc("FCRE", 4);
  line("FCRE", 4, {.number = 1});
  line("FCRE", 4, {.number = 2});
  auto q = panel("FCRE", 4);
  calls.clear();
  steps = {-1};
  q->modificar();
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "tfclin UPD 1", "show"}));
}

TEST_P(InvoicePanelLogic, AddingFixesTheCountersFirstAndCuadroChecksTheLine) {
  product(60000, "CAMISA MAESTRO");
  product(60001, "CAMISA S", 60000);
  doc("FCRE", 5);
  line("FCRE", 5, {.number = 1, .product = 60001, .qty = "0"});
  line("FCRE", 5, {.number = 2, .product = 60001, .qty = "2", .seq = "1"});
  text("FCRE", 5, 1, 4);
  auto p = panel("FCRE", 5);
  p->agregar();
  EXPECT_EQ(counters("FCRE", 5), std::make_pair(2, 4));
  EXPECT_EQ(calls, std::vector<std::string>{"tfclin INS 0"});
  calls.clear();
  p->cuadro();  // line 1: quantity 0
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{kGridValuesText});
  p->setCurrent(1);
  p->cuadro();
  p->bonificar();
  EXPECT_EQ(calls, (std::vector<std::string>{"wcuadro 60000 2", "wbonificar 1"}));
}

TEST_P(InvoicePanelLogic, TheDispatchIgnoresCaseButNotBlanks) {
  doc("FCRE", 6, 0);
  auto p = panel("FCRE", 6);
  EXPECT_TRUE(p->dispatch("ELIMINAR"));
  EXPECT_TRUE(p->dispatch("eliminar"));
  EXPECT_TRUE(p->dispatch("panel id on/off"));
  EXPECT_TRUE(p->panelIdShown());
  EXPECT_FALSE(p->dispatch(" Confirmar"));
  EXPECT_FALSE(p->dispatch("Confirmar "));
  EXPECT_FALSE(p->dispatch("Detalles de Línea"));
  EXPECT_EQ(messages().texts("exclaim"), (std::vector<std::string>{kNoDeleteText, kNoDeleteText}));
  EXPECT_TRUE(p->dispatch("confirmar"));
  EXPECT_EQ(calls, std::vector<std::string>{"WcVerVenc"}) << "a confirmed FCRE shows its due dates";
}

// Chain, unconfirmed FCRE with a line without product: the totals stand
// recomputed, then the refusal closes the panel; no due dates.
TEST_P(InvoicePanelLogic, ALineWithoutProductRefusesAfterTheTotalsAreStored) {
  rightsFor9010();
  doc("FCRE", 7);
  line("FCRE", 7, {.number = 1, .product = 0, .qty = "2", .price = "50", .net = "0", .vat = "22"});
  auto p = panel("FCRE", 7);
  p->confirmar();
  EXPECT_TRUE(closed);
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{kNoProductLinesText});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUM WHERE CDocuNeto = ? AND CDocuTotal = ?", Decimal(100), Decimal(122)), 1);
  EXPECT_EQ(p->header().CDocuTotal, Decimal("122.00"));
}

// Check 2 warns and the chain goes on to the closed import folder, which
// refuses; a later inventory refuses at once.
TEST_P(InvoicePanelLogic, LotsThatDifferWarnThenAClosedImportFolderRefuses) {
  rightsFor9010();
  run("UPDATE SUBFAM SET LoteActua = 'S'");
  run("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpStat) VALUES ('CIMP', 12, 2)");
  product(60001, "JARABE");
  doc("FCRE", 8, -1, testing::kSupplier, Date::ymd(2026, 12, 1), "CIMP", 12);
  line("FCRE", 8, {.number = 1, .product = 60001, .qty = "3"});
  run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, StkLCant, "
      "StkLStat) VALUES ('COM', 'FCRE', 8, ?, 1, 1, 'L1', 0, ?, -1)",
      testing::kSupplier, Decimal(2));
  auto p = panel("FCRE", 8);
  p->confirmar();
  EXPECT_EQ(messages().texts("exclaim"), (std::vector<std::string>{kLotsDifferText, kFolderClosedText}));
  EXPECT_TRUE(closed);
  EXPECT_TRUE(calls.empty());

  closed = false;
  messages().clear();
  run("INSERT INTO INVFIS (InvFFch, Cod_deposi, Cod_prod, InvFCant) VALUES (?, 0, ?, ?)", Date::ymd(2026, 12, 5),
      Decimal(60001), Decimal(1));
  p->confirmar();
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{kLaterInventoryText});
  EXPECT_TRUE(closed);
}

// An unconfirmed FCRE goes to its due dates with code 0, then the
// certificate step; the lots of a matching quantity say nothing.
TEST_P(InvoicePanelLogic, AnUnconfirmedInvoiceGoesToItsDueDates) {
  rightsFor9010();
  product(60001, "CAMISA");
  doc("FCRE", 9);
  line("FCRE", 9, {.number = 1, .product = 60001});
  auto p = panel("FCRE", 9);
  p->confirmar();
  EXPECT_EQ(calls, (std::vector<std::string>{"tvrkcvenci 0", "pnewresg"}));
  EXPECT_TRUE(messages().texts("exclaim").empty());
  EXPECT_FALSE(closed);
}

// Without right 9010 the chain refuses on an unconfirmed document, also
// through F8 and the dispatch; nothing is recomputed.
TEST_P(InvoicePanelLogic, WithoutTheRightTheChainRefuses) {
  rightsFor9010();
  run("UPDATE LOGIN SET WkstUsua = 2");
  product(60001, "CAMISA");
  doc("FCRE", 10);
  line("FCRE", 10, {.number = 1, .product = 60001, .net = "0"});
  auto p = panel("FCRE", 10);
  EXPECT_EQ(p->confirmRight(), -1);
  messages().clear();
  EXPECT_TRUE(p->dispatch("Confirmar"));
  EXPECT_EQ(messages().texts("exclaim").size() + messages().texts("info").size(), 1u);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM CDOCUM WHERE CDocuNeto = 0"), 1);
}

// Credit notes: a creditor balance of 0 gives the box; the question's no
// confirms nothing; an N type goes to trddncr right after the recompute.
TEST_P(InvoicePanelLogic, ACreditNoteWarnsOfNoCreditorBalanceAndAsks) {
  rightsFor9010();
  product(60001, "CAMISA");
  doc("NCRE", 11);
  line("NCRE", 11, {.number = 1, .product = 60001});
  auto p = panel("NCRE", 11);
  p->userName = "ADMIN";
  wconfdocAnswer = 0;
  p->confirmar();
  EXPECT_EQ(calls, (std::vector<std::string>{"trddncr", "wconfdoc"}));
  // An exclamation under a title of its own, not the panel's.
  ASSERT_EQ(messages().texts("exclaim").size(), 1u);
  EXPECT_TRUE(messages().texts("info").empty());
  EXPECT_EQ(messages().texts("exclaim")[0],
            "ATENCION:\r\rEl Proveedor TEXTILES DEL SUR NO tiene Saldo Acreedor\r\rLa Confirmación será Auditada "
            "al Usuario ADMIN     ");
  for (const auto& e : messages().entries())
    if (e.kind == "exclaim") { EXPECT_EQ(e.title, "Confirmar Nota de Crédito"); }

  // A confirmed invoice of 500 pending gives a balance: no box; a yes
  // prints, and the confirmed note runs pcmatado.
  calls.clear();
  messages().clear();
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuStatu, CDocuPend) VALUES ('FCDO', 1, ?, 0, ?)",
      testing::kSupplier, Decimal(500));
  wconfdocAnswer = 1;
  printStatus = 0;
  p->confirmar();
  EXPECT_EQ(calls, (std::vector<std::string>{"trddncr", "wconfdoc", "PcPrint 0"}));
  EXPECT_TRUE(messages().texts("info").empty());
  EXPECT_TRUE(messages().texts("exclaim").empty()) << "balance 500: the supplier does not stay owing";
}

// F8 on a confirmed credit note: at status 0 or 1 pcmatado runs (a
// supplier whose credits exceed its debits stays owing); at 2 nothing.
TEST_P(InvoicePanelLogic, AConfirmedCreditNoteTellsWhetherTheSupplierStaysOwing) {
  for (int status : {0, 1, 2}) {
    run("DELETE FROM CDOCUM");
    doc("NCRE", 12, status);
    run("UPDATE CDOCUM SET CDocuPend = ?", Decimal(80));
    auto p = panel("NCRE", 12);
    messages().clear();
    calls.clear();
    p->confirmar();
    EXPECT_TRUE(calls.empty()) << status;
    EXPECT_EQ(messages().texts("exclaim"),
              status < 2 ? std::vector<std::string>{kStaysOwingText} : std::vector<std::string>{})
        << status;
  }
}

// An FC type outside FCDO, FCRE and FCDA takes the credit notes' path.
TEST_P(InvoicePanelLogic, AnotherInvoiceTypeTakesTheOtherPath) {
  rightsFor9010();
  product(60001, "CAMISA");
  doc("FCXX", 13);
  line("FCXX", 13, {.number = 1, .product = 60001});
  auto p = panel("FCXX", 13);
  wconfdocAnswer = 0;
  p->confirmar();
  EXPECT_EQ(calls, std::vector<std::string>{"wconfdoc"}) << "no trddncr: not an N type";
  ASSERT_EQ(messages().texts("exclaim").size(), 1u);
  EXPECT_EQ(messages().texts("exclaim")[0].rfind("ATENCION:", 0), 0u) << "the creditor balance's warning";
}

NAX_DB_TEST_SUITE(InvoicePanelLogic);

}  // namespace
}  // namespace nax::purchases::invoicepanel
