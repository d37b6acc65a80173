/*
 * Parses key = value lines into two maps, the values and the line each key came from, and judges
 * them against the setting rules. loadFile refuses malformed lines as it reads; check comes after
 * it and walks what was stored, then the environment. Reads go through find, on which get and
 * getInt build. The record of keys read without a rule is process-wide, shared by every Settings
 * object.
 */
#include "platform/core/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "platform/core/nearest_word.h"
#include "platform/core/private_file.h"
#include "platform/core/utf8.h"

namespace nax {
namespace {

std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// "db.lock_timeout_ms" gives NAX_DB_LOCK_TIMEOUT_MS. Dot and hyphen both become an underscore, so
// two keys differing only there would share one variable.
std::string envName(const std::string& key) {
  std::string n = "NAX_";
  for (char c : key) n.push_back(c == '.' || c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return n;
}

// A line a person wrote: UTF-8, with no control character but the tab (and
// the carriage return a line of a Windows editor ends with).
bool textLine(const std::string& line) {
  if (!validUtf8(line)) return false;
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    // getline removes the line feed only, so a CRLF line still ends in its carriage return here;
    // trim drops it later. Anywhere else in the line it is refused.
    if ((c < 0x20 && c != '\t' && !(c == '\r' && i + 1 == line.size())) || c == 0x7F) return false;
  }
  return true;
}

// The whole file, or SettingsRefused saying why it cannot be had; nullopt
// when it is not there.
std::optional<std::string> fileText(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    // ENOTDIR means that a part of the path is not a folder, so the file is as absent as with
    // ENOENT.
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw SettingsRefused(path + " no se puede leer: " +
                          (errno == EACCES ? "su carpeta no deja entrar al usuario del programa" : "el sistema no lo da"));
  }
  // Tested before the open, since opening a pipe for reading would wait for a writer.
  if (!S_ISREG(st.st_mode)) throw SettingsRefused(path + " no es un archivo de opciones: es una carpeta o un dispositivo");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw SettingsRefused(path + " no se puede leer: " +
                          (errno == EACCES ? "el usuario del programa no tiene permiso de leerlo (chmod u+r " + path + ")"
                                           : std::string("el sistema no lo da")));
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal came before any byte was read, so trying again loses nothing.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw SettingsRefused(path + " no se puede leer: el sistema no lo da");
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace

Settings Settings::fromWorkingFolder() {
  Settings s;
  s.loadFile("nax.conf");
  s.check(SettingsFile::Main);
  return s;
}

std::string Settings::exposedPasswordWarning() const {
  // Walks lines_, not values_, so a password given only through set() is not blamed on the file.
  // values_ holds every key of lines_, so at() finds it.
  if (file_.empty() || !readableByOthers(file_)) return "";
  for (const auto& [key, line] : lines_)
    if (key.ends_with("password") && !values_.at(key).empty())
      return file_ + " tiene " + key + " y lo pueden leer otros que su dueño: déjelo solo para su dueño (chmod 600 " +
             file_ + ")";
  return "";
}

bool Settings::loadFile(const std::string& path) {
  const std::optional<std::string> text = fileText(path);
  if (!text) return false;
  // Set only once the text has been had: a missing file leaves the object unchanged.
  file_ = path;
  std::istringstream in(*text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Always throws, so the code after a call to it runs only for a line that passed the test.
    auto refuse = [&](const std::string& why) {
      throw SettingsRefused(path + ", línea " + std::to_string(number) + ": " + why);
    };
    // A file an editor saved with its byte order mark.
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    if (!textLine(line)) refuse("no es texto (UTF-8, sin caracteres de control)");
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    // The first = divides the line, so a value may hold others: "a = b=c" gives "b=c".
    auto eq = t.find('=');
    if (eq == std::string::npos) {
      // The line is not shown: it may be a password that lost its setting.
      const std::string first = t.substr(0, t.find_first_of(" \t"));
      // The first word is repeated only when it is a known setting: "db.password s3cr3t" names
      // db.password, a lone "s3cr3t" gets the general message.
      refuse(settingRule(first) ? "falta el = tras " + first + " (se escribe " + first + " = valor)"
                                : std::string("falta el = (se escribe opción = valor)"));
    }
    const std::string key = trim(t.substr(0, eq));
    if (key.empty()) refuse("falta la opción antes del =");
    // Looks in lines_, so a key given earlier by set() is no duplicate; the file's value replaces
    // it.
    if (auto seen = lines_.find(key); seen != lines_.end())
      refuse(key + " ya está en la línea " + std::to_string(seen->second));
    std::string value = t.substr(eq + 1);
    // The value is still untrimmed, so in "empty =   # nothing" the # follows a blank and the
    // value ends up empty. With i == 0, "empty =# nothing" does the same.
    for (size_t i = 0; i < value.size(); ++i)
      if (value[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(value[i - 1])))) {
        value.resize(i);
        break;
      }
    values_[key] = trim(value);
    lines_[key] = number;
  }
  return true;
}

void Settings::check(SettingsFile file) const {
  // lines_ is ordered by key; sorting by line number makes the first fault told the first one in
  // the file.
  std::vector<std::pair<int, std::string>> byLine;
  for (const auto& [key, line] : lines_) byLine.emplace_back(line, key);
  std::sort(byLine.begin(), byLine.end());
  for (const auto& [line, key] : byLine) {
    const std::string at = file_ + ", línea " + std::to_string(line) + ": ";
    const SettingRule* rule = settingRule(key);
    if (rule && rule->file != file) throw SettingsRefused(at + key + " va en " + settingsFileName(rule->file));
    if (!rule) throw SettingsRefused(at + noSuchWord("no hay tal opción", key, settingKeys(file)));
    if (const std::string fault = settingFault(*rule, key, values_.at(key)); !fault.empty())
      throw SettingsRefused(at + fault);
  }
  // The environment is asked for each known key of this file, so a variable that matches none of
  // them is not reported.
  for (const std::string& key : settingKeys(file)) {
    const std::string name = envName(key);
    const char* value = std::getenv(name.c_str());
    if (!value) continue;
    if (!textLine(value)) throw SettingsRefused("la variable de entorno " + name + " no es texto");
    if (const std::string fault = settingFault(*settingRule(key), name, value); !fault.empty())
      throw SettingsRefused("la variable de entorno " + fault);
  }
}

namespace {
// Atomic, so find can test it without taking the mutex, which guards the set alone.
std::atomic<bool> watching{false};
std::mutex watchedMutex;
std::set<std::string>& withoutRule() {
  static std::set<std::string> keys;
  return keys;
}
}  // namespace

void Settings::watchReads(bool on) { watching = on; }

std::vector<std::string> Settings::readsWithoutRule() {
  // Copy and clear happen under one lock; otherwise a key inserted between them by another thread
  // would be lost.
  std::lock_guard<std::mutex> lock(watchedMutex);
  std::vector<std::string> keys(withoutRule().begin(), withoutRule().end());
  withoutRule().clear();
  return keys;
}

std::optional<std::string> Settings::find(const std::string& key) const {
  if (watching && !settingRule(key)) {
    std::lock_guard<std::mutex> lock(watchedMutex);
    withoutRule().insert(key);
  }
  // A variable set to nothing still wins over the file: get then answers "" and not its fallback,
  // while getInt takes its fallback.
  if (const char* e = std::getenv(envName(key).c_str())) return std::string(e);
  auto it = values_.find(key);
  if (it != values_.end()) return it->second;
  return std::nullopt;
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
  auto v = find(key);
  return v ? *v : fallback;
}

int Settings::getInt(const std::string& key, int fallback) const {
  auto v = find(key);
  if (!v || v->empty()) return fallback;
  // Starts as the whole range of int, which stays for a key with no rule or one of another kind; a
  // flag narrows it to 0 to 1.
  SettingRule whole{"", SettingsFile::Main, SettingKind::Whole, true, std::numeric_limits<int>::min(),
                    std::numeric_limits<int>::max()};
  const SettingRule* rule = settingRule(key);
  if (rule && (rule->kind == SettingKind::Whole || rule->kind == SettingKind::Flag)) {
    whole.min = rule->kind == SettingKind::Flag ? 0 : rule->min;
    whole.max = rule->kind == SettingKind::Flag ? 1 : rule->max;
  }
  // Judged again here because set() stores values unchecked. With a range of 1 to 60000, "60001"
  // is refused before the conversion.
  if (const std::string fault = settingFault(whole, key, *v); !fault.empty()) throw SettingsRefused(fault);
  return static_cast<int>(std::stoll(*v));
}

}  // namespace nax
