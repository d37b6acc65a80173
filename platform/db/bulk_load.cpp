// Bulk loads and the engine-independent half of their batches.
#include "platform/db/bulk_load.h"

#include <algorithm>
#include <cctype>

#include "platform/db/backend.h"
#include "platform/db/dialect.h"
#include "platform/db/read_once.h"

namespace nax::db {

LoadError::LoadError(std::string table, long long row, int code, const std::string& message)
    : std::runtime_error(table + " row " + std::to_string(row) + " refused (" + std::to_string(code) +
                         "): " + message),
      table_(std::move(table)),
      row_(row),
      code_(code) {}

std::string_view tableOf(std::string_view sql) {
  auto word = [&](size_t& at) {
    while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at]))) ++at;
    size_t from = at;
    while (at < sql.size() && !std::isspace(static_cast<unsigned char>(sql[at])) && sql[at] != '(') ++at;
    return sql.substr(from, at - from);
  };
  auto is = [](std::string_view w, std::string_view k) {
    if (w.size() != k.size()) return false;
    for (size_t i = 0; i < w.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(w[i])) != k[i]) return false;
    return true;
  };
  size_t at = 0;
  std::string_view first = word(at);
  if (is(first, "INSERT") || is(first, "DELETE")) word(at);  // INTO, FROM
  return word(at);
}

// Asked once when a load opens, and by a ReadOnce scope once per
// connection (again after a direct statement).
bool writesStayApart(Connection& db) {
  auto& q = db.stmt(
      "BulkLoad:apart",
      db.engine() == Engine::SQLite
          ? "SELECT COUNT(*) FROM (SELECT 1 FROM sqlite_master WHERE type = 'view' OR (type = 'trigger' "
            "AND name NOT LIKE tbl_name || '\\_round\\_%' ESCAPE '\\') UNION ALL SELECT 1 FROM sqlite_master m, "
            "pragma_foreign_key_list(m.name) f WHERE m.type = 'table' AND (f.on_update <> 'NO ACTION' OR "
            "f.on_delete <> 'NO ACTION') UNION ALL SELECT 1 FROM sqlite_master m, pragma_table_xinfo(m.name) c "
            "WHERE m.type = 'table' AND c.hidden IN (2, 3)) x"
          : "SELECT COUNT(*) FROM (SELECT 1 FROM pg_views WHERE schemaname = current_schema() UNION ALL "
            "SELECT 1 FROM pg_rules WHERE schemaname = current_schema() UNION ALL SELECT 1 FROM pg_trigger t "
            "JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE NOT "
            "t.tgisinternal AND n.nspname = current_schema() UNION ALL SELECT 1 FROM pg_constraint k JOIN "
            "pg_namespace n ON n.oid = k.connamespace WHERE k.contype = 'f' AND n.nspname = current_schema() "
            "AND (k.confdeltype <> 'a' OR k.confupdtype <> 'a') UNION ALL SELECT 1 FROM pg_attribute a JOIN pg_class c "
            "ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE a.attgenerated <> '' AND "
            "n.nspname = current_schema()) x");
  const bool apart = q.tryExec() == kOk && q.i(0) == 0;
  q.close();
  return apart;
}

std::vector<std::string> namesIn(std::string_view sql) {
  std::vector<std::string> names;
  size_t i = 0;
  while (i < sql.size()) {
    if (!identChar(sql[i])) {
      ++i;
      continue;
    }
    size_t from = i;
    while (i < sql.size() && identChar(sql[i])) ++i;
    std::string w = upper(sql.substr(from, i - from));
    if (std::isdigit(static_cast<unsigned char>(w[0]))) continue;
    if (std::find(names.begin(), names.end(), w) == names.end()) names.push_back(std::move(w));
  }
  return names;
}

std::string writtenTable(std::string_view sql) {
  size_t at = 0;
  auto word = [&] {
    while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at]))) ++at;
    size_t from = at;
    while (at < sql.size() && identChar(sql[at])) ++at;
    return upper(sql.substr(from, at - from));
  };
  const std::string first = word();
  if (first == "SELECT") {
    // A locking read of one table: SELECT ... FROM T [alias] WHERE ...
    // FOR UPDATE, the FROM outside any parentheses.
    int depth = 0;
    while (at < sql.size()) {
      const char c = sql[at];
      if (c == '(') ++depth;
      if (c == ')') --depth;
      if (c == '\'') {
        at = sql.find('\'', at + 1);
        if (at == std::string_view::npos) return "";
      }
      if (depth == 0 && identChar(c) && (at == 0 || !identChar(sql[at - 1]))) {
        if (word() == "FROM") break;
        continue;
      }
      ++at;
    }
    std::string table = word();
    if (table.empty()) return "";
    // The word after the table (or its alias), "" at the end; a comma, a
    // dot or a quote there is a second table or a name this does not read.
    auto after = [&](std::string& w) {
      while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at]))) ++at;
      if (at < sql.size() && !identChar(sql[at])) return false;
      w = word();
      return true;
    };
    std::string next;
    if (!after(next)) return "";
    auto ends = [](const std::string& w) {
      return w.empty() || w == "WHERE" || w == "FOR" || w == "ORDER" || w == "GROUP" || w == "LIMIT";
    };
    if (ends(next)) return table;
    static const char* const kJoins[] = {"JOIN", "LEFT", "INNER", "CROSS", "NATURAL", "RIGHT", "FULL", "AS"};
    for (const char* j : kJoins)
      if (next == j) return "";
    if (!after(next)) return "";  // past the alias
    return ends(next) ? table : "";
  }
  if (first == "INSERT" && word() != "INTO") return "";
  if (first == "DELETE" && word() != "FROM") return "";
  if (first != "INSERT" && first != "DELETE" && first != "UPDATE") return "";
  std::string table = word();
  if (table.empty() || table == "OR" || table == "ONLY") return "";
  // A qualified ("main.T") or quoted name stops the word early.
  if (at < sql.size() && !std::isspace(static_cast<unsigned char>(sql[at])) && sql[at] != '(') return "";
  return table;
}

