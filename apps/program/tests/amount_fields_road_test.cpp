// The amount and quantity fields of the demo's panels, typed as a person
// types them and left with Enter: each takes the largest value its column
// (or its narrower picture) holds and refuses one digit more where it is
// typed, in the field's words, with nothing written. A quantity past its
// column once reached the write, whose refusal ("El valor no cabe en la
// columna CDocuCanti DECIMAL(11,3)") ended the program. A mistyped number
// (a letter, an exponent, an "O" for a zero, one decimal too many) is
// refused whole, never stored as what is left of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <optional>

#include "apps/program/tests/demo_folder.h"
#include "kernel/array.h"
#include "platform/print/testing/test_capture.h"
#include "platform/screens/fields.h"
#include "platform/screens/grid.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "purchases/assembly/invoice_assembly.h"
#include "purchases/assembly/screens/assembly_screens.h"
#include "purchases/duedates/screens/duedates_screens.h"
#include "platform/screens/form.h"
#include "prices/screens/price_screens.h"
#include "products/families/screens/families_screens.h"
#include "purchases/invoicepanel/screens/invoicepanel_screens.h"
#include "retention/screens/retention_screens.h"
#include "sales/duedates/screens/duedates_screens.h"
#include "terminal/screens/terminal_screens.h"

namespace nax::program {
namespace {

using namespace screens::testing;
using screens::DecimalField;

class AmountFieldsRoad : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    demo_.emplace(db(), "naxfields_", 20);
    ASSERT_EQ(db().commit(), db::kOk);
    demo_->openAsStation(db(), "DEMO03");
  }
  void TearDown() override {
    demo_.reset();
    DbTest::TearDown();
  }
  // What the panels write, summed: a refused value changes none of it.
  std::string written() {
    std::string all;
    for (const char* sql : {"SELECT COUNT(*), SUM(CDocuCanti), SUM(CPrecio) FROM CDOCUL",
                            "SELECT COUNT(*), SUM(CDocuDto1), SUM(CDocuTotal) FROM CDOCUM",
                            "SELECT COUNT(*), SUM(CDocuMonto), 0 FROM CVENCI",
                            "SELECT COUNT(*), SUM(DocuMonto), 0 FROM VENCIM",
                            "SELECT COUNT(*), SUM(Precio_lis), 0 FROM FECHAP",
                            "SELECT COUNT(*), SUM(DeudWindMN), SUM(DeudAdeuCa) FROM DEUDOR",
                            "SELECT COUNT(*), SUM(FamiPct), 0 FROM FAMILI"}) {
      auto& q = db().stmt(sql, sql);
      EXPECT_EQ(q.tryExec(), db::kOk) << sql;
      all += std::to_string(q.i(0)) + "|" + q.d(1).str() + "|" + q.d(2).str() + "|";
      q.close();
    }
    return all;
  }
  long long first(const std::string& sql) {
    auto& q = db().stmt(sql, sql);
    const long long v = q.tryExec() == db::kOk ? q.i(0) : -1;
    q.close();
    return v;
  }
  Date date(const std::string& sql) {
    auto& q = db().stmt(sql, sql);
    const Date d = q.tryExec() == db::kOk ? q.date(0) : Date();
    q.close();
    return d;
  }

  std::optional<testing::DemoFolder> demo_;
  print::testing::TestCapture capture_;
};

// Types `typed` into the window's field `name` (or, for a grid of that
// name, into the cell of `column` in its first row) and leaves it with
// Enter; the window is left open.
void typeAndLeave(QWidget* w, const char* name, int column, const char* typed) {
  QWidget* target = nullptr;
  for (QWidget* c : w->findChildren<QWidget*>(QString::fromUtf8(name))) target = c;
  ASSERT_NE(target, nullptr) << name;
  QWidget* field = target;
  if (column >= 0) {
    auto* grid = dynamic_cast<screens::Grid*>(target);
    ASSERT_NE(grid, nullptr) << name;
    ASSERT_GT(grid->rowCount(), 0) << name;
    const QModelIndex at = grid->model()->index(0, column);
    grid->setFocus();
    grid->setCurrentIndex(at);
    grid->edit(at);
    field = QApplication::focusWidget();
    ASSERT_NE(dynamic_cast<DecimalField*>(field), nullptr) << name << ": the column edits in an amount field";
  }
  auto* line = dynamic_cast<QLineEdit*>(field);
  ASSERT_NE(line, nullptr) << name;
  line->setFocus();
  line->selectAll();
  QTest::keyClicks(line, QString::fromUtf8(typed));
  QTest::keyClick(line, Qt::Key_Return);
}

