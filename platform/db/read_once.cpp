#include "platform/db/read_once.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>

#include "platform/db/bulk_load.h"
#include "platform/db/step_hook.h"

namespace nax::db {
namespace {

// The held rows of a read, shared by each answer given from them.
class SharedRows : public ResultSet {
 public:
  explicit SharedRows(std::shared_ptr<const ResultSet> rows) : rows_(std::move(rows)) {}
  int rows() const override { return rows_->rows(); }
  int columns() const override { return rows_->columns(); }
  bool isNull(int r, int c) const override { return rows_->isNull(r, c); }
  std::string_view text(int r, int c) const override { return rows_->text(r, c); }
  bool integer(int r, int c, long long& out) const override { return rows_->integer(r, c, out); }
  std::string name(int c) const override { return rows_->name(c); }

 private:
  std::shared_ptr<const ResultSet> rows_;
};

// The columns a plain UPDATE sets ("UPDATE T [alias] SET a = ..., b = ...
// [FROM | WHERE | RETURNING ...]"), upper case; none for any other
// statement, or a SET that is not such a list (quoted or parenthesised
// columns): the write then counts as one of whole rows.
std::vector<std::string> columnsSet(std::string_view sql) {
  const size_t n = sql.size();
  size_t i = 0;
  auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  auto space = [&] {
    while (i < n && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
  };
  auto word = [&] {
    space();
    std::string w;
    while (i < n && ident(sql[i])) w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
    return w;
  };
  if (word() != "UPDATE" || word().empty()) return {};
  std::string w = word();
  for (int alias = 0; w != "SET" && alias < 2; ++alias) w = word();
  if (w != "SET") return {};
  std::vector<std::string> columns;
  while (true) {
    std::string column = word();
    space();
    if (i < n && sql[i] == '.') ++i, column = word(), space();
    if (column.empty() || i >= n || sql[i] != '=') return {};
    columns.push_back(column);
    ++i;
    // The value, up to a comma or a clause outside parentheses.
    int depth = 0;
    while (i < n) {
      const char c = sql[i];
      if (c == '\'') {
        for (++i; i < n && sql[i] != '\''; ++i) {
        }
        ++i;
      } else if (ident(c)) {
        const size_t at = i;
        const std::string v = word();
        if (depth == 0 && (v == "WHERE" || v == "FROM" || v == "RETURNING")) return columns;
        if (i == at) ++i;
      } else {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (depth == 0 && c == ',') break;
        ++i;
      }
    }
    if (i >= n) return columns;
    ++i;  // the comma
  }
}

}  // namespace

ReadOnce::ReadOnce(Connection& db) : db_(&db), owner_(db.once_ == nullptr) {
  if (!owner_) return;
  db.once_ = this;
  // Work pending from before the scope is not known by table: the reads
  // that may see it are forgotten when its transaction ends.
  if (db.inTransaction()) written_.insert(""), sawTransaction_ = true;
}

ReadOnce::~ReadOnce() {
  if (owner_ && db_->once_ == this) db_->once_ = nullptr;
}

// Each value with its kind, so that 1 and "1" differ.
std::string ReadOnce::encode(const std::vector<Value>& params) {
  std::string key;
  for (const Value& v : params) {
    key += static_cast<char>('a' + v.index());
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, Null>) {
          } else if constexpr (std::is_same_v<T, long long>) {
            key += std::to_string(x);
          } else if constexpr (std::is_same_v<T, Decimal>) {
            key += x.str();
          } else if constexpr (std::is_same_v<T, std::string>) {
            key += std::to_string(x.size()) + ':' + x;
          } else if constexpr (std::is_same_v<T, Text>) {
            key += std::to_string(x.value.size()) + ':' + x.value;
          } else if constexpr (std::is_same_v<T, Date>) {
            key += x.iso();
          } else {
            key += x.sql();
          }
        },
        v);
    key += '\x1f';
  }
  return key;
}

std::unique_ptr<ResultSet> ReadOnce::find(const Statement& st, const std::vector<Value>& params) {
  settle();
  auto held = reads_.find(&st);
  if (held == reads_.end()) return nullptr;
  auto it = held->second.rows.find(encode(params));
  if (it == held->second.rows.end()) return nullptr;
  ++served_;
  return std::make_unique<SharedRows>(it->second);
}

