// The markup of a margin: the VAT rate counts only with a positive margin,
// and the result is rounded to one decimal, halves away from zero.
#include <gtest/gtest.h>

#include "purchases/output/markup.h"

namespace nax::purchases::output {
namespace {

TEST(Markup, FollowsTheMarginAndTheVatRate) {
  struct Case { const char* margin; const char* vat; const char* markup; };
  for (const Case& c : {Case{"30", "22", "58.6"}, Case{"10", "22", "34.2"}, Case{"20", "10", "32"},
                        Case{"25", "0", "25"}, Case{"0", "22", "0"}, Case{"0.01", "22", "22"},
                        Case{"-5", "22", "0"}, Case{"12.5", "22", "37.3"},  // 37.25 rounds up
                        Case{"0.05", "0", "0.1"}}) {
    SCOPED_TRACE(std::string(c.margin) + " / " + c.vat);
    Decimal markup = Decimal(99);
    PgetMarkon(Decimal(c.margin), Decimal(c.vat), markup);
    EXPECT_EQ(markup, Decimal(c.markup));
  }
}

}  // namespace
}  // namespace nax::purchases::output
