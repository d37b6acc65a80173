// Trimming and case, tokenizer, n-th token, range lists, the stack and the
// keyed list.
#include <gtest/gtest.h>

#include "kernel/class_library.h"
#include "kernel/text.h"
#include "kernel/tokenizer.h"

namespace {

using nax::StringTokenizer;
using nax::Value;

std::vector<std::string> words(StringTokenizer t) {
  std::vector<std::string> out;
  while (t.hasMoreTokens() && t.nextToken() > 0) out.push_back(t.svalue);
  return out;
}

// Blanks go from the ends only; tabs and line ends only where asked; case
// changes touch ASCII letters and leave accented ones as they are.
TEST(TextHelpers, TrimAtTheEndsAndChangeAsciiCase) {
  struct Case { const char* in; const char* blanks; const char* space; const char* right; };
  for (auto c : {Case{"  a b  ", "a b", "a b", "  a b"}, Case{"   ", "", "", ""}, Case{"", "", "", ""},
                 Case{"\t x \r\n", "\t x \r\n", "x", "\t x \r\n"}, Case{"ab", "ab", "ab", "ab"}}) {
    EXPECT_EQ(nax::trimBlanks(c.in), c.blanks) << '"' << c.in << '"';
    EXPECT_EQ(nax::trimSpace(c.in), c.space) << '"' << c.in << '"';
    EXPECT_EQ(nax::rtrimBlanks(c.in), c.right) << '"' << c.in << '"';
  }
  EXPECT_EQ(nax::toUpper("Pérez, ana 12"), "PéREZ, ANA 12");
  EXPECT_EQ(nax::toLower("GÓMEZ Ana"), "gÓmez ana");
}

// A blank inside a token stays; tabs never make an empty token.
TEST(Tokenizer, SplitsAtSeparatorsKeepingInnerBlanks) {
  EXPECT_EQ(words(nax::tokenizer("a b\tc")), (std::vector<std::string>{"a b", "c"}));
  EXPECT_EQ(words(nax::tokenizer("  a\t\tb\t")), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(words(nax::tokenizer("x;y,,z", Value(";,"))), (std::vector<std::string>{"x", "y", "z"}));
  // A separator that is not a text leaves the tab in force.
  EXPECT_EQ(words(nax::tokenizer("x;y\tz", Value(5))), (std::vector<std::string>{"x;y", "z"}));
  // A control character ends a token.
  EXPECT_EQ(words(nax::tokenizer("ab\ncd")), (std::vector<std::string>{"ab", "cd"}));
}

TEST(Tokenizer, NumbersModeAndQuotes) {
  struct Case { const char* text; int kind; long long n; const char* s; };
  for (auto c : {Case{"123", 2, 123, "123"}, Case{"12a", 1, 12, "12a"}, Case{"'quoted'", 1, 0, "quoted"},
                 Case{"\"dq\"", 1, 0, "dq"}, Case{"'", 1, 0, "'"}, Case{"'ab\"", 1, 0, "'ab\""}}) {
    StringTokenizer t(c.text);
    t.parseNumbers();
    EXPECT_EQ(t.nextToken(), c.kind) << c.text;
    EXPECT_EQ(t.nvalue, c.n) << c.text;
    EXPECT_EQ(t.svalue, c.s) << c.text;
  }
  StringTokenizer end("");
  EXPECT_EQ(end.nextToken(), -1);
}

// Separators as tokens: a separator token in numbers mode is kind 2 with 0.
TEST(Tokenizer, ReturnsSeparatorsAsTokensWhenAsked) {
  StringTokenizer t("1-3,7", Value(",-"));
  t.returnSeparators();
  t.parseNumbers();
  std::vector<std::pair<int, std::string>> got;
  while (t.hasMoreTokens()) {
    int k = t.nextToken();
    got.emplace_back(k, t.svalue);
  }
  EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{2, "1"}, {2, "-"}, {2, "3"}, {2, ","}, {2, "7"}}));
}

TEST(Tokenizer, XtokenCountsOnlyRealTokens) {
  struct Case { const char* text; int n; const char* expect; };
  for (auto c : {Case{"a,,b", 1, "a"}, Case{"a,,b", 2, "b"}, Case{"a,,b", 3, ""}, Case{" a, b", 2, "b"},
                 Case{"", 1, ""}, Case{"a", 0, ""}})
    EXPECT_EQ(nax::xtoken(c.text, ",", c.n), c.expect) << c.text << " #" << c.n;
}

TEST(RangeList, ParsesListsOfValuesAndRanges) {
  struct Case { const char* text; bool valid; };
  for (auto c : {Case{"1-3,7", true}, Case{"1-", false}, Case{"1,,2", false}, Case{"1,2,", true},
                 Case{"", true}, Case{"-1", false}, Case{"1-2-3", false}, Case{"1 2", true}})
    EXPECT_EQ(nax::rangeValid(nax::parseRange("COD", "N", c.text)), c.valid) << c.text;

  auto r = nax::parseRange("COD", "N", "1-3,7");
  EXPECT_EQ(r.tope, 2);
  for (int v : {1, 2, 3, 7}) EXPECT_TRUE(nax::rangeElement(r, v)) << v;
  for (int v : {0, 4, 5, 8}) EXPECT_FALSE(nax::rangeElement(r, v)) << v;
  EXPECT_FALSE(nax::rangeElement(r, "2"));  // a text is never in a number range
  EXPECT_FALSE(nax::rangeElement(nax::parseRange("COD", "N", ""), 1));

  // An empty code makes every number an element, but still no text.
  auto any = nax::parseRange("", "N", "garbage,,");
  EXPECT_EQ(any.tope, -2);
  EXPECT_TRUE(nax::rangeValid(any));
  EXPECT_TRUE(nax::rangeElement(any, 12345));
  EXPECT_FALSE(nax::rangeElement(any, "x"));
  EXPECT_EQ(nax::parseRange("COD", "N", "1-").tope, -1);

  auto texts = nax::parseRange("COD", "C", "B-D");
  EXPECT_TRUE(nax::rangeElement(texts, "C"));
  EXPECT_FALSE(nax::rangeElement(texts, "E"));
}

TEST(Stack, GrowsAndShrinksByTen) {
  nax::stack s;
  EXPECT_TRUE(nax::xIsEmpty(s));
  for (int i = 1; i <= 11; ++i) nax::xpush(s, i);
  EXPECT_EQ(s.capacidad(), 20);
  EXPECT_EQ(nax::xpop(s).number(), nax::Decimal(11));
  EXPECT_EQ(s.capacidad(), 10);
  EXPECT_EQ(s.tope(), 10);
  EXPECT_EQ(nax::xpop(s).number(), nax::Decimal(10));  // last in, first out
  s.empty();
  EXPECT_TRUE(s.isempty());
  EXPECT_EQ(s.capacidad(), 10);
}

TEST(KeyedList, FindsByPrefixOfTheStoredKey) {
  nax::collection c;
  c.add("ABC", 1);
  c.add("ABC", 2);  // the same key twice is allowed
  c.add(7, "siete");
  EXPECT_EQ(c.find("AB"), 1);
  EXPECT_EQ(c.find("ABCD"), 0);
  EXPECT_EQ(c.find(7), 3);
  EXPECT_EQ(c.item(2).number(), nax::Decimal(2));
  EXPECT_TRUE(c.item(9).isFalse());
  for (int i = 0; i < 10; ++i) c.add("k", i);
  EXPECT_EQ(c.capacidad(), 20);
}

}  // namespace
