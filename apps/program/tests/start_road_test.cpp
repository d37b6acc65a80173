// The programs' start as a newcomer meets it: a settings file with a line
// the program cannot take, a database file that is no database of Nax, no
// screen to open. Each is told in one Spanish line (or box) naming the file
// and the line or setting and what it takes; the program ends with a
// status that is not 0, opens no panel and writes nothing. These were once
// passed over without a word (a line without "=", random bytes, an empty
// station, a rate of "abc", a file its user cannot read: the panel opened,
// and a station whose db line lost its "=" opened another database), told
// as "el motor no la abrió" or "Error 105: la tabla no existe", given a
// database header (an empty file), or ended in Qt's English abort.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "apps/program/program_session.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/testing/program_run.h"

namespace nax::program {
namespace {

namespace fs = std::filesystem;
using nax::testing::folderBytes;
using nax::testing::ProgramRun;
using nax::testing::RunAs;
using nax::testing::runProgram;

const std::string kBackoffice = NAX_BUILD_TREE "/apps/nax-backoffice/nax-backoffice";
const std::string kTerminal = NAX_BUILD_TREE "/apps/nax-terminal/nax-terminal";
const std::string kAdmin = NAX_BUILD_TREE "/apps/nax-admin/nax-admin";

class StartRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("naxstart_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path dir_;
};

// 300 bytes of noise, the same each run.
std::string noise() {
  std::minstd_rand next(86);
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>(next() % 256));
  return bytes;
}

TEST_F(StartRoad, ASettingsLineTheProgramCannotTakeStopsItBeforeItOpensAnything) {
  struct Case {
    const char* conf;        // nax.conf
    const char* printConf;   // nax-print.conf
    const char* told;        // after "PROGRAM: "
    std::vector<std::pair<std::string, std::string>> env = {};
    bool unreadable = false;  // nax.conf is its owner's only, and the program runs as another user
  } cases[] = {
      {"db sqlite:nax2.db\n", "", "nax.conf, línea 1: falta el = tras db (se escribe db = valor)"},
      {"# the station\ndb postgresql://dbhost/nax\n", "", "nax.conf, línea 2: falta el = tras db (se escribe db = valor)"},
      {"s3cr3t\n", "", "nax.conf, línea 1: falta el = (se escribe opción = valor)"},
      {"= CAJA01\n", "", "nax.conf, línea 1: falta la opción antes del ="},
      {"station =\n", "", "nax.conf, línea 1: station no tiene valor: es un nombre de 1 a 10 caracteres sin blancos"},
      {"station = CAJA 01\n", "",
       "nax.conf, línea 1: station es un nombre de 1 a 10 caracteres sin blancos: CAJA 01"},
      {"station = CAJA01\nretention.vrk_rate = abc\n", "",
       "nax.conf, línea 2: retention.vrk_rate es un número mayor que 0 (43 o 43.5): abc"},
      {"retention.vrk_rate = 43,5\n", "", "nax.conf, línea 1: retention.vrk_rate es un número mayor que 0 (43 o 43.5): 43,5"},
      {"db.lock_timeout_ms = -5\n", "", "nax.conf, línea 1: db.lock_timeout_ms es un número entero de 1 a 60000: -5"},
      {"cfe.ucfe.post = si\n", "", "nax.conf, línea 1: cfe.ucfe.post es 0 o 1: si"},
      {"mail.compras.security = ssl\n", "", "nax.conf, línea 1: mail.compras.security es tls, starttls o none: ssl"},
      {"cfe.dgi.query_url = efactura.dgi.gub.uy\n", "",
       "nax.conf, línea 1: cfe.dgi.query_url es una dirección http://... o https://...: efactura.dgi.gub.uy"},
      {"cobol.folder = cobol\n", "", "nax.conf, línea 1: cobol.folder es una carpeta escrita desde la raíz (/...): cobol"},
      {"staton = CAJA01\n", "", "nax.conf, línea 1: no hay tal opción: staton (¿station?)"},
      {"db = sqlite:a.db\nstation = CAJA01\ndb = sqlite:b.db\n", "", "nax.conf, línea 3: db ya está en la línea 1"},
      {"print.printer = pantalla\n", "", "nax.conf, línea 1: print.printer va en nax-print.conf"},
      {"station = CAJA\xC1\n", "", "nax.conf, línea 1: no es texto (UTF-8, sin caracteres de control)"},
      {"station = CAJA01\n", "print.printer = pantalla\nprint.folder =\n",
       "nax-print.conf, línea 2: print.folder no tiene valor: es una carpeta"},
      {"station = CAJA01\n", "print.raw file:formato.prn\n",
       "nax-print.conf, línea 1: falta el = tras print.raw (se escribe print.raw = valor)"},
      {"station = CAJA01\n", "",
       "la variable de entorno NAX_DB_LOCK_TIMEOUT_MS es un número entero de 1 a 60000: abc",
       {{"NAX_DB_LOCK_TIMEOUT_MS", "abc"}}},
      {"station = CAJA01\n", "", "nax.conf no se puede leer: el usuario del programa no tiene permiso de leerlo "
                                 "(chmod u+r nax.conf)", {}, true},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  const std::string bytes = noise();
  for (const Case& c : all) {
    SCOPED_TRACE(c.conf);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write("nax.conf", c.conf);
    if (*c.printConf) write("nax-print.conf", c.printConf);
    if (c.unreadable) fs::permissions(dir_ / "nax.conf", fs::perms::owner_write);
    const auto before = folderBytes(dir_);
    RunAs as{c.env, c.unreadable};
    // Started the way a station starts it: were the settings taken, the
    // program would go on to its screen and its database.
    as.env.emplace_back("QT_QPA_PLATFORM", "offscreen");
    const ProgramRun run = runProgram(kBackoffice, {"retencion", "1001"}, dir_, as);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, std::string("nax-backoffice: ") + c.told + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folderBytes(dir_), before);
  }
  // The terminal and the admin tool read the same lines the same way;
  // random bytes for a whole file are a line the program cannot read (the
  // first of these bytes ends an empty line).
  write("nax.conf", bytes);
  const auto before = folderBytes(dir_);
  const std::string told = "nax.conf, línea 2: no es texto (UTF-8, sin caracteres de control)\n";
  for (const auto& [program, words] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {kBackoffice, {"retencion", "1001"}}, {kTerminal, {}}, {kAdmin, {"logon", "--station", "DEMO03", "--user", "1"}}}) {
    SCOPED_TRACE(program);
    const ProgramRun run = runProgram(program, words, dir_, {{{"QT_QPA_PLATFORM", "offscreen"}}});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, fs::path(program).filename().string() + ": " + told);
    EXPECT_EQ(folderBytes(dir_), before);
  }
}

