// Test support for code that speaks through messages() without a database:
// a session of its own with headless messages, current while it lives.
#pragma once

#include <memory>

#include "platform/core/messages.h"
#include "platform/core/session.h"

namespace nax::testing {

class HeadlessSession {
 public:
  HeadlessSession() {
    session.messages = &messages;
    scope_ = std::make_unique<ScopedSession>(session);
  }
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  HeadlessMessages messages;
  Session session;

 private:
  std::unique_ptr<ScopedSession> scope_;  // last, so the session goes back first
};

}  // namespace nax::testing
