// Amounts in words, exact to the blank: two blanks stand before a one-digit
// fraction, a million word keeps its comma even when nothing follows it.
#include "kernel/amount_words.h"

#include <gtest/gtest.h>

namespace {

using nax::Decimal;

TEST(AmountInWords, WritesTheWholeTableExactly) {
  struct Case { const char* amount; const char* text; };
  for (auto c : {
           Case{"0", "cero con  0/100."},
           Case{"0.50", ""},
           Case{"1", "uno con  0/100."},
           Case{"5.05", "cinco con  5/100."},
           Case{"21", "veintiuno con  0/100."},
           Case{"31", "treinta y uno con  0/100."},
           Case{"100", "cien con  0/100."},
           Case{"115", "ciento quince con  0/100."},
           Case{"1000", "un mil con  0/100."},
           Case{"21000", "veintiun mil con  0/100."},
           Case{"1000000", "un millon, con  0/100."},
           Case{"2000001", "dos millones, uno con  0/100."},
           Case{"1000000000", "un mil millones, con  0/100."},
           Case{"1001000000", "un mil un millon, con  0/100."},
           Case{"2500000000000", "dos billones, quinientos mil millones, con  0/100."},
           Case{"123456.78", "ciento veintitres mil cuatrocientos cincuenta y seis con 78/100."},
           // Further words of the table: teens, tens with units, hundreds.
           Case{"10", "diez con  0/100."},
           Case{"16", "dieciseis con  0/100."},
           Case{"20", "veinte con  0/100."},
           Case{"22.10", "veintidos con 10/100."},
           Case{"99", "noventa y nueve con  0/100."},
           Case{"101", "ciento uno con  0/100."},
           Case{"555", "quinientos cincuenta y cinco con  0/100."},
           Case{"700", "setecientos con  0/100."},
           Case{"999999999999999", "novecientos noventa y nueve billones, novecientos noventa y nueve mil "
                                   "novecientos noventa y nueve millones, novecientos noventa y nueve mil "
                                   "novecientos noventa y nueve con  0/100."},
       })
    EXPECT_EQ(nax::xLetra(Decimal(c.amount)), c.text) << c.amount;
}

// More than two decimals are brought to whole cents before the split, so a
// fraction never reads 100/100.
TEST(AmountInWords, RoundsToWholeCents) {
  EXPECT_EQ(nax::xLetra(Decimal("5.054")), "cinco con  5/100.");
  EXPECT_EQ(nax::xLetra(Decimal("5.055")), "cinco con  6/100.");
  EXPECT_EQ(nax::xLetra(Decimal("1.999")), "dos con  0/100.");
}

TEST(AmountInWords, AccentedAndCapitalVariants) {
  std::string r;
  EXPECT_TRUE(nax::xLetter(Decimal("1000000"), r));
  EXPECT_EQ(r, "un mill\xA2n, con  0/100.");
  nax::xLetter(Decimal("2000000000000"), r);
  EXPECT_EQ(r, "dos billones, con  0/100.");
  nax::xLetter(Decimal("1000000000000"), r);
  EXPECT_EQ(r, "un bill\xA2n, con  0/100.");
  nax::xLetter(Decimal("31"), r);
  EXPECT_EQ(r, "treinta y uno con  0/100.");

  EXPECT_TRUE(nax::xUpperLetter(Decimal("31"), r));
  EXPECT_EQ(r, "TREINTA y UNO con  0/100.");
  nax::xUpperLetter(Decimal("2001000"), r);
  EXPECT_EQ(r, "DOS MILLONES, UN MIL con  0/100.");
  nax::xUpperLetter(Decimal("1000000"), r);
  EXPECT_EQ(r, "UN MILLON, con  0/100.");
}

}  // namespace
