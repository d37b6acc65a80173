// Entry fields run their check when left forward, with Enter and with Tab
// alike; a failed check keeps the focus in the field. An amount field
// refuses a comma that is no thousands group, naming itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIntValidator>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/core/session.h"
#include "platform/screens/fields.h"
#include "platform/screens/form.h"
#include "platform/screens/grid.h"
#include "platform/testing/db_fixture.h"

namespace nax::screens {
namespace {

// `fields` one above the other in `w`, shown and active.
bool showStacked(QWidget& w, std::initializer_list<QWidget*> fields) {
  auto* layout = new QVBoxLayout(&w);
  for (QWidget* f : fields) layout->addWidget(f);
  w.show();
  QApplication::setActiveWindow(&w);
  return QTest::qWaitForWindowActive(&w);
}

TEST(Fields, LeavingForwardRunsTheCheckWithEnterAndTab) {
  QWidget w;
  auto* first = new TextField(10);
  auto* second = new TextField(10);
  ASSERT_TRUE(showStacked(w, {first, second}));

  bool accept = false;
  int checks = 0;
  first->onValid([&] {
    ++checks;
    return accept;
  });
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
    first->setFocus();
    QTest::keyClick(first, key);
    EXPECT_TRUE(first->hasFocus()) << "refused check must keep the focus, key " << key;
  }
  EXPECT_EQ(checks, 2);

  accept = true;
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
    first->setFocus();
    QTest::keyClick(first, key);
    EXPECT_TRUE(second->hasFocus()) << "accepted check moves on, key " << key;
  }
  EXPECT_EQ(checks, 4);
}

// What is typed into an amount field: a comma reads only as a thousands
// group; anything else stays in the field with a box that names it and the
// form an amount takes there, and value() never reads it ("12,50" once
// read 1250.00, "0,5" 5.00 and "1,2,3" 123). Every keystroke is kept as
// typed: a letter, an exponent, a letter between digits or one decimal too
// many refuses the whole entry (the field once dropped the keystroke and
// read "1e5" as 15, "1O0" as 10 and "15000.505" as 15000.50).
TEST(Fields, AnAmountFieldTakesACommaOnlyAsAThousandsGroup) {
  HeadlessMessages messages;
  Session session;
  session.messages = &messages;
  ScopedSession scope(session);
  QWidget w;
  auto* amount = new DecimalField(2);
  amount->setPictureLimits(9, false);
  amount->setCaption("Crédito mensual");
  auto* next = new TextField(10);
  ASSERT_TRUE(showStacked(w, {amount, next}));

  struct Case {
    const char* typed;
    const char* read;  // nullptr: refused
    const char* told;  // a part of the box
  } cases[] = {
      {"1,234.50", "1234.5", nullptr},
      {"12,345,678.9", "12345678.9", nullptr},
      {"15000.50", "15000.5", nullptr},
      {"", "0", nullptr},
      // The example is written as the field shows amounts, ungrouped.
      {"15000,50", nullptr, "Crédito mensual: \"15000,50\". Un importe se escribe con punto decimal: 15000.50 "
                            "(la coma sólo separa miles; hasta 9 enteros y 2 decimales)."},
      {"12,50", nullptr, "punto decimal: 12.50 ("},
      {"0,5", nullptr, "punto decimal: 0.50 ("},
      {"1,2,3", nullptr, "punto decimal: 1234.50 ("},
      {"1234,5", nullptr, "punto decimal: 1234.50 ("},
      {",5", nullptr, "punto decimal: 0.50 ("},
      {"1,23", nullptr, "punto decimal: 1.23 ("},
      {"1234567890", nullptr, "no cabe (hasta 9 enteros y 2 decimales)"},
      {"-5", nullptr, "no puede ser negativo"},
      {"1e5", nullptr, "Crédito mensual: \"1e5\" lleva \"e\", que no es una cifra. Un importe se escribe sólo con "
                       "cifras y punto decimal: 1234.50 (hasta 9 enteros y 2 decimales)."},
      {"1E5", nullptr, "lleva \"E\", que no es una cifra"},
      {"1O0", nullptr, "lleva \"O\", que no es una cifra"},
      {"15a0", nullptr, "lleva \"a\", que no es una cifra"},
      {"15000.505", nullptr, "Crédito mensual: \"15000.505\" lleva 3 decimales (hasta 9 enteros y 2 decimales)."},
      {"+5", nullptr, "lleva \"+\", que no es una cifra"},
      {"1 000", nullptr, "lleva un blanco, que no es una cifra"},
      {"5-", nullptr, "lleva el signo \"-\" fuera del comienzo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    messages.clear();
    amount->clear();
    amount->setFocus();
    QTest::keyClicks(amount, QString::fromUtf8(c.typed));
    ASSERT_EQ(amount->text().toStdString(), c.typed) << "the field takes what is typed";
    QTest::keyClick(amount, Qt::Key_Return);
    const std::optional<Decimal> v = amount->value();
    if (c.read) {
      ASSERT_TRUE(v.has_value());
      EXPECT_EQ(v->str(), c.read);
      EXPECT_TRUE(next->hasFocus());
      EXPECT_TRUE(messages.texts("exclaim").empty());
      EXPECT_EQ(amount->refusal(), "");
    } else {
      EXPECT_FALSE(v.has_value());
      EXPECT_TRUE(amount->hasFocus()) << "the field keeps the focus";
      const auto told = messages.texts("exclaim");
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0].rfind("Importe Inválido en Crédito mensual", 0), 0u) << told[0];
      EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
      EXPECT_EQ(amount->refusal(), told[0]);
    }
  }
}

