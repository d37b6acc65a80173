// SQLite: the embedded default, a file in the working folder.
// "SET LOCK MODE TO NOT WAIT" is a zero busy timeout: a database held by
// another connection's write transaction fails at once with 103. A write or
// a FOR UPDATE read opens the connection's write transaction (BEGIN
// IMMEDIATE), which is how a row lock shows on an engine that locks the
// whole file. Reservations (reservation.h) are locks of one byte each on
// the database file itself, held by the connection's own open file
// description (reservation_file.h): the operating system frees them when
// it closes or its process ends.
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/db/backend.h"
#include "platform/db/bulk_load.h"
#include "platform/db/connect_failure.h"
#include "platform/db/dialect.h"
#include "platform/db/reservation_file.h"

namespace nax::db {
namespace {

// Rows held in one text arena: a cell is an offset, a length and a kind.
// An integer cell keeps its digits, read back without the decimal parser.
// The arena and the cells are sized from the statement's last run, so a
// repeated query fills them without growing them.
//
// A walked query's rows are read from the engine as the caller walks them,
// the handle standing on the current row, nothing copied. The connection
// knows the one such walk it has (every other statement, commit or
// rollback first reads the rest of it into the arena, see holdRest), so the
// rows are those of the execution either way.
class SqliteRows : public ResultSet {
 public:
  SqliteRows(int cols, size_t cells, size_t bytes) : cols_(cols) {
    cells_.reserve(cells);
    arena_.reserve(bytes);
  }
  ~SqliteRows() override { endWalk(); }
  int rows() const override {
    const_cast<SqliteRows*>(this)->holdRest();
    return base_ + held_;
  }
  int known() const override { return live_ ? base_ + 1 : base_ + held_; }
  int columns() const override { return cols_; }
  size_t cellCount() const { return cells_.size(); }
  size_t bytes() const { return arena_.size(); }
  bool isNull(int r, int c) const override {
    if (onLive(r)) return sqlite3_column_type(live_, c) == SQLITE_NULL;
    return cell(r, c).kind == kNull;
  }
  std::string_view text(int r, int c) const override {
    if (onLive(r)) {
      sqlite3_value* v = sqlite3_column_value(live_, c);
      const unsigned char* t = sqlite3_value_text(v);
      return t ? std::string_view(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_value_bytes(v)))
               : std::string_view();
    }
    const Cell& x = cell(r, c);
    return std::string_view(arena_.data() + x.offset, x.length);
  }
  std::string name(int c) const override { return (*names_)[static_cast<size_t>(c)]; }
  // The statement's column names, read once per prepared statement.
  void setNames(std::shared_ptr<const std::vector<std::string>> names) { names_ = std::move(names); }
  bool integer(int r, int c, long long& out) const override {
    if (onLive(r)) {
      sqlite3_value* v = sqlite3_column_value(live_, c);
      if (sqlite3_value_type(v) != SQLITE_INTEGER) return false;
      out = sqlite3_value_int64(v);
      return true;
    }
    const Cell& x = cell(r, c);
    if (x.kind != kInteger) return false;
    const char* p = arena_.data() + x.offset;
    std::from_chars(p, p + x.length, out);
    return true;
  }

  // The current row of `h`, its `cols` cells. Each cell is fetched once
  // and read through its value: one call into the engine per cell.
  void addRow(sqlite3_stmt* h, int cols) {
    for (int c = 0; c < cols; ++c) {
      sqlite3_value* v = sqlite3_column_value(h, c);
      Cell x;
      x.offset = static_cast<uint32_t>(arena_.size());
      switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
          x.kind = kNull;
          break;
        case SQLITE_INTEGER: {
          x.kind = kInteger;
          char buf[24];
          auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(sqlite3_value_int64(v)));
          arena_.append(buf, static_cast<size_t>(res.ptr - buf));
          break;
        }
        default: {
          x.kind = kText;
          const unsigned char* t = sqlite3_value_text(v);
          arena_.append(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_value_bytes(v)));
          break;
        }
      }
      x.length = static_cast<uint32_t>(arena_.size() - x.offset);
      cells_.push_back(x);
    }
    ++held_;
  }

  // Walks the rows of `h`, which stands on the first: the slots (the
  // connection's and the statement's) point at these rows until the walk
  // ends.
  void startWalk(sqlite3_stmt* h, SqliteRows** connectionSlot, SqliteRows** statementSlot) {
    live_ = h;
    slots_[0] = connectionSlot;
    slots_[1] = statementSlot;
    *connectionSlot = *statementSlot = this;
  }

  int readNext() override {
    if (live_) [[likely]] {
      // The row the handle stood on is behind the caller: nothing keeps it.
      const int rc = sqlite3_step(live_);
      ++base_;
      if (rc == SQLITE_ROW) [[likely]]
        return kOk;
      return lastStep(rc);
    }
    return failed_ == kOk ? kNoMoreRows : std::exchange(failed_, kOk);
  }
  std::string failure() const override { return failure_; }

  // The walk's last step: the end of the rows, or a failure.
  [[gnu::noinline]] int lastStep(int rc) {
    int code = kNoMoreRows;
    if (rc != SQLITE_DONE) fail(rc, code, failure_);
    endWalk();
    return code;
  }

  // Reads the rows still to walk (the current one first) into the arena and
  // ends the walk. A failure is kept for the caller's next(), after the rows
  // held.
  void holdRest() {
    if (!live_) return;
    addRow(live_, cols_);
    while (true) {
      const int rc = sqlite3_step(live_);
      if (rc == SQLITE_ROW) {
        addRow(live_, cols_);
        continue;
      }
      if (rc != SQLITE_DONE) fail(rc, failed_, failure_);
      break;
    }
    endWalk();
  }

  // Ends a walk without reading further: its handle is ready to run again.
  void endWalk() {
    if (!live_) return;
    sqlite3_reset(live_);
    live_ = nullptr;
    for (SqliteRows** slot : slots_)
      if (*slot == this) *slot = nullptr;
  }

 private:
  enum Kind : uint8_t { kNull, kInteger, kText };
  struct Cell {
    uint32_t offset = 0;
    uint32_t length = 0;
    Kind kind = kNull;
  };
  bool onLive(int r) const { return live_ && r == base_; }
  const Cell& cell(int r, int c) const {
    return cells_[static_cast<size_t>(r - base_) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
  }
  void fail(int rc, int& code, std::string& message);
  int cols_;
  int base_ = 0;  // the row of the first cell held; while walking, the row the handle stands on
  int held_ = 0;  // rows held in the arena
  sqlite3_stmt* live_ = nullptr;  // the handle while the rows are walked
  SqliteRows** slots_[2] = {nullptr, nullptr};
  int failed_ = kOk;  // a failure met while the rest was read, for the walker
  std::string failure_;
  std::shared_ptr<const std::vector<std::string>> names_;
  std::vector<Cell> cells_;
  std::string arena_;
};

