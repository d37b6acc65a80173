// nax-backoffice given a command line as a newcomer types it in the demo's
// folder, run as main runs it: a word that is not what its place takes is
// named with what it takes, then the usage of that command (a command that
// is none gets the list of them); a key that names nothing, or an ask the
// command would do nothing for, is said in a box. Either way no panel
// opens, no outcome is printed, every row of the database and every file
// of the folder stay as they were, and the status is not 0. These once
// opened empty panels, answered a price of "0.00", wrote a blank form to
// formato.prn, raised an instance of an event that is not there, said a
// log was written when nothing was, printed the same 23 lines whatever was
// wrong, closed a closed order again with another audit line, or handed
// back a code the list does not hold.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/program/backoffice.h"
#include "apps/program/program_links.h"
#include "apps/program/tests/demo_folder.h"
#include "cfe/model/crypto_session.h"
#include "common/station_row.h"
#include "platform/core/settings.h"
#include "platform/print/print_settings.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/program_run.h"
#include "purchases/assembly/purchase_deletion.h"

namespace nax::program {
namespace {

namespace fs = std::filesystem;
using namespace screens::testing;

using testing::joined;

class BadKeyRoad : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // The demo's folder as scripts/demo leaves it: the back office's
    // station, the print settings (the raw form to formato.prn), ADMIN
    // logged on.
    demo_.emplace(db(), "naxbadkey_", 20);
    dir_ = demo_->dir();
    ASSERT_EQ(db().commit(), db::kOk);
    demo_->openAsStation(db(), "DEMO03");
  }
  void TearDown() override {
    print::PrintSettings::setPath("nax-print.conf");
    cfe::model::xCrypClose();
    ::unsetenv("NAX_STATION");
    Clock::reset();
    demo_.reset();
    DbTest::TearDown();
  }

  // Every row of every table, each table's rows sorted: what a command
  // that did nothing leaves as it was.
  std::map<std::string, std::vector<std::string>> databaseRows() {
    const char* tablesSql = database().engine() == db::Engine::SQLite
                                ? "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"
                                : "SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                  "current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name";
    std::vector<std::string> tables;
    auto& t = db().stmt("t:tables", tablesSql);
    for (int rc = t.exec(); rc == db::kOk; rc = t.next()) tables.push_back(t.text(0));
    t.close();
    std::map<std::string, std::vector<std::string>> out;
    for (const std::string& table : tables) {
      // The names come from the engine's own catalogue.
      auto& q = db().stmt("t:rows:" + table, "SELECT * FROM " + table);
      std::vector<std::string>& rows = out[table];
      for (int rc = q.exec(); rc == db::kOk; rc = q.next()) {
        std::string row;
        for (int col = 0; col < q.columns(); ++col) row += (q.isNull(col) ? std::string("<null>") : q.text(col)) + "|";
        rows.push_back(row);
      }
      q.close();
      std::sort(rows.begin(), rows.end());
    }
    return out;
  }

  // Every file under the folder with its size.
  std::map<std::string, std::uintmax_t> folderFiles() {
    std::map<std::string, std::uintmax_t> out;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      out[fs::relative(e.path(), dir_).string()] = e.is_regular_file() ? e.file_size() : 0;
    return out;
  }

  std::optional<testing::DemoFolder> demo_;
  fs::path dir_;
};

