// What the line report gathers about one sales line: the product, the
// prescription, the export prices, the stock movement with its costs, the
// texts, deliveries, lots and returns.
#include "sales/viewer/line_report.h"

#include "paydocs/tests/paydocs_fixture.h"
#include "sales/viewer/tests/viewer_fixture.h"

using namespace nax;
using namespace nax::sales_viewer;

namespace {

class LineReportData : public sales_viewer::testing::ViewerTest {};

// A pharmacy line of another product in stock, with every block filled.
TEST_P(LineReportData, ALineBringsEverythingTheReportPrints) {
  int costingCalls = 0;
  std::string orderSeen;
  Date dateSeen = Date::ymd(1999, 1, 1);
  lineReportServices().costing = [&](const Date& date, const std::string& order, const Decimal& product,
                                     CostAnswer& out) {
    ++costingCalls;
    orderSeen = order;
    dateSeen = date;
    EXPECT_EQ(product, Decimal(10002000));
    out.averageNational = Decimal("45.5");
    out.averageDollars = Decimal("1.1");
    out.lastNational = Decimal("44");
    out.lastDollars = Decimal("1.05");
  };
  fullLine();

  LineInfo i = gatherLineInfo("FCCRTA ", 60, 1);
  lineReportServices() = {};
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
  EXPECT_EQ(costingCalls, 1);
  EXPECT_EQ(orderSeen, "20240301000000000001");
  EXPECT_TRUE(dateSeen.empty()) << "an order key goes without a date";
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
// date when there is none. Without costing installed the stored values stay.
TEST(LineCostsRule, StoredCostsOrTheReplay) {
  const LineCosts stored{Decimal(0), Decimal(7), Decimal(0), Decimal(5), Decimal(6), Decimal(0)};
  EXPECT_EQ(printedCosts(stored, Date::ymd(2024, 3, 1), "", Decimal(1)).lastNational, Decimal(5));

  std::vector<std::pair<Date, std::string>> calls;
  lineReportServices().costing = [&](const Date& d, const std::string& k, const Decimal&, CostAnswer& a) {
    calls.emplace_back(d, k);
    a.averageNational = Decimal(10);
    a.lastDollars = Decimal(2);
  };
  LineCosts c = printedCosts(stored, Date::ymd(2024, 3, 1), "", Decimal(1));
  EXPECT_EQ(c.averageNational, Decimal(10));
  EXPECT_EQ(c.averageOrigin, Decimal(7));
  EXPECT_EQ(c.lastConverted, Decimal(2));
  EXPECT_EQ(c.lastOrigin, Decimal(6));
  printedCosts(stored, Date::ymd(2024, 3, 1), "2024030100001", Decimal(1));
  LineCosts kept{Decimal(3), Decimal(0), Decimal(0), Decimal(0), Decimal(0), Decimal(0)};
  EXPECT_EQ(printedCosts(kept, Date(), "", Decimal(1)).averageConverted, Decimal(0)) << "no costing is called";
  lineReportServices() = {};
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_pair(Date::ymd(2024, 3, 1), std::string()));
  EXPECT_EQ(calls[1], std::make_pair(Date(), std::string("2024030100001")));
}

// The blocks that depend on the line: the invoicing mark, the surcharge of
// a ticket's line, the patient, the export prices of an expense product,
// the stock and lots, and a line that does not exist.
TEST_P(LineReportData, TheOptionalBlocksFollowTheLine) {
  fullLine();
  lineReportServices().surcharge = [](const std::string& t, int n, const Decimal&, int profile, Decimal& pct) {
    if (t == "TICKET1" && n == 9 && profile == 3) pct = Decimal("12.5");
  };
  lineReportServices().folderExpenses = [](const std::string& type, int number, nax::array& rows, int& count) {
    if (type == "CEXP" && number == 4) {
      nax::xassign(rows, 1, Decimal(10001000), 1);
      count = 1;
    }
  };
  run("UPDATE DOCUME SET DocuAfcTip = ?, DocuAfcNro = ? WHERE DocuNro = ?", "TICKET1", 9, 60);
  run("UPDATE DOCULI SET DLinIndFac = ?, DLinPacien = ?, LogCantida = ?, DLinDevoPr = ?, DLinDevoRe = ?", 5, 0,
      Decimal(0), Decimal(0), Decimal(0));
  run("UPDATE SUBFAM SET LoteActua = ?, PiezActua = ?", "N", "N");
  LineInfo i = gatherLineInfo("FCCRTA ", 60, 1);
  lineReportServices() = {};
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
  road::Docume d;
  d.DocuTip = "FCCRTA ";
  d.DocuNro = 61;
  d.Nro_deudor = 1001;
  road::insert(db(), d);
  road::Doculi l;
  l.DocuTip = "FCCRTA ";
  l.DocuNro = 61;
  l.DocuNroLin = 1;
  l.Cod_prod = Decimal(10001000);
  l.LogCantida = Decimal(1);
  road::insert(db(), l);
  LineInfo i = gatherLineInfo("FCCRTA ", 61, 1);
  ASSERT_TRUE(i.found);
  EXPECT_FALSE(i.stock);
  EXPECT_TRUE(i.lotsManaged);
  EXPECT_TRUE(i.lots.empty()) << "prints \"No hay Lotes Asociados\"";
  EXPECT_TRUE(messages().entries().empty());
}

NAX_DB_TEST_SUITE(LineReportData);

}  // namespace
