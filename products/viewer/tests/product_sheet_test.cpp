// The product sheet's values on both engines (the one load through outer
// joins, the empty sheet, the names beside the codes after a reload), the
// masks its fields show and how its check boxes and lists show a code.
#include "products/viewer/product_sheet.h"

#include "platform/screens/picture.h"
#include "platform/testing/db_fixture.h"

namespace nax::products::viewer {
namespace {

using screens::Picture;

// The sheet's masks: thousands only where the mask has them, the decimals
// always shown, the product code and the account groups in their digit
// masks, the empty date blank.
TEST(SheetMasks, ShowValuesAsTheFieldsMasks) {
  struct Case {
    screens::Cell value;
    Picture picture;
    const char* shown;
  } cases[] = {
      {Decimal(1000000), Picture::decimal(2, true), "1,000,000.00"},         // Mínimo en Depósito
      {Decimal(1000000), Picture::decimal(2, false), "1000000.00"},          // Crítico
      {Decimal("2.5"), Picture::decimal(4, false), "2.5000"},                // Peso
      {Decimal("1.2"), Picture::decimal(3, false), "1.200"},                 // Propio
      {Decimal("12.5"), Picture::decimal(2, false), "12.50"},                // % Utilidad
      {Decimal("123456789012345"), Picture::integer(), "123456789012345"},   // Múltiplo de
      {Decimal("1234567890123"), Picture::mask("999999999 999 999"), "1234567 890 123"},
      {Decimal("6501001000"), Picture::mask("999999999 999 999"), "6501 001 000"},
      {Decimal(7), Picture::mask("999999999 999 999"), "7"},
      {123456789LL, Picture::mask("9,9,99,99,999"), "1,2,34,56,789"},
      {411LL, Picture::mask("9,9,99,99,999"), "411"},
      {0LL, Picture::mask("9,9,99,99,999"), "0"},
      {Decimal("1141.001"), Picture::decimal(3, false), "1141.001"},         // an account
      {Date(), Picture::date(true), ""},
      {Date::ymd(2026, 3, 9), Picture::date(true), "09/03/2026"},
      {502LL, Picture::integer(true), "502"},
  };
  for (const auto& c : cases) EXPECT_EQ(screens::format(c.value, c.picture), c.shown) << c.shown;
}

// A check box is ticked by its checked code alone, exactly; a list keeps
// the entry it showed when no code matches, and a blank ProdReUT stays
// "Si" as the sheet opens with it.
TEST(SheetMatchers, CheckBoxesAndListsShowTheirCodes) {
  struct Check {
    const char* value;
    bool ticked;
  } checks[] = {{"S", true}, {"N", false}, {"s", false}, {"", false}, {"S ", true}};
  for (const auto& c : checks) EXPECT_EQ(checkBoxTicked(c.value, "S"), c.ticked) << "'" << c.value << "'";

  struct List {
    const CodeList* list;
    const char* value;
    int shown;  // before
    const char* text;
  } lists[] = {
      {&collectionList(), "", 0, "Sin Envase"},     {&collectionList(), "E", 0, "Envase"},
      {&collectionList(), "I", 4, "Invierno"},      {&decimalsList(), "", 0, "El Artículo es con dos Decimales"},
      {&labelKindList(), "P", 0, "Se emite con precio contado"},
      {&labelKindList(), "X", 2, "Se emite sin precio de venta"},
      {&prodReUTList(), "", 0, "Si"},               {&prodReUTList(), "N", 0, "No"},
      {&prodReUTList(), "S", 1, "Si"},
  };
  for (const auto& l : lists) {
    const int entry = comboEntry(*l.list, l.value, l.shown);
    EXPECT_EQ((*l.list)[static_cast<size_t>(entry)].second, l.text) << "'" << l.value << "'";
  }
}

class ProductSheetDb : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (65, 'BAZAR')");
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, StkActua, PiezActua, Com_imputa, Ven_Imputa, "
        "Cst_Imputa, Cmo_imputa, Cod_medida, EmpaCod, ElabCod) VALUES (65, 1, 'JARRAS', 'S', 'N', ?, ?, ?, ?, 1, 1, 1)",
        Decimal("1141.001"), Decimal("4111.060"), Decimal("5111.001"), Decimal("9999.999"));
    run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 114)", Decimal("1141.001"));
    run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 411)", Decimal("4111.060"));
    run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 511)", Decimal("5111.001"));
    run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (114, 'MERCADERIAS')");
    run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (411, 'VENTAS')");
    run("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'UNIDAD')");
    run("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (1, 'CAJA')");
    run("INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (1, 'SOPLADO')");
    run("INSERT INTO MASTER (MastCod, MastDes) VALUES (6501, 'JARRA VIDRIO')");
    run("INSERT INTO MASTER (MastCod, MastDes) VALUES (6502, 'JARRA LOZA')");
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (502, 'ALMACEN MAYORISTA')");
    run("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (504, 'FRIGORIFICO DEL SUR')");
    run("INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (2, 'TAL', 'Tallada a Mano')");
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, DSTK_PROVE, ProdMastCo, VariNro, ProdGrupCo, "
        "ProdComent) VALUES (?, 'JARRA', 65, 1, 502, 6501, 2, 12, ?)",
        Decimal("6501001000"), db::Text{"uno\ndos\ntres"});
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, 'HUERFANO', 65, 99)",
        Decimal("6599001000"));
    db().commit();
  }
};

