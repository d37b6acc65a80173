// Statements, their handling policies and the engine-independent half of a
// connection.
#include "platform/db/connection.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/core/session.h"
#include "platform/core/utf8.h"
#include "platform/db/backend.h"
#include "platform/db/bulk_load.h"
#include "platform/db/connect_failure.h"
#include "platform/db/dialect.h"
#include "platform/db/held_commits.h"
#include "platform/db/held_run.h"
#include "platform/db/read_once.h"
#include "platform/db/step_hook.h"
#include "platform/db/value_refusal.h"

namespace nax::db {

Statement::Statement(Connection& conn, std::string id, std::string sql)
    : conn_(conn), id_(std::move(id)), sql_(std::move(sql)) {}
Statement::~Statement() = default;

int Statement::execValues(const std::vector<Value>& params, Policy policy,
                          const std::string& lockedText) {
  params_ = params;
  return run(policy, lockedText);
}

int Statement::writeValues(std::vector<Value> params) {
  if (BulkLoad* load = conn_.bulk_) {
    load->add(*this, std::move(params));
    return kOk;
  }
  params_ = std::move(params);
  return run(Policy::Silent, "");
}

namespace {

void showFailure(const std::string& title, const std::string& text) {
  if (hasSession() && session().messages) session().messages->error(title, text);
}

// The engine's own words (English, with the SQL of the statement) are for
// the technician: they go to the program's error output, never into a box.
void logEngineWords(const std::string& id, const std::string& words) {
  if (!words.empty()) std::cerr << "nax: database (" << id << "): " << words << (words.back() == '\n' ? "" : "\n");
}

// A write or read the engine refused (105, 500): the box in the system's
// words, shown once the work pending is committed or rolled back (the
// caller rolls back what it cannot finish), so that no other station waits
// on this one's rows while it is read. It goes to the station whose
// connection refused, whichever session is current when its work ends.
void tellRefusal(Connection& conn, const std::string& told, const std::string& id, const std::string& words) {
  logEngineWords(id, words);
  Messages* station = hasSession() && session().connection == &conn ? session().messages : nullptr;
  conn.refusedWhilePending([told, station] {
    if (station)
      station->error("Nax", told);
    else
      showFailure("Nax", told);
  });
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// What the box says of an engine error: the layer's own account where it
// gave one (a value its column cannot hold, a parameter that is not text, a
// test's fault), otherwise the kind of failure in the system's words. The
// engine's own words go to the error output (logEngineWords).
std::string toldOfFailure(const std::string& words) {
  static constexpr std::string_view kColumn = "El valor no cabe en la columna";
  if (words.rfind(kColumn, 0) == 0) {
    // On PostgreSQL the engine's words follow a colon.
    const std::string first = words.substr(0, words.find('\n'));
    return first.size() > kColumn.size() && first[kColumn.size()] == ':' ? std::string(kColumn) : first;
  }
  if (words.rfind(kDiskFullText, 0) == 0) return std::string(kDiskFullText);
  for (std::string_view own : {"El parámetro ", "fallo provocado por la prueba"})
    if (words.rfind(own, 0) == 0) return words.substr(0, words.find('\n'));
  for (std::string_view lost : {"server closed the connection", "no connection to the server", "terminating connection",
                                "could not send data", "could not receive data", "connection to server",
                                "SSL SYSCALL", "lost synchronization", "server conn crashed"})
    if (contains(words, lost)) return "Se perdió la conexión con el servidor de la base de datos.";
  if (contains(words, "statement timeout")) return "El servidor canceló la operación: demoró más de lo permitido.";
  // SQLite's words for a file spoilt after it was opened.
  if (contains(words, "database disk image is malformed") || contains(words, "file is not a database"))
    return "El archivo de la base de datos está dañado.";
  return "El motor de la base de datos no pudo hacer la operación.";
}

// "Show the error, disconnect and end": the work pending is dropped before
// the box is shown, so that nothing half done is committed and no other
// station waits on this one's locks while the box waits for OK. The box
// says what failed in the system's words, and what a note of the caller
// says stands stored already; the engine's words go to the error output.
[[noreturn]] void endProgram(Connection& conn, const std::string& id, const std::string& words) {
  logEngineWords(id, words);
  conn.rollback();
  std::string what = (id == "commit" ? std::string("Error al confirmar") : "Error de la base de datos (" + id + ")") +
                     "\n" + toldOfFailure(words);
  if (const std::string& note = conn.failureNote(); !note.empty()) what += "\n" + note;
  showFailure("Nax", what);
  conn.close();
  if (hasSession() && session().onFatal) session().onFatal(what);
  throw FatalError(what);
}

// The first text parameter that is not valid text, from 1; 0 when all are.
size_t invalidText(const std::vector<Value>& params) {
  for (size_t k = 0; k < params.size(); ++k) {
    if (const auto* s = std::get_if<std::string>(&params[k]); s && !validUtf8(*s)) return k + 1;
    if (const auto* t = std::get_if<Text>(&params[k]); t && !validUtf8(t->value)) return k + 1;
  }
  return 0;
}

// What the engine is made to answer for a step a test's hook faulted.
BackendConnection::Outcome injectedOutcome(Fault fault) {
  BackendConnection::Outcome out;
  out.message = "fallo provocado por la prueba";
  switch (fault) {
    case Fault::EngineError: out.code = kFatal; break;
    case Fault::MissingTable: out.code = kNoTable; break;
    case Fault::Referential: out.code = kReferential; break;
    case Fault::Duplicate: out.code = kDuplicate; break;
    case Fault::Deadlock: out.deadlock = true; [[fallthrough]];
    case Fault::LockNotGranted: out.code = kLocked; break;
    case Fault::None: out.code = kOk; break;
  }
  return out;
}

}  // namespace

Fault Statement::askHook() {
  const Shape& sh = shape();
  const auto kind = static_cast<StatementKind>(sh.kind);
  const StepKind step = kind == StatementKind::Read    ? StepKind::Read
                        : kind == StatementKind::Lock  ? StepKind::Lock
                        : kind == StatementKind::Write ? StepKind::Write
                                                       : StepKind::Other;
  const bool names = step == StepKind::Lock || step == StepKind::Write;
  return conn_.hook_->before(
      Step{id_, sql_, step, names ? std::string_view(sh.written) : std::string_view(), conn_.inTransaction()});
}

int Statement::run(Policy policy, const std::string& lockedText) {
  if (!conn_.isOpen()) throw FatalError("the database connection is closed");
  // Bytes that are not UTF-8 are not text: PostgreSQL refuses them and
  // SQLite would keep what no screen can show. Either engine is told the
  // same, in words.
  if (size_t bad = invalidText(params_)) {
    lastError_ = "El parámetro " + std::to_string(bad) + " no es un texto válido (no es UTF-8)";
    if (policy == Policy::Raw) return kFatal;
    endProgram(conn_, id_, lastError_);
  }
  if (conn_.givenUp_) {
    const StatementKind kind = translateSql(sql_, conn_.engine()).kind;
    if (kind == StatementKind::Write || kind == StatementKind::Lock) {
      lastError_ = kWorkGivenUpText;
      return kLocked;
    }
  }
  // A long wait for a locked row shows on the status line until it ends.
  struct WaitShown {
    bool shown = false;
    ~WaitShown() {
      if (shown && hasSession() && session().messages) session().messages->status("");
    }
  } wait;
  // The clock is read when a lock is first met: a statement that meets
  // none pays nothing for the wait it did not have.
  std::chrono::steady_clock::time_point started{};
  ReadOnce* once = conn_.once_;
  // Inside a bulk load whose writes stay in their tables, a row locked in
  // the open transaction stays locked, and so as it was read, until the
  // transaction ends: its locking read is kept as a plain read is, until a
  // write to its table, a commit or a rollback.
  const bool heldLock = once && shape().locks && conn_.bulk_ && conn_.bulk_->writesStayInTheirTables();
  const bool kept = once && (plainRead() || heldLock);
  // A read kept is still what the engine would answer: every write since,
  // queued or run, forgot the reads it could change.
  if (kept && (!heldLock || conn_.inTransaction())) {
    if (std::unique_ptr<ResultSet> held = once->find(*this, params_)) {
      result_ = std::move(held);
      row_ = 0;
      rows_ = result_->rows();
      columns_ = result_->columns();
      affected_ = 0;
      lastError_.clear();
      return rows_ > 0 ? kOk : kNoMoreRows;
    }
  }
  // A locking read meets the rows other stations reserve (reservation.h).
  meets_ = shape().locks ? lockedRowKey() : 0;
  // The writes a bulk load queued go first: this statement may read them.
  if (conn_.bulk_) conn_.bulk_->flushBefore(*this);
  // A locking read forgets what it makes stale once it has locked a row.
  const bool forgetsWhenLocked = once && (!kept || heldLock) && once->forgetWrite(*this);
  // Rows kept for a computation are read whole; a raw run answers its
  // code at once: those are read in full at execution.
  walked_ = !kept && policy != Policy::Raw;
  // A test's fault stands for the engine's answer to the first try; a lock
  // so refused has waited its whole time.
  Fault injected = conn_.hook_ ? askHook() : Fault::None;
  while (true) {
    result_.reset();
    row_ = -1;
    rows_ = 0;
    affected_ = 0;
    ++conn_.statements_run_;
    const bool waitOver = injected == Fault::LockNotGranted || injected == Fault::Deadlock;
    BackendConnection::Outcome out = injected == Fault::None ? conn_.engineSide().runStatement(*this, params_)
                                                             : injectedOutcome(injected);
    injected = Fault::None;
    // A row refused by a batch that went ahead of the statement stops the
    // load before the statement's own answer counts.
    if (conn_.bulk_) conn_.bulk_->afterRun();
    if (!out.message.empty()) out.message = conn_.masked(std::move(out.message));
    if (!out.message.empty() || !lastError_.empty()) lastError_ = out.message;
    if (out.code == kOk) {
      affected_ = out.affected;
      if (out.rows) {
        result_ = std::move(out.rows);
        row_ = 0;
        rows_ = result_->known();
        columns_ = result_->columns();
        if (forgetsWhenLocked && rows_ > 0) once->lockedRows(*this);
        if (kept && (!heldLock || conn_.inTransaction())) once->keep(*this, params_, result_);
        return rows_ > 0 ? kOk : kNoMoreRows;
      }
      return kOk;
    }
    if (policy == Policy::Raw) return out.code;
    switch (out.code) {
      case kDuplicate:
      case kNoMoreRows:
        return out.code;
      case kLocked: {
        const auto now = std::chrono::steady_clock::now();
        if (started == std::chrono::steady_clock::time_point{}) started = now;
        const auto waited = waitOver ? std::chrono::steady_clock::duration(kHeldLockWait) : now - started;
        if (conn_.inTransaction()) {
          // This station holds rows of its own (written or locked): waiting
          // on could hold the other station for good, if it waits for one
          // of them. It waits a bounded time, in silence, and then gives its
          // work up; a deadlock the engine found gives it up at once.
          if (out.deadlock || waited >= kHeldLockWait) {
            conn_.giveUpWork();
            lastError_ = kWorkGivenUpText;
            showFailure("Nax", std::string(kWorkGivenUpText) + " (" + id_ + ")");
            return kLocked;
          }
          std::this_thread::sleep_for(kLockRetryPause);
          continue;
        }
        // Holding nothing, the station waits as long as the other holds the
        // row. A transaction's own record is shown and retried after OK;
        // the pause holds either way, so a batch run whose prompt answers
        // at once does not spin against the lock.
        if (policy == Policy::Prompt && hasSession() && session().messages)
          session().messages->lockedPrompt(lockedText.empty() ? "Registro reservado por otro"
                                                              : lockedText);
        else if (waitOver) {
          // A wait that a test declared over ends as the person's Esc ends it.
          lastError_ = out.message;
          return kLocked;
        } else if (waited >= kLockWaitShown && hasSession() && session().messages) {
          Messages& m = *session().messages;
          if (!wait.shown) m.status(kWaitingText);
          wait.shown = true;
          if (m.cancelRequested()) {
            lastError_ = out.message;
            return kLocked;
          }
        }
        std::this_thread::sleep_for(kLockRetryPause);
        continue;
      }
      case kNoTable:
        ++conn_.refusals_;
        tellRefusal(conn_, "Error 105: la tabla no existe (" + id_ + ")", id_, out.message);
        return out.code;
      case kReferential:
        ++conn_.refusals_;
        tellRefusal(conn_, "Error 500: violación de integridad referencial (" + id_ + ")", id_, out.message);
        return out.code;
      default:
        endProgram(conn_, id_, out.message);
    }
  }
}

const Statement::Shape& Statement::shape() const {
  if (!shape_) {
    auto s = std::make_unique<Shape>();
    const StatementKind kind = translateSql(sql_, conn_.engine()).kind;
    s->plainRead = kind == StatementKind::Read;
    s->locks = kind == StatementKind::Lock;
    s->kind = static_cast<int>(kind);
    s->names = namesIn(sql_);
    s->written = writtenTable(sql_);
    shape_ = std::move(s);
  }
  return *shape_;
}

void Statement::walkEnded(int rc) {
  rows_ = result_->known();
  // The rows were promised at execution: an engine that fails to read
  // one of them later is an engine error.
  if (rc != kOk && rc != kNoMoreRows)
    endProgram(conn_, id_, conn_.masked(result_->failure()));
}

void Statement::close() {
  result_.reset();
  row_ = -1;
  rows_ = 0;
}

void Statement::refuseCell(int col) const {
  if (!onRow()) throw std::logic_error("statement " + id_ + " is not on a row");
  throw std::out_of_range("statement " + id_ + " has no column " + std::to_string(col));
}

bool Statement::isNull(int col) const {
  requireRow(col);
  return result_->isNull(row_, col);
}

long long Statement::integerOfText(int col) const {
  std::string_view t = result_->text(row_, col);
  if (t.empty() && result_->isNull(row_, col)) return 0;
  // Plain digits, the common case, without the decimal parser.
  if (!t.empty() && t.size() < 19) {
    size_t k = (t[0] == '-') ? 1 : 0;
    bool digits = k < t.size();
    long long n = 0;
    for (size_t j = k; j < t.size() && digits; ++j) {
      if (t[j] < '0' || t[j] > '9') digits = false;
      n = n * 10 + (t[j] - '0');
    }
    if (digits) return k ? -n : n;
  }
  // Integer columns come as digits; a decimal expression (an average, a
  // sum on SQLite) is cut toward zero.
  auto d = Decimal::parse(t);
  if (!d)
    refuseValue(col, t, "no es un número",
                "statement " + id_ + ": column " + std::to_string(col) + " is not a number: '" + std::string(t) + "'");
  return d->toInteger();
}

int Statement::num(int col) const {
  const long long v = i(col);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    refuseValue(col, std::to_string(v), "no cabe en un número entero",
                "statement " + id_ + ": column " + std::to_string(col) + " holds " + std::to_string(v) +
                    ", which does not fit an int");
  return static_cast<int>(v);
}

Decimal Statement::d(int col) const {
  requireRow(col);
  std::string_view t = result_->text(row_, col);
  if (t.empty() && result_->isNull(row_, col)) return Decimal();
  auto d = Decimal::parse(t);
  if (!d)
    refuseValue(col, t, "no es un número",
                "statement " + id_ + ": column " + std::to_string(col) + " is not a number: '" + std::string(t) + "'");
  return *d;
}

void Statement::refuseValue(int col, std::string_view value, const char* reason, const std::string& what) const {
  const std::string stored(value);
  // The row's cells are taken before the engine is asked for the table's
  // key: that question is a statement of its own.
  std::vector<std::string> cells;
  for (int c = 0; c < columns_; ++c) cells.emplace_back(charValue(result_->text(row_, c)));
  const QueryColumns q = queryColumns(sql_);
  const bool known = col >= 0 && static_cast<std::size_t>(col) < q.items.size();
  const std::string table = known ? q.items[col].table : "";
  const std::string field = known ? q.items[col].column : result_->name(col);
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  };
  auto shown = [](const Value& v) -> std::string {
    if (const auto* n = std::get_if<long long>(&v)) return std::to_string(*n);
    if (const auto* d = std::get_if<Decimal>(&v)) return d->str();
    if (const auto* s = std::get_if<std::string>(&v)) return std::string(charValue(*s));
    if (const auto* x = std::get_if<Text>(&v)) return x->value;
    if (const auto* d = std::get_if<Date>(&v)) return d->dmy();
    if (const auto* t = std::get_if<DateTime>(&v)) return t->sql();
    return "NULL";
  };
  // The row's key: its key columns read by the query, else what the query
  // chose the row by.
  std::string key;
  const std::vector<std::string> keyColumns = primaryKeyOf(conn_, table);
  for (const std::string& k : keyColumns) {
    std::size_t at = q.items.size();
    for (std::size_t i = 0; i < q.items.size() && at == q.items.size(); ++i)
      if (q.items[i].table == table && same(q.items[i].column, k) && i < cells.size()) at = i;
    if (at == q.items.size()) {
      key.clear();
      break;
    }
    key += (key.empty() ? "" : ", ") + q.items[at].column + " = " + cells[at];
  }
  if (key.empty())
    for (const QueryColumns::Bound& b : q.where)
      if (b.parameter < params_.size()) key += (key.empty() ? "" : ", ") + b.column + " = " + shown(params_[b.parameter]);
  throw ValueRefused(what + " (" + (table.empty() ? "?" : table) + (key.empty() ? "" : " " + key) + ", " + field + ")",
                     table, key, field, stored, reason);
}

// A null cell's text is empty on every result set: the readers of text
// ask for the null only where an empty text would read otherwise.
Date Statement::date(int col) const {
  requireRow(col);
  auto d = Date::fromIso(result_->text(row_, col));
  return d ? *d : Date();
}

DateTime Statement::timestamp(int col) const {
  requireRow(col);
  auto d = DateTime::fromSql(result_->text(row_, col));
  return d ? *d : DateTime();
}

Connection::~Connection() { dropReservationSets(); }

// Only an engine constructs a connection.
BackendConnection& Connection::engineSide() { return static_cast<BackendConnection&>(*this); }

void Connection::forgetReads() {
  if (once_) once_->forget();
}

void Connection::schemaMayChange(std::string_view sql) {
  // A view, trigger or key made or dropped: whether the schema keeps its
  // writes in their tables, and the tables' keys, are asked again.
  if (translateSql(sql, engine_).kind == StatementKind::Other) {
    apart_ = -1;
    keyColumns_.clear();
  }
}

Statement& Connection::stmt(std::string_view id, std::string_view sql) {
  auto it = statements_.find(id);
  if (it != statements_.end()) {
    if (it->second->sql() != sql)
      throw std::logic_error("statement id " + std::string(id) + " declared with two SQL texts");
    return *it->second;
  }
  auto st = std::make_unique<Statement>(*this, std::string(id), std::string(sql));
  Statement& ref = *st;
  statements_.emplace(std::string(id), std::move(st));
  return ref;
}

int Connection::execDirect(std::string_view sql) {
  forgetReads();
  schemaMayChange(sql);
  std::string msg;
  int rc = engineSide().runDirect(sql, msg);
  if (rc != kOk) showFailure("Nax", masked(msg));
  return rc;
}

int Connection::execDirect(std::string_view sql, std::string& message) {
  forgetReads();
  schemaMayChange(sql);
  message.clear();
  int rc = engineSide().runDirect(sql, message);
  if (!message.empty()) message = masked(std::move(message));
  return rc;
}

bool Connection::holdsPendingWork() const { return open_ && inTransaction_; }

void Connection::whenNothingPending(std::function<void()> tell) {
  // Inside a held run the run keeps the box, in its order, until it is
  // stored.
  if (!holdsPendingWork() || HeldRun::keepsBoxes(*this)) {
    tell();
    return;
  }
  told_.push_back(std::move(tell));
}

void Connection::refusedWhilePending(std::function<void()> tell) {
  // Inside a held run the run keeps the box, in its order, until it is
  // stored.
  if (!holdsPendingWork() || HeldRun::keepsBoxes(*this)) {
    tell();
    return;
  }
  // Outside a run that holds its commits the procedure's work ends at its
  // own commit point, or at its caller's commit or rollback (a program's
  // close rolls back): the box comes then, with nothing held.
  if (!HeldCommits::on(*this)) {
    told_.push_back(std::move(tell));
    return;
  }
  refused_.push_back(std::move(tell));
}

void Connection::tellHeld() {
  if ((told_.empty() && refused_.empty()) || holdsPendingWork()) return;
  // Taken first: a box may run statements that end up here again.
  std::vector<std::function<void()>> held;
  held.swap(refused_);
  for (auto& tell : told_) held.push_back(std::move(tell));
  told_.clear();
  for (auto& tell : held) tell();
}

void Connection::giveUpWork() {
  rollback();
  givenUp_ = true;
}

int Connection::commit() {
  if (!open_) return kFatal;
  // A step inside a held run ends at its commit point; a commit here would
  // store half of the run.
  if (HeldCommits::everyCommit(*this))
    throw std::logic_error("a commit inside a held run: the step's commit point is db::commitPoint");
  if (givenUp_) {
    // The work was dropped: there is nothing of it to commit.
    givenUp_ = false;
    tellHeld();
    return kLocked;
  }
  // A procedure that went on after a refused write commits the rest: its
  // refusal is told before that commit, where it was found, not after
  // work stored later.
  if (!refused_.empty()) {
    std::vector<std::function<void()>> held;
    held.swap(refused_);
    for (auto& tell : held) tell();
  }
  if (bulk_) bulk_->flush();
  std::string msg;
  int rc = kOk;
  Fault injected = Fault::None;
  if (hook_ && inTransaction_) injected = hook_->before(Step{"commit", "", StepKind::Commit, "", true});
  if (injected == Fault::EngineError) {
    msg = "fallo provocado por la prueba";
    rc = kFatal;
  } else if (injected == Fault::LockNotGranted) {
    // The work is dropped, as a given-up commit drops it.
    rollback();
    return kLocked;
  } else {
    // A commit with nothing pending changes nothing this connection reads;
    // one with work pending forgets what a rollback would change (see
    // ReadOnce::committing).
    if (inTransaction_ && once_) once_->committing();
    if (inTransaction_) ++ended_;
    rc = engineSide().runCommit(msg);
    if (once_ && !inTransaction_) once_->committed();
    tellHeld();
  }
  if (rc != kOk && rc != kLocked && rc != kDuplicate) endProgram(*this, "commit", masked(msg));
  return rc;
}

int Connection::begin() {
  if (inTransaction_) return kOk;
  std::string msg;
  int rc = engineSide().runBegin(msg);
  if (rc == kOk) inTransaction_ = true;
  return rc;
}

void Connection::rollback() {
  givenUp_ = false;
  // A batch still being written opens the transaction this drops.
  engineSide().settle();
  if (inTransaction_) {
    ++ended_;
    if (once_) once_->rolledBack();
    engineSide().runRollback();
    inTransaction_ = false;
  }
  tellHeld();
}

void Connection::close() {
  if (!open_) return;
  forgetReads();
  if (bulk_) {
    bulk_->abandon();
    bulk_->detach();
  }
  statements_.clear();
  engineSide().runClose();
  // The engine let the reservations go with the session (reservation.h).
  dropReservationSets();
  open_ = false;
  tellHeld();
}

std::string Connection::translate(std::string_view sql) const {
  return translateSql(sql, engine_).sql;
}

std::string connectFailureText(const std::exception& e) {
  if (const auto* refusal = dynamic_cast<const ConnectRefusal*>(&e)) return refusal->told();
  if (dynamic_cast<const ConnectError*>(&e)) {
    return "No se pudo conectar a la base de datos de la opción db: el motor no la abrió";
  }
  // A setting the program was started with and then set again.
  if (dynamic_cast<const SettingsRefused*>(&e)) return std::string("No se pudo conectar a la base de datos: ") + e.what();
  return "No se pudo conectar a la base de datos: una opción de la base de datos en nax.conf no es válida";
}

namespace {

// What an address names: an SQLite file's path, a PostgreSQL connection
// (a URI or key=value words), or nothing the layer knows.
struct Address {
  enum Kind { Sqlite, PostgresUri, PostgresWords, Unknown } kind;
  std::string target;
};

Address addressOf(const std::string& u) {
  auto starts = [&](std::string_view p) { return u.rfind(p, 0) == 0; };
  if (starts("sqlite://")) return {Address::Sqlite, u.substr(9)};
  if (starts("sqlite:")) return {Address::Sqlite, u.substr(7)};
  if (starts("postgresql://") || starts("postgres://")) return {Address::PostgresUri, u};
  if (starts("pg:")) return {Address::PostgresWords, u.substr(3)};
  if (!u.empty() && u.find("://") == std::string::npos) return {Address::Sqlite, u};
  return {Address::Unknown, u};
}

// The value `key` is given in key=value words as the client library reads
// them (a value in single quotes may hold blanks, a backslash escapes);
// nullopt when it is not given.
std::optional<std::string> wordValue(std::string_view words, std::string_view key) {
  std::optional<std::string> found;
  size_t i = 0;
  auto blank = [&](size_t at) { return at < words.size() && std::isspace(static_cast<unsigned char>(words[at])); };
  while (i < words.size()) {
    while (blank(i)) ++i;
    const size_t keyAt = i;
    while (i < words.size() && words[i] != '=' && !blank(i)) ++i;
    const std::string_view name = words.substr(keyAt, i - keyAt);
    while (blank(i)) ++i;
    if (i >= words.size() || words[i] != '=') break;
    ++i;
    while (blank(i)) ++i;
    std::string value;
    if (i < words.size() && words[i] == '\'') {
      for (++i; i < words.size() && words[i] != '\''; ++i) {
        if (words[i] == '\\' && i + 1 < words.size()) ++i;
        value.push_back(words[i]);
      }
      ++i;
    } else {
      for (; i < words.size() && !blank(i); ++i) {
        if (words[i] == '\\' && i + 1 < words.size()) ++i;
        value.push_back(words[i]);
      }
    }
    if (name == key) found = value;
  }
  return found;
}

// Whether a URI names its database as empty: "postgresql://host/" or
// "...?dbname=".
bool uriNamesAnEmptyDatabase(const std::string& uri) {
  const size_t authority = uri.find("://") + 3;
  const size_t query = uri.find('?', authority);
  const std::string_view beforeQuery = std::string_view(uri).substr(0, query);
  const size_t slash = beforeQuery.find('/', authority);
  if (slash != std::string_view::npos && slash + 1 == beforeQuery.size()) {
    // "postgresql:///?dbname=nax" names it in the query.
    if (query == std::string::npos) return true;
    const auto named = wordValue(std::string_view(uri).substr(query + 1), "dbname");
    if (!named) return true;
  }
  if (query == std::string::npos) return false;
  std::string params(uri.substr(query + 1));
  for (char& c : params)
    if (c == '&') c = ' ';
  const auto named = wordValue(params, "dbname");
  return named && named->empty();
}

std::unique_ptr<Connection> openBackend(const ConnectOptions& o) {
  const std::string& u = o.url;
  if (const std::string fault = addressFault(u); !fault.empty())
    throw ConnectRefusal("la dirección " + u + " de la opción db " + fault,
                         "No se pudo conectar a la base de datos: la dirección " + u + " de la opción db " + fault);
  const Address a = addressOf(u);
  if (a.kind == Address::Sqlite) return openSqlite(o, a.target);
  return openPostgres(o, a.target);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecoded(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

void replaceAll(std::string& text, const std::string& what) {
  if (what.empty()) return;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 4))
    text.replace(at, what.size(), "****");
}

bool endsValue(char c) { return std::string_view(" \t\n\r\"')(,;").find(c) != std::string_view::npos; }

// The passwords an address carries: "scheme://user:password@..." and
// "password=..." (quoted or not), as written and percent-decoded.
std::vector<std::string> passwordsIn(const std::string& u) {
  std::vector<std::string> out;
  if (size_t scheme = u.find("://"); scheme != std::string::npos) {
    size_t at = u.find('@', scheme + 3);
    size_t colon = u.find(':', scheme + 3);
    if (at != std::string::npos && colon != std::string::npos && colon < at) {
      std::string raw = u.substr(colon + 1, at - colon - 1);
      out.push_back(raw);
      out.push_back(percentDecoded(raw));
    }
  }
  for (size_t k = u.find("password"); k != std::string::npos; k = u.find("password", k + 8)) {
    size_t i = k + 8;
    while (i < u.size() && u[i] == ' ') ++i;
    if (i >= u.size() || u[i] != '=') continue;
    ++i;
    while (i < u.size() && u[i] == ' ') ++i;
    std::string value;
    if (i < u.size() && u[i] == '\'') {
      for (++i; i < u.size() && u[i] != '\''; ++i) {
        if (u[i] == '\\' && i + 1 < u.size()) ++i;
        value.push_back(u[i]);
      }
    } else {
      size_t e = i;
      while (e < u.size() && !endsValue(u[e]) && u[e] != '&') ++e;
      value = u.substr(i, e - i);
    }
    out.push_back(value);
    out.push_back(percentDecoded(value));
  }
  return out;
}

}  // namespace

std::string maskSecrets(std::string text, const ConnectOptions& o) {
  std::vector<std::string> secrets = passwordsIn(o.url);
  secrets.push_back(o.password);
  // What the text itself shows as a password, whatever it is.
  for (const std::string& s : passwordsIn(text)) secrets.push_back(s);
  // Longer first, so that a password holding another is masked whole.
  std::sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const std::string& s : secrets) replaceAll(text, s);
  return text;
}

