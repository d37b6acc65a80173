// The subfamily field checks as functions of the value, the flags and what
// the lookups answered: each row a case, with the message it must give.
#include "products/families/subfamily_fields.h"

#include <gtest/gtest.h>

namespace nax::products::families {
namespace {

TEST(SubfamilyFields, UnitVatElaborationAndPackaging) {
  // The unit needs its row, 0 included; a row does not make a negative pass.
  EXPECT_EQ(unitCheck(3, false), "No existe \"Medida\"..");
  EXPECT_EQ(unitCheck(0, false), "No existe \"Medida\"..");
  EXPECT_EQ(unitCheck(-1, true), "Campo Medida fuera de rango");
  EXPECT_EQ(unitCheck(3, true), "");
  // The VAT code: the lookup before the range, the word in lower case.
  EXPECT_EQ(vatCheck(21, true), "Campo ProdIva fuera de rango");
  EXPECT_EQ(vatCheck(21, false), "No existe \"prodiva\"..");
  EXPECT_EQ(vatCheck(20, true), "");
  EXPECT_EQ(vatCheck(0, true), "");
  EXPECT_EQ(vatCheck(0, false), "No existe \"prodiva\"..");
  // An elaboration is also a section: both rows, unless it is none.
  EXPECT_EQ(elaborationCheck(4, true, false, "N"), "No existe \"Elaboracion\"..");
  EXPECT_EQ(elaborationCheck(-2, true, true, "N"), "Campo Elaboración fuera de rango");
  EXPECT_EQ(elaborationCheck(-2, false, true, "N"), "No existe \"Elaboracion\"..");
  EXPECT_EQ(elaborationCheck(0, false, false, "N"), "");
  EXPECT_EQ(elaborationCheck(0, false, false, "S"), "Debe Indicarse Elaboración");
  EXPECT_EQ(elaborationCheck(4, true, true, "S"), "");
  // Packaging 0 is a code like any other.
  EXPECT_EQ(packagingCheck(false), "No existe \"Empaque\"..");
  EXPECT_EQ(packagingCheck(true), "");
}

TEST(SubfamilyFields, FlagsStoredOutsideSAndNAreRefusedByTheirBox) {
  const auto& flags = flagFields();
  ASSERT_EQ(flags.size(), 8u);
  EXPECT_EQ(flagCheck(flags[0], "X"), "Campo Se Compra fuera de rango");
  EXPECT_EQ(flagCheck(flags[0], ""), "Campo Se Compra fuera de rango");
  EXPECT_EQ(flagCheck(flags[7], "X"), "Campo Se incluye en PPRC fuera de rango");
  EXPECT_EQ(flagCheck(flags[4], "S"), "");
  EXPECT_EQ(flagCheck(flags[4], "N"), "");
}

TEST(SubfamilyFields, AccountsByTheirLookupsRangeAndFlags) {
  struct Case {
    AccountKind kind;
    const char* account;
    bool accountFound, groupFound;
    const char *purchased, *stocked, *sold, *sales;
    const char* message;
  } cases[] = {
      // 0.500 is an account only when IMPUTA holds it, and then out of range.
      {AccountKind::Purchases, "0.500", false, false, "N", "N", "N", "0", "No existe \"ComPrd\".."},
      {AccountKind::Purchases, "0.500", true, true, "N", "N", "N", "0", "Campo Codigo de Imputación fuera de rango"},
      {AccountKind::Sales, "0.500", true, true, "N", "N", "N", "0", "Campo Ven Imputacion fuera de rango"},
      {AccountKind::Cost, "0.500", true, true, "N", "N", "N", "0", "Campo Cst Imputacion fuera de rango"},
      {AccountKind::Consumption, "0.500", true, true, "N", "N", "N", "0", "Campo  fuera de rango"},
      {AccountKind::Consumption, "0.500", false, false, "N", "N", "N", "0", "No existe \"RubCons\".."},
      // An account whose group is missing is refused with the account's word.
      {AccountKind::Sales, "4100.001", true, false, "N", "N", "N", "0", "No existe \"VenPrd\".."},
      {AccountKind::Cost, "5100.001", false, false, "N", "N", "N", "0", "No existe \"CosPrd\".."},
      // Bought or stocked needs the purchase account.
      {AccountKind::Purchases, "0", false, false, "S", "N", "N", "0", "Debe Indicarse Imputación de Compras/Stock"},
      {AccountKind::Purchases, "0", false, false, "N", "S", "N", "0", "Debe Indicarse Imputación de Compras/Stock"},
      {AccountKind::Purchases, "1100.001", true, true, "S", "S", "N", "0", ""},
      // Sold: the sales account passes empty, the cost account asks for both.
      {AccountKind::Sales, "0", false, false, "N", "N", "S", "0", ""},
      {AccountKind::Cost, "5100.001", true, true, "N", "N", "S", "0",
       "Debe Indicarse Imputación de Ventas y Costo de Ventas"},
      {AccountKind::Cost, "0", false, false, "N", "N", "S", "4100.001",
       "Debe Indicarse Imputación de Ventas y Costo de Ventas"},
      {AccountKind::Cost, "5100.001", true, true, "N", "N", "S", "4100.001", ""},
      // Consumption is never required; an empty account asks no lookup.
      {AccountKind::Consumption, "0", false, false, "S", "S", "S", "0", ""},
      {AccountKind::Purchases, "0", false, false, "N", "N", "N", "0", ""},
  };
  for (const Case& c : cases) {
    AccountCheckInput in;
    in.account = Decimal(c.account);
    in.accountFound = c.accountFound;
    in.groupFound = c.groupFound;
    in.purchased = c.purchased;
    in.stocked = c.stocked;
    in.sold = c.sold;
    in.salesAccount = Decimal(c.sales);
    EXPECT_EQ(accountCheck(c.kind, in), c.message) << static_cast<int>(c.kind) << " " << c.account;
  }
}

TEST(SubfamilyFields, FifteenTypesAndABlankOneIsOther) {
  ASSERT_EQ(subfamilyTypes().size(), 15u);
  EXPECT_STREQ(subfamilyTypes()[0].code, "BC");
  EXPECT_STREQ(subfamilyTypes()[14].text, "Publicidad");
  EXPECT_EQ(typeOrOther(""), "OT");
  EXPECT_EQ(typeOrOther("  "), "OT");
  EXPECT_EQ(typeOrOther("CJ"), "CJ");
}

}  // namespace
}  // namespace nax::products::families
