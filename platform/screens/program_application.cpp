// The fault handler of the programs' events.
#include "platform/screens/program_application.h"

#include <iostream>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/value_refusal.h"

namespace nax::screens {
namespace {

constexpr const char* kUnexpectedText =
    "Ocurrió un error inesperado y la operación no se completó; no se grabó nada de ella.";

int& reporting() {
  static int depth = 0;
  return depth;
}

}  // namespace

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const db::FatalError&) {
    // Shown already, the connection closed: the program ends its own way.
    throw;
  } catch (const std::exception& e) {
    reportFault(e);
  } catch (...) {
    reportFault(std::runtime_error("unknown exception"));
  }
  return true;
}

std::string faultText(const std::exception& e) {
  if (const auto* refused = dynamic_cast<const db::ValueRefused*>(&e)) return refused->text();
  return kUnexpectedText;
}

void reportFault(const std::exception& e) {
  std::cerr << "nax: " << e.what() << std::endl;
  if (reporting() > 0 || !hasSession()) return;
  struct Reporting {
    Reporting() { ++reporting(); }
    ~Reporting() { --reporting(); }
  } now;
  Session& s = session();
  if (s.connection && s.connection->isOpen()) s.connection->rollback();
  if (s.messages) s.messages->exclaim(faultText(e));
}

}  // namespace nax::screens