// --- The default hooks: each write at once ---------------------------------

long BackendConnection::runWrites(Queued* rows, size_t n, Outcome& refused) {
  for (size_t i = 0; i < n; ++i) {
    ++statements_run_;
    Outcome out = runStatement(*rows[i].st, rows[i].params);
    if (out.code != kOk) {
      refused = std::move(out);
      return static_cast<long>(i);
    }
  }
  return -1;
}

Connection::BatchOutcome BackendConnection::writeBatch(Queued* rows, size_t n) {
  BatchOutcome outcome;
  Outcome refused;
  outcome.failed = runWrites(rows, n, refused);
  if (outcome.failed >= 0) {
    outcome.code = refused.code;
    outcome.message = std::move(refused.message);
  }
  return outcome;
}

void BackendConnection::sendBatch(std::vector<Queued>& batch) {
  answered_.push_back(writeBatch(batch.data(), batch.size()));
}

Connection::BatchOutcome BackendConnection::awaitBatch() {
  if (answered_.empty()) return {};
  BatchOutcome o = std::move(answered_.front());
  answered_.erase(answered_.begin());
  return o;
}

void BackendConnection::abandonBatches() { answered_.clear(); }

// --- The load ---------------------------------------------------------------

BulkLoad::BulkLoad(Connection& db, size_t batchRows, Order order)
    : db_(&db), batchRows_(batchRows ? batchRows : 1), order_(order) {
  if (db.bulk_) throw std::logic_error("a bulk load is already open on the connection");
  apart_ = writesStayApart(db);
  db.bulk_ = this;
  // A queued write cannot be asked again once its batch is sent, so a row
  // that meets a moment's lock waits for it in the engine, as the schema's
  // statements do, instead of stopping the load.
  db.waitForLocks(true);
  db.engineSide().bulkLoading(true);
  queued_.reserve(batchRows_);
  labels_.reserve(batchRows_);
}

BulkLoad::~BulkLoad() {
  if (!db_) return;
  if (!queued_.empty() || !inFlight_.empty()) abandon();
  detach();
}

void BulkLoad::detach() {
  if (db_ && db_->bulk_ == this) {
    db_->bulk_ = nullptr;
    db_->waitForLocks(false);
    db_->engineSide().bulkLoading(false);
  }
  db_ = nullptr;
}

void BulkLoad::add(Statement& st, std::vector<Value> params) {
  if (!db_) throw std::logic_error("the bulk load is closed");
  auto known = tables_.find(&st);
  if (known == tables_.end()) {
    std::string_view table = tableOf(st.sql());
    auto it = counts_.find(table);
    if (it == counts_.end()) it = counts_.emplace(std::string(table), 0).first;
    known = tables_.emplace(&st, Target{it->first, &it->second}).first;
  }
  const Target& target = known->second;
  if (ReadOnce* once = db_->once_) once->forgetWrite(st);
  const std::string& written = st.shape().written;
  if (std::find(pending_.begin(), pending_.end(), written) == pending_.end()) pending_.push_back(written);
  labels_.push_back({target.table, ++*target.count});
  db_->engineSide().queueing(params);
  queued_.push_back({&st, std::move(params)});
  ++total_;
  if (queued_.size() >= batchRows_) send();
}

