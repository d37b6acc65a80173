// The voucher's papers and one paper's panel, driven as a user would on the
// offscreen platform, and the demo's deletable movement.
#include <QLabel>
#include <QMenuBar>

#include "common/fixed_text.h"
#include "documents/testing/view_fields.h"
#include "paydocs/movement_delete.h"
#include "paydocs/payment_documents.h"
#include "paydocs/screens/paper_screen.h"
#include "paydocs/screens/paydocs_screens.h"
#include "paydocs/screens/voucher_papers_screen.h"
#include "paydocs/testing/paydocs_fixture.h"
#include "platform/db/demo.h"
#include "platform/screens/list_note.h"
#include "platform/screens/panel_notes.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/scoped_links.h"

using namespace nax;
using namespace nax::paydocs;
using namespace nax::paydocs::screens;
using namespace nax::screens::testing;
using nax::screens::fieldText;

namespace {

using nax::documents::testing::expectFields;
using nax::documents::testing::markRows;

class PaydocsScreens : public paydocs::testing::PaydocsTest {
 protected:
  // The links each case sets, empty otherwise.
  nax::testing::ScopedLinks<PaydocsLinks> links_{paydocsLinks()};
  void SetUp() override {
    PaydocsTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    road::makeStation(db(), nax::testing::kTestStation, 7);
    run("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?, ?)", 7, "MGOMEZ");
    run("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (?, ?)", 1, "CASA CENTRAL");
    run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (?, ?)", 0, "COOPERATIVA NAX DE CONSUMO");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 1, "PESOS", "$");
    road::insert(db(), road::Oftip{"CHEQUE ", "CHEQUE"});
    road::insert(db(), road::Oftip{"TRANSF ", "TRANSFERENCIA"});
    road::insert(db(), road::Ofst{1, "RECIBIDO"});
    road::insert(db(), road::Ofst{77, "A ELIMINAR"});
    road::insert(db(), road::Dbbanc{3, "BANCO ITAU"});
    road::makeMember(db(), {.account = 1001, .name = "PEREZ, MARIA"});
    // The receipt PAGO 40 of member 1001 came with two cheques and a
    // transfer; the second cheque's movement may be deleted, against the
    // order issued for the member under the same receipt.
    road::Docume pago{.DocuTip = "PAGO   ", .DocuNro = 40, .DocuFchEmi = Date::ymd(2024, 3, 1), .Nro_deudor = 1001,
                      .DocuComent = "COBRO EN CAJA", .DocuTotal = Decimal(1500)};
    road::insert(db(), pago);
    paper("CHEQUE ", "00000011", Decimal(1000));
    paper("CHEQUE ", "00000012", Decimal(300));
    paper("TRANSF ", "00000013", Decimal(200));
    road::makePaper(db(), {.type = "PAGO   ", .number = voucherNumber14(40), .issuer = 1001,
                           .amount = Decimal(300), .drawn = Date::ymd(2024, 3, 1), .payee = "PEREZ, MARIA",
                           .lastStatus = kIssuedForPayee});
    movement("CHEQUE ", "00000011", 1, 1, Date::ymd(2024, 3, 1), Decimal(1000));
    movement("CHEQUE ", "00000012", 1, kDeletable, Date::ymd(2024, 3, 1), Decimal(300));
    movement("TRANSF ", "00000013", 1, 1, Date::ymd(2024, 3, 2), Decimal(200));
    // The first cheque went on to the bank for collection.
    road::makePaperMovement(db(), {.paperType = "CHEQUE ", .paperNumber = "00000011", .issuer = 3, .movement = 2,
                                   .date = Date::ymd(2024, 3, 5), .status = 9, .system = "CON",
                                   .voucherType = "DEPOSIT", .voucherNumber = voucherNumber14(5),
                                   .voucherAccount = 3, .amount = Decimal(1000)});
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void TearDown() override {
    PaydocsTest::TearDown();
  }
  void paper(const std::string& type, const std::string& number, const Decimal& amount) {
    road::makePaper(db(), {.type = type, .number = number, .issuer = 3, .issuerName = "BANCO ITAU",
                           .amount = amount, .drawn = Date::ymd(2024, 2, 28), .drawer = "PEREZ, MARIA",
                           .bankAccount = "cc 1234"});
  }
  void movement(const std::string& type, const std::string& number, int n, int status, Date date,
                const Decimal& amount) {
    road::makePaperMovement(db(), {.paperType = type, .paperNumber = number, .issuer = 3, .movement = n,
                                   .date = date, .status = status, .voucherType = "PAGO   ",
                                   .voucherNumber = voucherNumber14(40), .voucherAccount = 1001, .amount = amount,
                                   .ledgerAccount = Decimal("1112.001")});
  }
  std::vector<std::string> exclaimed() { return messages().texts("exclaim"); }
};

// The panel lists the voucher's movements under the station's context; a
// filter that is left reloads the list; "1" opens a paper, other letters
// are unknown, and the letters are gone after the pass.
TEST_P(PaydocsScreens, TheVoucherPanelListsFiltersAndOpensMarkedPapers) {
  std::string type = "PAGO   ", number = voucherNumber14(40);
  int account = 1001;
  std::vector<std::string> opened;
  whenModal([&](QWidget* w) {
    auto* form = dynamic_cast<WVerDoc2Form*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Documentos Asociados"));
    EXPECT_FALSE(form->menuBar()->isVisible());
    expectFields(w, {{"companyName", "COOPERATIVA NAX DE CONSUMO"}, {"UsuaNom", "MGOMEZ"}, {"Sucu", "CASA CENTRAL"},
                     {"OpFiAsocNr", voucherNumber14(40)}});  // the number as passed, leading blanks and all
    auto* g = form->grid();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->text(0, WVerDoc2Form::kType), "CHEQUE");
    EXPECT_EQ(g->text(0, WVerDoc2Form::kSymbol), "$");
    EXPECT_EQ(g->text(0, WVerDoc2Form::kAmount), "1000.00");
    EXPECT_EQ(g->text(0, WVerDoc2Form::kDrawn), "28/02/2024");
    EXPECT_EQ(g->text(1, WVerDoc2Form::kStatus), "77");

    // Type filter: only the transfer; then a date after every movement.
    form->typeFilter()->setFocus();
    typeText(w, QStringLiteral("tr"));
    key(w, Qt::Key_Tab);
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->text(0, WVerDoc2Form::kType), "TRANSF");
    form->dateFilter()->setFocus();
    typeText(w, QStringLiteral("10/03/2024"));
    key(w, Qt::Key_Tab);
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_EQ(messages().lastStatus(), nax::screens::kEmptyListText);
    // Cleared again by the user: every movement again.
    for (QWidget* f : {static_cast<QWidget*>(form->dateFilter()), static_cast<QWidget*>(form->typeFilter())}) {
      f->setFocus();
      key(w, Qt::Key_A, Qt::ControlModifier);
      key(w, Qt::Key_Delete);
      key(w, Qt::Key_Tab);
    }
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(messages().lastStatus(), "") << "the empty-list note is cleared";
    // Renovar takes a filter as it stands, still being typed.
    form->typeFilter()->setFocus();
    typeText(w, QStringLiteral("ch"));
    key(w, Qt::Key_F5);
    EXPECT_EQ(g->rowCount(), 2);
    key(w, Qt::Key_A, Qt::ControlModifier);
    key(w, Qt::Key_Delete);
    key(w, Qt::Key_Tab);
    ASSERT_EQ(g->rowCount(), 3);

    markRows(w, *g, {"1", "x", "1"});
    saveScreenshot(w, "wverdoc2");
    whenModal([&](QWidget* paper) {
      opened.push_back(fieldText(paper, "OpFiNro"));
      whenModal([&](QWidget* second) {
        opened.push_back(fieldText(second, "OpFiNro"));
        key(second, Qt::Key_Escape);
      });
      key(paper, Qt::Key_Escape);
    });
    key(w, Qt::Key_Return);
    for (int r = 0; r < g->rowCount(); ++r) EXPECT_EQ(g->option(r), "") << r;
    key(w, Qt::Key_Escape);
  });
  WVerDoc2(type, number, account);
  EXPECT_EQ(opened, (std::vector<std::string>{"00000011", "00000013"}));
  EXPECT_EQ(exclaimed(), std::vector<std::string>{"Opción Desconocida"});
  EXPECT_EQ(number, voucherNumber14(40));
  EXPECT_EQ(account, 1001);
}

