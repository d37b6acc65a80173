// Entry fields run their check when left forward, with Enter and with Tab
// alike; a failed check keeps the focus in the field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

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

}  // namespace
}  // namespace nax::screens
