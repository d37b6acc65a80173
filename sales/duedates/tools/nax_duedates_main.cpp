// nax-duedates: opens the due dates of one sales document on the database
// that the settings name (nax.conf or NAX_DB), as the station that the
// settings name; with --afectados, the instalments that the document paid.
//
//   nax-duedates FCCRTA 12
//   nax-duedates NCCRTA 1 --afectados
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include <QApplication>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/screens/application.h"
#include "platform/screens/qt_messages.h"
#include "sales/duedates/screens/due_date_screens.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: nax-duedates TYPE NUMBER [--afectados]\n";
    return 2;
  }
  std::string type = argv[1];
  char* end = nullptr;
  long number = std::strtol(argv[2], &end, 10);
  if (!end || *end || number < 0 || number > 9999999) {
    std::cerr << "nax-duedates: the document number is a number of up to 7 digits\n";
    return 2;
  }
  const bool affected = argc > 3 && std::string(argv[3]) == "--afectados";

  QApplication app(argc, argv);
  nax::screens::setUpApplication(app);
  nax::screens::QtMessages messages;
  nax::Session session;
  session.settings = nax::Settings::fromWorkingFolder();
  session.messages = &messages;
  session.onFatal = [](const std::string&) {
    std::fflush(nullptr);
    std::_Exit(1);
  };
  nax::setSession(&session);

  std::unique_ptr<nax::db::Connection> conn;
  try {
    conn = nax::db::Connection::open(nax::db::optionsFromSettings());
  } catch (const std::exception& e) {
    messages.error("Nax Ventas", std::string("No se pudo conectar a la base de datos: ") + e.what());
    return 1;
  }
  session.connection = conn.get();

  int docuNro = static_cast<int>(number);
  if (affected)
    nax::duedates::WVerVAfc(type, docuNro);
  else
    nax::duedates::WVerVenc(type, docuNro);

  conn->close();
  session.connection = nullptr;
  nax::setSession(nullptr);
  return 0;
}
