#include "platform/core/session.h"

#include <stdexcept>

namespace nax {
namespace {
Session* current = nullptr;
}

Session& session() {
  if (!current) throw std::logic_error("no session is set");
  return *current;
}
bool hasSession() { return current != nullptr; }
void setSession(Session* s) { current = s; }

ScopedSession::ScopedSession(Session& s) : previous_(current) { current = &s; }
ScopedSession::~ScopedSession() { current = previous_; }

}  // namespace nax