TEST_P(BadKeyRoad, EveryCommandRefusesAWrongWordOrAKeyThatNamesNothing) {
  // The demo's order ORDC 22 of supplier 504, closed as its chooser closes
  // it: closing it again is an ask that does nothing.
  purchases::assembly::PDelORDC("ORDC   ", 22, 504, "L");
  ASSERT_EQ(db().commit(), db::kOk);
  struct Case {
    std::vector<std::string> words;
    const char* told;
    const char* station = "";  // the station the command runs at, when not the back office's
    int hour = 10;             // the hour of the day it runs
  } cases[] = {
      // A word that is not what its place takes, named with what it takes.
      {{"retencion", "-1"}, "la cuenta se escribe con 1 a 6 cifras: -1"},
      {{"retencion", "1001", "31/02/2026"},
       "la fecha del proceso es un día que existe, escrito DD/MM/AAAA: 31/02/2026"},
      {{"cabezal", "FCCRTA", "abc"}, "el número del comprobante se escribe con 1 a 7 cifras: abc"},
      {{"cabezal", "", "3"}, "el tipo de comprobante está vacío"},
      {{"cabezal", "FCCRTAXX", "3"}, "el tipo de comprobante se escribe con 1 a 7 caracteres: FCCRTAXX"},
      {{"vencimientos", "FCCRTA", "3", "--afectado"}, "la opción es --afectados: --afectado"},
      {{"papeles", "FCCRTA", "3", "1001x"}, "la cuenta se escribe con 1 a 6 cifras: 1001x"},
      {{"compra", "REMI", "7020", "5020000"}, "el proveedor se escribe con 1 a 6 cifras: 5020000"},
      {{"confirmar-compra", "REMI", "7002", "502", "-5"},
       "el código de control es de 0 a 4 o de 6 a 8, o uno de ellos más 10: -5"},
      {{"confirmar-compra", "REMI", "7002", "502", "5"},
       "el código de control es de 0 a 4 o de 6 a 8, o uno de ellos más 10: 5"},
      {{"confirmar", "FCCR", "9000002", "uno"}, "el código de control es un número entero de -99 a 99: uno"},
      {{"formato", "FCCRTA", "3", "x", "NAXDEF.FMT"}, "el modo de impresión es un número entero de -99 a 99: x"},
      {{"formato", "FCCRTA", "3", "1", "../NAXDEF.FMT"},
       "la plantilla es un nombre de archivo de la carpeta de trabajo: ../NAXDEF.FMT"},
      {{"eliminar-compra", "ORDC", "22", "504", "X"},
       "la acción es E (eliminar), C (cerrar) o L (cerrar sin el cuadro): X"},
      {{"precio", "1x", "10001000"}, "la lista de precios se escribe con 1 a 6 cifras: 1x"},
      {{"precio", "1", "1000100x"}, "el producto se escribe con 1 a 15 cifras: 1000100x"},
      {{"precio", "1", "10001000", "31/02/2026"}, "la fecha es un día que existe, escrito DD/MM/AAAA: 31/02/2026"},
      {{"etiquetas", "X", "10001000", "2"},
       "el modo de las etiquetas es D (a la cola), G (de góndola), J (de precio) o P (marcadas): X"},
      // A count of labels is whole (2.5 once opened label previews).
      {{"etiquetas", "P", "10001000", "0"}, "la cantidad de etiquetas es un número entero de 1 a 99999999: 0"},
      {{"etiquetas", "P", "10001000", "2.5"}, "la cantidad de etiquetas es un número entero de 1 a 99999999: 2.5"},
      {{"etiquetas", "P", "10001000", "2."}, "la cantidad de etiquetas es un número entero de 1 a 99999999: 2."},
      {{"etiquetas", "D", "10001000", "1e2"}, "la cantidad de etiquetas es un número entero de 1 a 99999999: 1e2"},
      // A number with a sign or a blank its text does not name.
      {{"cabezal", "FCCRTA", "+3"}, "el número del comprobante se escribe con 1 a 7 cifras: +3"},
      {{"retencion", " 1001"}, "la cuenta se escribe con 1 a 6 cifras:  1001"},
      {{"familia", "1000"}, "la familia se escribe con 1 a 3 cifras: 1000"},
      {{"seleccion", "rubro"}, "la lista es iva, medida, elaboracion, empaque o imputacion: rubro"},
      {{"seleccion", "iva", "1000"}, "el código se escribe con 1 a 3 cifras: 1000"},
      {{"seleccion", "imputacion", "41111"}, "la imputación se escribe con hasta 4 cifras, un punto y hasta 3: 41111"},
      {{"evento", "UNCODIGOLARGO"}, "el evento se escribe con 1 a 10 caracteres: UNCODIGOLARGO"},
      {{"evento", "C-NCRE", "66x"}, "el usuario se escribe con 1 a 4 cifras: 66x"},
      {{"cabezal", "FCCRT\xC1", "3"}, "la palabra 2 no es texto UTF-8"},
      // A word missing or one too many; a command that is none.
      {{"cabezal", "FCCRTA"}, "falta la palabra NUMERO"},
      {{"cabezal", "FCCRTA", "3", "4"}, "sobra una palabra: 4"},
      {{"cabezla", "FCCRTA", "3"}, "no hay tal comando: cabezla (¿cabezal?)"},
      {{"borrar", "FCCRTA", "3"}, "no hay tal comando: borrar"},
      // A sales document.
      {{"cabezal", "FCCRTA", "999999"}, "No se encontró el Comprobante FCCRTA 999999"},
      {{"vencimientos", "FCCRTA", "999999", "--afectados"}, "No se encontró el Comprobante FCCRTA 999999"},
      {{"papeles", "FCCRTA", "999999", "1001"}, "No se encontró el Comprobante FCCRTA 999999"},
      {{"formato", "FCCRTA", "99999", "1", "NAXDEF.FMT"}, "No se encontró el Comprobante FCCRTA 99999"},
      {{"confirmar", "FCCR", "8999999", "1"}, "No se encontró el Comprobante FCCR 8999999"},
      // A template of the working folder, and a file there that is none.
      {{"formato", "FCCRTA", "3", "1", "NOEXISTE.FMT"}, "No se encontró la Plantilla NOEXISTE.FMT"},
      {{"formato", "FCCRTA", "3", "1", "nax.conf"},
       "FCCRTA 3 no se imprimió con la Plantilla nax.conf: No se encontró cabezal"},
      // A member's account, and one with no papers of the document.
      {{"retencion", "999999"}, "No se encontró la Cuenta 999999"},
      {{"papeles", "FCCRTA", "3", "999999"}, "No hay Papeles de Pago movidos por FCCRTA 3 de la Cuenta 999999"},
      // A purchase document, or its supplier.
      {{"compra", "REMI", "9999", "502"}, "No se encontró el Comprobante REMI 9999 del Proveedor 502"},
      {{"compra", "REMI", "2101", "999999"}, "No se encontró el Proveedor 999999"},
      {{"vencimientos-compra", "FC", "9999", "502"}, "No se encontró el Comprobante FC 9999 del Proveedor 502"},
      {{"factura-compra", "FCRE", "9999", "502"}, "No se encontró el Comprobante FCRE 9999 del Proveedor 502"},
      {{"confirmar-compra", "REMI", "9999", "502"}, "No se encontró el Comprobante REMI 9999 del Proveedor 502"},
      {{"eliminar-compra", "ORDC", "9999", "504", "C"}, "No se encontró el Comprobante ORDC 9999 del Proveedor 504"},
      {{"log-reparaciones", "ENVI", "9999", "502"}, "No se encontró el Comprobante ENVI 9999 del Proveedor 502"},
      {{"armar-fcre", "REMI", "9999", "502"}, "REMI 9999 del Proveedor 502 no existe"},
      {{"formato-compra", "REMI", "9999"}, "No se encontró el Comprobante REMI 9999"},
      // A purchase document that is there but is not what the command acts on.
      {{"eliminar-compra", "ORDC", "22", "504", "E"}, "ORDC 22 del Proveedor 504 está Confirmado: no se elimina"},
      {{"eliminar-compra", "FCRE", "4501", "502", "L"}, "FCRE 4501 del Proveedor 502 no está Confirmado: no se cierra"},
      {{"eliminar-compra", "ORDC", "22", "504", "C"}, "ORDC 22 del Proveedor 504 ya está Cerrada"},
      {{"log-reparaciones", "REMI", "2101", "502"}, "REMI 2101 del Proveedor 502 no es un Envío a Reparación"},
      {{"factura-compra", "REMI", "7020", "502"},
       "REMI 7020 del Proveedor 502 no es una Factura ni una Nota de Crédito: el panel de Facturas y Notas de "
       "Crédito no lo abre"},
      // Confirmed already: the driver says so, and no header opens.
      {{"confirmar-compra", "REMI", "7020", "502"},
       "El Comprobante REMI       7020 Prov.    502 no existe, ya está Confirmado o lo confirma otro Puesto"},
      {{"confirmar-compra", "ORDC", "22", "504"},
       "El Comprobante ORDC         22 Prov.    504 no existe, ya está Confirmado o lo confirma otro Puesto"},
      // A product, a price list, a family, a master.
      {{"precio", "1", "99999999"}, "No se encontró el Producto 99999999"},
      {{"precio", "999", "10001000"}, "No se encontró la Lista de Precios 999"},
      {{"etiquetas", "P", "99999999", "2"}, "No se encontró el Producto 99999999"},
      {{"foto", "99999999"}, "No se encontró el Producto 99999999"},
      {{"flujo", "99999999"}, "No se encontró el Producto 99999999"},
      {{"maestro", "99999999"}, "No se encontró el Producto 99999999"},
      {{"maestro", "10001000"}, "El Producto 10001000 no tiene Maestro"},
      {{"familia", "999"}, "No se encontró la Familia 999"},
      // A code a selection list does not hold, which it would hand back.
      {{"seleccion", "iva", "999"}, "No se encontró el Iva 999"},
      {{"seleccion", "empaque", "99"}, "No se encontró el Empaque 99"},
      {{"seleccion", "imputacion", "4111.999"}, "No se encontró la Imputación 4111.999"},
      // An event, or its user.
      {{"evento", "NOEXISTE"}, "No se encontró el Evento NOEXISTE"},
      {{"evento", "C-NCRE", "998"}, "No se encontró el Usuario 998"},
      // Keys that are there, on a command that then does nothing: an event
      // before a quarter past midnight, a format check at a station nobody
      // is logged on at.
      {{"evento", "C-NCRE"}, "No se levantó el Evento C-NCRE", "", 0},
      {{"formato-compra", "REMI", "2101"}, "Confirmación Denegada, Usuario Desconocido", "NADIE01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.words));
    if (*c.station) ::setenv("NAX_STATION", c.station, 1);
    DateTime now = Clock::now();
    now.hour = c.hour;
    now.minute = 5;
    Clock::setFixed(now);
    const auto rowsBefore = databaseRows();
    const auto filesBefore = folderFiles();
    const size_t told = messages().entries().size();

    // Any window that opens is a panel the command should not have opened.
    std::vector<std::string> panels;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
        panels.push_back(w->windowTitle().toStdString());
        key(w, Qt::Key_Escape);
      }
    });
    watch.start();
    std::ostringstream out, err;
    std::streambuf* was = std::cout.rdbuf(out.rdbuf());
    // As main runs it: the command line read, then the command run.
    BackofficeCommand command;
    const int rc = readBackofficeCommand(c.words, command, err) ? runBackofficeInMainWindow(command) : 2;
    std::cout.rdbuf(was);
    watch.stop();
    ::unsetenv("NAX_STATION");
    Clock::reset();

    EXPECT_NE(rc, 0);
    std::vector<std::string> said;
    for (size_t i = told; i < messages().entries().size(); ++i)
      if (messages().entries()[i].kind != "status") said.push_back(messages().entries()[i].text);
    // A command line refused is told on the error output, its usage after.
    std::istringstream lines(err.str());
    std::string first, usage;
    if (std::getline(lines, first)) {
      EXPECT_EQ(first.rfind("nax-backoffice: ", 0), 0u) << first;
      said.push_back(first.substr(std::min<size_t>(first.size(), 16)));
      std::getline(lines, usage);
      if (std::string(c.told).rfind("no hay tal comando", 0) == 0)
        EXPECT_EQ(err.str(), first + "\n" + backofficeUsage());
      else
        EXPECT_EQ(usage.rfind("uso: nax-backoffice " + c.words[0] + " ", 0), 0u) << usage;
    }
    EXPECT_EQ(said, std::vector<std::string>{c.told});
    EXPECT_EQ(panels, std::vector<std::string>{});
    EXPECT_EQ(out.str(), "") << "a command that did nothing says nothing was done";
    const auto rowsAfter = databaseRows();
    for (const auto& [table, rows] : rowsBefore) EXPECT_EQ(rowsAfter.at(table), rows) << table;
    EXPECT_EQ(folderFiles(), filesBefore);
  }
}

