// The program's main window: a toolbar whose status line carries the
// progress texts of every procedure ("Actualizando Saldos..."), the title
// ("Tesmira"), an optional background picture behind all forms, and the
// event loop the start-up enters. One per program.
#pragma once

#include <string>

#include <QMainWindow>

class QLabel;
class QToolBar;

namespace nax::screens {

class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(const std::string& title = "Tesmira");
  ~MainWindow() override;

  // The main window of the program, or nullptr while there is none.
  static MainWindow* instance();

  // The toolbar's status line; "" clears it. Painted at once, so a long
  // procedure's progress shows without returning to the event loop.
  void setStatus(const std::string& text);
  std::string status() const;

  // A picture drawn centred behind everything, scaled down to fit; an empty
  // or missing file shows none.
  void setBackgroundPicture(const std::string& path);

  QToolBar* toolBar() const { return toolBar_; }

  // Shows the window (maximised when asked) and runs the event loop until
  // the program quits; answers the loop's exit code.
  int runEventLoop(bool maximised = true);

 private:
  QToolBar* toolBar_ = nullptr;
  QLabel* statusLine_ = nullptr;
  class Backdrop;
  Backdrop* backdrop_ = nullptr;
};

}  // namespace nax::screens
