// The demo's purchase viewer world holds what the guide says: the receipt
// REMI 7020 with its texts, a variant on two lines, a movement storing no
// national average and the lots of the vaccine; the jeans' six variants,
// one without its colour row; the dollar invoice older than every rate;
// the addenda of 2500 characters.
#include "common/fixed_text.h"
#include "platform/testing/db_fixture.h"
#include "purchases/viewer/line_information.h"
#include "purchases/viewer/purchase_addenda.h"
#include "purchases/viewer/purchase_lines.h"
#include "purchases/viewer/variant_grid.h"

namespace nax::purchases::viewer {
namespace {

class DemoPurchaseViewer : public nax::testing::DbTest {};

TEST_P(DemoPurchaseViewer, TheReceiptTheVariantsAndTheUndatedInvoiceAreThere) {
  const Date today = Date::ymd(2024, 6, 14);
  Clock::setFixed({today, 10, 0, 0});
  loadDemo(20, today);
  ASSERT_EQ(db().commit(), db::kOk);
  const PurchaseKey receipt{"REMI", 7020, 502};

  LinesDocument doc;
  std::vector<PurchaseLineRow> rows;
  loadPurchaseLines(receipt, doc, [&](const PurchaseLineRow& r) {
    rows.push_back(r);
    return true;
  });
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(doc.Nom_acreed, "ALMACEN MAYORISTA DEL NORTE");
  EXPECT_EQ(rows[0].texto.substr(0, 15), "Entrega parcial");
  // Stored whole: it was cut at its column's 60 characters, mid-word.
  auto& text = db().stmt("test:text", "SELECT CLinTexto FROM CLTX WHERE CDocuTip = 'REMI' AND CDocuNro = 7020 AND "
                                      "CDocuNroLi = 1 AND CLinTNro = 1");
  ASSERT_EQ(text.exec(), db::kOk);
  EXPECT_EQ(text.s(0), "Entrega parcial de la orden 1, talle S azul, cajas de diez");
  text.close();
  EXPECT_EQ(rows[0].ProdMastCo, Decimal(60002000));
  EXPECT_TRUE(partlyInvoiced(rows[2].CDocuCantF, "RE"));

  Decimal total;
  std::vector<VariantRow> variants;
  loadVariants(Decimal(60002000), receipt, total, [&](const VariantRow& v) {
    variants.push_back(v);
    return true;
  });
  ASSERT_EQ(variants.size(), 6u);
  EXPECT_EQ(variants[0].cant, Decimal(15)) << "the first variant stands on two lines";
  EXPECT_EQ(variants[5].ColrAbrv, "");
  EXPECT_EQ(total, Decimal(19));

  PurchaseLineInfo moved = gatherPurchaseLineInfo(receipt, 3);
  ASSERT_TRUE(moved.movement.has_value());
  EXPECT_TRUE(moved.movement->recomputed);
  EXPECT_EQ(moved.unitCost, Decimal("213.75"));
  PurchaseLineInfo lots = gatherPurchaseLineInfo(receipt, 4);
  EXPECT_TRUE(lots.lotsKept);
  EXPECT_EQ(lots.lots.size(), 2u);
  EXPECT_EQ(lots.texts.size(), 1u);
  EXPECT_EQ(gatherPurchaseLineInfo({"FC", 89, 503}, 1).nationalReference, kNoRateText);

  const PurchaseAddenda addenda = readPurchaseAddenda(receipt);
  EXPECT_EQ(common::charCount(addenda.cDocuAdend), 2500u);
  EXPECT_TRUE(messages().texts("error").empty());
}

NAX_DB_TEST_SUITE(DemoPurchaseViewer);

}  // namespace
}  // namespace nax::purchases::viewer
