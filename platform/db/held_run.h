// The frame of a run that a person starts and nobody waits on: the run's
// reads kept (ReadOnce), every commit point of its steps held (HeldCommits
// with every commit held), and every box of the run kept until the run is
// stored; one store() commits it or rolls it back, shows what was kept, in
// the order it came, and then runs the steps that must come after the
// commit, each with nothing of the run held. No other station waits on the
// run's rows while a person reads anything of it.
//
//   db::HeldRun run(db);
//   rc = steps();                 // their boxes are kept, their commits held
//   run.after([] { mail(); });    // after the commit
//   rc = run.store(rc);           // 0: stored; else the code, nothing stored
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/held_commits.h"
#include "platform/db/read_once.h"

namespace nax {
struct Session;
}

namespace nax::db {

// Inside the run the session's message interface keeps every box (the
// exclamations, the information and error boxes, the layer's refusals, the
// wait for a key) and shows them once the run is stored or undone; the
// status line goes through. What would ask the person is not asked there:
// the Esc check answers that no Esc is pending (a "Sí" would cancel
// nothing of a run stored whole), a question is answered No, a printer not
// ready is not retried, and a record held by another station is told on
// the status line while the layer retries it. A step that needs an answer
// runs after the commit (after()). An engine error that ends the program
// inside the run shows the kept boxes, and then its own, before the
// program ends. A run opened inside another is stored by the outer one:
// its store() is a commit point, and its boxes and later steps go to the
// outer run. An inner run given back (its code not 0, its commit point
// refused, an exception) rolls back the connection's whole work, the outer
// run's with it: the outer run is then given back whole, its store()
// answering the inner run's code (999 for an exception), and none of its
// later steps run.
class HeldRun {
 public:
  explicit HeldRun(Connection& db);
  // A run never stored is rolled back (an exception left it), and what it
  // kept is shown; its later steps do not run.
  ~HeldRun();
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;

  // A step that runs once the run is stored, with nothing of it held; the
  // steps run in the order given, each ending its own work.
  void after(std::function<void()> step);
  // What the box of an engine error that ends the program in a later step
  // adds: what stands stored once the run is (db::FailureNote).
  void storedNote(std::string note) { storedNote_ = std::move(note); }
  // `rc` kOk commits the run, anything else rolls it back; then the kept
  // boxes are shown and, once stored, the later steps run. Answers 0 when
  // the run is stored, otherwise `rc` or the commit's code (103 for work
  // given up). Once.
  NAX_EXAMINED int store(int rc);

  // A step the caller's run does after its commit: inside a run on `db`,
  // once that run is stored; outside one, at once.
  static void afterStore(Connection& db, std::function<void()> step);
  // Whether a run on `db` keeps the session's boxes now, on this thread.
  static bool keepsBoxes(const Connection& db);

 private:
  class KeptBoxes;
  // The run on the same connection that stores this one, if any.
  HeldRun* storedBy() const;
  // A run inside this one was given back with `rc`: so is this one, and
  // every run that stores it.
  void givenBack(int rc);
  // The session's message interface and fatal handler given back, and the
  // boxes kept shown. Once.
  void giveBack();
  // The session's message interface given back and the kept boxes shown,
  // in order. Once.
  void showKept(Session& s);

  Connection& db_;
  ReadOnce reads_;
  std::optional<HeldCommits> held_;
  HeldRun* outer_;
  Session* session_ = nullptr;
  std::unique_ptr<KeptBoxes> kept_;
  std::function<void(const std::string&)> fatal_;  // the session's own, while the run keeps its boxes
  std::vector<std::function<void()>> after_;
  std::string storedNote_;
  int givenBack_ = kOk;  // the code of an inner run given back
  bool ended_ = false;
};

}  // namespace nax::db
