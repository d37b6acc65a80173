// How procedures talk to the person at the station without knowing about
// widgets: the toolbar's status line, exclamation boxes, message boxes,
// yes/no questions, the global error handler's notices and the Esc check.
// The screens layer implements it with dialogs; HeadlessMessages serves tests
// and batch runs.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace nax {

class Messages {
 public:
  // The answer of a three-button question.
  enum class Choice { Yes, No, Cancel };

  virtual ~Messages() = default;

  // The toolbar's status line ("Actualizando Saldos..."); "" clears it.
  virtual void status(const std::string& text) = 0;
  // A validation error: exclamation box titled with the active window's title.
  virtual void exclaim(const std::string& text) = 0;
  // An exclamation box under a title of its own, where the rule names one
  // ("Nax Compras") in place of the window in front.
  virtual void exclaim(const std::string& title, const std::string& text) = 0;
  // A message box titled with the area's name ("Nax Ventas", "Nax Compras").
  virtual void info(const std::string& title, const std::string& text) = 0;
  // A message box with the question-mark icon and only an OK button, where
  // the rule shows a refusal that way ("Confirmación Denegada, ...").
  virtual void notice(const std::string& title, const std::string& text) = 0;
  // An error box: engine errors, files that cannot be written.
  virtual void error(const std::string& title, const std::string& text) = 0;
  // A yes/no question; true for yes.
  virtual bool ask(const std::string& title, const std::string& question) = 0;
  // A question with Sí, No and Cancelar, exclamation sign, No preselected
  // (Esc answers Cancel).
  virtual Choice askYesNoCancel(const std::string& title, const std::string& question) = 0;
  // A record held by another station, shown for two seconds before the
  // caller retries.
  virtual void recordInUse(const std::string& text) = 0;
  // "Registro reservado por otro", or "PRODUC   reservado por otro": a
  // transaction's own record is locked; returns when the user pressed OK.
  virtual void lockedPrompt(const std::string& text) = 0;
  // The printer is not ready: true to retry, false to abort.
  virtual bool printerNotReady(const std::string& text) = 0;
  // Waits up to `ms` milliseconds; a key press ends the wait sooner.
  virtual void waitForKey(int ms) = 0;
  // Long procedures call this between rows: true when the user pressed Esc
  // and then answered yes to "¿Cancela el programa? (S/N)".
  virtual bool cancelRequested() = 0;
};

// Passes everything on to another: the base of a layer that holds back or
// notes some of what goes through it and overrides only those.
class ForwardingMessages : public Messages {
 public:
  explicit ForwardingMessages(Messages* to) : to_(to) {}

  void status(const std::string& text) override { to_->status(text); }
  void exclaim(const std::string& text) override { to_->exclaim(text); }
  void exclaim(const std::string& title, const std::string& text) override { to_->exclaim(title, text); }
  void info(const std::string& title, const std::string& text) override { to_->info(title, text); }
  void notice(const std::string& title, const std::string& text) override { to_->notice(title, text); }
  void error(const std::string& title, const std::string& text) override { to_->error(title, text); }
  bool ask(const std::string& title, const std::string& question) override { return to_->ask(title, question); }
  Choice askYesNoCancel(const std::string& title, const std::string& question) override {
    return to_->askYesNoCancel(title, question);
  }
  void recordInUse(const std::string& text) override { to_->recordInUse(text); }
  void lockedPrompt(const std::string& text) override { to_->lockedPrompt(text); }
  bool printerNotReady(const std::string& text) override { return to_->printerNotReady(text); }
  void waitForKey(int ms) override { to_->waitForKey(ms); }
  bool cancelRequested() override { return to_->cancelRequested(); }

 protected:
  Messages* to_;
};

// Records everything and answers from a script, for tests and batch runs.
class HeadlessMessages : public Messages {
 public:
  struct Entry {
    std::string kind;  // status, exclaim, info, notice, error, ask, recordInUse, lockedPrompt, printer, wait
    std::string title;
    std::string text;
  };

  void status(const std::string& text) override;
  // Both exclamations are kind "exclaim"; the untitled one records title "".
  void exclaim(const std::string& text) override;
  void exclaim(const std::string& title, const std::string& text) override;
  void info(const std::string& title, const std::string& text) override;
  void notice(const std::string& title, const std::string& text) override;
  void error(const std::string& title, const std::string& text) override;
  bool ask(const std::string& title, const std::string& question) override;
  // Recorded as kind "ask" too; answers from its own queue, No when empty.
  Choice askYesNoCancel(const std::string& title, const std::string& question) override;
  void recordInUse(const std::string& text) override;
  void lockedPrompt(const std::string& text) override;
  bool printerNotReady(const std::string& text) override;
  // Recorded as kind "wait" with the milliseconds as its text; returns at once.
  void waitForKey(int ms) override;
  bool cancelRequested() override;

  // Answers to the next three-button questions, in order.
  void queueChoice(Choice c) { choices_.push_back(c); }
  // Answers to the next questions, in order; when none is queued the default
  // answer is given.
  void queueAnswer(bool yes) { answers_.push_back(yes); }
  void setDefaultAnswer(bool yes) { defaultAnswer_ = yes; }
  // Esc pressed after `rows` more Esc checks (-1: never).
  void cancelAfter(int checks) { cancelAfter_ = checks; }

  const std::vector<Entry>& entries() const { return entries_; }
  // Texts of one kind, in order.
  std::vector<std::string> texts(const std::string& kind) const;
  bool saw(const std::string& text) const;  // any entry whose text contains it
  std::string lastStatus() const { return lastStatus_; }
  void clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
  std::deque<bool> answers_;
  std::deque<Choice> choices_;
  bool defaultAnswer_ = false;
  int cancelAfter_ = -1;
  std::string lastStatus_;
};

}  // namespace nax
