// The program-wide context every object works in: the one database
// connection, the message interface and the installation settings. The
// program sets one session at start; a test may switch between several to
// play two stations.
#pragma once

#include <functional>
#include <string>

#include "platform/core/messages.h"
#include "platform/core/settings.h"

namespace nax {
namespace db { class Connection; }

struct Session {
  db::Connection* connection = nullptr;  // owned by whoever opened it
  Messages* messages = nullptr;
  Settings settings;
  // What an engine error that ends the program does once it has been shown
  // and the connection closed; programs exit, tests throw.
  std::function<void(const std::string&)> onFatal;
};

// The current session; throws std::logic_error when none is set.
Session& session();
bool hasSession();
void setSession(Session* s);

// Fills and sets the session of an interactive program: the working
// folder's settings, `messages`, and an engine error that ends the program
// ending it at once (it has been shown and the connection closed by then).
void startProgramSession(Session& session, Messages& messages);

// Sets a session for a scope and puts the previous one back.
class ScopedSession {
 public:
  explicit ScopedSession(Session& s);
  ~ScopedSession();
  ScopedSession(const ScopedSession&) = delete;
  ScopedSession& operator=(const ScopedSession&) = delete;

 private:
  Session* previous_;
};

// Shorthands for the current session's parts.
inline Messages& messages() { return *session().messages; }
inline const Settings& settings() { return session().settings; }

}  // namespace nax