// A file where the database should be, that is none of Nax: said what it is,
// naming it, and left byte for byte as it was; no panel opens. Only init
// makes a database, of a missing or an empty file.
TEST_F(StartRoad, ADatabaseFileThatIsNoneOfNaxIsToldByNameAndLeftAsItWas) {
  const fs::path nax = dir_ / "nax.db";
  ASSERT_EQ(runProgram(kAdmin, {"init", "--db", "sqlite:" + nax.string()}, dir_).status, 0);
  std::ifstream in(nax, std::ios::binary);
  const std::string naxBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(naxBytes.size(), 4096u);
  auto spoilt = [&](size_t at, const std::string& with) {
    std::string b = naxBytes;
    b.replace(at, with.size(), with);
    return b;
  };
  auto madeBy = [&](const std::string& sql) {
    const fs::path file = dir_ / "made.db";
    {
      auto c = db::Connection::open({.url = "sqlite:" + file.string(), .createFile = true});
      if (!sql.empty()) {
        std::string msg;
        EXPECT_EQ(c->execDirect(sql, msg), db::kOk) << msg;
        EXPECT_EQ(c->commit(), db::kOk);
      }
      c->close();
    }
    std::ifstream f(file, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    f.close();
    for (const char* end : {"", "-wal", "-shm", "-reservations"}) fs::remove(file.string() + end);
    return b;
  };
  const std::string noTables = "no tiene las tablas de Nax: créelas con nax-admin init --db sqlite:";
  struct Case {
    const char* what;
    std::string bytes;
    std::string told;  // after "el archivo FILE "
    bool initMakesIt;  // init makes a database of it; else it refuses it as the programs do
  } cases[] = {
      {"damaged header", spoilt(16, std::string(84, '\x7f')), "está dañado", false},
      {"damaged catalogue", spoilt(100, std::string(400, '\xee')), "está dañado", false},
      {"a text file", "station = CAJA01\ndb = sqlite:nax2.db\n", "no es una base de datos", false},
      {"a short file", "SQLite format 3", "no es una base de datos", false},
      {"random bytes", noise(), "no es una base de datos", false},
      {"an empty file", "", noTables, true},
      {"a database with no table", madeBy(""), noTables, true},
      {"another program's database", madeBy("CREATE TABLE notas (texto TEXT)"), "no es una base de datos de Nax",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir_ / "nax2.db";
    const std::string told = "No se pudo conectar a la base de datos: el archivo " + file.string() + " " + c.told +
                             (c.told == noTables ? file.string() : "");
    write("nax2.db", c.bytes);
    const auto before = folderBytes(dir_);
    // As the back office and the terminal open it: one box, no connection.
    {
      Session s;
      HeadlessMessages boxes;
      s.messages = &boxes;
      s.settings.set("db", "sqlite:" + file.string());
      ScopedSession scope(s);
      EXPECT_EQ(openProgramConnection("Nax Ventas"), nullptr);
      EXPECT_EQ(boxes.texts("error"), std::vector<std::string>{told});
    }
    EXPECT_EQ(folderBytes(dir_), before);
    // As the admin tool's commands that need a database open it.
    const ProgramRun logon = runProgram(kAdmin, {"logon", "--db", "sqlite:" + file.string(), "--station", "DEMO03", "--user", "1"}, dir_);
    EXPECT_EQ(logon.status, 1);
    EXPECT_EQ(logon.err.substr(0, logon.err.find('\n')), "nax-admin: " + told);
    EXPECT_EQ(folderBytes(dir_), before);
    // Init makes a database of nothing, never of a file that is something else.
    const ProgramRun init = runProgram(kAdmin, {"init", "--db", "sqlite:" + file.string()}, dir_);
    if (c.initMakesIt) {
      EXPECT_EQ(init.status, 0) << init.err;
    } else {
      EXPECT_EQ(init.status, 1);
      EXPECT_EQ(init.err.substr(0, init.err.find('\n')), "nax-admin: " + told);
      EXPECT_EQ(folderBytes(dir_), before);
    }
    for (const char* end : {"", "-wal", "-shm", "-reservations"}) fs::remove(file.string() + end);
  }
}

// Without a screen the programs say so in one line, naming how a screen
// is named, and end with 1: Qt's own start aborted in its English.
TEST_F(StartRoad, AProgramWithNoScreenSaysSoInOneLine) {
  const std::vector<std::pair<std::string, std::string>> noScreen{
      {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};
  auto withDisplay = noScreen;
  withDisplay[0].second = ":86";
  const std::string how =
      ": la pantalla se nombra con DISPLAY (X11) o WAYLAND_DISPLAY (Wayland), y su tipo con QT_QPA_PLATFORM "
      "(xcb, wayland)\n";
  struct Case {
    std::string program;
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> env;
    std::string told;
  } cases[] = {
      {kBackoffice, {"retencion", "1001"}, noScreen, "nax-backoffice: no hay pantalla que abrir" + how},
      {kTerminal, {}, noScreen, "nax-terminal: no hay pantalla que abrir" + how},
      {kBackoffice, {"retencion", "1001"}, withDisplay, "nax-backoffice: no se pudo abrir la pantalla (DISPLAY=:86)" + how},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    const auto before = folderBytes(dir_);
    const ProgramRun run = runProgram(c.program, c.words, dir_, {c.env});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.told);
    EXPECT_EQ(folderBytes(dir_), before);
  }
}

}  // namespace
}  // namespace nax::program
