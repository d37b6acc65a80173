// Every folder is one layer. What a target stands on is what its CMakeLists
// says (the DEPS and PRIVATE_DEPS of nax_library, nax_tests and
// nax_benchmark); this reads every CMakeLists and every source of the tree
// and refuses what the build does not say: an include of a file whose
// library the including target does not reach, a statement that names a
// table whose schema file lies in a folder the naming library does not
// reach, a write to a table by a library that the table's room does not
// name among its writers, folders that stand on one another, and a root
// list of folders out of the order they build on each other.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/build_tree.h"

namespace {

using namespace nax::tree;

namespace fs = std::filesystem;

using FolderPair = std::pair<std::string, std::string>;

// Layer breaks being mended elsewhere, as (folder, folder it stands on).
// The layer check lets them pass, and names an entry whose folders no
// longer stand on each other, so that the list empties as the mends land.
const std::vector<FolderPair> kKnownBreaks = {};

// Tables named above their home being mended elsewhere, as (target, table),
// on the same terms.
const std::vector<FolderPair> kKnownTableBreaks = {};

// An include the including target's deps do not reach.
struct IncludeFault {
  std::string where;  // file:line
  std::string target, text;
  std::set<std::string> owners;  // empty: the file belongs to no library
  std::string message() const {
    if (owners.empty())
      return where + ": library " + target + " includes \"" + text +
             "\", which belongs to no library (a test's or a program's own file)";
    std::string names;
    for (const std::string& o : owners) names += (names.empty() ? "" : " or ") + o;
    return where + ": " + target + " includes \"" + text + "\" of " + names + ", which its deps do not reach";
  }
};

// Every include of every target's files against what the target reaches.
// A library's files are read in its own name (its sources, and the headers
// it holds, whoever includes them); a test's or a program's own headers in
// the name of each target that includes them.
std::vector<IncludeFault> includeFaults(Tree& tree) {
  std::vector<IncludeFault> out;
  std::set<std::string> told;
  for (const auto& [name, target] : tree.targets()) {
    std::vector<std::string> todo = target.sources;
    if (target.library)
      for (const std::string& f : tree.filesOf(name)) todo.push_back(f);
    std::set<std::string> read;
    while (!todo.empty()) {
      const std::string file = todo.back();
      todo.pop_back();
      if (!read.insert(file).second) continue;
      for (const Include& inc : tree.includes(file)) {
        const std::set<std::string> owners = tree.owners(inc.file);
        const std::set<std::string>& reach = tree.reach(name);
        bool reached = false;
        for (const std::string& o : owners) reached = reached || reach.count(o);
        if (owners.empty() && !target.library) todo.push_back(inc.file);
        if (reached || (owners.empty() && !target.library)) continue;
        IncludeFault fault{file + ":" + std::to_string(inc.line), name, inc.text, owners};
        if (told.insert(fault.message()).second) out.push_back(std::move(fault));
      }
    }
  }
  return out;
}

// What the SQL of a statement names. The program's SQL is text in string
// literals (adjacent literals are one text, as the compiler joins them);
// a table is named where SQL puts one: after FROM (each name of its comma
// list), JOIN, INTO, UPDATE and TABLE, and the ON of CREATE INDEX. Only
// the tables the schema files make count, so a word of a message that
// happens to follow "from" names nothing.
std::vector<std::string> sqlWords(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (wordChar(c)) {
      std::size_t j = i;
      std::string w;
      while (j < text.size() && wordChar(text[j]))
        w += static_cast<char>(std::toupper(static_cast<unsigned char>(text[j++])));
      out.push_back(std::move(w));
      i = j;
    } else if (c == '\'') {  // a value, never a name
      const std::size_t end = text.find('\'', i + 1);
      out.emplace_back("'");
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      const std::size_t end = text.find('\n', i);
      i = end == std::string::npos ? text.size() : end;
    } else if (c == '"') {  // a quoted name
      const std::size_t end = text.find('"', i + 1);
      std::string w = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      for (char& ch : w) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      out.push_back(std::move(w));
      i = end == std::string::npos ? text.size() : end + 1;
    } else {
      if (!std::isspace(static_cast<unsigned char>(c))) out.emplace_back(1, c);
      ++i;
    }
  }
  return out;
}

// The name after position `i` where SQL puts a table's, past IF NOT
// EXISTS and ONLY; "" when a parenthesis (a subquery) or nothing comes.
std::string nameAfter(const std::vector<std::string>& w, std::size_t& i) {
  ++i;
  if (i + 2 < w.size() && w[i] == "IF" && w[i + 1] == "NOT" && w[i + 2] == "EXISTS") i += 3;
  else if (i + 1 < w.size() && w[i] == "IF" && w[i + 1] == "EXISTS") i += 2;
  if (i < w.size() && w[i] == "ONLY") ++i;
  if (i >= w.size() || !wordChar(w[i][0])) return "";
  return w[i];
}

std::vector<std::string> tableNames(const std::string& sql) {
  const std::vector<std::string> w = sqlWords(sql);
  std::vector<std::string> out;
  for (std::size_t k = 0; k < w.size(); ++k) {
    std::size_t i = k;
    if (w[k] == "JOIN" || w[k] == "INTO" || w[k] == "UPDATE" || w[k] == "TABLE" || w[k] == "VIEW") {
      if (std::string n = nameAfter(w, i); !n.empty()) out.push_back(n);
    } else if (w[k] == "FROM") {
      for (std::string n = nameAfter(w, i); !n.empty(); n = nameAfter(w, i)) {
        out.push_back(n);
        if (i + 1 < w.size() && w[i + 1] == "AS") ++i;
        if (i + 1 < w.size() && wordChar(w[i + 1][0])) ++i;  // an alias
        if (i + 1 >= w.size() || w[i + 1] != ",") break;
        ++i;
      }
    } else if (w[k] == "INDEX") {
      for (std::size_t j = k + 1; j < w.size() && j < k + 8; ++j)
        if (w[j] == "ON") {
          i = j;
          if (std::string n = nameAfter(w, i); !n.empty()) out.push_back(n);
          break;
        }
    }
  }
  return out;
}

// The tables a schema file makes: CREATE TABLE and CREATE VIEW.
std::vector<std::string> createdTables(const std::string& sql) {
  const std::vector<std::string> w = sqlWords(sql);
  std::vector<std::string> out;
  for (std::size_t k = 0; k + 1 < w.size(); ++k)
    if (w[k] == "CREATE" && (w[k + 1] == "TABLE" || w[k + 1] == "VIEW")) {
      std::size_t i = k + 1;
      if (std::string n = nameAfter(w, i); !n.empty()) out.push_back(n);
    }
  return out;
}

// A run of adjacent string literals of a C++ source, joined as the
// compiler joins them, with the line it starts on. Comments and character
// literals are skipped; raw strings are read whole; an escape stands for
// its character (a blank for \n and \t).
struct Literal {
  int line = 0;
  std::string text;
};