std::string Connection::masked(std::string text) const {
  for (const std::string& s : secrets_) replaceAll(text, s);
  return text;
}

std::string addressFault(const std::string& url) {
  const Address a = addressOf(url);
  switch (a.kind) {
    case Address::Unknown:
      return "no es válida (se escribe sqlite:ARCHIVO, postgresql://... o pg:clave=valor ...)";
    case Address::Sqlite:
      // An address without a file would open a temporary database that goes
      // with the connection: a schema or a demo "applied" to it is lost.
      if (a.target.empty()) return "no nombra ningún archivo (se escribe sqlite:ARCHIVO)";
      // A blank around the name is a slip of the typing, never part of it.
      if (std::isspace(static_cast<unsigned char>(a.target.front())) ||
          std::isspace(static_cast<unsigned char>(a.target.back())))
        return "nombra un archivo que empieza o termina con un blanco (se escribe sqlite:ARCHIVO, sin blancos)";
      return "";
    case Address::PostgresUri:
      if (uriNamesAnEmptyDatabase(a.target))
        return "deja vacío el nombre de la base de datos (se escribe postgresql://SERVIDOR/BASE)";
      return "";
    case Address::PostgresWords:
      // An empty name is the server's default database, not the one meant.
      if (const auto name = wordValue(a.target, "dbname"); name && name->empty())
        return "deja vacío el nombre de la base de datos (se escribe pg:host=... dbname=BASE)";
      return "";
  }
  return "";
}

