// A fault inside an event a form handles reaches a box and the form goes
// on: unwinding through Qt's event loop once ended the program with no box.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/value_refusal.h"
#include "platform/screens/form.h"
#include "platform/screens/program_application.h"
#include "platform/screens/testing/gui_test.h"

namespace nax::screens {
namespace {

using namespace nax::screens::testing;

// F9 meets a value its reader refuses, F10 any other fault, F11 works: each
// fault is told in its box, in Spanish, and the form still takes keys and
// closes on Esc as ever.
TEST(ProgramApplication, AFaultInAnEventIsToldAndTheFormGoesOn) {
  ASSERT_NE(dynamic_cast<ProgramApplication*>(QApplication::instance()), nullptr);
  HeadlessMessages told;
  Session s;
  s.messages = &told;
  ScopedSession scope(s);
  Panel panel("WFault", "Falla");
  int worked = 0;
  panel.bindKey(Qt::Key_F9, [] {
    throw db::ValueRefused("statement X: column 2", "DEUDOR", "Nro_deudor = 1001", "HabiCod", "A1",
                           "no es un número");
  });
  panel.bindKey(Qt::Key_F10, [] { throw std::runtime_error("vector::at"); });
  panel.bindKey(Qt::Key_F11, [&] { ++worked; });
  whenModal([&](QWidget* w) {
    key(w, Qt::Key_F9);
    key(w, Qt::Key_F10);
    key(w, Qt::Key_F11);
    key(w, Qt::Key_Escape);
  });
  EXPECT_EQ(panel.run(), 0);
  EXPECT_EQ(worked, 1);
  EXPECT_EQ(told.texts("exclaim"),
            (std::vector<std::string>{"El registro de DEUDOR con Nro_deudor = 1001 guarda en HabiCod 'A1', que no es "
                                      "un número. No se puede mostrar ni usar ese registro: corrija el valor de "
                                      "HabiCod.",
                                      "Ocurrió un error inesperado y la operación no se completó; no se grabó nada "
                                      "de ella."}));
}

}  // namespace
}  // namespace nax::screens