std::vector<Literal> literals(const std::string& s) {
  std::vector<Literal> out;
  bool joining = false;
  int line = 1;
  auto countLines = [&](std::size_t from, std::size_t to) {
    line += static_cast<int>(std::count(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(to), '\n'));
  };
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      i = std::min(s.find('\n', i), s.size());
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const std::size_t end = std::min(s.find("*/", i + 2), s.size());
      countLines(i, end);
      i = std::min(end + 2, s.size());
    } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1])))) {
      std::size_t j = i + 1;
      while (j < s.size() && s[j] != '\'' && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
      i = j + 1;
      joining = false;
    } else if (c == '"') {
      std::size_t start = i;
      while (start > 0 && wordChar(s[start - 1])) --start;
      const std::string prefix = s.substr(start, i - start);
      std::string text;
      const int first = line;
      if (prefix == "R" || prefix == "u8R" || prefix == "uR" || prefix == "UR" || prefix == "LR") {
        const std::size_t open = s.find('(', i);
        const std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
        const std::size_t end = std::min(s.find(close, open), s.size());
        text = s.substr(open + 1, end - open - 1);
        countLines(i, end);
        i = std::min(end + close.size(), s.size());
      } else {
        std::size_t j = i + 1;
        for (; j < s.size() && s[j] != '"' && s[j] != '\n'; ++j) {
          if (s[j] != '\\' || j + 1 >= s.size()) {
            text += s[j];
            continue;
          }
          ++j;
          text += s[j] == 'n' || s[j] == 't' || s[j] == 'r' ? ' ' : s[j];
        }
        i = j + 1;
      }
      if (joining && !out.empty()) out.back().text += text;
      else out.push_back({first, std::move(text)});
      joining = true;
    } else {
      joining = false;
      ++i;
    }
  }
  return out;
}

// The files a target's SQL is read from, as its includes are: a library's
// sources and the headers it holds; a test's or a program's own sources
// and the headers of its own that they include.
std::vector<std::string> filesReadFor(Tree& tree, const std::string& name, const Target& target) {
  std::vector<std::string> todo = target.sources;
  if (target.library)
    for (const std::string& f : tree.filesOf(name)) todo.push_back(f);
  std::set<std::string> read;
  std::vector<std::string> out;
  while (!todo.empty()) {
    const std::string file = todo.back();
    todo.pop_back();
    if (!read.insert(file).second) continue;
    out.push_back(file);
    if (target.library) continue;
    for (const Include& inc : tree.includes(file))
      if (tree.owners(inc.file).empty()) todo.push_back(inc.file);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Each table with the schema file that makes it: the first in the order
// the files apply (by name), as the engine makes it there. A file that
// makes a table again (IF NOT EXISTS) counts as one that shapes it.
std::map<std::string, std::string> tableHomes(const Tree& tree) {
  std::vector<std::string> files(tree.schemaFiles().begin(), tree.schemaFiles().end());
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    return fs::path(a).filename() < fs::path(b).filename();
  });
  std::map<std::string, std::string> homes;
  for (const std::string& f : files)
    for (const std::string& t : createdTables(tree.text(f))) homes.try_emplace(t, f);
  return homes;
}

// A statement that names a table whose schema file lies where the naming
// target does not reach.
struct TableFault {
  std::string where;  // file:line
  std::string target, table, schemaFile;
  std::string message() const {
    return where + ": " + target + " names " + table + ", made in " + schemaFile +
           ", which lies in no folder its deps reach";
  }
};

// Where each target names each table, with the file and line.
struct TableUse {
  std::string target, table, where;
};

std::vector<TableUse> tableUses(Tree& tree, const std::map<std::string, std::string>& homes) {
  std::vector<TableUse> out;
  for (const auto& [name, target] : tree.targets())
    for (const std::string& file : filesReadFor(tree, name, target))
      for (const Literal& l : literals(tree.text(file)))
        for (const std::string& t : tableNames(l.text))
          if (homes.count(t)) out.push_back({name, t, file + ":" + std::to_string(l.line)});
  // A schema file shapes (alters, indexes) only tables its folder reaches:
  // it counts for the first library of its folder that reaches the table,
  // or for the folder's first when none does.
  for (const std::string& f : tree.schemaFiles()) {
    const std::set<std::string> owners = tree.schemaOwners(f);
    const std::vector<std::string> made = createdTables(tree.text(f));
    for (const std::string& t : tableNames(tree.text(f))) {
      if (owners.empty() || !homes.count(t) || std::find(made.begin(), made.end(), t) != made.end()) continue;
      std::string lib = *owners.begin();
      for (const std::string& o : owners)
        for (const std::string& home : tree.schemaOwners(homes.at(t)))
          if (tree.reach(o).count(home)) lib = o;
      out.push_back({lib, t, f});
    }
  }
  return out;
}

// The member road's demo world (road/) holds one row type per table of
// the road and writes the rows for the demo steps, fixtures and tests of
// the subsystems that stand on it, below all of them: it names a table
// whose home one of the targets that link it reaches.
bool roadWorld(const Target& t) { return t.folder == "road" || t.folder.starts_with("road/"); }

// Every table a library or a program names, against what it reaches: the
// table's schema file lies in the folder of a library the target reaches
// (its own included), as an include's file must. A `_demo` or `_testing`
// library is held to its deps like any other; the road to the targets
// that link it. A test or a benchmark is not: its database holds the whole
// program's schema (the testing layer applies every registered file), and
// it seeds whatever rows its case needs. Known breaks, as (target, table),
// pass, and one no statement makes any more is named, so that the list
// empties as the mends land.
std::vector<std::string> tableFaults(Tree& tree, const std::vector<FolderPair>& known) {
  const std::map<std::string, std::string> homes = tableHomes(tree);
  std::vector<std::string> out;
  for (const std::string& f : tree.schemaFiles())
    if (tree.schemaOwners(f).empty() && !createdTables(tree.text(f)).empty())
      out.push_back(f + " lies in no library's folder, so no statement reaches its tables");
  auto reaches = [&](const std::string& target, const std::set<std::string>& owners) {
    const std::set<std::string>& reach = tree.reach(target);
    return std::any_of(owners.begin(), owners.end(), [&](const std::string& o) { return reach.count(o) > 0; });
  };
  std::set<FolderPair> seen;
  std::set<std::string> told;
  for (const TableUse& u : tableUses(tree, homes)) {
    const Target& target = tree.targets().at(u.target);
    if (!target.library && !target.program) continue;
    seen.insert({u.target, u.table});
    const std::string& file = homes.at(u.table);
    const std::set<std::string> owners = tree.schemaOwners(file);
    bool reached = reaches(u.target, owners);
    if (!reached && roadWorld(target))
      for (const auto& [name, t] : tree.targets())
        if (!roadWorld(t) && tree.reach(name).count(u.target) && reaches(name, owners)) {
          reached = true;
          break;
        }
    if (reached || std::find(known.begin(), known.end(), FolderPair{u.target, u.table}) != known.end()) continue;
    const std::string m = TableFault{u.where, u.target, u.table, file}.message();
    if (told.insert(m).second) out.push_back(m);
  }
  for (const FolderPair& k : known)
    if (!seen.count(k)) out.push_back("known break " + k.first + " on " + k.second + " is mended: take it off the list");
  return out;
}

