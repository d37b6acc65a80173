// The schema `nax-admin init` makes, kept as a golden dump per engine: a
// schema file may move to another folder (its table's home), but what the
// program's list applies, in the order of the files' names, stays the same,
// and a database made by a release is left as it is. A file that lands
// changes the dump on purpose: NAX_UPDATE_GOLDEN=1 writes it again, and the
// release list below names the files the stored databases have recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/schema.h"
#include "platform/testing/db_fixture.h"
#include "platform/testing/golden.h"

namespace {

using nax::db::Engine;
using nax::db::SchemaFile;

// Runs of blanks as one space, none at the ends: the engines keep a
// statement's text as written, and a file's layout is not its schema.
std::string oneLine(std::string_view s) {
  std::string out;
  for (char c : s) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A file's text by its name: what a stored database recorded is the name,
// and an edit of a landed file would be a schema no stored database has.
std::string fingerprint(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

class SchemaGolden_ : public nax::testing::DbTest {
 protected:
  bool withSchema() const override { return false; }

  // Every row of `sql`, its columns joined by " | ", each row a line.
  std::string rows(const std::string& id, const std::string& sql, const std::string& schemaName = "") {
    auto& st = db().stmt(id, sql);
    std::string out;
    int rc = st.tryExec();
    EXPECT_TRUE(rc == nax::db::kOk || rc == nax::db::kNoMoreRows) << sql << ": " << st.lastError();
    for (; rc == nax::db::kOk; rc = st.next()) {
      std::string line;
      for (int c = 0; c < st.columns(); ++c) line += (c ? " | " : "") + oneLine(st.text(c));
      // The test's own schema name, where the engine qualifies a name.
      for (std::size_t at; !schemaName.empty() && (at = line.find(schemaName + ".")) != std::string::npos;)
        line.erase(at, schemaName.size() + 1);
      out += line + "\n";
    }
    st.close();
    return out;
  }

  // What the database holds, normalised: on SQLite the catalogue's
  // statements; on PostgreSQL its relations, columns, constraints and
  // indexes as the catalogue describes them.
  std::string dump() {
    if (GetParam() == Engine::SQLite)
      return rows("TGS001",
                  "SELECT type, name, tbl_name, COALESCE(sql, '') FROM sqlite_master "
                  "WHERE name <> 'NAXSCHEM' AND tbl_name <> 'NAXSCHEM' ORDER BY type, name");
    const std::string schemaName = rows("TGS002", "SELECT current_schema()");
    const std::string own = schemaName.substr(0, schemaName.find('\n'));
    std::string out = "-- relations\n";
    out += rows("TGS003",
                "SELECT c.relname, c.relkind::text FROM pg_class c "
                "WHERE c.relnamespace = current_schema()::regnamespace AND c.relname NOT LIKE 'naxschem%' "
                "ORDER BY c.relname",
                own);
    out += "-- columns\n";
    out += rows("TGS004",
                "SELECT table_name, column_name, data_type, COALESCE(character_maximum_length::text, ''), "
                "COALESCE(numeric_precision::text, ''), COALESCE(numeric_scale::text, ''), is_nullable, "
                "COALESCE(column_default, ''), COALESCE(collation_name, '') "
                "FROM information_schema.columns WHERE table_schema = current_schema() AND table_name <> 'naxschem' "
                "ORDER BY table_name, ordinal_position",
                own);
    out += "-- constraints\n";
    out += rows("TGS005",
                "SELECT r.relname, k.conname, k.contype::text, pg_get_constraintdef(k.oid) "
                "FROM pg_constraint k JOIN pg_class r ON r.oid = k.conrelid "
                "WHERE k.connamespace = current_schema()::regnamespace AND r.relname <> 'naxschem' "
                "ORDER BY r.relname, k.conname",
                own);
    out += "-- indexes\n";
    out += rows("TGS006",
                "SELECT tablename, indexname, indexdef FROM pg_indexes "
                "WHERE schemaname = current_schema() AND tablename <> 'naxschem' ORDER BY tablename, indexname",
                own);
    return out;
  }

  std::string goldenFile() const {
    return std::string("tests/golden/schema_") + (GetParam() == Engine::SQLite ? "sqlite" : "postgresql") + ".txt";
  }
};

// The files the last release applied, by name and text (tests/golden/
// release_schema_files.txt): the record a stored database holds.
std::vector<std::pair<std::string, std::string>> releaseFiles() {
  std::ifstream in(nax::testing::sourceDir() + "/tests/golden/release_schema_files.txt");
  std::vector<std::pair<std::string, std::string>> out;
  std::string name, print;
  while (in >> name >> print) out.emplace_back(name, print);
  return out;
}

// Every landed file is still in the program's list with its text as it
// landed; a new one comes after with a name of its own.
TEST(SchemaFiles, EveryFileOfTheReleaseIsRegisteredUnchanged) {
  const auto release = releaseFiles();
  ASSERT_FALSE(release.empty()) << "tests/golden/release_schema_files.txt names the release's files";
  std::string now;
  for (const SchemaFile& f : nax::db::registered_schema()) now += std::string(f.name) + " " + fingerprint(f.sql) + "\n";
  std::string then;
  for (const auto& [name, print] : release) then += name + " " + print + "\n";
  std::istringstream lines(now);
  std::set<std::string> registered;
  for (std::string line; std::getline(lines, line);) registered.insert(line);
  for (const auto& [name, print] : release)
    EXPECT_TRUE(registered.count(name + " " + print))
        << name << " is gone or was edited after it landed; a change to a landed table is a new file\n"
        << "the list now:\n"
        << now;
}

// A fresh database gets the schema of the golden dump, on each engine.
TEST_P(SchemaGolden_, AFreshInitMakesTheGoldenSchema) {
  nax::db::applySchema(db(), nax::db::registered_schema());
  EXPECT_TRUE(nax::testing::matchesGolden(dump(), goldenFile()));
}

// A database of the last release (the release's files applied and recorded)
// is changed by init only by the files that landed after the release, and
// when none did, not at all; moving a file between folders applies nothing.
TEST_P(SchemaGolden_, InitLeavesADatabaseOfTheLastReleaseAsItIs) {
  const auto release = releaseFiles();
  std::set<std::string> released;
  for (const auto& [name, print] : release) released.insert(name);
  std::vector<SchemaFile> old;
  for (const SchemaFile& f : nax::db::registered_schema())
    if (released.count(f.name)) old.push_back(f);
  ASSERT_EQ(nax::db::applySchema(db(), old).size(), release.size());
  const std::string before = dump();

  std::vector<std::string> landedSince;
  for (const SchemaFile& f : nax::db::registered_schema())
    if (!released.count(f.name)) landedSince.push_back(f.name);
  EXPECT_EQ(nax::db::applySchema(db(), nax::db::registered_schema()), landedSince);
  if (landedSince.empty()) {
    EXPECT_EQ(dump(), before);
  }
}

NAX_DB_TEST_SUITE(SchemaGolden_);

}  // namespace
