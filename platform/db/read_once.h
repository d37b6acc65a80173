// A computation's reads, run once: inside a ReadOnce scope a plain query
// run again with the same parameters answers from its first run, for work
// that asks the same site flag or the same row in several of its steps.
// Any write, commit or rollback on the connection forgets what was read, so
// a computation still sees its own changes; a locking read always runs.
// Inside a bulk load whose schema keeps every write in its own table, a
// write forgets only the reads that name its table, a locking read is kept
// until the transaction that holds its rows ends, and a commit forgets only
// the locking reads (see bulk_load.h).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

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
  // The rows of an earlier run, copied into a new result set; nullptr when
  // there is none.
  std::unique_ptr<ResultSet> find(const Statement& st, const std::vector<Value>& params);
  void keep(const Statement& st, const std::vector<Value>& params, const ResultSet* rows);
  void forget() {
    reads_.clear();
    naming_.clear();
  }
  // The locking reads, at a commit inside a bulk load.
  void forgetLocks();
  // What the write `st`, about to run, makes stale.
  void forgetWrite(const Statement& st);
  // The reads that name `table` (upper case), but for the locking reads
  // when `keepLocked`.
  void forgetTable(const std::string& table, bool keepLocked = false);
  static std::string encode(const std::vector<Value>& params);

  Connection* db_;
  bool owner_;
  long long served_ = 0;
  std::unordered_map<const Statement*, Held> reads_;
  // The statements with reads kept, by each name in their text.
  std::unordered_map<std::string, std::vector<const Statement*>> naming_;
};

}  // namespace nax::db
