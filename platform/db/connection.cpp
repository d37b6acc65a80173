// Statements, their handling policies and the engine-independent half of a
// connection.
#include "platform/db/connection.h"

#include <limits>
#include <stdexcept>
#include <thread>

#include "platform/core/session.h"
#include "platform/db/backend.h"
#include "platform/db/dialect.h"

namespace nax::db {

Statement::Statement(Connection& conn, std::string id, std::string sql)
    : conn_(conn), id_(std::move(id)), sql_(std::move(sql)) {}
Statement::~Statement() = default;

int Statement::execValues(const std::vector<Value>& params, Policy policy,
                          const std::string& lockedText) {
  params_ = params;
  return run(policy, lockedText);
}

namespace {

void showFailure(const std::string& title, const std::string& text) {
  if (hasSession() && session().messages) session().messages->error(title, text);
}

[[noreturn]] void endProgram(Connection& conn, const std::string& what) {
  showFailure("Nax", what);
  conn.close();
  if (hasSession() && session().onFatal) session().onFatal(what);
  throw FatalError(what);
}

}  // namespace

int Statement::run(Policy policy, const std::string& lockedText) {
  if (!conn_.isOpen()) throw FatalError("the database connection is closed");
  while (true) {
    result_.reset();
    row_ = -1;
    rows_ = 0;
    affected_ = 0;
    BackendConnection::Outcome out = conn_.engineSide().runStatement(*this, params_);
    lastError_ = out.message;
    if (out.code == kOk) {
      affected_ = out.affected;
      if (out.rows) {
        result_ = std::move(out.rows);
        row_ = 0;
        rows_ = result_->rows();
        columns_ = result_->columns();
        return rows_ > 0 ? kOk : kNoMoreRows;
      }
      return kOk;
    }
    if (policy == Policy::Raw) return out.code;
    switch (out.code) {
      case kDuplicate:
      case kNoMoreRows:
        return out.code;
      case kLocked:
        // A transaction's own record is shown and retried after OK; the
        // pause holds either way, so a batch run whose prompt answers at
        // once does not spin against the lock.
        if (policy == Policy::Prompt && hasSession() && session().messages)
          session().messages->lockedPrompt(lockedText.empty() ? "Registro reservado por otro"
                                                              : lockedText);
        std::this_thread::sleep_for(kLockRetryPause);
        continue;
      case kNoTable:
        showFailure("Nax", "Error 105: la tabla no existe (" + id_ + ")\n" + out.message);
        return out.code;
      case kReferential:
        showFailure("Nax", "Error 500: violación de integridad referencial (" + id_ + ")\n" +
                               out.message);
        return out.code;
      default:
        endProgram(conn_, "Error de la base de datos (" + id_ + ")\n" + out.message);
    }
  }
}

int Statement::next() {
  if (row_ < rows_) ++row_;
  return row_ < rows_ ? kOk : kNoMoreRows;
}

void Statement::close() {
  result_.reset();
  row_ = -1;
  rows_ = 0;
}

void Statement::requireRow(int col) const {
  if (!onRow()) throw std::logic_error("statement " + id_ + " is not on a row");
  if (col < 0 || col >= columns_)
    throw std::out_of_range("statement " + id_ + " has no column " + std::to_string(col));
}

bool Statement::isNull(int col) const {
  requireRow(col);
  return result_->isNull(row_, col);
}

long long Statement::i(int col) const {
  requireRow(col);
  long long v;
  if (result_->integer(row_, col, v)) return v;
  if (result_->isNull(row_, col)) return 0;
  std::string_view t = result_->text(row_, col);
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
  if (!d) throw std::runtime_error("statement " + id_ + ": column " + std::to_string(col) +
                                   " is not a number: '" + std::string(t) + "'");
  return d->toInteger();
}

int Statement::num(int col) const {
  const long long v = i(col);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    throw std::out_of_range("statement " + id_ + ": column " + std::to_string(col) + " holds " +
                            std::to_string(v) + ", which does not fit an int");
  return static_cast<int>(v);
}

Decimal Statement::d(int col) const {
  requireRow(col);
  if (result_->isNull(row_, col)) return Decimal();
  std::string_view t = result_->text(row_, col);
  auto d = Decimal::parse(t);
  if (!d) throw std::runtime_error("statement " + id_ + ": column " + std::to_string(col) +
                                   " is not a number: '" + std::string(t) + "'");
  return *d;
}

std::string Statement::s(int col) const {
  requireRow(col);
  if (result_->isNull(row_, col)) return "";
  return std::string(charValue(result_->text(row_, col)));
}

std::string Statement::text(int col) const {
  requireRow(col);
  if (result_->isNull(row_, col)) return "";
  return std::string(result_->text(row_, col));
}

Date Statement::date(int col) const {
  requireRow(col);
  if (result_->isNull(row_, col)) return Date();
  auto d = Date::fromIso(result_->text(row_, col));
  return d ? *d : Date();
}

DateTime Statement::timestamp(int col) const {
  requireRow(col);
  if (result_->isNull(row_, col)) return DateTime();
  auto d = DateTime::fromSql(result_->text(row_, col));
  return d ? *d : DateTime();
}

Connection::~Connection() = default;

// Only an engine constructs a connection.
BackendConnection& Connection::engineSide() { return static_cast<BackendConnection&>(*this); }

Statement& Connection::stmt(std::string_view id, std::string_view sql) {
  auto it = statements_.find(std::string(id));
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
  std::string msg;
  int rc = engineSide().runDirect(sql, msg);
  if (rc != kOk) showFailure("Nax", msg);
  return rc;
}

int Connection::execDirect(std::string_view sql, std::string& message) {
  message.clear();
  return engineSide().runDirect(sql, message);
}

int Connection::commit() {
  if (!open_) return kFatal;
  std::string msg;
  int rc = engineSide().runCommit(msg);
  if (rc != kOk && rc != kLocked && rc != kDuplicate) endProgram(*this, "Error al confirmar\n" + msg);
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
  if (!inTransaction_) return;
  engineSide().runRollback();
  inTransaction_ = false;
}

void Connection::close() {
  if (!open_) return;
  statements_.clear();
  engineSide().runClose();
  open_ = false;
}

std::string Connection::translate(std::string_view sql) const {
  return translateSql(sql, engine_).sql;
}

std::unique_ptr<Connection> Connection::open(const ConnectOptions& o) {
  const std::string& u = o.url;
  auto starts = [&](std::string_view p) { return u.rfind(p, 0) == 0; };
  if (starts("sqlite://")) return openSqlite(o, u.substr(9));
  if (starts("sqlite:")) return openSqlite(o, u.substr(7));
  if (starts("postgresql://") || starts("postgres://")) return openPostgres(o, u);
  if (starts("pg:")) return openPostgres(o, u.substr(3));
  if (!u.empty() && u.find("://") == std::string::npos) return openSqlite(o, u);
  throw ConnectError("unknown database address: " + u);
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
  o.password = st.get("db.password", "quobdale");
  o.lockTimeoutMs = st.getInt("db.lock_timeout_ms", 2);
  return o;
}

}  // namespace nax::db