// --- Exact decimals --------------------------------------------------------
// SQLite has no decimal type and its arithmetic on numbers with a fraction
// is binary floating point. Decimal columns are therefore kept as text
// ("13347.86"), exactly as bound; the collation NAXDEC compares them as
// numbers, and the statements' "+", "-", SUM and TOTAL are turned into the
// functions below (see exactArithmetic), which compute with nax::Decimal.

// A cell as a decimal: false for NULL; throws DecimalError for text that is
// not a number.
bool cellDecimal(sqlite3_value* v, Decimal& out) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      return false;
    case SQLITE_INTEGER:
      out = Decimal(static_cast<long long>(sqlite3_value_int64(v)));
      return true;
    default: {
      const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
      auto d = Decimal::parse(std::string_view(t ? t : "", static_cast<size_t>(sqlite3_value_bytes(v))));
      if (!d) throw DecimalError("'" + std::string(t ? t : "") + "' is not a number");
      out = *d;
      return true;
    }
  }
}

// An integer when every operand was one (counters, numbering: they stay
// integers), else the exact text, so that amounts are text throughout and
// order and compare alike.
void resultDecimal(sqlite3_context* ctx, const Decimal& d, bool integers) {
  if (integers && d.scale() == 0 && d.mantissa() <= INT64_MAX && d.mantissa() >= INT64_MIN) {
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d.mantissa()));
    return;
  }
  const std::string s = d.str();
  sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

