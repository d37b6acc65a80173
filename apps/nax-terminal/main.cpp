// nax-terminal: opens the database the settings name (nax.conf or NAX_DB),
// shows the main window "Tesmira" with its status line and runs the event
// loop; the connection closes when the window does.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <QApplication>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/screens/application.h"
#include "platform/screens/main_window.h"
#include "platform/screens/qt_messages.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  nax::screens::setUpApplication(app);

  nax::screens::QtMessages messages;
  nax::Session session;
  session.settings = nax::Settings::fromWorkingFolder();
  session.messages = &messages;
  // An engine error that ends the program has been shown and the
  // connection closed by then: the program ends at once.
  session.onFatal = [](const std::string&) {
    std::fflush(nullptr);
    std::_Exit(1);
  };
  nax::setSession(&session);

  std::unique_ptr<nax::db::Connection> conn;
  try {
    conn = nax::db::Connection::open(nax::db::optionsFromSettings());
  } catch (const std::exception& e) {
    messages.error("Tesmira", std::string("No se pudo conectar a la base de datos: ") + e.what());
    return 1;
  }
  session.connection = conn.get();

  nax::screens::MainWindow main("Tesmira");
  int rc = main.runEventLoop();

  conn->close();
  session.connection = nullptr;
  nax::setSession(nullptr);
  return rc;
}
