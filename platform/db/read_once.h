// A computation's reads, run once: inside a ReadOnce scope a plain query
// run again with the same parameters answers from its first run, for work
// that asks the same site flag or the same row in several of its steps.
// Any write, commit or rollback on the connection forgets what was read, so
// a computation still sees its own changes; a locking read always runs.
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
  struct Key {
    const Statement* st;
    std::string params;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const noexcept;
  };
  // The rows of an earlier run, copied into a new result set; nullptr when
  // there is none.
  std::unique_ptr<ResultSet> find(const Statement& st, const std::vector<Value>& params);
  void keep(const Statement& st, const std::vector<Value>& params, const ResultSet* rows);
  void forget() { reads_.clear(); }
  static std::string encode(const std::vector<Value>& params);

  Connection* db_;
  bool owner_;
  long long served_ = 0;
  std::unordered_map<Key, std::shared_ptr<const ResultSet>, KeyHash> reads_;
};

}  // namespace nax::db
