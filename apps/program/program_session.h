// The start of a back-office program: the application, the Qt messages, the
// session with the working folder's settings, the one database connection,
// and the company name in every panel's title. The self-query terminal has
// a start-up of its own (UTesm_Main) and takes the company name from here.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include <QApplication>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/screens/program_application.h"
#include "platform/screens/qt_messages.h"

namespace nax::program {

// The working folder's settings files (nax.conf, nax-print.conf) and the
// environment's settings, read as a program starts, before anything opens:
// the settings, which its session then takes, when each is what it takes;
// nullopt with the one line that says which is not written to `err`
// ("nax-backoffice: nax.conf, línea 3: ..."). The program then ends with 2.
std::optional<Settings> programSettingsRead(const std::string& program, std::ostream& err);

// The company's name (PGetNemp) in the title band of every panel, for
// every program: the one place that gives the screens layer its lookup.
void showCompanyNameInTitles();

// Opens the connection the current session's settings name; null, after
// saying why in a box titled `area` (and the engine's account on the error
// output), when it cannot be opened: a file that is no database of Nax is
// named with what it is.
std::unique_ptr<db::Connection> openProgramConnection(const std::string& area);

class ProgramSession {
 public:
  // `area` titles the connection failure box ("Nax Ventas"); `settings`
  // are those programSettingsRead gave.
  ProgramSession(int& argc, char** argv, std::string area, Settings settings);
  ~ProgramSession();
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // Opens the connection the settings name; false, after saying why, when
  // it cannot be opened.
  bool connect();

 private:
  screens::ProgramApplication app_;
  screens::QtMessages messages_;
  Session session_;
  std::string area_;
  std::unique_ptr<db::Connection> conn_;
};

}  // namespace nax::program