// Eliminar denies any movement but a deletable one, asks before deleting,
// and after a yes the movement is gone and its amount is off the order.
TEST_P(PaydocsScreens, EliminarAsksAndDeletesOnlyADeletableMovement) {
  std::string type = "PAGO   ", number = voucherNumber14(40);
  int account = 1001;
  whenModal([&](QWidget* w) {
    auto* form = dynamic_cast<WVerDoc2Form*>(w);
    auto* g = form->grid();
    g->setCurrentRow(0);
    clickButton(w, QStringLiteral("Eliminar"));
    EXPECT_TRUE(messages().texts("ask").empty()) << "no question for a movement that may not go";
    g->setCurrentRow(1);
    clickButton(w, QStringLiteral("Eliminar"));  // answered no
    EXPECT_EQ(g->rowCount(), 3);
    messages().queueAnswer(true);
    g->setCurrentRow(1);
    clickButton(w, QStringLiteral("Eliminar"));
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->text(1, WVerDoc2Form::kType), "TRANSF");
    key(w, Qt::Key_Escape);
  });
  WVerDoc2(type, number, account);
  EXPECT_EQ(exclaimed(), (std::vector<std::string>{"Eliminación Denegada", "Eliminación Realizada"}));
  EXPECT_EQ(messages().texts("ask").size(), 2u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM OPFI WHERE OpFiTipo = ?", "PAGO   "), 0) << "the order reached zero";
  EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITO"), 1);
}

