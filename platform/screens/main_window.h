// The program's main window: a toolbar whose status line carries the
// progress texts of every procedure ("Actualizando Saldos...") after the
// mode of the data-entry screen in front, the title
// ("Tesmira"), an optional background picture behind all forms, and the
// event loop the start-up enters. One per program.
#pragma once

#include <string>

#include <QMainWindow>

class QAction;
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
  // The status line's mode panel, before the message ("Insertar" of a data-
  // entry screen); "" hides it.
  void setMode(const std::string& text);
  std::string mode() const;

  // A picture drawn centred behind everything, scaled down to fit; an empty
  // or missing file shows none.
  void setBackgroundPicture(const std::string& path);

  QToolBar* toolBar() const { return toolBar_; }

  // Shows the window (maximised when asked) and runs the event loop until
  // the program quits; answers the loop's exit code.
  int runEventLoop(bool maximised = true);

 private:
  QToolBar* toolBar_ = nullptr;
  QLabel* modePanel_ = nullptr;
  QAction* modeAction_ = nullptr;  // the panel's place on the toolbar
  QLabel* statusLine_ = nullptr;
  class Backdrop;
  Backdrop* backdrop_ = nullptr;
};

}  // namespace nax::screens