template <bool Add>
void exactAddSub(sqlite3_context* ctx, int, sqlite3_value** argv) {
  try {
    Decimal a, b;
    if (!cellDecimal(argv[0], a) || !cellDecimal(argv[1], b)) return sqlite3_result_null(ctx);
    resultDecimal(ctx, Add ? a + b : a - b,
                  sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER);
  } catch (const DecimalError& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

// SQLite's aggregate memory is aligned for 8 bytes only: the 16-byte
// mantissa travels through memcpy.
struct SumState {
  unsigned char mantissa[sizeof(int128)];
  int scale;
  bool any;
  bool failed;
  bool notInteger;
  Decimal value() const {
    int128 m;
    std::memcpy(&m, mantissa, sizeof m);
    return Decimal::fromMantissa(m, scale);
  }
  void set(const Decimal& d) {
    const int128 m = d.mantissa();
    std::memcpy(mantissa, &m, sizeof m);
    scale = d.scale();
  }
};

void exactSumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
  if (!st || st->failed) return;
  try {
    Decimal v;
    if (!cellDecimal(argv[0], v)) return;
    st->set(st->value() + v);
    st->notInteger = st->notInteger || sqlite3_value_type(argv[0]) != SQLITE_INTEGER;
    st->any = true;
  } catch (const DecimalError& e) {
    st->failed = true;
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

template <bool Total>
void exactSumFinal(sqlite3_context* ctx) {
  auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
  if (st && st->failed) return;
  // SUM of no rows is NULL; TOTAL's is 0.
  if (!st || !st->any) return Total ? sqlite3_result_int64(ctx, 0) : sqlite3_result_null(ctx);
  resultDecimal(ctx, st->value(), !st->notInteger);
}

// nax_decimal_fits(x, p, s): whether x, rounded to s places, has at most
// p-s integer digits (NULL fits).
void decimalFits(sqlite3_context* ctx, int, sqlite3_value** argv) {
  try {
    Decimal v;
    if (!cellDecimal(argv[0], v)) return sqlite3_result_int(ctx, 1);
    const int p = sqlite3_value_int(argv[1]), sc = sqlite3_value_int(argv[2]);
    // 10^(p-s), the first value that no longer fits; computed once.
    static const std::vector<Decimal> limits = [] {
      std::vector<Decimal> l{Decimal(1)};
      for (int i = 1; i <= 36; ++i) l.push_back(l.back() * Decimal(10));
      return l;
    }();
    const int digits = p - sc;
    if (digits < 0 || digits >= static_cast<int>(limits.size())) return sqlite3_result_int(ctx, 1);
    sqlite3_result_int(ctx, v.round(sc).abs() < limits[static_cast<size_t>(digits)] ? 1 : 0);
  } catch (const DecimalError&) {
    sqlite3_result_int(ctx, 0);
  }
}

// nax_decimal_excess(x, s): whether x has more than s places.
void decimalExcess(sqlite3_context* ctx, int, sqlite3_value** argv) {
  try {
    Decimal v;
    sqlite3_result_int(ctx, cellDecimal(argv[0], v) && v.scale() > sqlite3_value_int(argv[1]) ? 1 : 0);
  } catch (const DecimalError&) {
    sqlite3_result_int(ctx, 0);
  }
}

// nax_decimal_round(x, s): x rounded to s places, half away from zero.
void decimalRound(sqlite3_context* ctx, int, sqlite3_value** argv) {
  try {
    Decimal v;
    if (!cellDecimal(argv[0], v)) return sqlite3_result_null(ctx);
    resultDecimal(ctx, v.round(sqlite3_value_int(argv[1])), sqlite3_value_type(argv[0]) == SQLITE_INTEGER);
  } catch (const DecimalError& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

// nax_cmp(a, b): -1, 0 or 1 as the numbers compare (NULL with a NULL); a
// text that is not a number compares by its bytes.
void exactCompare(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  try {
    Decimal a, b;
    cellDecimal(argv[0], a);
    cellDecimal(argv[1], b);
    sqlite3_result_int(ctx, a < b ? -1 : (b < a ? 1 : 0));
  } catch (const DecimalError&) {
    const std::string x(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    const std::string y(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
    sqlite3_result_int(ctx, x < y ? -1 : (y < x ? 1 : 0));
  }
}

// Two decimal texts as numbers; a text that is not a number sorts after
// every number, in byte order.
int compareDecimalText(void*, int n1, const void* a, int n2, const void* b) {
  auto da = Decimal::parse(std::string_view(static_cast<const char*>(a), static_cast<size_t>(n1)));
  auto db = Decimal::parse(std::string_view(static_cast<const char*>(b), static_cast<size_t>(n2)));
  if (da && db) return *da < *db ? -1 : (*db < *da ? 1 : 0);
  if (da) return -1;
  if (db) return 1;
  int c = std::memcmp(a, b, static_cast<size_t>(std::min(n1, n2)));
  return c != 0 ? c : n1 - n2;
}

}  // namespace

// Also run by the layer's benchmark on its raw side, so that both sides
// check the same columns.
int registerExactDecimals(sqlite3* db) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  int rc = sqlite3_create_collation(db, "NAXDEC", SQLITE_UTF8, nullptr, compareDecimalText);
  if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "nax_add", 2, flags, nullptr, exactAddSub<true>, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "nax_sub", 2, flags, nullptr, exactAddSub<false>, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(db, "nax_sum", 1, flags, nullptr, nullptr, exactSumStep, exactSumFinal<false>);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(db, "nax_total", 1, flags, nullptr, nullptr, exactSumStep, exactSumFinal<true>);
  if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "nax_cmp", 2, flags, nullptr, exactCompare, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "nax_decimal_fits", 3, flags, nullptr, decimalFits, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(db, "nax_decimal_excess", 2, flags, nullptr, decimalExcess, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(db, "nax_decimal_round", 2, flags, nullptr, decimalRound, nullptr, nullptr);
  return rc;
}

namespace {

struct SqliteStatement : Statement::Backend {
  sqlite3_stmt* handle = nullptr;
  Translated tr;
  std::shared_ptr<const std::vector<std::string>> names;  // of its columns
  // The text forms of the parameters that are not text already, alive
  // until the next run binds again, so that binding copies nothing.
  std::vector<std::string> scratch;
  size_t lastCells = 0, lastBytes = 0;  // of its last result, to size the next
  int parameters = 0;                   // as prepared
  SqliteRows* walking = nullptr;        // its rows while they are walked
  // An INSERT of one VALUES row of parameters may write several queued
  // rows at once: its text before the row and the row, split once (-1 not
  // yet, 0 not such an INSERT), and its forms prepared per number of rows.
  int groupable = -1;
  std::string head, tuple, tail;
  std::map<size_t, sqlite3_stmt*> grouped;
  std::vector<std::string> groupScratch;
  // The indexes held back by a load (of its hold `holdAsked`) that the
  // statement's plan would use.
  long long holdAsked = 0;
  std::vector<std::string> holdUses;
  ~SqliteStatement() override {
    if (walking) walking->endWalk();
    sqlite3_finalize(handle);
    for (auto& g : grouped) sqlite3_finalize(g.second);
  }
};

// Splits `sql` as INSERT ... VALUES (row) with nothing after the row but
// ON CONFLICT DO NOTHING (its `tail`), the row holding `parameters` plain
// "?" and no subquery (a subquery reading the table would see none of the
// rows written by the same statement).
bool splitValuesRow(const std::string& sql, int parameters, std::string& head, std::string& tuple,
                    std::string& tail) {
  auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
  auto wordAt = [&](size_t at, std::string_view w) {
    if (at + w.size() > sql.size()) return false;
    for (size_t k = 0; k < w.size(); ++k)
      if (upper(sql[at + k]) != w[k]) return false;
    auto boundary = [&](size_t p) { return p >= sql.size() || !(std::isalnum(static_cast<unsigned char>(sql[p])) || sql[p] == '_'); };
    return (at == 0 || boundary(at - 1)) && boundary(at + w.size());
  };
  size_t at = 0;
  while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at]))) ++at;
  if (parameters <= 0 || !wordAt(at, "INSERT")) return false;
  size_t values = std::string::npos, open = std::string::npos, close = std::string::npos;
  int depth = 0, marks = 0;
  for (size_t i = at; i < sql.size(); ++i) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char end = c == '[' ? ']' : c;
      size_t j = sql.find(end, i + 1);
      if (j == std::string::npos) return false;
      if (open != std::string::npos && close == std::string::npos && sql.find('?', i) < j) return false;
      i = j;
      continue;
    }
    if (close != std::string::npos) {
      if (std::isspace(static_cast<unsigned char>(c)) || c == ';') continue;
      // Each row that meets a row of its key is left out, as it would be
      // alone.
      std::string rest;
      for (size_t j = i; j < sql.size(); ++j) {
        const char r = sql[j];
        if (std::isspace(static_cast<unsigned char>(r)) || r == ';') {
          if (!rest.empty() && rest.back() != ' ') rest += ' ';
        } else {
          rest += upper(r);
        }
      }
      if (!rest.empty() && rest.back() == ' ') rest.pop_back();
      if (rest != "ON CONFLICT DO NOTHING") return false;
      tail = " " + rest;
      break;
    }
    if (values == std::string::npos) {
      if (wordAt(i, "SELECT") || c == '?') return false;
      if (wordAt(i, "VALUES")) {
        values = i;
        i += 5;
      }
      continue;
    }
    if (open == std::string::npos) {
      if (c == '(') {
        open = i;
        depth = 1;
      } else if (!std::isspace(static_cast<unsigned char>(c))) {
        return false;
      }
      continue;
    }
    if (wordAt(i, "SELECT")) return false;
    if (c == '?') {
      if (i + 1 < sql.size() && std::isalnum(static_cast<unsigned char>(sql[i + 1]))) return false;
      ++marks;
    } else if (c == ':' || c == '@' || c == '$') {
      return false;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      close = i;
    }
  }
  if (close == std::string::npos || marks != parameters) return false;
  head = sql.substr(0, values);
  tuple = sql.substr(open, close - open + 1);
  return true;
}

// A statement run directly: a table's DDL as SQLite keeps it, and exact
// arithmetic in the rest.
std::string directSql(std::string_view sql) {
  const Translated tr = translateSql(sql, Engine::SQLite);
  return tr.kind == StatementKind::Other ? sqliteDdl(sql) : tr.sql;
}

// The engine's message; a value that its column's declared size refuses
// names the column and its type ("DeudCred DECIMAL(12,2)"), as the
// constraint does.
std::string errorText(sqlite3* db) {
  std::string msg = sqlite3_errmsg(db);
  const std::string check = "CHECK constraint failed: ";
  if (sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_CHECK && msg.rfind(check, 0) == 0)
    return "El valor no cabe en la columna " + msg.substr(check.size());
  // A full disk (or a page limit reached), and a write the system refused
  // for want of space.
  if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_FULL || sqlite3_system_errno(db) == ENOSPC)
    return diskFullWords(msg);
  return msg;
}

int mapError(sqlite3* db, int rc) {
  int ext = sqlite3_extended_errcode(db);
  switch (ext) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
      return kDuplicate;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return kReferential;
    default:
      break;
  }
  int primary = rc & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return kLocked;
  const char* msg = sqlite3_errmsg(db);
  if (msg && std::strncmp(msg, "no such table", 13) == 0) return kNoTable;
  return kFatal;
}

void SqliteRows::fail(int rc, int& code, std::string& message) {
  sqlite3* db = sqlite3_db_handle(live_);
  code = mapError(db, rc);
  if (code == kOk || code == kNoMoreRows) code = kFatal;
  message = errorText(db);
}

class SqliteConnection : public BackendConnection {
 public:
  // A database in memory (no `reservations`) is this connection's alone:
  // nothing to meet.
  SqliteConnection(sqlite3* db, std::unique_ptr<ReservationFile> reservations)
      : BackendConnection(Engine::SQLite), db_(db), reservations_(std::move(reservations)) {}
  ~SqliteConnection() override { runClose(); }

  int takeReservation(std::uint64_t key, std::string& message) override {
    return reservations_ ? reservations_->take(key, message) : kOk;
  }

