// What the line report gathers about one sales line: the product, the
// prescription, the export prices, the stock movement with its costs
// (replayed by product costing when none is stored), the texts, deliveries,
// lots and returns.
#include "sales/viewer/line_report.h"
#include "sales/viewer/ticket_surcharge.h"

#include "paydocs/testing/paydocs_fixture.h"
#include "sales/viewer/testing/viewer_fixture.h"

using namespace nax;
using namespace nax::sales::viewer;

namespace {

class LineReportData : public sales::viewer::testing::ViewerTest {
 protected:
  // The general inventory of 2024-02-29: a count of the product with its
  // weighted averages and last purchase (national, dollars).
  void counted(const Decimal& product, const Decimal& quantity, const Decimal& avgN, const Decimal& avgD,
               const Decimal& lastN, const Decimal& lastD) {
    const Date day = Date::ymd(2024, 2, 29);
    if (!inventory_) run("INSERT INTO INVEFI (InvFFch, Cod_deposi) VALUES (?, 0)", day);
    inventory_ = true;
    run("INSERT INTO INVFIS (InvFFch, Cod_deposi, Cod_prod, InvFCant, InvFBlts, InvFPondMN, InvFPondMC, InvFUComMN, "
        "InvFUComMC, InvFUComFc) VALUES (?, 0, ?, ?, 0, ?, ?, ?, ?, ?)",
        day, product, quantity, avgN, avgD, lastN, lastD, Date::ymd(2024, 2, 20));
  }
  // A movement of the product on 2024-03-01 under its order key.
  void moved(const std::string& system, const std::string& key, int number, const Decimal& product,
             const Decimal& quantity, const Decimal& costN, const Decimal& costD) {
    run("INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, Cod_prod, StkMLogCan, "
        "StkMBltCan, StkMCMNPon, StkMCMOPon, StkMCUSPon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkmOrden, StkMFech) "
        "VALUES (?, ?, ?, 77, 1, 1, ?, ?, 0, 0, 0, 0, ?, ?, ?, ?, ?)",
        system, system == "COM" ? "FCOM   " : "FCCRTA ", number, product, quantity, costN, costN, costD, key,
        Date::ymd(2024, 3, 1));
  }

