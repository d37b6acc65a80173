// Held runs: a run of steps (a confirmation with its matching and its
// posting) stored whole by one commit, or not at all. Each step ends its
// work at a commit point, commitPoint() (or, after each line of a stock
// line, commitWork() of bulk_load.h): outside a held run a commit point
// commits at once; inside one it stores nothing, and the run's opener makes
// the one commit (Connection::commit()) after the run closes. Only whoever
// opens a run (a driver, a screen, the admin tool) calls
// Connection::commit(); a step never does. A run a person starts opens
// the whole frame, db::HeldRun (held_run.h), which holds its commits
// through one of these and keeps its boxes too.
//
//   {
//     db::HeldCommits held(db, db::HeldCommits::Holds::EveryCommit);
//     rc = steps();          // each ends at db::commitPoint(db)
//   }
//   rc == db::kOk ? db.commit() : (db.rollback(), rc);
#pragma once

#include "platform/db/connection.h"

namespace nax::db {

// A run that stores all its work in one commit of its own. Opened with
// Holds::LineCommits (the default) it holds only the commits made after
// each line (commitWork(): a purchase confirmation's stock lots and
// containers and list prices, which would otherwise commit line by line);
// opened with Holds::EveryCommit it holds every commit point too
// (commitPoint(): a run whose steps each end at one, a sales confirmation
// with its posting). A held commit point stores nothing and answers 0, or
// 103 when the work was given up, so that the opener's commit stores
// everything and a run cut before it leaves nothing. A procedure that
// fails still rolls back, the run's work with it, and answers its code:
// the run stops. Scopes nest; each belongs to the thread that opened it.
// Nothing a person reads or waits on, and nothing outside the database (a
// gateway, a mail), may run inside one: every other station touching its
// rows would wait for it.
class HeldCommits {
 public:
  enum class Holds { LineCommits, EveryCommit };
  explicit HeldCommits(Connection& db, Holds holds = Holds::LineCommits);
  ~HeldCommits();
  HeldCommits(const HeldCommits&) = delete;
  HeldCommits& operator=(const HeldCommits&) = delete;
  // Whether one is open on `db` on this thread.
  static bool on(const Connection& db);
  // Whether one that holds every commit point is open on `db` on this
  // thread.
  static bool everyCommit(const Connection& db);

 private:
  Connection* db_;
  HeldCommits* outer_;
  Holds holds_;
};

// A step's commit point: the step's work is done and may be stored.
// Outside a run that holds every commit point it commits everything
// pending on the connection (Connection::commit(): 0, or the failure's
// code). Inside one it stores nothing and answers 0, or 103 when the work
// was given up (as the opener's commit then answers too).
NAX_EXAMINED int commitPoint(Connection& db);

}  // namespace nax::db