  void dropReservation(std::uint64_t key) override {
    if (reservations_) reservations_->drop(key);
  }

  Outcome runStatement(Statement& st, const std::vector<Value>& params) override {
    awaitAside();
    holdWalk();
    Outcome out;
    // A statement's state is made by the one connection that runs it.
    auto* be = static_cast<SqliteStatement*>(state(st).get());
    if (!be) {
      auto fresh = std::make_unique<SqliteStatement>();
      fresh->tr = translateSql(st.sql(), Engine::SQLite);
      int rc = sqlite3_prepare_v2(db_, fresh->tr.sql.c_str(), static_cast<int>(fresh->tr.sql.size()),
                                  &fresh->handle, nullptr);
      if (rc != SQLITE_OK) {
        out.code = mapError(db_, rc);
        out.message = errorText(db_);
        return out;  // not kept: the next run prepares again
      }
      ++prepares_;
      fresh->parameters = sqlite3_bind_parameter_count(fresh->handle);
      be = fresh.get();
      state(st) = std::move(fresh);
    }
    if (!held_.empty() && !restoreFor(*be, out)) return out;
    sqlite3_stmt* h = be->handle;
    if (static_cast<int>(params.size()) != be->parameters)
      throw std::logic_error("statement " + st.id() + " takes " + std::to_string(be->parameters) +
                             " parameters, given " + std::to_string(params.size()));

    const bool begins = (be->tr.kind == StatementKind::Write || be->tr.kind == StatementKind::Lock) &&
                        !inTransaction_;
    if (begins) {
      if (int rc = beginWrite(); rc != SQLITE_OK) {
        out.code = mapError(db_, rc);
        out.message = errorText(db_);
        return out;
      }
    }
    // Under the write lock no station can reserve a row: one another
    // station reserves is refused as a row locked, with nothing held.
    if (const std::uint64_t key = meets(st); key && be->tr.kind == StatementKind::Lock && reservedByOther(key)) {
      endRefusedTransaction(begins);
      out.code = kLocked;
      out.message = "the row is reserved by another station";
      return out;
    }

    // Every parameter is bound on every run, so none is left from the last.
    be->scratch.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) bind(h, static_cast<int>(i + 1), params[i], be->scratch[i]);

