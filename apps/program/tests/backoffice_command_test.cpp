// The words of nax-backoffice read as commands: a product code is one to
// fifteen digits and nothing else; anything else is the usage.
#include <gtest/gtest.h>

#include "apps/program/backoffice.h"

namespace nax::program {
namespace {

TEST(BackofficeCommand, ProductoTakesOneCodeOfUpToFifteenDigits) {
  struct Case {
    std::vector<std::string> words;
    bool ok;
    const char* product;
  };
  for (const Case& c : {
           Case{{"producto", "10005000"}, true, "10005000"},
           Case{{"producto", "123456789012345"}, true, "123456789012345"},
           Case{{"producto", "0"}, true, "0"},
           Case{{"producto", "1234567890123456"}, false, ""},
           Case{{"producto"}, false, ""},
           Case{{"producto", "10005000", "1"}, false, ""},
           Case{{"producto", "-1"}, false, ""},
           Case{{"producto", "1e5"}, false, ""},
           Case{{"producto", "10 005"}, false, ""},
           Case{{"producto", ""}, false, ""},
           Case{{"producto", "1000;rm"}, false, ""},
       }) {
    BackofficeCommand command;
    std::string error;
    EXPECT_EQ(parseBackofficeCommand(c.words, command, error), c.ok) << c.words.back();
    if (c.ok) {
      EXPECT_EQ(command.product, Decimal(c.product));
    }
    EXPECT_TRUE(error.empty());
  }
  EXPECT_NE(std::string(backofficeUsage()).find("nax-backoffice producto CODIGO"), std::string::npos);
}

}  // namespace
}  // namespace nax::program
