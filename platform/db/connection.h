// The data-access layer: one connection per program over SQLite (the
// embedded default) or PostgreSQL (many stations on one server), with the
// system's result codes and transaction rules on both.
//
// Rules the layer keeps the same on both engines:
// - Work is pending until commit(); commit() commits everything pending on
//   the connection, whoever did it. An engine error (999) and a close drop
//   what is pending: only a commit commits.
// - A statement that fails (duplicate key, locked row, missing table) fails
//   alone: the pending work of the transaction stays intact.
// - A locked row fails at once with 103; SELECT ... FOR UPDATE locks.
// - A query's rows are read when it is executed, so a cursor survives a
//   commit and other statements may run while the caller walks the rows.
// - SQL is written once with "?" parameters and ANSI joins; the layer
//   translates the little it must (placeholders, FOR UPDATE).
// - Values are bound, never spliced into the SQL text.
//
// SQLite has no decimal type: decimal columns are kept as their exact
// digits in text, compared as numbers, and "+", "-", SUM and TOTAL run on
// nax::Decimal inside the engine (see dialect.h), so amounts stay exact in
// storage, relative updates, sums and comparisons on both engines. Keep
// products and quotients of decimals in the program.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/db/result_codes.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::db {

enum class Engine { SQLite, PostgreSQL };

// A long text column (XML, free text): stored exactly, trailing blanks and
// all. Plain std::string parameters are fixed-width char(n) values, whose
// trailing blanks do not count.
struct Text {
  std::string value;
};
struct Null {};

using Value = std::variant<Null, long long, Decimal, std::string, Text, Date, DateTime>;

inline Value toValue(const Value& v) { return v; }
inline Value toValue(Null) { return Null{}; }
inline Value toValue(int v) { return static_cast<long long>(v); }
inline Value toValue(long v) { return static_cast<long long>(v); }
inline Value toValue(long long v) { return v; }
inline Value toValue(unsigned v) { return static_cast<long long>(v); }
inline Value toValue(short v) { return static_cast<long long>(v); }
inline Value toValue(bool v) { return static_cast<long long>(v ? 1 : 0); }
inline Value toValue(const Decimal& v) { return v; }
inline Value toValue(const std::string& v) { return v; }
inline Value toValue(std::string_view v) { return std::string(v); }
inline Value toValue(const char* v) { return std::string(v); }
inline Value toValue(char v) { return std::string(1, v); }
inline Value toValue(const Text& v) { return v; }
inline Value toValue(const Date& v) { return v; }
inline Value toValue(const DateTime& v) { return v; }
Value toValue(double) = delete;

// How a statement's failures are handled.
enum class Policy {
  Raw,      // the engine's result code as it is: no retry, no message
  Silent,   // procedures and panels: a locked row is retried silently
  Prompt,   // transactions: a locked row is shown and retried after OK
};

class Connection;
class BackendConnection;
class BulkLoad;
class ReadOnce;
class Reservations;
class StepHook;
enum class Fault;

// The rows of an executed query, held by the client.
class ResultSet {
 public:
  virtual ~ResultSet() = default;
  virtual int rows() const = 0;
  virtual int columns() const = 0;
  virtual bool isNull(int row, int col) const = 0;
  // A cell's text; a null cell's is empty.
  virtual std::string_view text(int row, int col) const = 0;
  // An integer cell's value without parsing its text, where the engine
  // keeps it; false when the cell is not held as an integer.
  virtual bool integer(int, int, long long&) const { return false; }
  // Rows an engine still reads as they are walked: those read so far (the
  // last of them the one it stands on), and the next one read, kOk (one row
  // more known) or kNoMoreRows, or an engine code with its message in
  // failure(). rows() reads them all.
  virtual int known() const { return rows(); }
  virtual int readNext() { return kNoMoreRows; }
  virtual std::string failure() const { return ""; }
  // A column's name as the engine reports it (PostgreSQL folds unquoted
  // names to lower case).
  virtual std::string name(int col) const = 0;
};