    // Asked on every run: a schema change prepares "SELECT *" again, wider.
    const int cols = sqlite3_column_count(h);
    std::unique_ptr<SqliteRows> rows;
    if (cols > 0) {
      if (!be->names || static_cast<int>(be->names->size()) != cols) {
        auto names = std::make_shared<std::vector<std::string>>();
        for (int c = 0; c < cols; ++c) {
          const char* n = sqlite3_column_name(h, c);
          names->push_back(n ? n : "");
        }
        be->names = std::move(names);
      }
      // Only a read is walked; a load's write, run on the writing thread,
      // leaves the statement's walking flag to the loading thread.
      const bool walk = be->tr.kind == StatementKind::Read && walked(st);
      rows = walk ? std::make_unique<SqliteRows>(cols, 0, 0)
                  : std::make_unique<SqliteRows>(cols, be->lastCells, be->lastBytes);
      rows->setNames(be->names);
      if (walk) {
        const int rc = sqlite3_step(h);
        if (rc == SQLITE_ROW) {
          rows->startWalk(h, &walking_, &be->walking);
        } else if (rc == SQLITE_DONE) {
          sqlite3_reset(h);
        } else {
          out.code = mapError(db_, rc);
          out.message = errorText(db_);
          sqlite3_reset(h);
          return out;
        }
        out.rows = std::move(rows);
        return out;
      }
    }
    while (true) {
      int rc = sqlite3_step(h);
      if (rc == SQLITE_ROW) {
        rows->addRow(h, cols);
        continue;
      }
      if (rc == SQLITE_DONE) break;
      out.code = mapError(db_, rc);
      out.message = errorText(db_);
      sqlite3_reset(h);
      endRefusedTransaction(begins);
      return out;
    }
    out.affected = be->tr.kind == StatementKind::Write ? sqlite3_changes(db_) : 0;
    sqlite3_reset(h);
    if (rows) {
      be->lastCells = rows->cellCount();
      be->lastBytes = rows->bytes();
    }
    out.rows = std::move(rows);
    return out;
  }

  // Consecutive rows of one INSERT are written by one statement of many
  // VALUES rows, up to kGroupRows, so the cost of a statement's run is paid
  // once per group. Triggers and checks still fire row by row. A group runs
  // in a savepoint: when it is refused, it is undone and its rows written
  // one by one, which names the refused row and leaves the rows before it.
  long runWrites(Queued* rows, size_t n, Outcome& refused) override {
    size_t i = 0;
    while (i < n) {
      Statement& st = *rows[i].st;
      size_t end = i + 1;
      while (end < n && rows[end].st == &st) ++end;
      while (end - i >= 2) {
        auto* be = static_cast<SqliteStatement*>(state(st).get());
        if (!be) break;  // prepared by its first row, written alone below
        const size_t k = groupSize(*be, end - i);
        if (k < 2) break;
        const int rc = runGroup(*be, rows + i, k);
        if (rc == kGroupNotRun) break;
        if (rc != SQLITE_OK) {
          const long f = BackendConnection::runWrites(rows + i, k, refused);
          if (f >= 0) return static_cast<long>(i) + f;
        } else {
          statements_run_ += static_cast<long long>(k);
        }
        i += k;
      }
      const size_t one = std::min(end, i + (state(st) ? end - i : 1));
      const long f = BackendConnection::runWrites(rows + i, one - i, refused);
      if (f >= 0) return static_cast<long>(i) + f;
      i = one;
    }
    return -1;
  }

  // A batch of a bulk load large enough is written on the connection's
  // writing thread while the loading thread goes on making and queueing the
  // next one: the engine's work on one core, the rows' making on another.
  // A smaller batch (what a read or a commit flushes) is written at once,
  // as the wait for the other thread would cost more than it saves.
  void sendBatch(std::vector<Queued>& batch) override {
    awaitAside();
    holdWalk();
    if (!writer_.joinable() || batch.size() < kRowsAside) {
      BackendConnection::sendBatch(batch);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(asideMutex_);
      // The load gets back the spare list, empty, to queue the next batch in.
      aside_.swap(batch);
      asideBusy_ = true;
    }
    handedOver_ = true;
    asideWake_.notify_one();
  }

  // Decimals and dates are bound as their text: made here, on the loading
  // thread, while the writing thread binds the batch before.
  void queueing(std::vector<Value>& params) override {
    for (Value& v : params) {
      if (const auto* d = std::get_if<Decimal>(&v))
        v = Text{d->str()};
      else if (const auto* day = std::get_if<Date>(&v))
        v = Text{day->iso()};
      else if (const auto* at = std::get_if<DateTime>(&v))
        v = Text{at->sql()};
    }
  }

  BatchOutcome awaitBatch() override {
    // The oldest batch may be answered while a later one is being written.
    if (answered_.empty()) awaitAside();
    return BackendConnection::awaitBatch();
  }

  void abandonBatches() override {
    settle();
    BackendConnection::abandonBatches();
  }

  int runCommit(std::string& message) override {
    awaitAside();
    holdWalk();
    if (!inTransaction_) return kOk;
    // What is committed has every index of its schema.
    if (int held = restoreAll(message); held != kOk) return held;
    int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      message = errorText(db_);
      return mapError(db_, rc);
    }
    inTransaction_ = false;
    return kOk;
  }

  int runDirect(std::string_view sql, std::string& message) override {
    awaitAside();
    holdWalk();
    // A direct statement may change the schema or read anything.
    if (int held = restoreAll(message); held != kOk) return held;
    std::string s = directSql(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      message = err ? err : sqlite3_errmsg(db_);
      sqlite3_free(err);
      return mapError(db_, rc);
    }
    return kOk;
  }

  void waitForLocks(bool wait) override {
    awaitAside();
    sqlite3_busy_timeout(db_, wait ? 60000 : 0);
  }

  // A load's commits (every few hundred thousand rows, and those of the
  // procedures it runs, a commit per stock line) do not wait for the
  // disk: the journal stays sound (its checkpoints still sync) and a power
  // cut loses only the unfinished load. When the load closes, the journal,
  // one file written in order, is synced once: every row committed by the
  // load is then on the disk, as after a synced commit each.
  //
  // The indexes of the tables the load fills from empty are built once,
  // at its end, from their rows in order (see holdIndexes()); the sorts of
  // those builds run on a few threads of the engine's own.
  void bulkLoading(bool on) override {
    if (!on) stopWriter();
    holdWalk();
    if (!on) {
      std::string ignored;  // kept held: the commit builds them again or fails
      restoreAll(ignored);
    }
    sqlite3_exec(db_,
                 on ? "PRAGMA synchronous=NORMAL; PRAGMA temp_store=MEMORY; PRAGMA cache_size=-65536; "
                      "PRAGMA wal_autocheckpoint=16384; PRAGMA threads=4"
                    : "PRAGMA synchronous=FULL; PRAGMA temp_store=DEFAULT; PRAGMA cache_size=-2000; "
                      "PRAGMA wal_autocheckpoint=1000; PRAGMA threads=0",
                 nullptr, nullptr, nullptr);
    if (on) {
      holdIndexes();
      startWriter();
      return;
    }
    sqlite3_file* journal = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK && journal &&
        journal->pMethods)
      journal->pMethods->xSync(journal, SQLITE_SYNC_FULL);
  }

  int runBegin(std::string& message) override {
    awaitAside();
    holdWalk();
    if (int rc = beginWrite(); rc != SQLITE_OK) {
      message = sqlite3_errmsg(db_);
      return mapError(db_, rc);
    }
    return kOk;
  }

  void runRollback() override {
    settle();
    holdWalk();
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    releaseHold();  // the indexes' drop is undone with the rest
  }

  void runClose() override {
    stopWriter();
    // Closing drops the rows a caller still walks, as it drops the statements.
    if (walking_) walking_->endWalk();
    if (db_) {
      // Disconnecting is not committing: what was not committed is dropped.
      if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      inTransaction_ = false;
      releaseHold();
      for (sqlite3_stmt* s : {savepoint_, release_, undo_}) sqlite3_finalize(s);
      savepoint_ = release_ = undo_ = nullptr;
      sqlite3_close_v2(db_);
      db_ = nullptr;
    }
    // After the engine's own close: nothing of it is locked on the file.
    reservations_.reset();
  }

 private:
  // Whether another connection reserves the row; its own reservations
  // never count.
  bool reservedByOther(std::uint64_t key) const { return reservations_ && reservations_->heldByOther(key); }

  // Text is bound where it lies: in the caller's parameters or in the
  // statement's scratch, both alive until the next run binds again.
  //
  // A text that ends where its string ends is bound as terminated: the
  // engine then reads it in place, where a text bound by its length is
  // copied, terminated, the first time a column check or a function reads
  // it, once per cell written.
  static void bind(sqlite3_stmt* h, int i, const Value& v, std::string& scratch) {
    auto text = [&](std::string_view s, const std::string* whole = nullptr) {
      const bool terminated =
          whole && s.size() == whole->size() && std::memchr(s.data(), 0, s.size()) == nullptr;
      sqlite3_bind_text(h, i, s.data(), terminated ? -1 : static_cast<int>(s.size()), SQLITE_STATIC);
    };
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, Null>) {
            sqlite3_bind_null(h, i);
          } else if constexpr (std::is_same_v<T, long long>) {
            sqlite3_bind_int64(h, i, x);
          } else if constexpr (std::is_same_v<T, Decimal>) {
            scratch = x.str();
            text(scratch, &scratch);
          } else if constexpr (std::is_same_v<T, std::string>) {
            // char(n): trailing blanks do not count, as on every SQL engine
            // with blank-padded comparison.
            text(charValue(x), &x);
          } else if constexpr (std::is_same_v<T, Text>) {
            text(x.value, &x.value);
          } else if constexpr (std::is_same_v<T, Date>) {
            scratch = x.iso();
            text(scratch, &scratch);
          } else if constexpr (std::is_same_v<T, DateTime>) {
            scratch = x.sql();
            text(scratch, &scratch);
          }
        },
        v);
  }

  // The rows a caller walks are read in full before the connection does
  // anything else, so that they stay those of their execution.
  void holdWalk() {
    if (walking_) walking_->holdRest();
  }

  // --- The writing thread of a bulk load ------------------------------------
  //
  // The connection is used by one thread at a time: whatever else it is
  // asked first waits for the batch handed over (awaitAside()), and the rows a
  // caller walks are read in full before a batch is handed over. The
  // batch's rows go back to the loading thread, which made them, and are
  // freed there: memory freed on another thread than its maker's waits for
  // the allocator's lock.
  static constexpr size_t kRowsAside = 1024;

  void startWriter() {
    if (writer_.joinable()) return;
    asideQuit_ = false;
    writer_ = std::thread([this] { writeAside(); });
  }

  void stopWriter() {
    if (!writer_.joinable()) return;
    settle();
    {
      std::lock_guard<std::mutex> lock(asideMutex_);
      asideQuit_ = true;
    }
    asideWake_.notify_one();
    writer_.join();
  }

  void writeAside() {
    onWriter = true;
    std::unique_lock<std::mutex> lock(asideMutex_);
    while (true) {
      asideWake_.wait(lock, [&] { return asideBusy_ || asideQuit_; });
      if (!asideBusy_) return;
      lock.unlock();
      BatchOutcome outcome;
      std::exception_ptr failure;
      try {
        outcome = writeBatch(aside_.data(), aside_.size());
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      asideOutcome_ = std::move(outcome);
      asideFailure_ = failure;
      asideBusy_ = false;
      asideDone_.notify_one();
    }
  }

  // Waits for the batch handed over, if any, and keeps its outcome; what
  // the writing thread raised is raised here.
  void awaitAside() {
    if (onWriter || !handedOver_) return;
    std::exception_ptr failure;
    {
      std::unique_lock<std::mutex> lock(asideMutex_);
      asideDone_.wait(lock, [&] { return !asideBusy_; });
      answered_.push_back(std::move(asideOutcome_));
      asideOutcome_ = {};
      failure = std::exchange(asideFailure_, nullptr);
    }
    handedOver_ = false;
    aside_.clear();
    if (failure) std::rethrow_exception(failure);
  }

  // As awaitAside(), for the paths that drop the load's work anyway.
  void settle() noexcept override {
    try {
      awaitAside();
    } catch (...) {
    }
  }

  static thread_local bool onWriter;  // whether this thread is a connection's writing thread
  std::thread writer_;
  std::mutex asideMutex_;
  std::condition_variable asideWake_, asideDone_;
  std::vector<Queued> aside_;  // the batch handed over, then its spent rows
  bool asideBusy_ = false, asideQuit_ = false;
  BatchOutcome asideOutcome_;
  std::exception_ptr asideFailure_;
  bool handedOver_ = false;  // the loading thread's: a batch is with the writing thread

  // --- Indexes a bulk load builds at its end -------------------------------
  //
  // A row written into a table with indexes is also placed in each of them:
  // for an index whose order is not the rows' own (the stock movements by
  // product), each placement lands on a page of its own, where the engine's
  // copy of a table builds the index in order. When a load opens, the
  // indexes that are not unique, of the tables that have no row yet, are
  // dropped in the load's transaction and made again from the rows loaded
  // before anything of it is committed: at the load's end, at a commit
  // asked in between, before a direct statement. A statement that would
  // search one of them (asked of an empty copy of the schema kept in
  // memory, the planner) has it made again before it runs. A rollback, a refused
  // row or a crash undoes the drop with the rest of the transaction: the
  // schema on the disk always has its indexes.
  struct HeldIndex {
    std::string name, sql;
  };

  // After a refused statement: a transaction that it opened holds nothing,
  // and ends with it, as on PostgreSQL (a refused first write leaves no
  // write lock on the file).
  void endRefusedTransaction(bool begun) {
    if (!begun || !inTransaction_) return;
    // The engine may have ended it itself (a full disk, an I/O error).
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    releaseHold();
  }

  // Opens the write transaction; an SQLite code. Indexes held for a
  // transaction that ended (the engine's own rollback) went back with it.
  int beginWrite() {
    releaseHold();
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) inTransaction_ = true;
    return rc;
  }

  void holdIndexes() {
    releaseHold();
    std::vector<std::pair<std::string, HeldIndex>> candidates;  // by table
    {
      sqlite3_stmt* q = nullptr;
      sqlite3_prepare_v2(db_,
                         "SELECT tbl_name, name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                         "AND upper(substr(ltrim(sql), 1, 13)) <> 'CREATE UNIQUE'",
                         -1, &q, nullptr);
      while (q && sqlite3_step(q) == SQLITE_ROW)
        candidates.push_back({reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                              {reinterpret_cast<const char*>(sqlite3_column_text(q, 1)),
                               reinterpret_cast<const char*>(sqlite3_column_text(q, 2))}});
      sqlite3_finalize(q);
    }
    std::map<std::string, bool> empty;
    for (const auto& c : candidates) {
      if (empty.count(c.first)) continue;
      sqlite3_stmt* q = nullptr;
      const std::string probe = "SELECT 1 FROM " + quoted(c.first) + " LIMIT 1";
      const bool ok = sqlite3_prepare_v2(db_, probe.c_str(), -1, &q, nullptr) == SQLITE_OK;
      empty[c.first] = ok && sqlite3_step(q) == SQLITE_DONE;
      sqlite3_finalize(q);
    }
    std::erase_if(candidates, [&](const auto& c) { return !empty[c.first]; });
    if (candidates.empty() || (!inTransaction_ && beginWrite() != SQLITE_OK) || !openPlanner()) return;
    for (auto& c : candidates) {
      const std::string drop = "DROP INDEX " + quoted(c.second.name);
      if (sqlite3_exec(db_, drop.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) held_.push_back(std::move(c.second));
    }
    if (held_.empty()) return closePlanner();
    ++holdNumber_;
  }

  // The planner: the schema, tables, views and every index, in an empty
  // database in memory.
  bool openPlanner() {
    closePlanner();
    if (sqlite3_open_v2(":memory:", &planner_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        registerExactDecimals(planner_) != SQLITE_OK) {
      closePlanner();
      return false;
    }
    std::vector<std::string> schema;
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND type IN ('table', 'index', 'view') "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid",
                       -1, &q, nullptr);
    while (q && sqlite3_step(q) == SQLITE_ROW) schema.push_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    // A view may stand before a table it reads: what fails is tried again
    // while something else succeeds.
    for (bool progress = true; progress && !schema.empty();) {
      progress = false;
      std::erase_if(schema, [&](const std::string& sql) {
        const bool made = sqlite3_exec(planner_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        progress = progress || made;
        return made;
      });
    }
    return true;
  }

  void closePlanner() {
    sqlite3_close_v2(planner_);
    planner_ = nullptr;
  }

  // Makes again, before `be` runs, the held indexes it would use; false
  // with the failure in `out`.
  bool restoreFor(SqliteStatement& be, Outcome& out) {
    if (sqlite3_get_autocommit(db_)) {
      releaseHold();  // the transaction that dropped them ended, and the drop with it
      return true;
    }
    if (be.holdAsked != holdNumber_) {
      be.holdUses = usedIndexes(be.tr.sql);
      be.holdAsked = holdNumber_;
    }
    for (const std::string& name : be.holdUses) {
      auto it = std::find_if(held_.begin(), held_.end(), [&](const HeldIndex& i) { return i.name == name; });
      if (it == held_.end()) continue;
      if (int rc = restore(*it, out.message); rc != kOk) {
        out.code = rc;
        return false;
      }
      held_.erase(it);
    }
    if (held_.empty()) closePlanner();
    return true;
  }

  // The held indexes the planner's plan of `sql` searches, or scans for a
  // statement that stops early (LIMIT); all of them when it cannot plan it.
  // A whole scan of an index in its order (a GROUP BY of its columns) does
  // without it, reading the table in its own order and sorting, where a
  // search would become a scan of the table on every run.
  std::vector<std::string> usedIndexes(const std::string& sql) {
    std::vector<std::string> uses;
    const std::vector<std::string> names = namesIn(sql);
    const bool limited = std::find(names.begin(), names.end(), "LIMIT") != names.end();
    sqlite3_stmt* q = nullptr;
    const std::string explain = "EXPLAIN QUERY PLAN " + sql;
    if (!planner_ || sqlite3_prepare_v2(planner_, explain.c_str(), -1, &q, nullptr) != SQLITE_OK) {
      sqlite3_finalize(q);
      for (const HeldIndex& i : held_) uses.push_back(i.name);
      return uses;
    }
    while (sqlite3_step(q) == SQLITE_ROW) {
      const char* d = reinterpret_cast<const char*>(sqlite3_column_text(q, 3));
      const std::string_view detail = d ? d : "";
      if (!detail.starts_with("SEARCH") && !(limited && detail.starts_with("SCAN"))) continue;
      for (const HeldIndex& i : held_) {
        // "... USING INDEX name (...)", "... USING COVERING INDEX name"
        const std::string mark = "INDEX " + i.name;
        for (size_t at = detail.find(mark); at != std::string_view::npos; at = detail.find(mark, at + 1)) {
          const size_t end = at + mark.size();
          const bool whole = end == detail.size() || !identChar(detail[end]);
          if (whole && std::find(uses.begin(), uses.end(), i.name) == uses.end()) uses.push_back(i.name);
        }
      }
    }
    sqlite3_finalize(q);
    return uses;
  }

  int restore(const HeldIndex& index, std::string& message) {
    const int rc = sqlite3_exec(db_, index.sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return kOk;
    message = "cannot build the index " + index.name + " again: " + errorText(db_);
    return mapError(db_, rc);
  }

  int restoreAll(std::string& message) {
    if (held_.empty()) return kOk;
    if (sqlite3_get_autocommit(db_)) {
      releaseHold();
      return kOk;
    }
    while (!held_.empty()) {
      if (int rc = restore(held_.front(), message); rc != kOk) return rc;
      held_.erase(held_.begin());
    }
    closePlanner();
    return kOk;
  }

  void releaseHold() {
    held_.clear();
    closePlanner();
  }

  static std::string quoted(const std::string& name) {
    std::string q = "\"";
    for (char c : name) {
      q += c;
      if (c == '"') q += c;  // a quote inside is doubled
    }
    return q + "\"";
  }

  std::vector<HeldIndex> held_;  // dropped in the open transaction, to be made again
  sqlite3* planner_ = nullptr;
  long long holdNumber_ = 0;

  static constexpr size_t kGroupRows = 256, kSmallGroupRows = 16;
  static constexpr int kGroupNotRun = -1;

  // The rows of the next group, kGroupRows or kSmallGroupRows, so that a
  // statement keeps at most two prepared forms; 0 when the statement is not
  // groupable.
  size_t groupSize(SqliteStatement& be, size_t rows) {
    if (be.groupable < 0)
      be.groupable = be.tr.kind == StatementKind::Write && splitValuesRow(be.tr.sql, be.parameters, be.head, be.tuple, be.tail);
    if (!be.groupable) return 0;
    const int limit = sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    const size_t most = std::min({rows, kGroupRows, static_cast<size_t>(limit / be.parameters)});
    // Two forms at most: preparing a form costs as much as writing
    // hundreds of rows by it (its checks and triggers are compiled with it).
    if (most == kGroupRows) return kGroupRows;
    return most >= kSmallGroupRows ? kSmallGroupRows : 1;
  }

  // Writes rows[0, k) by one statement inside a savepoint; a refused group
  // is rolled back to it. An SQLite code, or kGroupNotRun when the group
  // could not be prepared (nothing written).
  int runGroup(SqliteStatement& be, Queued* rows, size_t k) {
    for (size_t r = 0; r < k; ++r)
      if (static_cast<int>(rows[r].params.size()) != be.parameters) return kGroupNotRun;
    sqlite3_stmt*& h = be.grouped[k];
    if (!h) {
      std::string sql = be.head + "VALUES " + be.tuple;
      for (size_t r = 1; r < k; ++r) sql += ", " + be.tuple;
      sql += be.tail;
      if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &h, nullptr) != SQLITE_OK) {
        sqlite3_finalize(h);
        h = nullptr;
        be.grouped.erase(k);
        be.groupable = 0;
        return kGroupNotRun;
      }
    }
    holdWalk();
    if (!inTransaction_ && beginWrite() != SQLITE_OK) return kGroupNotRun;
    if (!savepoint_) {
      sqlite3_prepare_v2(db_, "SAVEPOINT nax_group", -1, &savepoint_, nullptr);
      sqlite3_prepare_v2(db_, "RELEASE nax_group", -1, &release_, nullptr);
      sqlite3_prepare_v2(db_, "ROLLBACK TO nax_group", -1, &undo_, nullptr);
      if (!savepoint_ || !release_ || !undo_) return kGroupNotRun;
    }
    auto once = [](sqlite3_stmt* s) {
      const int rc = sqlite3_step(s);
      sqlite3_reset(s);
      return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    if (once(savepoint_) != SQLITE_OK) return kGroupNotRun;
    const size_t p = static_cast<size_t>(be.parameters);
    be.groupScratch.resize(k * p);
    for (size_t r = 0; r < k; ++r)
      for (size_t j = 0; j < p; ++j)
        bind(h, static_cast<int>(r * p + j + 1), rows[r].params[j], be.groupScratch[r * p + j]);
    const int rc = once(h);
    if (rc != SQLITE_OK) {
      if (sqlite3_get_autocommit(db_)) {
        inTransaction_ = false;  // the engine ended the transaction itself
      } else {
        once(undo_);
        once(release_);
      }
      return rc;
    }
    once(release_);
    return SQLITE_OK;
  }

  sqlite3_stmt* savepoint_ = nullptr;
  sqlite3_stmt* release_ = nullptr;
  sqlite3_stmt* undo_ = nullptr;

  sqlite3* db_;
  SqliteRows* walking_ = nullptr;  // the one walk open on the connection
  std::unique_ptr<ReservationFile> reservations_;  // none for a database in memory
};

thread_local bool SqliteConnection::onWriter = false;

}  // namespace

