/*
 * Brings up a program's surroundings in order: settings are read before any window exists, the
 * constructor starts the session on them, and connect() then opens the database from that session.
 * The session holds a plain pointer to the connection, which the program object owns.
 */
#include "apps/program/program_session.h"

#include <iostream>

#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/db/connect_failure.h"
#include "platform/print/print_settings.h"
#include "platform/screens/application.h"

namespace nax::program {

std::optional<Settings> programSettingsRead(const std::string& program, std::ostream& err) {
  try {
    Settings settings = Settings::fromWorkingFolder();
    print::PrintSettings::check();
    return settings;
  } catch (const SettingsRefused& e) {
    // Only refused settings are turned into a line and nullopt; any other exception passes on to
    // the caller.
    err << program << ": " << e.what() << "\n";
    return std::nullopt;
  }
}

void showCompanyNameInTitles() {
  screens::setCompanyNameProvider([] {
    std::string name;
    common::PGetNemp(name);
    return std::string(rtrimBlanks(name));
  });
}

// The application is the first member, so it is built before the messages and destroyed after
// them.
ProgramSession::ProgramSession(int& argc, char** argv, std::string area, Settings settings)
    : app_(argc, argv), area_(std::move(area)) {
  screens::setUpApplication(app_);
  startProgramSession(session_, messages_, std::move(settings));
  showCompanyNameInTitles();
}

ProgramSession::~ProgramSession() {
  // The session's pointers are cleared here, before the members they refer to are destroyed.
  if (conn_) conn_->close();
  session_.connection = nullptr;
  setSession(nullptr);
}

std::unique_ptr<db::Connection> openProgramConnection(const std::string& area) {
  try {
    return db::Connection::open(db::optionsFromSettings());
  } catch (const std::exception& e) {
    // The box in the system's words; the engine's own account stays for
    // the technician on the program's error output.
    messages().error(area, db::connectFailureText(e));
    std::cerr << e.what() << "\n";
    return nullptr;
  }
}

bool ProgramSession::connect() {
  conn_ = openProgramConnection(area_);
  // Null after a failed opening.
  session_.connection = conn_.get();
  return conn_ != nullptr;
}

}  // namespace nax::program
