// PostgreSQL through libpq: many stations on one server.
// Each statement of an open transaction runs inside a savepoint, so that a
// failing one (duplicate key, locked row, missing table) fails alone and the
// transaction's pending work stays; the savepoint, the statement and its
// release travel in one round trip (libpq's pipeline mode). Reads outside a
// transaction run on their own. "SET LOCK MODE TO NOT WAIT" is NOWAIT on
// FOR UPDATE and a lock timeout of a few milliseconds on everything else.
#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>

#include "platform/db/backend.h"
#include "platform/db/dialect.h"

namespace nax::db {
namespace {

class PgRows : public ResultSet {
 public:
  explicit PgRows(PGresult* r) : r_(r) {}
  ~PgRows() override { PQclear(r_); }
  int rows() const override { return PQntuples(r_); }
  int columns() const override { return PQnfields(r_); }
  bool isNull(int r, int c) const override { return PQgetisnull(r_, r, c) != 0; }
  std::string name(int c) const override {
    const char* n = PQfname(r_, c);
    return n ? n : "";
  }
  std::string_view text(int r, int c) const override {
    return std::string_view(PQgetvalue(r_, r, c), static_cast<size_t>(PQgetlength(r_, r, c)));
  }

 private:
  PGresult* r_;
};

struct PgStatement : Statement::Backend {
  std::string name;
  Translated tr;
  bool prepared = false;
};

struct Res {
  PGresult* r = nullptr;
  explicit Res(PGresult* p = nullptr) : r(p) {}
  ~Res() { PQclear(r); }
  Res(const Res&) = delete;
  Res& operator=(const Res&) = delete;
  PGresult* release() {
    PGresult* p = r;
    r = nullptr;
    return p;
  }
};

int mapState(const char* state) {
  if (!state) return kFatal;
  std::string_view s(state);
  if (s == "23505") return kDuplicate;
  if (s == "23503") return kReferential;
  if (s == "42P01") return kNoTable;
  if (s == "55P03" || s == "40P01" || s == "40001") return kLocked;
  return kFatal;
}

std::string toText(const Value& v, bool& null) {
  null = false;
  return std::visit(
      [&](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Null>) {
          null = true;
          return {};
        } else if constexpr (std::is_same_v<T, long long>) {
          return std::to_string(x);
        } else if constexpr (std::is_same_v<T, Decimal>) {
          return x.str();
        } else if constexpr (std::is_same_v<T, std::string>) {
          return std::string(charValue(x));
        } else if constexpr (std::is_same_v<T, Text>) {
          return x.value;
        } else if constexpr (std::is_same_v<T, Date>) {
          return x.iso();
        } else {
          return x.sql();
        }
      },
      v);
}

class PgConnection : public BackendConnection {
 public:
  PgConnection(PGconn* c, int lockTimeoutMs)
      : BackendConnection(Engine::PostgreSQL), c_(c), lockTimeoutMs_(lockTimeoutMs) {}
  ~PgConnection() override { runClose(); }

  Outcome runStatement(Statement& st, const std::vector<Value>& params) override {
    Outcome out;
    auto* be = dynamic_cast<PgStatement*>(state(st).get());
    if (!be) {
      auto fresh = std::make_unique<PgStatement>();
      fresh->tr = translateSql(st.sql(), Engine::PostgreSQL);
      fresh->name = "nax_" + std::to_string(++names_) + "_" + st.id();
      be = fresh.get();
      state(st) = std::move(fresh);
    }
    if (static_cast<int>(params.size()) != be->tr.params)
      throw std::logic_error("statement " + st.id() + " takes " + std::to_string(be->tr.params) +
                             " parameters, given " + std::to_string(params.size()));

    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
      bool null;
      texts[i] = toText(params[i], null);
      values[i] = null ? nullptr : texts[i].c_str();
    }
    const int n = static_cast<int>(params.size());

    const bool startsTx =
        !inTransaction_ && (be->tr.kind == StatementKind::Write || be->tr.kind == StatementKind::Lock);

    // The common case: a read outside any transaction, already prepared.
    if (!inTransaction_ && !startsTx && be->prepared) {
      Res r(PQexecPrepared(c_, be->name.c_str(), n, values.data(), nullptr, nullptr, 0));
      finish(out, r);
      return out;
    }

