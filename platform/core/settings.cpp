#include "platform/core/settings.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <cstdlib>
#include <fstream>

#include "platform/core/private_file.h"

namespace nax {
namespace {

std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

std::string envName(const std::string& key) {
  std::string n = "NAX_";
  for (char c : key) n.push_back(c == '.' || c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return n;
}

}  // namespace

Settings Settings::fromWorkingFolder() {
  Settings s;
  s.loadFile("nax.conf");
  return s;
}

std::string Settings::exposedPasswordWarning(const std::string& path) {
  if (!readableByOthers(path)) return "";
  Settings file;
  if (!file.loadFile(path)) return "";
  for (const auto& [key, value] : file.values_)
    if (key.ends_with("password") && !value.empty())
      return path + " holds " + key + " and others than its owner can read it: make it readable by its owner only "
                    "(chmod 600 " + path + ")";
  return "";
}

bool Settings::loadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    auto eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string value = t.substr(eq + 1);
    for (size_t i = 0; i < value.size(); ++i)
      if (value[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(value[i - 1])))) {
        value.resize(i);
        break;
      }
    values_[trim(t.substr(0, eq))] = trim(value);
  }
  return true;
}

std::optional<std::string> Settings::find(const std::string& key) const {
  if (const char* e = std::getenv(envName(key).c_str())) return std::string(e);
  auto it = values_.find(key);
  if (it != values_.end()) return it->second;
  return std::nullopt;
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
  auto v = find(key);
  return v ? *v : fallback;
}

int Settings::getInt(const std::string& key, int fallback, int min, int max) const {
  auto v = find(key);
  if (!v || v->empty()) return fallback;
  long long n = 0;
  const char* first = v->data();
  const char* last = first + v->size();
  auto [end, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || end != last || n < min || n > max)
    throw std::invalid_argument("the setting " + key + " must be a whole number from " + std::to_string(min) +
                                " to " + std::to_string(max) + ", not \"" + *v + "\"");
  return static_cast<int>(n);
}

}  // namespace nax