namespace {

// A file the programs do not open as it stands, named in the system's words
// ("el archivo nax2.db no es una base de datos") and, for the technician,
// in the layer's.
[[noreturn]] void refuseFile(const std::string& path, const std::string& what, const std::string& told) {
  throw ConnectRefusal("the database file " + path + " " + what,
                       "No se pudo conectar a la base de datos: el archivo " + path + " " + told);
}

constexpr const char* kNoNaxTables = "has no tables of Nax: create them with nax-admin init --db sqlite:";
std::string noNaxTablesTold(const std::string& path) {
  return "no tiene las tablas de Nax: créelas con nax-admin init --db sqlite:" + path;
}

// What the file is, told by its folder before the engine opens it: the
// engine writes its header into an empty file and its journal mode into
// any database it opens, and nothing is written into a file that is not a
// database of Nax. An empty file becomes a database only through init.
// Whether the file holds bytes whose header is to be read (checkHeader):
// none when init is to make it.
bool checkFileBeforeOpening(const ConnectOptions& o, const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    // A mistyped setting must not start an empty database under a new
    // name: only the admin tool's "init" creates the file.
    if (errno == ENOENT && o.createFile) return false;
    if (errno == ENOENT)
      throw ConnectRefusal("the database file " + path +
                               " does not exist (setting db); create it with nax-admin init --db sqlite:" + path,
                           "No se pudo conectar a la base de datos: no existe el archivo " + path +
                               " (opción db). La base de datos de la demo está en la carpeta demo: ejecute el "
                               "programa allí (cd demo). Una base de datos nueva se crea con nax-admin init --db "
                               "sqlite:" + path);
    refuseFile(path, "cannot be reached: " + std::string(std::strerror(errno)),
               "no se puede alcanzar: su carpeta no deja entrar al usuario del programa");
  }
  if (!S_ISREG(st.st_mode)) refuseFile(path, "is not a database: it is no regular file", "no es una base de datos");
  if (::access(path.c_str(), R_OK | W_OK) != 0)
    refuseFile(path, "cannot be opened: " + std::string(std::strerror(errno)),
               "no se puede abrir: el usuario del programa no tiene permiso de leerlo y escribirlo");
  if (st.st_size == 0) {
    if (o.createFile) return false;
    refuseFile(path, std::string("is empty: it ") + kNoNaxTables + path, noNaxTablesTold(path));
  }
  return true;
}

