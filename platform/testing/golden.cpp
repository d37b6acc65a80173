/*
 * Compares text a test makes with a stored file under the source folder, byte for byte, or
 * rewrites that file when NAX_UPDATE_GOLDEN is 1. maskVarying replaces dates, times and given
 * words with fixed tokens; matchesGolden does not call it, so a test whose text varies must mask
 * it first.
 */
#include "platform/testing/golden.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

namespace nax::testing {

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

bool updating() {
  const char* v = std::getenv("NAX_UPDATE_GOLDEN");
  return v && std::string(v) == "1";
}

}  // namespace

std::string sourceDir() {
  // An empty variable counts as unset.
  if (const char* dir = std::getenv("NAX_SOURCE_DIR"); dir && *dir) return dir;
  return NAX_SOURCE_ROOT;
}

std::string maskVarying(std::string text, const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    // An empty word is found at every position, so the loop below would never end.
    if (w.empty()) continue;
    // "<station>" is 9 characters long; the search goes on after it, so a word such as "station"
    // is not found again inside its own token.
    for (size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 9))
      text.replace(at, w.size(), "<station>");
  }
  // The order matters for times: HH:MM first would turn 10:15:30 into HH:MM:30.
  static const std::pair<std::regex, const char*> masks[] = {
      {std::regex(R"(\b\d{2}/\d{2}/\d{4}\b)"), "DD/MM/YYYY"},
      {std::regex(R"(\b\d{2}/\d{2}/\d{2}\b)"), "DD/MM/YY"},
      {std::regex(R"(\b\d{4}-\d{2}-\d{2}\b)"), "YYYY-MM-DD"},
      {std::regex(R"(\b\d{2}:\d{2}:\d{2}\b)"), "HH:MM:SS"},
      {std::regex(R"(\b\d{2}:\d{2}\b)"), "HH:MM"},
  };
  for (const auto& [pattern, token] : masks) text = std::regex_replace(text, pattern, token);
  return text;
}

::testing::AssertionResult matchesGolden(const std::string& actual, const std::string& file) {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(sourceDir()) / file;
  if (updating()) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << actual;
    if (!out) return ::testing::AssertionFailure() << "cannot write the golden file " << path;
    std::cout << "golden file written: " << file << "\n";
    return ::testing::AssertionSuccess();
  }
  const std::string refresh = "NAX_UPDATE_GOLDEN=1 scripts/test -R <the test> writes it from what the code makes";
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no golden file " << file << "; " << refresh;
  std::ostringstream read;
  read << in.rdbuf();
  const std::string expected = read.str();
  if (expected == actual) return ::testing::AssertionSuccess();
  const std::vector<std::string> want = lines(expected), got = lines(actual);
  size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  auto side = [](const std::vector<std::string>& l, size_t at) {
    return at < l.size() ? "\"" + l[at] + "\"" : std::string("(no line)");
  };
  return ::testing::AssertionFailure() << file << " differs at line " << (i + 1) << " (golden " << want.size()
                                       << " lines, now " << got.size() << ")\n  golden: " << side(want, i)
                                       << "\n  now:    " << side(got, i) << "\nwhen the change is meant, "
                                       << refresh;
}

}  // namespace nax::testing
