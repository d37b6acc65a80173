// Installation settings: key=value lines of "nax.conf" in the working folder,
// overridden by environment variables NAX_<KEY> (dots become underscores,
// letters upper case: "db.password" -> NAX_DB_PASSWORD).
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <string>

namespace nax {

class Settings {
 public:
  // Reads "nax.conf" of the working folder when it exists.
  static Settings fromWorkingFolder();
  // Reads a file of key=value lines. "#" starts a comment: a line of its
  // own, or the rest of a line after a blank ("station = CAJA01  # note");
  // a "#" inside a value ("ab#c") is the value's.
  bool loadFile(const std::string& path);

  // The warning owed when the settings file at `path` holds a password (a
  // setting whose name ends in "password") and anyone but its owner may
  // read it; empty when it holds none, is private or is not there.
  static std::string exposedPasswordWarning(const std::string& path = "nax.conf");

  void set(const std::string& key, const std::string& value) { values_[key] = value; }
  // The environment wins over the file; the default when neither has it.
  std::string get(const std::string& key, const std::string& fallback = "") const;
  std::optional<std::string> find(const std::string& key) const;
  // A whole number from `min` to `max`; the fallback when the setting is
  // absent or empty. Throws std::invalid_argument, naming the setting, for
  // anything else: a number out of range is refused, never wrapped.
  int getInt(const std::string& key, int fallback, int min = std::numeric_limits<int>::min(),
             int max = std::numeric_limits<int>::max()) const;

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace nax
