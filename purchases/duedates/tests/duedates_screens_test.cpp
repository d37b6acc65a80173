// The purchase due-date viewers and the change panel driven as a user
// would, on the offscreen platform over a real database: the right decides
// every route, the ownership rules refuse the rows of other documents, a
// split shows in the grid with the totals unchanged, and of two stations
// splitting one instalment only one change is written.
#include "purchases/duedates/screens/duedates_screens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/option_grid.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"

namespace nax::purchases::duedates::screens {
namespace {

using namespace nax::screens;
using namespace nax::screens::testing;

const Date kIssue = Date::ymd(2024, 1, 10);
const Date kFirst = Date::ymd(2024, 2, 10), kSecond = Date::ymd(2024, 3, 10), kThird = Date::ymd(2024, 4, 10);
const Date kPaid = Date::ymd(2024, 2, 5);

class PurchaseDueDateScreens : public nax::testing::DbTest {
 protected:
  // Invoice FC 7 of supplier 3: three instalments of 100.00 (the third
  // from its order ORDC 1) and 40.00 paid by PAGO 57, whose row has a
  // profile without a PERFIL row.
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    run("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (0, 'Cooperativa Nax de Consumo')");
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (3, 'ALMACEN DEL NORTE')");
    run("INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES ('FC', 'Factura')");
    run("INSERT INTO PERFIL (PlazCod, PlazDesc) VALUES (5, '3 cuotas')");
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm) VALUES ('FC', 7, 3, ?)", kIssue);
    row(kFirst, "FC", 7, "100", "0", 5);
    row(kSecond, "FC", 7, "100", "0", 5);
    row(kThird, "ORDC", 1, "100", "0", 5);
    row(kPaid, "PAGO", 57, "0", "40", 9, "   ");
    run("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES (?, 12, 1)", nax::testing::kTestStation);
    run("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (2150, 10, 'WcVerVenc')");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void row(const Date& due, const char* asoTip, int asoNr, const char* amount, const char* paid, int profile,
           const char* kind = "CRE") {
    run("INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
        "CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) "
        "VALUES ('FC', 7, 3, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)",
        due, asoTip, asoNr, kind, Decimal(amount), Decimal(paid), profile);
  }
  void entitled() {
    run("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (2150, 12, 10)");
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // The rows of FC 7 as (due date, amount), in key order.
  std::vector<std::pair<Date, Decimal>> stored(db::Connection* from = nullptr) {
    auto& q = (from ? *from : db()).stmt(
        "T:stored", "SELECT CDocuFchVt, CDocuMonto FROM CVENCI WHERE CDocuTip = 'FC' AND CDocuNro = 7 "
                    "ORDER BY CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo");
    std::vector<std::pair<Date, Decimal>> out;
    for (int rc = q.tryExec(); rc == db::kOk; rc = q.next()) out.emplace_back(q.date(0), q.d(1));
    q.close();
    return out;
  }
  static OptionGrid* optionsOf(QWidget* w) { return w->findChild<OptionGrid*>(); }
  static Grid* gridOf(QWidget* w) { return w->findChild<Grid*>(); }
  static QPushButton* buttonTipped(QWidget* w, const char* tip) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->toolTip() == QString::fromUtf8(tip)) return b;
    return nullptr;
  }
  static QAction* menuEntry(Form* f, const char* caption) {
    for (QAction* a : f->menu(Form::Menu::Acciones)->actions())
      if (a->text() == QString::fromUtf8(caption)) return a;
    return nullptr;
  }
  // Puts the cursor on the grid row of that due date.
  static void onRow(Grid* g, const Date& due, int dueColumn) {
    for (int r = 0; r < g->rowCount(); ++r)
      if (std::get<Date>(g->cell(r, dueColumn)) == due) return g->setCurrentRow(r);
    ADD_FAILURE() << "no row due " << due.dmy();
  }
  // Fills the change panel with a split of 60.00 and 40.00 and confirms.
  static void split(QWidget* d, const Date& a, const Date& b) {
    d->findChild<DateField*>(QStringLiteral("Fch"))->setValue(a);
    d->findChild<DecimalField*>(QStringLiteral("Monto"))->setValue(Decimal(60));
    d->findChild<DateField*>(QStringLiteral("Fch2"))->setValue(b);
    d->findChild<DecimalField*>(QStringLiteral("Monto2"))->setValue(Decimal(40));
    EXPECT_TRUE(clickButton(d, "Confirmar"));
  }
};

