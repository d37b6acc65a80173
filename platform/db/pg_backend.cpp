// PostgreSQL through libpq: many stations on one server.
// Each statement of an open transaction runs inside a savepoint, so that a
// failing one (duplicate key, locked row, missing table) fails alone and the
// transaction's pending work stays; the savepoint, the statement and its
// release travel in one round trip (libpq's pipeline mode). Reads outside a
// transaction run on their own. "SET LOCK MODE TO NOT WAIT" is NOWAIT on
// FOR UPDATE and a lock timeout of a few milliseconds on everything else.
// Reservations (reservation.h) are session advisory locks: the server frees
// them when the session ends, however the station's process ended.
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/db/backend.h"
#include "platform/db/connect_failure.h"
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
  bool prepareSent = false;  // its prepare travels in a bulk batch not yet answered
  bool copyChecked = false;
  std::string copySql;  // the COPY of a plain insert, "" for any other statement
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

// The server's message; a value that its column's declared size refuses
// is said so, as on SQLite.
std::string errorText(const PGresult* r) {
  std::string msg = PQresultErrorMessage(r);
  const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  if (state && (std::strcmp(state, "22003") == 0 || std::strcmp(state, "22001") == 0))
    return "El valor no cabe en la columna: " + msg;
  // 53100 disk_full; a file the server could not write for want of space
  // may come under another code.
  if ((state && std::strcmp(state, "53100") == 0) || msg.find("No space left on device") != std::string::npos)
    return diskFullWords(msg);
  return msg;
}

