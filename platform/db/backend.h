// What an engine implements under a Connection: running a statement, a
// commit, a direct statement, a transaction's begin and rollback, closing.
// Only the engines and the connection's own code include this; the rest of
// the program sees the rules of connection.h, never these steps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

struct sqlite3;

namespace nax::db {

class BackendConnection : public Connection {
 public:
  struct Outcome {
    int code = kOk;
    bool deadlock = false;  // the engine found two stations waiting for each other
    std::string message;
    std::unique_ptr<ResultSet> rows;
    long long affected = 0;
  };
  virtual Outcome runStatement(Statement& st, const std::vector<Value>& params) = 0;
  virtual int runCommit(std::string& message) = 0;
  virtual void runClose() = 0;
  virtual int runDirect(std::string_view sql, std::string& message) = 0;
  virtual int runBegin(std::string& message) = 0;
  virtual void runRollback() = 0;

  // Reservations (reservation.h), by their 64-bit key: taken at once or
  // refused (kOk, kLocked while another station holds the key, kFatal with
  // the engine's words), and given up. A locking read that names its row's
  // key (meets(), 0 for none) answers kLocked while another station
  // reserves that row: the engine asks after the row is locked, so that a
  // reservation taken meanwhile meets the lock.
  virtual int takeReservation(std::uint64_t key, std::string& message) = 0;
  virtual void dropReservation(std::uint64_t key) = 0;

  // A batch of queued writes is handed to the engine by sendBatch() and
  // answered, oldest first, by awaitBatch(). The default runs each write at
  // once and stops at the first refused one; PostgreSQL sends a batch in one
  // pipeline and reads its outcome later, so the next batch travels while
  // the server works; SQLite writes a large batch on a thread of its own
  // while the next one is queued.
  virtual void sendBatch(std::vector<Queued>& batch);
  // Runs the writes rows[0, n) of a batch in order and stops at the first
  // refused one: its index (its outcome in `refused`), or -1. The default
  // runs each at once.
  virtual long runWrites(Queued* rows, size_t n, Outcome& refused);
  // Runs the writes rows[0, n) by runWrites() and answers their outcome.
  BatchOutcome writeBatch(Queued* rows, size_t n);
  virtual BatchOutcome awaitBatch();
  // After a refused write: reads and drops whatever is still in flight.
  virtual void abandonBatches();
  // A bulk load opens (true) or closes (false) on the connection: an
  // engine may commit the load's rows without waiting for the disk, as long
  // as the commit after the load makes them all durable.
  virtual void bulkLoading(bool) {}
  // A write's parameters as they are queued, on the loading thread: an
  // engine may put them in the form it binds, so that the thread that
  // writes the batch only binds them.
  virtual void queueing(std::vector<Value>&) {}
  // Waits for whatever the engine still writes of a load's batches on a
  // thread of its own, so that the connection's state is its final one.
  virtual void settle() noexcept {}

 protected:
  explicit BackendConnection(Engine e) : Connection(e) {}
  // The engine's state kept with a statement (its prepared handle).
  static std::unique_ptr<Statement::Backend>& state(Statement& st) { return st.backend_; }
  // Whether this run's rows may be read as the caller walks them.
  static bool walked(const Statement& st) { return st.walked_; }
  // The reservation key of the row this run of a locking read locks.
  static std::uint64_t meets(const Statement& st) { return st.meets_; }
  // The outcomes of the batches written and not yet awaited, oldest first.
  std::vector<BatchOutcome> answered_;
};

// SQLite's exact decimals: the NAXDEC collation and the nax_ functions the
// translated statements and the column checks call. An SQLite result code.
int registerExactDecimals(sqlite3* db);

// What an engine's message of a full disk starts with (the engine's own
// words follow a colon), so that the box of the 999 says so: SQLite's
// SQLITE_FULL, PostgreSQL's 53100, and ENOSPC wherever the engine reports
// it.
inline constexpr std::string_view kDiskFullText = "No queda espacio en el disco de la base de datos";
inline std::string diskFullWords(std::string_view words) {
  return std::string(kDiskFullText) + ": " + std::string(words);
}

std::unique_ptr<Connection> openSqlite(const ConnectOptions& o, const std::string& path);
std::unique_ptr<Connection> openPostgres(const ConnectOptions& o, const std::string& conninfo);

}  // namespace nax::db
