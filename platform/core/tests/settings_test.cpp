// Installation settings as a station's nax.conf gives them: comments after
// a value, and numbers that are refused rather than wrapped.
#include "platform/core/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace nax;

namespace {

Settings loaded(const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("nax_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".conf");
  {
    std::ofstream out(path);
    out << text;
  }
  Settings s;
  EXPECT_TRUE(s.loadFile(path.string()));
  std::filesystem::remove(path);
  return s;
}

// A "#" after a blank starts a comment, as the README's own example
// writes; a "#" inside a value belongs to it. A commented setting that was
// read whole once opened a new, empty database named with the comment.
TEST(Settings, ACommentAfterAValueIsNotPartOfIt) {
  const Settings s = loaded(
      "# the station's settings\n"
      "db = sqlite:nax2.db   # the demo base\n"
      "station = CAJA01      # optional: the station name\n"
      "db.user = nax#1\n"
      "  print.printer=pantalla\t# preview\n"
      "retention.vrk_rate = 43#no blank before\n"
      "empty =   # nothing\n");
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {
      {"db", "sqlite:nax2.db"},
      {"station", "CAJA01"},
      {"db.user", "nax#1"},
      {"print.printer", "pantalla"},
      {"retention.vrk_rate", "43#no blank before"},
      {"empty", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(s.get(c.key, "?"), c.value) << c.key;
}

// A number out of the range its setting takes, or not a number, is refused
// with the setting's name and range; 99999999999 ms once wrapped to about
// fourteen days.
TEST(Settings, WholeNumbersOutOfRangeAreRefused) {
  struct Case {
    const char* text;
    int expected;  // -1: refused
  } cases[] = {
      {"", 2}, {"7", 7}, {"60000", 60000}, {"1", 1}, {"0", -1}, {"60001", -1},
      {"99999999999", -1}, {"-5", -1}, {"12ms", -1}, {"abc", -1}, {" 5", -1},
  };
  for (const Case& c : cases) {
    Settings s;
    s.set("db.lock_timeout_ms", c.text);
    if (c.expected < 0) {
      try {
        s.getInt("db.lock_timeout_ms", 2);
        ADD_FAILURE() << c.text << " was taken";
      } catch (const SettingsRefused& e) {
        EXPECT_EQ(std::string(e.what()), "db.lock_timeout_ms es un número entero de 1 a 60000: " + std::string(c.text));
      }
    } else {
      EXPECT_EQ(s.getInt("db.lock_timeout_ms", 2), c.expected) << c.text;
    }
  }
  Settings big;
  big.set("n", "99999999999");
  EXPECT_THROW(big.getInt("n", 0), SettingsRefused) << "past the range of int";
}

}  // namespace
