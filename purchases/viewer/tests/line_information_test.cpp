// What the purchase line report computes and reads: the unit cost under the
// header discounts, the national reference and its missing rate, the texts
// of the status, line state and margin mode, the markup band, the costs a
// movement without a stored average gets from product costing, and the
// lots of a subfamily that keeps them.
#include "purchases/viewer/line_information.h"

#include "costing/stock_replays.h"
#include "purchases/viewer/tests/viewer_fixture.h"

namespace nax::purchases::viewer {
namespace {

TEST(PurchaseLineFigures, TheUnitCostTakesBothHeaderDiscountsInCascade) {
  EXPECT_EQ(lineUnitCost(Decimal(1000), Decimal(10), Decimal(10), Decimal(5)), Decimal("85.5"));
  EXPECT_EQ(lineUnitCost(Decimal(1000), Decimal(0), Decimal(10), Decimal(5)), Decimal(0));
  EXPECT_EQ(lineUnitCost(Decimal(100), Decimal(3), Decimal(0), Decimal(0)).round(4), Decimal("33.3333"));
}

TEST(PurchaseLineFigures, StatusLineStateAndMarginModeTexts) {
  struct S { int v; const char* t; };
  for (const S& c : {S{-1, "BORRADOR"}, S{0, "CONFIRMADA"}, S{1, "EN CURSO"}, S{2, "COMPLETADA"},
                     S{3, "DESCONOCIDO"}})
    EXPECT_EQ(documentStatusText(c.v), c.t);
  for (const S& c : {S{-1, "-1 en borrador o NO es ORDC"}, S{0, "0 activo en ORDC únicamente"},
                     S{1, "1 inactivo en ORDC únicamente"}, S{2, "2 cumplido en ORDC únicamente"}, S{5, ""}})
    EXPECT_EQ(lineStateText(c.v), c.t);
  EXPECT_EQ(marginModeText("O", "ORDC", 12), "de la ORDEN ORDC         12");
  EXPECT_EQ(marginModeText("O", "", 0), "de la ORDEN ");
  EXPECT_EQ(marginModeText("P", "", 0), "de la Política");
  EXPECT_EQ(marginModeText("N", "", 0), "NO Calcular");
  EXPECT_EQ(marginModeText("", "", 0), "del Producto");
  EXPECT_EQ(marginModeText("Z", "", 0), "del Producto");
  for (const char* t : {"ORDC", "FC", "FCRE", "REMI", "RE"}) EXPECT_TRUE(marginBandShown(t)) << t;
  for (const char* t : {"NCRE", "PAGO", "DEVO", "O", ""}) EXPECT_FALSE(marginBandShown(t)) << t;
}

class PurchaseLineInformation : public testing::PurchaseViewerTest {
 protected:
  void movement(int line, long long product, const Date& on, const char* qty, const char* average,
                const char* cost, const std::string& order, const std::string& type = "REMI", int number = 7) {
    run("INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, "
        "StkMLogCan, StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, "
        "StkMCUSPon, StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr) "
        "VALUES ('COM', ?, ?, ?, ?, 1, ?, ?, ?, 0, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ' ', 0, ' ')",
        type, number, testing::kSupplier, line, on, Decimal(product), Decimal(qty), Decimal(cost), Decimal(cost),
        Decimal("7.7"), Decimal("2.5"), Decimal(average), Decimal("8.8"), Decimal("0.25"), order, Decimal(qty));
  }
};

// A dollar document converts its unit cost at the issue date when its own
// rate date is empty; with no rate within 60 days the reference says so
// instead of a cost of 0.00; a document in pesos has none.
TEST_P(PurchaseLineInformation, TheNationalReferenceConvertsAtTheRateDateOrSaysThereIsNoRate) {
  run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (2, ?, ?, ?, ?)",
      Date::ymd(2024, 3, 1), Decimal(40), Decimal(40), Decimal(40));
  EXPECT_EQ(nationalReference(Decimal("10.125"), 2, Date(), Date::ymd(2024, 3, 1)), "MN      405.00");
  EXPECT_EQ(nationalReference(Decimal(10), 2, Date::ymd(2024, 1, 15), Date::ymd(2024, 3, 1)), kNoRateText);
  EXPECT_EQ(nationalReference(Decimal(10), 1, Date(), Date::ymd(2024, 3, 1)), "");
  EXPECT_EQ(nationalReference(Decimal(10), 0, Date(), Date::ymd(2024, 3, 1)), "");
  EXPECT_EQ(nationalReference(Decimal(0), 2, Date::ymd(2024, 1, 15), Date::ymd(2024, 3, 1)), "MN        0.00");
}

// The line with its header, supplier, product and unit: discounts 10 and 5
// on a net of 1000 for 10 units give 85.5; the markup of margin 30 at VAT 22
// is 58.6 on an order, invoice or receipt. A movement storing no national
// average takes four costs from product costing and keeps the two origin
// ones; the lots of a subfamily that keeps them are read without the
// withdrawn rows.
TEST_P(PurchaseLineInformation, GathersTheLineItsMovementCostsTextsDeliveriesAndLots) {
  product(70005000, "VACUNA ANTIGRIPAL", 70);
  doc("REMI", 7, 3, 1, Date::ymd(2024, 3, 1), Date(), "10", "5");
  line("REMI", 7, {.number = 1, .product = 70005000, .qty = "10", .net = "1000", .flag = 5, .stocked = "10",
                   .margin = "30", .mode = "O", .order = 4});
  movement(9, 70005000, Date::ymd(2024, 2, 1), "20", "100", "100", "20240201A", "REMI", 6);
  movement(1, 70005000, Date::ymd(2024, 3, 1), "10", "0", "85.5", "20240301A");
  text("REMI", 7, 1, 2, "segundo");
  text("REMI", 7, 1, 1, "primero");
  run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
      "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrStatu) VALUES "
      "('REMI', 7, ?, 1, ?, 'FC', 3, 1, 0, 0, 10, 'C'), ('REMI', 7, ?, 1, ?, 'ORDC', 4, 1, 10, 10, 0, ' ')",
      testing::kSupplier, Date::ymd(2024, 3, 9), testing::kSupplier, Date::ymd(2024, 3, 1));
  for (const char* lot : {"L2", "L1"})
    run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
        "StkLCant, StkLBlts) VALUES ('COM', 'REMI', 7, ?, 1, 1, ?, 3, 70005000, 5, 1)",
        testing::kSupplier, lot);
  run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
      "StkLCant, StkLBlts) VALUES ('COM', 'REMI', 7, ?, 1, 1, 'L0', 3, -8, 5, 1)",
      testing::kSupplier);

  const PurchaseLineInfo i = gatherPurchaseLineInfo({"REMI", 7, testing::kSupplier}, 1);
  ASSERT_TRUE(i.found);
  EXPECT_EQ(i.statusText, "DESCONOCIDO");
  EXPECT_EQ(i.lineStateText, "");
  EXPECT_EQ(i.unitCost, Decimal("85.5"));
  EXPECT_EQ(i.nationalReference, "");
  EXPECT_TRUE(i.marginShown);
  EXPECT_EQ(i.markup, Decimal("58.6"));
  EXPECT_EQ(i.marginModeText, "de la ORDEN ORDC          4");
  EXPECT_EQ(i.Des_medida, "UNIDAD");
  EXPECT_EQ(i.ProdCodAlt, "ALT");
  ASSERT_TRUE(i.movement.has_value());
  EXPECT_FALSE(i.movementOfOtherProduct);
  EXPECT_TRUE(i.movement->recomputed);
  Decimal stock, avgN, avgD, lastN, lastD;
  int packages = 0;
  Date last;
  costing::PCalc2015(Date(), "20240301A", Decimal(70005000), stock, packages, avgN, avgD, lastN, lastD, last);
  EXPECT_FALSE(avgN.isZero());
  EXPECT_EQ(i.movement->costs.averageNational, avgN);
  EXPECT_EQ(i.movement->costs.averageDollars, avgD);
  EXPECT_EQ(i.movement->costs.lastNational, lastN);
  EXPECT_EQ(i.movement->costs.lastDollars, lastD);
  EXPECT_EQ(i.movement->costs.averageOrigin, Decimal("8.8")) << "the origin costs stay stored";
  EXPECT_EQ(i.movement->costs.lastOrigin, Decimal("7.7"));
  EXPECT_EQ(i.texts, (std::vector<std::string>{"primero", "segundo"}));
  ASSERT_EQ(i.deliveries.size(), 2u);
  EXPECT_EQ(i.deliveries[0].type, "ORDC") << "deliveries come by date";
  EXPECT_EQ(i.deliveries[1].state, "C");
  ASSERT_TRUE(i.lotsKept);
  ASSERT_EQ(i.lots.size(), 2u);
  EXPECT_EQ(i.lots[0].code, "L1");
  EXPECT_EQ(i.lots[1].pallet, 3);
}