std::unique_ptr<Connection> Connection::open(const ConnectOptions& o) {
  std::unique_ptr<Connection> c;
  try {
    c = openBackend(o);
  } catch (const ConnectError& e) {
    if (const auto* refusal = dynamic_cast<const ConnectRefusal*>(&e))
      throw ConnectRefusal(maskSecrets(e.what(), o), maskSecrets(refusal->told(), o));
    throw ConnectError(maskSecrets(e.what(), o));
  }
  // The message interface, the preview and the network calls ask the
  // session's connection through this whether work is pending.
  setPendingWorkProbe([](Connection& conn) { return conn.holdsPendingWork(); });
  c->secrets_ = passwordsIn(o.url);
  c->secrets_.push_back(o.password);
  std::erase_if(c->secrets_, [](const std::string& s) { return s.empty(); });
  std::sort(c->secrets_.begin(), c->secrets_.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return c;
}

Connection& Default() {
  Session& s = session();
  if (!s.connection) throw std::logic_error("the session has no database connection");
  return *s.connection;
}

ConnectOptions optionsFromSettings() {
  const Settings& st = settings();
  ConnectOptions o;
  o.url = st.get("db", "sqlite:nax2.db");
  o.user = st.get("db.user", "postgres");
  // No password is built in: the installation's belongs in its nax.conf.
  o.password = st.get("db.password");
  o.lockTimeoutMs = st.getInt("db.lock_timeout_ms", 2);
  o.statementTimeoutMs = st.getInt("db.statement_timeout_ms", 0);
  return o;
}

}  // namespace nax::db
