// The instalment type code: its two forms, the class letter each reader
// takes, the other form and the closing-pattern match.
#include <gtest/gtest.h>

#include "terminal/venc_tipo.h"

namespace nax::terminal {
namespace {

using Form = VencTipo::Form;

struct TypeCase {
  const char* code;
  Form form;
  char kind;
  char position3;
  char classLetter;
  const char* other;  // nullptr: none
};

// "BR$" is of class R to the class readers but "$" to those that read
// position 3 alone; a code in neither form has no other form; three blanks
// is a blank-form code of a blank class, whose other form is "  $".
TEST(VencTipo, FormsClassesAndOtherForms) {
  const TypeCase cases[] = {
      {"B R", Form::Blank, 'B', 'R', 'R', "BR$"},  {"BR$", Form::Dollar, 'B', '$', 'R', "B R"},
      {"J P", Form::Blank, 'J', 'P', 'P', "JP$"},  {"AN$", Form::Dollar, 'A', '$', 'N', "A N"},
      {"ER$", Form::Dollar, 'E', '$', 'R', "E R"}, {"XNP", Form::Neither, 'X', 'P', 'P', nullptr},
      {"   ", Form::Blank, ' ', ' ', ' ', "  $"},  {"", Form::Blank, ' ', ' ', ' ', "  $"},
      {"J", Form::Blank, 'J', ' ', ' ', "J $"},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(std::string("code '") + c.code + "'");
    VencTipo t(c.code);
    EXPECT_EQ(t.str().size(), 3u);
    EXPECT_EQ(t.form(), c.form);
    EXPECT_EQ(t.kind(), c.kind);
    EXPECT_EQ(t.position3(), c.position3);
    EXPECT_EQ(t.classLetter(), c.classLetter);
    auto o = t.otherForm();
    if (c.other) {
      ASSERT_TRUE(o.has_value());
      EXPECT_EQ(o->str(), c.other);
      // The conversion goes both ways for a type with a class letter; the
      // blank form is told by its blank position 2 first, so "  $" is
      // itself of the blank form.
      if (c.classLetter != ' ') {
        EXPECT_EQ(o->otherForm()->str(), t.str());
      }
    } else {
      EXPECT_FALSE(o.has_value());
    }
  }
}

// The references count both forms of one type together; every exact
// comparison keeps them apart, and a code in neither form is only itself.
TEST(VencTipo, SameTypeTakesBothFormsOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"B R", "BR$", true}, {"BR$", "B R", true}, {"B R", "B R", true}, {"B R", "J R", false},
      {"B R", "BP$", false}, {"XNP", "XNP", true}, {"XNP", "   ", false}, {"CUO", "B R", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(VencTipo(c.a).sameType(VencTipo(c.b)), c.same);
    EXPECT_EQ(VencTipo(c.a) == VencTipo(c.b), std::string(c.a) == c.b);
  }
}

// A pattern matches position by position, "?" standing for any character;
// no form is converted.
TEST(VencTipo, ClosingPatternMatchesPositionByPosition) {
  struct Case {
    const char* pattern;
    const char* type;
    bool match;
  } cases[] = {
      {"??R", "B R", true},  {"??R", "BR$", false}, {"?R$", "BR$", true}, {"?R$", "B R", false},
      {"???", "XNP", true},  {"B??", "BR$", true},  {"B??", "JR$", false}, {"J R", "J R", true},
      {"J R", "J P", false}, {"?NP", "XNP", true},  {"??", "B R", false},  {"?? ", "   ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.pattern + "' / '" + c.type + "'");
    EXPECT_EQ(matchesClosingPattern(c.pattern, VencTipo(c.type)), c.match);
  }
}

}  // namespace
}  // namespace nax::terminal
