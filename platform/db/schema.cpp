/*
 * Brings a database's tables up to date by running the schema files whose names the table NAXSCHEM
 * does not hold yet. Each pending file is cut into single statements, translated for the
 * connection's engine and run in a transaction of its own, its register row written last. A
 * failure ends the run with an exception; files committed before it stay applied, so the next run
 * resumes at the failed one. Ask holdsOtherProgramsTables() before applySchema(), which creates
 * NAXSCHEM first and so turns its answer to false.
 */
#include "platform/db/schema.h"

#include "platform/db/dialect.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

namespace nax::db {

std::vector<std::string> splitStatements(const std::string& sql) {
  std::vector<std::string> out;
  std::string cur;
  size_t i = 0;
  auto flush = [&] {
    // A piece of nothing but blanks, as after a final semicolon, yields no statement.
    size_t a = cur.find_first_not_of(" \t\r\n");
    if (a != std::string::npos) out.push_back(cur.substr(a));
    cur.clear();
  };
  while (i < sql.size()) {
    char c = sql[i];
    if (c == '\'' || c == '"') {
      // A doubled quote needs no case of its own: 'it''s' is read as two quoted runs side by side
      // and copied unchanged. Without a closing quote, j stops at the end and the rest of the text
      // is taken.
      size_t j = i + 1;
      while (j < sql.size() && sql[j] != c) ++j;
      cur.append(sql, i, j + 1 - i);
      i = j + 1;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      while (i < sql.size() && sql[i] != '\n') ++i;
    } else if (c == ';') {
      flush();
      ++i;
    } else {
      cur.push_back(c);
      ++i;
    }
  }
  // The last statement may lack its semicolon.
  flush();
  return out;
}

namespace {

// DDL takes catalogue locks that other sessions may hold for a moment.
struct LockWait {
  // Tied to the scope, so that an exception from applySchema() also puts the connection back to
  // not waiting.
  explicit LockWait(Connection& c) : db(c) { db.waitForLocks(true); }
  ~LockWait() { db.waitForLocks(false); }
  Connection& db;
};

}  // namespace

bool holdsOtherProgramsTables(Connection& db) {
  Statement& q = db.stmt("NAXS000", db.engine() == Engine::SQLite
                                        ? "SELECT name FROM sqlite_master WHERE type = 'table'"
                                        : "SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                          "current_schema()");
  bool tables = false, register_ = false;
  for (int rc = q.tryExec(); rc == kOk; rc = q.next()) {
    std::string name = q.s(0);
    // PostgreSQL folds unquoted names to lower case, so the register is listed there as
    // "naxschem".
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    tables = true;
    register_ = register_ || name == "NAXSCHEM";
  }
  q.close();
  return tables && !register_;
}

std::vector<std::string> applySchema(Connection& db, const std::vector<SchemaFile>& files,
                                     const std::function<void(const std::string&)>& progress) {
  LockWait wait(db);
  std::string msg;
  if (db.execDirect("CREATE TABLE IF NOT EXISTS NAXSCHEM (SchFile CHAR(60) NOT NULL PRIMARY KEY, "
                   "SchFecha CHAR(19))",
                   msg) != kOk)
    throw std::runtime_error("cannot create the schema register: " + msg);

  std::set<std::string> applied;
  Statement& q = db.stmt("NAXS001", "SELECT SchFile FROM NAXSCHEM");
  for (int rc = q.tryExec(); rc == kOk; rc = q.next()) applied.insert(q.s(0));
  q.close();

  std::vector<SchemaFile> ordered(files);
  // One side is made a std::string so that the characters are compared, not the pointers;
  // "0009_b.sql" comes before "0010_a.sql".
  std::sort(ordered.begin(), ordered.end(),
            [](const SchemaFile& a, const SchemaFile& b) { return std::string(a.name) < b.name; });

  std::vector<std::string> done;
  for (const auto& f : ordered) {
    if (applied.count(f.name)) continue;
    if (progress) progress(f.name);
    if (db.begin() != kOk) throw std::runtime_error(std::string(f.name) + ": cannot begin");
    for (const auto& st : splitStatements(f.sql)) {
      if (db.execDirect(translateDdl(st, db.engine()), msg) != kOk) {
        db.rollback();
        throw std::runtime_error(std::string(f.name) + ": " + msg + "\n" + st);
      }
    }
    // In the same transaction as the file's DDL: a file is never recorded without its tables, nor
    // its tables kept without the record.
    Statement& ins = db.stmt("NAXS002", "INSERT INTO NAXSCHEM (SchFile, SchFecha) VALUES (?, ?)");
    if (int rc = ins.tryExec(std::string(f.name), Clock::now().sql()); rc != kOk) {
      std::string why = ins.lastError();
      db.rollback();
      throw std::runtime_error(std::string(f.name) + ": " + why);
    }
    if (int rc = db.commit(); rc != kOk)
      throw std::runtime_error(std::string(f.name) + ": commit failed (" + std::to_string(rc) + ")");
    done.push_back(f.name);
  }
  return done;
}

}  // namespace nax::db