// Who stands on whom, between the folders of the root list, with one
// library of each side that says so.
struct Edge {
  std::string from, to, fromLibrary, toLibrary;
};

std::vector<Edge> folderEdges(Tree& tree) {
  std::map<FolderPair, Edge> edges;
  for (const auto& [name, t] : tree.targets()) {
    const std::string from = tree.listedFolder(t.folder);
    if (!t.library || from.empty()) continue;
    std::vector<std::string> deps = t.deps;
    deps.insert(deps.end(), t.privateDeps.begin(), t.privateDeps.end());
    for (const std::string& d : deps) {
      auto dep = tree.targets().find(d);
      if (dep == tree.targets().end() || !dep->second.library) continue;
      const std::string to = tree.listedFolder(dep->second.folder);
      if (!to.empty() && to != from) edges.try_emplace({from, to}, Edge{from, to, name, d});
    }
  }
  std::vector<Edge> out;
  for (auto& [pair, e] : edges) out.push_back(std::move(e));
  return out;
}

std::string groupOf(const std::string& folder) { return folder.substr(0, folder.find('/')); }

std::string edgeText(const Edge& e) {
  return e.from + " on " + e.to + " (" + e.fromLibrary + " links " + e.toLibrary + ")";
}

// The folders of one group that stand on one another, and the groups (sales,
// purchases, ...: a folder's first name) that do; each named with the edges
// that close the circle. A known break is left out, and named when no
// library stands on it any more.
std::vector<std::string> layerFaults(Tree& tree, const std::vector<FolderPair>& known) {
  const std::vector<Edge> all = folderEdges(tree);
  std::vector<std::string> out;
  std::vector<Edge> edges;
  std::set<FolderPair> present;
  for (const Edge& e : all) present.insert({e.from, e.to});
  for (const FolderPair& k : known)
    if (!present.count(k))
      out.push_back("known break " + k.first + " -> " + k.second + " is mended: take it off the list");
  for (const Edge& e : all)
    if (std::find(known.begin(), known.end(), FolderPair{e.from, e.to}) == known.end()) edges.push_back(e);

  // Circles among the nodes that `node` maps the folders to.
  auto circles = [&](const std::function<std::string(const std::string&)>& node, bool withinOneGroup) {
    std::map<std::string, std::set<std::string>> next;
    for (const Edge& e : edges)
      if (node(e.from) != node(e.to) && (!withinOneGroup || groupOf(e.from) == groupOf(e.to)))
        next[node(e.from)].insert(node(e.to));
    auto reaches = [&](const std::string& a, const std::string& b) {
      std::set<std::string> seen;
      std::vector<std::string> todo{a};
      while (!todo.empty()) {
        const std::string n = todo.back();
        todo.pop_back();
        if (n == b) return true;
        if (seen.insert(n).second) todo.insert(todo.end(), next[n].begin(), next[n].end());
      }
      return false;
    };
    // Each circle once, as the set of its nodes with the edges inside it.
    std::map<std::set<std::string>, std::vector<std::string>> found;
    for (const auto& [a, unusedA] : next) {
      std::set<std::string> circle{a};
      for (const auto& [b, unusedB] : next)
        if (b != a && reaches(a, b) && reaches(b, a)) circle.insert(b);
      if (circle.size() < 2 || found.count(circle)) continue;
      std::vector<std::string>& text = found[circle];
      for (const Edge& e : edges)
        if (node(e.from) != node(e.to) && circle.count(node(e.from)) && circle.count(node(e.to)) &&
            (!withinOneGroup || groupOf(e.from) == groupOf(e.to)))
          text.push_back(edgeText(e));
    }
    for (const auto& [circle, text] : found) {
      std::string names, why;
      for (const std::string& n : circle) names += (names.empty() ? "" : ", ") + n;
      for (const std::string& t : text) why += (why.empty() ? "" : "; ") + t;
      out.push_back(names + " stand on one another, so they are not one layer each: " + why);
    }
  };
  circles([](const std::string& f) { return f; }, true);
  circles(groupOf, false);
  return out;
}

// The root CMakeLists.txt adds the folders in the order they build on each
// other: every folder after the folders it stands on.
std::vector<std::string> orderFaults(Tree& tree) {
  std::map<std::string, std::size_t> position;
  for (std::size_t i = 0; i < tree.rootOrder().size(); ++i) position.try_emplace(tree.rootOrder()[i], i);
  std::vector<std::string> out;
  for (const Edge& e : folderEdges(tree))
    if (position[e.to] > position[e.from])
      out.push_back("the root CMakeLists.txt adds " + e.from + " before " + e.to + ", which it stands on: " +
                    edgeText(e));
  return out;
}

// The product links no demo: no library but a test's, a demo's or the
// test support, and no program but nax-admin, reaches the demo world, as
// the linker reaches it (private deps too, on every level); and a demo step
// is registered from a `_demo` library only. Each is named with the path
// that reaches it.
std::vector<std::string> demoFaults(Tree& tree) {
  const auto& targets = tree.targets();
  std::vector<std::string> out;
  for (const auto& [folder, library] : tree.demoSteps())
    if (!library.ends_with("_demo"))
      out.push_back(folder + " registers a demo step of " + library + ", which is not a _demo library");
  for (const auto& [name, t] : targets) {
    if (t.library ? testSide(name) : !t.program || name == "nax-admin") continue;
    // Breadth first, so that the path named is a shortest one.
    std::map<std::string, std::string> from{{name, ""}};
    std::vector<std::string> todo{name};
    std::string reached;
    for (std::size_t i = 0; i < todo.size() && reached.empty(); ++i) {
      auto at = targets.find(todo[i]);
      if (at == targets.end()) continue;
      for (const auto* part : {&at->second.deps, &at->second.privateDeps})
        for (const std::string& d : *part) {
          if (!reached.empty() || !from.emplace(d, todo[i]).second) continue;
          if (demoWorld(d)) reached = d;
          else todo.push_back(d);
        }
    }
    if (reached.empty()) continue;
    std::string path = reached;
    for (std::string at = from[reached]; !at.empty(); at = from[at]) path = at + " -> " + path;
    out.push_back(name + " links the demo world: " + path);
  }
  return out;
}

// The tables a statement writes: INSERT [OR ...] INTO, REPLACE INTO,
// UPDATE [OR ...] (not a SELECT's FOR UPDATE nor an upsert's DO UPDATE),
// DELETE FROM and TRUNCATE [TABLE].
std::vector<std::string> writtenTables(const std::string& sql) {
  const std::vector<std::string> w = sqlWords(sql);
  std::vector<std::string> out;
  for (std::size_t k = 0; k < w.size(); ++k) {
    std::size_t i = k;
    if (i + 2 < w.size() && w[i + 1] == "OR" && (w[k] == "INSERT" || w[k] == "UPDATE")) i += 2;
    std::string n;
    if (w[k] == "INSERT" || (w[k] == "REPLACE" && (k == 0 || w[k - 1] != "OR"))) {
      if (i + 1 < w.size() && w[i + 1] == "INTO") n = nameAfter(w, ++i);
    } else if (w[k] == "DELETE") {
      if (i + 1 < w.size() && w[i + 1] == "FROM") n = nameAfter(w, ++i);
    } else if (w[k] == "UPDATE") {
      if (k == 0 || (w[k - 1] != "FOR" && w[k - 1] != "DO")) n = nameAfter(w, i);
    } else if (w[k] == "TRUNCATE") {
      if (i + 1 < w.size() && w[i + 1] == "TABLE") ++i;
      n = nameAfter(w, i);
    }
    if (!n.empty()) out.push_back(n);
  }
  return out;
}

