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
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "apps/nax-admin/progress_line.h"
#include "common/fixed_text.h"
#include "common/station_context.h"
#include "common/station_row.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/demo.h"
#include "platform/db/schema.h"

namespace {

int usage() {
  std::cerr << "usage: nax-admin init --db URL\n"
               "       nax-admin demo --db URL [--members N] [--today YYYY-MM-DD] [--site VRK|PILU|ordinary]\n"
               "       nax-admin logon --db URL --station NAME --user N\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  nax::Session session;
  session.settings = nax::Settings::fromWorkingFolder();
  // A password in a nax.conf others can read is theirs as well.
  if (const std::string exposed = nax::Settings::exposedPasswordWarning(); !exposed.empty())
    std::cerr << "nax-admin: warning: " << exposed << "\n";
  nax::HeadlessMessages messages;
  session.messages = &messages;
  nax::setSession(&session);

  int members = 200;
  int user = -1;
  // The demo is the 'VRK' site: its run rate is a setting, so the terminal's
  // printout of the coming run asks a member nothing.
  std::string site = "VRK";
  // The demo's day is Montevideo's, whatever the machine's zone: no
  // document is dated on a day that has not begun there.
  nax::Date today = nax::Clock::fiscalToday();
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "nax-admin: " << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--db") {
      session.settings.set("db", value());
    } else if (a == "--members") {
      std::string v = value();
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      // The demo's accounts run from 1001 up, and an account shows in six
      // digits ("999,999"): 100,000 members end at account 101000.
      if (!end || *end || n < 1 || n > 100000) {
        std::cerr << "nax-admin: --members takes a number from 1 to 100,000\n";
        return 2;
      }
      members = static_cast<int>(n);
    } else if (a == "--station") {
      std::string v = value();
      // A station is named as its computer is, and a computer's name holds
      // no blank: "DEMO 03" names no station.
      if (v.empty() || nax::common::charCount(v) > 10 || v.find_first_of(" \t\r\n") != std::string::npos) {
        std::cerr << "nax-admin: --station takes a name of 1 to 10 characters without blanks: " << v << "\n";
        return 2;
      }
      session.settings.set("station", v);
    } else if (a == "--user") {
      std::string v = value();
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || n < 1 || n > 999) {
        std::cerr << "nax-admin: --user takes a user code from 1 to 999\n";
        return 2;
      }
      user = static_cast<int>(n);
    } else if (a == "--site") {
      std::string v = value();
      if (v == "ordinary") {
        site.clear();
      } else if (v == "VRK" || v == "PILU") {
        site = v;
      } else {
        std::cerr << "nax-admin: --site takes VRK, PILU or ordinary\n";
        return 2;
      }
    } else if (a == "--today") {
      auto d = nax::Date::fromIso(value());
      if (!d || d->empty()) {
        std::cerr << "nax-admin: --today takes a date YYYY-MM-DD\n";
        return 2;
      }
      today = *d;
    } else {
      return usage();
    }
  }
  if (command != "init" && command != "demo" && command != "logon") return usage();
  if (command == "logon" && (user < 0 || !session.settings.find("station"))) return usage();

  try {
    nax::db::ConnectOptions options = nax::db::optionsFromSettings();
    // Only "init" creates an SQLite file; the other commands, like the
    // programs, need the database to be there.
    options.createFile = command == "init";
    auto conn = nax::db::Connection::open(options);
    session.connection = conn.get();
    if (command == "logon") {
      // A station may be new (its row is made at its first log-on); a user
      // must be one of USUARI.
      if (!nax::common::userExists(user)) {
        std::cerr << "nax-admin: No se encontró el Usuario " << user << "\n";
        conn->close();
        return 1;
      }
      // A station without a row gets one at its first log-on, in branch 1:
      // said, so that a mistyped name is seen for what it made.
      const bool hadRow = nax::common::stationHasRow(nax::common::stationName());
      nax::common::PLogin(user);
      if (!hadRow)
        std::cout << "nax-admin: station " << session.settings.get("station")
                  << " had no row: this first log-on made it, in branch 1\n";
      conn->close();
      return 0;
    }
    auto applied = nax::db::applySchema(*conn, nax::db::registered_schema(),
                                        [](const std::string& f) { std::cout << "schema " << f << "\n"; });
    std::cout << applied.size() << " schema files applied\n";
    if (command == "demo") {
      nax::demo::Context ctx{*conn};
      ctx.members = members;
      ctx.today = today;
      ctx.site = site;
      ctx.folder = ".";
      nax::admin::ProgressLine line(std::cout, isatty(STDOUT_FILENO) == 1);
      ctx.progress = [&](const std::string& s) { line.step(s); };
      ctx.advance = [&](const std::string& what, int done, int total) { line.advance(what, done, total); };
      nax::demo::runAll(ctx, nax::demo::registered_steps());
      line.end();
      std::cout << "demo data loaded: " << members << " members around " << today.dmy() << ", "
                << (site.empty() ? std::string("ordinary") : "'" + site + "'") << " site\n";
    }
    conn->close();
  } catch (const std::exception& e) {
    std::cerr << "nax-admin: " << e.what() << "\n";
    for (const auto& m : messages.entries())
      if (m.kind == "error") std::cerr << "  " << m.text << "\n";
    return 1;
  }
  return 0;
}
