#include "platform/core/session.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace nax {
namespace {
Session* current = nullptr;
PendingWorkProbe pendingProbe = nullptr;
PendingWorkHandler& pendingHandler() {
  static PendingWorkHandler h;
  return h;
}
}  // namespace

Session& session() {
  if (!current) throw std::logic_error("no session is set");
  return *current;
}
bool hasSession() { return current != nullptr; }
void setSession(Session* s) { current = s; }

void startProgramSession(Session& s, Messages& messages) {
  try {
    s.settings = Settings::fromWorkingFolder();
  } catch (const SettingsRefused& e) {
    // The programs check the file before anything opens; one spoilt since
    // ends the program in the same words.
    std::fprintf(stderr, "%s\n", e.what());
    std::_Exit(2);
  }
  s.messages = &messages;
  s.onFatal = [](const std::string&) {
    std::fflush(nullptr);
    std::_Exit(1);
  };
  setSession(&s);
}

ScopedSession::ScopedSession(Session& s) : previous_(current) { current = &s; }
ScopedSession::~ScopedSession() { current = previous_; }

void setPendingWorkProbe(PendingWorkProbe probe) { pendingProbe = probe; }

PendingWorkHandler setPendingWorkHandler(PendingWorkHandler handler) {
  PendingWorkHandler previous = std::move(pendingHandler());
  pendingHandler() = std::move(handler);
  return previous;
}

bool holdsPendingWork() {
  return current && current->connection && pendingProbe && pendingProbe(*current->connection);
}

void checkNothingPending(const std::string& what) {
  if (pendingHandler() && holdsPendingWork()) pendingHandler()(what);
}

void reportHeldWork(const std::string& what) {
  if (pendingHandler()) pendingHandler()(what);
}

}  // namespace nax
