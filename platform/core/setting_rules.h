// What each setting of the working folder's files takes. Every setting a
// program reads stands in this one table with its kind, so that a line of
// nax.conf or nax-print.conf is checked as the program starts: a value of
// the wrong kind, or a setting no program reads, is told with its file and
// line, where it was once passed over and its default used in its place.
// The default of a setting is still given where it is read.
#pragma once

#include <string>
#include <vector>

namespace nax {

// The file a setting is written in.
enum class SettingsFile { Main, Print };  // nax.conf, nax-print.conf

enum class SettingKind {
  Text,        // any text
  Name,        // up to `max` characters, no blank (a station is named as its computer)
  Whole,       // a whole number from `min` to `max`
  Rate,        // a number above 0, with a decimal point where it has decimals
  Flag,        // 0 or 1
  Choice,      // one of the values `shown` lists
  Url,         // http://... or https://...
  FileName,    // a file of the folder the setting goes with: no folder of its own
  RootFolder,  // a folder written from the root, "/..."
};

struct SettingRule {
  const char* key;  // a "*" stands for one word: a mail profile, a daemon's user, an operation
  SettingsFile file;
  SettingKind kind;
  bool needed;  // an empty value is refused (where absent and empty mean the same, it is not)
  long long min = 0, max = 0;
  // Choice: the values, separated by "|"; Text: what the text is, as a
  // refusal of an empty one says it.
  const char* shown = nullptr;
};

// The rule of `key`, of either file; null when no program reads it.
const SettingRule* settingRule(const std::string& key);
// The keys of `file` without a "*", in the table's order.
std::vector<std::string> settingKeys(SettingsFile file);
// The file's name as the person knows it: "nax.conf", "nax-print.conf".
const char* settingsFileName(SettingsFile file);

// "" when `value` is what the rule takes; else the refusal without its
// place: "retention.vrk_rate es un número mayor que 0 (43 o 43.5): abc",
// "station no tiene valor: es un nombre de 1 a 10 caracteres sin blancos".
// A password's value is never part of it.
std::string settingFault(const SettingRule& rule, const std::string& key, const std::string& value);

// Whether `value` is a name of 1 to `max` characters without a blank.
bool blanklessName(const std::string& value, long long max);

}  // namespace nax