// The header of the file the engine has opened, read before its first
// statement (which reads or writes nothing yet) through the engine's own
// descriptor: the engine's locks on the file are the process's record
// locks, which go at the close of any descriptor of the file the process
// has open, and a descriptor opened and closed here would drop those of the
// process's other connections to it (another program's close would then
// take their journal away from under them).
void checkHeader(sqlite3* db, const std::string& path) {
  unsigned char header[100] = {};
  sqlite3_file* file = nullptr;
  int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
  if (rc == SQLITE_OK)
    rc = file && file->pMethods ? file->pMethods->xRead(file, header, sizeof header, 0) : SQLITE_IOERR_READ;
  const int error = errno;
  // The page size: a power of two from 512 to 32768, or 1 for 65536.
  const unsigned page = header[16] << 8 | header[17];
  const bool database = rc == SQLITE_OK && std::memcmp(header, "SQLite format 3", 16) == 0;
  if (database && (page == 1 || (page >= 512 && page <= 32768 && (page & (page - 1)) == 0))) return;
  sqlite3_close_v2(db);
  // A file shorter than a header reads short, the rest of it zeros.
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
    refuseFile(path, "cannot be read: " + std::string(std::strerror(error)), "no se puede leer");
  if (!database) refuseFile(path, "is not a database", "no es una base de datos");
  refuseFile(path, "is damaged: its header gives no page size", "está dañado");
}

