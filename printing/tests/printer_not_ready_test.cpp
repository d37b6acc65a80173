// WWhatNow offscreen: "s" shows as "S" and confirms a retry; a blank or
// other option, and Esc, give 0.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/screens/testing/gui_test.h"
#include "platform/testing/headless_session.h"
#include "printing/screens/printing_screens.h"

namespace nax::printing::screens {
namespace {

using nax::screens::testing::key;
using nax::screens::testing::typeText;
using nax::screens::testing::whenModal;

TEST(PrinterNotReady, OptionDecidesTheRetry) {
  nax::testing::HeadlessSession session;
  // The last row types the same "s" as the first two but leaves with Esc, so the key pressed can
  // override a confirming option.
  struct Case { QString typed; Qt::Key leave; Qt::KeyboardModifiers mods; int result; } cases[] = {
      {QStringLiteral("s"), Qt::Key_C, Qt::AltModifier, 1},
      {QStringLiteral("s"), Qt::Key_Return, Qt::NoModifier, 1},
      {QString(), Qt::Key_Tab, Qt::NoModifier, 0},
      {QStringLiteral("n"), Qt::Key_C, Qt::AltModifier, 0},
      {QStringLiteral("s"), Qt::Key_Escape, Qt::NoModifier, 0}};
  for (const Case& c : cases) {
    QString shown, printer;
    // The handler is set up before WWhatNow is called: it reads and types while the dialog is
    // open, and the results are compared only after the call returns.
    whenModal([&](QWidget* w) {
      printer = w->findChild<QLineEdit*>(QStringLiteral("printer"))->text();
      if (!c.typed.isEmpty()) typeText(w, c.typed);
      // Read before the leaving key is sent, while the dialog still holds the option.
      shown = w->findChild<QLineEdit*>(QStringLiteral("option"))->text();
      key(w, c.leave, c.mods);
    });
    // Neither 0 nor 1, so a call that leaves the result unset fails every row.
    int result = -1;
    WWhatNow("epson lx", result);
    EXPECT_EQ(result, c.result) << c.typed.toStdString() << " " << c.leave;
    EXPECT_EQ(printer, QStringLiteral("EPSON LX"));
    EXPECT_EQ(shown, c.typed.toUpper());
  }
}

}  // namespace
}  // namespace nax::printing::screens