// The demo's purchase invoice FCRE 4501 of supplier 502 in the panels
// that type its amounts: the line entry, the header, Bonificar on line 1,
// the size grid of line 1 and the due dates.
void openLineEntry() {
  std::string type = "FCRE";
  int number = 4501, supplier = 502, line = 0, step = 0;
  purchases::invoicepanel::screens::tfclin(type, number, supplier, line, "INS", step);
}
void openHeaderEntry() {
  std::string type = "FCRE";
  int number = 4501, supplier = 502;
  purchases::invoicepanel::screens::tfcre(type, number, supplier);
}
void openBonus() {
  std::string type = "FCRE";
  int number = 4501, supplier = 502, line = 1;
  purchases::invoicepanel::screens::wbonificar(type, number, supplier, line);
}
void openSizes() {
  Decimal master(60002000), quantity(6), price(250);
  std::string type = "FCRE";
  int number = 4501, supplier = 502, line = 1, vat = 2, last = 3;
  purchases::invoicepanel::screens::wcuadro(master, quantity, price, type, number, supplier, line, vat, last);
}
void openDueDates() {
  std::string type = "FCRE";
  int number = 4501, supplier = 502, code = 0;
  purchases::invoicepanel::screens::tvrkcvenci(type, number, supplier, code);
}

