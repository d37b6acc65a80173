// The tree as its CMakeLists and sources describe it: the targets with
// their deps, each file's includes and owners, the schema files and their
// rooms. The tree's own tests (the layer guard, the door signs) read it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace nax::tree {

namespace fs = std::filesystem;

// One target of the build, as its folder's CMakeLists declares it.
struct Target {
  bool library = false;
  bool program = false;              // add_executable
  std::string folder;                // from the root; "" for the generated registry
  std::vector<std::string> sources;  // from the root
  std::vector<std::string> deps;     // PUBLIC: they reach whoever links the target
  std::vector<std::string> privateDeps;
};

// One `#include "..."` that names a file of the tree.
struct Include {
  int line = 0;
  std::string text;  // as written
  std::string file;  // the file it names, from the root
};

inline bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A CMake command with its arguments split at blanks, quotes removed.
struct Call {
  std::string name;
  std::vector<std::string> args;
};

inline std::vector<Call> cmakeCalls(const std::string& text) {
  std::string s;  // without comments
  bool quoted = false, comment = false;
  for (char c : text) {
    if (comment && c != '\n') continue;
    comment = false;
    if (c == '"') quoted = !quoted;
    if (c == '#' && !quoted) {
      comment = true;
      continue;
    }
    s += c;
  }
  std::vector<Call> calls;
  for (std::size_t i = 0; i < s.size();) {
    if (!wordChar(s[i]) || (i > 0 && wordChar(s[i - 1]))) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < s.size() && wordChar(s[j])) ++j;
    std::size_t k = j;
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
    if (k >= s.size() || s[k] != '(') {
      i = j;
      continue;
    }
    Call call{s.substr(i, j - i), {}};
    std::string word;
    int depth = 1;
    quoted = false;
    for (++k; k < s.size(); ++k) {
      const char c = s[k];
      if (c == '"') {
        quoted = !quoted;
        continue;
      }
      if (!quoted && c == '(') ++depth;
      if (!quoted && c == ')' && --depth == 0) break;
      if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
        if (!word.empty()) call.args.push_back(word);
        word.clear();
        continue;
      }
      word += c;
    }
    if (!word.empty()) call.args.push_back(word);
    calls.push_back(std::move(call));
    i = k + 1;
  }
  return calls;
}

// The demo world: the road it is generated from, the folders' demo steps
// (the `_demo` libraries) and the registry that gathers them for nax-admin.
inline bool demoWorld(const std::string& target) {
  return target == "nax_road" || target == "nax_registry" || target.ends_with("_demo");
}

// What the tests and the demo build on: the demo world and the test
// support (`_testing`), which reaches the registry.
inline bool testSide(const std::string& target) { return demoWorld(target) || target.ends_with("_testing"); }

