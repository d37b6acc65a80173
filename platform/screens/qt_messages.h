// The station's messages on the screen: the main window's status line,
// exclamation boxes titled with the active window's title or a title of
// their own, message boxes titled with the area ("Nax Ventas"), yes/no
// questions (No preselected), the record-in-use notice that closes itself
// after two seconds, the locked record prompt, the printer retry question
// and the Esc check of long procedures. Procedures reach it only through nax::messages().
#pragma once

#include <memory>
#include <string>

#include <QElapsedTimer>

#include "platform/core/messages.h"

class QWidget;

namespace nax::screens {

// Runs the event loop for up to `ms` milliseconds; the first key pressed
// anywhere in the program ends it and goes nowhere else.
void waitForKey(int ms);

class QtMessages : public Messages {
 public:
  QtMessages();
  ~QtMessages() override;

  void status(const std::string& text) override;
  void exclaim(const std::string& text) override;
  void exclaim(const std::string& title, const std::string& text) override;
  void info(const std::string& title, const std::string& text) override;
  void notice(const std::string& title, const std::string& text) override;
  void error(const std::string& title, const std::string& text) override;
  bool ask(const std::string& title, const std::string& question) override;
  // Sí, No, Cancelar with the exclamation sign; No preselected, Esc cancels.
  Choice askYesNoCancel(const std::string& title, const std::string& question) override;
  void recordInUse(const std::string& text) override;
  void lockedPrompt(const std::string& text) override;
  bool printerNotReady(const std::string& text) override;
  // Runs the event loop for up to `ms`; a key press ends it and is used up.
  void waitForKey(int ms) override;
  // Looks at the keys typed since the last check (other input is dropped
  // meanwhile, so nothing else runs inside the procedure); an Esc asks
  // "¿Cancela el programa? (S/N)". Checks closer than 50 ms apart answer
  // false at once, so a check per row costs nothing.
  bool cancelRequested() override;

  // The status text last set (also when no main window shows it).
  const std::string& currentStatus() const { return status_; }
  // How long the record-in-use notice stays; two seconds unless a test says.
  void setRecordInUseMs(int ms) { recordInUseMs_ = ms; }

  // The title of the window in front: the active modal form or window, the
  // main window, or "Nax".
  static std::string activeTitle();
  // The parent for a box: the window in front.
  static QWidget* frontWindow();

 private:
  std::string status_;
  int recordInUseMs_ = 2000;
  QElapsedTimer lastCheck_;
  class KeyWatch;
  std::unique_ptr<KeyWatch> watch_;
};

// The question of the Esc check.
inline constexpr const char* kCancelQuestion = "¿Cancela el programa? (S/N)";

}  // namespace nax::screens