// nax-admin given a command line as a newcomer types it in the demo's
// folder: a word it cannot take is named in one Spanish line with what it
// takes, then its command's usage, and it ends with 2 before it connects:
// no row and no file changes. These once initialised the server's default
// database for an empty database name, made a file named by a blank,
// passed over an option the command does not take, or asked the database
// about a station name that is not text, in English or the engine's words.
TEST_P(BadKeyRoad, TheAdminToolRefusesAWrongWordBeforeItConnects) {
  const std::string db = database().options().url;
  struct Case {
    std::vector<std::string> words;
    const char* told;
  } cases[] = {
      {{"init", "--db", "pg:host=localhost port=5432 dbname="},
       "la dirección \"pg:host=localhost port=5432 dbname=\" de --db deja vacío el nombre de la base de datos (se "
       "escribe pg:host=... dbname=BASE)"},
      {{"init", "--db", "postgresql://localhost/"},
       "la dirección \"postgresql://localhost/\" de --db deja vacío el nombre de la base de datos (se escribe "
       "postgresql://SERVIDOR/BASE)"},
      {{"init", "--db", "sqlite: "},
       "la dirección \"sqlite: \" de --db nombra un archivo que empieza o termina con un blanco (se escribe "
       "sqlite:ARCHIVO, sin blancos)"},
      {{"init", "--db", "sqlite: x.db"},
       "la dirección \"sqlite: x.db\" de --db nombra un archivo que empieza o termina con un blanco (se escribe "
       "sqlite:ARCHIVO, sin blancos)"},
      {{"init", "--db", "mysql://localhost/nax"},
       "la dirección \"mysql://localhost/nax\" de --db no es válida (se escribe sqlite:ARCHIVO, postgresql://... o "
       "pg:clave=valor ...)"},
      {{"init", "--db", "sqlite:x.db", "--members", "5"}, "init no lleva la opción --members"},
      {{"logon", "--db", db, "--station", "\xff\xfe", "--user", "1"}, "la palabra 5 no es texto UTF-8"},
      {{"logon", "--db", db, "--station", "DEMO03"}, "falta la opción --user"},
      {{"logon", "--db", db, "--station", "DEMO03", "--user", "1x"}, "el usuario de --user es un código de 1 a 999: 1x"},
      {{"demo", "--db", db, "--today", "2026-02-31"},
       "la fecha de --today es un día que existe, escrito AAAA-MM-DD: 2026-02-31"},
      {{"demo", "--db", db, "--site", "vrk"}, "el sitio de --site es VRK, PILU u ordinary: vrk"},
      {{"demo", "--db", db, "--membres", "5"}, "no hay tal opción: --membres (¿--members?)"},
      {{"demo", "--db", db, "--db", db}, "la opción --db se dio dos veces"},
      {{"init", "--db"}, "falta el valor de --db"},
      {{"init", "nax2.db"}, "sobra una palabra: nax2.db"},
      {{"inti", "--db", db}, "no hay tal comando: inti (¿init?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.words));
    const auto rowsBefore = databaseRows();
    const auto filesBefore = folderFiles();
    const nax::testing::ProgramRun run = nax::testing::runProgram(NAX_BUILD_TREE "/apps/nax-admin/nax-admin", c.words, dir_);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    std::istringstream lines(run.err);
    std::string first, usage, more;
    std::getline(lines, first);
    std::getline(lines, usage);
    EXPECT_EQ(first, std::string("nax-admin: ") + c.told);
    EXPECT_EQ(usage.rfind(std::string("uso: nax-admin ") + (c.words[0] == "inti" ? "init" : c.words[0]) + " ", 0), 0u)
        << usage;
    const auto rowsAfter = databaseRows();
    for (const auto& [table, rows] : rowsBefore) EXPECT_EQ(rowsAfter.at(table), rows) << table;
    EXPECT_EQ(folderFiles(), filesBefore);
  }
}

// A product code that is not there is a new product to the short product
// form, which opens on it to insert it: that key is no refusal.
TEST_P(BadKeyRoad, TheShortProductFormStillOpensOnANewCode) {
  BackofficeCommand command;
  std::string error;
  ASSERT_TRUE(parseBackofficeCommand({"producto", "99999999"}, command, error)) << error;
  const size_t told = messages().entries().size();
  std::string title;
  whenModal([&](QWidget* w) {
    title = w->windowTitle().toStdString();
    key(w, Qt::Key_Escape);
  });
  EXPECT_EQ(runBackofficeInMainWindow(command), 0);
  EXPECT_FALSE(title.empty()) << "the form opened";
  for (size_t i = told; i < messages().entries().size(); ++i)
    EXPECT_EQ(messages().entries()[i].kind, "status") << messages().entries()[i].text;
}

NAX_DB_TEST_SUITE(BadKeyRoad);

}  // namespace
}  // namespace nax::program