// The columns a statement writes, as (table, column): an INSERT's column
// list, an UPDATE's SET list (a qualified name by its last part, a list of
// names set together from a row value), and an upsert's DO UPDATE SET,
// which writes the insert's table. A value, a subquery or an expression
// after the = names nothing.
std::vector<std::pair<std::string, std::string>> writtenColumns(const std::string& sql) {
  const std::vector<std::string> w = sqlWords(sql);
  std::vector<std::pair<std::string, std::string>> out;
  auto isName = [&](std::size_t i) { return i < w.size() && wordChar(w[i][0]); };
  std::string inserted;
  for (std::size_t k = 0; k < w.size(); ++k) {
    std::size_t i = k;
    if (w[k] == "INSERT" || (w[k] == "REPLACE" && (k == 0 || w[k - 1] != "OR"))) {
      if (i + 2 < w.size() && w[i + 1] == "OR") i += 2;
      if (i + 1 >= w.size() || w[i + 1] != "INTO") continue;
      const std::string table = nameAfter(w, ++i);
      if (table.empty()) continue;
      inserted = table;
      if (i + 1 >= w.size() || w[i + 1] != "(") continue;
      for (i += 2; i < w.size() && w[i] != ")"; ++i)
        if (isName(i)) out.emplace_back(table, w[i]);
      continue;
    }
    if (w[k] != "UPDATE") continue;
    std::string table;
    if (k > 0 && w[k - 1] == "DO") {
      table = inserted;
    } else if (k > 0 && w[k - 1] == "FOR") {
      continue;
    } else {
      if (i + 2 < w.size() && w[i + 1] == "OR") i += 2;
      table = nameAfter(w, i);
      if (i + 1 < w.size() && w[i + 1] == "AS") ++i;
      if (isName(i + 1) && w[i + 1] != "SET") ++i;  // an alias
    }
    if (table.empty() || i + 1 >= w.size() || w[i + 1] != "SET") continue;
    // Each assignment: a name (or a parenthesised list of names), "=", and
    // an expression up to a comma at its own depth or the clause's end.
    for (i += 2; i < w.size();) {
      if (w[i] == "(") {
        for (++i; i < w.size() && w[i] != ")"; ++i)
          if (isName(i) && (i + 1 >= w.size() || w[i + 1] != ".")) out.emplace_back(table, w[i]);
        ++i;
      } else {
        while (i + 2 < w.size() && isName(i) && w[i + 1] == ".") i += 2;
        if (isName(i)) out.emplace_back(table, w[i]);
        ++i;
      }
      int depth = 0;
      for (; i < w.size(); ++i) {
        if (w[i] == "(") ++depth;
        else if (w[i] == ")") --depth;
        if (depth < 0) break;
        if (depth == 0 && (w[i] == "," || w[i] == "WHERE" || w[i] == "FROM" || w[i] == "RETURNING" || w[i] == ";"))
          break;
      }
      if (i >= w.size() || w[i] != ",") break;
      ++i;
    }
  }
  return out;
}

// The heading of a room's README.md under which it names its writers.
const std::string kWritersHeading = "## Who writes its tables";

// The writers a room's README.md names, table by table: under
// kWritersHeading, one item per table, "- `TABLE`: `nax_a`, `nax_b`." (or
// "none" when no library of the program writes it), continued on indented
// lines. A table the README does not list is absent.
std::map<std::string, std::set<std::string>> namedWriters(const std::string& readme) {
  std::map<std::string, std::set<std::string>> out;
  std::istringstream in(readme);
  std::string line, table;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.starts_with("## ")) {
      inside = line == kWritersHeading;
      table.clear();
      continue;
    }
    if (!inside) continue;
    std::size_t from = 0;
    if (line.starts_with("- `")) {
      const std::size_t end = line.find('`', 3);
      if (end == std::string::npos) continue;
      table = line.substr(3, end - 3);
      out[table];
      from = end + 1;
    } else if (!line.starts_with("  ")) {
      table.clear();
    }
    if (table.empty()) continue;
    for (std::size_t open = line.find('`', from); open != std::string::npos; open = line.find('`', open)) {
      const std::size_t close = line.find('`', open + 1);
      if (close == std::string::npos) break;
      out[table].insert(line.substr(open + 1, close - open - 1));
      open = close + 1;
    }
  }
  return out;
}

