// Reservations of rows: the key a row is known by on both engines, the
// locking reads that meet other stations' reservations, and the sets that
// hold them (reservation.h).
#include "platform/db/reservation.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <stdexcept>
#include <thread>

#include "platform/db/backend.h"
#include "platform/db/value_refusal.h"

namespace nax::db {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// A key value as every statement binds it, whatever its C++ type: a whole
// decimal and an integer of the same value, a text with or without its
// trailing blanks, bound as std::string or as db::Text, are one value. Two
// keys a text column tells apart by their trailing blanks then share one
// reservation: one row held too many, never one held twice.
std::string keyText(const Value& v) {
  if (const auto* n = std::get_if<long long>(&v)) return std::to_string(*n);
  if (const auto* d = std::get_if<Decimal>(&v)) {
    std::string t = d->str();
    if (t.find('.') != std::string::npos) {
      while (t.back() == '0') t.pop_back();
      if (t.back() == '.') t.pop_back();
    }
    return t == "-0" ? "0" : t;
  }
  if (const auto* s = std::get_if<std::string>(&v)) return std::string(charValue(*s));
  if (const auto* x = std::get_if<Text>(&v)) return std::string(charValue(x->value));
  if (const auto* d = std::get_if<Date>(&v)) return d->iso();
  if (const auto* t = std::get_if<DateTime>(&v)) return t->sql();
  return "\x01";
}

// FNV-1a over the database, the table and the key values, each ended by a
// unit separator; never 0, which stands for no key.
std::uint64_t rowKey(const std::string& space, const std::string& table, const std::vector<Value>& values) {
  std::uint64_t h = 14695981039346656037ull;
  auto mix = [&h](std::string_view s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    h ^= 0x1f;
    h *= 1099511628211ull;
  };
  std::string name = table;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  mix(space);
  mix(name);
  for (const Value& v : values) mix(keyText(v));
  return h == 0 ? 1 : h;
}

}  // namespace

std::uint64_t Statement::lockedRowKey() {
  const Shape& sh = shape();
  if (!sh.keyAsked) {
    std::vector<Shape::KeyPart> parts;
    const std::vector<std::string>& key = conn_.keyColumnsOf(sh.written);
    // Each key column set equal to one parameter or literal, and no OR that
    // would reach rows of other keys.
    std::string text(sql_);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool alternatives = text.find(" OR ") != std::string::npos;
    const QueryColumns q = queryColumns(sql_);
    for (const std::string& column : key) {
      std::size_t found = 0;
      Shape::KeyPart part;
      for (const QueryColumns::Bound& b : q.where) {
        if (!sameName(b.column, column)) continue;
        ++found;
        part.parameter = b.parameter;
        if (b.parameter == QueryColumns::Bound::kLiteral) {
          const auto number = Decimal::parse(b.literal);
          part.literal = number ? Value(*number) : Value(b.literal);
        }
      }
      if (found != 1) break;
      parts.push_back(std::move(part));
    }
    if (alternatives || key.empty() || parts.size() != key.size()) parts.clear();
    shape_->key = std::move(parts);
    shape_->keyAsked = true;
  }
  if (sh.key.empty()) return 0;
  std::vector<Value> values;
  values.reserve(sh.key.size());
  for (const Shape::KeyPart& part : sh.key) {
    if (part.parameter == QueryColumns::Bound::kLiteral)
      values.push_back(part.literal);
    else if (part.parameter < params_.size())
      values.push_back(params_[part.parameter]);
    else
      return 0;
  }
  return rowKey(conn_.reservationSpace(), sh.written, values);
}

namespace {

// The catalogue's answers are the layer's own business: no test's hook
// sees the reads and they are not counted among the statements run.
template <class F>
auto unseen(StepHook*& hook, std::atomic<long long>& run, F read) {
  StepHook* const was = hook;
  const long long counted = run;
  hook = nullptr;
  struct Restore {
    StepHook*& hook;
    StepHook* was;
    std::atomic<long long>& run;
    long long counted;
    ~Restore() {
      hook = was;
      run = counted;
    }
  } restore{hook, was, run, counted};
  return read();
}

}  // namespace