 private:
  bool inventory_ = false;
};

// A pharmacy line of another product in stock, with every block filled.
TEST_P(LineReportData, ALineBringsEverythingTheReportPrints) {
  fullLine();
  // The movement stores no national average: the replay from the
  // inventory up to its order key gives the costs.
  counted(Decimal(10002000), Decimal(10), Decimal("45.5"), Decimal("1.1"), Decimal(44), Decimal("1.05"));

  LineInfo i = gatherLineInfo("FCCRTA ", 60, 1);
  ASSERT_TRUE(i.found);
  EXPECT_EQ(i.Nom_deudor, "PEREZ, MARIA");
  EXPECT_EQ(i.Des_prod, "IBUPROFENO 400 MG");
  EXPECT_EQ(i.ProdCodAlt, "IBU400");
  EXPECT_EQ(i.Des_medida, "CAJA");
  EXPECT_EQ(i.invoicingMark, "NO FACTURABLE");
  EXPECT_TRUE(i.showPatient);
  EXPECT_EQ(i.patientName, "GOMEZ, ANA");
  EXPECT_EQ(i.MediNom, "DR. LUIS FERREIRA");
  EXPECT_TRUE(i.showExportPrices) << "an export folder without expense headings";
  ASSERT_TRUE(i.stock);
  EXPECT_TRUE(i.stockOfOtherProduct);
  EXPECT_EQ(i.stock->description, "IBUPROFENO GENERICO");
  EXPECT_EQ(i.stock->quantity, Decimal(3)) << "printed without its sign";
  EXPECT_EQ(i.stock->costs.averageNational, Decimal("45.5"));
  EXPECT_EQ(i.stock->costs.averageOrigin, Decimal("7")) << "the origin currency stays stored";
  EXPECT_EQ(i.stock->costs.lastConverted, Decimal("1.05"));
  EXPECT_EQ(i.texts, (std::vector<std::string>{"[INDICACIONES", "TOMAR CADA 8 HORAS"}));
  ASSERT_EQ(i.deliveries.size(), 2u);
  EXPECT_EQ(i.deliveries[0].type, "REMI");
  EXPECT_EQ(i.deliveries[0].delivered, Decimal(1));
  EXPECT_EQ(i.deliveries[1].invoiced, Decimal(2));
  ASSERT_EQ(i.lots.size(), 1u) << "the lot marked -8 is left out";
  EXPECT_EQ(i.lots[0].code, "L2024-03");
  EXPECT_TRUE(i.showReturns);
  EXPECT_FALSE(i.surcharge) << "not a ticket's document";
}

// The stored costs print as they are unless the national weighted cost is
// 0; then costing replays to the order key, or to the end of the movement's
// date when there is none. The origin-currency values stay stored. An
// inventory of 10 at 10 (dollars 2), a sale of 4 and then a purchase of 6
// at 20 (dollars 4) on the movement's day: 15 and 3 at the day's end, the
// inventory's values at the sale's key.
TEST_P(LineReportData, StoredCostsOrTheReplay) {
  const Decimal product(1);
  counted(product, Decimal(10), Decimal(10), Decimal(2), Decimal(8), Decimal("1.6"));
  const std::string saleKey = "20240301040000001001";
  moved("VEN", saleKey, 1, product, Decimal(-4), Decimal(0), Decimal(0));
  moved("COM", "20240301090000002001", 2, product, Decimal(6), Decimal(20), Decimal(4));
  const LineCosts stored{Decimal(0), Decimal(7), Decimal(0), Decimal(5), Decimal(6), Decimal(0)};

  const LineCosts day = printedCosts(stored, Date::ymd(2024, 3, 1), "", product);
  EXPECT_EQ(day.averageNational, Decimal(15));
  EXPECT_EQ(day.averageConverted, Decimal(3));
  EXPECT_EQ(day.lastNational, Decimal(20));
  EXPECT_EQ(day.lastConverted, Decimal(4));
  EXPECT_EQ(day.averageOrigin, Decimal(7));
  EXPECT_EQ(day.lastOrigin, Decimal(6));

  const LineCosts atKey = printedCosts(stored, Date::ymd(2024, 3, 1), saleKey, product);
  EXPECT_EQ(atKey.averageNational, Decimal(10)) << "the key, not the date, bounds the replay";
  EXPECT_EQ(atKey.averageConverted, Decimal(2));
  EXPECT_EQ(atKey.lastNational, Decimal(8));
  EXPECT_EQ(atKey.lastConverted, Decimal("1.6"));

  const LineCosts kept{Decimal(3), Decimal(0), Decimal(0), Decimal(0), Decimal(0), Decimal(0)};
  const LineCosts printed = printedCosts(kept, Date::ymd(2024, 3, 1), "", product);
  EXPECT_EQ(printed.averageNational, Decimal(3)) << "a stored average prints as it is";
  EXPECT_EQ(printed.averageConverted, Decimal(0));
  EXPECT_EQ(printed.lastNational, Decimal(0));
}

// The blocks that depend on the line: the invoicing mark, the surcharge of
// a ticket's line, the patient, the export prices of an expense product,
// the stock and lots, and a line that does not exist.
TEST_P(LineReportData, TheOptionalBlocksFollowTheLine) {
  fullLine();
  ticket("TICKET1", 9, {{.line = 1, .product = Decimal(10001000), .profile = 3, .surcharge = Decimal("12.5")}});
  // The product stands for the expense heading 10 of the export folder.
  run("INSERT INTO PRRUBR (CRubCod, CRubProdCo) VALUES (10, ?)", Decimal(10001000));
  run("INSERT INTO FLDRUB (CarpTipo, CarpNro, CRubCod) VALUES ('CEXP', 4, 10)");
  run("UPDATE DOCUME SET DocuAfcTip = ?, DocuAfcNro = ? WHERE DocuNro = ?", "TICKET1", 9, 60);
  run("UPDATE DOCULI SET DLinIndFac = ?, DLinPacien = ?, LogCantida = ?, DLinDevoPr = ?, DLinDevoRe = ?", 5, 0,
      Decimal(0), Decimal(0), Decimal(0));
  run("UPDATE SUBFAM SET LoteActua = ?, PiezActua = ?", "N", "N");
  LineInfo i = gatherLineInfo("FCCRTA ", 60, 1);
  ASSERT_TRUE(i.found);
  EXPECT_EQ(i.invoicingMark, "");
  ASSERT_TRUE(i.surcharge);
  EXPECT_EQ(*i.surcharge, Decimal("12.5"));
  EXPECT_FALSE(i.showPatient) << "patient 0, even with a doctor";
  EXPECT_FALSE(i.showExportPrices) << "the product stands for an expense heading of the folder";
  EXPECT_FALSE(i.stock) << "nothing moved in stock";
  EXPECT_FALSE(i.lotsManaged);
  EXPECT_FALSE(i.showReturns);

  EXPECT_FALSE(gatherLineInfo("FCCRTA ", 60, 7).found);
  EXPECT_FALSE(gatherLineInfo("FCCRTA ", 61, 1).found);
}

// Until the stock subsystem brings its tables, a line that moved stock
// prints without its movement and lots, and nothing interrupts the report.
TEST_P(LineReportData, WithoutTheStockTablesTheLinePrintsWithoutStock) {
  auto& probe = db().stmt("probe", "SELECT COUNT(*) FROM STKMOV");
  if (probe.tryExec() != db::kNoTable) GTEST_SKIP() << "the stock tables are installed";
  road::makeMember(db(), {.account = 1001});
  road::insert(db(), road::Produc{Decimal(10001000), "ARROZ", "", 10, 1, Decimal(1)});
  road::insert(db(), road::Subfam{.Cod_famili = 10, .SFamCod = 1, .LoteActua = "S"});
  road::Docume d{.DocuTip = "FCCRTA ", .DocuNro = 61, .Nro_deudor = 1001};
  road::insert(db(), d);
  road::Doculi l{.DocuTip = "FCCRTA ", .DocuNro = 61, .DocuNroLin = 1, .Cod_prod = Decimal(10001000),
                 .LogCantida = Decimal(1)};
  road::insert(db(), l);
  LineInfo i = gatherLineInfo("FCCRTA ", 61, 1);
  ASSERT_TRUE(i.found);
  EXPECT_FALSE(i.stock);
  EXPECT_TRUE(i.lotsManaged);
  EXPECT_TRUE(i.lots.empty()) << "prints \"No hay Lotes Asociados\"";
  EXPECT_TRUE(messages().entries().empty());
}

// The surcharge of a ticket's line: the first line (by line number) of that
// ticket with the product and the payment profile, its own percentage or,
// when that is 0, its financing percentage; without such a line the value
// passed in stays.
TEST_P(LineReportData, TheSurchargeComesFromTheTicketLineOfTheProductAndProfile) {
  const Decimal rice(10001000), oil(10003000);
  ticket("TICKET1", 9,
         {{.line = 1, .product = oil, .profile = 3, .surcharge = Decimal("4"), .financing = Decimal("6")},
          {.line = 2, .product = rice, .profile = 1, .surcharge = Decimal("2.5")},
          {.line = 3, .product = rice, .profile = 3, .surcharge = Decimal("12.5"), .financing = Decimal("9")},
          {.line = 4, .product = rice, .profile = 3, .surcharge = Decimal("30")},
          {.line = 5, .product = oil, .profile = 6, .surcharge = Decimal(0), .financing = Decimal("7.25")},
          {.line = 6, .product = oil, .profile = 9, .surcharge = Decimal(0), .financing = Decimal(0)}});
  ticket("TICKET1", 10, {{.line = 1, .product = rice, .profile = 5, .surcharge = Decimal("1")}});
  ASSERT_EQ(db().commit(), db::kOk);
  struct Case {
    const char* what;
    std::string type;
    int number;
    Decimal product;
    int profile;
    Decimal passed, expected;
  };
  const std::vector<Case> cases = {
      {"the first of two lines of the product and profile", "TICKET1", 9, rice, 3, Decimal(0), Decimal("12.5")},
      {"the same product under another profile", "TICKET1", 9, rice, 1, Decimal(0), Decimal("2.5")},
      {"the line's own percentage before its financing one", "TICKET1", 9, oil, 3, Decimal(0), Decimal("4")},
      {"no surcharge on the line: its financing percentage", "TICKET1", 9, oil, 6, Decimal(0), Decimal("7.25")},
      {"neither percentage: 0", "TICKET1", 9, oil, 9, Decimal(5), Decimal(0)},
      {"no line of the profile: the value passed stays", "TICKET1", 9, rice, 5, Decimal(0), Decimal(0)},
      {"no line of the product", "TICKET1", 9, Decimal(10002000), 3, Decimal("1.5"), Decimal("1.5")},
      {"another ticket of the same type", "TICKET1", 10, rice, 5, Decimal(0), Decimal("1")},
      {"a ticket that does not exist", "TICKET2", 9, rice, 3, Decimal(0), Decimal(0)},
  };
  for (const Case& c : cases) {
    Decimal pct = c.passed;
    ptraerrecargo(c.type, c.number, c.product, c.profile, pct);
    EXPECT_EQ(pct, c.expected) << c.what;
  }
  EXPECT_TRUE(messages().entries().empty());
}

// Only a document that came from a ticket asks for a surcharge, and one of
// 0 prints none.
TEST_P(LineReportData, TheSurchargeBlockNeedsATicketAndAPercentageAboveZero) {
  fullLine();
  ticket("TICKET1", 9, {{.line = 1, .product = Decimal(10001000), .profile = 3, .surcharge = Decimal("12.5")}});
  ticket("TICKET1", 11, {{.line = 1, .product = Decimal(10001000), .profile = 3}});
  ticket("FCCRT  ", 9, {{.line = 1, .product = Decimal(10001000), .profile = 3, .surcharge = Decimal("12.5")}});
  struct Case {
    const char* what;
    std::string type;
    int number;
    bool printed;
  };
  for (const Case& c : {Case{"a ticket's line", "TICKET1", 9, true}, Case{"a surcharge of 0", "TICKET1", 11, false},
                        Case{"not a ticket", "FCCRT  ", 9, false}, Case{"no ticket of that number", "TICKET1", 12, false}}) {
    run("UPDATE DOCUME SET DocuAfcTip = ?, DocuAfcNro = ? WHERE DocuNro = ?", c.type, c.number, 60);
    LineInfo i = gatherLineInfo("FCCRTA ", 60, 1);
    EXPECT_EQ(i.surcharge.has_value(), c.printed) << c.what;
  }
}

NAX_DB_TEST_SUITE(LineReportData);

}  // namespace
