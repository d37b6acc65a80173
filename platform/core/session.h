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

// Fills and sets the session of an interactive program: the settings it
// read and checked as it started (Settings::fromWorkingFolder, read once),
// `messages`, and an engine error that ends the program ending it at once
// (it has been shown and the connection closed by then).
void startProgramSession(Session& session, Messages& messages, Settings settings);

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

// Nothing a person reads, and nothing that waits on the network, while the
// current session's connection holds work not yet committed or rolled back
// (rows written or locked): every other station that needs those rows waits
// as long as the box is up or the server keeps the call (on SQLite the whole
// file). The data layer answers whether a connection holds such work; the
// message interface (boxes, questions, waits), the preview and the mail and
// gateway calls ask before they show or send. Programs only ask; the test
// harness makes a yes a failure of the test, so that the next one is found.
using PendingWorkProbe = bool (*)(db::Connection&);
void setPendingWorkProbe(PendingWorkProbe probe);
using PendingWorkHandler = std::function<void(const std::string& what)>;
// Installs what is done with `what` shown or sent while work is pending;
// answers the handler it replaces. None, as in every program, does nothing.
PendingWorkHandler setPendingWorkHandler(PendingWorkHandler handler);
// Whether the current session's connection holds pending work.
bool holdsPendingWork();
// Called right before `what` ("exclaim: ...", "preview: ...", "mail: ...")
// is shown or sent: tells the handler when work is pending.
void checkNothingPending(const std::string& what);
// Tells the handler of `what` whatever the connection holds at the moment:
// a question asked inside a run that holds its commits is asked of nobody,
// and would hold the run's rows whenever it came, before the run's first
// write as after it.
void reportHeldWork(const std::string& what);

// Shorthands for the current session's parts.
inline Messages& messages() { return *session().messages; }
inline const Settings& settings() { return session().settings; }

}  // namespace nax
