// The subfamily list's rules: the attribute letters and the name pattern,
// whose "%" and "_" keep their wildcard meaning.
#include "products/viewer/subfamily_list.h"

#include <gtest/gtest.h>

#include "common/fixed_text.h"

namespace nax::products::viewer {
namespace {

// The cases cover a mixed, a full and a blank text; the last holds an empty flag, a small "s" and
// an "X", each of which must leave a blank, so the text stays five characters long.
TEST(SubfamilyList, AttributeLettersStandForExactlyS) {
  EXPECT_EQ(subfamilyAttributes("S", "N", "S", "N", "S"), "C S T");
  EXPECT_EQ(subfamilyAttributes("S", "S", "S", "S", "S"), "CVSPT");
  EXPECT_EQ(subfamilyAttributes("N", "", "s", "X", "N"), "     ");
}

// Trailing blanks go before the filling and leading ones stay: "AB  " becomes "AB" and 28 "%",
// while " A_C" keeps its blank and gets 26.
TEST(SubfamilyList, NamePatternFillsUpWithPercent) {
  EXPECT_EQ(common::nameFilterPattern("", kSubfamilyNameWidth), std::string(30, '%'));
  EXPECT_EQ(common::nameFilterPattern("AB  ", kSubfamilyNameWidth), "AB" + std::string(28, '%'));
  EXPECT_EQ(common::nameFilterPattern("%AB", kSubfamilyNameWidth), "%AB" + std::string(27, '%'));
  EXPECT_EQ(common::nameFilterPattern(" A_C", kSubfamilyNameWidth), " A_C" + std::string(26, '%'));
  EXPECT_EQ(common::nameFilterPattern(std::string(30, 'X'), kSubfamilyNameWidth), std::string(30, 'X'));
  EXPECT_EQ(common::nameFilterPattern("ÑANDÚ", kSubfamilyNameWidth), "ÑANDÚ" + std::string(25, '%')) << "characters, not bytes";
}

}  // namespace
}  // namespace nax::products::viewer
