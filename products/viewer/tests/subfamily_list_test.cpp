// The subfamily list's rules: the attribute letters and the name pattern,
// whose "%" and "_" keep their wildcard meaning.
#include "products/viewer/subfamily_list.h"

#include <gtest/gtest.h>

namespace nax::products::viewer {
namespace {

TEST(SubfamilyList, AttributeLettersStandForExactlyS) {
  EXPECT_EQ(subfamilyAttributes("S", "N", "S", "N", "S"), "C S T");
  EXPECT_EQ(subfamilyAttributes("S", "S", "S", "S", "S"), "CVSPT");
  EXPECT_EQ(subfamilyAttributes("N", "", "s", "X", "N"), "     ");
}

TEST(SubfamilyList, NamePatternFillsUpWithPercent) {
  EXPECT_EQ(subfamilyNamePattern(""), std::string(30, '%'));
  EXPECT_EQ(subfamilyNamePattern("AB  "), "AB" + std::string(28, '%'));
  EXPECT_EQ(subfamilyNamePattern("%AB"), "%AB" + std::string(27, '%'));
  EXPECT_EQ(subfamilyNamePattern(" A_C"), " A_C" + std::string(26, '%'));
  EXPECT_EQ(subfamilyNamePattern(std::string(30, 'X')), std::string(30, 'X'));
  EXPECT_EQ(subfamilyNamePattern("ÑANDÚ"), "ÑANDÚ" + std::string(25, '%')) << "characters, not bytes";
}

}  // namespace
}  // namespace nax::products::viewer
