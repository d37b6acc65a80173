// Stations numbering one CAE range at once on PostgreSQL, each in a process
// of its own: PGetDNum + the document's insert + PSumDNum, and PkGetNro
// alone. Items per second are numbers handed out by all stations together.
//   NAX_TEST_PG="host=... dbname=postgres user=postgres" build/cfe/emission/numbering_bench
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cfe/emission/fiscal_numbering.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/testing/db_fixture.h"

namespace {

using namespace nax;
constexpr int kEach = 100;

// The session points at this object's own connection and messages, so a Station stays at one heap
// address and is handed around by unique_ptr.
struct Station {
  std::unique_ptr<db::Connection> conn;
  HeadlessMessages messages;
  Session session;
};

std::unique_ptr<Station> open(const nax::testing::TestDatabase& database, const std::string& name) {
  auto st = std::make_unique<Station>();
  st->conn = database.connect();
  st->session.connection = st->conn.get();
  st->session.messages = &st->messages;
  st->session.settings.set("station", name);
  return st;
}

// Commits the rows the stations share: one number range per type, valid from yesterday, and a
// LOGIN row placing each station in branch 1. Its own connection closes on return, before the
// first fork.
void prepare(const nax::testing::TestDatabase& database, int stations) {
  auto st = open(database, "PREP");
  ScopedSession scope(st->session);
  auto& db = *st->conn;
  auto run = [&](const std::string& sql, auto... args) { db.stmt(sql, sql).exec(args...); };
  const Date today = Clock::today();
  for (const char* type : {"FCCRT", "OCOB "})
    run("INSERT INTO VTIPSUC (VDTiTip, SucuCod, CAESDFch, CAESHFch, CAESNro, CAESSerie, CAESInicio, CAESFinal, "
        "CAESUltNum) VALUES (?, 1, ?, ?, 9, 'A', 1, 9999999, 0)",
        std::string(type), today.addDays(-1), today.addDays(100));
  for (int s = 0; s < stations; ++s)
    run("INSERT INTO LOGIN (LogiWkSt, SucuCod) VALUES (?, 1)", "B" + std::to_string(s));
  db.commit();
}

void stationsNumber(benchmark::State& state, bool direct) {
  if (!nax::testing::TestDatabase::postgresAvailable()) {
    state.SkipWithError("NAX_TEST_PG is not set");
    return;
  }
  const int stations = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // A new database for each iteration, created with the timer paused, so numbering starts again
    // from CAESUltNum 0.
    nax::testing::TestDatabase database(db::Engine::PostgreSQL, true);
    prepare(database, stations);
    state.ResumeTiming();
    std::vector<pid_t> children;
    for (int s = 0; s < stations; ++s) {
      pid_t pid = fork();
      if (pid == 0) {
        int bad = 0;
        {
          // Each child opens its own connection after the fork, because a database connection
          // cannot be shared between processes. The enclosing block destroys it before _exit,
          // which runs no destructors.
          auto st = open(database, "B" + std::to_string(s));
          ScopedSession scope(st->session);
          auto& ins = st->conn->stmt("b:ins", "INSERT INTO DOCUME (DocuTip, DocuNro, SucuCod) VALUES (?, ?, 1)");
          for (int i = 0; i < kEach; ++i) {
            int number = 0, branch = 1;
            std::string type = direct ? "OCOB" : "FCCRT";
            if (direct) {
              cfe::emission::PkGetNro(type, number, 1);
            } else {
              cfe::emission::PGetDNum(branch, type, number);
              if (ins.tryExec(type, number) != db::kOk) ++bad;
              cfe::emission::PSumDNum(type, number);
            }
            if (number <= 0) ++bad;
          }
        }
        // _exit skips the exit handlers and static destructors inherited from the parent; the exit
        // code is all the child reports back.
        _exit(bad ? 1 : 0);
      }
      children.push_back(pid);
    }
    // Waits for the children before the database object leaves scope at the end of the iteration.
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("a station got no number");
    }
  }
  // With 4 stations and one iteration this is 1 x 4 x 100 = 400 numbers.
  state.SetItemsProcessed(state.iterations() * stations * kEach);
}

void BM_GetDNumInsertSumDNum(benchmark::State& state) { stationsNumber(state, false); }
void BM_KGetNro(benchmark::State& state) { stationsNumber(state, true); }

// Real time is needed because the work happens in the children, whose CPU time the parent's own
// clock does not include.
BENCHMARK(BM_GetDNumInsertSumDNum)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KGetNro)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
