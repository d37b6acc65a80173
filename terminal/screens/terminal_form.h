// The terminal form of the self-query terminal and its loop: the query
// screen opens again and again, one member after another, until it hands
// back the code that closes the terminal; then the station is logged out
// and the program's values released.
#pragma once

#include <functional>

#include <QWidget>

class QLabel;
class QMenuBar;

namespace nax::terminal::screens {

// The code the query screen hands back to close the terminal.
inline constexpr int kCloseTerminal = 7;
inline constexpr const char* kClosedText = "El Puesto de Tesmira es Cerrado...";

// The loop of the terminal's start event: the query screen with the loop
// code until it comes back 7 (the 'PILU' site uses the same screen), then
// the closing text on the status line, a pause that a key press ends, the
// station's log-out and the release of the program-wide values.
void runTerminalLoop(const std::function<void(int&)>& queryScreen, int pauseMs);
// The loop's closing steps alone: the closing text, the pause, the log-out
// and the release of the program-wide values.
void leaveTerminal(int pauseMs);

// Waits up to `ms` milliseconds; a key press ends the wait.
void pauseForKey(int ms);

// The form "Tesmira" with its label "Terminal de Tesmira". Its first
// activation runs the terminal loop; when the loop ends, or on Esc and
// "Cerrar" (which skip the loop's closing steps), the form is released
// and `onReleased` runs (the program ends its event loop there).
class TerminalForm : public QWidget {
 public:
  explicit TerminalForm(QWidget* parent = nullptr);

  std::function<void(int&)> queryScreen;  // WTesmira unless a test says
  int pauseMs = 3000;
  std::function<void()> onReleased;

  // The start event.
  void start();
  void release();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool started_ = false;
  bool released_ = false;
};

}  // namespace nax::terminal::screens