// Without the right Modificar is disabled, and every route to the change
// answers the same refusal and reads nothing again: the "1" typed stays.
TEST_P(PurchaseDueDateScreens, WithoutTheRightEveryRouteIsRefused) {
  whenModal([&](QWidget* w) {
    auto* form = static_cast<Form*>(w);
    OptionGrid* g = optionsOf(w);
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->text(0, 3), "PAGO");  // the payment's row falls first
    QPushButton* modify = buttonTipped(w, "1=Modificar Vencimiento");
    ASSERT_NE(modify, nullptr);
    EXPECT_FALSE(modify->isEnabled());
    g->setFocus();
    g->setCurrentRow(1);
    typeText(w, QStringLiteral("1"));
    ASSERT_EQ(g->option(1), "1");
    const std::vector<std::function<void()>> routes = {
        [&] { menuEntry(form, "Modificar")->trigger(); },
        [&] { form->trigger(Form::Command::Confirm); },
        [&] { form->button(Form::Button::Confirm)->click(); },
        [&] { key(w, Qt::Key_Return); },  // the cursor stands in the option column
        [&] { emit g->doubleClicked(g->model()->index(1, 2)); },
    };
    for (const auto& route : routes) {
      messages().clear();
      route();
      EXPECT_EQ(messages().texts("exclaim"),
                std::vector<std::string>{"El Usuario no tiene permiso para poder modificar los vencimientos"});
      EXPECT_EQ(g->option(1), "1") << "the grid was not read again";
    }
    key(w, Qt::Key_Escape);
  });
  WcVerVenc("FC", 7, 3);
}

// With the right: "1" on the payment's row names its type and reads the
// grid again; Modificar on it is refused as another document's row; an
// unknown letter is told; "1" on the order's row opens the panel on its key.
TEST_P(PurchaseDueDateScreens, TheOwnershipRuleOfTheDocumentsViewer) {
  entitled();
  whenModal([&](QWidget* w) {
    OptionGrid* g = optionsOf(w);
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(std::get<Date>(g->cell(0, 2)), kPaid);
    g->setFocus();
    typeText(w, QStringLiteral("1"));
    key(w, Qt::Key_Return);
    EXPECT_TRUE(messages().saw("No se Permite Modificar PAGO   "));
    EXPECT_EQ(g->option(0), "") << "read again";
    buttonTipped(w, "1=Modificar Vencimiento")->click();
    EXPECT_EQ(messages().texts("exclaim").back(), "No se Permite Modificar Vencimiento de Comprobante Asociado");

    typeText(w, QStringLiteral("x"));
    key(w, Qt::Key_Return);
    EXPECT_EQ(messages().texts("exclaim").back(), "Opción Desconocida");

    onRow(g, kThird, 2);
    typeText(w, QStringLiteral("1"));
    bool opened = false;
    whenModal([&](QWidget* d) {
      opened = true;
      EXPECT_EQ(d->windowTitle(), QStringLiteral("Modificar Vto Compras"));
      EXPECT_EQ(d->findChild<TextField*>(QStringLiteral("Vtip"))->value(), "CRE");
      key(d, Qt::Key_Escape);
    });
    key(w, Qt::Key_Return);
    EXPECT_TRUE(opened);
    EXPECT_EQ(g->currentRow(), 0);
    key(w, Qt::Key_Escape);
  });
  WcVerVenc("FC", 7, 3);
  EXPECT_EQ(stored().size(), 4u);
}

// Modificar splits the second instalment in 60.00 and 40.00: the grid
// shows both new rows and the totals stay as they were.
TEST_P(PurchaseDueDateScreens, ASplitShowsWithTheTotalsUnchanged) {
  entitled();
  whenModal([&](QWidget* w) {
    OptionGrid* g = optionsOf(w);
    EXPECT_EQ(g->total(5), Decimal(300));
    EXPECT_EQ(g->total(6), Decimal(40));
    onRow(g, kSecond, 2);
    whenModal([&](QWidget* d) {
      saveScreenshot(d, "wcmodvto");
      split(d, Date::ymd(2024, 3, 20), Date::ymd(2024, 5, 20));
    });
    buttonTipped(w, "1=Modificar Vencimiento")->click();
    ASSERT_EQ(g->rowCount(), 5);
    EXPECT_EQ(g->total(5), Decimal(300));
    EXPECT_EQ(g->total(6), Decimal(40));
    EXPECT_EQ(g->currentRow(), 0);
    saveScreenshot(w, "wcvervenc");
    key(w, Qt::Key_Escape);
  });
  WcVerVenc("FC", 7, 3);
  EXPECT_EQ(stored(), (std::vector<std::pair<Date, Decimal>>{{kPaid, Decimal(0)},
                                                             {kFirst, Decimal(100)},
                                                             {Date::ymd(2024, 3, 20), Decimal(60)},
                                                             {kThird, Decimal(100)},
                                                             {Date::ymd(2024, 5, 20), Decimal(40)}}));
}

