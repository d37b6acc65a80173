// nax-admin: creates and updates the schema of a database and fills it with
// demo data.
//
//   nax-admin init --db URL        (creates an SQLite file that is not there)
//   nax-admin demo --db URL [--members N] [--today YYYY-MM-DD] [--site VRK|PILU|ordinary]
//   nax-admin logon --db URL --station NAME --user N
//
// "logon" stands in for the log-on program of the stations: it puts a user
// on a station's row, as the demo's terminal station needs after every
// close of the terminal logged it out. The user is one of USUARI; the
// station's row is made at its first log-on.
//
// URL: "sqlite:FILE" or a PostgreSQL address ("postgresql://host/db" or
// "pg:host=... dbname=..."); without --db, the "db" setting (nax.conf or
// NAX_DB) is used, by default "sqlite:nax2.db".
//
// The tool speaks as the rest of the system does: a word it cannot take is
// named in one line with what it takes, then the usage of its command, and
// it ends with 2 before it connects; what the engine says goes to the error
// output only after the tool's own line.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/nax-admin/progress_line.h"
#include "common/station_context.h"
#include "common/station_row.h"
#include "platform/core/nearest_word.h"
#include "platform/core/session.h"
#include "platform/core/utf8.h"
#include "platform/db/connect_failure.h"
#include "platform/db/connection.h"
#include "platform/db/demo.h"
#include "platform/db/schema.h"

