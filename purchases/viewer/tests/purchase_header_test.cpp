// The purchase header: where the due dates lead, the status sentences, the
// margin basis list, and the header read with and without its supplier.
#include "purchases/viewer/purchase_header.h"

#include "purchases/viewer/tests/viewer_fixture.h"

namespace nax::purchases::viewer {
namespace {

// A payment-side kind opens the instalments the document paid; any other
// its own. "SEÑA" is four characters, and "NCRE" is of the "NC" kind.
TEST(PurchaseHeaderRules, TheDueDatesFollowTheKindOfTheType) {
  for (const char* paid : {"PAGO", "NCRE", "SEÑA", "CCDO", "DEVO", "RESG", "PA", "NC"})
    EXPECT_EQ(dueDatesScreen(paid), DueDatesScreen::Paid) << paid;
  for (const char* own : {"FCRE", "NDRE", "REMI", "ORDC", "SEN", "", "DEV"})
    EXPECT_EQ(dueDatesScreen(own), DueDatesScreen::Own) << own;
}

TEST(PurchaseHeaderRules, EveryStatusHasItsSentenceAndOthersLeaveStatus) {
  struct Case { int status; const char* line; };
  for (const Case& c : {Case{-1, "El Comprobante No ha sido Confirmado"},
                        Case{0, "Comprobante Confirmado, Totalmente Pendiente"},
                        Case{1, "Comprobante Confirmado, Parcialmente Pendiente"},
                        Case{2, "Comprobante Confirmado, Totalmente Cancelado"}, Case{7, "Status"},
                        Case{-2, "Status"}})
    EXPECT_EQ(statusLine(c.status), c.line) << c.status;
}

TEST(PurchaseHeaderRules, TheMarginBasisListKnowsFourCodes) {
  int item = 9;
  struct Case { const char* code; int item; };
  for (const Case& c : {Case{"", 0}, Case{" ", 0}, Case{"O", 1}, Case{"P", 2}, Case{"N", 3}}) {
    ASSERT_TRUE(marginBasisItem(c.code, item)) << c.code;
    EXPECT_EQ(item, c.item);
  }
  item = 2;
  EXPECT_FALSE(marginBasisItem("X", item));
  EXPECT_EQ(item, 2) << "an unknown code leaves the list where it stood";
}

TEST(PurchaseHeaderRules, StampsShowTwoDigitYearsAndTheirTime) {
  EXPECT_EQ(stampText(DateTime{Date::ymd(2024, 3, 5), 9, 7, 3}, true), "05/03/24 09:07:03");
  EXPECT_EQ(stampText(DateTime{Date::ymd(2024, 3, 5), 9, 7, 3}, false), "05/03/24 09:07");
  EXPECT_EQ(stampText(DateTime{}, true), "");
}

class PurchaseHeaderRead : public testing::PurchaseViewerTest {};

// The header joins the supplier, the currency and the three users; without
// its supplier the document reads as not found, while its status is still
// there to tell.
TEST_P(PurchaseHeaderRead, ReadsTheDocumentAndTellsItsStatusWithoutItsSupplier) {
  doc("REMI", 7, 1, 2, Date::ymd(2024, 3, 1), Date::ymd(2024, 2, 28), "10", "5");
  run("UPDATE CDOCUM SET CDocuCrUsu = 1, CDocuCoUsu = 2, CDocuApUsu = 9, CDocuCrFec = ?, cOrdMModo = 'P' "
      "WHERE CDocuNro = 7",
      DateTime{Date::ymd(2024, 3, 1), 8, 30, 15});
  const PurchaseKey key{"REMI", 7, testing::kSupplier};
  PurchaseHeader h = readPurchaseHeader(key);
  ASSERT_TRUE(h.found);
  EXPECT_EQ(h.CDocuStatu, 1);
  EXPECT_EQ(h.Simbolo_mo, "U$S");
  EXPECT_EQ(h.Nom_acreed, "ALMACEN MAYORISTA DEL NORTE");
  EXPECT_EQ(h.Ruc_acreed, "210000000019");
  EXPECT_EQ(h.CDocuDto1, Decimal(10));
  EXPECT_EQ(h.creatorName, "ANA");
  EXPECT_EQ(h.confirmerName, "LUIS");
  EXPECT_EQ(h.approverName, "") << "a user without a row shows blank";
  EXPECT_EQ(h.CDocuAfcTi, "ORDC");
  EXPECT_EQ(h.cOrdMModo, "P");
  EXPECT_EQ(stampText(h.CDocuCrFec, true), "01/03/24 08:30:15");

  run("DELETE FROM ACREED");
  h = readPurchaseHeader(key);
  EXPECT_FALSE(h.found);
  EXPECT_EQ(h.CDocuStatu, 0);
  EXPECT_TRUE(h.CDocuFchEm.empty());
  int status = 5;
  ASSERT_TRUE(readPurchaseStatus(key, status));
  EXPECT_EQ(status, 1);
  status = 5;
  EXPECT_FALSE(readPurchaseStatus({"REMI", 8, testing::kSupplier}, status));
  EXPECT_EQ(status, 5);
}

NAX_DB_TEST_SUITE(PurchaseHeaderRead);

}  // namespace
}  // namespace nax::purchases::viewer
