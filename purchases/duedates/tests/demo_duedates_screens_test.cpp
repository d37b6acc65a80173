// The purchase due dates over the demo world, as a newcomer takes them:
// ADMIN splits an instalment of FC 3301 and the totals stay, the
// instalment in a payment order stays where it is, CAJERA is refused, and
// the payment PAGO 901 lists what it paid and opens its cheque.
#include <gtest/gtest.h>

#include <QPushButton>

#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/option_grid.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "purchases/duedates/screens/duedates_screens.h"
#include "road/testing/fixtures.h"

namespace nax::purchases::duedates::screens {
namespace {

using namespace nax::screens;
using namespace nax::screens::testing;

const Date kToday = Date::ymd(2025, 3, 10);
constexpr int kSupplier = 502;

class DemoPurchaseDueDates : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    loadDemo(12, kToday);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void loggedOn(int user) {
    run("DELETE FROM LOGIN WHERE LogiWkSt = ?", nax::testing::kTestStation);
    road::makeStation(db(), nax::testing::kTestStation, user);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  static QPushButton* modifyButton(QWidget* w) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->toolTip() == QStringLiteral("1=Modificar Vencimiento") ||
          b->toolTip() == QStringLiteral("Modificar Vencimiento"))
        return b;
    return nullptr;
  }
  // Splits the current instalment in `first` and the rest, a week and a
  // month after its date.
  static void splitCurrent(QWidget* w, Grid* g, const Decimal& first) {
    const Date due = std::get<Date>(g->cell(g->currentRow(), 2));
    const Decimal amount = cellDecimal(g->cell(g->currentRow(), 5));
    whenModal([&](QWidget* d) {
      d->findChild<DateField*>(QStringLiteral("Fch"))->setValue(due.addDays(7));
      d->findChild<DecimalField*>(QStringLiteral("Monto"))->setValue(first);
      d->findChild<DateField*>(QStringLiteral("Fch2"))->setValue(due.addMonths(1).addDays(3));
      d->findChild<DecimalField*>(QStringLiteral("Monto2"))->setValue(amount - first);
      EXPECT_TRUE(clickButton(d, "Confirmar"));
    });
    modifyButton(w)->click();
  }
};

TEST_P(DemoPurchaseDueDates, ANewcomersRoundOfTheInvoiceAndItsPayment) {
  loggedOn(1);  // ADMIN
  whenModal([&](QWidget* w) {
    Grid* g = w->findChild<OptionGrid*>();
    ASSERT_EQ(g->rowCount(), 4);
    const Decimal amount = g->total(5), paid = g->total(6);
    EXPECT_EQ(paid, Decimal(300));
    ASSERT_TRUE(modifyButton(w)->isEnabled());
    g->setCurrentRow(1);  // the first instalment, after the payment's row
    splitCurrent(w, g, Decimal(500));
    EXPECT_TRUE(messages().texts("exclaim").empty());
    ASSERT_EQ(g->rowCount(), 5);
    EXPECT_EQ(g->total(5), amount);
    EXPECT_EQ(g->total(6), paid);

    // The second instalment, due before the split's later row, is in a
    // payment order: it stays.
    g->setCurrentRow(2);
    ASSERT_EQ(std::get<Date>(g->cell(2, 2)), kToday.addDays(-18).addMonths(2));
    splitCurrent(w, g, Decimal(100));
    EXPECT_EQ(messages().texts("exclaim").back(),
              "El Vencimiento no pudo ser Modificado, existen Comprobantes Asociados");
    EXPECT_EQ(g->rowCount(), 5);
    EXPECT_EQ(g->total(5), amount);
    key(w, Qt::Key_Escape);
  });
  WcVerVenc("FC", 3301, kSupplier);

  // What the payment paid, and its cheque.
  whenModal([&](QWidget* w) {
    Grid* g = w->findChild<Grid*>();
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(messages().lastStatus(), "Indefinido");
    bool papers = false;
    whenModal([&](QWidget* d) {
      papers = true;
      EXPECT_EQ(d->objectName(), QStringLiteral("WVerDoc2"));
      Grid* movements = d->findChild<Grid*>();
      ASSERT_NE(movements, nullptr);
      EXPECT_EQ(movements->rowCount(), 1);
      key(d, Qt::Key_Escape);
    });
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->toolTip() == QStringLiteral("Ver Documento")) b->click();
    EXPECT_TRUE(papers);
    key(w, Qt::Key_Escape);
  });
  WcVerVAf("PAGO", 901, kSupplier);

  // CAJERA does not hold the right.
  loggedOn(2);
  messages().clear();
  whenModal([&](QWidget* w) {
    EXPECT_FALSE(modifyButton(w)->isEnabled());
    static_cast<Form*>(w)->trigger(Form::Command::Confirm);
    EXPECT_EQ(messages().texts("exclaim"),
              std::vector<std::string>{"El Usuario no tiene permiso para poder modificar los vencimientos"});
    key(w, Qt::Key_Escape);
  });
  WcVerVenc("FC", 3301, kSupplier);
}

NAX_DB_TEST_SUITE(DemoPurchaseDueDates);

}  // namespace
}  // namespace nax::purchases::duedates::screens
