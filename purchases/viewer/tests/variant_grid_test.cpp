// The variants of a master product against a purchase document: a variant
// on two lines sums both and joins their trimmed texts, cut at 60; a
// variant not on the document shows 0.000; the total is the column's sum;
// sizes and colours without a row show blank.
#include "purchases/viewer/variant_grid.h"

#include "purchases/viewer/tests/viewer_fixture.h"

namespace nax::purchases::viewer {
namespace {

class VariantGrid : public testing::PurchaseViewerTest {
 protected:
  void SetUp() override {
    PurchaseViewerTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (1, 'S', 'CHICO'), (2, 'M', 'MEDIANO')");
    run("INSERT INTO COLOR (ColrCod, ColrAbrv, ColrDes) VALUES (1, 'AZUL', 'AZUL INDIGO')");
    product(60002003, "JEAN M AZUL", 60, 60002000, 2, 1);
    product(60002001, "JEAN S AZUL", 60, 60002000, 1, 1);
    product(60002002, "JEAN S GRIS", 60, 60002000, 1, 9);
    product(60002009, "OTRO MODELO", 60, 60009000, 1, 1);
    doc("REMI", 7);
    line("REMI", 7, {.number = 1, .product = 60002001, .qty = "10"});
    line("REMI", 7, {.number = 2, .product = 60002003, .qty = "4.5"});
    line("REMI", 7, {.number = 3, .product = 60002001, .qty = "5"});
    text("REMI", 7, 1, 1, "   Primera caja   ");
    text("REMI", 7, 1, 2, "");
    text("REMI", 7, 3, 1, "Segunda caja del talle chico azul, con etiquetas del prov");
  }
  std::vector<VariantRow> load(Decimal& total) {
    std::vector<VariantRow> rows;
    loadVariants(Decimal(60002000), {"REMI", 7, testing::kSupplier}, total, [&](const VariantRow& v) {
      rows.push_back(v);
      return true;
    });
    return rows;
  }
};

TEST_P(VariantGrid, SumsEachVariantOverTheDocumentAndJoinsItsTexts) {
  Decimal total(99);
  const auto rows = load(total);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Cod_prod, Decimal(60002001)) << "variants come by product code";
  EXPECT_EQ(rows[0].cant, Decimal(15));
  EXPECT_EQ(rows[0].text,
            std::string("Primera caja  Segunda caja del talle chico azul, con etiquet"));
  EXPECT_EQ(rows[0].text.size(), 60u);
  EXPECT_EQ(rows[0].TalleCod, "S");
  EXPECT_EQ(rows[0].TalleDes, "CHICO");
  EXPECT_EQ(rows[0].ColrAbrv, "AZUL");
  EXPECT_EQ(rows[1].Cod_prod, Decimal(60002002));
  EXPECT_EQ(rows[1].cant, Decimal(0));
  EXPECT_EQ(rows[1].text, "");
  EXPECT_EQ(rows[1].ColrAbrv, "") << "a colour without its row shows blank";
  EXPECT_EQ(rows[1].ColrCod, 9);
  EXPECT_EQ(rows[2].cant, Decimal("4.5"));
  EXPECT_EQ(total, Decimal("19.5"));
  Decimal column;
  for (const auto& r : rows) column += r.cant;
  EXPECT_EQ(total, column);
  // A refresh starts the total again.
  load(total);
  EXPECT_EQ(total, Decimal("19.5"));
}

// A yes at the Esc check ends the load after the variant in hand.
TEST_P(VariantGrid, AnEscEndsTheLoadAfterTheVariantInHand) {
  messages().cancelAfter(0);
  Decimal total;
  const auto rows = load(total);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cant, Decimal(10)) << "the first line was read, its first text was the last";
  EXPECT_EQ(rows[0].text, "Primera caja ");
  EXPECT_EQ(total, Decimal(10));
}

NAX_DB_TEST_SUITE(VariantGrid);

}  // namespace
}  // namespace nax::purchases::viewer
