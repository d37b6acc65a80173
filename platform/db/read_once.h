// A computation's reads, run once: inside a ReadOnce scope a plain query
// run again with the same parameters answers from its first run, for work
// that asks the same site flag or the same row in several of its steps.
// When the schema keeps every write in its own table (writesStayApart), a
// write forgets only the reads whose text names its table (for an update,
// and names one of the columns it sets, or "*"), a locking read that
// locked a row those of the table it locks (another station may have
// changed the row since; one that found no row holds nothing newer than
// what was read, and forgets nothing), and the end of a transaction the
// reads of the tables it wrote (a rollback takes those writes back);
// otherwise any write, commit or rollback forgets everything, and so does
// a locking read that locked a row. A locking read always runs, but inside
// a bulk load, where it is kept until the transaction that holds its rows
// ends and a commit forgets only the locking reads (see bulk_load.h).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/db/connection.h"

namespace nax::db {

class ReadOnce {
 public:
  // A scope opened inside another shares the outer one's reads.
  explicit ReadOnce(Connection& db);
  ~ReadOnce();
  ReadOnce(const ReadOnce&) = delete;
  ReadOnce& operator=(const ReadOnce&) = delete;

  // Reads answered without running, for tests and benchmarks.
  long long served() const { return served_; }

 private:
  friend class Statement;
  friend class Connection;
  friend class BulkLoad;
  // A statement's reads kept, by their parameters.
  struct Held {
    std::unordered_map<std::string, std::shared_ptr<const ResultSet>> rows;
  };
  // At most this many reads of one statement are kept: a read asked with
  // ever new parameters does not grow without bound over a long load.
  static constexpr size_t kMostPerStatement = 4096;
  // The rows of an earlier run, shared by a new result set; nullptr when
  // there is none.
  std::unique_ptr<ResultSet> find(const Statement& st, const std::vector<Value>& params);
  // Holds the rows of a read just run; `rows` comes back sharing them.
  void keep(const Statement& st, const std::vector<Value>& params, std::unique_ptr<ResultSet>& rows);
  void forget() {
    reads_.clear();
    naming_.clear();
  }
  // The locking reads, at a commit inside a bulk load.
  void forgetLocks();
  // Whether a write forgets by table (the schema keeps every write in its
  // own table); asked of the schema once per connection.
  bool byTable();
  // The transaction is about to commit (and has ended), or rolls back:
  // what its writes changed is forgotten.
  void committing();
  void committed();
  void rolledBack();
  // The reads of the tables written in the open transaction; after a
  // transaction that ended unseen (the engine's own rollback), first.
  void forgetWritten();
  void settle();
  // What the write `st`, about to run, makes stale. For a locking read,
  // whether lockedRows() must follow once it has locked a row: a locking
  // read that finds no row holds nothing newer than what was read.
  bool forgetWrite(const Statement& st);
  void lockedRows(const Statement& st);
  // The reads that name `table` (upper case), but for the locking reads
  // when `keepLocked`.
  void forgetTable(const std::string& table, bool keepLocked = false);
  // The reads of `table` that name one of `columns` (upper case) or "*".
  void forgetColumns(const std::string& table, const std::vector<std::string>& columns);
  static std::string encode(const std::vector<Value>& params);

  Connection* db_;
  bool owner_;
  long long served_ = 0;
  std::unordered_map<const Statement*, Held> reads_;
  // The statements with reads kept, by each name in their text.
  std::unordered_map<std::string, std::vector<const Statement*>> naming_;
  // The tables written in the open transaction, outside a bulk load; ""
  // stands for any (a write of no single table, or work pending before
  // the scope opened).
  std::unordered_set<std::string> written_;
  bool sawTransaction_ = false;  // the transaction they were written in was seen open
  // The columns each update run in the scope sets (none: whole rows).
  std::unordered_map<const Statement*, std::vector<std::string>> columnsSet_;
};

}  // namespace nax::db
