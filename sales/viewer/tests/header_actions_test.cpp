// Where the header's actions lead by document type, CFE type code and
// folder.
#include "sales/viewer/header_actions.h"

#include "paydocs/testing/paydocs_fixture.h"

using namespace nax;
using namespace nax::sales::viewer;

namespace {

// Payments, receipts, collections and credit documents have no lines, nor
// do "NCRF" notes; a credit note of any kind lists the instalments it paid,
// while "DC" and "DE" documents list their own.
TEST(HeaderActions, LinesAndInstalmentsByType) {
  struct Case { const char* type; bool lines; InstalmentsView instalments; };
  for (const Case& c : {
           Case{"PAGO   ", false, InstalmentsView::Paid}, Case{"NCRF   ", false, InstalmentsView::Paid},
           Case{"NCCRTA ", true, InstalmentsView::Paid}, Case{"DCCRTA ", false, InstalmentsView::Own},
           Case{"DEVO   ", false, InstalmentsView::Own}, Case{"SENA   ", false, InstalmentsView::Paid},
           Case{"CCDO   ", false, InstalmentsView::Paid}, Case{"OCxx   ", false, InstalmentsView::Paid},
           Case{"FCCRTA ", true, InstalmentsView::Own}, Case{"REMI   ", true, InstalmentsView::Own},
       }) {
    EXPECT_EQ(hasLines(c.type), c.lines) << c.type;
    EXPECT_EQ(instalmentsView(c.type), c.instalments) << c.type;
  }
}

TEST(HeaderActions, TheAssociatedDocumentByItsKind) {
  struct Case { const char* type; AssociatedView view; };
  for (const Case& c : {Case{"", AssociatedView::None}, Case{"       ", AssociatedView::None},
                        Case{"NCRF   ", AssociatedView::PaidInstalments}, Case{"TICKET1", AssociatedView::Ticket},
                        Case{"FCCRTA ", AssociatedView::Lines}, Case{"TIC    ", AssociatedView::Lines}})
    EXPECT_EQ(associatedView(c.type), c.view) << "'" << c.type << "'";
}

// The first route whose condition holds: payments first, then types that
// are not electronic or have no CFE type code, tickets, exports, the
// e-Resguardo and the national CFE.
TEST(HeaderActions, TheCopyRouteByTypeAndCfeCode) {
  struct Case { const char* type; int dgi; CopyRoute route; const char* why; };
  for (const Case& c : {
           Case{"PAGO   ", 0, CopyRoute::PaymentReceipt, "a payment, whatever its code"},
           Case{"PAGOE  ", 111, CopyRoute::PaymentReceipt, "an electronic payment too"},
           Case{"FCCR   ", 111, CopyRoute::ConfirmDriver, "not electronic"},
           Case{"ERCDE  ", 0, CopyRoute::ConfirmDriver, "electronic without a CFE code, even ER or CD"},
           Case{"FCDTE  ", 121, CopyRoute::Ticket, "CD in second and third place comes before the export test"},
           Case{"ERXXE  ", 121, CopyRoute::ExportCfe, "the export test comes before ER"},
           Case{"FCEXE  ", 224, CopyRoute::ExportCfe, "export contingency"},
           Case{"ERXXE  ", 182, CopyRoute::Resguardo, "an e-Resguardo"},
           Case{"FCCRTA ", 111, CopyRoute::NationalCfe, "a national CFE"},
       })
    EXPECT_EQ(copyRoute(c.type, c.dgi), c.route) << c.why;

  EXPECT_EQ(copyControlCode("FCCR   ", "CEXP"), 4);
  EXPECT_EQ(copyControlCode("FCCR   ", ""), 5);
  EXPECT_EQ(copyControlCode("NCCR   ", "CEXP"), 5);
  EXPECT_EQ(copyControlCode("FCCR   ", "GEST"), 5);
  // Code 4 only prints, whatever the status; code 5 confirms an
  // unconfirmed document.
  EXPECT_FALSE(copyMayConfirm(4, 0));
  EXPECT_FALSE(copyMayConfirm(4, -1));
  EXPECT_TRUE(copyMayConfirm(5, -1));
  EXPECT_FALSE(copyMayConfirm(5, 0));
  EXPECT_FALSE(copyMayConfirm(5, 2));
}

class SalesTypes : public paydocs::testing::PaydocsTest {};

// The CFE code of a type comes from the catalogue by its first five
// characters; a type without a row keeps what was passed.
TEST_P(SalesTypes, TheCfeCodeComesFromTheCatalogue) {
  road::insert(db(), road::Vdtipo{"FCCRT", "E-TICKET CREDITO", 101});
  int code = 0;
  salesTypeDgiCode("FCCRTA ", code);
  EXPECT_EQ(code, 101);
  code = 0;
  salesTypeDgiCode("FCCR   ", code);
  EXPECT_EQ(code, 0);
}

NAX_DB_TEST_SUITE(SalesTypes);

}  // namespace
