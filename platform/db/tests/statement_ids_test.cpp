// One statement id, one SQL text. The connection refuses a second text for
// an id only when both run in one session; this reads every source of the
// program (tests apart: each test has its own connection) and finds the
// clash before any program meets it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One declaration found in a source: `stmt("Id", "SQL" ...)` or a demo
// step's `insert("Id", "SQL" ...)`, the SQL a run of adjacent literals.
struct Declaration {
  std::string id, sql, where;
};

class Scanner {
 public:
  Scanner(const std::string& text, std::string where) : s_(text), where_(std::move(where)) {}

  std::vector<Declaration> declarations() {
    std::vector<Declaration> out;
    for (const char* call : {"stmt(", "insert("}) {
      const std::string name(call);
      for (std::size_t at = s_.find(name); at != std::string::npos; at = s_.find(name, at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(s_[at - 1])) || s_[at - 1] == '_')) continue;
        pos_ = at + name.size();
        Declaration d;
        d.where = where_;
        // An id or a text that is not a literal (a helper's parameter, a
        // built text) is not a declaration this check can compare.
        if (!literal(d.id) || !punct(',') || !literal(d.sql)) continue;
        std::string more;
        while (literal(more)) d.sql += more;
        if (!punct(',') && !punct(')')) continue;
        out.push_back(std::move(d));
      }
    }
    return out;
  }

 private:
  void skipBlank() {
    for (;;) {
      while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      if (s_.compare(pos_, 2, "//") == 0) {
        pos_ = s_.find('\n', pos_);
        if (pos_ == std::string::npos) pos_ = s_.size();
        continue;
      }
      return;
    }
  }
  bool punct(char c) {
    skipBlank();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool literal(std::string& text) {
    skipBlank();
    if (pos_ >= s_.size() || s_[pos_] != '"') return false;
    std::size_t i = pos_ + 1;
    text.clear();
    while (i < s_.size() && s_[i] != '"') {
      if (s_[i] == '\\' && i + 1 < s_.size()) text += s_[i++];
      if (s_[i] == '\n') return false;
      text += s_[i++];
    }
    if (i >= s_.size()) return false;
    pos_ = i + 1;
    return true;
  }

  const std::string& s_;
  std::string where_;
  std::size_t pos_ = 0;
};

// The ids declared with more than one text, each with its places.
std::map<std::string, std::set<std::string>> clashes(const std::vector<Declaration>& all) {
  std::map<std::string, std::map<std::string, std::set<std::string>>> texts;
  for (const Declaration& d : all) texts[d.id][d.sql].insert(d.where);
  std::map<std::string, std::set<std::string>> out;
  for (const auto& [id, bySql] : texts) {
    if (bySql.size() < 2) continue;
    for (const auto& [sql, places] : bySql) out[id].insert(places.begin(), places.end());
  }
  return out;
}

std::vector<Declaration> scan(const std::string& text, const std::string& where = "x.cpp") {
  return Scanner(text, where).declarations();
}

// The reader itself: what it takes as a declaration and what it leaves.
TEST(StatementIds, TheReaderTakesLiteralDeclarationsOnly) {
  struct Case {
    const char* source;
    std::vector<std::pair<std::string, std::string>> found;
  } cases[] = {
      {R"~(db.stmt("A:1", "SELECT a FROM T WHERE b = ?");)~", {{"A:1", "SELECT a FROM T WHERE b = ?"}}},
      // Adjacent literals are one text, across lines and comments.
      {"Default().stmt(\n  \"A:2\",\n  \"SELECT a \" // the key\n  \"FROM T\");", {{"A:2", "SELECT a FROM T"}}},
      {R"~(ctx.insert("D:1", "INSERT INTO T (a) VALUES (?)", x, y);)~", {{"D:1", "INSERT INTO T (a) VALUES (?)"}}},
      {R"~(st = c.stmt("E:1", "SELECT '\"' FROM T");)~", {{"E:1", R"~(SELECT '\"' FROM T)~"}}},
      // A helper's parameter, a built text, another function's name.
      {R"~(db.stmt(id, "SELECT 1");)~", {}},
      {R"~(db.stmt("B:1", sql);)~", {}},
      {R"~(db.stmt("B:2", "SELECT " + what);)~", {}},
      {R"~(restmt("C:1", "SELECT 1");)~", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> got;
    for (const Declaration& d : scan(c.source)) got.emplace_back(d.id, d.sql);
    EXPECT_EQ(got, c.found) << c.source;
  }
}

TEST(StatementIds, TwoTextsOfOneIdAreAClash) {
  std::vector<Declaration> all = scan(R"~(a.stmt("P:1", "SELECT a FROM T");)~", "a.cpp");
  for (auto& d : scan(R"~(b.stmt("P:1", "SELECT a FROM T");)~", "b.cpp")) all.push_back(d);
  EXPECT_TRUE(clashes(all).empty()) << "one text declared twice is one statement";
  for (auto& d : scan(R"~(c.stmt("P:1", "SELECT a, b FROM T");)~", "c.cpp")) all.push_back(d);
  const auto found = clashes(all);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.begin()->first, "P:1");
  EXPECT_EQ(found.begin()->second, (std::set<std::string>{"a.cpp", "b.cpp", "c.cpp"}));
}

TEST(StatementIds, OneIdHasOneSqlTextInTheSources) {
  const fs::path root = NAX_SOURCE_DIR;
  std::vector<Declaration> all;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& p = it->path();
    const std::string name = p.filename().string();
    if (it->is_directory()) {
      if (name == "tests" || name == "benchmarks" || name.starts_with(".") || name.starts_with("build") ||
          fs::exists(p / "CMakeCache.txt"))
        it.disable_recursion_pending();
      continue;
    }
    if (p.extension() != ".cpp" && p.extension() != ".h") continue;
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    for (auto& d : scan(text.str(), fs::relative(p, root).string())) all.push_back(std::move(d));
  }
  ASSERT_FALSE(all.empty()) << "the sources declare their statements";
  for (const auto& [id, places] : clashes(all)) {
    std::string list;
    for (const auto& p : places) list += " " + p;
    ADD_FAILURE() << "statement id " << id << " is declared with two SQL texts in:" << list;
  }
}

}  // namespace
