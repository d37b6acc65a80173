// The door signs name what is there. Every file a folder's README.md (or
// docs/platform.md) names in backquotes exists, and every `nax_...` it names
// is a target of the build, a CMake function of cmake/ or a function of the
// folder's sources, so a file moved or a library renamed without its README
// shows here, README and name.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/build_tree.h"

namespace {

namespace fs = std::filesystem;

using nax::tree::readFile;

bool skipped(const fs::path& dir) {
  const std::string name = dir.filename().string();
  return name.starts_with(".") || name.starts_with("build") || fs::exists(dir / "CMakeCache.txt");
}

// Every file of the tree, from the root, and every name the CMake files
// declare (targets and functions).
struct Tree {
  std::vector<std::string> files;
  std::set<std::string> declared;
};

Tree readTree(const fs::path& root) {
  Tree tree;
  const std::regex declaration(
      R"((?:nax_library|nax_tests|nax_benchmark|add_library|add_executable|function)\(\s*([A-Za-z0-9_-]+))");
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory()) {
      if (skipped(it->path())) it.disable_recursion_pending();
      continue;
    }
    const std::string rel = fs::relative(it->path(), root).generic_string();
    tree.files.push_back(rel);
    const std::string name = it->path().filename().string();
    if (name != "CMakeLists.txt" && !name.ends_with(".cmake")) continue;
    const std::string text = readFile(it->path());
    for (std::sregex_iterator m(text.begin(), text.end(), declaration), end; m != end; ++m)
      tree.declared.insert((*m)[1]);
  }
  return tree;
}

bool under(const std::string& file, const std::string& folder) {
  return folder.empty() || file.starts_with(folder + "/");
}

// What `readme` names that is not there, one line each.
std::vector<std::string> missingNames(const fs::path& root, const Tree& tree, const std::string& readme) {
  std::string folder = fs::path(readme).parent_path().generic_string();
  if (folder == "docs") folder.clear();  // the house guide speaks from the root
  std::string text = readFile(root / readme);
  text = std::regex_replace(text, std::regex(R"(```[\s\S]*?```)"), "");
  const std::regex quoted("`([^`\n]+)`");
  const std::regex path(R"([A-Za-z0-9_./-]+\.(h|cpp|sql|cmake|md|xsd))");
  const std::regex library("nax_[a-z0-9_]+");
  std::set<std::string> seen;
  std::vector<std::string> missing;
  for (std::sregex_iterator m(text.begin(), text.end(), quoted), end; m != end; ++m) {
    const std::string name = (*m)[1];
    if (!seen.insert(name).second) continue;
    if (std::regex_match(name, path)) {
      if (name.find("NNNN") != std::string::npos) continue;  // a pattern of names
      bool found = false;
      for (const std::string& f : tree.files) {
        if (name.find('/') == std::string::npos)
          found = under(f, folder) && fs::path(f).filename() == name;
        else
          found = f == name || f == fs::path(folder).append(name).lexically_normal().generic_string() ||
                  (under(f, folder) && f.ends_with("/" + name));
        if (found) break;
      }
      if (!found) missing.push_back(readme + ": `" + name + "` is no file of the tree");
    } else if (std::regex_match(name, library) && !tree.declared.contains(name)) {
      bool function = false;  // e.g. the SQL functions the data layer registers
      for (const std::string& f : tree.files)
        if (under(f, folder) && (f.ends_with(".cpp") || f.ends_with(".h")) &&
            readFile(root / f).find(name + "(") != std::string::npos) {
          function = true;
          break;
        }
      if (!function) missing.push_back(readme + ": `" + name + "` is no target, CMake function or function");
    }
  }
  return missing;
}

TEST(FolderReadmes, EveryFileAndLibraryTheyNameExists) {
  const fs::path root = NAX_SOURCE_DIR;
  const Tree tree = readTree(root);
  std::vector<std::string> readmes;
  for (const std::string& f : tree.files)
    if (f.ends_with("/README.md")) readmes.push_back(f);
  ASSERT_GT(readmes.size(), 30u) << "every subsystem folder has its README";
  readmes.push_back("docs/platform.md");
  for (const std::string& readme : readmes)
    for (const std::string& fault : missingNames(root, tree, readme)) ADD_FAILURE() << fault;
}

}  // namespace