// A stocked quantity of 0 reads no movement; a movement of another product
// names it; a subfamily keeping neither lots nor pieces reads no lots; a
// key without its line, header or supplier is not found.
TEST_P(PurchaseLineInformation, WhatTheLineDoesNotKeepIsLeftOut) {
  product(60002001, "PANTALON DE JEAN S AZUL", 60);
  product(60002000, "PANTALON DE JEAN", 60);
  doc("NCRE", 3);
  line("NCRE", 3, {.number = 1, .product = 60002001, .stocked = "0"});
  line("NCRE", 3, {.number = 2, .product = 60002001, .qty = "2", .stocked = "2"});
  movement(1, 60002001, Date::ymd(2024, 3, 1), "1", "5", "5", "", "NCRE", 3);
  movement(2, 60002000, Date::ymd(2024, 3, 1), "-2", "5", "5", "", "NCRE", 3);
  run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
      "StkLCant, StkLBlts) VALUES ('COM', 'NCRE', 3, ?, 2, 1, 'L1', 0, 60002001, 5, 1)",
      testing::kSupplier);

  PurchaseLineInfo i = gatherPurchaseLineInfo({"NCRE", 3, testing::kSupplier}, 1);
  ASSERT_TRUE(i.found);
  EXPECT_FALSE(i.marginShown);
  EXPECT_FALSE(i.movement.has_value());
  i = gatherPurchaseLineInfo({"NCRE", 3, testing::kSupplier}, 2);
  ASSERT_TRUE(i.movement.has_value());
  EXPECT_TRUE(i.movementOfOtherProduct);
  EXPECT_EQ(i.movement->product, Decimal(60002000));
  EXPECT_EQ(i.movement->quantity, Decimal(2));
  EXPECT_EQ(i.movement->description.substr(0, 16), "PANTALON DE JEAN");
  EXPECT_FALSE(i.movement->recomputed);
  EXPECT_EQ(i.movement->costs.averageNational, Decimal(5));
  EXPECT_FALSE(i.lotsKept);
  EXPECT_TRUE(i.lots.empty());

  EXPECT_FALSE(gatherPurchaseLineInfo({"NCRE", 3, testing::kSupplier}, 9).found);
  run("DELETE FROM ACREED");
  EXPECT_FALSE(gatherPurchaseLineInfo({"NCRE", 3, testing::kSupplier}, 1).found);
}

NAX_DB_TEST_SUITE(PurchaseLineInformation);

}  // namespace
}  // namespace nax::purchases::viewer
