#include "kernel/screens/progress_window.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace nax {

barra_de_progreso::barra_de_progreso(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle("Form1");
  auto* layout = new QVBoxLayout(this);
  barra = new QProgressBar(this);
  barra->setRange(0, 100);
  barra->setValue(0);
  layout->addWidget(barra);
  resize(360, 60);
}

void barra_de_progreso::set_progress(int value) { barra->setValue(value == 0 ? 1 : value); }
void barra_de_progreso::set_max(int maximum) { barra->setMaximum(maximum); }
void barra_de_progreso::set_title(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void barra_de_progreso::showEvent(QShowEvent* e) {
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    QRect area = s->availableGeometry();
    move(area.center() - rect().center());
  }
  QDialog::showEvent(e);
}

}  // namespace nax
