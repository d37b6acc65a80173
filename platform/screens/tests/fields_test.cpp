// Entry fields run their check when left forward, with Enter and with Tab
// alike; a failed check keeps the focus in the field. An amount field
// refuses a comma that is no thousands group, naming itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/core/session.h"
#include "platform/screens/fields.h"

namespace nax::screens {
namespace {

TEST(Fields, LeavingForwardRunsTheCheckWithEnterAndTab) {
  QWidget w;
  auto* layout = new QVBoxLayout(&w);
  auto* first = new TextField(10);
  auto* second = new TextField(10);
  layout->addWidget(first);
  layout->addWidget(second);
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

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
// read 1250.00, "0,5" 5.00 and "1,2,3" 123).
TEST(Fields, AnAmountFieldTakesACommaOnlyAsAThousandsGroup) {
  HeadlessMessages messages;
  Session session;
  session.messages = &messages;
  ScopedSession scope(session);
  QWidget w;
  auto* layout = new QVBoxLayout(&w);
  auto* amount = new DecimalField(2);
  amount->setPictureLimits(9, false);
  amount->setCaption("Crédito mensual");
  auto* next = new TextField(10);
  layout->addWidget(amount);
  layout->addWidget(next);
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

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

}  // namespace
}  // namespace nax::screens
