// The words of nax-backoffice read as commands: a product code is one to
// fifteen digits and nothing else; anything else is refused, saying what
// is wrong.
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
    EXPECT_EQ(error.empty(), c.ok) << error;
  }
  EXPECT_NE(std::string(backofficeUsage()).find("nax-backoffice producto CODIGO"), std::string::npos);
}

// seleccion: one of the five lists and, if given, a code under the list's
// mask ("999", the account "9999.999"); familia a family of up to three
// digits, foto a product code.
TEST(BackofficeCommand, SeleccionFamiliaAndFotoTakeTheirCodes) {
  struct Case {
    std::vector<std::string> words;
    bool ok;
    const char* code;
  };
  for (const Case& c : {
           Case{{"seleccion", "iva"}, true, "0"},
           Case{{"seleccion", "iva", "3"}, true, "3"},
           Case{{"seleccion", "empaque", "999"}, true, "999"},
           Case{{"seleccion", "empaque", "1000"}, false, ""},
           Case{{"seleccion", "medida", "1.5"}, false, ""},
           Case{{"seleccion", "elaboracion", "-1"}, false, ""},
           Case{{"seleccion", "imputacion", "4111.010"}, true, "4111.010"},
           Case{{"seleccion", "imputacion", "4111.0101"}, false, ""},
           Case{{"seleccion", "imputacion", "41111"}, false, ""},
           Case{{"seleccion", "imputacion", "4111;1"}, false, ""},
           Case{{"seleccion", "rubro", "1"}, false, ""},
           Case{{"seleccion"}, false, ""},
           Case{{"seleccion", "iva", "3", "4"}, false, ""},
           Case{{"familia", "65"}, true, "65"},
           Case{{"familia", "1000"}, false, ""},
           Case{{"familia", "6a"}, false, ""},
           Case{{"foto", "6501001000"}, true, "6501001000"},
           Case{{"foto", "1234567890123456"}, false, ""},
           Case{{"foto", "../6501"}, false, ""},
       }) {
    BackofficeCommand command;
    std::string error;
    EXPECT_EQ(parseBackofficeCommand(c.words, command, error), c.ok) << ::testing::PrintToString(c.words);
    if (!c.ok) continue;
    if (c.words[0] == "seleccion") { EXPECT_EQ(command.code, Decimal(c.code)); }
    if (c.words[0] == "familia") { EXPECT_EQ(command.number, std::stoi(c.code)); }
    if (c.words[0] == "foto") { EXPECT_EQ(command.product, Decimal(c.code)); }
  }
  EXPECT_NE(std::string(backofficeUsage()).find("nax-backoffice seleccion iva|medida|elaboracion|empaque|imputacion"),
            std::string::npos);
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
    if (c.ok) { EXPECT_EQ(command.controlCode, c.code); }
  }
  EXPECT_NE(std::string(backofficeUsage()).find("nax-backoffice confirmar TIPO NUMERO CODIGO"), std::string::npos);
}

}  // namespace

// confirmar-compra: type, number, supplier and a control code that is 0
// unless given, one the driver confirms with (0 to 8 but the copy's 5, and
// those with the automatic application's 10 added); formato-compra: type
// and number.
TEST(BackofficeCommand, PurchaseConfirmationTakesItsKeyAndCode) {
  struct Case {
    std::vector<std::string> words;
    bool ok;
    int code;
  };
  for (const Case& c : {
           Case{{"confirmar-compra", "REMI", "7002", "502"}, true, 0},
           Case{{"confirmar-compra", "FC", "3302", "502", "10"}, true, 10},
           Case{{"confirmar-compra", "FC", "3302", "502", "8"}, true, 8},
           Case{{"confirmar-compra", "FC", "3302", "502", "18"}, true, 18},
           Case{{"confirmar-compra", "FC", "3302", "502", "-1"}, false, 0},
           Case{{"confirmar-compra", "FC", "3302", "502", "5"}, false, 0},
           Case{{"confirmar-compra", "FC", "3302", "502", "9"}, false, 0},
           Case{{"confirmar-compra", "FC", "3302", "502", "15"}, false, 0},
           Case{{"confirmar-compra", "FC", "3302", "502", "19"}, false, 0},
           Case{{"confirmar-compra", "FC", "3302"}, false, 0},
           Case{{"confirmar-compra", "FC", "3302", "502", "x"}, false, 0},
           Case{{"confirmar-compra", "FACTURAS", "3302", "502"}, false, 0},
           Case{{"formato-compra", "REMI", "7002"}, true, 0},
           Case{{"formato-compra", "REMI"}, false, 0},
       }) {
    BackofficeCommand command;
    std::string error;
    EXPECT_EQ(parseBackofficeCommand(c.words, command, error), c.ok) << c.words[0] << " " << c.words.size();
    if (c.ok) { EXPECT_EQ(command.printMode, c.code); }
  }
  EXPECT_NE(std::string(backofficeUsage()).find("confirmar-compra TIPO NUMERO PROVEEDOR [CODIGO]"), std::string::npos);
}

