// The station's messages: the same questions answered through the headless
// interface of tests and batch runs, and through the boxes of the Qt
// implementation driven as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>

#include "platform/screens/form.h"
#include "platform/screens/main_window.h"
#include "platform/screens/qt_messages.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/screens/tests/sample_panel.h"
#include "platform/testing/db_fixture.h"

namespace nax::screens {
namespace {

using namespace nax::screens::testing;

// What a procedure does: tells, asks, and goes on by the answer.
std::string procedure(Messages& m) {
  m.status("Actualizando Saldos...");
  m.info("Nax Ventas", "Documento confirmado");
  std::string out = m.ask("Nax Ventas", "¿Imprime el comprobante?") ? "imprime" : "no imprime";
  m.status("");
  return out;
}

TEST(Messages, HeadlessAnswersFromItsScript) {
  HeadlessMessages h;
  h.queueAnswer(true);
  EXPECT_EQ(procedure(h), "imprime");
  EXPECT_EQ(procedure(h), "no imprime");  // the default answer is No
  EXPECT_EQ(h.texts("info"), (std::vector<std::string>{"Documento confirmado", "Documento confirmado"}));
  EXPECT_EQ(h.texts("status").front(), "Actualizando Saldos...");
}

// The same procedure on the screen: the box is titled with the area, the
// question offers Sí and No, and the status line of the main window shows
// the progress text.
TEST(Messages, QtBoxesAreAnsweredOnTheScreen) {
  MainWindow main("Tesmira");
  main.show();
  QtMessages m;
  QString infoTitle, infoText, question;
  whenModal([&](QWidget* w) {
    infoTitle = w->windowTitle();
    infoText = boxText(w);
    EXPECT_EQ(main.status(), "Actualizando Saldos...");
    whenModal([&](QWidget* q) {
      question = boxText(q);
      EXPECT_TRUE(clickButton(q, QStringLiteral("Sí")));
    });
    EXPECT_TRUE(clickButton(w, QStringLiteral("Aceptar")));
  });
  EXPECT_EQ(procedure(m), "imprime");
  EXPECT_EQ(infoTitle, QStringLiteral("Nax Ventas"));
  EXPECT_EQ(infoText, QStringLiteral("Documento confirmado"));
  EXPECT_EQ(question, QStringLiteral("¿Imprime el comprobante?"));
  EXPECT_EQ(main.status(), "");

  // Esc on a question answers No.
  whenModal([&](QWidget* q) { key(q, Qt::Key_Escape); });
  EXPECT_FALSE(m.ask("Nax Compras", "¿Borra la línea?"));
}

// The three-button question: Sí, No and Cancelar, No preselected (Enter
// answers it), Esc cancels; headless, the queued choices, then No.
TEST(Messages, TheThreeButtonQuestionPreselectsNo) {
  QtMessages m;
  whenModal([&](QWidget* q) {
    EXPECT_EQ(q->windowTitle(), QStringLiteral("Modifica Imputación"));
    EXPECT_EQ(static_cast<QMessageBox*>(q)->icon(), QMessageBox::Warning);
    key(q, Qt::Key_Return);
  });
  EXPECT_EQ(m.askYesNoCancel("Modifica Imputación", "¿Modifica?"), Messages::Choice::No);
  whenModal([&](QWidget* q) { key(q, Qt::Key_Escape); });
  EXPECT_EQ(m.askYesNoCancel("Modifica Imputación", "¿Modifica?"), Messages::Choice::Cancel);
  whenModal([&](QWidget* q) { EXPECT_TRUE(clickButton(q, QStringLiteral("Sí"))); });
  EXPECT_EQ(m.askYesNoCancel("Modifica Imputación", "¿Modifica?"), Messages::Choice::Yes);

  HeadlessMessages h;
  h.queueChoice(Messages::Choice::Cancel);
  EXPECT_EQ(h.askYesNoCancel("t", "¿Modifica?"), Messages::Choice::Cancel);
  EXPECT_EQ(h.askYesNoCancel("t", "¿Modifica?"), Messages::Choice::No);
  EXPECT_EQ(h.texts("ask").size(), 2u);
}

// A validation error is titled with the title of the window in front; an
// exclamation given a title of its own keeps it over any window. Both show
// the exclamation sign, and headless both are recorded as "exclaim".
TEST(Messages, ExclamationTakesTheActiveWindowsTitleOrItsOwn) {
  QtMessages m;
  Panel p("WSocCred", "Crédito del Socio");
  struct Shown { QString title, text; QMessageBox::Icon icon; };
  std::vector<Shown> shown;
  auto read = [&](QWidget* box) {
    shown.push_back({box->windowTitle(), boxText(box), static_cast<QMessageBox*>(box)->icon()});
    clickButton(box, QStringLiteral("Aceptar"));
  };
  whenModal([&](QWidget*) {
    whenModal(read);
    m.exclaim("Debe Seleccionar un Socio");
    whenModal(read);
    m.exclaim("Nax Compras", "No se Pudo Enviar Comprobante al Destinatario");
    p.closeForm();
  });
  p.run();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, QStringLiteral("Crédito del Socio"));
  EXPECT_EQ(shown[0].text, QStringLiteral("Debe Seleccionar un Socio"));
  EXPECT_EQ(shown[1].title, QStringLiteral("Nax Compras"));
  EXPECT_EQ(shown[1].text, QStringLiteral("No se Pudo Enviar Comprobante al Destinatario"));
  for (const Shown& s : shown) EXPECT_EQ(s.icon, QMessageBox::Warning);

