// Installation settings: key=value lines of "nax.conf" in the working folder,
// overridden by environment variables NAX_<KEY> (dots become underscores,
// letters upper case: "db.password" -> NAX_DB_PASSWORD).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace nax {

class Settings {
 public:
  // Reads "nax.conf" of the working folder when it exists.
  static Settings fromWorkingFolder();
  // Reads a file of key=value lines; "#" starts a comment line.
  bool loadFile(const std::string& path);

  void set(const std::string& key, const std::string& value) { values_[key] = value; }
  // The environment wins over the file; the default when neither has it.
  std::string get(const std::string& key, const std::string& fallback = "") const;
  std::optional<std::string> find(const std::string& key) const;
  int getInt(const std::string& key, int fallback) const;

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace nax