void ReadOnce::keep(const Statement& st, const std::vector<Value>& params, std::unique_ptr<ResultSet>& rows) {
  if (!rows) return;
  settle();
  auto [held, fresh] = reads_.try_emplace(&st);
  if (fresh)
    for (const std::string& name : st.shape().names) naming_[name].push_back(&st);
  auto& kept = held->second.rows;
  if (kept.size() >= kMostPerStatement) kept.clear();
  // The engine's rows themselves, read in full (a kept read is never
  // walked), are held and shared with the statement: copying every cell
  // cost more than most reads.
  rows->rows();
  std::shared_ptr<const ResultSet> shared(std::move(rows));
  rows = std::make_unique<SharedRows>(shared);
  kept[encode(params)] = std::move(shared);
}

bool ReadOnce::byTable() {
  if (db_->bulk_) return db_->bulk_->writesStayInTheirTables();
  if (db_->apart_ < 0) {
    // The layer's own question of the schema, no step of the work a test's
    // hook counts or faults; a direct statement (DDL) has it asked again.
    StepHook* hook = std::exchange(db_->hook_, nullptr);
    db_->apart_ = writesStayApart(*db_) ? 1 : 0;
    db_->hook_ = hook;
  }
  return db_->apart_ > 0;
}

bool ReadOnce::forgetWrite(const Statement& st) {
  const Statement::Shape& shape = st.shape();
  const bool apart = byTable();
  // The table is listed before the write opens its transaction (a write
  // of no single table, or of no known kind, as any table).
  settle();
  // A locking read changes nothing; on SQLite, inside the transaction the
  // connection writes in, no other station can change what it locks
  // either. Elsewhere the rows it locks may have changed since they were
  // read: what it makes stale is forgotten once it has locked one
  // (lockedRows).
  if (shape.locks) return !apart || db_->engine() != Engine::SQLite || !db_->inTransaction();
  if (!db_->bulk_) written_.insert(shape.written);
  if (!apart || shape.written.empty()) {
    forget();
    return false;
  }
  // An update changes only the columns it sets: a read that names none of
  // them (nor "*") reads the same rows and values as before.
  auto [set, fresh] = columnsSet_.try_emplace(&st);
  if (fresh) set->second = columnsSet(st.sql());
  if (!set->second.empty()) {
    forgetColumns(shape.written, set->second);
    return false;
  }
  forgetTable(shape.written);
  return false;
}

void ReadOnce::lockedRows(const Statement& st) {
  const std::string& table = st.shape().written;
  if (!byTable() || table.empty()) return forget();
  // The rows this connection holds locked are as they were read: another
  // lock of the same table leaves them kept.
  forgetTable(table, true);
}

void ReadOnce::forgetColumns(const std::string& table, const std::vector<std::string>& columns) {
  auto it = naming_.find(table);
  if (it == naming_.end()) return;
  for (const Statement* st : it->second) {
    const std::vector<std::string>& names = st->shape().names;
    bool reads = st->sql().find('*') != std::string::npos ||
                 std::find(names.begin(), names.end(), "NATURAL") != names.end();
    for (size_t k = 0; k < columns.size() && !reads; ++k)
      reads = std::find(names.begin(), names.end(), columns[k]) != names.end();
    if (reads) reads_[st].rows.clear();
  }
}

void ReadOnce::committing() {
  // Inside a bulk load whose writes stay in their tables a commit releases
  // the locks: the plain reads still answer what the engine would.
  if (db_->bulk_) return db_->bulk_->writesStayInTheirTables() ? forgetLocks() : forget();
  // A commit the engine refuses takes the transaction back: what its writes
  // changed is forgotten before it runs. The tables stay listed while the
  // transaction stays open (a commit refused on SQLite).
  forgetWritten();
}

void ReadOnce::committed() {
  if (db_->bulk_) return;
  written_.clear();
  sawTransaction_ = false;
}

void ReadOnce::rolledBack() {
  if (db_->bulk_) return forget();
  forgetWritten();
  written_.clear();
  sawTransaction_ = false;
}

void ReadOnce::forgetWritten() {
  if (written_.empty()) return;
  if (db_->apart_ <= 0 || written_.count("")) return forget();
  for (const std::string& table : written_) forgetTable(table);
}

void ReadOnce::settle() {
  // The tables listed before their write opened the transaction stay
  // listed until a transaction is seen open and then ended.
  if (db_->inTransaction()) {
    sawTransaction_ = true;
    return;
  }
  if (!sawTransaction_) return;
  sawTransaction_ = false;
  forgetWritten();
  written_.clear();
}

void ReadOnce::forgetLocks() {
  for (auto& [st, held] : reads_)
    if (st->shape().locks) held.rows.clear();
}

void ReadOnce::forgetTable(const std::string& table, bool keepLocked) {
  auto it = naming_.find(table);
  if (it == naming_.end()) return;
  for (const Statement* st : it->second)
    if (!keepLocked || !st->shape().locks) reads_[st].rows.clear();
}

}  // namespace nax::db