// A code of digits tells the keystroke it cannot take where it is typed:
// an "O" for a zero in "1O2" once left the code 12 without a word. A text
// at the field's width stops taking characters, as every fixed-width
// field does, without a box.
TEST(Fields, ACodeFieldTellsAKeystrokeItCannotTake) {
  HeadlessMessages messages;
  Session session;
  session.messages = &messages;
  ScopedSession scope(session);
  QWidget w;
  auto* code = new TextField(3);
  code->setValidator(new QIntValidator(0, 999, code));
  ASSERT_TRUE(showStacked(w, {code}));
  code->setFocus();
  QTest::keyClicks(code, QStringLiteral("1O2"));
  EXPECT_EQ(messages.texts("exclaim"),
            std::vector<std::string>{"No se puede escribir \"O\" en este campo: lleva sólo cifras."});
  EXPECT_EQ(code->text().toStdString(), "12");
  messages.clear();
  QTest::keyClicks(code, QStringLiteral("34"));
  EXPECT_EQ(code->text().toStdString(), "123");
  EXPECT_EQ(messages.texts("exclaim"), std::vector<std::string>{});
}

// An amount or quantity field holds what its column holds, read from the
// column as the database declares it: the column's own largest value is
// taken, one past it refused where it is typed (it once reached the write,
// whose refusal ended the program), no more decimals than the column
// keeps, and a sign only where the field takes one.
class ColumnLimits : public nax::testing::DbTest {
 protected:
  bool withSchema() const override { return false; }
};

TEST_P(ColumnLimits, AFieldTakesWhatItsColumnHoldsAndRefusesTheRestWhereItIsTyped) {
  ddl("CREATE TABLE TLINE (Canti DECIMAL(11,3), Precio DECIMAL(13,4), Dto DECIMAL(5,2), Cod INTEGER)");
  struct Case {
    const char* column;
    int places;
    bool negative;
    const char* typed;
    const char* told;  // a part of the refusal; nullptr: taken
  } cases[] = {
      {"Canti", 3, true, "99999999.999", nullptr},
      {"Canti", 3, true, "-99999999.999", nullptr},
      {"Canti", 3, true, "99999999999", "no cabe (hasta 8 enteros y 3 decimales)"},
      {"Canti", 3, true, "100000000", "no cabe (hasta 8 enteros y 3 decimales)"},
      {"Precio", 4, false, "999999999.9999", nullptr},
      {"Precio", 4, false, "99999999999999", "no cabe (hasta 9 enteros y 4 decimales)"},
      {"Precio", 4, false, "-5", "no puede ser negativo"},
      {"Precio", 4, false, "0", nullptr},
      {"Dto", 2, false, "999.99", nullptr},
      {"Dto", 2, false, "1000", "no cabe (hasta 3 enteros y 2 decimales)"},
      // Three places at the column: a field of four takes no fourth
      // decimal, which the column would round away (99999999.9994 was
      // once taken and stored as 99999999.999).
      {"Canti", 4, true, "99999999.9996", "lleva 4 decimales (hasta 8 enteros y 3 decimales)"},
      {"Canti", 4, true, "99999999.9994", "lleva 4 decimales (hasta 8 enteros y 3 decimales)"},
      {"Canti", 4, true, "99999999.999", nullptr},
      // No DECIMAL(p,s) column: the field's own fifteen digits.
      {"Cod", 0, true, "999999999999999", nullptr},
      {"Nada", 0, true, "999999999999999", nullptr},
  };
  QWidget w;
  auto* amount = new DecimalField(4);
  auto* next = new TextField(10);
  ASSERT_TRUE(showStacked(w, {amount, next}));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " " + c.typed);
    auto* field = new DecimalField(c.places);
    w.layout()->replaceWidget(amount, field);
    delete amount;
    amount = field;
    QWidget::setTabOrder(amount, next);
    amount->show();
    amount->setLimit(columnLimit("TLINE", c.column, c.negative));
    amount->setCaption("Cantidad");
    messages().clear();
    amount->setFocus();
    QTest::keyClicks(amount, QString::fromUtf8(c.typed));
    QTest::keyClick(amount, Qt::Key_Return);
    if (!c.told) {
      EXPECT_TRUE(amount->value().has_value());
      EXPECT_TRUE(next->hasFocus());
      EXPECT_TRUE(messages().texts("exclaim").empty());
      continue;
    }
    EXPECT_FALSE(amount->value().has_value());
    EXPECT_TRUE(amount->hasFocus()) << "the field keeps the focus";
    const auto told = messages().texts("exclaim");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("Importe Inválido en Cantidad: \"" + std::string(c.typed) + "\"", 0), 0u) << told[0];
    EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
  }
}

