// The progress window: a small window centred on the screen, a title bar
// without close, minimise or maximise buttons, and one progress bar.
#pragma once

#include <string>

#include <QDialog>

class QProgressBar;

namespace nax {

class barra_de_progreso : public QDialog {
 public:
  explicit barra_de_progreso(QWidget* parent = nullptr);
  // 0 shows as 1.
  void set_progress(int value);
  void set_max(int maximum);
  void set_title(const std::string& title);

  QProgressBar* barra = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override {}  // Esc does not close it; the work that opened it does
};

}  // namespace nax