// An event takes its code of up to ten characters and, optionally, a user;
// the repair log the key of a purchase document.
TEST(BackofficeCommand, EventAndRepairLogTakeTheirArguments) {
  struct Case {
    std::vector<std::string> words;
    bool ok;
    int account;
  };
  for (const Case& c : {
           Case{{"evento", "C-NCRE"}, true, 0},
           Case{{"evento", "DEMONIO", "666"}, true, 666},
           Case{{"evento", "DEMONIO", "66x"}, false, 0},
           Case{{"evento", "DEMONIO", "99999"}, false, 0},
           Case{{"evento", "UNCODIGOLARGO"}, false, 0},
           Case{{"evento"}, false, 0},
           Case{{"log-reparaciones", "ENVI", "1", "502"}, true, 502},
           Case{{"log-reparaciones", "ENVI", "1"}, false, 0},
           Case{{"log-reparaciones", "ENVIOSXX", "1", "502"}, false, 0},
       }) {
    BackofficeCommand command;
    std::string error;
    EXPECT_EQ(parseBackofficeCommand(c.words, command, error), c.ok) << c.words[0] << " " << c.words.size();
    if (c.ok) { EXPECT_EQ(command.account, c.account); }
  }
  EXPECT_NE(std::string(backofficeUsage()).find("evento CODIGO [USUARIO]"), std::string::npos);
}

// A word that is not UTF-8 (Latin-1 bytes, a cut sequence, an overlong
// form) is refused by its place, whatever the command, and never shown as
// typed: no such text reaches the database, which would refuse it with an
// error box. The same words in UTF-8 are taken.
TEST(BackofficeCommand, AWordThatIsNotUtf8IsRefusedByItsPlace) {
  struct Case {
    std::vector<std::string> words;
    int wrong;  // the place of the word refused, 0 when all are taken
  };
  for (const Case& c : {
           Case{{"vencimientos", "FCCRT\xC1", "3"}, 2},
           Case{{"vencimientos", "FCCRT\xC3\x81", "3"}, 0},
           Case{{"vencimientos", "FCCRTA", "3", "--afectados\xFF"}, 4},
           Case{{"vencimientos-compra", "FC\xE9", "3301", "502"}, 2},
           Case{{"vencimientos-compra", "FC\xC3\xA9", "3301", "502"}, 0},
           Case{{"factura-compra", "FCRE\xC3", "4501", "502"}, 2},
           Case{{"factura-compra", "FCRE\xC0\xAF", "4501", "502"}, 2},
           Case{{"evento", "C-NCR\xC9"}, 2},
           Case{{"evento", "C-NCR\xC3\x89"}, 0},
           Case{{"evento", "C-\xED\xA0\x80"}, 2},
           Case{{"cabezal", "FCCRT\xC1", "3"}, 2},
           Case{{"compra", "REMI\xF8", "7020", "502"}, 2},
           Case{{"cabez\xE1l", "FCCRTA", "3"}, 1},
       }) {
    BackofficeCommand command;
    std::string error;
    EXPECT_EQ(parseBackofficeCommand(c.words, command, error), c.wrong == 0) << c.words[0] << " " << c.words[1];
    EXPECT_EQ(error, c.wrong ? "la palabra " + std::to_string(c.wrong) + " no es texto UTF-8" : "");
  }
}

}  // namespace nax::program