// The tree as the build and the sources describe it.
class Tree {
 public:
  explicit Tree(fs::path root) : root_(std::move(root)) {
    std::vector<std::pair<std::string, Call>> links;  // target_link_libraries, after every target
    for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
      const fs::path& p = it->path();
      const std::string name = p.filename().string();
      const std::string rel = fs::relative(p, root_).generic_string();
      if (it->is_directory()) {
        // The helpers in cmake/ declare no target of their own: what they
        // add to every test and benchmark is added below as they add it.
        if (name.starts_with(".") || name.starts_with("build") || fs::exists(p / "CMakeCache.txt") ||
            rel == "cmake")
          it.disable_recursion_pending();
        continue;
      }
      const std::string ext = p.extension().string();
      if (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".c") files_.insert(rel);
      if (ext == ".sql") schemaFiles_.insert(rel);
      if (name != "CMakeLists.txt" && ext != ".cmake") continue;
      const std::string folder = fs::path(rel).parent_path().generic_string();
      for (Call& c : cmakeCalls(readFile(p))) {
        if (c.name == "target_link_libraries") links.emplace_back(folder, std::move(c));
        else if (rel == "CMakeLists.txt") readRootCall(c);
        else readCall(c, folder);
      }
    }
    for (const auto& [folder, c] : links) {
      if (c.args.empty() || !targets_.count(c.args[0])) continue;
      std::vector<std::string>* part = &targets_[c.args[0]].deps;
      for (std::size_t i = 1; i < c.args.size(); ++i) {
        if (c.args[i] == "PUBLIC" || c.args[i] == "INTERFACE") part = &targets_[c.args[0]].deps;
        else if (c.args[i] == "PRIVATE") part = &targets_[c.args[0]].privateDeps;
        else part->push_back(c.args[i]);
      }
    }
    // A library's former name (add_library(old ALIAS new)) stands for it.
    for (auto& [name, t] : targets_)
      for (auto* part : {&t.deps, &t.privateDeps})
        for (std::string& d : *part)
          if (auto a = aliases_.find(d); a != aliases_.end()) d = a->second;
    // The registry of the schema files and demo steps (cmake/NaxHelpers.cmake)
    // links every library that registers a step, to run it, and through the
    // testing layer every test links it. It hands none of them on here: a
    // target that includes a library's header names that library in its
    // own deps.
    if (!targets_.count("nax_registry")) {
      Target& registry = targets_["nax_registry"];
      registry.library = true;
      registry.deps = {"nax_db"};
      for (const auto& [folder, library] : demoSteps_) registry.privateDeps.push_back(library);
    }
    for (const auto& [name, t] : targets_) {
      if (t.library) folderLibraries_[t.folder].insert(name);
      for (const std::string& s : t.sources) {
        inSources_.insert(s);
        if (!t.library) continue;
        librarySources_[s].insert(name);
        libraryFolders_[fs::path(s).parent_path().generic_string()].insert(name);
      }
    }
  }

  const std::map<std::string, Target>& targets() const { return targets_; }
  // The libraries that nax_demo registers a step of, with their folders.
  const std::vector<std::pair<std::string, std::string>>& demoSteps() const { return demoSteps_; }
  const std::vector<std::string>& rootOrder() const { return rootOrder_; }

  // What a target reaches: its own deps, public and private, and from each
  // of them on the public ones only, as CMake hands them on.
  const std::set<std::string>& reach(const std::string& target) {
    auto [it, fresh] = reach_.try_emplace(target);
    if (!fresh) return it->second;
    std::set<std::string>& seen = it->second;
    seen.insert(target);
    std::vector<std::string> todo;
    if (auto t = targets_.find(target); t != targets_.end()) {
      todo = t->second.deps;
      todo.insert(todo.end(), t->second.privateDeps.begin(), t->second.privateDeps.end());
    }
    while (!todo.empty()) {
      const std::string next = todo.back();
      todo.pop_back();
      if (!seen.insert(next).second) continue;
      if (auto t = targets_.find(next); t != targets_.end())
        todo.insert(todo.end(), t->second.deps.begin(), t->second.deps.end());
    }
    return seen;
  }

  // The libraries a file belongs to: those that compile it; for a header,
  // those that compile its .cpp; for a header without one, every library
  // with sources in its folder. None for a test's or a program's own files.
  std::set<std::string> owners(const std::string& file) const {
    if (auto it = librarySources_.find(file); it != librarySources_.end()) return it->second;
    if (inSources_.count(file)) return {};
    const fs::path p(file);
    if (p.extension() == ".h" || p.extension() == ".hpp") {
      for (const char* ext : {".cpp", ".cc", ".c"}) {
        const std::string source = fs::path(p).replace_extension(ext).generic_string();
        if (auto it = librarySources_.find(source); it != librarySources_.end()) return it->second;
        if (inSources_.count(source)) return {};
      }
    }
    if (auto it = libraryFolders_.find(p.parent_path().generic_string()); it != libraryFolders_.end())
      return it->second;
    return {};
  }

  // The files of the tree that libraries hold.
  std::set<std::string> filesOf(const std::string& library) const {
    std::set<std::string> out;
    for (const std::string& f : files_)
      if (owners(f).count(library)) out.insert(f);
    return out;
  }

  // As the compiler looks: beside the including file first, then from the
  // root. Includes of files outside the tree (the system's, generated) are
  // left out.
  const std::vector<Include>& includes(const std::string& file) {
    auto [it, fresh] = includes_.try_emplace(file);
    if (!fresh) return it->second;
    std::istringstream in(readFile(root_ / file));
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::size_t i = line.find_first_not_of(" \t");
      if (i == std::string::npos || line[i] != '#') continue;
      i = line.find_first_not_of(" \t", i + 1);
      if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
      i = line.find_first_not_of(" \t", i + 7);
      if (i == std::string::npos || line[i] != '"') continue;
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) continue;
      const std::string text = line.substr(i + 1, end - i - 1);
      const std::string beside = (fs::path(file).parent_path() / text).lexically_normal().generic_string();
      const std::string fromRoot = fs::path(text).lexically_normal().generic_string();
      if (files_.count(beside)) it->second.push_back({n, text, beside});
      else if (files_.count(fromRoot)) it->second.push_back({n, text, fromRoot});
    }
    return it->second;
  }

  // The schema files of the tree (`*.sql`), from the root, and those the
  // CMakeLists register (nax_schema), which init applies.
  const std::set<std::string>& schemaFiles() const { return schemaFiles_; }
  const std::set<std::string>& registeredSchema() const { return registeredSchema_; }

  // The libraries a schema file belongs to: those that the nearest folder
  // around it declares (a/b/schema/x.sql is a's when a/b declares none).
  // Empty when no folder around it does.
  std::set<std::string> schemaOwners(const std::string& file) const {
    for (fs::path f = fs::path(file).parent_path(); !f.empty(); f = f.parent_path())
      if (auto it = folderLibraries_.find(f.generic_string()); it != folderLibraries_.end()) return it->second;
    return {};
  }

  // The room of a schema file: the folder that holds its schema/ folder,
  // when that folder declares a library of its own; "" for a shelf, a
  // folder of schema files that no library of its own stands beside.
  std::string roomOf(const std::string& file) const {
    const fs::path dir = fs::path(file).parent_path();
    if (dir.filename() != "schema") return "";
    const std::string room = dir.parent_path().generic_string();
    return folderLibraries_.count(room) ? room : "";
  }

  const fs::path& root() const { return root_; }

  // The text of a file of the tree.
  std::string text(const std::string& file) const { return readFile(root_ / file); }

  // The folder of the root list that holds `folder` ("" when none does).
  std::string listedFolder(const std::string& folder) const {
    std::string best;
    for (const std::string& f : rootOrder_)
      if ((folder == f || folder.starts_with(f + "/")) && f.size() > best.size()) best = f;
    return best;
  }

 private:
  void readRootCall(const Call& c) {
    if (c.name == "add_subdirectory" && !c.args.empty() && c.args[0].find('$') == std::string::npos)
      rootOrder_.push_back(c.args[0]);
    if (c.name == "foreach" && c.args.size() > 1 && c.args[0] == "dir")
      rootOrder_.insert(rootOrder_.end(), c.args.begin() + 1, c.args.end());
  }

  void readCall(const Call& c, const std::string& folder) {
    if (c.name == "nax_schema") {
      for (const std::string& a : c.args)
        if (const std::string f = sourcePath(folder, a); !f.empty()) registeredSchema_.insert(f);
      return;
    }
    if (c.name == "nax_demo") {
      auto at = std::find(c.args.begin(), c.args.end(), "LIBRARY");
      if (at != c.args.end() && at + 1 != c.args.end()) demoSteps_.emplace_back(folder, *(at + 1));
      return;
    }
    const bool library = c.name == "nax_library" || c.name == "add_library";
    if (!library && c.name != "nax_tests" && c.name != "nax_benchmark" && c.name != "add_executable") return;
    if (c.args.empty() || c.args[0].find('$') != std::string::npos) return;
    Target t;
    t.library = library;
    t.program = c.name == "add_executable";
    t.folder = folder;
    bool gui = false;
    std::vector<std::string>* part = &t.sources;
    for (std::size_t i = 1; i < c.args.size(); ++i) {
      const std::string& a = c.args[i];
      if (a == "SOURCES") part = &t.sources;
      else if (a == "DEPS") part = c.name == "nax_library" ? &t.deps : &t.privateDeps;
      else if (a == "PRIVATE_DEPS") part = &t.privateDeps;
      else if (a == "GUI") gui = true;
      else if (a == "SCREEN" || a == "ZONED") ++i;  // a test's screen file, its zoned tests' filter: no library
      else if (a == "ALIAS") {
        if (i + 1 < c.args.size()) aliases_[c.args[0]] = c.args[i + 1];
        return;
      } else if (a == "IMPORTED") return;
      else if (a == "STATIC" || a == "SHARED" || a == "OBJECT" || a == "INTERFACE") continue;
      else if (part != &t.sources) part->push_back(a);
      else if (const std::string s = sourcePath(folder, a); !s.empty()) t.sources.push_back(s);
    }
    // What cmake/NaxHelpers.cmake links into every test and benchmark.
    if (c.name == "nax_tests" || c.name == "nax_benchmark") t.privateDeps.push_back("nax_testing");
    if (gui) t.privateDeps.push_back("nax_screens_testing");
    targets_[c.args[0]] = std::move(t);
  }

  // A source as its CMakeLists names it, from the root; "" for one this
  // reader cannot follow (a computed name).
  static std::string sourcePath(const std::string& folder, std::string arg) {
    for (const std::string var : {"${CMAKE_CURRENT_LIST_DIR}/", "${CMAKE_CURRENT_SOURCE_DIR}/"})
      if (arg.starts_with(var)) arg = arg.substr(var.size());
    fs::path p = fs::path(folder) / arg;
    if (const std::string var = "${PROJECT_SOURCE_DIR}/"; arg.starts_with(var)) p = arg.substr(var.size());
    else if (arg.find('$') != std::string::npos) return "";
    return p.lexically_normal().generic_string();
  }

  fs::path root_;
  std::set<std::string> files_, schemaFiles_, registeredSchema_;
  std::map<std::string, std::set<std::string>> folderLibraries_;
  std::map<std::string, Target> targets_;
  std::map<std::string, std::string> aliases_;
  std::vector<std::pair<std::string, std::string>> demoSteps_;
  std::vector<std::string> rootOrder_;
  std::map<std::string, std::set<std::string>> librarySources_, libraryFolders_;
  std::set<std::string> inSources_;
  std::map<std::string, std::set<std::string>> reach_;
  std::map<std::string, std::vector<Include>> includes_;
};


// A tree of files written for one case, removed at its end.
class ScratchTree {
 public:
  explicit ScratchTree(const std::map<std::string, std::string>& files)
      : root_(fs::temp_directory_path() / ("nax_layers_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(root_);
    for (const auto& [path, text] : files) {
      fs::create_directories((root_ / path).parent_path());
      std::ofstream(root_ / path, std::ios::binary) << text;
    }
  }
  ~ScratchTree() { fs::remove_all(root_); }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};


}  // namespace nax::tree
