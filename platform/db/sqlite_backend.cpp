// SQLite: the embedded default, a file in the working folder.
// "SET LOCK MODE TO NOT WAIT" is a zero busy timeout: a database held by
// another connection's write transaction fails at once with 103. A write or
// a FOR UPDATE read opens the connection's write transaction (BEGIN
// IMMEDIATE), which is how a row lock shows on an engine that locks the
// whole file.
#include <sqlite3.h>

#include <charconv>
#include <cstring>

#include "platform/db/backend.h"
#include "platform/db/dialect.h"

namespace nax::db {
namespace {

// Rows held in one text arena: a cell is an offset and a length, and an
// integer cell keeps its value too, so reading it parses nothing.
class SqliteRows : public ResultSet {
 public:
  explicit SqliteRows(int cols) : cols_(cols) {}
  int rows() const override { return rows_; }
  void endRow() { ++rows_; }
  int columns() const override { return cols_; }
  bool isNull(int r, int c) const override { return cell(r, c).kind == kNull; }
  std::string_view text(int r, int c) const override {
    const Cell& x = cell(r, c);
    return std::string_view(arena_).substr(x.offset, x.length);
  }
  std::string name(int c) const override { return names_[static_cast<size_t>(c)]; }
  void setNames(sqlite3_stmt* h) {
    for (int c = 0; c < cols_; ++c) {
      const char* n = sqlite3_column_name(h, c);
      names_.push_back(n ? n : "");
    }
  }
  bool integer(int r, int c, long long& out) const override {
    const Cell& x = cell(r, c);
    if (x.kind != kInteger) return false;
    out = x.value;
    return true;
  }

  void add(sqlite3_stmt* h, int c) {
    Cell x;
    x.offset = static_cast<uint32_t>(arena_.size());
    sqlite3_value* v = sqlite3_column_value(h, c);
    switch (sqlite3_value_type(v)) {
      case SQLITE_NULL:
        x.kind = kNull;
        break;
      case SQLITE_INTEGER: {
        x.kind = kInteger;
        x.value = sqlite3_value_int64(v);
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, x.value);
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

 private:
  enum Kind : uint8_t { kNull, kInteger, kText };
  struct Cell {
    uint32_t offset = 0;
    uint32_t length = 0;
    Kind kind = kNull;
    long long value = 0;
  };
  const Cell& cell(int r, int c) const {
    return cells_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
  }
  int cols_;
  int rows_ = 0;
  std::vector<std::string> names_;
  std::vector<Cell> cells_;
  std::string arena_;
};

struct SqliteStatement : Statement::Backend {
  sqlite3_stmt* handle = nullptr;
  Translated tr;
  ~SqliteStatement() override { sqlite3_finalize(handle); }
};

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

class SqliteConnection : public BackendConnection {
 public:
  SqliteConnection(sqlite3* db) : BackendConnection(Engine::SQLite), db_(db) {}
  ~SqliteConnection() override { runClose(); }

  Outcome runStatement(Statement& st, const std::vector<Value>& params) override {
    Outcome out;
    auto* be = dynamic_cast<SqliteStatement*>(state(st).get());
    if (!be) {
      auto fresh = std::make_unique<SqliteStatement>();
      fresh->tr = translateSql(st.sql(), Engine::SQLite);
      int rc = sqlite3_prepare_v2(db_, fresh->tr.sql.c_str(), static_cast<int>(fresh->tr.sql.size()),
                                  &fresh->handle, nullptr);
      if (rc != SQLITE_OK) {
        out.code = mapError(db_, rc);
        out.message = sqlite3_errmsg(db_);
        return out;  // not kept: the next run prepares again
      }
      ++prepares_;
      be = fresh.get();
      state(st) = std::move(fresh);
    }
    sqlite3_stmt* h = be->handle;
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(h))
      throw std::logic_error("statement " + st.id() + " takes " +
                             std::to_string(sqlite3_bind_parameter_count(h)) + " parameters, given " +
                             std::to_string(params.size()));

    if ((be->tr.kind == StatementKind::Write || be->tr.kind == StatementKind::Lock) &&
        !inTransaction_) {
      int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) {
        out.code = mapError(db_, rc);
        out.message = sqlite3_errmsg(db_);
        return out;
      }
      inTransaction_ = true;
    }

    for (size_t i = 0; i < params.size(); ++i) bind(h, static_cast<int>(i + 1), params[i]);

    int cols = sqlite3_column_count(h);
    std::unique_ptr<SqliteRows> rows;
    if (cols > 0) {
      rows = std::make_unique<SqliteRows>(cols);
      rows->setNames(h);
    }
    while (true) {
      int rc = sqlite3_step(h);
      if (rc == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) rows->add(h, c);
        rows->endRow();
        continue;
      }
      if (rc == SQLITE_DONE) break;
      out.code = mapError(db_, rc);
      out.message = sqlite3_errmsg(db_);
      sqlite3_reset(h);
      sqlite3_clear_bindings(h);
      return out;
    }
    out.affected = be->tr.kind == StatementKind::Write ? sqlite3_changes(db_) : 0;
    sqlite3_reset(h);
    sqlite3_clear_bindings(h);
    out.rows = std::move(rows);
    return out;
  }

  int runCommit(std::string& message) override {
    if (!inTransaction_) return kOk;
    int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      message = sqlite3_errmsg(db_);
      return mapError(db_, rc);
    }
    inTransaction_ = false;
    return kOk;
  }

  int runDirect(std::string_view sql, std::string& message) override {
    std::string s(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      message = err ? err : sqlite3_errmsg(db_);
      sqlite3_free(err);
      return mapError(db_, rc);
    }
    return kOk;
  }

  void waitForLocks(bool wait) override { sqlite3_busy_timeout(db_, wait ? 60000 : 0); }

  int runBegin(std::string& message) override {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      message = sqlite3_errmsg(db_);
      return mapError(db_, rc);
    }
    return kOk;
  }

  void runRollback() override { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

  void runClose() override {
    if (db_) {
      if (inTransaction_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
      inTransaction_ = false;
      sqlite3_close_v2(db_);
      db_ = nullptr;
    }
  }

 private:
  static void bind(sqlite3_stmt* h, int i, const Value& v) {
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, Null>) {
            sqlite3_bind_null(h, i);
          } else if constexpr (std::is_same_v<T, long long>) {
            sqlite3_bind_int64(h, i, x);
          } else if constexpr (std::is_same_v<T, Decimal>) {
            std::string s = x.str();
            sqlite3_bind_text(h, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
          } else if constexpr (std::is_same_v<T, std::string>) {
            // char(n): trailing blanks do not count, as on every SQL engine
            // with blank-padded comparison.
            std::string s(charValue(x));
            sqlite3_bind_text(h, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
          } else if constexpr (std::is_same_v<T, Text>) {
            sqlite3_bind_text(h, i, x.value.c_str(), static_cast<int>(x.value.size()), SQLITE_TRANSIENT);
          } else if constexpr (std::is_same_v<T, Date>) {
            std::string s = x.iso();
            sqlite3_bind_text(h, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
          } else if constexpr (std::is_same_v<T, DateTime>) {
            std::string s = x.sql();
            sqlite3_bind_text(h, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
          }
        },
        v);
  }

  sqlite3* db_;
};

}  // namespace

std::unique_ptr<Connection> openSqlite(const ConnectOptions&, const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    throw ConnectError("cannot open the database " + path + ": " + msg);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 0);
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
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
  return std::make_unique<SqliteConnection>(db);
}

}  // namespace nax::db