// A grid column of quantities holds what its column holds: typed past it,
// the editor says so in the column's words and stays open, and the row
// keeps its value; the column's own limit is taken.
TEST_P(ColumnLimits, AGridColumnRefusesWhatItsColumnCannotHoldWhereItIsTyped) {
  ddl("CREATE TABLE TLINE (Canti DECIMAL(11,3))");
  Grid g;
  g.addColumn(" Producto ", Picture::integer(false));
  g.addColumn(" Cantidad ", Picture::decimal(3, false), 11);
  g.setEditable(true);
  g.setColumnLimit(1, columnLimit("TLINE", "Canti", false));
  g.setRows({{1001LL, Decimal(2)}});
  g.show();
  QApplication::setActiveWindow(&g);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
  struct Case {
    const char* typed;
    const char* shows;  // the row's cell after Enter
    const char* told;   // a part of the box; nullptr: none
  } cases[] = {
      {"99999999999", "2.000", "Importe Inválido en Cantidad: \"99999999999\" no cabe (hasta 8 enteros"},
      {"-1", "2.000", "no puede ser negativo"},
      {"1e5", "2.000", "Importe Inválido en Cantidad: \"1e5\" lleva \"e\""},
      {"3.0005", "2.000", "Importe Inválido en Cantidad: \"3.0005\" lleva 4 decimales"},
      {"99999999.999", "99999999.999", nullptr},
      {"3", "3.000", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    messages().clear();
    const QModelIndex at = g.model()->index(0, 1);
    g.setCurrentIndex(at);
    g.edit(at);
    auto* editor = dynamic_cast<DecimalField*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the column edits in an amount field";
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromUtf8(c.typed));
    QTest::keyClick(editor, Qt::Key_Return);
    if (c.told) {
      ASSERT_EQ(messages().texts("exclaim").size(), 1u);
      EXPECT_NE(messages().texts("exclaim")[0].find(c.told), std::string::npos) << messages().texts("exclaim")[0];
      EXPECT_EQ(QApplication::focusWidget(), editor) << "the editor stays open";
      QTest::keyClick(editor, Qt::Key_Escape);
    } else {
      EXPECT_TRUE(messages().texts("exclaim").empty());
    }
    EXPECT_EQ(g.text(0, 1), c.shows);
  }
  // Nor is a value past the column taken into the row another way, nor
  // an exponent or a decimal the column does not show.
  for (const char* typed : {"100000000", "1e2", "3.0005"})
    EXPECT_FALSE(g.model()->setData(g.model()->index(0, 1), QString::fromUtf8(typed), Qt::EditRole)) << typed;
  EXPECT_EQ(g.text(0, 1), "3.000");

  // A column of amounts without a limit of its own edits in an amount
  // field all the same: what it cannot take is told, never cut short.
  const int price = g.addColumn(" Precio ", Picture::decimal(2, false), 12);
  g.setCell(0, price, Decimal(5));
  const QModelIndex at = g.model()->index(0, price);
  g.setCurrentIndex(at);
  g.edit(at);
  auto* editor = dynamic_cast<DecimalField*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  messages().clear();
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("1.234"));
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_TRUE(messages().saw("Importe Inválido en Precio: \"1.234\" lleva 3 decimales"));
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(g.text(0, price), "5.00");
}

// Confirmar asks every entry field first: one that does not take what it
// holds shows its refusal and keeps the focus, and the form's own
// confirmation never runs (a click on Confirmar once took a text that
// leaving the field would have refused).
TEST_P(ColumnLimits, ConfirmarRunsOnlyOnceEveryEntryFieldTakesWhatItHolds) {
  class Entry : public Transaction {
   public:
    Entry() : Transaction("TEntry", "Entrada") {
      amount = new DecimalField(2, body());
      amount->setLimit(FieldLimit{3, 2, false});
      amount->setCaption("Descuento");
      bodyLayout()->addWidget(amount);
    }
    DecimalField* amount;
    int confirmed = 0;

   protected:
    void confirm() override { ++confirmed; }
  } form;
  form.show();
  for (const char* typed : {"1000", "-1"}) {
    messages().clear();
    form.amount->setText(QString::fromUtf8(typed));
    form.button(Form::Button::Confirm)->click();
    EXPECT_EQ(form.confirmed, 0) << typed;
    ASSERT_EQ(messages().texts("exclaim").size(), 1u) << typed;
    EXPECT_EQ(messages().texts("exclaim")[0].rfind("Importe Inválido en Descuento", 0), 0u);
  }
  form.amount->setText(QStringLiteral("999.99"));
  form.button(Form::Button::Confirm)->click();
  EXPECT_EQ(form.confirmed, 1);
}

NAX_DB_TEST_SUITE(ColumnLimits);

}  // namespace
}  // namespace nax::screens
