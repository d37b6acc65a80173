// The door signs say what the build does. Each folder's README.md says what
// its libraries stand on ("`nax_x` stands on `nax_a`, `nax_b` and `nax_c`;
// `nax_x_screens` on ..."), and docs/platform.md's layer table says which
// folders each folder stands on: both are read here against the DEPS the
// CMakeLists give, so that a dependency added or dropped without its sign
// fails here, with the README and the names that differ.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/build_tree.h"

namespace {

using namespace nax::tree;

// One claim of a README: `subject` stands on the libraries `deps`.
struct Claim {
  std::string subject;
  std::set<std::string> deps;
};

// The libraries the program is built of: what the demo world and the test
// support add (demo steps, the road, `_testing` libraries) is left out of
// the signs, which tell what the program stands on.
bool programLibrary(const std::string& name, const Target& t) { return t.library && !testSide(name); }

// The README's prose as sentences: lines joined, each sentence ending at a
// full stop outside backquotes and parentheses, headings and list items
// apart. Code blocks are left out.
std::vector<std::string> sentences(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false, code = false;
  int depth = 0;
  auto end = [&] {
    if (current.find_first_not_of(' ') != std::string::npos) out.push_back(current);
    current.clear();
    quoted = false;
    depth = 0;
  };
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("```")) {
      end();
      code = !code;
      continue;
    }
    if (code) continue;
    if (line.empty() || line.starts_with("#") || line.starts_with("- ") || line.starts_with("|")) end();
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '`') quoted = !quoted;
      if (!quoted && c == '(') ++depth;
      if (!quoted && c == ')' && depth > 0) --depth;
      current += c;
      if (!quoted && depth == 0 && c == '.' && (i + 1 == line.size() || line[i + 1] == ' ')) end();
    }
    current += ' ';
  }
  end();
  return out;
}

// The `nax_...` names of a text, those in parentheses left out (they name
// what a library is used for: "`nax_costing` (`PCalc2015`, `nax_x`)").
std::vector<std::string> libraryNames(const std::string& text) {
  std::vector<std::string> out;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c != '`') continue;
    const std::size_t close = text.find('`', i + 1);
    if (close == std::string::npos) break;
    const std::string name = text.substr(i + 1, close - i - 1);
    if (depth == 0 && name.starts_with("nax_")) out.push_back(name);
    i = close;
  }
  return out;
}

// The claims of a README: each clause (a sentence split at its semicolons)
// of a sentence that says "stands on", whose subject is one library in
// backquotes or "It" (the folder's own library, `own`), followed by "stands
// on" or, after a semicolon, by "on".
std::vector<Claim> claims(const std::string& readme, const std::string& own) {
  std::vector<Claim> out;
  for (const std::string& s : sentences(readme)) {
    if (s.find(" stands on ") == std::string::npos) continue;
    std::vector<std::string> clauses{""};
    bool quoted = false;
    int depth = 0;
    for (const char c : s) {
      if (c == '`') quoted = !quoted;
      if (!quoted && c == '(') ++depth;
      if (!quoted && c == ')' && depth > 0) --depth;
      if (!quoted && depth == 0 && c == ';') clauses.emplace_back();
      else clauses.back() += c;
    }
    for (const std::string& clause : clauses) {
      const std::size_t at = clause.find(" on ");
      if (at == std::string::npos) continue;
      std::string head = clause.substr(0, at);
      head.erase(0, head.find_first_not_of(' '));
      if (head.ends_with(" stands")) head.resize(head.size() - 7);
      std::string subject;
      if (head == "It") subject = own;
      else if (head.size() > 2 && head.front() == '`' && head.back() == '`' &&
               head.find('`', 1) == head.size() - 1 && head.starts_with("`nax_"))
        subject = head.substr(1, head.size() - 2);
      if (subject.empty()) continue;
      const std::vector<std::string> names = libraryNames(clause.substr(at + 4));
      out.push_back({subject, std::set<std::string>(names.begin(), names.end())});
    }
  }
  return out;
}

