#include "terminal/screens/startup.h"

#include <exception>
#include <iostream>
#include <utility>

#include <QApplication>
#include <QTimer>

#include "cfe/model/crypto_session.h"
#include "platform/db/connect_failure.h"
#include "platform/screens/application.h"
#include "platform/screens/main_window.h"
#include "platform/screens/program_application.h"
#include "platform/screens/qt_messages.h"
#include "terminal/screens/pictures.h"
#include "terminal/screens/terminal_form.h"

namespace nax::terminal::screens {

using nax::screens::qs;

bool Connector::connectOnce(Session& session) {
  if (connected_) return true;
  connected_ = true;
  try {
    // "SET LOCK MODE TO NOT WAIT" and transaction integrity are the data
    // layer's own: a locked row fails at once and nothing is committed
    // before an explicit commit.
    conn_ = db::Connection::open(db::optionsFromSettings());
  } catch (const std::exception& e) {
    connected_ = false;
    // The box in the system's words; the engine's own account stays for
    // the technician on the program's error output.
    session.messages->error("Tesmira", db::connectFailureText(e));
    std::cerr << e.what() << "\n";
    return false;
  }
  session.connection = conn_.get();
  return true;
}

void Connector::disconnect(Session& session) {
  if (connected_ && conn_) conn_->close();
  session.connection = nullptr;
  conn_.reset();
  connected_ = false;
}

int UTesm_Main(int argc, char** argv, Settings settings) {
  nax::screens::ProgramApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  nax::screens::setUpApplication(app);
  app.setWindowIcon(icon(Icon::Terminal));

  nax::screens::QtMessages messages;
  Session session;
  startProgramSession(session, messages, std::move(settings));
  // The fiscal documents' PKI library, bound once before anything signs.
  cfe::model::decpki();

  Connector connector;
  if (!connector.connectOnce(session)) {
    setSession(nullptr);
    return 1;
  }

  // The help buttons open the working folder's help file (openHelp's own
  // way), or say that there is none.

  int rc = 0;
  {
    nax::screens::MainWindow main("Tesmira");
    main.setBackgroundPicture(backdropPicture());
    TerminalForm form(&main);
    form.onReleased = [] { QApplication::quit(); };
    QTimer::singleShot(0, &form, [&form] { form.show(); });
    rc = main.runEventLoop(true);
  }

  connector.disconnect(session);
  setSession(nullptr);
  return rc;
}

}  // namespace nax::terminal::screens
