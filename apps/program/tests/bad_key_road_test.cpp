// nax-backoffice given a key that names nothing, as a newcomer types it in
// the demo's folder: each command says in a box what it did not find (or
// why it did nothing), opens no panel, prints no outcome, leaves every row
// of the database and every file of the folder as they were, and ends with
// a status that is not 0. These once opened empty panels, answered a price
// of "0.00", wrote a blank form to formato.prn, raised an instance of an
// event that is not there, or said a log was written when nothing was.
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

TEST_P(BadKeyRoad, EveryCommandRefusesAKeyThatNamesNothing) {
  struct Case {
    std::vector<std::string> words;
    const char* told;
    const char* station = "";  // the station the command runs at, when not the back office's
    int hour = 10;             // the hour of the day it runs
  } cases[] = {
      // A sales document.
      {{"cabezal", "FCCRTA", "999999"}, "No se encontró el Comprobante FCCRTA 999999"},
      {{"vencimientos", "FCCRTA", "999999", "--afectados"}, "No se encontró el Comprobante FCCRTA 999999"},
      {{"papeles", "FCCRTA", "999999", "1001"}, "No se encontró el Comprobante FCCRTA 999999"},
      {{"formato", "FCCRTA", "99999", "1", "NAXDEF.FMT"}, "No se encontró el Comprobante FCCRTA 99999"},
      {{"confirmar", "FCCR", "8999999", "1"}, "No se encontró el Comprobante FCCR 8999999"},
      // A template of the working folder.
      {{"formato", "FCCRTA", "3", "1", "NOEXISTE.FMT"}, "No se encontró la Plantilla NOEXISTE.FMT"},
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
      {{"armar-fcre", "REMI", "9999", "502"}, "REMI 9999 del Proveedor 502 no es un Remito Confirmado"},
      {{"formato-compra", "REMI", "9999"}, "No se encontró el Comprobante REMI 9999"},
      // A purchase document that is there but is not what the command acts on.
      {{"eliminar-compra", "ORDC", "22", "504", "E"}, "ORDC 22 del Proveedor 504 está Confirmado: no se elimina"},
      {{"eliminar-compra", "FCRE", "4501", "502", "L"}, "FCRE 4501 del Proveedor 502 no está Confirmado: no se cierra"},
      {{"log-reparaciones", "REMI", "2101", "502"}, "REMI 2101 del Proveedor 502 no es un Envío a Reparación"},
      // A product, a price list, a family, a master.
      {{"precio", "1", "99999999"}, "No se encontró el Producto 99999999"},
      {{"precio", "999", "10001000"}, "No se encontró la Lista de Precios 999"},
      {{"etiquetas", "P", "99999999", "2"}, "No se encontró el Producto 99999999"},
      {{"foto", "99999999"}, "No se encontró el Producto 99999999"},
      {{"flujo", "99999999"}, "No se encontró el Producto 99999999"},
      {{"maestro", "99999999"}, "No se encontró el Producto 99999999"},
      {{"maestro", "10001000"}, "El Producto 10001000 no tiene Maestro"},
      {{"familia", "999"}, "No se encontró la Familia 999"},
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
    BackofficeCommand command;
    std::string error;
    ASSERT_TRUE(parseBackofficeCommand(c.words, command, error)) << error;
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
    std::ostringstream out;
    std::streambuf* was = std::cout.rdbuf(out.rdbuf());
    const int rc = runBackofficeInMainWindow(command);
    std::cout.rdbuf(was);
    watch.stop();
    ::unsetenv("NAX_STATION");
    Clock::reset();

    EXPECT_EQ(rc, 1);
    std::vector<std::string> boxes;
    for (size_t i = told; i < messages().entries().size(); ++i)
      if (messages().entries()[i].kind != "status") boxes.push_back(messages().entries()[i].text);
    EXPECT_EQ(boxes, std::vector<std::string>{c.told});
    EXPECT_EQ(panels, std::vector<std::string>{});
    EXPECT_EQ(out.str(), "") << "a command that did nothing says nothing was done";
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
