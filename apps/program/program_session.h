// The start of a back-office program: the application, the Qt messages, the
// session with the working folder's settings, the one database connection,
// and the company name in every panel's title. The self-query terminal has
// a start-up of its own (UTesm_Main) and takes the company name from here.
#pragma once

#include <memory>
#include <string>

#include <QApplication>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/screens/program_application.h"
#include "platform/screens/qt_messages.h"

namespace nax::program {

// The company's name (PGetNemp) in the title band of every panel, for
// every program: the one place that gives the screens layer its lookup.
void showCompanyNameInTitles();

class ProgramSession {
 public:
  // `area` titles the connection failure box ("Nax Ventas").
  ProgramSession(int& argc, char** argv, std::string area);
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
