// Installation settings: key=value lines of "nax.conf" in the working folder,
// overridden by environment variables NAX_<KEY> (dots become underscores,
// letters upper case: "db.password" -> NAX_DB_PASSWORD). Every line is read:
// one that cannot be, and a value that is not what its setting takes
// (setting_rules.h), stop a program as it starts, told with the file and
// line (or the variable) and what the setting takes.
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/setting_rules.h"

namespace nax {

// A settings file, or a setting of the environment, that cannot be taken
// as it stands. what() is the one line that says where and what, in the
// system's words: "nax.conf, línea 3: retention.vrk_rate es un número
// mayor que 0 (43 o 43.5): abc".
class SettingsRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Settings {
 public:
  // Reads "nax.conf" of the working folder when it exists and checks it
  // and the environment's settings of that file (check): throws
  // SettingsRefused for anything that cannot be taken.
  static Settings fromWorkingFolder();
  // Reads a file of key=value lines; false when it is not there. "#" starts
  // a comment: a line of its own, or the rest of a line after a blank
  // ("station = CAJA01  # note"); a "#" inside a value ("ab#c") is the
  // value's. Throws SettingsRefused, naming the file and line, for a file
  // that cannot be read, a line that is not text, one without "=" or
  // without a setting before it, and a setting given twice.
  bool loadFile(const std::string& path);
  // Throws SettingsRefused for the first line of the file read whose
  // setting no program reads in `file` or whose value is not what its
  // setting takes, then for such a value of the environment.
  void check(SettingsFile file) const;

  // The warning owed when the settings file read (loadFile) holds a
  // password (a setting whose name ends in "password") and anyone but its
  // owner may read it; empty when it holds none, is private or was not
  // there. The file is not read again.
  std::string exposedPasswordWarning() const;

  void set(const std::string& key, const std::string& value) { values_[key] = value; }
  // The environment wins over the file; the default when neither has it.
  std::string get(const std::string& key, const std::string& fallback = "") const;
  std::optional<std::string> find(const std::string& key) const;
  // A whole number in the range its setting takes (setting_rules.h; any int
  // for one of no rule); the fallback when the setting is absent or empty.
  // Throws SettingsRefused, naming the setting and its range, for anything
  // else: a number out of range is refused, never wrapped.
  int getInt(const std::string& key, int fallback) const;

  // The test harness watches what is read: a setting read that has no rule
  // (setting_rules.h) would be passed over by the check of the files.
  // Answers the keys read so far without one, and forgets them.
  static void watchReads(bool on);
  static std::vector<std::string> readsWithoutRule();

 private:
  std::map<std::string, std::string> values_;
  std::string file_;                  // the file read, as its refusals name it
  std::map<std::string, int> lines_;  // the line of the file each setting was read from
};

}  // namespace nax
