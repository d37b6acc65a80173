// Reading a character-printer template: keys and values, control codes,
// field tokens on both papers, literal groups, missing codes, and the
// print-mode table.
#include <gtest/gtest.h>

#include <map>

#include "printing/template_lines.h"

namespace nax::printing {
namespace {

TEST(TemplateLines, KeysAndValues) {
  // Keys come back trimmed and in lower case. A value keeps its leading blanks, which place the
  // text on the paper, and loses its trailing ones. A line without "=" or brackets, or a "//"
  // line, gives two empty texts.
  struct Case { const char* line; const char* key; const char* value; } cases[] = {
      {"  [Cabezal]  ", "cabezal", ""},
      {"[Pie]", "pie", ""},
      {"Lineas de detalle=", "lineas de detalle", ""},
      {"10=   Fecha: [12    ]   ", "10", "   Fecha: [12    ]"},
      {"  // 10=comentario", "", ""},
      {"", "", ""},
      {"texto suelto", "", ""},
      {"T=+----+", "t", "+----+"},
      {"doble=", "doble", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(item(c.line), c.key) << c.line;
    EXPECT_EQ(value(c.line), c.value) << c.line;
  }
}

TEST(TemplateLines, ControlCodes) {
  // The number after the backslash is decimal: 27 is 0x1b. The literal is split because "\x1bE"
  // would take the E as another hex digit.
  EXPECT_EQ(prncmd(" \\27 E "), std::string("\x1b" "E"));
  EXPECT_EQ(prncmd("\\27 \\15"), std::string("\x1b\x0f"));
  // A code that is no number, or is above 255, still yields one zero byte. The length is given
  // explicitly since a plain "\0" literal would make an empty string.
  EXPECT_EQ(prncmd("\\x"), std::string(1, '\0'));
  EXPECT_EQ(prncmd("\\300"), std::string(1, '\0'));
}

class Decod : public ::testing::Test {
 protected:
  // Both callbacks capture the fixture, so the context must not outlive the test.
  DecodContext context(bool blank, bool hide) {
    DecodContext c;
    c.blankPaper = blank;
    c.hide = hide;
    c.field = [this](int code) -> std::optional<TemplateField> {
      auto f = fields_.find(code);
      if (f == fields_.end()) return std::nullopt;
      return f->second;
    };
    // A code listed in fields_ needs an entry in values_ too, or at() throws. An entry holding
    // nullopt is the failed field.
    c.evaluate = [this](int code) -> FieldValue { return values_.at(code); };
    return c;
  }
  // Width first, then the flag that lets the context's hide blank the field: code 5 prints four
  // blanks with hide set and ABCD without.
  std::map<int, TemplateField> fields_{{12, {8, false}}, {5, {4, true}}, {7, {3, false}}, {9, {2, false}}};
  std::map<int, FieldValue> values_{{12, "03/03/24"}, {5, "ABCD"}, {7, std::nullopt}, {9, ""}};
};

// A "[" token prints on both papers, a "(" token only on blank paper; a
// failed field prints asterisks, an empty one blanks; a missing code
// vanishes; a literal group prints on blank paper and blanks on the form.
TEST_F(Decod, TokensAndLiteralGroups) {
  // Brackets of a literal group become blanks, so "(Fecha:)" fills eight columns on either paper,
  // while a missing code closes up and shifts what follows. Trailing blanks go only when they were
  // in the template value: "fin   " is cut, but the blanks a group leaves stay.
  struct Case { const char* value; bool blank, hide; const char* out; } cases[] = {
      {"A[12    ]B", true, false, "A03/03/24B"},
      {"A[12    ]B", false, false, "A03/03/24B"},
      {"A(12    )B", true, false, "A03/03/24B"},
      {"A(12    )B", false, false, "A        B"},
      {"[5  ]|", true, true, "    |"},
      {"[5  ]|", false, false, "ABCD|"},
      {"[7]|", true, false, "***|"},
      {"[9]|", true, false, "  |"},
      {"x[44  ]y", true, false, "xy"},
      {"(Fecha:)", true, false, " Fecha: "},
      {"(Fecha:)", false, false, "        "},
      {"a)b]c[d", true, false, "a b c[d"},
      {"(abierto", true, false, " abierto"},
      {"fin   ", true, false, "fin"}};
  for (const Case& c : cases) EXPECT_EQ(decod(c.value, context(c.blank, c.hide)), c.out) << c.value;
}

TEST(TemplateLines, PrintModes) {
  // The sign makes no difference to 1 and -1, and -3 gives the same mode as 2.
  struct Case { int ctrl; bool blank, vias, hide; int result; } cases[] = {
      {0, false, true, false, -1}, {1, true, false, false, 1}, {-1, true, false, false, 1},
      {5, true, false, false, 0},  {6, true, false, true, 1},  {7, true, false, false, 1},
      {2, false, false, false, 1}, {-3, false, false, false, 1}};
  for (const Case& c : cases) {
    PrintMode m = printMode(c.ctrl);
    EXPECT_EQ(m.blankPaper, c.blank) << c.ctrl;
    EXPECT_EQ(m.copiesFromVias, c.vias) << c.ctrl;
    EXPECT_EQ(m.alwaysHide, c.hide) << c.ctrl;
    EXPECT_EQ(m.result, c.result) << c.ctrl;
  }
  // The type is recognised with or without its padding blanks.
  EXPECT_TRUE(deliveryType("REMIA  "));
  EXPECT_TRUE(deliveryType("ENVI"));
  EXPECT_FALSE(deliveryType("FCCRTA "));
}

}  // namespace
}  // namespace nax::printing
