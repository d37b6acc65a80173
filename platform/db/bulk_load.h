// Bulk loads: writes of a load that runs no other logic (the demo, seeding)
// queued and sent to the engine a few thousand at a time instead of one
// round trip each. Whatever is queued is sent before any other statement of
// the connection runs and before a commit, so reads see every row written
// before them, in order. A refused row stops the load: the work pending
// since the last commit is dropped and LoadError names the table and row.
//
// On SQLite the indexes (not unique) of the tables that are empty when the
// load opens are built at the load's end from the rows loaded, or earlier
// for a statement that would search one, and always before anything of the
// load is committed: a commit in the middle of a load builds them then.
//
// When the schema keeps every write in its own table (no views, rules,
// triggers other than the columns' rounding, or foreign-key actions), a
// read inside a ReadOnce scope is forgotten only by writes to a table it
// names, a locking read is kept until its transaction ends, and a read
// that names no table with rows queued leaves them queued.
//
//   db::BulkLoad load(db);
//   db::loadRow(db, "demo:1", "INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (?, ?)", 1, "Pesos");
//   ...
//   load.finish();  // sends the rest and commits
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/held_commits.h"

namespace nax::db {

// A row a load could not write: its table, its number among the rows the
// load wrote to that table (from 1), the engine's code and message.
class LoadError : public std::runtime_error {
 public:
  LoadError(std::string table, long long row, int code, const std::string& message);
  const std::string& table() const { return table_; }
  long long row() const { return row_; }
  int code() const { return code_; }

 private:
  std::string table_;
  long long row_;
  int code_;
};

class BulkLoad {
 public:
  // How the writes of one batch may be sent: in the order queued, or
  // grouped by statement (each statement's rows keep their order) for a
  // load whose tables neither refer to one another nor fire triggers, so
  // that PostgreSQL copies each group with COPY FROM STDIN.
  enum class Order { AsQueued, ByStatement };
  // Writes queued before they are sent; a sync of the engine's pipeline
  // every `batchRows`.
  explicit BulkLoad(Connection& db, size_t batchRows = 4000, Order order = Order::AsQueued);
  // A load not finished is dropped: what is queued is not sent and the
  // pending work is rolled back, as after a refused row.
  ~BulkLoad();
  BulkLoad(const BulkLoad&) = delete;
  BulkLoad& operator=(const BulkLoad&) = delete;

  // Queues one write (an INSERT, UPDATE or DELETE); a full batch is sent.
  void add(Statement& st, std::vector<Value> params);
  // Sends everything queued and waits for its outcome; throws LoadError
  // for the first refused row.
  void flush();
  // Flushes and commits; the load is closed.
  void finish();
  // Rows queued so far.
  long long rows() const { return total_; }
  // On PostgreSQL one in this many of the commits the procedures ask for
  // is made (see commitWork()).
  static constexpr long kCommitEvery = 1024;
  // Whether every write of the schema stays in the table it names, so that
  // a write makes stale only the reads that name that table.
  bool writesStayInTheirTables() const { return apart_; }

 private:
  friend class Connection;
  friend class Statement;
  // Sends what is queued unless `st` is a read that cannot see it.
  void flushBefore(Statement& st);
  // After a statement ran: the batches that travelled ahead of it are
  // answered, a refused row throwing LoadError.
  void afterRun();
  struct Label {
    std::string_view table;  // points into the table names of counts_
    long long row;
  };
  void send();
  // Waits for the oldest batch in flight and checks its answer.
  void awaitOldest();
  void check(const Connection::BatchOutcome& outcome, const std::vector<Label>& labels);
  void abandon();
  void detach();

  void group();
  friend int commitWork(Connection& db);
  long commitsAsked_ = 0;
  Connection* db_;
  size_t batchRows_;
  Order order_;
  std::vector<Connection::Queued> queued_;
  std::vector<Label> labels_;
  std::vector<std::vector<Label>> inFlight_;  // labels of the batches sent, oldest first
  std::map<std::string, long long, std::less<>> counts_;  // rows queued per table
  // Each statement's table, as written, and its count in counts_, found
  // once.
  struct Target {
    std::string_view table;
    long long* count;
  };
  std::unordered_map<const Statement*, Target> tables_;
  std::vector<std::string> pending_;  // the tables of the rows queued, upper case
  long long total_ = 0;
  bool draining_ = false;
  bool apart_ = false;  // see writesStayInTheirTables()
};

// The commit point a procedure makes after each line (the lots and
// containers of a stock line): a commit at once outside a bulk load and
// outside a held run (held_commits.h), which holds it. Inside a load, on
// SQLite the load commits for it; on PostgreSQL one in kCommitEvery is made, since a
// row updated again and again in one transaction (a lot's totals) keeps
// each version until the transaction ends, and each update walks them. A
// commit inside a load keeps the plain reads of a ReadOnce scope: it
// changes no row; it forgets the locking reads, whose locks it releases.
NAX_EXAMINED int commitWork(Connection& db);

// Writes one row of a load: queued when a bulk load is open on `db`, run at
// once otherwise. A refused row throws LoadError, then or when its batch is
// answered.
void loadValues(Connection& db, std::string_view id, std::string_view sql, std::vector<Value> params);

template <class... A>
void loadRow(Connection& db, std::string_view id, std::string_view sql, const A&... args) {
  loadValues(db, id, sql, {toValue(args)...});
}

// The table an INSERT INTO, UPDATE or DELETE FROM names, as written.
std::string_view tableOf(std::string_view sql);

// The names in `sql` (words of letters, digits and "_", upper case, each
// once): every table the statement reads is among them.
std::vector<std::string> namesIn(std::string_view sql);

// Whether every write of the connection's schema stays in the table it
// names: no views or rules that read through to others, no triggers but
// the generated rounding ones (each rounds the columns just written in
// its own row), no foreign keys that cascade, no generated columns (an
// update then changes only the columns it sets). One read; a schema it
// cannot read counts as one whose writes reach further.
bool writesStayApart(Connection& db);

// The table a plain INSERT INTO, UPDATE or DELETE FROM writes, or a
// SELECT of one table locks, upper case; "" for any other statement and for
// a quoted or qualified table.
std::string writtenTable(std::string_view sql);

}  // namespace nax::db
