// The document summary: the header figures as stored, and the instalments
// counted by due date, with what the payments settled on each.
#include "sales/duedates/document_summary.h"

#include <gtest/gtest.h>

#include "sales/duedates/tests/duedates_fixture.h"

namespace nax::sales::duedates {
namespace {

using namespace nax::sales::duedates::testing;

class DocumentSummaryTest : public DueDatesTest {};

// Three instalments of 100; a payment of 150 settles the first and half of
// the second. Two stay pending and the second's date is the next one due;
// the payment's rows share their instalments' dates, so they add to what
// was paid and count no instalment of their own. Once everything is paid
// nothing is pending.
TEST_P(DocumentSummaryTest, CountsAndSumsTheInstalmentsByDueDate) {
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 1, "PESOS", "$");
  int account = road::makeMember(db(), {.name = "PEREZ, MARIA"});
  road::Sale sale = road::postSale(db(), {.account = account, .date = day(2024, 1, 10), .total = Decimal(300),
                                          .instalments = 3});
  road::payInstalments(db(), sale, Decimal(150), day(2024, 2, 5));
  ASSERT_EQ(db().commit(), db::kOk);

  DocumentSummary s = loadDocumentSummary(sale.key.type, sale.key.number);
  ASSERT_TRUE(s.found);
  EXPECT_EQ(s.docuTip, sale.key.type);
  EXPECT_EQ(s.docuNro, sale.key.number);
  EXPECT_EQ(s.issued, day(2024, 1, 10));
  EXPECT_EQ(s.account, account);
  EXPECT_EQ(s.accountName, "PEREZ, MARIA");
  EXPECT_EQ(s.currency, 1);
  EXPECT_EQ(s.currencySymbol, "$");
  EXPECT_EQ(s.total, Decimal(300));
  EXPECT_EQ(s.pending, Decimal(150));
  EXPECT_EQ(s.instalments, 3);
  EXPECT_EQ(s.pendingInstalments, 2);
  EXPECT_EQ(s.due, Decimal(300));
  EXPECT_EQ(s.paid, Decimal(150));
  EXPECT_EQ(s.owed, Decimal(150));
  EXPECT_EQ(s.nextDue, sale.dueDates[1]);
  EXPECT_EQ(s.owed, instalmentOwed(db(), sale, 1) + instalmentOwed(db(), sale, 2));

  road::payInstalments(db(), sale, Decimal(150), day(2024, 3, 5));
  ASSERT_EQ(db().commit(), db::kOk);
  s = loadDocumentSummary(sale.key.type, sale.key.number);
  EXPECT_EQ(s.instalments, 3);
  EXPECT_EQ(s.pendingInstalments, 0);
  EXPECT_EQ(s.paid, Decimal(300));
  EXPECT_EQ(s.owed, Decimal(0));
  EXPECT_TRUE(s.nextDue.empty());
}

// A key without a DOCUME row: not found, the key kept, nothing summed, even
// when VENCIM still holds rows under it.
TEST_P(DocumentSummaryTest, MissingDocumentIsNotFound) {
  int account = road::makeMember(db(), {});
  road::Sale sale = road::postSale(db(), {.account = account, .date = day(2024, 1, 10), .total = Decimal(90),
                                          .instalments = 3});
  run("DELETE FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?", sale.key.type, sale.key.number);
  ASSERT_EQ(db().commit(), db::kOk);
  struct Case {
    std::string type;
    int number;
  } cases[] = {{sale.key.type, sale.key.number}, {sale.key.type, 999999}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.type + "' " + std::to_string(c.number));
    DocumentSummary s = loadDocumentSummary(c.type, c.number);
    EXPECT_FALSE(s.found);
    EXPECT_EQ(s.docuTip, c.type);
    EXPECT_EQ(s.docuNro, c.number);
    EXPECT_EQ(s.instalments, 0);
    EXPECT_EQ(s.due, Decimal(0));
    EXPECT_TRUE(s.nextDue.empty());
  }
}

NAX_DB_TEST_SUITE(DocumentSummaryTest);

}  // namespace
}  // namespace nax::sales::duedates