TEST_P(AmountFieldsRoad, EachFieldTakesWhatItsColumnHoldsAndRefusesTheRestWhereItIsTyped) {
  const Date instalment =
      date("SELECT DocuFchVto FROM VENCIM WHERE DocuTip = 'FCCRTA' AND DocuNro = 3 AND DocuAsoTip = 'FCCRTA' "
           "ORDER BY DocuFchVto");
  const Date purchaseInstalment =
      date("SELECT CDocuFchVt FROM CVENCI WHERE CDocuTip = 'FC' AND CDocuNro = 3301 AND CDocuAsoTi = 'ORDC'");
  ASSERT_FALSE(instalment.empty());
  ASSERT_FALSE(purchaseInstalment.empty());
  const std::function<void()> lineEntry = openLineEntry;
  const std::function<void()> headerEntry = openHeaderEntry;
  const std::function<void()> bonus = openBonus;
  const std::function<void()> sizes = openSizes;
  const std::function<void()> dueDates = openDueDates;
  const std::function<void()> chooser = [] {
    array list = xarray(900, purchases::assembly::kListColumns);
    int rows = 0, supplier = 504, number = 2102;
    purchases::assembly::parmafcre2("REMI", number, supplier, list, rows);
    std::string type = "REMI", processed;
    purchases::assembly::screens::WArmaFCRE(type, number, supplier, list, rows, processed);
  };
  const std::function<void()> salesMove = [&] {
    sales::duedates::screens::WModiVto("FCCRTA", 3, instalment, "FCCRTA", 3, "J R");
  };
  const std::function<void()> purchaseMove = [&] {
    purchases::duedates::screens::WcModVto("FC", 3301, 502, purchaseInstalment, "ORDC", 1, "CRE");
  };
  struct Case {
    const char* screen;
    const std::function<void()>* open;
    const char* field;  // a field's name, or a grid's
    int column;         // the grid's column; -1: a field
    const char* typed;
    const char* told;   // a part of the refusal; nullptr: taken
  } cases[] = {
      // The line's columns: CDocuCanti DECIMAL(11,3), CPrecio (13,4),
      // CDocuDescL (5,2), CDocuBoniL (6,2).
      {"tfclin", &lineEntry, "CDocuCanti", -1, "99999999999", "en Cantidad: \"99999999999\" no cabe (hasta 8 enteros"},
      {"tfclin", &lineEntry, "CDocuCanti", -1, "99999999.999", nullptr},
      {"tfclin", &lineEntry, "CPrecio", -1, "99999999999999", "en Precio: \"99999999999999\" no cabe (hasta 9"},
      {"tfclin", &lineEntry, "CPrecio", -1, "999999999.9999", nullptr},
      {"tfclin", &lineEntry, "CDocuDescL", -1, "1000", "en Desc.%: \"1000\" no cabe (hasta 3 enteros"},
      {"tfclin", &lineEntry, "CDocuDescL", -1, "999.99", nullptr},
      {"tfclin", &lineEntry, "CDocuBoniL", -1, "10000", "en Bonif.%: \"10000\" no cabe (hasta 4 enteros"},
      {"tfclin", &lineEntry, "CDocuBoniL", -1, "9999.99", nullptr},
      // The header's discounts, CDocuDto1 DECIMAL(5,2), no sign.
      {"tfcre", &headerEntry, "CDocuDto1", -1, "1000", "en Descuentos: \"1000\" no cabe (hasta 3 enteros"},
      {"tfcre", &headerEntry, "CDocuDto1", -1, "-1", "en Descuentos: \"-1\" no puede ser negativo"},
      {"tfcre", &headerEntry, "CDocuDto1", -1, "999.99", nullptr},
      // Bonificar: the bonus line's quantity.
      {"wbonificar", &bonus, "quantity", -1, "99999999999", "en Cantidad Bonificada: \"99999999999\" no cabe"},
      {"wbonificar", &bonus, "quantity", -1, "99999999.999", nullptr},
      // The size grid's quantities, the due dates' amounts (CVENCI
      // CDocuMonto DECIMAL(12,2)) and the chooser's "Facturar" (its picture
      // of 7 digits, no sign).
      {"wcuadro", &sizes, "variants", 0, "99999999999", "en Cantidad: \"99999999999\" no cabe (hasta 8 enteros"},
      {"wcuadro", &sizes, "variants", 0, "99999999.999", nullptr},
      {"tvrkcvenci", &dueDates, "dueDates", 1, "10000000000", "en Importe: \"10000000000\" no cabe (hasta 10"},
      {"tvrkcvenci", &dueDates, "dueDates", 1, "9999999999.99", nullptr},
      {"WArmaFCRE", &chooser, "lineas", 3, "10000000", "en Facturar: \"10000000\" no cabe (hasta 7 enteros"},
      {"WArmaFCRE", &chooser, "lineas", 3, "-1", "en Facturar: \"-1\" no puede ser negativo"},
      {"WArmaFCRE", &chooser, "lineas", 3, "9999999.999", nullptr},
      // A move or split of an instalment: its picture's 9 digits, within
      // the column's 10.
      {"WModiVto", &salesMove, "Monto", -1, "1000000000", "en el Primer Vencimiento: \"1000000000\" no cabe"},
      {"WModiVto", &salesMove, "Monto", -1, "999999999.99", nullptr},
      {"WcModVto", &purchaseMove, "Monto", -1, "1000000000", "en el Primer Vencimiento: \"1000000000\" no cabe"},
      {"WcModVto", &purchaseMove, "Monto", -1, "999999999.99", nullptr},
  };
  const std::string before = written();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.field + " " + c.typed);
    messages().clear();
    bool opened = false;
    whenModal([&](QWidget* w) {
      opened = true;
      typeAndLeave(w, c.field, c.column, c.typed);
      std::vector<std::string> refused;
      for (const std::string& t : messages().texts("exclaim"))
        if (t.rfind("Importe Inválido", 0) == 0) refused.push_back(t);
      if (c.told) {
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find(c.told), std::string::npos) << refused[0];
        EXPECT_NE(dynamic_cast<DecimalField*>(QApplication::focusWidget()), nullptr) << "the field keeps the focus";
        // Nor does Confirmar take it.
        messages().clear();
        clickButton(w, QStringLiteral("Confirmar"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(messages().saw(c.told)) << "Confirmar says it again";
      } else {
        EXPECT_EQ(refused, std::vector<std::string>{});
      }
      if (auto* editor = dynamic_cast<DecimalField*>(QApplication::focusWidget());
          editor && c.column >= 0 && editor->parentWidget() != w)
        QTest::keyClick(editor, Qt::Key_Escape);
      if (w->isVisible()) key(w, Qt::Key_Escape);
    });
    (*c.open)();
    EXPECT_TRUE(opened);
  }
  EXPECT_EQ(written(), before) << "nothing refused is written";
}