  HeadlessMessages h;
  h.exclaim("Debe Seleccionar un Socio");
  h.exclaim("Nax Compras", "No se Pudo Enviar Comprobante al Destinatario");
  ASSERT_EQ(h.entries().size(), 2u);
  EXPECT_EQ(h.entries()[0].title, "");
  EXPECT_EQ(h.entries()[1].title, "Nax Compras");
  EXPECT_EQ(h.texts("exclaim").size(), 2u);
}

// A box shows its text as written: the markup of another system's answer
// stays visible, and a CR, alone or before a LF, breaks the line.
TEST(Messages, BoxesShowTheirTextAsPlainText) {
  QtMessages m;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  whenModal([&](QWidget* box) {
    text = boxText(box);
    format = static_cast<QMessageBox*>(box)->textFormat();
    clickButton(box, QStringLiteral("Aceptar"));
  });
  m.info("Consulta de Estado", "<b>AE</b>\r<TS>2026-12-01T10:15:30-03:00</TS>\r\nfin");
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(text, QStringLiteral("<b>AE</b>\n<TS>2026-12-01T10:15:30-03:00</TS>\nfin"));
}

// A record in use is shown for two seconds and closes by itself.
TEST(Messages, RecordInUseClosesAfterTwoSeconds) {
  QtMessages m;
  QString text;
  whenModal([&](QWidget* box) { text = boxText(box); });
  QElapsedTimer t;
  t.start();
  m.recordInUse("Registro en uso");
  EXPECT_GE(t.elapsed(), 1900);
  EXPECT_LT(t.elapsed(), 4000);
  EXPECT_EQ(text, QStringLiteral("Registro en uso"));
}

// Printer not ready: Reintentar retries, Cancelar aborts.
TEST(Messages, PrinterNotReadyAsksRetryOrCancel) {
  QtMessages m;
  whenModal([&](QWidget* box) { EXPECT_TRUE(clickButton(box, QStringLiteral("Reintentar"))); });
  EXPECT_TRUE(m.printerNotReady("La impresora no está lista"));
  whenModal([&](QWidget* box) { EXPECT_TRUE(clickButton(box, QStringLiteral("Cancelar"))); });
  EXPECT_FALSE(m.printerNotReady("La impresora no está lista"));
}

// The Esc check: nothing typed answers false; an Esc typed during the work
// asks "¿Cancela el programa? (S/N)" and the answer decides. Other keys
// typed meanwhile reach no window.
TEST(Messages, EscDuringLongWorkAsksToCancel) {
  QtMessages m;
  Panel p("WLargo", "Proceso largo");
  int refreshes = 0;
  p.bindKey(QKeySequence(Qt::Key_F5), [&] { ++refreshes; });
  p.show();
  wait(20);
  EXPECT_FALSE(m.cancelRequested());

  wait(60);
  QCoreApplication::postEvent(&p, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
  QCoreApplication::postEvent(&p, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  QString question;
  whenModal([&](QWidget* box) {
    question = boxText(box);
    clickButton(box, QStringLiteral("Sí"));
  });
  EXPECT_TRUE(m.cancelRequested());
  EXPECT_EQ(question, QString::fromUtf8(kCancelQuestion));
  EXPECT_EQ(refreshes, 0);
  EXPECT_TRUE(p.isVisible());  // the Esc went to the check, not to the panel

  wait(60);
  QCoreApplication::postEvent(&p, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  whenModal([&](QWidget* box) { clickButton(box, QStringLiteral("No")); });
  EXPECT_FALSE(m.cancelRequested());
  p.hide();
}

// A box or a panel up while the station's connection holds work keeps
// every other station that needs those rows waiting (on SQLite the whole
// file): the Qt boxes and the panels, as they open, ask the guard as the
// headless messages do, and ask nothing once the work is committed.
class ScreensUnderTheGuard : public nax::testing::DbTest {};

TEST_P(ScreensUnderTheGuard, TheQtBoxesAndThePanelsAskTheGuard) {
  QtMessages m;
  long long picked = -1;
  auto show = [&] {
    whenModal([](QWidget* w) { EXPECT_TRUE(clickButton(w, QStringLiteral("Aceptar"))); });
    m.error("Nax", "Error 105: la tabla no existe (T1)");
    whenModal([](QWidget* w) { EXPECT_TRUE(clickButton(w, QStringLiteral("No"))); });
    (void)m.ask("Nax", "¿Sigue?");
    sample::WSample panel(picked);
    whenModal([](QWidget* w) { key(w, Qt::Key_Escape); });
    panel.run();
  };
  nax::testing::PendingWorkSeen seen;
  ASSERT_EQ(db().stmt("T1", "INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)")
                .exec(7, "Prueba", "P"),
            db::kOk);
  show();
  EXPECT_EQ(seen.seen(), (std::vector<std::string>{"box: Error 105: la tabla no existe (T1)", "box: ¿Sigue?",
                                                   "form: Cuentas"}));
  ASSERT_EQ(db().commit(), db::kOk);
  show();
  EXPECT_EQ(seen.seen().size(), 3u) << "asked with nothing held";
}

NAX_DB_TEST_SUITE(ScreensUnderTheGuard);

}  // namespace
}  // namespace nax::screens