// A folder's own library: nax_ and its path with "_" for "/".
std::string ownLibrary(const std::string& folder) {
  std::string name = "nax_" + folder;
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

std::string joined(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The program libraries a target names in its DEPS and PRIVATE_DEPS.
std::set<std::string> libraryDeps(const Tree& tree, const Target& t) {
  std::set<std::string> out;
  for (const auto* part : {&t.deps, &t.privateDeps})
    for (const std::string& d : *part)
      if (auto dep = tree.targets().find(d); dep != tree.targets().end() && dep->second.library) out.insert(d);
  return out;
}

// Every README claim against the DEPS of its library, and the folder's own
// library claimed in its README.
std::vector<std::string> readmeFaults(Tree& tree) {
  std::vector<std::string> out;
  std::map<std::string, std::set<std::string>> libraries;  // folder -> its program libraries
  for (const auto& [name, t] : tree.targets())
    if (programLibrary(name, t)) libraries[t.folder].insert(name);
  for (const auto& [folder, names] : libraries) {
    const std::string readme = folder + "/README.md";
    if (!fs::exists(tree.root() / readme)) continue;
    const std::string own = ownLibrary(folder);
    std::set<std::string> told;
    for (const Claim& c : claims(tree.text(readme), own)) {
      auto t = tree.targets().find(c.subject);
      if (t == tree.targets().end() || !t->second.library || t->second.folder != folder) {
        out.push_back(readme + " says what " + c.subject + " stands on, which is no library of " + folder);
        continue;
      }
      told.insert(c.subject);
      const std::set<std::string> deps = libraryDeps(tree, t->second);
      std::set<std::string> missing, extra;
      for (const std::string& d : deps)
        if (!c.deps.count(d)) missing.insert(d);
      for (const std::string& d : c.deps)
        if (!deps.count(d)) extra.insert(d);
      if (!missing.empty())
        out.push_back(readme + ": " + c.subject + " stands on " + joined(missing) + ", which its README does not say");
      if (!extra.empty())
        out.push_back(readme + ": " + c.subject + " does not stand on " + joined(extra) + ", which its README says");
    }
    if (names.count(own) && !told.count(own))
      out.push_back(readme + " does not say what " + own + " stands on (\"`" + own + "` stands on ...\")");
  }
  return out;
}

// The folders of the root list that a folder's program libraries stand on,
// platform layers aside.
std::set<std::string> folderDeps(Tree& tree, const std::string& folder) {
  std::set<std::string> out;
  for (const auto& [name, t] : tree.targets()) {
    if (!programLibrary(name, t) || tree.listedFolder(t.folder) != folder) continue;
    for (const std::string& d : libraryDeps(tree, t)) {
      const std::string to = tree.listedFolder(tree.targets().at(d).folder);
      if (!to.empty() && to != folder && !to.starts_with("platform")) out.insert(to);
    }
  }
  return out;
}

// The rows of docs/platform.md's table of folders (the one headed "| folder
// | ... | stands on |"): "| `folder` | what | stands on |", the last cell a comma list of folders, "platform" for the
// platform alone. A name without a slash is read in the group of the name
// before it ("purchases/confirm, output") or of the row's folder where
// such a folder exists, else as it stands.
std::map<std::string, std::set<std::string>> layerTable(const std::string& doc,
                                                        const std::set<std::string>& folders) {
  std::map<std::string, std::set<std::string>> out;
  std::istringstream in(doc);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.starts_with("| folder |") && line.find("| stands on |") != std::string::npos) inside = true;
    else if (!line.starts_with("|")) inside = false;
    if (!inside || !line.starts_with("| `")) continue;
    const std::size_t close = line.find('`', 3);
    const std::size_t last = line.rfind('|', line.size() - 2);
    if (close == std::string::npos || last == std::string::npos || last <= close) continue;
    const std::string folder = line.substr(3, close - 3);
    std::set<std::string>& deps = out[folder];
    std::string group = folder.find('/') == std::string::npos ? "" : folder.substr(0, folder.find('/'));
    std::istringstream cells(line.substr(last + 1));
    std::string word;
    while (std::getline(cells, word, ',')) {
      word.erase(0, word.find_first_not_of(" |"));
      word.erase(word.find_last_not_of(" |") + 1);
      if (word.empty() || word == "platform") continue;
      if (word.find('/') != std::string::npos) group = word.substr(0, word.find('/'));
      else if (!group.empty() && folders.count(group + "/" + word)) word = group + "/" + word;
      deps.insert(word);
    }
  }
  return out;
}

