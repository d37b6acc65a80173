/*
 * Reads the station's print settings from a key=value file and rewrites single keys in it. load(),
 * check() and store() share the path kept by filePath(), so setPath() must run before them to take
 * effect. Nothing is cached: each load() parses the file again, and a stored value shows up only
 * in objects loaded afterwards.
 */
#include "platform/print/print_settings.h"

#include <cctype>

#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace nax::print {
namespace {
std::string& filePath() {
  static std::string p = "nax-print.conf";
  return p;
}
}  // namespace

void PrintSettings::setPath(const std::string& path) { filePath() = path; }
std::string PrintSettings::path() { return filePath(); }

PrintSettings PrintSettings::load() {
  PrintSettings s;
  try {
    s.values_.loadFile(filePath());
  } catch (const SettingsRefused& e) {
    std::cerr << e.what() << std::endl;
  }
  return s;
}

void PrintSettings::check() {
  Settings s;
  s.loadFile(filePath());
  s.check(SettingsFile::Print);
}

bool PrintSettings::store(const std::string& key, const std::string& rawValue) {
  // One line per key: a value never carries a line break into the file.
  std::string value = rawValue;
  for (char& c : value)
    if (c == '\n' || c == '\r') c = ' ';
  std::vector<std::string> lines;
  {
    // The enclosing block closes this stream before the same file is truncated below; a missing
    // file yields no lines.
    std::ifstream in(filePath());
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
  }
  bool found = false;
  for (auto& line : lines) {
    auto eq = line.find('=');
    if (eq == std::string::npos || line.starts_with("#")) continue;
    std::string k = line.substr(0, eq);
    while (!k.empty() && (k.back() == ' ' || k.back() == '\t')) k.pop_back();
    size_t a = k.find_first_not_of(" \t");
    // No break follows a match, so duplicates of the key are all rewritten; " print.raw = x"
    // matches print.raw too and loses its spaces.
    if (a != std::string::npos && k.substr(a) == key) {
      line = key + "=" + value;
      found = true;
    }
  }
  if (!found) lines.push_back(key + "=" + value);
  std::ofstream out(filePath(), std::ios::trunc);
  if (!out) return false;
  for (const auto& l : lines) out << l << "\n";
  return static_cast<bool>(out);
}

bool PrintSettings::printerIsScreen() const {
  std::string p = printer();
  for (char& c : p) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return p == "pantalla";
}

}  // namespace nax::print
