// The lines of a sales document and the summary of its header, which is
// read from its own row.
#include "sales/viewer/sales_lines.h"

#include "paydocs/testing/paydocs_fixture.h"

using namespace nax;
using namespace nax::sales::viewer;

namespace {

class SalesLines : public paydocs::testing::PaydocsTest {
 protected:
  std::vector<SalesLine> lines(const std::string& type, int number) {
    std::vector<SalesLine> out;
    loadSalesLines(type, number, [&](const SalesLine& l) {
      out.push_back(l);
      return true;
    });
    return out;
  }
};

// A document without lines still shows its header; a line whose product
// is missing is listed with a blank description; a line without its
// header is not listed.
TEST_P(SalesLines, LinesComeWithTheirProductsAndTheHeaderStandsAlone) {
  road::makeMember(db(), {.account = 1001, .name = "PEREZ, MARIA"});
  run("UPDATE DEUDOR SET Cod_corred = ? WHERE Nro_deudor = ?", 3, 1001);
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 1, "PESOS", "$");
  road::makeProduct(db(), Decimal(10001000), "YERBA MATE 1KG");
  road::Docume d{.DocuTip = "FCCRTA ", .DocuNro = 50, .DocuFchEmi = Date::ymd(2024, 3, 1), .Nro_deudor = 1001,
                 .DocuPend = Decimal(100), .DocuTotal = Decimal(100), .DocuNeto = Decimal("81.97"), .CarpTipo = "CEXP"};
  road::insert(db(), d);
  d.DocuNro = 51;
  road::insert(db(), d);
  auto line = [&](int number, int lin, const Decimal& product) {
    road::Doculi l{.DocuTip = "FCCRTA ", .DocuNro = number, .DocuNroLin = lin, .Cod_prod = product,
                   .DocuCantid = Decimal("2.5"), .Precio = Decimal("12.12345"), .Precio2 = Decimal("13.5")};
    road::insert(db(), l);
  };
  line(50, 2, Decimal(10001000));
  line(50, 1, Decimal(999));
  line(52, 1, Decimal(10001000));  // no header

  LinesHeader h = loadLinesHeader("FCCRTA ", 50);
  ASSERT_TRUE(h.found);
  EXPECT_EQ(h.Nom_deudor, "PEREZ, MARIA");
  EXPECT_EQ(h.Cod_corred, 3);
  EXPECT_EQ(h.DocuSimbMo, "$");
  EXPECT_EQ(h.DocuNeto, Decimal("81.97"));
  EXPECT_EQ(h.stat, 0);
  EXPECT_TRUE(exportFolder(h.CarpTipo));

  auto rows = lines("FCCRTA ", 50);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].DocuNroLin, 1);
  EXPECT_EQ(rows[0].Des_prod, "") << "product 999 does not exist";
  EXPECT_EQ(rows[1].Des_prod, "YERBA MATE 1KG");
  EXPECT_EQ(rows[1].Precio, Decimal("12.12345"));
  EXPECT_EQ(rows[1].Precio2, Decimal("13.5"));

  EXPECT_TRUE(lines("FCCRTA ", 51).empty());
  EXPECT_TRUE(loadLinesHeader("FCCRTA ", 51).found) << "the header shows without lines";
  EXPECT_TRUE(lines("FCCRTA ", 52).empty()) << "a line without its header";
  EXPECT_FALSE(loadLinesHeader("FCCRTA ", 52).found);
  EXPECT_FALSE(exportFolder("CIMP"));
  EXPECT_FALSE(exportFolder(""));
}

NAX_DB_TEST_SUITE(SalesLines);

}  // namespace
