// A test's hand in a connection's work: told of every statement before the
// engine runs it and of every commit, it may answer for the engine with a
// fault (an engine error, a refused write, a lock not granted) or do
// something of its own first (another station's commit, the end of the
// process). Only tests install one (platform/testing/faults.h builds the
// plans); with none installed the layer pays one pointer test per
// statement and per commit.
#pragma once

#include <string_view>

namespace nax::db {

enum class StepKind {
  Read,    // a plain query
  Lock,    // a query that locks what it reads (FOR UPDATE)
  Write,   // insert, update, delete
  Other,   // schema and session statements
  Commit,  // Connection::commit() with work pending
};

// What is about to run. Statements answered without the engine are not
// steps: a read answered again inside a ReadOnce scope, a write refused
// because the work was given up, a write queued by a bulk load.
struct Step {
  std::string_view id;     // the statement id; "commit" for a commit
  std::string_view sql;    // empty for a commit
  StepKind kind;
  std::string_view table;  // the table written or locked, upper case; empty otherwise
  bool inTransaction;      // whether the connection holds work of its own
};

// What the engine is made to answer instead of running the step.
enum class Fault {
  None,            // the step runs
  EngineError,     // any other engine error (999): shown, and the program ends
  MissingTable,    // 105, as a write refused by the engine
  Referential,     // 500
  Duplicate,       // 1
  LockNotGranted,  // 103 once the wait is over: a station holding work of its
                   // own gives it up; one holding nothing ends its wait as
                   // Esc does (a transaction's own record is prompted for and
                   // then asked for real); a raw run answers 103
  Deadlock,        // 103 of a deadlock the server found: work given up at once
};

class StepHook {
 public:
  virtual ~StepHook() = default;
  // Called once per run of a statement (not per retry of a locked row) and
  // once per commit with work pending. A commit answers only EngineError
  // (the commit fails: shown, the program ends) and LockNotGranted (the
  // commit answers 103 with the work dropped); other faults let it run.
  virtual Fault before(const Step& step) = 0;
};

}  // namespace nax::db
