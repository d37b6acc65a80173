// The number prompt's decision: free numbers go, confirmed FCREs and those
// a confirmed credit note names stay taken, an unconfirmed FCRE may go
// with its unconfirmed credit notes.
#include "purchases/assembly/invoice_number.h"

#include "purchases/assembly/invoice_assembly.h"
#include "purchases/assembly/tests/assembly_fixture.h"

namespace nax::purchases::assembly {
namespace {

using testing::AssemblyTest;
using testing::kOtherSupplier;
using testing::kSupplier;

class InvoiceNumber : public AssemblyTest {
 protected:
  long long exists(const std::string& type, int number) {
    return one("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?", type, number,
               kSupplier);
  }
};

TEST_P(InvoiceNumber, FreeNumbersGoAndTakenOnesAreRefused) {
  header("FCRE", 452, kOtherSupplier, 0, today);  // another supplier's
  header("FC", 453, kSupplier, 0, today);         // another type
  header("FCRE", 454, kSupplier, 0, today);       // confirmed
  struct Case { int number; bool accepted; int ok; const char* box; };
  for (const Case& c : {Case{0, false, 1, kNumberMissingText}, Case{452, true, 1, nullptr},
                        Case{453, true, 1, nullptr}, Case{454, false, 0, kNumberTakenText}}) {
    messages().clear();
    int ok = -5;
    EXPECT_EQ(confirmInvoiceNumber(kSupplier, c.number, ok), c.accepted) << c.number;
    EXPECT_EQ(ok, c.ok) << c.number;
    EXPECT_EQ(messages().texts("exclaim"), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{})
        << c.number;
  }
  EXPECT_TRUE(messages().texts("ask").empty());
}

// Yes deletes the FCRE and its unconfirmed credit notes; the next
// 'CONFIRMAR' accepts the number. No leaves everything.
TEST_P(InvoiceNumber, AnUnconfirmedInvoiceGoesWithItsUnconfirmedCreditNotesOnYes) {
  header("FCRE", 452, kSupplier, -1, today);
  header("NCRE", 9, kSupplier, -1, today, "FCRE", 452);
  header("NCRE", 10, kOtherSupplier, -1, today, "FCRE", 452);
  int ok = 0;
  messages().queueAnswer(false);
  EXPECT_FALSE(confirmInvoiceNumber(kSupplier, 452, ok));
  EXPECT_EQ(exists("FCRE", 452), 1);
  messages().queueAnswer(true);
  EXPECT_FALSE(confirmInvoiceNumber(kSupplier, 452, ok));
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(messages().texts("ask").back(), std::string(kNumberTakenText) + "\rDesea Eliminarla ?");
  EXPECT_EQ(exists("FCRE", 452), 0);
  EXPECT_EQ(exists("NCRE", 9), 0);
  EXPECT_EQ(one("SELECT COUNT(*) FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?", "NCRE", 10,
                kOtherSupplier),
            1);
  EXPECT_TRUE(confirmInvoiceNumber(kSupplier, 452, ok));
}

// A confirmed credit note naming the FCRE keeps the number taken: deleting
// the FCRE would leave the note naming whatever invoice gets the number.
TEST_P(InvoiceNumber, OneAConfirmedCreditNoteNamesIsRefused) {
  header("FCRE", 452, kSupplier, -1, today);
  header("NCRE", 9, kSupplier, -1, today, "FCRE", 452);
  header("NCRE", 11, kSupplier, 0, today, "FCRE", 452);
  int ok = 0;
  messages().setDefaultAnswer(true);
  EXPECT_FALSE(confirmInvoiceNumber(kSupplier, 452, ok));
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{kNumberTakenText});
  EXPECT_TRUE(messages().texts("ask").empty());
  EXPECT_EQ(exists("FCRE", 452), 1);
  EXPECT_EQ(exists("NCRE", 9), 1);
}

TEST_P(InvoiceNumber, AnEscWhileTheNotesAreListedDeletesNothing) {
  header("FCRE", 452, kSupplier, -1, today);
  header("NCRE", 9, kSupplier, -1, today, "FCRE", 452);
  header("NCRE", 12, kSupplier, -1, today, "FCRE", 452);
  int ok = 0;
  messages().queueAnswer(true);
  messages().cancelAfter(1);
  EXPECT_FALSE(confirmInvoiceNumber(kSupplier, 452, ok));
  EXPECT_EQ(exists("FCRE", 452), 1);
  EXPECT_EQ(exists("NCRE", 9), 1);
  EXPECT_EQ(exists("NCRE", 12), 1);
}

NAX_DB_TEST_SUITE(InvoiceNumber);

}  // namespace
}  // namespace nax::purchases::assembly
