#include "platform/screens/main_window.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolBar>

#include "platform/screens/application.h"

namespace nax::screens {
namespace {
MainWindow* theMainWindow = nullptr;
}

class MainWindow::Backdrop : public QWidget {
 public:
  using QWidget::QWidget;
  void setPicture(const QString& path) {
    picture_ = path.isEmpty() ? QPixmap() : QPixmap(path);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (picture_.isNull()) return;
    QPainter p(this);
    QSize s = picture_.size();
    if (s.width() > width() || s.height() > height()) s.scale(size(), Qt::KeepAspectRatio);
    QRect r(QPoint(0, 0), s);
    r.moveCenter(rect().center());
    p.drawPixmap(r, picture_);
  }

 private:
  QPixmap picture_;
};

MainWindow::MainWindow(const std::string& title) {
  setWindowTitle(qs(title));
  toolBar_ = addToolBar(QStringLiteral("Nax"));
  toolBar_->setObjectName(QStringLiteral("toolbar"));
  toolBar_->setMovable(false);
  modePanel_ = new QLabel(toolBar_);
  modePanel_->setObjectName(QStringLiteral("modePanel"));
  modePanel_->setFrameShape(QFrame::Panel);
  modePanel_->setFrameShadow(QFrame::Sunken);
  modeAction_ = toolBar_->addWidget(modePanel_);
  modeAction_->setVisible(false);
  statusLine_ = new QLabel(toolBar_);
  statusLine_->setObjectName(QStringLiteral("statusLine"));
  statusLine_->setMinimumWidth(300);
  statusLine_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolBar_->addWidget(statusLine_);
  backdrop_ = new Backdrop(this);
  setCentralWidget(backdrop_);
  // As large as the screen's room from the start: a window manager that
  // does not maximise (or none at all) would otherwise leave the status
  // line cut at the window's edge.
  if (QScreen* on = QGuiApplication::primaryScreen())
    setGeometry(on->availableGeometry());
  else
    resize(800, 600);
  theMainWindow = this;
}

MainWindow::~MainWindow() {
  if (theMainWindow == this) theMainWindow = nullptr;
}

MainWindow* MainWindow::instance() { return theMainWindow; }

void MainWindow::setStatus(const std::string& text) {
  statusLine_->setText(qs(text));
  if (statusLine_->isVisible()) statusLine_->repaint();
}

std::string MainWindow::status() const { return us(statusLine_->text()); }

void MainWindow::setMode(const std::string& text) {
  modePanel_->setText(qs(text));
  modeAction_->setVisible(!text.empty());
  // Painted at once, as the status is: a step may set its mode and then ask
  // its question before the event loop runs again.
  if (modePanel_->isVisible()) modePanel_->repaint();
}

std::string MainWindow::mode() const { return modeAction_->isVisible() ? us(modePanel_->text()) : std::string(); }

void MainWindow::setBackgroundPicture(const std::string& path) { backdrop_->setPicture(qs(path)); }

int MainWindow::runEventLoop(bool maximised) {
  if (maximised)
    showMaximized();
  else
    show();
  return QApplication::exec();
}

}  // namespace nax::screens
