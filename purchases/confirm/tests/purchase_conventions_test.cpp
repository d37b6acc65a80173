// How the purchase side reads a type code, writes a document key and
// combines two discounts.
#include "purchases/confirm/purchase_conventions.h"

#include <gtest/gtest.h>

#include "documents/lifecycle.h"

namespace nax::purchases::confirm {
namespace {

// Family, kind and catalogue key are cut by characters: "SEÑA" is four,
// whatever its bytes; prefix tests hold for longer types.
TEST(PurchaseConventions, TypesAreCutByCharactersAndTestedByPrefix) {
  EXPECT_EQ(kind("SEÑA01"), "SEÑA");
  EXPECT_EQ(family("SEÑA01"), "SE");
  EXPECT_EQ(catalogueKey("ORDCZ01"), "ORDCZ");
  struct Case { const char* type; const char* prefix; bool holds; };
  for (const Case& c : {Case{"ORDCZ", "ORDC", true}, Case{"ORDC", "ORDC", true}, Case{"ORD", "ORDC", false},
                        Case{"NREGX", "NREG", true}, Case{"FCRE", "FC", true}, Case{"NCRE", "NCRF", false}}) {
    EXPECT_EQ(typeIs(c.type, c.prefix), c.holds) << c.type << " " << c.prefix;
  }
}

TEST(PurchaseConventions, TheKeyTextAlignsTypeNumberAndSupplier) {
  EXPECT_EQ(documentKeyText("FC", 1234, 56, false), "FC         1234     56");
  EXPECT_EQ(documentKeyText("NCRE", 7, 123456, true), "NCRE          7 Prov. 123456");
}

// The two percentages combine exactly: 100.00 under 10 and 5 is 85.50.
TEST(PurchaseConventions, TwoDiscountsCombineIntoOneExactFactor) {
  EXPECT_EQ(discountFactor(Decimal(10), Decimal(5)), Decimal("0.855"));
  EXPECT_EQ((Decimal(100) * discountFactor(Decimal(10), Decimal(5))).round(2), Decimal("85.50"));
  EXPECT_EQ(discountFactor(Decimal("12.5"), Decimal("7.25")), Decimal("0.8115625"));
  EXPECT_EQ(discountFactor(Decimal(0), Decimal(0)), Decimal(1));
}

TEST(PurchaseConventions, StatusesHaveTheirSentencesAndNames) {
  EXPECT_EQ(statusSentence(documents::kPurchasePartlyPending), "Comprobante Confirmado, Parcialmente Pendiente");
  EXPECT_EQ(statusName(documents::kPurchaseSettled), "Cerrada");
  EXPECT_EQ(statusName(documents::kPurchaseNotConfirmed), "Borrador");
  EXPECT_EQ(statusName(5), "");
  EXPECT_TRUE(linePriced(kLineWritten));
  EXPECT_TRUE(linePriced(kLineOpen));
  EXPECT_FALSE(linePriced(kLineClosed));
}

// The debit side of an application: DEVO, NREG, families FC and DC; the
// rest of family DE, and NC, ND, RE, OR, PA, SE, CC, EN are not.
TEST(PurchaseConventions, DebitTypes) {
  struct Case { const char* type; int debit; };
  for (const Case& c : {Case{"DEVO", 1}, Case{"DEVOX", 1}, Case{"FC", 1}, Case{"FCRE", 1}, Case{"DC01", 1},
                        Case{"NREG", 1}, Case{"NREGA", 1}, Case{"DEBI", 0}, Case{"DEV", 0}, Case{"NCRF", 0},
                        Case{"NDRE", 0}, Case{"REMI", 0}, Case{"ORDC", 0}, Case{"PAGO", 0}, Case{"SEÑA", 0},
                        Case{"CCDO", 0}, Case{"ENVI", 0}, Case{"", 0}}) {
    int result = 7;
    PCEsDeb(c.type, result);
    EXPECT_EQ(result, c.debit) << c.type;
  }
}

}  // namespace
}  // namespace nax::purchases::confirm
