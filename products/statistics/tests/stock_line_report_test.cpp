// The stock-document line report's values: the status table, the line
// and what it reads by system and depot, the cost replay of a movement
// without weighted cost.
#include "products/statistics/stock_line_report.h"

#include <gtest/gtest.h>

#include "stock/testing/stock_fixture.h"

namespace nax::products::statistics {
namespace {

Date d(int y, int m, int day) { return Date::ymd(y, m, day); }

TEST(StockLineReport, TheStatusTable) {
  struct Case {
    const char *code, *type;
    int takenIn;
    const char* text;
  };
  for (const Case& c : {
           Case{"A", "TRAS", 7, "Incluido en Sesión de Administrador Nº     7 Pendiente"},
           Case{"C", "PINT01", 12, "Incluido en Sesión de Administrador Nº    12 Totalmente Satisfecho"},
           Case{"C", "ADMI", 0, "Dispuesto para incluir en Compra Simple"},
           Case{"C", "TRAS", 0, "Renglón común de Trasiego"},
           Case{"P", "ADMI", 0, "Dispuesto para incluir en Orden de Producción"},
           Case{"P", "PINT", 3, "Incluido en Sesión de Administrador Nº     3 Parcialmente Satisfecho"},
           Case{"U", "OPRO", 42, "Incluido en Orden de Producción Nº    42"},
           Case{"E", "ADMI", 0, "Incluido en Pedido de Precios"},
           Case{"E", "PINT", 0, "Renglón común de Requisitoria"},
           Case{"I", "ADMI", 0, "Incluido en Pedido de Precios Confirmado"},
           Case{"I", "INVE", 0, "Correspondiente a Inventario Físico "},
           Case{"Q", "PINT", 0, "Línea de Requisitoria Parcialmente Satisfecha"},
           Case{"T", "PINT", 0, "Línea de Requisitoria Satisfecha"},
           Case{"T", "OPRO", 0, "Renglón común de Orden de Producción"},
           Case{"R", "X", 0, "Dispuesto para incluir en Pedido de Precios"},
           Case{"O", "X", 0, "Dispuesto para incluir en Orden de Compra"},
           Case{"D", "X", 0, "Incluido en Orden de Compra"},
           Case{"S", "X", 0, "Incluido en Orden de Compra Confirmada"},
           Case{"Z", "X", 0, "Incluido en Orden de Producción Confirmada"},
           Case{"M", "X", 0, "Incluido en Compra Simple"},
           Case{"L", "X", 0, "Incluido en Compra Simple Confirmada"},
           Case{"X", "TRAS", 0, "Cancelada en forma manual"},
           Case{"", "XTRA", 0, "Renglón no Identificado"},
       })
    EXPECT_EQ(stockLineStatus(c.code, c.type, c.takenIn), c.text) << c.code << " " << c.type;
}

class StockLine : public stock::testing::StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    subfamily(10, 1, {.lots = "S"});
    subfamily(10, 2);
    product({.code = kJug});
    product({.code = kOther, .subfamily = 2});
  }
  void line(const std::string& type, int number, const std::string& code, const char* quantity, int takenIn = 0) {
    run("INSERT INTO TRASIE (RasiTip, RasiNro, RasiFch, RasiDepoOr, RasiDepoDe) VALUES (?, ?, ?, 1, 2)", type, number,
        d(2024, 3, 10));
    run("INSERT INTO RASILI (RasiTip, RasiNro, RasiNroLin, Cod_prod, RasiCantid, RasiPrecio, RLogCrit, RLogCosMN, "
        "RLogCosMO, RLogCosUS, RLinDoc, RasiORDP) VALUES (?, ?, 1, ?, ?, 10, 'PPP', 10, 10, 1, ?, ?)",
        type, number, kJug, Decimal(quantity), code, takenIn);
  }
  void moved(const std::string& system, const std::string& type, int number, int depot, const Decimal& product,
             const char* weighted, const Date& day = d(2024, 3, 10)) {
    movement({.system = system, .type = type, .number = number, .account = product == kOther ? 78 : 77,
              .depot = depot, .date = day, .product = product,
              .quantity = Decimal(-4), .national = Decimal(9), .dollars = Decimal(1)});
    run("UPDATE STKMOV SET StkMCMNPon = ?, StkMCMOPon = 3, StkMCUSPon = 2 WHERE StkMNro = ? AND Cod_prod = ? "
        "AND Cod_deposi = ?",
        Decimal(weighted), number, product, depot);
  }
  const Decimal kJug{10001000}, kOther{10002000};
};