const std::vector<std::string>& Connection::keyColumnsOf(const std::string& table) {
  auto it = keyColumns_.find(table);
  if (it != keyColumns_.end()) return it->second;
  std::vector<std::string> key;
  if (!table.empty()) key = unseen(hook_, statements_run_, [&] { return primaryKeyOf(*this, table); });
  return keyColumns_.emplace(table, std::move(key)).first->second;
}

const std::string& Connection::reservationSpace() {
  // Several databases may share one server's locks (PostgreSQL's advisory
  // locks are the server's, one schema per database in some installations):
  // a row is known by its database too. An SQLite file has its own.
  if (!spaceAsked_ && engine_ == Engine::PostgreSQL) {
    space_ = unseen(hook_, statements_run_, [&] {
      auto& q = stmt("db:reservationSpace", "SELECT current_database() || '.' || current_schema()");
      std::string where = q.exec() == kOk ? q.text(0) : "";
      q.close();
      return where;
    });
  }
  spaceAsked_ = true;
  return space_;
}

void Connection::dropReservationSets() {
  for (Reservations* set : reservationSets_) {
    set->conn_ = nullptr;
    set->keys_.clear();
  }
  reservationSets_.clear();
  reserved_.clear();
}

Reservations::Reservations(Connection& conn) : conn_(&conn) { conn.reservationSets_.push_back(this); }

Reservations::~Reservations() {
  giveUp();
  if (conn_) std::erase(conn_->reservationSets_, this);
}

void Reservations::giveUp() {
  if (!conn_) return;
  auto& engine = static_cast<BackendConnection&>(*conn_);
  for (std::uint64_t key : keys_) {
    auto it = conn_->reserved_.find(key);
    if (it == conn_->reserved_.end()) continue;
    if (--it->second > 0) continue;
    conn_->reserved_.erase(it);
    if (conn_->isOpen()) engine.dropReservation(key);
  }
  keys_.clear();
}

int Reservations::run(Statement& st) {
  if (!conn_ || !conn_->isOpen()) throw FatalError("the database connection is closed");
  if (&st.conn_ != conn_) throw std::logic_error("statement " + st.id() + " belongs to another connection");
  if (!st.shape().locks) throw std::logic_error("a reservation is taken by a locking read: " + st.id());
  if (conn_->bulkLoad()) throw std::logic_error("no reservation inside a bulk load: " + st.id());
  const std::uint64_t key = st.lockedRowKey();
  if (key == 0)
    throw std::logic_error("a reservation's locking read names its table's whole key: " + st.id());
  auto& engine = static_cast<BackendConnection&>(*conn_);
  const bool ours = std::find(keys_.begin(), keys_.end(), key) != keys_.end();
  const bool held = conn_->reserved_.count(key) > 0;
  if (!held) {
    std::string message;
    const int rc = engine.takeReservation(key, message);
    if (rc != kOk) {
      st.close();
      st.lastError_ = conn_->masked(message);
      return rc;
    }
  }
  // The row's lock, met now, is another station's work on it: the read
  // answers 103 and the reservation is given back. On SQLite the lock is
  // the whole file's, held for a moment by any station writing any row:
  // that is waited out for as long as a station holding work waits.
  const bool pending = conn_->inTransaction();
  const auto started = std::chrono::steady_clock::now();
  int rc = st.run(Policy::Raw, "");
  while (rc == kLocked && !pending && conn_->engine() == Engine::SQLite &&
         std::chrono::steady_clock::now() - started < kHeldLockWait) {
    std::this_thread::sleep_for(kLockRetryPause);
    rc = st.run(Policy::Raw, "");
  }
  // The read wrote nothing: the transaction it opened ends with it.
  if (!pending && conn_->inTransaction() && conn_->isOpen()) conn_->rollback();
  if (rc == kOk) {
    if (!ours) {
      keys_.push_back(key);
      ++conn_->reserved_[key];
    }
  } else if (!held && conn_->isOpen()) {
    engine.dropReservation(key);
  }
  return rc;
}

}  // namespace nax::db