// Two stations split the same instalment. The other one holds the rows
// and has written its split when this station confirms: this one waits,
// in silence, until the other commits, then finds the instalment gone and
// says so; only one change stands.
TEST_P(PurchaseDueDateScreens, TwoStationsSplittingOneInstalmentWriteOneChange) {
  entitled();
  auto other = openStation("OTRO01");
  db::Connection& desk = *other->conn;
  whenModal([&](QWidget* w) {
    onRow(optionsOf(w), kFirst, 2);
    whenModal([&](QWidget* d) {
      auto& lock = desk.stmt("T:lock",
                             "SELECT CDocuMonto FROM CVENCI WHERE CDocuTip = 'FC' AND CDocuNro = 7 AND Nro_acreed = 3 "
                             "FOR UPDATE");
      EXPECT_EQ(lock.tryExec(), db::kOk);
      lock.close();
      EXPECT_EQ(desk.stmt("T:del", "DELETE FROM CVENCI WHERE CDocuTip = 'FC' AND CDocuFchVt = ?").tryExec(kFirst),
                db::kOk);
      auto& ins = desk.stmt("T:ins",
                            "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, "
                            "CVencTipo, CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) "
                            "VALUES ('FC', 7, 3, ?, 'FC', 7, 'CRE', 50, 0, 5, 0, 0, 0)");
      EXPECT_EQ(ins.tryExec(Date::ymd(2024, 2, 15)), db::kOk);
      EXPECT_EQ(ins.tryExec(Date::ymd(2024, 2, 25)), db::kOk);
      std::thread commitLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        desk.commit();
      });
      split(d, Date::ymd(2024, 2, 20), Date::ymd(2024, 6, 20));
      commitLater.join();
    });
    buttonTipped(w, "1=Modificar Vencimiento")->click();
    EXPECT_TRUE(messages().saw("ya no existe"));
    EXPECT_EQ(optionsOf(w)->rowCount(), 5);
    key(w, Qt::Key_Escape);
  });
  WcVerVenc("FC", 7, 3);
  EXPECT_EQ(stored(), (std::vector<std::pair<Date, Decimal>>{{kPaid, Decimal(0)},
                                                             {Date::ymd(2024, 2, 15), Decimal(50)},
                                                             {Date::ymd(2024, 2, 25), Decimal(50)},
                                                             {kSecond, Decimal(100)},
                                                             {kThird, Decimal(100)}}));
}

// The payment's viewer lists the row it paid, told "Indefinido" for a
// profile without a PERFIL row; its rows are of another kind than the
// payment and Modificar refuses them with the payment's type; Ver
// Documento opens nothing for a payment without papers.
TEST_P(PurchaseDueDateScreens, WhatAPaymentPaid) {
  entitled();
  whenModal([&](QWidget* w) {
    Grid* g = gridOf(w);
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->text(0, 2), "FC");
    EXPECT_EQ(g->total(5), Decimal(40));
    EXPECT_EQ(messages().lastStatus(), "Indefinido");
    EXPECT_TRUE(buttonTipped(w, "Modificar Vencimiento")->isEnabled());
    buttonTipped(w, "Modificar Vencimiento")->click();
    EXPECT_EQ(messages().texts("exclaim").back(), "No se Permite Modificar PAGO   ");
    buttonTipped(w, "Ver Documento")->click();
    key(w, Qt::Key_Return);
    EXPECT_EQ(g->rowCount(), 1);
    saveScreenshot(w, "wcvervaf");
    key(w, Qt::Key_Escape);
  });
  WcVerVAf("PAGO", 57, 3);
}

// The change panel opened by name tests the right itself and shows nothing
// to a user who does not hold it: the call returns at once.
TEST_P(PurchaseDueDateScreens, TheChangePanelTestsTheRightItself) {
  WcModVto("FC", 7, 3, kFirst, "FC", 7, "CRE");
  EXPECT_EQ(messages().texts("exclaim"),
            std::vector<std::string>{"El Usuario no tiene permiso para poder modificar los vencimientos"});
  EXPECT_EQ(stored().size(), 4u);
}

NAX_DB_TEST_SUITE(PurchaseDueDateScreens);

}  // namespace
}  // namespace nax::purchases::duedates::screens