// A column a room names writers of apart from its table's ("`DOCUME.DocuStatus`"),
// as TABLE.COLUMN in capitals; "" for a table's entry.
std::string columnKey(const std::string& entry) {
  const std::size_t dot = entry.find('.');
  if (dot == std::string::npos) return "";
  std::string key = entry;
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// Every table has a room that names who writes it, and only they do: the
// room is the folder beside the schema/ folder its file lies in, a folder
// with a library of its own (a shelf of schema files that every library
// reaches tells nobody who owns them), and the room's README.md names, for
// each table it makes, the libraries of the program that may insert,
// update or delete its rows. A library or a program that writes a table
// without being named is refused, and so is a name that writes nothing
// there, so that the lists stay true. A room may name, as TABLE.COLUMN,
// the only writers of a column among its table's (a document's status):
// a statement of any other library that sets it (its UPDATE's SET list,
// its INSERT's column list) is refused. The test side (the demo world and
// the `_testing` libraries) seeds rows for the demo and the cases, as a
// test does, and is held to the reach of its statements only.
std::vector<std::string> writerFaults(Tree& tree) {
  const std::map<std::string, std::string> homes = tableHomes(tree);
  std::vector<std::string> out;
  std::map<std::string, std::map<std::string, std::set<std::string>>> writersOf;  // room -> table -> writers
  std::map<std::string, std::pair<std::string, std::set<std::string>>> columnWriters;  // key -> (room, writers)
  std::set<std::string> shelves;
  for (const auto& [table, file] : homes) {
    const std::string room = tree.roomOf(file);
    if (room.empty()) {
      if (shelves.insert(file).second)
        out.push_back(file + " lies on a shelf beside no library of its own, so no room owns its tables");
      continue;
    }
    if (!writersOf.count(room)) writersOf[room] = namedWriters(tree.text(room + "/README.md"));
    if (!writersOf[room].count(table))
      out.push_back(room + "/README.md names no writers of " + table + " (\"" + kWritersHeading + "\")");
  }
  for (const auto& [room, tables] : writersOf)
    for (const auto& [table, writers] : tables) {
      if (const std::string key = columnKey(table); !key.empty()) {
        const std::string of = key.substr(0, key.find('.')), column = key.substr(key.find('.') + 1);
        bool made = false;
        for (const std::string& f : tree.schemaFiles()) {
          const std::vector<std::string> words = sqlWords(tree.text(f));
          const std::vector<std::string> named = tableNames(tree.text(f));
          made = made || (std::find(named.begin(), named.end(), of) != named.end() &&
                          std::find(words.begin(), words.end(), column) != words.end());
        }
        if (!homes.count(of) || tree.roomOf(homes.at(of)) != room || !made)
          out.push_back(room + "/README.md names writers of " + table + ", a column its schema files do not make");
        columnWriters[key] = {room, writers};
      } else if (!homes.count(table) || tree.roomOf(homes.at(table)) != room) {
        out.push_back(room + "/README.md names writers of " + table + ", which its schema files do not make");
      }
      for (const std::string& w : writers) {
        auto t = tree.targets().find(w);
        if (t == tree.targets().end() || !(t->second.library || t->second.program))
          out.push_back(room + "/README.md names " + w + " a writer of " + table + ", which is no library of the build");
      }
    }
  std::set<FolderPair> written;
  std::set<std::string> told;
  for (const auto& [name, target] : tree.targets()) {
    if (!(target.library || target.program) || testSide(name)) continue;
    for (const std::string& file : filesReadFor(tree, name, target))
      for (const Literal& l : literals(tree.text(file))) {
        const std::string where = file + ":" + std::to_string(l.line) + ": " + name + " writes ";
        for (const std::string& table : writtenTables(l.text)) {
          if (!homes.count(table)) continue;
          written.insert({name, table});
          const std::string room = tree.roomOf(homes.at(table));
          if (room.empty() || !writersOf[room].count(table) || writersOf[room][table].count(name)) continue;
          const std::string m =
              where + table + ", but " + room + "/README.md does not name it among the table's writers";
          if (told.insert(m).second) out.push_back(m);
        }
        for (const auto& [table, column] : writtenColumns(l.text)) {
          const std::string key = table + "." + column;
          auto c = columnWriters.find(key);
          if (c == columnWriters.end()) continue;
          written.insert({name, key});
          if (c->second.second.count(name)) continue;
          const std::string m =
              where + key + ", but " + c->second.first + "/README.md does not name it among the column's writers";
          if (told.insert(m).second) out.push_back(m);
        }
      }
  }
  for (const auto& [room, tables] : writersOf)
    for (const auto& [table, writers] : tables) {
      const std::string key = columnKey(table);
      for (const std::string& w : writers)
        if (tree.targets().count(w) && !written.count({w, key.empty() ? table : key}))
          out.push_back(room + "/README.md names " + w + " a writer of " + table + ", which none of its statements writes");
    }
  return out;
}

// A library in folder `mid` with a public and a private dep below it, one
// above it, and a test of the upper one with a fixture header of its own.
const std::map<std::string, std::string> kSmallTree = {
    {"CMakeLists.txt", "add_subdirectory(platform)\nforeach(dir\n    base mid top)  # the layers\nendforeach()\n"},
    {"base/CMakeLists.txt",
     "nax_library(nax_base SOURCES base.cpp)\nnax_library(nax_base_extra SOURCES extra.cpp DEPS nax_base)\n"},
    {"base/base.h", "#pragma once\n"},
    {"base/base.cpp", "#include \"base/base.h\"\n"},
    {"base/extra.h", "#pragma once\n#include <string>\n"},
    {"base/extra.cpp", "#include \"extra.h\"\n#include \"base/base.h\"\n"},
    {"mid/CMakeLists.txt", "nax_library(nax_mid\n  SOURCES mid.cpp\n  DEPS nax_base\n  PRIVATE_DEPS nax_base_extra)\n"},
    {"mid/mid.h", "#pragma once\n#include \"base/base.h\"\n#include \"top/top.h\"\n"},
    {"mid/mid.cpp", "#include \"mid/mid.h\"\n#include \"base/extra.h\"\n"},
    {"top/CMakeLists.txt",
     "nax_library(nax_top SOURCES top.cpp DEPS nax_mid)\n"
     "nax_tests(top_tests SOURCES tests/top_test.cpp DEPS nax_top)\n"},
    {"top/top.h", "#pragma once\n"},
    {"top/top.cpp",
     "#include \"top/top.h\"\n#include \"mid/mid.h\"\n#include \"base/base.h\"\n#include \"base/extra.h\"\n"},
    {"top/tests/fixture.h", "#pragma once\n#include \"top/top.h\"\n#include \"base/extra.h\"\n"},
    {"top/tests/top_test.cpp", "#include \"top/tests/fixture.h\"\n#include <gtest/gtest.h>\n"},
};

// A header counts for the library that holds it: mid.h's include of top.h
// is mid's fault, named once, and never top.cpp's, which includes mid.h. A
// private dep stays with the library that declares it, and a test's own
// header is read in the name of the test that includes it.
TEST(IncludeLayers, EachIncludeCountsForTheTargetThatHoldsTheFile) {
  ScratchTree scratch(kSmallTree);
  Tree tree(scratch.root());
  std::vector<std::string> found;
  for (const IncludeFault& f : includeFaults(tree)) found.push_back(f.message());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "mid/mid.h:3: nax_mid includes \"top/top.h\" of nax_top, which its deps do not reach",
                       "top/tests/fixture.h:3: top_tests includes \"base/extra.h\" of nax_base_extra, which its "
                       "deps do not reach",
                       "top/top.cpp:4: nax_top includes \"base/extra.h\" of nax_base_extra, which its deps do not "
                       "reach",
                   }));
}

// Folders that stand on one another are named with the links that close the
// circle, within a group (a/low, a/high) and between groups; a known break
// lets its circle pass until no library stands on it. The root list is
// checked against the links whichever they are.
TEST(IncludeLayers, FoldersThatStandOnOneAnotherAreNamed) {
  ScratchTree scratch({
      {"CMakeLists.txt", "foreach(dir a/low b a/high c/one c/two)\nendforeach()\n"},
      {"a/low/CMakeLists.txt", "nax_library(nax_a_low SOURCES low.cpp)\n"},
      {"b/CMakeLists.txt", "nax_library(nax_b SOURCES b.cpp DEPS nax_a_low)\n"},
      {"a/high/CMakeLists.txt", "nax_library(nax_a_high SOURCES high.cpp PRIVATE_DEPS nax_b)\n"},
      {"c/one/CMakeLists.txt", "nax_library(nax_c_one SOURCES one.cpp DEPS nax_c_two)\n"},
      {"c/two/CMakeLists.txt", "nax_library(nax_c_two SOURCES two.cpp DEPS nax_c_one)\n"},
  });
  Tree tree(scratch.root());
  EXPECT_EQ(layerFaults(tree, {}),
            (std::vector<std::string>{
                "c/one, c/two stand on one another, so they are not one layer each: "
                "c/one on c/two (nax_c_one links nax_c_two); c/two on c/one (nax_c_two links nax_c_one)",
                "a, b stand on one another, so they are not one layer each: "
                "a/high on b (nax_a_high links nax_b); b on a/low (nax_b links nax_a_low)",
            }));
  EXPECT_EQ(layerFaults(tree, {{"b", "a/low"}, {"c/two", "c/one"}, {"a/low", "b"}}),
            (std::vector<std::string>{"known break a/low -> b is mended: take it off the list"}));
  EXPECT_EQ(orderFaults(tree), (std::vector<std::string>{
                                   "the root CMakeLists.txt adds c/one before c/two, which it stands on: "
                                   "c/one on c/two (nax_c_one links nax_c_two)",
                               }));
}

