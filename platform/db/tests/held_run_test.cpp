// The frame of a run a person starts, on both engines: what it stores,
// when and in what order its boxes come, which of its later steps run,
// alone or inside another run, whether it is stored, given back, left by
// an exception or ended by an engine error that ends the program.
#include "platform/db/held_run.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/db/tests/parent_child_tables.h"
#include "platform/testing/faults.h"

using namespace nax;
using namespace nax::db;

namespace {

class HeldRun_ : public nax::db::testing::ParentChildTest {
 protected:
  std::set<int> stored() {
    std::set<int> out;
    auto& q = db().stmt("heldRunTest:rows", "SELECT Cod FROM TPARENT ORDER BY Cod");
    for (int rc = q.exec(); rc == kOk; rc = q.next()) out.insert(q.num(0));
    q.close();
    return out;
  }
};

// The exception that leaves a run.
struct Left {};

// How the run (the inner one, when nested) ends.
enum class Ending { Stored, GivenBack, Exception, EngineError };

// A run writes row 10, shows "caja 10" and leaves a later step; nested,
// an outer run writes row 1 and shows "caja 1" before it (with its own
// later step) and row 2 with "caja 2" after it, then is stored with its
// own code. Whatever ends the inner run, the outer one stores all or
// nothing: an inner run given back, by its code or by an exception that
// its opener catches, gives the outer one back whole. The boxes come once
// the run has ended, in the order they were shown; an engine error that
// ends the program (at a statement after the boxes) shows them before its
// own.
TEST_P(HeldRun_, StoresAllOrNothingAndShowsItsBoxesAfterIt) {
  struct Case {
    const char* name;
    bool nested;
    Ending ending;
    int outerCode;
    std::set<int> rows;
    int answer;  // of the outermost store; -1 when none is reached
    std::vector<std::string> boxes;
    std::vector<int> laterSteps;
  };
  const std::string fatal = "Error de la base de datos (heldRunTest:ends)";
  const Case cases[] = {
      {"alone, stored", false, Ending::Stored, kOk, {10}, kOk, {"caja 10"}, {10}},
      {"alone, given back", false, Ending::GivenBack, kOk, {}, kLocked, {"caja 10"}, {}},
      {"alone, left by an exception", false, Ending::Exception, kOk, {}, -1, {"caja 10"}, {}},
      {"alone, an engine error", false, Ending::EngineError, kOk, {}, -1, {"caja 10", fatal}, {}},
      {"nested, both stored", true, Ending::Stored, kOk, {1, 2, 10}, kOk, {"caja 1", "caja 10", "caja 2"}, {1, 10}},
      {"nested, the outer given back", true, Ending::Stored, kLocked, {}, kLocked,
       {"caja 1", "caja 10", "caja 2"}, {}},
      {"nested, the inner given back", true, Ending::GivenBack, kOk, {}, kLocked, {"caja 1", "caja 10", "caja 2"},
       {}},
      {"nested, the inner left by an exception", true, Ending::Exception, kOk, {}, kFatal,
       {"caja 1", "caja 10", "caja 2"}, {}},
      {"nested, an engine error", true, Ending::EngineError, kOk, {}, -1, {"caja 1", "caja 10", fatal}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run("DELETE FROM TPARENT");
    ASSERT_EQ(db().commit(), kOk);
    auto station = openStation("RUN");
    Connection& conn = *station->conn;
    std::vector<std::string> shownAtTheEnd;
    station->session.onFatal = [&](const std::string&) {
      for (const auto& e : station->messages.entries()) shownAtTheEnd.push_back(e.text.substr(0, e.text.find('\n')));
    };
    nax::testing::FaultPlan plan;
    if (c.ending == Ending::EngineError)
      plan.fail(1, Fault::EngineError, nax::testing::Steps{nax::testing::Steps::kWrites, "heldRunTest:ends", ""});
    conn.setStepHook(&plan);
    std::vector<int> laterSteps;
    int answer = -1;
    bool shownInside = false;
    {
      ScopedSession scope(station->session);
      auto write = [&](HeldRun& run, int cod) {
        auto& w = conn.stmt("heldRunTest:write", "INSERT INTO TPARENT (Cod, Nom) VALUES (?, 'FILA')");
        ASSERT_EQ(w.exec(cod), kOk);
        nax::messages().exclaim("caja " + std::to_string(cod));
        run.after([&laterSteps, cod] { laterSteps.push_back(cod); });
      };
      // The run whose ending the case names; answers its store's code.
      auto inner = [&] {
        HeldRun run(conn);
        write(run, 10);
        shownInside = shownInside || !station->messages.texts("exclaim").empty();
        if (c.ending == Ending::Exception) throw Left{};
        if (c.ending == Ending::EngineError)
          (void)conn.stmt("heldRunTest:ends", "UPDATE TPARENT SET Nom = 'OTRA' WHERE Cod = ?").exec(10);
        return run.store(c.ending == Ending::GivenBack ? kLocked : kOk);
      };
      try {
        if (!c.nested) {
          const int rc = inner();
          if (c.ending != Ending::Exception) answer = rc;
        } else {
          HeldRun outer(conn);
          auto& w = conn.stmt("heldRunTest:outer", "INSERT INTO TPARENT (Cod, Nom) VALUES (?, 'FILA')");
          ASSERT_EQ(w.exec(1), kOk);
          nax::messages().exclaim("caja 1");
          outer.after([&laterSteps] { laterSteps.push_back(1); });
          try {
            (void)inner();
          } catch (const Left&) {
          }
          ASSERT_EQ(w.exec(2), kOk);
          nax::messages().exclaim("caja 2");
          shownInside = shownInside || !station->messages.texts("exclaim").empty();
          answer = outer.store(c.outerCode);
        }
      } catch (const FatalError&) {
      } catch (const Left&) {
      }
    }
    conn.setStepHook(nullptr);
    EXPECT_FALSE(shownInside) << "no box comes while the run holds its rows";
    EXPECT_EQ(stored(), c.rows);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(laterSteps, c.laterSteps);
    std::vector<std::string> boxes;
    if (c.ending == Ending::EngineError) {
      boxes = shownAtTheEnd;
    } else {
      for (const auto& e : station->messages.entries())
        if (e.kind != "status") boxes.push_back(e.text);
    }
    EXPECT_EQ(boxes, c.boxes);
  }
}

// A question inside a run is answered No and told to the guard of work
// held while a person reads, before the run's first write as after it.
TEST_P(HeldRun_, AQuestionInsideARunIsToldToTheGuard) {
  for (const bool written : {false, true}) {
    SCOPED_TRACE(written ? "after a write" : "before any write");
    nax::testing::PendingWorkSeen seen;
    {
      HeldRun frame(db());
      if (written) run("INSERT INTO TPARENT (Cod, Nom) VALUES (7, 'FILA')");
      EXPECT_FALSE(nax::messages().ask("Nax", "¿Sigue? (S/N)"));
      EXPECT_EQ(frame.store(kLocked), kLocked);
    }
    EXPECT_EQ(seen.seen(), std::vector<std::string>{"ask: ¿Sigue? (S/N)"});
    EXPECT_TRUE(messages().texts("ask").empty()) << "nobody is asked";
  }
}

NAX_DB_TEST_SUITE(HeldRun_);

}  // namespace