// Every kind of amount field, typed as a person mistypes a number: a
// letter after it, an exponent, an "O" for a zero, a letter between digits
// and one decimal more than the field keeps. Each entry is refused whole
// where it is typed, naming the field and what it cannot take, the field
// still showing what was typed; Confirmar refuses it again, and nothing is
// written. The field once dropped the keystroke it could not take and
// stored the rest: "1e5" in the price list as 15.00, "15000.505" in F9 as
// 15000.50, "1.23456" in Bonificar as 1.234.
TEST_P(AmountFieldsRoad, AMistypedNumberIsRefusedWholeInEveryKindOfField) {
  const std::function<void()> listPrice = [] {
    int list = 1, marker = 1;
    Decimal product(30002000), typed(0);
    Date today = Clock::today();
    prices::screens::tnewpri(list, product, today, marker, typed);
  };
  const std::function<void()> credit = [] {
    int account = 1001;
    terminal::screens::WVRKCredCl(account);
  };
  const std::function<void()> bonus = openBonus;
  const std::function<void()> lineEntry = openLineEntry;
  const std::function<void()> rate = [] {
    std::string description = " de cotización futura";
    Decimal amount(0);
    retention::screens::WPideImp(description, amount);
  };
  const int familyCode = static_cast<int>(first("SELECT MIN(Cod_famili) FROM FAMILI"));
  const std::function<void()> family = [familyCode] {
    int code = familyCode;
    products::families::screens::TFamipa(code);
  };
  const std::function<void()> dueDates = openDueDates;
  const std::function<void()> sizes = openSizes;
  struct Field {
    const char* screen;
    const std::function<void()>* open;
    const char* field;  // a field's name, or a grid's
    int column;         // the grid's column; -1: a field
    int places;         // the decimals the field keeps
  } fields[] = {
      {"tnewpri", &listPrice, "price", -1, 4},         {"WVRKCredCl", &credit, "newMonthlyCredit", -1, 2},
      {"wbonificar", &bonus, "quantity", -1, 3},   {"tfclin", &lineEntry, "CPrecio", -1, 4},
      {"WPideImp", &rate, "amount", -1, 2},        {"TFamipa", &family, "FamiPct", -1, 2},
      {"tvrkcvenci", &dueDates, "dueDates", 1, 2}, {"wcuadro", &sizes, "variants", 0, 3},
  };
  const std::string before = written();
  for (const Field& f : fields) {
    const std::string tooMany = "1." + std::string(static_cast<size_t>(f.places) + 1, '5');
    for (const std::string& typed : {std::string("15x"), std::string("1e5"), std::string("1O0"), std::string("15a0"),
                                     tooMany}) {
      SCOPED_TRACE(std::string(f.screen) + " " + f.field + " " + typed);
      const std::string told = "\"" + typed + "\" lleva " +
                               (typed == tooMany ? std::to_string(f.places + 1) + " decimales" : std::string("\""));
      messages().clear();
      bool opened = false;
      whenModal([&](QWidget* w) {
        opened = true;
        typeAndLeave(w, f.field, f.column, typed.c_str());
        std::vector<std::string> refused;
        for (const std::string& t : messages().texts("exclaim"))
          if (t.rfind("Importe Inválido", 0) == 0) refused.push_back(t);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find(told), std::string::npos) << refused[0];
        auto* field = dynamic_cast<DecimalField*>(QApplication::focusWidget());
        ASSERT_NE(field, nullptr) << "the field keeps the focus";
        EXPECT_EQ(field->text().toStdString(), typed) << "as typed, nothing dropped";
        messages().clear();
        auto* form = dynamic_cast<screens::Form*>(w);
        ASSERT_NE(form, nullptr);
        form->trigger(screens::Form::Command::Confirm);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(messages().saw(told)) << "Confirmar says it again";
        if (f.column >= 0 && field->parentWidget() != w) QTest::keyClick(field, Qt::Key_Escape);
        if (w->isVisible()) key(w, Qt::Key_Escape);
      });
      (*f.open)();
      EXPECT_TRUE(opened);
    }
  }
  EXPECT_EQ(written(), before) << "nothing refused is written";

  // The family form's sweep reads the form's values, which still hold the
  // last amount the field could read ("1" of "1e5"): a click on a later
  // field, Alt+C or a step of the form is refused at the field first, and
  // the cursor stays there.
  messages().clear();
  whenModal([&](QWidget* w) {
    auto* percent = w->findChild<QLineEdit*>(QStringLiteral("FamiPct"));
    ASSERT_NE(percent, nullptr);
    percent->setFocus();
    percent->selectAll();
    QTest::keyClicks(percent, QStringLiteral("1e5"));
    w->findChild<QLineEdit*>(QStringLiteral("SFamCod"))->setFocus();
    EXPECT_TRUE(percent->hasFocus()) << "the cursor stays at the refused amount";
    key(w, Qt::Key_C, Qt::AltModifier);
    key(w, Qt::Key_F7);
    EXPECT_TRUE(percent->hasFocus());
    EXPECT_EQ(percent->text().toStdString(), "1e5");
    EXPECT_EQ(messages().texts("exclaim").size(), 3u);
    key(w, Qt::Key_Escape);
  });
  family();
  EXPECT_TRUE(messages().saw("Importe Inválido en Porcentaje Comisión Centro Comercial: \"1e5\" lleva \"e\""));
  EXPECT_EQ(written(), before) << "nothing refused is written";
}

NAX_DB_TEST_SUITE(AmountFieldsRoad);

}  // namespace
}  // namespace nax::program