Tree& sourceTree() {
  static Tree tree(NAX_SOURCE_DIR);
  return tree;
}

TEST(IncludeLayers, EveryIncludeIsReachedByTheDeps) {
  Tree& tree = sourceTree();
  ASSERT_GT(tree.targets().size(), 50u) << "the tree's CMakeLists declare its targets";
  for (const IncludeFault& f : includeFaults(tree)) ADD_FAILURE() << f.message();
}

TEST(IncludeLayers, EveryFolderIsOneLayer) {
  for (const std::string& f : layerFaults(sourceTree(), kKnownBreaks)) ADD_FAILURE() << f;
}

// Where SQL puts a table: each name of a FROM list, JOIN, INTO, UPDATE,
// TABLE and the ON of CREATE INDEX; never a value, a subquery's
// parenthesis or a column.
TEST(IncludeLayers, TheTablesOfAStatementAreTheNamesWhereSqlPutsATable) {
  struct Case {
    const char* sql;
    std::vector<std::string> tables;
  };
  for (const Case& c : std::vector<Case>{
           {"SELECT a FROM PRODUC WHERE Cod = ?", {"PRODUC"}},
           {"select p.a from produc p, subfam s where p.x = s.x", {"PRODUC", "SUBFAM"}},
           {"SELECT a FROM DOCUME AS d, DOCULI l", {"DOCUME", "DOCULI"}},
           {"SELECT a FROM DOCUME d LEFT JOIN FOLDER f ON f.x = d.x", {"DOCUME", "FOLDER"}},
           {"SELECT (SELECT MAX(a) FROM VMEMO) FROM (SELECT 1) x", {"VMEMO"}},
           {"INSERT INTO LOGIN (a) VALUES ('FROM DEUDOR')", {"LOGIN"}},
           {"UPDATE ONLY STKMOV SET a = 1", {"STKMOV"}},
           {"DELETE FROM SPED WHERE a IN (SELECT a FROM KVENTA)", {"SPED", "KVENTA"}},
           {"CREATE TABLE IF NOT EXISTS TALLES (a INTEGER)", {"TALLES"}},
           {"ALTER TABLE SUBFAM ADD SfStock CHAR(1)", {"SUBFAM"}},
           {"CREATE UNIQUE INDEX CDOCUL_PRO ON CDOCUL (Cod_prod)", {"CDOCUL"}},
           {"SELECT \"Nom\" FROM \"produc\" -- FROM LOTES\n", {"PRODUC"}},
           {"SELECT a, b FROM", {}},
       })
    EXPECT_EQ(tableNames(c.sql), c.tables) << c.sql;
  EXPECT_EQ(createdTables("CREATE TABLE A (x INTEGER);\n-- CREATE TABLE B\nCREATE VIEW V AS SELECT x FROM A;\n"
                          "CREATE INDEX A_X ON A (x); ALTER TABLE A ADD y INTEGER;"),
            (std::vector<std::string>{"A", "V"}));
}

// A source's SQL is its literals as the compiler joins them: adjacent
// literals are one text that starts on the first one's line, a raw string
// is read whole, and comments and character literals are no text.
TEST(IncludeLayers, TheSqlOfASourceIsItsJoinedLiterals) {
  const std::string source =
      "// \"FROM X\" in a comment\n"
      "auto& st = db.stmt(\"S1\", \"SELECT a \"\n"
      "                   \"FROM T\\n\" /* between */ \"WHERE b = 'x'\");\n"
      "char q = '\"'; int n = 1'000;\n"
      "auto r = R\"sql(UPDATE T\nSET a = \")\")sql\";\n";
  std::vector<std::pair<int, std::string>> found;
  for (const Literal& l : literals(source)) found.emplace_back(l.line, l.text);
  EXPECT_EQ(found, (std::vector<std::pair<int, std::string>>{
                       {2, "S1"}, {2, "SELECT a FROM T WHERE b = 'x'"}, {5, "UPDATE T\nSET a = \")\""}}));
}

// A library names the tables of its own folder and of the folders its deps
// reach; a schema file shapes only tables its folder reaches; a demo
// library is held to its deps, the road to the targets that link it, and
// a test to nothing. A known break passes until no statement makes it.
TEST(IncludeLayers, EachTableIsNamedOnlyWhereItsHomeIsReached) {
  ScratchTree scratch({
      {"CMakeLists.txt", "foreach(dir road base mid top)\nendforeach()\n"},
      {"road/CMakeLists.txt", "nax_library(nax_road SOURCES rows.cpp)\n"},
      {"road/rows.cpp", "const char* a = \"INSERT INTO MIDT (a) VALUES (?)\";\n"
                        "const char* b = \"INSERT INTO TOPT (a) VALUES (?)\";\n"},
      {"base/CMakeLists.txt", "nax_library(nax_base SOURCES base.cpp)\nnax_schema(schema/0001_base.sql)\n"},
      {"base/base.cpp", "const char* a = \"SELECT a FROM BASET\";\n"},
      {"base/schema/0001_base.sql", "CREATE TABLE BASET (a INTEGER);\n"},
      {"base/schema/0004_shape.sql", "CREATE INDEX TOPT_A ON TOPT (a);\n"},
      {"mid/CMakeLists.txt",
       "nax_library(nax_mid SOURCES mid.cpp DEPS nax_base)\n"
       "nax_library(nax_mid_demo SOURCES demo.cpp DEPS nax_mid nax_road)\n"},
      {"mid/rooms/schema/0002_mid.sql", "CREATE TABLE MIDT (a INTEGER);\n"},
      {"mid/mid.cpp",
       "// Reads the rows from TOPT. \n"
       "const char* a = \"SELECT a FROM MIDT m, \"\n  \"BASET b JOIN TOPT t ON 1 = 1\";\n"
       "const char* b = R\"(UPDATE TOPT\n SET a = 1)\";\n"
       "const char* c = \"copied from the list\";\n"},
      {"mid/demo.cpp", "const char* a = \"INSERT INTO MIDT (a) VALUES (?)\";\n"
                       "const char* b = \"DELETE FROM TOPT\";\n"},
      {"top/CMakeLists.txt",
       "nax_library(nax_top SOURCES top.cpp DEPS nax_mid)\nnax_schema(schema/0003_top.sql)\n"
       "nax_tests(top_tests SOURCES tests/top_test.cpp DEPS nax_base)\n"},
      {"top/schema/0003_top.sql", "CREATE TABLE TOPT (a INTEGER);\nALTER TABLE MIDT ADD b INTEGER;\n"},
      {"top/top.cpp", "const char* a = \"SELECT a FROM TOPT, MIDT, BASET\";\n"},
      {"top/tests/top_test.cpp", "const char* a = \"INSERT INTO TOPT (a) VALUES (1)\";\n"},
  });
  Tree tree(scratch.root());
  std::vector<std::string> found = tableFaults(tree, {});
  std::sort(found.begin(), found.end());
  const std::string above = ", made in top/schema/0003_top.sql, which lies in no folder its deps reach";
  EXPECT_EQ(found, (std::vector<std::string>{
                       "base/schema/0004_shape.sql: nax_base names TOPT" + above,
                       "mid/demo.cpp:2: nax_mid_demo names TOPT" + above,
                       "mid/mid.cpp:2: nax_mid names TOPT" + above,
                       "mid/mid.cpp:4: nax_mid names TOPT" + above,
                       "road/rows.cpp:2: nax_road names TOPT" + above,
                   }));
  found = tableFaults(tree, {{"nax_mid", "TOPT"}, {"nax_base", "MIDT"}});
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "base/schema/0004_shape.sql: nax_base names TOPT" + above,
                       "known break nax_base on MIDT is mended: take it off the list",
                       "mid/demo.cpp:2: nax_mid_demo names TOPT" + above,
                       "road/rows.cpp:2: nax_road names TOPT" + above,
                   }));
}

