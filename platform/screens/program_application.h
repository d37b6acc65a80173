// The application object of every program: each event a form handles
// (keys, clicks, focus, timers, the event filters of fields) runs under the
// program's fault handler, so that a fault inside one reaches a box and
// the program goes on instead of unwinding through Qt's own code, which
// does not survive it.
#pragma once

#include <exception>
#include <string>

#include <QApplication>

namespace nax::screens {

class ProgramApplication : public QApplication {
 public:
  // A program that finds no screen to open (no display named, or one that
  // does not answer) says so in one line on the error output, with how a
  // screen is named, and ends with 1: Qt's own start would abort in its
  // words.
  ProgramApplication(int& argc, char** argv);

  // Dispatches the event; a fault that escapes its handler is reported
  // (reportFault) and the event counts as handled. An engine error that
  // ends the program keeps its own way out.
  bool notify(QObject* receiver, QEvent* event) override;
};

// What the person is told of a fault: a value the readers refused names
// its table, row and field; anything else says that the operation was not
// completed.
std::string faultText(const std::exception& e);

// The line a program named `program` ends with when it finds no screen to
// open, naming what the environment gave: DISPLAY, WAYLAND_DISPLAY and
// QT_QPA_PLATFORM as they stand.
std::string noScreenText(const std::string& program);

// The work the fault cut short is rolled back (nothing half done is
// committed later), the technician's account goes to the error output and
// the box says what happened. A fault while a fault's box is up is only
// written to the error output.
void reportFault(const std::exception& e);

}  // namespace nax::screens
