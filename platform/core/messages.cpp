/*
 * Plays the person at the station from a script. Boxes, questions and waits first go through
 * checkNothingPending, so that the installed handler hears of work still uncommitted, and only
 * then are recorded; a handler that throws leaves no entry and uses up no answer. Replies come
 * from two separate queues, and the Esc check from a countdown.
 */
#include "platform/core/messages.h"

#include "platform/core/esc_check.h"
#include "platform/core/session.h"

namespace nax {

// Needs no pending-work check, as a status line waits for nobody. The text is also kept apart in
// lastStatus_, which clear() leaves alone.
void HeadlessMessages::status(const std::string& text) {
  lastStatus_ = text;
  entries_.push_back({"status", "", text});
}
void HeadlessMessages::exclaim(const std::string& text) {
  checkNothingPending("exclaim: " + text);
  entries_.push_back({"exclaim", "", text});
}
void HeadlessMessages::exclaim(const std::string& title, const std::string& text) {
  checkNothingPending("exclaim: " + text);
  entries_.push_back({"exclaim", title, text});
}
void HeadlessMessages::info(const std::string& title, const std::string& text) {
  checkNothingPending("info: " + text);
  entries_.push_back({"info", title, text});
}
void HeadlessMessages::notice(const std::string& title, const std::string& text) {
  checkNothingPending("notice: " + text);
  entries_.push_back({"notice", title, text});
}
void HeadlessMessages::waitForKey(int ms) {
  checkNothingPending("wait: " + std::to_string(ms) + " ms");
  entries_.push_back({"wait", "", std::to_string(ms)});
}
void HeadlessMessages::error(const std::string& title, const std::string& text) {
  checkNothingPending("error: " + text);
  entries_.push_back({"error", title, text});
}
bool HeadlessMessages::ask(const std::string& title, const std::string& question) {
  checkNothingPending("ask: " + question);
  entries_.push_back({"ask", title, question});
  // An empty queue is no failure: the default answer is no until setDefaultAnswer changes it.
  if (answers_.empty()) return defaultAnswer_;
  bool a = answers_.front();
  answers_.pop_front();
  return a;
}
Messages::Choice HeadlessMessages::askYesNoCancel(const std::string& title, const std::string& question) {
  checkNothingPending("ask: " + question);
  entries_.push_back({"ask", title, question});
  if (choices_.empty()) return Choice::No;
  Choice c = choices_.front();
  choices_.pop_front();
  return c;
}
void HeadlessMessages::recordInUse(const std::string& text) {
  checkNothingPending("recordInUse: " + text);
  entries_.push_back({"recordInUse", "", text});
}
void HeadlessMessages::lockedPrompt(const std::string& text) {
  checkNothingPending("lockedPrompt: " + text);
  entries_.push_back({"lockedPrompt", "", text});
}
// Answering abort keeps a caller that retries on true from looping forever.
bool HeadlessMessages::printerNotReady(const std::string& text) {
  checkNothingPending("printer: " + text);
  entries_.push_back({"printer", "", text});
  return false;
}
bool HeadlessMessages::cancelRequested() {
  // While an EscUnasked scope is open the countdown stands still, so these checks are not counted.
  if (cancelAfter_ < 0 || EscUnasked::active()) return false;
  if (cancelAfter_ == 0) {
    // Esc pressed: the person is asked whether the program stops.
    checkNothingPending("ask: ¿Cancela el programa? (S/N)");
    // The count stays at 0, so later checks answer true as well until cancelAfter sets it anew.
    // With cancelAfter(2) the answers are false, false, true, true.
    return true;
  }
  --cancelAfter_;
  return false;
}

std::vector<std::string> HeadlessMessages::texts(const std::string& kind) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.kind == kind) out.push_back(e.text);
  return out;
}

// Titles are not searched; an empty text is found in any entry.
bool HeadlessMessages::saw(const std::string& text) const {
  for (const auto& e : entries_)
    if (e.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace nax