// The paper panel shows the paper's own row and every movement with its
// caption; Visualizar hands a sales movement's voucher to the sales header,
// says a purchase header is not available until its link is installed, and
// opens nothing for another system.
TEST_P(PaydocsScreens, ThePaperPanelShowsItsMovementsAndOpensTheVoucher) {
  road::makePaperMovement(db(), {.paperType = "CHEQUE ", .paperNumber = "00000011", .issuer = 3, .movement = 3,
                                 .date = Date::ymd(2024, 3, 9), .status = 3, .system = "COM",
                                 .voucherType = "FCRE   ", .voucherNumber = voucherNumber12(123),
                                 .voucherAccount = 57, .amount = Decimal(1000)});
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = "CHEQUE ", number = "00000011";
  int issuer = 3;
  std::vector<std::string> sales, purchases;
  links_->WvVerCab = [&](const std::string& t, int n) { sales.push_back(t + std::to_string(n)); };
  whenModal([&](QWidget* w) {
    auto* form = dynamic_cast<WVerDocuForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ver Documento"));
    expectFields(w, {{"OpFiDesc", "CHEQUE"},
                     {"OpFiEmitNo", "BANCO ITAU"},
                     {"OpFiBCta", "CC 1234"},
                     {"Cod_moneda", "1"},  // the paper's own currency
                     {"Simbolo_mo", "$"},
                     {"OpFiImport", "1000.00"},
                     {"OpFiLibrFe", "28/02/2024"}});
    auto* g = form->grid();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->text(0, WVerDocuForm::kStatusText), "RECIBIDO");
    EXPECT_EQ(g->text(1, WVerDocuForm::kStatusText), "") << "status 9 has no OFST row";
    EXPECT_EQ(g->text(0, WVerDocuForm::kLedgerAccount), "1112.001");
    EXPECT_NE(fieldText(w, "Texto").find("Recibido de PEREZ, MARIA"), std::string::npos);
    saveScreenshot(w, "wverdocu");
    key(w, Qt::Key_F8);
    EXPECT_NE(fieldText(w, "Texto").find("Al Cobro en BANCO ITAU"), std::string::npos);

    g->setCurrentRow(0);
    clickButton(w, QStringLiteral("Visualizar"));
    g->setCurrentRow(1);
    clickButton(w, QStringLiteral("Visualizar"));  // a deposit: nothing opens
    g->setCurrentRow(2);
    clickButton(w, QStringLiteral("Visualizar"));
    links_->WcVerCab = [&](const std::string& t, int n, int supplier) {
      purchases.push_back(t + std::to_string(n) + "/" + std::to_string(supplier));
    };
    clickButton(w, QStringLiteral("Visualizar"));
    EXPECT_EQ(g->currentRow(), 2) << "the list keeps its row";
    key(w, Qt::Key_Escape);
  });
  WVerDocu(type, number, issuer);
  EXPECT_EQ(exclaimed(), std::vector<std::string>{nax::screens::kNotAvailableText});
  EXPECT_EQ(sales, std::vector<std::string>{"PAGO   40"}) << "the type as its 7-character code";
  EXPECT_EQ(purchases, std::vector<std::string>{"FCRE   123/57"});
}

// A paper without movements shows its header and an empty list with the
// status-line note.
TEST_P(PaydocsScreens, APaperWithoutMovementsStillShowsItsHeader) {
  std::string type = "PAGO   ", number = voucherNumber14(40);
  int issuer = 1001;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(dynamic_cast<WVerDocuForm*>(w)->grid()->rowCount(), 0);
    EXPECT_EQ(fieldText(w, "OpFiImport"), "300.00");
    EXPECT_EQ(messages().lastStatus(), nax::screens::kEmptyListText);
    key(w, Qt::Key_Escape);
  });
  WVerDocu(type, number, issuer);
}

NAX_DB_TEST_SUITE(PaydocsScreens);

// The demo world: its deletable movement.
class DemoRoad : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    loadDemo(30, Date::ymd(2025, 3, 10));
    ASSERT_EQ(db().commit(), db::kOk);
  }
};

// The member's receipt that came with a cheque booked against an order:
// its deletable movement goes, and the order with it.
TEST_P(DemoRoad, TheDemoDeletableMovementGoesWithItsOrder) {
  auto& q = db().stmt("T:deletable", "SELECT OpFiAsocTi, OpFiAsocNr, OpFiAsocEm FROM OFMOV WHERE OpFiStatus = ? "
                                     "AND OpFiAsocEm = ?");
  ASSERT_EQ(q.exec(kDeletable, 1001), db::kOk);
  std::string type = common::fixedWidth(q.s(0), 7), number = q.s(1);
  int account = q.num(2);
  q.close();
  messages().queueAnswer(true);
  whenModal([&](QWidget* w) {
    auto* g = dynamic_cast<WVerDoc2Form*>(w)->grid();
    ASSERT_EQ(g->rowCount(), 1);
    clickButton(w, QStringLiteral("Eliminar"));
    EXPECT_EQ(g->rowCount(), 0);
    key(w, Qt::Key_Escape);
  });
  PverDoc2015(type, number, account);
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"Eliminación Realizada"});
  EXPECT_EQ(road::checkRoadConsistency(db()), std::vector<std::string>{});
}

NAX_DB_TEST_SUITE(DemoRoad);

}  // namespace
