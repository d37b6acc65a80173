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

// formato: a type, a number, a print mode and a template of the working
// folder, then the output mode; a template that names another folder is
// refused.
TEST(BackofficeCommand, FormatoTakesATemplateOfTheWorkingFolder) {
  struct Case {
    std::vector<std::string> words;
    bool ok;
  };
  for (const Case& c : {
           Case{{"formato", "FCCRTA", "3", "1", "NAXDEF.FMT"}, true},
           Case{{"formato", "FCCRTA", "3", "-1", "naxdef.fmt", "?"}, true},
           Case{{"formato", "FCCRTA", "3", "1"}, false},
           Case{{"formato", "FCCRTA", "x", "1", "NAXDEF.FMT"}, false},
           Case{{"formato", "FCCRTA", "3", "1", "../NAXDEF.FMT"}, false},
           Case{{"formato", "FCCRTA", "3", "1", "/etc/passwd"}, false},
           Case{{"formato", "FCCRTA", "3", "1", "C:\\NAX\\A.FMT"}, false},
           Case{{"formato", "FCCRTA", "3", "1", "A.FMT", "?", "mas"}, false},
       }) {
    BackofficeCommand command;
    std::string error;
    EXPECT_EQ(parseBackofficeCommand(c.words, command, error), c.ok) << c.words[4 < c.words.size() ? 4 : 0];
  }
  BackofficeCommand command;
  std::string error;
  ASSERT_TRUE(parseBackofficeCommand({"formato", "FCCRTA", "3", "-1", "naxdef.fmt", "?"}, command, error));
  EXPECT_EQ(command.number, 3);
  EXPECT_EQ(command.printMode, -1);
  EXPECT_EQ(command.templateFile, "naxdef.fmt");
  EXPECT_EQ(command.printOutput, "?");
}

// confirmar: a type of up to seven characters, a number and a control code
// that is a whole number; anything else is refused.
TEST(BackofficeCommand, ConfirmarTakesATypeANumberAndAWholeControlCode) {
  struct Case {
    std::vector<std::string> words;
    bool ok;
    int code;
  };
  for (const Case& c : {
           Case{{"confirmar", "FCCR", "7", "1"}, true, 1},
           Case{{"confirmar", "FCCR", "7", "-1"}, true, -1},
           Case{{"confirmar", "SEÑA", "7", "31"}, true, 31},
           Case{{"confirmar", "FCCR", "7", "uno"}, false, 0},
           Case{{"confirmar", "FCCR", "7", "1.5"}, false, 0},
           Case{{"confirmar", "FCCR", "7", ""}, false, 0},
           Case{{"confirmar", "FCCR", "7", "100"}, false, 0},
           Case{{"confirmar", "FCCRTAXX", "7", "1"}, false, 0},
           Case{{"confirmar", "FCCR", "x", "1"}, false, 0},
           Case{{"confirmar", "FCCR", "7"}, false, 0},
       }) {
    BackofficeCommand command;
    std::string error;
    EXPECT_EQ(parseBackofficeCommand(c.words, command, error), c.ok) << c.words.back();
    if (c.ok) EXPECT_EQ(command.controlCode, c.code);
  }
  EXPECT_NE(std::string(backofficeUsage()).find("nax-backoffice confirmar TIPO NUMERO CODIGO"), std::string::npos);
}

}  // namespace
}  // namespace nax::program