// Each statement's rows together, statements in the order of their first
// row, rows in the order queued.
void BulkLoad::group() {
  // Each row's statement ranked once, then the rows placed by rank: a
  // stable distribution, one pass over the rows.
  std::unordered_map<const Statement*, size_t> rank;
  std::vector<size_t> rankOf(queued_.size());
  for (size_t i = 0; i < queued_.size(); ++i) rankOf[i] = rank.emplace(queued_[i].st, rank.size()).first->second;
  if (rank.size() < 2) return;
  // An update or delete keeps its place among the other writes of its
  // table: it may change a row queued before it.
  std::unordered_map<std::string_view, int> writers;  // statements per table
  for (const auto& [st, r] : rank) {
    const std::string& table = st->shape().written;
    if (table.empty()) return;
    ++writers[table];
  }
  // The first name of a statement is its verb.
  for (const auto& [st, r] : rank)
    if (st->shape().names.front() != "INSERT" && writers[st->shape().written] > 1) return;
  std::vector<size_t> start(rank.size() + 1, 0);
  for (size_t r : rankOf) ++start[r + 1];
  for (size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
  std::vector<size_t> order(queued_.size());
  for (size_t i = 0; i < queued_.size(); ++i) order[start[rankOf[i]]++] = i;
  std::vector<Connection::Queued> rows;
  std::vector<Label> labels;
  rows.reserve(order.size());
  labels.reserve(order.size());
  for (size_t i : order) {
    rows.push_back(std::move(queued_[i]));
    labels.push_back(labels_[i]);
  }
  queued_ = std::move(rows);
  labels_ = std::move(labels);
}

void BulkLoad::send() {
  if (queued_.empty()) return;
  // Groups serve PostgreSQL's COPY and SQLite's statements of many rows.
  if (order_ == Order::ByStatement) group();
  draining_ = true;
  db_->engineSide().sendBatch(queued_);
  draining_ = false;
  queued_.clear();
  pending_.clear();
  inFlight_.push_back(std::move(labels_));
  labels_ = {};
  labels_.reserve(batchRows_);
  // One batch travels while the next is queued; an older one is answered.
  while (inFlight_.size() > 1) awaitOldest();
}

void BulkLoad::awaitOldest() {
  std::vector<Label> oldest = std::move(inFlight_.front());
  inFlight_.erase(inFlight_.begin());
  draining_ = true;
  Connection::BatchOutcome outcome = db_->engineSide().awaitBatch();
  if (!outcome.message.empty()) outcome.message = db_->masked(std::move(outcome.message));
  draining_ = false;
  check(outcome, oldest);
}

void BulkLoad::check(const Connection::BatchOutcome& outcome, const std::vector<Label>& labels) {
  if (outcome.failed < 0) return;
  const Label& at = labels.at(static_cast<size_t>(outcome.failed));
  std::string table(at.table);
  long long row = at.row;
  abandon();
  throw LoadError(table, row, outcome.code, outcome.message);
}

void BulkLoad::abandon() {
  queued_.clear();
  pending_.clear();
  labels_.clear();
  inFlight_.clear();
  draining_ = true;
  db_->engineSide().abandonBatches();
  db_->rollback();
  draining_ = false;
}

void BulkLoad::flush() {
  if (!db_ || draining_) return;
  send();
  while (!inFlight_.empty()) awaitOldest();
}

void BulkLoad::flushBefore(Statement& st) {
  if (!db_ || draining_) return;
  // Once the batches sent are written, only the rows still queued are
  // unseen: a read that names none of their tables cannot see them, and
  // leaves them queued.
  bool sees = true;
  if (apart_ && !pending_.empty() && st.plainRead()) {
    const std::vector<std::string>& names = st.shape().names;
    sees = false;
    for (const std::string& t : pending_)
      if (t.empty() || std::find(names.begin(), names.end(), t) != names.end()) sees = true;
  }
  // SQLite has written a batch when the statement runs (one on its writing
  // thread is waited for). On PostgreSQL the statement
  // travels right behind the batches sent, in the same pipeline: one round
  // trip answers them and it, and afterRun() checks their answer.
  if (db_->engine() == Engine::PostgreSQL) {
    if (sees) send();
    return;
  }
  if (sees) flush();
}

void BulkLoad::afterRun() {
  if (!db_ || draining_) return;
  while (!inFlight_.empty()) awaitOldest();
}

int commitWork(Connection& db) {
  if (HeldCommits::on(db)) {
    return db.workGivenUp() ? kLocked : kOk;
  }
  BulkLoad* load = db.bulkLoad();
  if (!load) return db.commit();
  if (db.engine() == Engine::SQLite) return kOk;
  if (++load->commitsAsked_ % BulkLoad::kCommitEvery != 0) return kOk;
  return db.commit();
}

void BulkLoad::finish() {
  if (!db_) return;
  flush();
  Connection& db = *db_;
  detach();
  if (int rc = db.commit(); rc != kOk) throw LoadError("", 0, rc, "commit failed");
}

void loadValues(Connection& db, std::string_view id, std::string_view sql, std::vector<Value> params) {
  Statement& st = db.stmt(id, sql);
  if (BulkLoad* load = db.bulkLoad()) {
    load->add(st, std::move(params));
    return;
  }
  int rc = st.execValues(params, Policy::Raw);
  if (rc != kOk) throw LoadError(std::string(tableOf(sql)), 1, rc, st.lastError());
}

}  // namespace nax::db