// Two stations waiting for each other (40P01), or a transaction the server
// cannot serialise (40001): a lock conflict that no wait resolves.
bool isDeadlock(const char* state) {
  return state && (std::strcmp(state, "40P01") == 0 || std::strcmp(state, "40001") == 0);
}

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
    settleCopy();
    Outcome out;
    PgStatement* be = &backendOf(st);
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

    // A bulk load's batches still travelling: the statement follows them
    // in their pipeline, and their answers are read before its own.
    const bool behind = std::any_of(sent_.begin(), sent_.end(), [](const Sent& s) { return !s.done; });

    // The common case: a read outside any transaction, already prepared.
    if (!behind && !inTransaction_ && !startsTx && be->prepared) {
      Res r(PQexecPrepared(c_, be->name.c_str(), n, values.data(), nullptr, nullptr, 0));
      finish(out, r);
      return out;
    }

    // Otherwise one pipeline: [BEGIN | SAVEPOINT] [PREPARE] EXECUTE [RELEASE].
    const bool wrap = inTransaction_;
    if (PQpipelineStatus(c_) == PQ_PIPELINE_OFF && PQenterPipelineMode(c_) != 1) { broken(out); return out; }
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
    // A row locked by key meets other sessions' reservations of it, asked
    // once the row is locked and in the same round trip: a reservation
    // held elsewhere fails it with the lock timeout (55P03), undoing it.
    const std::string meetKey =
        be->tr.kind == StatementKind::Lock && meets(st) ? std::to_string(static_cast<long long>(meets(st))) : "";
    if (!meetKey.empty()) {
      const char* key = meetKey.c_str();
      if (PQsendQueryPrepared(c_, "nax_meet", 1, &key, nullptr, nullptr, 0) == 1) ++sent;
    }
    if (wrap) sendFixed("nax_sp_release");
    if (PQpipelineSync(c_) != 1) { broken(out); return out; }
    answerSent();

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
        out.deadlock = isDeadlock(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        failedMsg = errorText(r);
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
        // Both in one message: a refused row (a duplicate the caller
        // answers with an update) costs one round trip more, not two.
        Res rb(PQexec(c_, "ROLLBACK TO SAVEPOINT nax_sp; RELEASE SAVEPOINT nax_sp"));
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
    settleCopy();
    if (!inTransaction_) return kOk;
    Res r(PQexec(c_, "COMMIT"));
    inTransaction_ = false;
    if (PQresultStatus(r.r) != PGRES_COMMAND_OK) {
      message = errorText(r.r);
      return mapState(PQresultErrorField(r.r, PG_DIAG_SQLSTATE));
    }
    return kOk;
  }

  int runDirect(std::string_view sql, std::string& message) override {
    settleCopy();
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

  int takeReservation(std::uint64_t key, std::string& message) override {
    settleCopy();
    const std::string text = std::to_string(static_cast<long long>(key));
    const char* value = text.c_str();
    Res r(PQexecParams(c_, "SELECT pg_try_advisory_lock($1::bigint)", 1, nullptr, &value, nullptr, nullptr, 0));
    if (PQresultStatus(r.r) != PGRES_TUPLES_OK) {
      message = errorText(r.r);
      return kFatal;
    }
    return std::string_view(PQgetvalue(r.r, 0, 0)) == "t" ? kOk : kLocked;
  }

  void dropReservation(std::uint64_t key) override {
    settleCopy();
    const std::string text = std::to_string(static_cast<long long>(key));
    const char* value = text.c_str();
    Res r(PQexecParams(c_, "SELECT pg_advisory_unlock($1::bigint)", 1, nullptr, &value, nullptr, nullptr, 0));
  }

  // A bulk batch: [BEGIN] then each write, preceded by its prepare the
  // first time, and one sync; the pipeline stays open while batches travel.
  // The writes run without savepoints: a refused one ends the load.
  void sendBatch(std::vector<Queued>& batch) override {
    settleCopy();
    if (copyBatch(batch)) return;
    for (Queued& q : batch) {
      PgStatement& be = backendOf(*q.st);
      if (static_cast<int>(q.params.size()) != be.tr.params)
        throw std::logic_error("statement " + q.st->id() + " takes " + std::to_string(be.tr.params) +
                               " parameters, given " + std::to_string(q.params.size()));
    }
    Sent s;
    if (PQpipelineStatus(c_) == PQ_PIPELINE_OFF && PQenterPipelineMode(c_) != 1) {
      s.broken = 0;
      s.message = PQerrorMessage(c_);
      sent_.push_back(std::move(s));
      return;
    }
    if (!inTransaction_) {
      if (PQsendQueryParams(c_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1) {
        s.items.push_back({0, nullptr});
        inTransaction_ = true;
      }
    }
    std::vector<std::string> texts;
    std::vector<const char*> values;
    for (size_t i = 0; i < batch.size() && s.broken < 0; ++i) {
      Queued& q = batch[i];
      PgStatement& be = backendOf(*q.st);
      const int n = static_cast<int>(q.params.size());
      ++statements_run_;
      if (!be.prepared && !be.prepareSent) {
        if (PQsendPrepare(c_, be.name.c_str(), be.tr.sql.c_str(), n, nullptr) != 1) {
          s.broken = static_cast<long>(i);
          break;
        }
        be.prepareSent = true;
        s.items.push_back({static_cast<long>(i), &be});
      }
      texts.resize(q.params.size());
      values.resize(q.params.size());
      for (size_t k = 0; k < q.params.size(); ++k) {
        bool null;
        texts[k] = toText(q.params[k], null);
        values[k] = null ? nullptr : texts[k].c_str();
      }
      if (PQsendQueryPrepared(c_, be.name.c_str(), n, values.data(), nullptr, nullptr, 0) != 1) {
        s.broken = static_cast<long>(i);
        break;
      }
      s.items.push_back({static_cast<long>(i), nullptr});
    }
    if (PQpipelineSync(c_) != 1 && s.broken < 0) s.broken = static_cast<long>(batch.size()) - 1;
    if (s.broken >= 0) s.message = PQerrorMessage(c_);
    sent_.push_back(std::move(s));
  }

  BatchOutcome awaitBatch() override {
    if (sent_.empty()) return {};
    Sent s = std::move(sent_.front());
    sent_.erase(sent_.begin());
    BatchOutcome out = s.done ? std::move(s.outcome) : readSent(s);
    if (sent_.empty() || s.lost) endPipeline();
    return out;
  }

  void abandonBatches() override {
    while (!sent_.empty()) awaitBatch();
    endPipeline();
  }

  void waitForLocks(bool wait) override {
    settleCopy();
    std::string sql = wait ? "SET lock_timeout = 0" : "SET lock_timeout = '" + std::to_string(lockTimeoutMs_) + "ms'";
    Res r(PQexec(c_, sql.c_str()));
  }

  // A COPY checks its rows' references when it ends, and a row it refuses
  // then has no line to be named by: the rows of a table that refers to
  // another go as inserts, each answered for its own row. Asked once, when
  // a load opens.
  void bulkLoading(bool on) override {
    if (!on) return;
    settleCopy();
    referring_.clear();
    Res r(PQexec(c_,
                 "SELECT DISTINCT c.relname FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid "
                 "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE k.contype = 'f' AND n.nspname = current_schema()"));
    if (PQresultStatus(r.r) != PGRES_TUPLES_OK) return;
    for (int i = 0; i < PQntuples(r.r); ++i) referring_.push_back(upper(PQgetvalue(r.r, i, 0)));
  }

  void runRollback() override {
    settleCopy();
    Res r(PQexec(c_, "ROLLBACK"));
  }

  void runClose() override {
    if (c_) {
      settleCopy();
      // Disconnecting is not committing: what was not committed is dropped.
      if (inTransaction_) {
        Res r(PQexec(c_, "ROLLBACK"));
      }
      inTransaction_ = false;
      PQfinish(c_);
      c_ = nullptr;
    }
  }

 private:
  PgStatement& backendOf(Statement& st) {
    auto* be = dynamic_cast<PgStatement*>(state(st).get());
    if (!be) {
      auto fresh = std::make_unique<PgStatement>();
      fresh->tr = translateSql(st.sql(), Engine::PostgreSQL);
      fresh->name = "nax_" + std::to_string(++names_) + "_" + st.id();
      be = fresh.get();
      state(st) = std::move(fresh);
    }
    return *be;
  }

  // What a bulk batch sent: per command the write's index in the batch and,
  // for a prepare, its statement.
  struct SentItem {
    long row;
    PgStatement* prepare;
  };
  struct Sent {
    std::vector<SentItem> items;
    long broken = -1;  // the write at which sending failed
    std::string message;
    bool lost = false;     // the connection failed while its results were read
    bool done = false;     // answered already: outcome holds the answer
    BatchOutcome outcome;
    // A batch's last COPY, whose rows were all sent and whose answer is
    // read when the connection is next used: its first row in the batch and
    // its rows; -1 for none.
    long copyFrom = -1, copyRows = 0;
  };
  // Rows per run of one statement, on average, from which a batch is copied.
  static constexpr size_t kCopyRun = 32;

  // Reads the results of a pipeline batch, in the order sent.
  BatchOutcome readSent(Sent& s) {
    BatchOutcome out;
    if (s.copyFrom >= 0) {
      readCopy(out, s.copyFrom, s.copyRows);
      s.copyFrom = -1;
      return out;
    }
    for (const SentItem& item : s.items) {
      PGresult* r = s.lost ? nullptr : PQgetResult(c_);
      if (!r) {
        s.lost = true;
        if (item.prepare) item.prepare->prepareSent = false;
        if (out.failed < 0) {
          out.failed = item.row;
          out.code = kFatal;
          out.message = PQerrorMessage(c_);
        }
        continue;
      }
      ExecStatusType status = PQresultStatus(r);
      if (status == PGRES_FATAL_ERROR && out.failed < 0) {
        out.failed = item.row;
        out.code = mapState(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        out.message = errorText(r);
      }
      if (item.prepare) {
        item.prepare->prepareSent = false;
        if (status == PGRES_COMMAND_OK) {
          item.prepare->prepared = true;
          ++prepares_;
        }
      }
      PQclear(r);
      if (PGresult* end = PQgetResult(c_)) PQclear(end);  // each command's results end with a null
    }
    if (!s.lost) {
      if (PGresult* sync = PQgetResult(c_)) PQclear(sync);
    }
    if (s.broken >= 0 && out.failed < 0) {
      out.failed = s.broken;
      out.code = kFatal;
      out.message = s.message;
    }
    return out;
  }

  // The COPY that writes what a plain "INSERT INTO T (columns) VALUES (?,
  // ...)" writes; "" for any other statement.
  const std::string& copyOf(PgStatement& be, const Statement& st) {
    if (be.copyChecked) return be.copySql;
    be.copyChecked = true;
    std::string_view q = st.sql();
    size_t at = 0;
    auto space = [&] {
      while (at < q.size() && std::isspace(static_cast<unsigned char>(q[at]))) ++at;
    };
    auto keyword = [&](std::string_view k) {
      space();
      if (q.size() - at < k.size()) return false;
      for (size_t i = 0; i < k.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(q[at + i])) != k[i]) return false;
      at += k.size();
      return at == q.size() || !std::isalnum(static_cast<unsigned char>(q[at]));
    };
    auto group = [&](std::string_view& inside) {
      space();
      if (at >= q.size() || q[at] != '(') return false;
      size_t close = q.find(')', at);
      if (close == std::string_view::npos || q.substr(at + 1, close - at - 1).find('(') != std::string_view::npos)
        return false;
      inside = q.substr(at + 1, close - at - 1);
      at = close + 1;
      return true;
    };
    if (!keyword("INSERT") || !keyword("INTO")) return be.copySql;
    space();
    size_t from = at;
    while (at < q.size() && (std::isalnum(static_cast<unsigned char>(q[at])) || q[at] == '_')) ++at;
    std::string_view table = q.substr(from, at - from);
    std::string_view columns, values;
    if (table.empty() || !group(columns) || !keyword("VALUES") || !group(values)) return be.copySql;
    if (std::find(referring_.begin(), referring_.end(), upper(table)) != referring_.end()) return be.copySql;
    space();
    if (at != q.size()) return be.copySql;
    int marks = 0;
    for (char c : values) {
      if (c == '?') ++marks;
      else if (c != ',' && !std::isspace(static_cast<unsigned char>(c))) return be.copySql;
    }
    if (marks != be.tr.params) return be.copySql;
    be.copySql = "COPY " + std::string(table) + " (" + std::string(columns) + ") FROM STDIN";
    return be.copySql;
  }

  // A batch of long runs of plain inserts: each run one COPY FROM STDIN,
  // which the server writes several times faster than the same rows one
  // by one. The batches still travelling are answered first; the last
  // run's answer waits for the connection's next use (settleCopy()).
  bool copyBatch(std::vector<Queued>& batch) {
    size_t runs = 0;
    for (size_t i = 0; i < batch.size(); ++i) {
      PgStatement& be = backendOf(*batch[i].st);
      if (copyOf(be, *batch[i].st).empty() || static_cast<int>(batch[i].params.size()) != be.tr.params) return false;
      if (i == 0 || batch[i].st != batch[i - 1].st) ++runs;
    }
    if (runs == 0 || batch.size() / runs < kCopyRun) return false;

    answerSent();
    endPipeline();
    Sent s;
    s.done = true;
    BatchOutcome& out = s.outcome;
    if (!inTransaction_) {
      Res b(PQexec(c_, "BEGIN"));
      if (PQresultStatus(b.r) != PGRES_COMMAND_OK) {
        out.failed = 0;
        out.code = mapState(PQresultErrorField(b.r, PG_DIAG_SQLSTATE));
        out.message = errorText(b.r);
        sent_.push_back(std::move(s));
        return true;
      }
      inTransaction_ = true;
    }
    // A run of rows per statement, one COPY each. The last run's answer is
    // read when the connection is next used: the server writes it while
    // the next batch is queued.
    std::string rows;
    for (size_t i = 0; i < batch.size() && out.failed < 0;) {
      size_t j = i;
      while (j < batch.size() && batch[j].st == batch[i].st) ++j;
      PgStatement& be = backendOf(*batch[i].st);
      Res start(PQexec(c_, be.copySql.c_str()));
      if (PQresultStatus(start.r) != PGRES_COPY_IN) {
        out.failed = static_cast<long>(i);
        out.code = start.r ? mapState(PQresultErrorField(start.r, PG_DIAG_SQLSTATE)) : kFatal;
        out.message = start.r ? errorText(start.r) : PQerrorMessage(c_);
        break;
      }
      bool sent = true;
      rows.clear();
      for (size_t k = i; k < j && sent; ++k) {
        ++statements_run_;
        const std::vector<Value>& params = batch[k].params;
        for (size_t c = 0; c < params.size(); ++c) {
          if (c) rows += '\t';
          copyField(rows, params[c]);
        }
        rows += '\n';
        if (rows.size() >= (1u << 20)) {
          sent = PQputCopyData(c_, rows.data(), static_cast<int>(rows.size())) == 1;
          rows.clear();
        }
      }
      if (sent && !rows.empty()) sent = PQputCopyData(c_, rows.data(), static_cast<int>(rows.size())) == 1;
      if (PQputCopyEnd(c_, sent ? nullptr : "the rows could not be sent") == 1 && sent && j == batch.size()) {
        s.done = false;
        s.copyFrom = static_cast<long>(i);
        s.copyRows = static_cast<long>(j - i);
        break;
      }
      readCopy(out, static_cast<long>(i), static_cast<long>(j - i));
      i = j;
    }
    sent_.push_back(std::move(s));
    return true;
  }

  // The answer of a COPY of the run of `rows` rows from `from` in its
  // batch; a refused row is named by its line ("COPY t, line N").
  void readCopy(BatchOutcome& out, long from, long rows) {
    while (PGresult* r = PQgetResult(c_)) {
      if (PQresultStatus(r) != PGRES_COMMAND_OK && out.failed < 0) {
        long line = 1;
        if (const char* where = PQresultErrorField(r, PG_DIAG_CONTEXT)) {
          if (const char* l = std::strstr(where, "line ")) line = std::atol(l + 5);
        }
        out.failed = from + std::clamp(line, 1L, rows) - 1;
        out.code = mapState(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        out.message = errorText(r);
      }
      PQclear(r);
    }
  }

  // Reads the answers of the batches still travelling, oldest first; with
  // `copiesOnly`, only that of a COPY still open.
  void answerSent(bool copiesOnly = false) {
    for (Sent& s : sent_)
      if (!s.done && (!copiesOnly || s.copyFrom >= 0)) {
        s.outcome = readSent(s);
        s.done = true;
      }
  }
  // The answer of a COPY still open is read before anything else is sent.
  void settleCopy() { answerSent(true); }

  // One value of a COPY row in the text format.
  static void copyField(std::string& out, const Value& v) {
    bool null;
    const std::string t = toText(v, null);
    if (null) {
      out += "\\N";
      return;
    }
    for (char c : t) {
      switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
      }
    }
  }

  void endPipeline() {
    if (PQpipelineStatus(c_) == PQ_PIPELINE_OFF) return;
    if (PQexitPipelineMode(c_) != 1) {
      // Whatever is left unread is of a connection that failed.
      while (PGresult* r = PQgetResult(c_)) PQclear(r);
      PQexitPipelineMode(c_);
    }
  }

  void finish(Outcome& out, Res& r) {
    ExecStatusType st = PQresultStatus(r.r);
    if (st == PGRES_TUPLES_OK) {
      out.rows = std::make_unique<PgRows>(r.release());
    } else if (st == PGRES_COMMAND_OK) {
      const char* t = PQcmdTuples(r.r);
      out.affected = (t && *t) ? std::atoll(t) : 0;
    } else {
      out.code = r.r ? mapState(PQresultErrorField(r.r, PG_DIAG_SQLSTATE)) : kFatal;
      out.deadlock = r.r && isDeadlock(PQresultErrorField(r.r, PG_DIAG_SQLSTATE));
      out.message = r.r ? errorText(r.r) : PQerrorMessage(c_);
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
  std::vector<Sent> sent_;  // bulk batches sent and not yet answered, oldest first
  std::vector<std::string> referring_;  // the tables with foreign keys, upper case, as a load opened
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
  // A server that stops answering (a frozen machine, a cut cable) is found
  // out by the connection's keepalive instead of holding the station for
  // ever; an address that sets its own keepalive keeps it.
  const std::pair<const char*, const char*> keepalive[] = {
      {"keepalives", "1"}, {"keepalives_idle", "30"}, {"keepalives_interval", "10"}, {"keepalives_count", "3"}};
  for (const auto& [key, value] : keepalive)
    if (!hasKeyword(conninfo, key)) {
      keys.push_back(key);
      vals.push_back(value);
    }
  keys.push_back(nullptr);
  vals.push_back(nullptr);
  PGconn* c = PQconnectdbParams(keys.data(), vals.data(), 1);
  if (!c || PQstatus(c) != CONNECTION_OK) {
    const bool askedForPassword = c && PQconnectionNeedsPassword(c);
    std::string msg = c ? PQerrorMessage(c) : "out of memory";
    PQfinish(c);
    if (askedForPassword)
      throw ConnectRefusal("the database server asks for a password and none is set: set db.password in nax.conf "
                         "(or the environment variable NAX_DB_PASSWORD)",
                         "No se pudo conectar a la base de datos: el servidor pide una contraseña y no hay "
                         "ninguna. Escríbala en db.password de nax.conf (o en la variable de entorno "
                         "NAX_DB_PASSWORD)");
    throw ConnectRefusal("cannot connect to the database server: " + msg,
                       "No se pudo conectar a la base de datos: el servidor de la opción db no respondió o "
                       "rechazó la conexión");
  }
  const int lockTimeout = o.lockTimeoutMs > 0 ? o.lockTimeoutMs : 1;
  std::string setup = "SET lock_timeout = '" + std::to_string(lockTimeout) +
                      "ms'; SET statement_timeout = '" + std::to_string(std::max(0, o.statementTimeoutMs)) +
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
  // The meeting of a locking read with the reservations of other sessions
  // (runStatement): the shared lock waits, and so fails with the lock
  // timeout, only while another session holds the row's key; it is let go
  // at once.
  const std::pair<const char*, const char*> fixed[] = {
      {"nax_sp_set", "SAVEPOINT nax_sp"},
      {"nax_sp_release", "RELEASE SAVEPOINT nax_sp"},
      {"nax_meet",
       "SELECT pg_advisory_unlock_shared($1::bigint) FROM (SELECT pg_advisory_lock_shared($1::bigint) OFFSET 0) AS m"}};
  for (const auto& [name, sql] : fixed) {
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