// What the opened file holds, read before anything is written into it:
// Nax's schema register, no table at all, or other tables. A catalogue the
// engine cannot read is a damaged file.
enum class FileHolds { NoTable, Nax, OtherTables };
FileHolds tablesOf(sqlite3* db, const std::string& path) {
  sqlite3_stmt* st = nullptr;
  int rc = SQLITE_OK;
  for (int tries = 0; tries < 200; ++tries) {
    rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr);
    if ((rc & 0xff) != SQLITE_BUSY) break;
    sqlite3_sleep(10);
  }
  FileHolds holds = FileHolds::NoTable;
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (name && sqlite3_stricmp(name, "NAXSCHEM") == 0) holds = FileHolds::Nax;
      if (holds == FileHolds::NoTable) holds = FileHolds::OtherTables;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  const std::string words = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  if (rc == SQLITE_OK) return holds;
  sqlite3_close_v2(db);
  const int kind = rc & 0xff;
  if (kind == SQLITE_CORRUPT || kind == SQLITE_NOTADB) refuseFile(path, "is damaged: " + words, "está dañado");
  throw ConnectError("cannot read the database " + path + ": " + words);
}

}  // namespace

std::unique_ptr<Connection> openSqlite(const ConnectOptions& o, const std::string& path) {
  const bool holdsBytes = checkFileBeforeOpening(o, path);
  // The engine counts its memory under a process-wide lock on every
  // allocation unless told before its first use; nothing here reads the
  // count. Refused (harmlessly) once the engine is in use.
  static const bool uncounted = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
  (void)uncounted;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db,
                           SQLITE_OPEN_READWRITE | (o.createFile ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    throw ConnectError("cannot open the database " + path + ": " + msg);
  }
  if (holdsBytes) checkHeader(db, path);
  // The station holds and meets the other stations' reservations on the
  // file, or does not connect (reservation_file.h). Declared here, it
  // closes after the engine on every refusal below.
  std::unique_ptr<ReservationFile> reservations;
  if (path != ":memory:" && path.rfind("file::memory:", 0) != 0) {
    try {
      reservations = std::make_unique<ReservationFile>(path);
    } catch (...) {
      sqlite3_close_v2(db);
      throw;
    }
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 0);
  switch (tablesOf(db, path)) {
    case FileHolds::Nax: break;
    case FileHolds::NoTable:
      if (o.createFile) break;
      sqlite3_close_v2(db);
      refuseFile(path, std::string("holds no table: it ") + kNoNaxTables + path, noNaxTablesTold(path));
    case FileHolds::OtherTables:
      // A test lays its tables beside its own; init and the programs
      // write nothing into another program's file.
      if (o.createFile && !o.refuseOtherPrograms) break;
      sqlite3_close_v2(db);
      refuseFile(path, "is not a database of Nax: it has no schema register", "no es una base de datos de Nax");
  }
  if (registerExactDecimals(db) != SQLITE_OK) {
    std::string msg = sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    throw ConnectError("cannot set up the database " + path + ": " + msg);
  }
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      // Money: a commit that was answered is on the disk, power cut or not.
      "PRAGMA synchronous=FULL;"
      "PRAGMA foreign_keys=ON;"
      "PRAGMA case_sensitive_like=ON;";
  char* err = nullptr;
  // The journal mode may be busy while another connection opens the file.
  for (int tries = 0; tries < 200; ++tries) {
    rc = sqlite3_exec(db, setup, nullptr, nullptr, &err);
    if ((rc & 0xff) != SQLITE_BUSY) break;
    sqlite3_free(err);
    err = nullptr;
    sqlite3_sleep(10);
  }
  if (rc != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    sqlite3_close_v2(db);
    throw ConnectError("cannot set up the database " + path + ": " + msg);
  }
  return std::make_unique<SqliteConnection>(db, std::move(reservations));
}

}  // namespace nax::db
