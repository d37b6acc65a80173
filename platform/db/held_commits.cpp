// The scopes of held runs and the commit point they hold.
#include "platform/db/held_commits.h"

namespace nax::db {

namespace {
thread_local HeldCommits* innermostHeld = nullptr;
}  // namespace

HeldCommits::HeldCommits(Connection& db, Holds holds) : db_(&db), outer_(innermostHeld), holds_(holds) {
  innermostHeld = this;
}

HeldCommits::~HeldCommits() { innermostHeld = outer_; }

bool HeldCommits::on(const Connection& db) {
  for (const HeldCommits* h = innermostHeld; h; h = h->outer_)
    if (h->db_ == &db) return true;
  return false;
}

bool HeldCommits::everyCommit(const Connection& db) {
  for (const HeldCommits* h = innermostHeld; h; h = h->outer_)
    if (h->db_ == &db && h->holds_ == Holds::EveryCommit) return true;
  return false;
}

int commitPoint(Connection& db) {
  if (HeldCommits::everyCommit(db)) {
    // Held for the run's own commit: nothing is stored yet. Work given up
    // stays given up, so that the run's commit answers 103 too.
    return db.workGivenUp() ? kLocked : kOk;
  }
  return db.commit();
}

}  // namespace nax::db
