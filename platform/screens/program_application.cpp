// The fault handler of the programs' events.
#include "platform/screens/program_application.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/value_refusal.h"

namespace nax::screens {
namespace {

constexpr const char* kUnexpectedText =
    "Ocurrió un error inesperado y la operación no se completó; no se grabó nada de ella.";

// Depth of fault reports whose box is now up. It is raised and lowered by the guard in
// reportFault, which reads it to keep a second fault from opening a box over the first.
int& reporting() {
  static int depth = 0;
  return depth;
}

std::string& startingProgram() {
  static std::string name;
  return name;
}
QtMessageHandler& previousHandler() {
  static QtMessageHandler handler = nullptr;
  return handler;
}
struct HeldNote {
  QtMsgType type;
  std::string category;
  QString text;
};
// Kept in order of arrival for the replay. The category is copied into a std::string because the
// context's pointer is good only during the handler's call.
std::vector<HeldNote>& heldNotes() {
  static std::vector<HeldNote> notes;
  return notes;
}

// While the application starts: Qt's fatal note (no platform plugin could
// start) becomes the program's one line; its other notes wait, and go
// where they would have gone once the start succeeded.
void startingNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // _Exit leaves at once, without static destructors or exit handlers, while the QApplication
  // constructor is still on the stack. Returning from a fatal note would let Qt abort.
  if (type == QtFatalMsg) {
    std::cerr << noScreenText(startingProgram()) << std::endl;
    std::_Exit(1);
  }
  heldNotes().push_back({type, context.category ? context.category : "", text});
}

// Called within the base class's argument list, so the handler is in place before QApplication
// begins to start. It hands argc back by reference because QApplication keeps that reference.
int& watchTheStart(int& argc, char** argv) {
  startingProgram() = argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "nax";
  previousHandler() = qInstallMessageHandler(startingNotes);
  return argc;
}

}  // namespace

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(watchTheStart(argc, argv), argv) {
  // The earlier handler goes back before the replay, so the replayed notes are not held again.
  qInstallMessageHandler(previousHandler());
  for (const HeldNote& note : heldNotes()) {
    const QMessageLogContext context(nullptr, 0, nullptr, note.category.c_str());
    if (previousHandler())
      previousHandler()(note.type, context, note.text);
    else
      std::cerr << note.text.toStdString() << std::endl;
  }
  heldNotes().clear();
}

std::string noScreenText(const std::string& program) {
  std::string given;
  // Unset and empty variables are skipped: DISPLAY=":0" with QT_QPA_PLATFORM="xcb" gives
  // "DISPLAY=:0, QT_QPA_PLATFORM=xcb".
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (const char* v = std::getenv(name); v && *v) given += std::string(given.empty() ? "" : ", ") + name + "=" + v;
  return program + ": " +
         (given.empty() ? std::string("no hay pantalla que abrir") : "no se pudo abrir la pantalla (" + given + ")") +
         ": la pantalla se nombra con DISPLAY (X11) o WAYLAND_DISPLAY (Wayland), y su tipo con QT_QPA_PLATFORM (xcb, wayland)";
}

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
  // The error output has its line by now, so a nested fault, or one before the session exists,
  // still leaves a trace.
  if (reporting() > 0 || !hasSession()) return;
  struct Reporting {
    Reporting() { ++reporting(); }
    ~Reporting() { --reporting(); }
  } now;
  Session& s = session();
  // The rollback comes before the box, which may stay up as long as nobody answers it.
  if (s.connection && s.connection->isOpen()) s.connection->rollback();
  if (s.messages) s.messages->exclaim(faultText(e));
}

}  // namespace nax::screens
