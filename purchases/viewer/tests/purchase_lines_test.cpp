// The rows of the purchase lines grid: the texts of a line joined into 100
// characters, the row message, the two colour rules, the document values
// every row brings, and the Esc check between texts.
#include "purchases/viewer/purchase_lines.h"

#include "purchases/viewer/tests/viewer_fixture.h"

namespace nax::purchases::viewer {
namespace {

// Red-green rule of "Cantidad": partly invoiced, below 1000, on receipts
// and invoices only.
TEST(PurchaseLineColours, TheQuantityRuleHoldsBetweenZeroAndAThousandOnReceiptsAndInvoices) {
  struct Case { const char* invoiced; const char* start; bool marked; };
  for (const Case& c : {Case{"0.001", "RE", true}, Case{"999.999", "FC", true}, Case{"0", "RE", false},
                        Case{"1000", "FC", false}, Case{"-1", "RE", false}, Case{"5", "NC", false},
                        Case{"5", "PA", false}, Case{"5", "OR", false}})
    EXPECT_EQ(partlyInvoiced(Decimal(c.invoiced), c.start), c.marked) << c.invoiced << " " << c.start;
  for (int flag : {-1, 0, 2, 5}) EXPECT_FALSE(inactiveLine(flag)) << flag;
  EXPECT_TRUE(inactiveLine(1));
}

class PurchaseLines : public testing::PurchaseViewerTest {
 protected:
  std::vector<PurchaseLineRow> load(const std::string& type, int number, LinesDocument& doc, bool* cancelled = nullptr) {
    std::vector<PurchaseLineRow> rows;
    const bool c = loadPurchaseLines({type, number, testing::kSupplier}, doc, [&](const PurchaseLineRow& r) {
      rows.push_back(r);
      return true;
    });
    if (cancelled) *cancelled = c;
    return rows;
  }
};

// Three texts keep the first at its 60 characters, a blank and 39 of the
// second; a line without texts keeps 100 blanks, so its message starts with
// 101 blanks before the family. A product without its row still shows its
// code, with master 0 and blank names.
TEST_P(PurchaseLines, TextsJoinIntoAHundredCharactersAndTheMessageKeepsItsWidths) {
  product(60002001, "PANTALON DE JEAN S AZUL", 60, 60002000);
  doc("REMI", 7, 0, 2);
  line("REMI", 7, {.number = 1, .product = 60002001, .qty = "10", .flag = 1, .invoiced = "3"});
  line("REMI", 7, {.number = 2, .product = 99999999});
  line("REMI", 7, {.number = 3, .product = 60002001});
  const std::string first = "Entrega parcial de la orden 1";
  const std::string second(50, 'B');
  text("REMI", 7, 1, 2, second);
  text("REMI", 7, 1, 1, first);
  text("REMI", 7, 1, 3, "TERCERO");
  text("REMI", 7, 3, 1, "Otra caja");

  LinesDocument doc;
  const auto rows = load("REMI", 7, doc);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].texto, first + std::string(60 - first.size(), ' ') + " " + std::string(39, 'B'));
  EXPECT_EQ(rows[0].ProdMastCo, Decimal(60002000));
  EXPECT_EQ(rows[0].Des_famili, "TEXTILES");
  EXPECT_EQ(rows[0].SFamDesc, "VESTIMENTA");
  EXPECT_EQ(rows[0].DSTK_COD_P, "ASG");
  EXPECT_EQ(rows[0].CLinFlag, 1);
  EXPECT_EQ(rows[0].CDocuCantF, Decimal(3));
  EXPECT_EQ(rows[1].texto, std::string(100, ' '));
  EXPECT_EQ(rows[1].Cod_prod, Decimal(99999999));
  EXPECT_EQ(rows[1].Des_prod, "");
  EXPECT_EQ(rows[1].ProdMastCo, Decimal(0));
  EXPECT_EQ(rowMessage(rows[1]), std::string(101, ' ') + std::string(30, ' ') + " " + std::string(30, ' '));
  EXPECT_EQ(rows[2].texto.substr(0, 10), "Otra caja ");
  const std::string message = rowMessage(rows[2]);
  EXPECT_EQ(message.size(), 162u);
  EXPECT_EQ(message.substr(101, 8), "TEXTILES");
  EXPECT_EQ(message.substr(132, 10), "VESTIMENTA");

  EXPECT_EQ(doc.CDocuStatu, 0);
  EXPECT_EQ(doc.Simbolo_mo, "U$S");
  EXPECT_EQ(doc.Nom_acreed, "ALMACEN MAYORISTA DEL NORTE");
  EXPECT_EQ(doc.CDocuFchEm, Date::ymd(2024, 3, 1));

  // A key without lines leaves the document values as the last load set them.
  EXPECT_TRUE(load("", 0, doc).empty());
  EXPECT_EQ(doc.CDocuStatu, 0);
  LinesDocument fresh;
  EXPECT_TRUE(load("FC", 99, fresh).empty());
  EXPECT_EQ(fresh.CDocuStatu, -1);
  EXPECT_TRUE(fresh.CDocuFchEm.empty());
}

// A yes at the Esc check while the texts of the second line are read keeps
// that line with the text read so far and ends the load; the next load
// reads everything.
TEST_P(PurchaseLines, AnEscBetweenTextsEndsTheLoadAfterTheLineInHand) {
  doc("FC", 8);
  for (int n = 1; n <= 4; ++n) {
    line("FC", 8, {.number = n});
    text("FC", 8, n, 1, "uno " + std::to_string(n));
    text("FC", 8, n, 2, "dos " + std::to_string(n));
  }
  // The third check, after the second line's first text, finds Esc.
  messages().cancelAfter(2);
  LinesDocument doc;
  bool cancelled = false;
  auto rows = load("FC", 8, doc, &cancelled);
  EXPECT_TRUE(cancelled);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].texto.substr(0, 5), "uno 2");
  EXPECT_EQ(rows[1].texto.substr(60), std::string(40, ' ')) << "the second text was never read";

  messages().cancelAfter(-1);
  rows = load("FC", 8, doc, &cancelled);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(rows.size(), 4u);
}

// Lines whose header or supplier is missing are not shown.
TEST_P(PurchaseLines, ALineWithoutItsSupplierIsNotShown) {
  doc("FC", 9);
  line("FC", 9, {.number = 1});
  run("DELETE FROM ACREED");
  LinesDocument doc;
  EXPECT_TRUE(load("FC", 9, doc).empty());
}

NAX_DB_TEST_SUITE(PurchaseLines);

}  // namespace
}  // namespace nax::purchases::viewer