// Every folder of the root list that holds a program library has its row,
// and each row names the folders it stands on, no more and no fewer.
std::vector<std::string> tableFaults(Tree& tree, const std::string& doc) {
  std::set<std::string> folders;
  for (const std::string& f : tree.rootOrder())
    if (!f.starts_with("platform") && f != "apps") folders.insert(f);
  const std::map<std::string, std::set<std::string>> rows = layerTable(doc, folders);
  std::vector<std::string> out;
  for (const std::string& folder : folders) {
    bool built = false;
    for (const auto& [name, t] : tree.targets()) built = built || (programLibrary(name, t) && t.folder == folder);
    auto row = rows.find(folder);
    if (row == rows.end()) {
      if (built) out.push_back("docs/platform.md has no row for " + folder);
      continue;
    }
    const std::set<std::string> deps = folderDeps(tree, folder);
    std::set<std::string> missing, extra;
    for (const std::string& d : deps)
      if (!row->second.count(d)) missing.insert(d);
    for (const std::string& d : row->second)
      if (!deps.count(d)) extra.insert(d);
    if (!missing.empty())
      out.push_back("docs/platform.md: " + folder + " stands on " + joined(missing) + ", which its row does not say");
    if (!extra.empty())
      out.push_back("docs/platform.md: " + folder + " does not stand on " + joined(extra) + ", which its row says");
  }
  for (const auto& [folder, deps] : rows)
    if (!folders.count(folder)) out.push_back("docs/platform.md has a row for " + folder + ", which the root does not list");
  return out;
}

// A small tree: a library below, one in the middle with a screens library,
// and the signs that tell them, each with one fault.
const std::map<std::string, std::string> kSignedTree = {
    {"CMakeLists.txt", "add_subdirectory(platform)\nforeach(dir\n    base mid/one)\nendforeach()\n"},
    {"platform/CMakeLists.txt", "nax_library(nax_db x.cpp)\n"},
    {"base/CMakeLists.txt", "nax_library(nax_base b.cpp DEPS nax_db)\nnax_library(nax_base_demo d.cpp DEPS nax_base)\n"},
    {"mid/one/CMakeLists.txt",
     "nax_library(nax_mid_one m.cpp DEPS nax_base nax_db)\n"
     "nax_library(nax_mid_one_screens s.cpp DEPS nax_mid_one)\n"},
    // The base's sign is whole, with a use in parentheses and a file name.
    {"base/README.md", "# base\n\n`nax_base` stands on `nax_db` (`open`, not `nax_x`), read by\n`base.cpp`.\n"},
    // "It" is the folder's own library; the screens' clause forgets its dep
    // and names one it does not have.
    {"mid/one/README.md", "# one\n\nIt stands on `nax_base`\nand `nax_db`; `nax_mid_one_screens` on `nax_db`. The rest stands on it.\n"},
    {"docs/platform.md", "| folder | what | stands on |\n|---|---|---|\n| `base` | b | platform |\n| `mid/one` | m | kernel |\n"},
};

TEST(DoorSigns, WhatAReadmeSaysALibraryStandsOnIsReadAgainstItsDeps) {
  const ScratchTree scratch(kSignedTree);
  Tree tree(scratch.root());
  EXPECT_EQ(readmeFaults(tree),
            (std::vector<std::string>{
                "mid/one/README.md: nax_mid_one_screens stands on nax_mid_one, which its README does not say",
                "mid/one/README.md: nax_mid_one_screens does not stand on nax_db, which its README says",
            }));
  // The claims as read: "It" for the folder's library, names in parentheses
  // left out.
  const std::vector<Claim> base = claims(tree.text("base/README.md"), "nax_base");
  ASSERT_EQ(base.size(), 1u);
  EXPECT_EQ(base[0].subject, "nax_base");
  EXPECT_EQ(base[0].deps, (std::set<std::string>{"nax_db"}));
}

TEST(DoorSigns, TheLayerTableIsReadAgainstTheFoldersTheLibrariesStandOn) {
  const ScratchTree scratch(kSignedTree);
  Tree tree(scratch.root());
  EXPECT_EQ(tableFaults(tree, tree.text("docs/platform.md")),
            (std::vector<std::string>{"docs/platform.md: mid/one stands on base, which its row does not say",
                                      "docs/platform.md: mid/one does not stand on kernel, which its row says"}));
  // A short name is read in the group of the name before it.
  EXPECT_EQ(layerTable("| folder | what | stands on |\n| `b/x` | w | kernel, b/y, z, c/w, v |\n",
                       {"b/y", "b/z", "c/w", "c/v"})
                .at("b/x"),
            (std::set<std::string>{"kernel", "b/y", "b/z", "c/w", "c/v"}));
}

TEST(DoorSigns, EveryReadmeSaysWhatItsLibrariesStandOn) {
  Tree tree{fs::path(NAX_SOURCE_DIR)};
  for (const std::string& f : readmeFaults(tree)) ADD_FAILURE() << f;
}

TEST(DoorSigns, TheLayerTableSaysWhatEveryFolderStandsOn) {
  Tree tree{fs::path(NAX_SOURCE_DIR)};
  for (const std::string& f : tableFaults(tree, tree.text("docs/platform.md"))) ADD_FAILURE() << f;
}

}  // namespace
