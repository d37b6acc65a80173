// What the due-date panels list: the rows, the header values, the totals
// of the rows shown and the instalment value; which rows may be modified;
// the panels' own right.
#include "sales/duedates/due_dates.h"

#include <gtest/gtest.h>

#include "common/station_context.h"
#include "sales/duedates/tests/duedates_fixture.h"

namespace nax::sales::duedates {
namespace {

using namespace nax::sales::duedates::testing;
using road::DocKey;

class DueDates : public DueDatesTest {
 protected:
  // A row of document `doc` under its own key.
  void own(const DocKey& doc, const Date& due, const std::string& type, const Decimal& amount, int profile = 3) {
    road::Vencim v{.DocuTip = doc.type, .DocuNro = doc.number, .DocuFchVto = due, .DocuAsoTip = doc.type,
                   .DocuAsoNro = doc.number, .VencTipo = type, .DocuMonto = amount, .VencPlazCo = profile};
    road::insert(db(), v);
  }
  DocKey header(const Date& issued, int account) {
    road::Docume d{.DocuTip = road::kInvoice, .DocuNro = 4711, .DocuFchEmi = issued, .Nro_deudor = account};
    road::insert(db(), d);
    return {road::kInvoice, 4711};
  }
};

// The instalment value sums the amounts due on the first date after the
// issue that carries a positive amount: the row that set the date and the
// later rows of that date, not the zero row read before it, and never a row
// due on the issue date.
TEST_P(DueDates, InstalmentValueAndTotals) {
  int account = road::makeMember(db(), {.name = "PEREZ, MARIA"});
  run("INSERT INTO PERFIL (PlazCod, PlazDesc) VALUES (?, ?)", 3, "3 cuotas");
  const Date issued = day(2024, 1, 5);
  DocKey doc = header(issued, account);
  own(doc, issued, "B R", Decimal(100));
  own(doc, day(2024, 2, 5), "A R", Decimal(0));
  own(doc, day(2024, 2, 5), "B R", Decimal(120));
  own(doc, day(2024, 2, 5), "C R", Decimal(30));
  own(doc, day(2024, 3, 5), "B R", Decimal(150), 0);
  DueDateList list = loadDocumentDueDates(doc.type, doc.number);
  ASSERT_EQ(list.rows.size(), 5u);
  EXPECT_EQ(list.totalAmount, Decimal(400));
  EXPECT_EQ(list.instalmentValue, Decimal(150));
  EXPECT_EQ(list.firstInstalmentDate, day(2024, 2, 5));
  EXPECT_FALSE(list.limitExceeded);
  // Rows in due-date, associated-document and type order, with the header
  // values of the document.
  EXPECT_EQ(list.rows[1].key.vencTipo, "A R");
  EXPECT_EQ(list.rows[3].key.vencTipo, "C R");
  EXPECT_EQ(list.rows[0].account, account);
  EXPECT_EQ(list.rows[0].accountName, "PEREZ, MARIA");
  EXPECT_EQ(list.rows[0].issueDate, issued);
  // The status line: the profile's description, "Indefinido" for profile 0.
  EXPECT_EQ(documentRowStatus(list.rows[4]), "Indefinido");
  EXPECT_EQ(documentRowStatus(list.rows[0]), "3 cuotas");
}

// Every row due on or before the issue, or without a positive amount: the
// instalment value is 0. A key without rows or without its header lists
// nothing.
TEST_P(DueDates, NoInstalmentValueAndEmptyLists) {
  const Date issued = day(2024, 1, 5);
  DocKey doc = header(issued, 0);
  own(doc, issued, "B R", Decimal(100));
  own(doc, day(2023, 12, 5), "B R", Decimal(50));
  own(doc, day(2024, 2, 5), "B R", Decimal(-10));
  DueDateList list = loadDocumentDueDates(doc.type, doc.number);
  EXPECT_EQ(list.rows.size(), 3u);
  EXPECT_EQ(list.instalmentValue, Decimal(0));
  EXPECT_TRUE(list.firstInstalmentDate.empty());
  // The account has no DEUDOR row: a blank name, the rows still listed.
  EXPECT_EQ(list.rows[0].accountName, "");

  own({road::kInvoice, 999}, day(2024, 2, 5), "B R", Decimal(10));  // no header
  EXPECT_TRUE(loadDocumentDueDates(road::kInvoice, 999).rows.empty());
  EXPECT_TRUE(loadDocumentDueDates(road::kInvoice, 998).rows.empty());
}

// Past the limit the list stops, says so, and the totals count only the
// rows it shows.
TEST_P(DueDates, TotalsCountOnlyTheRowsShown) {
  DocKey doc = header(day(2024, 1, 5), 0);
  for (int m = 1; m <= 5; ++m) own(doc, day(2024, m, 20), "B R", Decimal(m * 10));
  DueDateList list = loadDocumentDueDates(doc.type, doc.number, 3);
  EXPECT_EQ(list.rows.size(), 3u);
  EXPECT_TRUE(list.limitExceeded);
  EXPECT_EQ(list.totalAmount, Decimal(60));
  DueDateList exact = loadDocumentDueDates(doc.type, doc.number, 5);
  EXPECT_FALSE(exact.limitExceeded);
  EXPECT_EQ(exact.totalAmount, Decimal(150));

  auto affected = loadAffectedDueDates(doc.type, doc.number, 2);
  EXPECT_TRUE(affected.limitExceeded);
  EXPECT_EQ(affected.totalAmount, Decimal(30));
}

// The affected panel of a credit note lists the instalments it paid, under
// the documents they belong to, with what it paid of each; its header shows
// the credit note's own account.
TEST_P(DueDates, AffectedPanelOfACreditNoteListsWhatItPaid) {
  int account = road::makeMember(db(), {.name = "GOMEZ, ANA"});
  road::Sale sale = road::postSale(db(), {.account = account, .date = day(2024, 1, 10), .total = Decimal(300),
                                          .instalments = 3});
  DocKey nc = road::postCreditNote(db(), sale, Decimal(150), day(2024, 2, 1));
  // Another document's payment is not listed.
  road::payInstalments(db(), sale, Decimal(40), day(2024, 2, 2));
  ASSERT_EQ(db().commit(), db::kOk);

  DueDateList list = loadAffectedDueDates(nc.type, nc.number);
  ASSERT_EQ(list.rows.size(), 2u);
  for (const DueDateRow& r : list.rows) {
    EXPECT_EQ(r.key.docuTip, trimmed(sale.key.type));
    EXPECT_EQ(r.key.docuNro, sale.key.number);
    EXPECT_EQ(r.key.docuAsoTip, trimmed(nc.type));
    EXPECT_EQ(r.account, account);
  }
  // The last instalment whole, 50 of the one before.
  EXPECT_EQ(list.rows[0].key.docuFchVto, sale.dueDates[1]);
  EXPECT_EQ(list.rows[0].paid, Decimal(50));
  EXPECT_EQ(list.rows[1].key.docuFchVto, sale.dueDates[2]);
  EXPECT_EQ(list.rows[1].paid, Decimal(100));
  EXPECT_EQ(list.totalPaid, Decimal(150));
  EXPECT_EQ(list.totalAmount, Decimal(0));

  int shown = 0;
  std::string name;
  ASSERT_TRUE(documentAccount(nc.type, nc.number, shown, name));
  EXPECT_EQ(shown, account);
  EXPECT_EQ(name, "GOMEZ, ANA");
  shown = 77;
  EXPECT_FALSE(documentAccount(nc.type, 99999, shown, name));
  EXPECT_EQ(shown, 77);
}

// Only an explicit RIGHTS row grants the panels' right: an option that is
// not defined is not free, nobody logged on holds nothing, and a failed
// read grants nothing.
TEST_P(DueDates, RightIsAnExplicitRowOnly) {
  grant(3, kDueDateMenu, kDueDateOption);
  grant(2, kDueDateMenu, 99);
  EXPECT_TRUE(dueDateModifyRight(3));
  EXPECT_FALSE(dueDateModifyRight(2));
  EXPECT_FALSE(dueDateModifyRight(0));
  EXPECT_FALSE(dueDateModifyRight(70000));
  ASSERT_EQ(db().commit(), db::kOk);
  ASSERT_EQ(db().execDirect("DROP TABLE RIGHTS"), db::kOk);
  ASSERT_EQ(db().commit(), db::kOk);
  EXPECT_FALSE(dueDateModifyRight(3));
}

NAX_DB_TEST_SUITE(DueDates);

// Rows of the document's own kind may be modified; the Modificar action
// also takes the instalments an invoice took over from a customer order.
TEST(SameKindRule, FourLettersAndTheOrderException) {
  struct Case {
    const char* doc;
    const char* aso;
    bool enter, modify;
  } cases[] = {
      {"FCCRTA ", "FCCRTA ", true, true},  {"FCCRTA ", "FCCR   ", true, true},
      {"FCCRTA ", "PAGO   ", false, false}, {"FCCRTA ", "PEDI   ", false, true},
      {"DCCRTA ", "PEDI   ", false, false}, {"NCRF   ", "NCRE   ", false, false},
      {"NCRF   ", "NCRFX  ", true, true},   {"SEÑA   ", "SEÑAS  ", true, true},
      {"SEÑA   ", "SENA   ", false, false}, {"FCCRTA ", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.doc) + " / " + c.aso);
    EXPECT_EQ(mayModifyFromDocument(c.doc, c.aso, false), c.enter);
    EXPECT_EQ(mayModifyFromDocument(c.doc, c.aso, true), c.modify);
  }
  EXPECT_EQ(notAllowedText("PAGO"), "No se Permite Modificar PAGO   ");
  EXPECT_EQ(notAllowedText(""), "No se Permite Modificar        ");
  EXPECT_EQ(voucherNumberText(4711), "          4711");
}

}  // namespace
}  // namespace nax::sales::duedates
