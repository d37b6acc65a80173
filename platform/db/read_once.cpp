#include "platform/db/read_once.h"

#include <functional>

#include "platform/db/bulk_load.h"

namespace nax::db {
namespace {

// Rows held apart from any engine: a copy of another result set.
class HeldRows : public ResultSet {
 public:
  explicit HeldRows(const ResultSet& from) : rows_(from.rows()), cols_(from.columns()) {
    for (int c = 0; c < cols_; ++c) names_.push_back(from.name(c));
    cells_.reserve(static_cast<size_t>(rows_) * static_cast<size_t>(cols_));
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c) {
        Cell x;
        x.null = from.isNull(r, c);
        x.isInteger = from.integer(r, c, x.value);
        x.text = std::string(from.text(r, c));
        cells_.push_back(std::move(x));
      }
  }
  int rows() const override { return rows_; }
  int columns() const override { return cols_; }
  bool isNull(int r, int c) const override { return cell(r, c).null; }
  std::string_view text(int r, int c) const override { return cell(r, c).text; }
  bool integer(int r, int c, long long& out) const override {
    const Cell& x = cell(r, c);
    if (!x.isInteger) return false;
    out = x.value;
    return true;
  }
  std::string name(int c) const override { return names_[static_cast<size_t>(c)]; }

 private:
  struct Cell {
    bool null = false;
    bool isInteger = false;
    long long value = 0;
    std::string text;
  };
  const Cell& cell(int r, int c) const {
    return cells_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
  }
  int rows_, cols_;
  std::vector<std::string> names_;
  std::vector<Cell> cells_;
};

// A copy that shares the held rows.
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

}  // namespace

ReadOnce::ReadOnce(Connection& db) : db_(&db), owner_(db.once_ == nullptr) {
  if (owner_) db.once_ = this;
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
  auto held = reads_.find(&st);
  if (held == reads_.end()) return nullptr;
  auto it = held->second.rows.find(encode(params));
  if (it == held->second.rows.end()) return nullptr;
  ++served_;
  return std::make_unique<SharedRows>(it->second);
}

void ReadOnce::keep(const Statement& st, const std::vector<Value>& params, const ResultSet* rows) {
  if (!rows) return;
  auto [held, fresh] = reads_.try_emplace(&st);
  if (fresh)
    for (const std::string& name : st.shape().names) naming_[name].push_back(&st);
  auto& kept = held->second.rows;
  if (kept.size() >= kMostPerStatement) kept.clear();
  kept[encode(params)] = std::make_shared<HeldRows>(*rows);
}

void ReadOnce::forgetWrite(const Statement& st) {
  if (!db_->bulk_ || !db_->bulk_->writesStayInTheirTables()) return forget();
  const Statement::Shape& shape = st.shape();
  // A locking read changes nothing; on SQLite, inside the transaction the
  // connection writes in, no other station can change what it locks
  // either. Elsewhere it forgets the reads of what it locked, which another
  // station may have changed since.
  if (shape.locks && db_->engine() == Engine::SQLite && db_->inTransaction()) return;
  if (shape.written.empty()) return forget();
  // The rows this connection holds locked are as they were read: another
  // lock of the same table leaves them kept.
  forgetTable(shape.written, shape.locks);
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
