/*
 * Keeps the current session and the two hooks of the pending-work check: the probe tells whether a
 * connection holds such work, the handler what is done about it.
 */
#include "platform/core/session.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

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

// Only pointers to `s` and `messages` are kept, so both must outlive their use as the session.
void startProgramSession(Session& s, Messages& messages, Settings settings) {
  s.settings = std::move(settings);
  s.messages = &messages;
  s.onFatal = [](const std::string&) {
    // _Exit runs no destructors and flushes no streams, hence the flush before it.
    std::fflush(nullptr);
    std::_Exit(1);
  };
  setSession(&s);
}

ScopedSession::ScopedSession(Session& s) : previous_(current) { current = &s; }
// Nested scopes must end in reverse order, or a stale session comes back.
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
  // Without a handler the probe is not even called.
  if (pendingHandler() && holdsPendingWork()) pendingHandler()(what);
}

void reportHeldWork(const std::string& what) {
  if (pendingHandler()) pendingHandler()(what);
}

}  // namespace nax
