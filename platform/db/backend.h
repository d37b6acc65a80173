// What an engine implements under a Connection: running a statement, a
// commit, a direct statement, a transaction's begin and rollback, closing.
// Only the engines and the connection's own code include this; the rest of
// the program sees the rules of connection.h, never these steps.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace nax::db {

class BackendConnection : public Connection {
 public:
  struct Outcome {
    int code = kOk;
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

 protected:
  explicit BackendConnection(Engine e) : Connection(e) {}
  // The engine's state kept with a statement (its prepared handle).
  static std::unique_ptr<Statement::Backend>& state(Statement& st) { return st.backend_; }
};

std::unique_ptr<Connection> openSqlite(const ConnectOptions& o, const std::string& path);
std::unique_ptr<Connection> openPostgres(const ConnectOptions& o, const std::string& conninfo);

}  // namespace nax::db
