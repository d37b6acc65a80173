// The due-date panels and the modification dialog driven as a user would,
// on the offscreen platform over a real database: the grid reloads with
// the split or merged rows, a user without the right is refused, and the
// affected panel of a credit note lists what it paid.
#include "sales/duedates/screens/duedates_screens.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "platform/screens/fields.h"
#include "platform/screens/grid.h"
#include "platform/screens/testing/gui_test.h"
#include "sales/duedates/tests/duedates_fixture.h"

namespace nax::sales::duedates::screens {
namespace {

using namespace nax::sales::duedates::testing;
using namespace nax::screens;
using namespace nax::screens::testing;

class DueDateScreens : public DueDatesTest {
 protected:
  void SetUp() override {
    DueDatesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (?, ?)", 0, "Cooperativa Nax de Consumo");
    run("INSERT INTO PERFIL (PlazCod, PlazDesc) VALUES (?, ?)", 3, "3 cuotas");
    account = road::makeMember(db(), {.name = "PEREZ, MARIA"});
    sale = road::postSale(db(), {.account = account, .date = Date::ymd(2024, 1, 10), .total = Decimal(300),
                                 .instalments = 3});
  }
  void entitled(int user) {
    loggedOn(user);
    grant(user, kDueDateMenu, kDueDateOption);
    grant(user, 98, 20);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  static Grid* gridOf(QWidget* w) { return w->findChild<Grid*>(); }
  template <class F>
  static F* field(QWidget* w, const char* name) {
    F* f = w->findChild<F*>(QString::fromLatin1(name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  static Decimal amountAt(Grid* g, int row) { return cellDecimal(g->cell(row, 4)); }

  int account = 0;
  road::Sale sale;
};

// Split the second instalment of 100 in 60 and 40: the panel reads the rows
// again and shows four instalments whose amounts still add up to 300.
TEST_P(DueDateScreens, SplitReloadsTheGridWithBothRows) {
  entitled(3);
  std::string type = sale.key.type;
  int number = sale.key.number;
  whenModal([&](QWidget* w) {
    Grid* g = gridOf(w);
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(messages().lastStatus(), "3 cuotas");
    saveScreenshot(w, "wvervenc");
    key(w, Qt::Key_F8);
    ASSERT_EQ(g->currentRow(), 1);
    whenModal([&](QWidget* d) {
      // Both type fields start with the instalment's type.
      EXPECT_EQ(field<TextField>(d, "Vtip")->value(), "J R");
      EXPECT_EQ(field<TextField>(d, "Vtip2")->value(), "J R");
      field<DateField>(d, "Fch")->setValue(Date::ymd(2024, 4, 15));
      field<DecimalField>(d, "Monto")->setValue(Decimal(60));
      field<DateField>(d, "Fch2")->setValue(Date::ymd(2024, 5, 15));
      field<DecimalField>(d, "Monto2")->setValue(Decimal(40));
      saveScreenshot(d, "wmodivto");
      EXPECT_TRUE(clickButton(d, "Confirmar"));
    });
    key(w, Qt::Key_Return);
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(std::get<Date>(g->cell(2, 1)), Date::ymd(2024, 4, 15));
    EXPECT_EQ(amountAt(g, 2), Decimal(60));
    EXPECT_EQ(std::get<Date>(g->cell(3, 1)), Date::ymd(2024, 5, 15));
    EXPECT_EQ(amountAt(g, 3), Decimal(40));
    EXPECT_EQ(g->total(4), Decimal(300));
    key(w, Qt::Key_Escape);
  });
  WVerVenc(type, number);
  EXPECT_EQ(type, sale.key.type);
  EXPECT_EQ(number, sale.key.number);
  EXPECT_EQ(messages().lastStatus(), "");
}

// Moving the first instalment onto the second one's date merges them;
// leaving the last field with Enter confirms.
TEST_P(DueDateScreens, MoveOntoAnotherInstalmentMergesInTheGrid) {
  entitled(3);
  std::string type = sale.key.type;
  int number = sale.key.number;
  whenModal([&](QWidget* w) {
    Grid* g = gridOf(w);
    whenModal([&](QWidget* d) {
      field<DateField>(d, "Fch")->setValue(sale.dueDates[1]);
      field<DecimalField>(d, "Monto")->setValue(Decimal(100));
      // A type typed over and left comes back as the instalment's type when
      // the field takes the focus again.
      TextField* vtip = field<TextField>(d, "Vtip");
      vtip->setFocus();
      vtip->setValue("XXX");
      field<DecimalField>(d, "Monto")->setFocus();
      vtip->setFocus();
      EXPECT_EQ(vtip->value(), "J R");
      field<DecimalField>(d, "Monto2")->setFocus();
      key(d, Qt::Key_Return);
    });
    EXPECT_TRUE(w->findChild<QPushButton*>() != nullptr);
    key(w, Qt::Key_Return);
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(std::get<Date>(g->cell(0, 1)), sale.dueDates[1]);
    EXPECT_EQ(amountAt(g, 0), Decimal(200));
    key(w, Qt::Key_Escape);
  });
  WVerVenc(type, number);
  EXPECT_EQ(sums(sale.key).amount, Decimal(300));
}

// Another station removed the instalment while the dialog was open: the
// dialog says nothing was written, and the panel shows the rows as they
// now stand.
TEST_P(DueDateScreens, InstalmentRemovedMeanwhileIsTold) {
  entitled(3);
  std::string type = sale.key.type;
  int number = sale.key.number;
  whenModal([&](QWidget* w) {
    whenModal([&](QWidget* d) {
      field<DateField>(d, "Fch")->setValue(Date::ymd(2024, 6, 30));
      field<DecimalField>(d, "Monto")->setValue(Decimal(100));
      auto other = openStation("OTRO01");
      {
        ScopedSession s(other->session);
        auto& st = other->conn->stmt("T:del", "DELETE FROM VENCIM WHERE DocuTip = ? AND DocuNro = ? AND DocuFchVto = ?");
        ASSERT_EQ(st.exec(sale.key.type, sale.key.number, sale.dueDates[0]), db::kOk);
        ASSERT_EQ(other->conn->commit(), db::kOk);
      }
      EXPECT_TRUE(clickButton(d, "Confirmar"));
    });
    key(w, Qt::Key_Return);
    EXPECT_TRUE(messages().saw("ya no existe"));
    EXPECT_EQ(gridOf(w)->rowCount(), 2);
    key(w, Qt::Key_Escape);
  });
  WVerVenc(type, number);
  EXPECT_EQ(sums(sale.key).amount, Decimal(200));
}

// debug tells the current instalment's reference and number; visualizar
// opens the papers of the payment on the current row, and nothing for a
// row without papers.
TEST_P(DueDateScreens, DebugAndVisualizar) {
  entitled(3);
  road::DocKey pay = road::payInstalments(db(), sale, Decimal(100), Date::ymd(2024, 1, 31));
  road::payWithPaper(db(), pay, account, {.amount = Decimal(100), .drawn = Date::ymd(2024, 1, 31)});
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = sale.key.type;
  int number = sale.key.number;
  whenModal([&](QWidget* w) {
    Grid* g = gridOf(w);
    ASSERT_EQ(g->rowCount(), 4);
    key(w, Qt::Key_Home, Qt::ControlModifier);
    key(w, Qt::Key_F8);
    key(w, Qt::Key_F8);
    key(w, Qt::Key_F12);
    EXPECT_EQ(messages().texts("exclaim").back(), "2/3  2");

    QPushButton* view = nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->toolTip() == QStringLiteral("visualizar")) view = b;
    ASSERT_NE(view, nullptr);
    key(w, Qt::Key_Home, Qt::ControlModifier);
    view->click();  // the invoice's own row: no papers, nothing opens
    key(w, Qt::Key_F8);
    ASSERT_EQ(g->text(g->currentRow(), 2), "PAGO");
    bool opened = false;
    whenModal([&](QWidget* papers) {
      opened = true;
      EXPECT_EQ(papers->objectName(), QStringLiteral("WVerDoc2"));
      key(papers, Qt::Key_Escape);
    });
    view->click();
    EXPECT_TRUE(opened);
    key(w, Qt::Key_Escape);
  });
  WVerVenc(type, number);
}

// A user without the panels' right finds Modificar disabled and Enter
// refused; one who holds it but not the dialog's right sees the dialog's
// refusal and nothing opens. The summary opens for either.
TEST_P(DueDateScreens, UsersWithoutTheRightAreRefused) {
  loggedOn(2);
  grant(4, kDueDateMenu, kDueDateOption);
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = sale.key.type;
  int number = sale.key.number;
  whenModal([&](QWidget* w) {
    QPushButton* modify = nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->toolTip() == QStringLiteral("Modificar Vencimiento")) modify = b;
    ASSERT_NE(modify, nullptr);
    EXPECT_FALSE(modify->isEnabled());
    key(w, Qt::Key_Return);
    EXPECT_TRUE(messages().saw("No tiene permiso para modificar Vencimientos"));
    // The summary is open to every user: it shows the document's figures,
    // closes with Esc and leaves the grid as it was.
    bool summary = false;
    whenModal([&](QWidget* d) {
      summary = true;
      EXPECT_EQ(d->objectName(), QStringLiteral("wvresumen"));
      EXPECT_EQ(d->windowTitle(), QStringLiteral("Resumen del Comprobante"));
      EXPECT_EQ(cellDecimal(field<ValueField>(d, "DocuTotal")->value()), Decimal(300));
      EXPECT_EQ(std::get<long long>(field<ValueField>(d, "Cuotas")->value()), 3);
      EXPECT_EQ(std::get<Date>(field<ValueField>(d, "ProxVto")->value()), sale.dueDates[0]);
      EXPECT_EQ(field<ValueField>(d, "Nom_deudor")->text(), QStringLiteral("PEREZ, MARIA"));
      saveScreenshot(d, "wvresumen");
      key(d, Qt::Key_Escape);
    });
    key(w, Qt::Key_F11);
    EXPECT_TRUE(summary);
    EXPECT_FALSE(messages().saw("Función no disponible en esta versión"));
    EXPECT_EQ(gridOf(w)->rowCount(), 3);
    key(w, Qt::Key_Escape);
  });
  WVerVenc(type, number);
  EXPECT_EQ(type, sale.key.type);
  EXPECT_EQ(number, sale.key.number);

  // The panels' right without the dialog's: the dialog refuses before it
  // shows anything.
  road::makeStation(db(), "OTRO01", 4);
  messages().clear();
  run("UPDATE LOGIN SET WkstUsua = ? WHERE LogiWkSt = ?", 4, nax::testing::kTestStation);
  ASSERT_EQ(db().commit(), db::kOk);
  whenModal([&](QWidget* w) {
    key(w, Qt::Key_Return);
    EXPECT_TRUE(messages().saw("No tiene Permiso para modificar Vencimientos"));
    EXPECT_EQ(gridOf(w)->rowCount(), 3);
    key(w, Qt::Key_Escape);
  });
  WVerVenc(type, number);
  EXPECT_EQ(sums(sale.key).amount, Decimal(300));
}

// A key without rows, also the blank key that a caller without a current
// row passes: an entitled user's Enter and Modificar are refused by the
// kind rule and open no dialog; the summary says there is no document.
TEST_P(DueDateScreens, KeyWithoutRowsOpensNoDialog) {
  entitled(3);
  struct Case {
    std::string type;
    int number;
  } cases[] = {{sale.key.type, 999999}, {"", 0}};
  for (Case& c : cases) {
    SCOPED_TRACE("'" + c.type + "'");
    messages().clear();
    whenModal([&](QWidget* w) {
      EXPECT_EQ(gridOf(w)->rowCount(), 0);
      EXPECT_EQ(messages().lastStatus(), "No hay registros que cumplan la condición");
      key(w, Qt::Key_Return);
      QPushButton* modify = nullptr;
      for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->toolTip() == QStringLiteral("Modificar Vencimiento")) modify = b;
      ASSERT_NE(modify, nullptr);
      modify->click();
      EXPECT_EQ(messages().texts("exclaim"),
                (std::vector<std::string>{"No se Permite Modificar        ", "No se Permite Modificar        "}));
      // The summary of a document that does not exist says so.
      whenModal([&](QWidget* d) {
        QLabel* none = d->findChild<QLabel*>(QStringLiteral("NoExiste"));
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->text(), QStringLiteral("No existe el comprobante"));
        EXPECT_TRUE(std::holds_alternative<db::Null>(field<ValueField>(d, "Cuotas")->value()));
        key(d, Qt::Key_Escape);
      });
      key(w, Qt::Key_F11);
      key(w, Qt::Key_Escape);
    });
    const std::string typeAsked = c.type;
    const int numberAsked = c.number;
    WVerVenc(c.type, c.number);
    EXPECT_EQ(c.type, typeAsked);
    EXPECT_EQ(c.number, numberAsked);
  }
}

// The affected panel of a credit note lists the instalments it paid under
// the invoice, with the credit note's customer; those rows are of another
// kind and are not modified from here.
TEST_P(DueDateScreens, AffectedPanelOfACreditNote) {
  entitled(3);
  road::DocKey nc = road::postCreditNote(db(), sale, Decimal(150), Date::ymd(2024, 2, 1));
  ASSERT_EQ(db().commit(), db::kOk);
  std::string type = nc.type;
  int number = nc.number;
  whenModal([&](QWidget* w) {
    Grid* g = gridOf(w);
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->text(0, 2), "FCCRTA");
    EXPECT_EQ(cellDecimal(g->cell(0, 5)) + cellDecimal(g->cell(1, 5)), Decimal(150));
    EXPECT_EQ(g->total(5), Decimal(150));
    EXPECT_EQ(messages().lastStatus(), "3 cuotas");
    saveScreenshot(w, "wvervafc");
    key(w, Qt::Key_Return);
    EXPECT_TRUE(messages().saw("No se Permite Modificar NCCRTA "));
    key(w, Qt::Key_Escape);
  });
  WVerVAfc(type, number);

  // A payment of nothing: an empty grid says so.
  std::string none = "PAGO   ";
  int zero = 424242;
  whenModal([&](QWidget* w) {
    EXPECT_EQ(gridOf(w)->rowCount(), 0);
    EXPECT_EQ(messages().lastStatus(), "No hay registros que cumplan la condición");
    key(w, Qt::Key_Return);
    EXPECT_TRUE(messages().saw("No se Permite Modificar PAGO   "));
    key(w, Qt::Key_Escape);
  });
  WVerVAfc(none, zero);
}

NAX_DB_TEST_SUITE(DueDateScreens);

}  // namespace
}  // namespace nax::sales::duedates::screens
