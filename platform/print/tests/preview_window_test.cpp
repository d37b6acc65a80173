// The preview window on a station's screen of 1280 x 1024 (this program's
// own main gives the offscreen platform that screen): it opens
// over most of the screen, whatever the window manager does with the
// maximised state, and shows the page fitted to its width, readable without
// resizing or zooming by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QWidget>

#include "platform/print/document.h"
#include "platform/screens/application.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/headless_session.h"

namespace nax::print {
namespace {

namespace gui = nax::screens::testing;

struct Seen {
  QSize size;
  QPrintPreviewWidget::ZoomMode mode = QPrintPreviewWidget::CustomZoom;
  qreal zoom = 0;
};

Seen preview() {
  Seen seen;
  gui::whenModal([&](QWidget* w) {
    EXPECT_NE(dynamic_cast<QPrintPreviewDialog*>(w), nullptr);
    gui::wait(100);
    seen.size = w->size();
    if (auto* view = w->findChild<QPrintPreviewWidget*>()) {
      seen.mode = view->zoomMode();
      seen.zoom = view->zoomFactor();
    }
    w->close();
  });
  Document doc("Retención Prevista", PageSetup::a4(), Output::Preview);
  EXPECT_TRUE(doc.open());
  doc.text({20, 20, 170, 8}, "Retención Prevista", {"Arial", 14, true}, Align::Center);
  doc.end();
  return seen;
}

TEST(PreviewWindow, OpensOverMostOfTheScreenWithThePageFittedToItsWidth) {
  testing::HeadlessSession session;
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->geometry().size(), QSize(1280, 1024)) << "the test's screen";

  // Alone, and over a frameless full-screen form as the terminal's.
  QWidget terminal(nullptr, Qt::FramelessWindowHint);
  terminal.setGeometry(screen->geometry());
  for (QWidget* parent : {static_cast<QWidget*>(nullptr), &terminal}) {
    if (parent) {
      parent->show();
      parent->activateWindow();
    }
    const Seen seen = preview();
    EXPECT_GE(seen.size.width(), 1280 * 8 / 10) << (parent ? "over the terminal" : "alone");
    EXPECT_GE(seen.size.height(), 1024 * 8 / 10) << (parent ? "over the terminal" : "alone");
    EXPECT_EQ(seen.mode, QPrintPreviewWidget::FitToWidth);
    // An A4 page across most of 1280 pixels at 96 dpi is drawn larger than
    // its own size; the fault was a page at a twentieth of it.
    EXPECT_GT(seen.zoom, 1.0);
  }
}

}  // namespace
}  // namespace nax::print

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" NAX_STATION_SCREEN);
  QApplication app(argc, argv);
  nax::screens::setUpApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