// A schema file is applied only when its folder's CMakeLists registers it:
// one placed without its nax_schema line, or a line left behind by a move,
// is named.
TEST(IncludeLayers, EverySchemaFileIsRegisteredWhereItLies) {
  Tree& tree = sourceTree();
  ASSERT_FALSE(tree.schemaFiles().empty());
  for (const std::string& f : tree.schemaFiles())
    EXPECT_TRUE(tree.registeredSchema().count(f)) << f << " is registered by no nax_schema of the CMakeLists around it";
  for (const std::string& f : tree.registeredSchema())
    EXPECT_TRUE(tree.schemaFiles().count(f)) << f << " is registered, but no such file lies there";
}

TEST(IncludeLayers, EveryStatementNamesOnlyTablesItsDepsReach) {
  Tree& tree = sourceTree();
  ASSERT_GT(tableHomes(tree).size(), 100u) << "the schema files make the program's tables";
  for (const std::string& f : tableFaults(tree, kKnownTableBreaks)) ADD_FAILURE() << f;
}

// A library that links the road privately hands it to whoever links the
// library; a test-side library may link it, a program may not, and a step
// registers from a _demo library.
TEST(IncludeLayers, WhatLinksTheDemoWorldIsNamedWithItsPath) {
  ScratchTree scratch({
      {"CMakeLists.txt", "foreach(dir road low mid top)\nendforeach()\n"},
      {"road/CMakeLists.txt", "nax_library(nax_road SOURCES world.cpp)\n"},
      {"low/CMakeLists.txt",
       "nax_library(nax_low SOURCES low.cpp PRIVATE_DEPS nax_road)\n"
       "nax_library(nax_low_demo SOURCES demo.cpp DEPS nax_low nax_road)\n"
       "nax_demo(ORDER 0100 FUNCTION nax::low::demo LIBRARY nax_low_demo)\n"},
      {"mid/CMakeLists.txt",
       "nax_library(nax_mid SOURCES mid.cpp DEPS nax_low)\n"
       "nax_demo(ORDER 0200 FUNCTION nax::mid::demo LIBRARY nax_mid)\n"},
      {"top/CMakeLists.txt",
       "nax_library(nax_top SOURCES top.cpp PRIVATE_DEPS nax_registry)\n"
       "add_executable(prog main.cpp)\ntarget_link_libraries(prog PRIVATE nax_mid)\n"
       "add_executable(nax-admin admin.cpp)\ntarget_link_libraries(nax-admin PRIVATE nax_registry)\n"
       "nax_tests(top_tests SOURCES tests/top_test.cpp DEPS nax_low_demo)\n"},
  });
  Tree tree(scratch.root());
  EXPECT_EQ(demoFaults(tree), (std::vector<std::string>{
                                      "mid registers a demo step of nax_mid, which is not a _demo library",
                                      "nax_low links the demo world: nax_low -> nax_road",
                                      "nax_mid links the demo world: nax_mid -> nax_low -> nax_road",
                                      "nax_top links the demo world: nax_top -> nax_registry",
                                      "prog links the demo world: prog -> nax_mid -> nax_low -> nax_road",
                                  }));
}

// The statements that write a table, and where a write is only a word:
// the FOR UPDATE of a SELECT, the DO UPDATE of an upsert.
TEST(IncludeLayers, TheTablesAStatementWritesAreThoseItInsertsUpdatesOrDeletes) {
  struct Case {
    const char* sql;
    std::vector<std::string> tables;
  };
  for (const Case& c : std::vector<Case>{
           {"INSERT INTO PRODUC (a) VALUES (?)", {"PRODUC"}},
           {"insert or replace into famili (a) values (1)", {"FAMILI"}},
           {"REPLACE INTO SUBFAM (a) VALUES (1)", {"SUBFAM"}},
           {"UPDATE DOCUME SET a = (SELECT b FROM DOCULI)", {"DOCUME"}},
           {"UPDATE OR IGNORE ONLY CDOCUM SET a = 1", {"CDOCUM"}},
           {"DELETE FROM VENCIM WHERE a IN (SELECT a FROM DOCUME)", {"VENCIM"}},
           {"TRUNCATE TABLE KVENTA", {"KVENTA"}},
           {"SELECT a FROM LOGIN WHERE b = 'UPDATE X' FOR UPDATE", {}},
           {"INSERT INTO SPED (a) VALUES (1) ON CONFLICT (a) DO UPDATE SET a = 2", {"SPED"}},
           {"SELECT a FROM PRODUC", {}},
       })
    EXPECT_EQ(writtenTables(c.sql), c.tables) << c.sql;
  // The columns: an INSERT's list, an UPDATE's SET list however its values
  // are written, an upsert's DO UPDATE SET on the insert's table.
  using Columns = std::vector<std::pair<std::string, std::string>>;
  struct ColumnCase {
    const char* sql;
    Columns columns;
  };
  for (const ColumnCase& c : std::vector<ColumnCase>{
           {"INSERT INTO CDOCUM (CDocuTip, CDocuStatu) VALUES (?, 2)",
            {{"CDOCUM", "CDOCUTIP"}, {"CDOCUM", "CDOCUSTATU"}}},
           {"UPDATE DOCUME SET DocuPend = 0, DocuStatus = ? WHERE DocuStatus < 0",
            {{"DOCUME", "DOCUPEND"}, {"DOCUME", "DOCUSTATUS"}}},
           {"UPDATE CDOCUM H SET H.CDocuFlag = (SELECT MAX(a) FROM X WHERE b = 1), CDocuVale = COALESCE(?, 'a, b')",
            {{"CDOCUM", "CDOCUFLAG"}, {"CDOCUM", "CDOCUVALE"}}},
           {"UPDATE OR IGNORE DOCUME SET (DocuStatus, DocuPend) = (SELECT 1, 2) FROM DOCULI",
            {{"DOCUME", "DOCUSTATUS"}, {"DOCUME", "DOCUPEND"}}},
           {"INSERT INTO SPED (a) VALUES (1) ON CONFLICT (a) DO UPDATE SET b = 2", {{"SPED", "A"}, {"SPED", "B"}}},
           {"SELECT DocuStatus FROM DOCUME WHERE DocuStatus = 0 FOR UPDATE", {}},
       })
    EXPECT_EQ(writtenColumns(c.sql), c.columns) << c.sql;
  EXPECT_EQ(namedWriters("# x\n## Who writes its tables\n\n- `A`: `nax_a`, `nax_b`,\n  `nax_c`.\n- `B`: none.\n"
                         "Text `nax_d`.\n## Other\n- `C`: `nax_e`.\n"),
            (std::map<std::string, std::set<std::string>>{{"A", {"nax_a", "nax_b", "nax_c"}}, {"B", {}}}));
}

