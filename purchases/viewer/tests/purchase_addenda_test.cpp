// The addenda of a purchase document: a NUL ends the text, 2500 characters
// show whole, and a document without its supplier reads as not found.
#include "purchases/viewer/purchase_addenda.h"

#include "common/fixed_text.h"
#include "purchases/viewer/tests/viewer_fixture.h"

namespace nax::purchases::viewer {
namespace {

TEST(PurchaseAddendaText, ANulEndsTheTextAndLongerTextsStopAt2500Characters) {
  // The explicit length of 15 keeps the NUL and the 7 characters after it; built from the bare
  // literal, the string would already end at "Entrega" and prove nothing.
  EXPECT_EQ(addendaShown(std::string("Entrega\0 oculta", 15)), "Entrega");
  EXPECT_EQ(addendaShown(""), "");
  const std::string accented(3000, 'n');
  // These are one-byte letters, so size() counts characters here. The "ñ" text below takes two
  // bytes each, and a cut at 2500 bytes would leave only 1250 of them.
  EXPECT_EQ(addendaShown(accented).size(), 2500u);
  std::string enes;
  for (int i = 0; i < 2600; ++i) enes += "ñ";
  EXPECT_EQ(common::charCount(addendaShown(enes)), 2500u) << "cut by characters, not bytes";
}

class PurchaseAddendaRead : public testing::PurchaseViewerTest {};

TEST_P(PurchaseAddendaRead, AFullAddendaShowsWholeAndAMissingSupplierIsNotFound) {
  doc("FC", 12);
  std::string full;
  while (common::charCount(full) < 2500) full += "Línea " + std::to_string(full.size() % 10) + "..";
  // Each pass adds 9 characters, so the loop stops at 2502 after 278 passes and the text is cut
  // back to exactly 2500.
  full = common::cutChars(full, 2500);
  ASSERT_EQ(common::charCount(full), 2500u);
  run("UPDATE CDOCUM SET cDocuAdend = ? WHERE CDocuNro = 12", db::Text{full});
  const PurchaseKey key{"FC", 12, testing::kSupplier};
  PurchaseAddenda a = readPurchaseAddenda(key);
  ASSERT_TRUE(a.found);
  EXPECT_EQ(a.cDocuAdend, full);
  EXPECT_EQ(a.cDocuSimbM, "$");
  EXPECT_EQ(a.Nom_acreed, "ALMACEN MAYORISTA DEL NORTE");
  EXPECT_EQ(a.CDocuFchEm, Date::ymd(2024, 3, 1));

  run("UPDATE CDOCUM SET CDocuMoned = 7 WHERE CDocuNro = 12");
  a = readPurchaseAddenda(key);
  EXPECT_TRUE(a.found);
  EXPECT_EQ(a.cDocuSimbM, "") << "a currency without its row shows blank";

  // Comes last, because without a supplier the document can no longer be read as found.
  run("DELETE FROM ACREED");
  a = readPurchaseAddenda(key);
  EXPECT_FALSE(a.found);
  EXPECT_EQ(a.cDocuAdend, "");
  EXPECT_TRUE(a.CDocuFchEm.empty());
}

NAX_DB_TEST_SUITE(PurchaseAddendaRead);

}  // namespace
}  // namespace nax::purchases::viewer