// A char(n) value as it is bound and read: trailing blanks do not count, as
// on every SQL engine with blank-padded comparison.
inline std::string_view charValue(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

class Statement {
 public:
  Statement(Connection& conn, std::string id, std::string sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  const std::string& id() const { return id_; }
  const std::string& sql() const { return sql_; }

  // Runs the statement with these parameters, in order. A query is read and
  // stands on its first row: 0 when there is one, 101 when there is none.
  // A locked row is retried silently with a short pause (after a moment the
  // wait shows on the status line, and Esc stops it with 103); a station
  // that holds locks of its own waits only kHeldLockWait and then gives its
  // work up (see workGivenUp). 105 and 500 are returned (a read so ended
  // found no row) and shown once nothing is pending (refusedWhilePending);
  // 999 is shown and ends the program, nothing pending committed.
  template <class... A>
  NAX_EXAMINED int exec(const A&... args) {
    setArgs(args...);
    return run(Policy::Silent, "");
  }
  // As exec(), for a transaction's own record: a locked row shows
  // `lockedText` ("Registro reservado por otro") and is retried after OK.
  template <class... A>
  NAX_EXAMINED int execPrompt(const std::string& lockedText, const A&... args) {
    setArgs(args...);
    return run(Policy::Prompt, lockedText);
  }
  // The engine's result code as it is: no retry and no message.
  template <class... A>
  NAX_EXAMINED int tryExec(const A&... args) {
    setArgs(args...);
    return run(Policy::Raw, "");
  }
  NAX_EXAMINED int execValues(const std::vector<Value>& params, Policy policy = Policy::Silent,
                              const std::string& lockedText = "");
  // As exec(), for a write whose outcome its caller does not read, one that
  // no row refuses but by a fault (an INSERT ... ON CONFLICT DO NOTHING):
  // inside a bulk load it is queued, 0 answered and a refusal stops the
  // load (db/bulk_load.h).
  template <class... A>
  NAX_EXAMINED int write(const A&... args) {
    return writeValues({toValue(args)...});
  }
  NAX_EXAMINED int writeValues(std::vector<Value> params);

  // Moves to the next row: 0, or 101 when there is none.
  int next() {
    if (row_ < rows_) ++row_;
    if (row_ >= rows_ && result_) {
      // Rows read as they are walked: the engine reads one more, or none.
      if (const int rc = result_->readNext(); rc == kOk)
        rows_ = row_ + 1;
      else
        walkEnded(rc);
    }
    return row_ < rows_ ? kOk : kNoMoreRows;
  }
  // Releases the rows read.
  void close();
  bool onRow() const { return row_ >= 0 && row_ < rows_; }
  int rowCount() const {
    if (result_) rows_ = result_->rows();
    return rows_;
  }
  int columns() const { return result_ ? result_->columns() : 0; }
  // The name of a column of the rows read, "" when there are none.
  std::string columnName(int col) const {
    return result_ && col >= 0 && col < result_->columns() ? result_->name(col) : "";
  }

  // Columns of the current row, from 0. A null reads as 0, "", the empty
  // date. Char columns come back with their trailing blanks removed; text()
  // gives a value exactly as stored.
  bool isNull(int col) const;
  long long i(int col) const {
    requireRow(col);
    long long v;
    return result_->integer(row_, col, v) ? v : integerOfText(col);
  }
  // An integer column as an int (codes, numbers, counts): a value that does
  // not fit an int is refused with std::out_of_range naming the statement
  // and the column, never cut to another number.
  int num(int col) const;
  Decimal d(int col) const;
  std::string s(int col) const {
    requireRow(col);
    return std::string(charValue(result_->text(row_, col)));
  }
  std::string text(int col) const {
    requireRow(col);
    return std::string(result_->text(row_, col));
  }
  Date date(int col) const;
  DateTime timestamp(int col) const;

  // Rows changed by the last insert, update or delete.
  long long affected() const { return affected_; }
  // The engine's message of the last failure.
  const std::string& lastError() const { return lastError_; }

  // The engine's state (prepared handle, statement kind), owned by it.
  struct Backend {
    virtual ~Backend() = default;
  };

 private:
  friend class Connection;
  friend class BackendConnection;
  friend class BulkLoad;
  friend class ReadOnce;
  friend class Reservations;
  // The parameters built in place, in the vector of the last run: no list
  // of values copied, no allocation once the statement has run.
  template <class... A>
  void setArgs(const A&... args) {
    params_.clear();
    params_.reserve(sizeof...(A));
    (params_.push_back(toValue(args)), ...);
  }
  int run(Policy policy, const std::string& lockedText);
  // The engine read no further row: the rows known are those it holds, and
  // a failure to read one ends the program.
  void walkEnded(int rc);
  // What the connection's hook answers for this run (step_hook.h).
  Fault askHook();
  // An integer column the engine gave as text.
  long long integerOfText(int col) const;
  void requireRow(int col) const {
    // As unsigned, a row or column below 0 is out of range too.
    if (static_cast<unsigned>(row_) >= static_cast<unsigned>(rows_) ||
        static_cast<unsigned>(col) >= static_cast<unsigned>(columns_)) [[unlikely]]
      refuseCell(col);
  }
  [[noreturn]] void refuseCell(int col) const;
  // A value the readers cannot hand back: raised as ValueRefused with the
  // table, the row's key and the field named (value_refusal.h).
  [[noreturn]] void refuseValue(int col, std::string_view value, const char* reason, const std::string& what) const;
  // What the statement's text is, found once: a plain read (a query that
  // locks nothing) or a locking one, the names in it and the table it
  // writes or locks (namesIn, writtenTable: bulk_load.h).
  struct Shape {
    bool plainRead = false;
    bool locks = false;
    int kind = 0;  // the StatementKind of dialect.h
    std::vector<std::string> names;
    std::string written;
    // A locking read's row key (reservation.h): what gives each of its
    // table's key columns, in key order, a parameter or a literal; none
    // when it names no whole key. Asked once, at its first run.
    struct KeyPart {
      std::size_t parameter = 0;  // past the parameters: `literal`
      Value literal;
    };
    bool keyAsked = false;
    std::vector<KeyPart> key;
  };
  const Shape& shape() const;
  bool plainRead() const { return shape().plainRead; }
  // The reservation key of the row this run of a locking read locks, 0
  // when it names no whole key (reservation.cpp).
  std::uint64_t lockedRowKey();

  Connection& conn_;
  std::string id_;
  std::string sql_;
  std::vector<Value> params_;
  std::unique_ptr<ResultSet> result_;
  int row_ = -1;
  mutable int rows_ = 0;  // rows (known so far) and columns of result_, kept at hand for the accessors
  int columns_ = 0;
  long long affected_ = 0;
  std::string lastError_;
  std::unique_ptr<Backend> backend_;
  mutable std::unique_ptr<Shape> shape_;  // null until first asked
  // Whether the engine may read this run's rows as they are walked: the
  // rows stay those of the execution, since any other work on the
  // connection first reads the rest of them.
  bool walked_ = false;
  // The row this run of a locking read locks, as a reservation key: the
  // engine refuses the read (103) while another station reserves it.
  std::uint64_t meets_ = 0;
};

struct ConnectOptions {
  std::string url;       // "sqlite:PATH" or "postgresql://..." (libpq URI) or "pg:key=value ..."
  std::string user;      // PostgreSQL user when the URL names none
  std::string password;  // PostgreSQL password when the URL names none
  // How long a locked row may be waited for on PostgreSQL before it counts
  // as locked; the row is then retried by the caller.
  int lockTimeoutMs = 2;
  // PostgreSQL: the longest a statement may run before the server cancels
  // it (an engine error, 999); 0, the default, sets no limit.
  int statementTimeoutMs = 0;
  // SQLite: whether a missing file (or an empty one) is made a database.
  // Only the admin tool's "init" creates a database; the programs open an
  // existing one of Nax.
  bool createFile = false;
  // SQLite, with createFile: whether a file that holds another program's
  // tables is refused, as the programs refuse it, before anything is
  // written into it (init's); else they are kept beside (a test's own).
  bool refuseOtherPrograms = false;
};

// `text` with every password of `options` (and any "password=..." or
// "://user:password@" in it) shown as "****": connection errors, engine
// messages and addresses pass through here before anyone sees them.
std::string maskSecrets(std::string text, const ConnectOptions& options);

class Connection {
 public:
  // Opens a connection; throws ConnectError when it cannot be opened.
  static std::unique_ptr<Connection> open(const ConnectOptions& options);
  virtual ~Connection();

  Engine engine() const { return engine_; }
  const std::string& name() const { return name_; }

  // The statement declared under `id`; declared (and prepared at its first
  // run) on the first call, the same statement on every later call. Each id
  // belongs to one SQL text.
  Statement& stmt(std::string_view id, std::string_view sql);
  // A statement that is not kept: the admin tool's schema runs. A failure
  // is shown; the second form hands its message back instead.
  int execDirect(std::string_view sql);
  int execDirect(std::string_view sql, std::string& message);

  // Commits everything pending on the connection: 0, or the failure's code.
  // Whoever opens a run calls it (a driver, a screen, the admin tool); a
  // step ends its work at a commit point instead (db::commitPoint,
  // held_commits.h), which a held run holds, and inside such a run this
  // refuses with std::logic_error.
  NAX_EXAMINED int commit();
  // Opens a transaction ahead of its first write (the admin tool's schema
  // runs, which write DDL through execDirect).
  int begin();
  // Drops everything pending on the connection, the caller's work too.
  // Objects commit rather than roll back; this is for work that must not be
  // left half done: a schema file that fails halfway, a rewrite of money
  // rows whose second write failed after the first.
  void rollback();
  bool inTransaction() const { return inTransaction_; }
  // Whether the connection holds work other stations may wait on: rows
  // written or locked and not yet committed or rolled back. Nothing a
  // person reads and no network call comes while it does (session.h,
  // checkNothingPending).
  bool holdsPendingWork() const;
  // Runs `tell` (a box) now when nothing is pending, otherwise once the
  // pending work is committed or rolled back: a box of a run comes after
  // the run, so that no other station waits on its rows while it is read.
  // Inside a held run (held_run.h) it runs now: the run keeps the box, in
  // its order, until it is stored.
  void whenNothingPending(std::function<void()> tell);
  // The same for a refused statement's box (105, 500): outside a run that
  // holds its commits it comes once the work pending is committed or rolled
  // back (the procedure's own commit point, or its caller's; a close rolls
  // back), as whenNothingPending does. Inside a held run (held_run.h) it
  // runs now, and the run keeps it until it is stored; inside a bare
  // HeldCommits it comes after the rollback of a run that stops there, or
  // right before the commit of one that goes on after it.
  void refusedWhilePending(std::function<void()> tell);
  // How many statements the engine refused with 105 or 500 since the
  // connection opened: a procedure that must not store what a refused read
  // left out (a sum, a rate, a counter) compares it before and after its
  // reads, and stores nothing when it moved.
  long long refusals() const { return refusals_; }
  // What the box of an engine error that ends the program adds: what stands
  // stored already when it comes (FailureNote sets it for a scope).
  const std::string& failureNote() const { return failureNote_; }
  // How many transactions have ended on the connection (a commit or a
  // rollback of pending work): tells one transaction from the next (a run
  // whose commit points are held knows from it that a step gave its work
  // back; tests tell transactions apart).
  long long transactionsEnded() const { return ended_; }
  // How many rows the connection holds reserved (reservation.h), for tests.
  int rowsReserved() const { return static_cast<int>(reserved_.size()); }
  // Whether the pending work was given up: a statement met a row locked by
  // another station while this one held locks of its own, waited its
  // bounded time and dropped everything pending, so that neither station
  // waits for the other for good. Until the next commit() (which answers
  // 103) or rollback(), writes and locks are refused with 103 without
  // running, so that no half of the work is committed later.
  bool workGivenUp() const { return givenUp_; }
  // Closes the connection; statements are released. Closing is not
  // committing: work still pending is dropped, as when the program ends on
  // an engine error.
  void close();
  // Waits for locks instead of failing at once: the admin tool's schema
  // runs, whose DDL meets the catalogue locks of other sessions, and bulk
  // loads, whose sent writes cannot be asked again. Programs keep the
  // default, never waiting.
  virtual void waitForLocks(bool wait) = 0;
  bool isOpen() const { return open_; }

  // How many statements were prepared on the engine, for tests and
  // benchmarks: a statement id prepares once per session.
  int prepareCount() const { return prepares_; }

  // The SQL as this engine runs it.
  std::string translate(std::string_view sql) const;

  // The text with this connection's passwords masked.
  std::string masked(std::string text) const;

  // A write queued by a bulk load (platform/db/bulk_load.h), and what the
  // engine answered for a batch of them.
  struct Queued {
    Statement* st;
    std::vector<Value> params;
  };
  struct BatchOutcome {
    long failed = -1;  // the index of the first refused write, -1 when none
    int code = kOk;
    std::string message;
  };
  // Statements run since the connection opened, for tests and benchmarks
  // that count round trips (a queued write counts as one).
  long long statementCount() const { return statements_run_; }
  // A test's hand in the connection's statements and commits
  // (platform/db/step_hook.h); none when nullptr, as in every program.
  void setStepHook(StepHook* hook) { hook_ = hook; }
  StepHook* stepHook() const { return hook_; }
  // The bulk load open on the connection, none when nullptr.
  BulkLoad* bulkLoad() const { return bulk_; }

 protected:
  // Kept by the engine that runs the connection (backend.h); only an engine
  // constructs one.
  // Atomic: an engine may write a bulk load's batch on a thread of its own
  // while the loading thread reads these (all else waits for the batch).
  std::atomic<bool> inTransaction_{false};
  bool open_ = true;
  std::atomic<int> prepares_{0};
  std::atomic<long long> statements_run_{0};

 private:
  friend class BackendConnection;
  friend class Statement;
  friend class BulkLoad;
  friend class ReadOnce;
  friend class Reservations;
  explicit Connection(Engine e) : engine_(e) {}
  BackendConnection& engineSide();
  void forgetReads();
  void schemaMayChange(std::string_view sql);
  Engine engine_;
  BulkLoad* bulk_ = nullptr;  // the bulk load open on the connection
  ReadOnce* once_ = nullptr;  // the read-once scope open on the connection
  // Whether the schema keeps every write in its own table (ReadOnce): 1
  // or 0, -1 not asked yet; a direct statement (DDL) has it asked again.
  int apart_ = -1;
  StepHook* hook_ = nullptr;  // a test's, see setStepHook
  std::string name_ = "Default";
  std::vector<std::string> secrets_;  // the passwords its messages must not show
  bool givenUp_ = false;
  void giveUpWork();
  // What whenNothingPending holds until the transaction ends.
  std::vector<std::function<void()>> told_, refused_;
  void tellHeld();
  std::string failureNote_;
  long long ended_ = 0;
  long long refusals_ = 0;
  friend class FailureNote;
  // The rows this connection reserves, each with how many sets hold it, the
  // sets open on it (reservation.h), and the key columns of the tables its
  // locking reads lock, asked once per table.
  std::unordered_map<std::uint64_t, int> reserved_;
  std::vector<Reservations*> reservationSets_;
  std::unordered_map<std::string, std::vector<std::string>> keyColumns_;
  const std::vector<std::string>& keyColumnsOf(const std::string& table);
  // Which database a reservation key belongs to, asked once.
  std::string space_;
  bool spaceAsked_ = false;
  const std::string& reservationSpace();
  // The sets lose their connection when it closes: what they held went
  // with it.
  void dropReservationSets();
  // Looked up by the id as given, without building a string for it.
  struct IdHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<Statement>, IdHash, std::equal_to<>> statements_;
};

// For a scope, what the box of an engine error that ends the program adds
// (a lost server, a cancelled statement): what stands stored already, so
// that the person is not left to think that nothing was ("El comprobante
// ... quedó confirmado y contabilizado; confirme el comprobante de nuevo
// para enviarlo").
class FailureNote {
 public:
  FailureNote(Connection& conn, std::string note) : conn_(conn), previous_(std::move(conn.failureNote_)) {
    conn_.failureNote_ = std::move(note);
  }
  ~FailureNote() { conn_.failureNote_ = std::move(previous_); }
  FailureNote(const FailureNote&) = delete;
  FailureNote& operator=(const FailureNote&) = delete;

 private:
  Connection& conn_;
  std::string previous_;
};

class ConnectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised, after the error was shown, when an engine error ends the program
// and the session has no handler of its own.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The session's connection, "Default"; throws std::logic_error when none.
Connection& Default();

// Opens the connection that the settings name: "db" (default
// "sqlite:nax2.db"), "db.user" (default "postgres"), "db.password" (no
// default: a server that asks for one without it set is told so),
// "db.lock_timeout_ms" and "db.statement_timeout_ms". Throws
// SettingsRefused naming a setting that is out of range.
ConnectOptions optionsFromSettings();

// What is wrong with a database address, found without opening anything:
// "" when nothing; else what the address does, in the system's words, to
// follow its name: "no nombra ningún archivo (se escribe sqlite:ARCHIVO)",
// a file name with a blank around it, an empty database name
// ("pg:... dbname=", "postgresql://host/"), a form the layer does not know.
// Connection::open refuses the same.
std::string addressFault(const std::string& url);

// The pause between two tries of a locked row.
constexpr std::chrono::milliseconds kLockRetryPause{20};
// How long a station that holds locks of its own waits for a row that
// another holds before it gives its work up.
constexpr std::chrono::milliseconds kHeldLockWait{2000};
// How long a wait for a locked row goes before it shows on the status line
// and Esc may stop it.
constexpr std::chrono::milliseconds kLockWaitShown{1000};

// What the station is told when its work was given up, and while it waits.
inline constexpr const char* kWorkGivenUpText =
    "Otro puesto tiene reservado un registro que esta operación necesita. La operación se deshizo: no se grabó "
    "ningún cambio. Inténtela de nuevo.";
inline constexpr const char* kWaitingText = "Esperando un registro reservado por otro puesto... (Esc cancela)";

}  // namespace nax::db