    // Otherwise one pipeline: [BEGIN | SAVEPOINT] [PREPARE] EXECUTE [RELEASE].
    const bool wrap = inTransaction_;
    if (PQenterPipelineMode(c_) != 1) { broken(out); return out; }
    int sent = 0;
    auto sendPlain = [&](const char* sql) {
      if (PQsendQueryParams(c_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1) ++sent;
    };
    // The savepoint pair is prepared once per session: parsing it again for
    // every statement would cost the server as much as the statement.
    auto sendFixed = [&](const char* name) {
      if (PQsendQueryPrepared(c_, name, 0, nullptr, nullptr, nullptr, 0) == 1) ++sent;
    };
    if (startsTx) sendPlain("BEGIN");
    if (wrap) sendFixed("nax_sp_set");
    bool prepareSent = false;
    if (!be->prepared) {
      if (PQsendPrepare(c_, be->name.c_str(), be->tr.sql.c_str(), n, nullptr) == 1) {
        ++sent;
        prepareSent = true;
      }
    }
    int execIndex = sent;
    if (PQsendQueryPrepared(c_, be->name.c_str(), n, values.data(), nullptr, nullptr, 0) == 1) ++sent;
    if (wrap) sendFixed("nax_sp_release");
    if (PQpipelineSync(c_) != 1) { broken(out); return out; }

    int failedCode = kOk;
    std::string failedMsg;
    PGresult* execResult = nullptr;
    bool prepareOk = false;
    for (int i = 0; i < sent; ++i) {
      PGresult* r = PQgetResult(c_);
      if (!r) { broken(out); return out; }
      ExecStatusType status = PQresultStatus(r);
      if (status == PGRES_FATAL_ERROR && failedCode == kOk) {
        failedCode = mapState(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        failedMsg = PQresultErrorMessage(r);
      }
      if (prepareSent && i == execIndex - 1 && status == PGRES_COMMAND_OK) prepareOk = true;
      if (i == execIndex && status != PGRES_PIPELINE_ABORTED)
        execResult = r;
      else
        PQclear(r);
      PGresult* end = PQgetResult(c_);  // each command's results end with a null
      if (end) PQclear(end);
    }
    PGresult* sync = PQgetResult(c_);
    if (sync) PQclear(sync);
    PQexitPipelineMode(c_);
    if (prepareOk) {
      be->prepared = true;
      ++prepares_;
    }

    Res exec(execResult);
    if (failedCode != kOk) {
      // Undo only what this statement did.
      if (startsTx) {
        Res rb(PQexec(c_, "ROLLBACK"));
      } else if (wrap) {
        Res rb(PQexec(c_, "ROLLBACK TO SAVEPOINT nax_sp"));
        Res rl(PQexec(c_, "RELEASE SAVEPOINT nax_sp"));
      }
      if (failedCode == kFatal && PQstatus(c_) != CONNECTION_OK) { broken(out); return out; }
      out.code = failedCode;
      out.message = failedMsg;
      return out;
    }
    if (startsTx) inTransaction_ = true;
    finish(out, exec);
      return out;
  }

  int runCommit(std::string& message) override {
    if (!inTransaction_) return kOk;
    Res r(PQexec(c_, "COMMIT"));
    inTransaction_ = false;
    if (PQresultStatus(r.r) != PGRES_COMMAND_OK) {
      message = PQresultErrorMessage(r.r);
      return mapState(PQresultErrorField(r.r, PG_DIAG_SQLSTATE));
    }
    return kOk;
  }

  int runDirect(std::string_view sql, std::string& message) override {
    std::string s(sql);
    Res r(PQexec(c_, s.c_str()));
    ExecStatusType st = PQresultStatus(r.r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      message = PQresultErrorMessage(r.r);
      return mapState(PQresultErrorField(r.r, PG_DIAG_SQLSTATE));
    }
    return kOk;
  }

  int runBegin(std::string& message) override { return runDirect("BEGIN", message); }

  void waitForLocks(bool wait) override {
    std::string sql = wait ? "SET lock_timeout = 0" : "SET lock_timeout = '" + std::to_string(lockTimeoutMs_) + "ms'";
    Res r(PQexec(c_, sql.c_str()));
  }

  void runRollback() override { Res r(PQexec(c_, "ROLLBACK")); }

  void runClose() override {
    if (c_) {
      if (inTransaction_) {
        Res r(PQexec(c_, "COMMIT"));
      }
      inTransaction_ = false;
      PQfinish(c_);
      c_ = nullptr;
    }
  }

 private:
  void finish(Outcome& out, Res& r) {
    ExecStatusType st = PQresultStatus(r.r);
    if (st == PGRES_TUPLES_OK) {
      out.rows = std::make_unique<PgRows>(r.release());
    } else if (st == PGRES_COMMAND_OK) {
      const char* t = PQcmdTuples(r.r);
      out.affected = (t && *t) ? std::atoll(t) : 0;
    } else {
      out.code = r.r ? mapState(PQresultErrorField(r.r, PG_DIAG_SQLSTATE)) : kFatal;
      out.message = r.r ? PQresultErrorMessage(r.r) : PQerrorMessage(c_);
    }
  }

  void broken(Outcome& out) {
    out.code = kFatal;
    out.message = PQerrorMessage(c_);
    if (PQpipelineStatus(c_) != PQ_PIPELINE_OFF) {
      while (PGresult* r = PQgetResult(c_)) PQclear(r);
      PQexitPipelineMode(c_);
    }
  }

  PGconn* c_;
  int lockTimeoutMs_;
  int names_ = 0;
};

bool hasKeyword(const std::string& conninfo, const char* key) {
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(conninfo.c_str(), &err);
  if (err) PQfreemem(err);
  bool found = false;
  for (PQconninfoOption* o = opts; o && o->keyword; ++o)
    if (std::strcmp(o->keyword, key) == 0 && o->val && *o->val) found = true;
  PQconninfoFree(opts);
  return found;
}

}  // namespace

std::unique_ptr<Connection> openPostgres(const ConnectOptions& o, const std::string& conninfo) {
  std::vector<const char*> keys{"dbname", "application_name"};
  std::vector<const char*> vals{conninfo.c_str(), "nax"};
  if (!o.user.empty() && !hasKeyword(conninfo, "user") && !std::getenv("PGUSER")) {
    keys.push_back("user");
    vals.push_back(o.user.c_str());
  }
  if (!o.password.empty() && !hasKeyword(conninfo, "password") && !std::getenv("PGPASSWORD")) {
    keys.push_back("password");
    vals.push_back(o.password.c_str());
  }
  keys.push_back(nullptr);
  vals.push_back(nullptr);
  PGconn* c = PQconnectdbParams(keys.data(), vals.data(), 1);
  if (!c || PQstatus(c) != CONNECTION_OK) {
    std::string msg = c ? PQerrorMessage(c) : "out of memory";
    PQfinish(c);
    throw ConnectError("cannot connect to the database server: " + msg);
  }
  const int lockTimeout = o.lockTimeoutMs > 0 ? o.lockTimeoutMs : 1;
  std::string setup = "SET lock_timeout = '" + std::to_string(lockTimeout) +
                      "ms'; SET client_encoding = 'UTF8'; SET DateStyle = 'ISO, YMD';"
                      " SET client_min_messages = 'warning'; SET standard_conforming_strings = on";
  PGresult* r = PQexec(c, setup.c_str());
  bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  std::string msg = ok ? "" : PQresultErrorMessage(r);
  PQclear(r);
  if (!ok) {
    PQfinish(c);
    throw ConnectError("cannot set up the database session: " + msg);
  }
  for (const char* sql : {"SAVEPOINT nax_sp", "RELEASE SAVEPOINT nax_sp"}) {
    const char* name = sql[0] == 'S' ? "nax_sp_set" : "nax_sp_release";
    PGresult* p = PQprepare(c, name, sql, 0, nullptr);
    bool prepared = PQresultStatus(p) == PGRES_COMMAND_OK;
    std::string why = prepared ? "" : PQresultErrorMessage(p);
    PQclear(p);
    if (!prepared) {
      PQfinish(c);
      throw ConnectError("cannot set up the database session: " + why);
    }
  }
  return std::make_unique<PgConnection>(c, lockTimeout);
}

}  // namespace nax::db
