#include "apps/program/program_session.h"

#include <iostream>

#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/db/connect_failure.h"
#include "platform/screens/application.h"

namespace nax::program {

void showCompanyNameInTitles() {
  screens::setCompanyNameProvider([] {
    std::string name;
    common::PGetNemp(name);
    return std::string(rtrimBlanks(name));
  });
}

ProgramSession::ProgramSession(int& argc, char** argv, std::string area)
    : app_(argc, argv), area_(std::move(area)) {
  screens::setUpApplication(app_);
  startProgramSession(session_, messages_);
  showCompanyNameInTitles();
}

ProgramSession::~ProgramSession() {
  if (conn_) conn_->close();
  session_.connection = nullptr;
  setSession(nullptr);
}

bool ProgramSession::connect() {
  try {
    conn_ = db::Connection::open(db::optionsFromSettings());
  } catch (const std::exception& e) {
    // The box in the system's words; the engine's own account stays for
    // the technician on the program's error output.
    messages_.error(area_, db::connectFailureText(e));
    std::cerr << e.what() << "\n";
    return false;
  }
  session_.connection = conn_.get();
  return true;
}

}  // namespace nax::program
