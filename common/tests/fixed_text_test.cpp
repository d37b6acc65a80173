// Fixed-width texts: right alignment by characters, never cutting.
#include "common/fixed_text.h"

#include <gtest/gtest.h>

namespace nax::common {
namespace {

// Numbers and texts stand at the right of their width; a longer one is kept
// whole (an audit text shows the whole number rather than a wrong one), and
// an accented letter counts as one character.
TEST(FixedText, RightAlignedPadsByCharactersAndNeverCuts) {
  struct Case {
    long long number;
    std::size_t width;
    const char* text;
  };
  for (const Case& c : {Case{42, 6, "    42"}, Case{-7, 4, "  -7"}, Case{1234567, 7, "1234567"},
                        Case{12345678, 6, "12345678"}, Case{0, 0, "0"}})
    EXPECT_EQ(rightAligned(c.number, c.width), c.text) << c.number;
  EXPECT_EQ(rightAligned("12.50", 8), "   12.50");
  EXPECT_EQ(rightAligned("Año", 5), "  Año");
  EXPECT_EQ(rightAligned("demasiado", 4), "demasiado");
}

}  // namespace
}  // namespace nax::common