namespace {

// What a command line asks for.
struct Run {
  std::string command;
  std::optional<std::string> db;
  int members = 200;
  int user = -1;
  std::optional<std::string> station;
  // The demo is the 'VRK' site: its run rate is a setting, so the terminal's
  // printout of the coming run asks a member nothing.
  std::string site = "VRK";
  // The demo's day is Montevideo's, whatever the machine's zone: no
  // document is dated on a day that has not begun there.
  nax::Date today = nax::Clock::fiscalToday();
};

bool wrong(std::string& error, const std::string& takes, const std::string& word) {
  error = takes + ": " + (word.empty() ? std::string("\"\"") : word);
  return false;
}

bool wholeNumber(const std::string& text, long lo, long hi, int& out) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const long v = std::stol(text);
  if (v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// One option: its name, the word its value is shown with in the usage and
// how that value is read.
struct Option {
  const char* name;
  const char* shown;
  bool (*read)(const std::string& value, Run& run, std::string& error);
};

bool readDb(const std::string& v, Run& r, std::string& e) {
  // Checked as the data layer checks it, so that nothing is opened for a
  // slip of the typing.
  if (const std::string fault = nax::db::addressFault(v); !fault.empty()) {
    e = "la dirección \"" + nax::db::maskSecrets(v, {}) + "\" de --db " + fault;
    return false;
  }
  r.db = v;
  return true;
}
bool readMembers(const std::string& v, Run& r, std::string& e) {
  // The demo's accounts run from 1001 up, and an account shows in six
  // digits ("999,999"): 100,000 members end at account 101000.
  return wholeNumber(v, 1, 100000, r.members) ||
         wrong(e, "la cantidad de socios de --members es un número entero de 1 a 100,000", v);
}
bool readToday(const std::string& v, Run& r, std::string& e) {
  const auto d = nax::Date::fromIso(v);
  if (!d || d->empty()) return wrong(e, "la fecha de --today es un día que existe, escrito AAAA-MM-DD", v);
  r.today = *d;
  return true;
}
bool readSite(const std::string& v, Run& r, std::string& e) {
  if (v != "ordinary" && v != "VRK" && v != "PILU") return wrong(e, "el sitio de --site es VRK, PILU u ordinary", v);
  r.site = v == "ordinary" ? "" : v;
  return true;
}
bool readStation(const std::string& v, Run& r, std::string& e) {
  // A station is named as its computer is, and a computer's name holds no
  // blank: "DEMO 03" names no station. The same rule as the setting's.
  if (!nax::blanklessName(v, 10))
    return wrong(e, "el puesto de --station es un nombre de 1 a 10 caracteres sin blancos", v);
  r.station = v;
  return true;
}
bool readUser(const std::string& v, Run& r, std::string& e) {
  return wholeNumber(v, 1, 999, r.user) || wrong(e, "el usuario de --user es un código de 1 a 999", v);
}

constexpr Option kDb{"--db", "DIRECCION", readDb}, kMembers{"--members", "N", readMembers},
    kToday{"--today", "AAAA-MM-DD", readToday}, kSite{"--site", "VRK|PILU|ordinary", readSite},
    kStation{"--station", "NOMBRE", readStation}, kUser{"--user", "N", readUser};

// Each command with its options; the first `required` of them must be
// given but for --db, which the setting db stands in for.
struct Command {
  const char* name;
  std::vector<Option> options;
  std::vector<std::string> required;
};

const std::vector<Command>& commands() {
  static const std::vector<Command> table{
      {"init", {kDb}, {}},
      {"demo", {kDb, kMembers, kToday, kSite}, {}},
      {"logon", {kDb, kStation, kUser}, {"--station", "--user"}},
  };
  return table;
}

std::string usageLine(const Command& c, const char* lead) {
  std::string line = std::string(lead) + "nax-admin " + c.name;
  for (const Option& o : c.options) {
    const bool needed = o.read == readDb || std::find(c.required.begin(), c.required.end(), o.name) != c.required.end();
    line += needed ? std::string(" ") + o.name + " " + o.shown : std::string(" [") + o.name + " " + o.shown + "]";
  }
  return line + "\n";
}

std::string usage(const Command* only) {
  if (only) return usageLine(*only, "uso: ");
  std::string text;
  for (const Command& c : commands()) text += usageLine(c, text.empty() ? "uso: " : "     ");
  return text;
}

// Reads the command line: true with `run` filled; false with what is wrong
// in `error`, and the command it belongs to (null when it is none).
bool readCommandLine(const std::vector<std::string>& a, Run& run, std::string& error, const Command*& command) {
  command = nullptr;
  if (a.empty()) {
    error = "falta el comando";
    return false;
  }
  std::vector<std::string> names;
  for (const Command& c : commands()) {
    names.push_back(c.name);
    if (a[0] == c.name) command = &c;
  }
  // A word that is not UTF-8 is no text a database could be asked for.
  for (size_t i = 0; i < a.size(); ++i)
    if (!nax::validUtf8(a[i])) {
      error = "la palabra " + std::to_string(i + 1) + " no es texto UTF-8";
      return false;
    }
  if (!command) {
    error = nax::noSuchWord("no hay tal comando", a[0], names);
    return false;
  }
  run.command = a[0];
  std::vector<std::string> given;
  for (size_t i = 1; i < a.size(); ++i) {
    const std::string& word = a[i];
    const Option* option = nullptr;
    for (const Option& o : command->options)
      if (word == o.name) option = &o;
    if (!option) {
      std::vector<std::string> every;
      for (const Command& c : commands())
        for (const Option& o : c.options) {
          if (word == o.name) {
            error = std::string(command->name) + " no lleva la opción " + word;
            return false;
          }
          every.push_back(o.name);
        }
      if (word.rfind("--", 0) != 0) return wrong(error, "sobra una palabra", word);
      error = nax::noSuchWord("no hay tal opción", word, every);
      return false;
    }
    if (std::find(given.begin(), given.end(), word) != given.end()) {
      error = "la opción " + word + " se dio dos veces";
      return false;
    }
    given.push_back(word);
    if (i + 1 >= a.size()) {
      error = std::string("falta el valor de ") + word;
      return false;
    }
    if (!option->read(a[++i], run, error)) return false;
  }
  for (const std::string& needed : command->required)
    if (std::find(given.begin(), given.end(), needed) == given.end()) {
      error = "falta la opción " + needed;
      return false;
    }
  return true;
}

// The tool's own line on the error output; the engine's words, when they
// say more, on the line after it.
void tell(const std::string& told, const std::string& words = "") {
  std::cerr << "nax-admin: " << told << "\n";
  if (!words.empty() && words != told) std::cerr << "  " << words << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  Run run;
  std::string error;
  const Command* command = nullptr;
  if (!readCommandLine(std::vector<std::string>(argv + 1, argv + argc), run, error, command)) {
    std::cerr << "nax-admin: " << error << "\n" << usage(command);
    return 2;
  }

  nax::Session session;
  try {
    session.settings = nax::Settings::fromWorkingFolder();
  } catch (const nax::SettingsRefused& e) {
    tell(e.what());
    return 2;
  }
  // A password in a nax.conf others can read is theirs as well.
  if (const std::string exposed = session.settings.exposedPasswordWarning(); !exposed.empty())
    std::cerr << "nax-admin: aviso: " << exposed << "\n";
  nax::HeadlessMessages messages;
  session.messages = &messages;
  nax::setSession(&session);
  if (run.db) session.settings.set("db", *run.db);
  if (run.station) session.settings.set("station", *run.station);

  nax::db::ConnectOptions options;
  try {
    options = nax::db::optionsFromSettings();
  } catch (const nax::SettingsRefused& e) {
    tell(e.what());
    return 2;
  }
  // The setting db is checked as --db is, before anything is opened.
  if (const std::string fault = nax::db::addressFault(options.url); !fault.empty()) {
    tell("la dirección \"" + nax::db::maskSecrets(options.url, options) + "\" de la opción db " + fault);
    return 2;
  }
  // Only "init" creates an SQLite file; the other commands, like the
  // programs, need the database to be there.
  options.createFile = run.command == "init";
  options.refuseOtherPrograms = true;

  std::unique_ptr<nax::db::Connection> conn;
  try {
    conn = nax::db::Connection::open(options);
  } catch (const std::exception& e) {
    // A refusal is whole in the system's words; the engine's own account of
    // a failure follows the tool's line.
    tell(nax::db::connectFailureText(e), dynamic_cast<const nax::db::ConnectRefusal*>(&e) ? "" : e.what());
    return 1;
  }
  session.connection = conn.get();
  const char* doing = "";
  try {
    if (run.command == "logon") {
      doing = "no se pudo poner al usuario en el puesto";
      // A station may be new (its row is made at its first log-on); a user
      // must be one of USUARI.
      if (!nax::common::userExists(run.user)) {
        tell("No se encontró el Usuario " + std::to_string(run.user));
        conn->close();
        return 1;
      }
      // A station without a row gets one at its first log-on, in branch 1:
      // said, so that a mistyped name is seen for what it made.
      const bool hadRow = nax::common::stationHasRow(nax::common::stationName());
      nax::common::PLogin(run.user);
      if (!hadRow)
        std::cout << "nax-admin: el puesto " << session.settings.get("station")
                  << " no tenía fila: este primer ingreso la hizo, en la sucursal 1\n";
      conn->close();
      return 0;
    }
    // A database of another program's gets no tables of Nax beside its own
    // (an SQLite file of one is refused as it is opened).
    if (nax::db::holdsOtherProgramsTables(*conn)) {
      tell("la base de datos " + nax::db::maskSecrets(options.url, options) +
           " tiene tablas de otro programa y no las de Nax: init no escribe en ella");
      conn->close();
      return 1;
    }
    doing = "no se pudo aplicar el esquema";
    auto applied = nax::db::applySchema(*conn, nax::db::registered_schema(),
                                        [](const std::string& f) { std::cout << "esquema " << f << "\n"; });
    std::cout << applied.size() << (applied.size() == 1 ? " archivo de esquema aplicado\n" : " archivos de esquema aplicados\n");
    if (run.command == "demo") {
      doing = "no se pudieron cargar los datos de la demo";
      nax::demo::Context ctx{*conn};
      ctx.members = run.members;
      ctx.today = run.today;
      ctx.site = run.site;
      ctx.folder = ".";
      nax::admin::ProgressLine line(std::cout, isatty(STDOUT_FILENO) == 1);
      ctx.progress = [&](const std::string& s) { line.step(s); };
      ctx.advance = [&](const std::string& what, int done, int total) { line.advance(what, done, total); };
      nax::demo::runAll(ctx, nax::demo::registered_steps());
      line.end();
      std::cout << "datos de la demo cargados: " << run.members << " socios alrededor del " << run.today.dmy()
                << ", " << (run.site.empty() ? std::string("sitio común") : "sitio '" + run.site + "'") << "\n";
    }
    conn->close();
  } catch (const std::exception& e) {
    // The layer's own boxes are in the system's words already; the fault's
    // account is the technician's.
    std::cout.flush();
    bool told = false;
    for (const auto& m : messages.entries())
      if (m.kind == "error" || m.kind == "exclaim") {
        tell(m.text);
        told = true;
      }
    if (!told) tell(doing);
    if (!dynamic_cast<const nax::db::FatalError*>(&e)) std::cerr << "  " << nax::db::maskSecrets(e.what(), options) << "\n";
    return 1;
  }
  return 0;
}