// Only the writers a table's room names write it; a test and the test side
// seed rows freely. A table put back on a shelf that every library reaches
// (a schema folder beside no library of its own) has no room and is named,
// as are a table its room forgets and a writer that writes nothing there.
TEST(IncludeLayers, EachTableIsWrittenOnlyByTheWritersItsRoomNames) {
  const std::string heading = kWritersHeading + "\n";
  ScratchTree scratch({
      {"CMakeLists.txt", "foreach(dir common room top)\nendforeach()\n"},
      {"common/CMakeLists.txt",
       "nax_library(nax_common SOURCES common.cpp)\nnax_schema(tables/schema/0002_shelf.sql)\n"},
      {"common/common.cpp", "const char* a = \"UPDATE SHELFT SET a = 1\";\n"},
      {"common/tables/schema/0002_shelf.sql", "CREATE TABLE SHELFT (a INTEGER);\n"},
      {"room/CMakeLists.txt",
       "nax_library(nax_room SOURCES room.cpp DEPS nax_common)\nnax_schema(schema/0001_room.sql)\n"
       "nax_library(nax_room_demo SOURCES demo.cpp DEPS nax_room)\n"
       "nax_library(nax_room_testing SOURCES testing.cpp DEPS nax_room)\n"},
      {"room/README.md", "# room\n\n" + heading + "\n- `ROOMT`: `nax_room`,\n  `nax_top`.\n- `OTHERT`: none.\n"},
      {"room/schema/0001_room.sql", "CREATE TABLE ROOMT (a INTEGER);\nCREATE TABLE OTHERT (a INTEGER);\n"
                                     "CREATE TABLE LOSTT (a INTEGER);\n"},
      {"room/room.cpp", "const char* a = \"INSERT INTO ROOMT (a) VALUES (?)\";\n"},
      {"room/demo.cpp", "const char* a = \"INSERT INTO OTHERT (a) VALUES (1)\";\n"},
      {"room/testing.cpp", "const char* a = \"DELETE FROM ROOMT\";\n"},
      {"top/CMakeLists.txt",
       "nax_library(nax_top SOURCES top.cpp DEPS nax_room)\n"
       "nax_tests(top_tests SOURCES tests/top_test.cpp DEPS nax_top)\n"},
      {"top/top.cpp", "const char* a = \"SELECT a FROM ROOMT\";\n"
                      "const char* b = \"UPDATE OTHERT SET a = 1\";\n"},
      {"top/tests/top_test.cpp", "const char* a = \"INSERT INTO OTHERT (a) VALUES (1)\";\n"},
  });
  Tree tree(scratch.root());
  std::vector<std::string> found = writerFaults(tree);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "common/tables/schema/0002_shelf.sql lies on a shelf beside no library of its own, so no "
                       "room owns its tables",
                       "room/README.md names nax_top a writer of ROOMT, which none of its statements writes",
                       "room/README.md names no writers of LOSTT (\"" + kWritersHeading + "\")",
                       "top/top.cpp:2: nax_top writes OTHERT, but room/README.md does not name it among the "
                       "table's writers",
                   }));
}

// A column its room names apart (a document's status) is written only by
// the writers named for it, whether it is set or inserted, and however the
// statement spells it; its table's other columns stay open to the table's
// writers. A column entry of a column no schema file makes, and a column
// writer that never sets it, are named.
TEST(IncludeLayers, AColumnItsRoomNamesApartIsWrittenOnlyByItsWriters) {
  const std::string heading = kWritersHeading + "\n";
  ScratchTree scratch({
      {"CMakeLists.txt", "foreach(dir room side)\nendforeach()\n"},
      {"room/CMakeLists.txt", "nax_library(nax_room SOURCES room.cpp)\nnax_schema(schema/0001_room.sql)\n"},
      {"room/README.md", "# room\n\n" + heading + "\n- `DOC`: `nax_room`, `nax_side`.\n- `DOC.Status`: `nax_room`.\n"
                         "- `DOC.Gone`: `nax_room`.\n"},
      {"room/schema/0001_room.sql",
       "CREATE TABLE DOC (Id INTEGER, Total INTEGER);\nALTER TABLE DOC ADD Status INTEGER;\n"},
      {"room/room.cpp", "const char* a = \"UPDATE DOC SET Status = ? WHERE Id = ?\";\n"},
      {"side/CMakeLists.txt", "nax_library(nax_side SOURCES side.cpp DEPS nax_room)\n"},
      {"side/side.cpp",
       "const char* a = \"UPDATE DOC SET Total = 0 WHERE Status < 0\";\n"
       "const char* b = \"UPDATE doc d SET d.status = 2, Total = 0\";\n"
       "const char* c = \"INSERT INTO DOC (Id, STATUS) VALUES (?, 0)\";\n"},
  });
  Tree tree(scratch.root());
  std::vector<std::string> found = writerFaults(tree);
  std::sort(found.begin(), found.end());
  const std::string notNamed = ", but room/README.md does not name it among the column's writers";
  EXPECT_EQ(found, (std::vector<std::string>{
                       "room/README.md names nax_room a writer of DOC.Gone, which none of its statements writes",
                       "room/README.md names writers of DOC.Gone, a column its schema files do not make",
                       "side/side.cpp:2: nax_side writes DOC.STATUS" + notNamed,
                       "side/side.cpp:3: nax_side writes DOC.STATUS" + notNamed,
                   }));
}

TEST(IncludeLayers, EveryTableIsWrittenOnlyByTheWritersItsRoomNames) {
  Tree& tree = sourceTree();
  ASSERT_GT(tableHomes(tree).size(), 100u) << "the schema files make the program's tables";
  for (const std::string& f : writerFaults(tree)) ADD_FAILURE() << f;
}

TEST(IncludeLayers, NoProductionTargetLinksTheDemoWorld) {
  Tree& tree = sourceTree();
  ASSERT_FALSE(tree.demoSteps().empty()) << "the tree's CMakeLists register demo steps";
  for (const std::string& f : demoFaults(tree)) ADD_FAILURE() << f;
}

TEST(IncludeLayers, TheRootListsTheFoldersInTheOrderTheyBuildOnEachOther) {
  Tree& tree = sourceTree();
  ASSERT_GT(tree.rootOrder().size(), 10u) << "the root CMakeLists.txt lists the folders";
  for (const std::string& f : orderFaults(tree)) ADD_FAILURE() << f;
}

}  // namespace