// A product with its lookups: every name joined, an account without IMPUTA
// row with no group, a group without RUBROS row with a blank name, a group
// code without GRUPOS row still shown, the variant as stored.
TEST_P(ProductSheetDb, OneLoadJoinsEveryName) {
  ProductSheet sheet;
  loadProductSheet(Decimal("6501001000"), sheet);
  ASSERT_TRUE(sheet.found);
  EXPECT_EQ(sheet.values.size(), 73u);
  EXPECT_EQ(sheet.text("Des_famili"), "BAZAR");
  EXPECT_EQ(sheet.text("SFamDesc"), "JARRAS");
  EXPECT_EQ(sheet.text("Com_NRubro"), "MERCADERIAS");
  EXPECT_EQ(sheet.number("Com_Rubro"), Decimal(114));
  EXPECT_EQ(sheet.text("Ven_NRubro"), "VENTAS");
  EXPECT_EQ(sheet.number("Cst_Rubro"), Decimal(511));
  EXPECT_EQ(sheet.text("Cst_NRubro"), "") << "a group without its RUBROS row";
  EXPECT_EQ(sheet.number("Cmo_imputa"), Decimal("9999.999"));
  EXPECT_EQ(sheet.number("Cmo_Rubro"), Decimal(0)) << "an account without its IMPUTA row";
  EXPECT_EQ(sheet.text("Des_medida"), "UNIDAD");
  EXPECT_EQ(sheet.text("EmpaDes"), "CAJA");
  EXPECT_EQ(sheet.text("ElabDes"), "SOPLADO");
  EXPECT_EQ(sheet.text("VariDes"), "Tallada a Mano");
  EXPECT_EQ(sheet.number("ProdGrupCo"), Decimal(12));
  EXPECT_EQ(sheet.text("ProdGrupDe"), "");
  EXPECT_EQ(sheet.text("ProdComent"), "uno\ndos\ntres");
  EXPECT_EQ(sheet.text("PiezActua"), "N");
  readOpeningNames(Decimal("6501001000"), sheet);
  EXPECT_EQ(sheet.supplierName, "ALMACEN MAYORISTA");
  EXPECT_EQ(sheet.masterName, "JARRA VIDRIO");
}

// A product whose subfamily row is gone: its own values stand, nothing of
// a subfamily does; a code without product gives the empty sheet.
TEST_P(ProductSheetDb, AMissingSubfamilyOrProductLeavesItsValuesEmpty) {
  ProductSheet sheet;
  loadProductSheet(Decimal("6599001000"), sheet);
  ASSERT_TRUE(sheet.found);
  EXPECT_EQ(sheet.text("Des_prod"), "HUERFANO");
  EXPECT_EQ(sheet.number("SFamCod"), Decimal(99));
  EXPECT_EQ(sheet.text("Des_famili"), "BAZAR");
  for (const char* blank : {"SFamDesc", "StkActua", "PiezActua", "Com_NRubro", "Des_medida", "EmpaDes"})
    EXPECT_EQ(sheet.text(blank), "") << blank;
  for (const char* zero : {"Com_imputa", "Com_Rubro", "Cod_medida", "ProdIva"})
    EXPECT_EQ(sheet.number(zero), Decimal(0)) << zero;

  loadProductSheet(Decimal("1"), sheet);
  EXPECT_FALSE(sheet.found);
  EXPECT_EQ(sheet.text("Des_prod"), "");
  EXPECT_EQ(sheet.text("DSTK_COLEC"), "G");
  EXPECT_EQ(sheet.text("DSTK_DECIM"), "S");
  EXPECT_EQ(sheet.text("DSTK_TIPET"), "N");
  EXPECT_EQ(sheet.text("ProdReUT"), "S");
  EXPECT_EQ(sheet.text("StkActua"), "N");
  EXPECT_EQ(sheet.text("PiezActua"), "");
  EXPECT_EQ(std::get<Date>(sheet.at("Prod_fecha")), Date());
  readShownNames(sheet);
  EXPECT_EQ(sheet.supplierName, "");
}

// A comment holding a NUL shows up to it (PostgreSQL text holds none).
TEST_P(ProductSheetDb, TheCommentEndsAtItsFirstNul) {
  if (GetParam() != db::Engine::SQLite) GTEST_SKIP() << "PostgreSQL text holds no NUL";
  run("UPDATE PRODUC SET ProdComent = ? WHERE Cod_prod = ?", db::Text{std::string("visible\0oculto", 14)},
      Decimal("6501001000"));
  ProductSheet sheet;
  loadProductSheet(Decimal("6501001000"), sheet);
  EXPECT_EQ(sheet.text("ProdComent"), "visible");
}

// Another station changes the supplier and the master: the reload names
// the new ones beside their numbers, never the opening's names.
TEST_P(ProductSheetDb, AReloadNamesTheSupplierAndMasterItShows) {
  ProductSheet sheet;
  readOpeningNames(Decimal("6501001000"), sheet);
  loadProductSheet(Decimal("6501001000"), sheet);
  auto other = openStation("CAJA02");
  auto& change = other->conn->stmt("test:change", "UPDATE PRODUC SET DSTK_PROVE = 504, ProdMastCo = ? WHERE Cod_prod = ?");
  ASSERT_EQ(change.tryExec(Decimal(6502), Decimal("6501001000")), db::kOk);
  ASSERT_EQ(other->conn->commit(), db::kOk);
  loadProductSheet(Decimal("6501001000"), sheet);
  readShownNames(sheet);
  EXPECT_EQ(sheet.number("DSTK_PROVE"), Decimal(504));
  EXPECT_EQ(sheet.supplierName, "FRIGORIFICO DEL SUR");
  EXPECT_EQ(sheet.masterName, "JARRA LOZA");
}

NAX_DB_TEST_SUITE(ProductSheetDb);

}  // namespace
}  // namespace nax::products::viewer
