// The start-up of the self-query terminal: the session every object works
// in, the one connection "Default" opened once, the main window with its
// status line, the terminal form and the event loop, and the shutdown.
#pragma once

#include <memory>

#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::terminal::screens {

// The connection of the run, opened once. A second connect opens nothing
// and changes nothing; a disconnect closes it and the flag is false again.
class Connector {
 public:
  // Opens the connection the session's settings name; false (after the
  // error was shown) when it cannot be opened.
  bool connectOnce(Session& session);
  void disconnect(Session& session);
  bool connected() const { return connected_; }
  db::Connection* connection() const { return conn_.get(); }

 private:
  bool connected_ = false;
  std::unique_ptr<db::Connection> conn_;
};

// The program entry of the terminal, on the settings the program read and
// checked as it started; answers the program's exit code.
int UTesm_Main(int argc, char** argv, Settings settings);

}  // namespace nax::terminal::screens