// The origin depot's movements, the destination's for an intake, "STI"
// for an inventory line; another product is named and described.
TEST_P(StockLine, MovementsOfTheLinesSystemAndDepot) {
  line("TRAS   ", 1, "", "4");
  moved("STK", "TRAS   ", 1, 1, kJug, "7");
  moved("STK", "TRAS   ", 1, 1, kOther, "8");
  moved("STK", "TRAS   ", 1, 2, kJug, "5");  // the other side of the transfer
  StockLineInfo i = gatherStockLine("TRAS   ", 1, 1);
  ASSERT_TRUE(i.found);
  EXPECT_EQ(i.status, "Renglón común de Trasiego");
  ASSERT_EQ(i.movements.size(), 2u);
  EXPECT_FALSE(i.movements[0].otherProduct);
  EXPECT_EQ(i.movements[0].weightedNational, Decimal(7));
  EXPECT_TRUE(i.movements[1].otherProduct);
  EXPECT_EQ(i.movements[1].description, "PRODUCTO 10002000");
  EXPECT_TRUE(i.showLots);
  EXPECT_TRUE(i.lots.empty());
  EXPECT_TRUE(i.texts.empty());

  // Of two movements of the product, one is the line's: the destination's
  // for an intake, the "STI" one for an inventory line.
  struct Move {
    const char* system;
    int depot;
    const char* weighted;
  };
  struct OneOfTwo {
    const char* type;
    int number;
    const char* code;
    Move moves[2];
    const char* weighted;
  };
  for (const OneOfTwo& c : {OneOfTwo{"TING   ", 2, "", {{"STK", 1, "7"}, {"STK", 2, "5"}}, "5"},
                            OneOfTwo{"INVE   ", 3, "I", {{"STK", 1, "7"}, {"STI", 1, "6"}}, "6"}}) {
    line(c.type, c.number, c.code, "4");
    for (const Move& m : c.moves) moved(m.system, c.type, c.number, m.depot, kJug, m.weighted);
    i = gatherStockLine(c.type, c.number, 1);
    ASSERT_EQ(i.movements.size(), 1u) << c.type;
    EXPECT_EQ(i.movements[0].weightedNational, Decimal(c.weighted)) << c.type;
  }

  // Quantity 0 reads no movement; the texts and lots still come.
  line("TRAS   ", 4, "", "0");
  moved("STK", "TRAS   ", 4, 1, kJug, "7");
  run("INSERT INTO RLINTX (RasiTip, RasiNro, RasiNroLin, rLinNro, rLinTexto) VALUES (?, 4, 1, 1, 'UNO')", "TRAS   ");
  run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
      "StkLCant, StkLBlts, StkLStat) VALUES ('STK', ?, 4, 77, 1, 2, 'L1', 5, ?, 4, 1, 0)",
      "TRAS   ", kJug);
  i = gatherStockLine("TRAS   ", 4, 1);
  EXPECT_TRUE(i.movements.empty());
  EXPECT_EQ(i.texts, (std::vector<std::string>{"UNO"}));
  ASSERT_EQ(i.lots.size(), 1u);
  EXPECT_EQ(i.lots[0].pallet, 5);

  EXPECT_FALSE(gatherStockLine("TRAS   ", 9, 1).found);
}

// A movement without weighted cost replays up to its own key: each one's
// costs depend on its own history, never on the replay before it.
TEST_P(StockLine, TheReplayRunsOnlyForAZeroWeightedCostOnItsOwnKey) {
  inventory(d(2024, 1, 31));
  counted(d(2024, 1, 31), 0, kJug, Decimal(10));
  movement({.system = "COM", .number = 50, .date = d(2024, 2, 5), .product = kJug, .quantity = Decimal(10),
            .national = Decimal(20), .dollars = Decimal(2)});
  line("TRAS   ", 1, "", "4");
  moved("STK", "TRAS   ", 1, 1, kJug, "0");
  moved("STK", "TRAS   ", 1, 1, kOther, "0");
  StockLineInfo i = gatherStockLine("TRAS   ", 1, 1);
  ASSERT_EQ(i.movements.size(), 2u);
  EXPECT_EQ(i.movements[0].lastNational, Decimal(20));
  EXPECT_EQ(i.movements[0].weightedOrigin, Decimal(3));  // the origin currency stays as stored
  // The other product has no purchase of its own.
  EXPECT_TRUE(i.movements[1].lastNational.isZero());
  EXPECT_TRUE(i.movements[1].weightedNational.isZero());
}

// The satisfaction entries of a requisition line with a status code only.
TEST_P(StockLine, EntriesOfARequisitionLine) {
  line("PINT01 ", 1, "Q", "4");
  run("INSERT INTO PIENTR (RasiTip, RasiNro, RasiNroLin, RasiEFch, RasiEADMI, RasiENro, RasiEAcr, RasiELin, "
      "RasiEPrev, RasiEDone) VALUES (?, 1, 1, ?, 12, 345, 502, 1, 4, 3)",
      "PINT01 ", d(2024, 3, 12));
  StockLineInfo i = gatherStockLine("PINT01 ", 1, 1);
  EXPECT_TRUE(i.showEntries);
  ASSERT_EQ(i.entries.size(), 1u);
  EXPECT_EQ(i.entries[0].number, 345);
  EXPECT_EQ(i.entries[0].done, Decimal(3));
  line("PINT01 ", 2, "", "4");
  EXPECT_FALSE(gatherStockLine("PINT01 ", 2, 1).showEntries);
  // A product whose subfamily keeps neither lots nor pieces has no lot
  // section; one without a row none either.
  EXPECT_TRUE(gatherStockLine("PINT01 ", 2, 1).showLots);
  run("UPDATE RASILI SET Cod_prod = ? WHERE RasiNro = 2", kOther);
  EXPECT_FALSE(gatherStockLine("PINT01 ", 2, 1).showLots);
  run("UPDATE RASILI SET Cod_prod = 5 WHERE RasiNro = 2");
  const StockLineInfo missing = gatherStockLine("PINT01 ", 2, 1);
  EXPECT_TRUE(missing.found);
  EXPECT_FALSE(missing.showLots);
  EXPECT_EQ(missing.description, "");
}

NAX_DB_TEST_SUITE(StockLine);

}  // namespace
}  // namespace nax::products::statistics
