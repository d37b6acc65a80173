// The due dates over the demo world: an entitled user splits a member's
// open instalment and every figure of the road still agrees; an instalment
// that the month's uncollected retention run holds stays where it is, also
// when its type has turned to the other form since the run took it; the
// credit notes of the demo list what they paid.
#include <gtest/gtest.h>

#include "platform/db/demo.h"
#include "sales/duedates/instalment_rewrite.h"
#include "sales/duedates/tests/duedates_fixture.h"

namespace nax::duedates {
namespace {

using namespace nax::duedates::testing;

class DemoDueDates : public DueDatesTest {
 protected:
  void SetUp() override {
    DueDatesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    loadDemo(50, Date::ymd(2025, 3, 10));  // fifty members bring the demo's first credit notes
    ASSERT_EQ(db().commit(), db::kOk);
  }
};

TEST_P(DemoDueDates, SplitOfAMembersInstalmentKeepsTheRoadConsistent) {
  ASSERT_EQ(road::checkRoadConsistency(db()), std::vector<std::string>{});
  // The last open instalment of the first member's invoices: due after
  // every retention run.
  auto& q = db().stmt("T:pick",
                      "SELECT V.DocuTip, V.DocuNro, V.DocuFchVto, V.VencTipo, V.DocuMonto FROM VENCIM V "
                      "JOIN DOCUME D ON D.DocuTip = V.DocuTip AND D.DocuNro = V.DocuNro "
                      "WHERE D.Nro_deudor = ? AND D.DocuStatus = 0 AND V.DocuAsoTip = V.DocuTip "
                      "AND V.DocuAsoNro = V.DocuNro AND V.DocuMonto > 0 AND SUBSTR(V.DocuTip, 1, 2) = 'FC' "
                      "ORDER BY V.DocuFchVto DESC, V.DocuTip, V.DocuNro");
  ASSERT_EQ(q.exec(1001), db::kOk);
  InstalmentKey key{q.s(0), q.num(1), q.date(2), q.s(0), q.num(1), q.s(3)};
  const Decimal amount = q.d(4);
  q.close();
  const road::DocKey doc{key.docuTip, key.docuNro};
  const Sums before = sums(doc);
  const Decimal pend = pending(doc);

  const Decimal half = (amount / Decimal(2)).trunc(2);
  ModiVtoResult result = ModiVtoResult::Failed;
  // The working form, key and new lines as the dialog hands them.
  PModiVto(key, {key.vencTipo, key.vencTipo, key.docuFchVto.addMonths(1), key.docuFchVto.addMonths(2), half,
                 amount - half},
           result);
  ASSERT_EQ(result, ModiVtoResult::Done) << key.docuTip << " " << key.docuNro << " " << key.docuFchVto.dmy();

  EXPECT_EQ(sums(doc), before);
  EXPECT_EQ(pending(doc), pend);
  EXPECT_EQ(road::checkRoadConsistency(db()), std::vector<std::string>{});
  DueDateList list = loadDocumentDueDates(doc.type, doc.number);
  EXPECT_EQ(list.totalAmount, before.amount);
}

TEST_P(DemoDueDates, InstalmentOfTheUncollectedRunIsNotMoved) {
  auto& q = db().stmt("T:held",
                      "SELECT R.VDocTip, R.VDocNro, R.VenRFVto, V.VencTipo, V.DocuMonto FROM RETVEN R "
                      "JOIN RETENC E ON E.ReteFEmi = R.ReteFEmi AND E.HabiCod = R.HabiCod "
                      "JOIN VENCIM V ON V.DocuTip = R.VDocTip AND V.DocuNro = R.VDocNro AND V.DocuFchVto = R.VenRFVto "
                      "AND V.DocuAsoTip = R.VenrATip AND V.DocuAsoNro = R.VenrANro "
                      "WHERE (E.ReteFCob IS NULL OR E.ReteFCob < E.ReteFEmi) "
                      "ORDER BY R.VDocTip, R.VDocNro, R.VenRFVto");
  ASSERT_EQ(q.exec(), db::kOk) << "the demo's latest run is not collected";
  InstalmentKey key{q.s(0), q.num(1), q.date(2), q.s(0), q.num(1), q.s(3)};
  const Decimal amount = q.d(4);
  q.close();
  const auto standing = stored({key.docuTip, key.docuNro});
  ModiVtoResult result = ModiVtoResult::Failed;
  PModiVto(key.docuTip, key.docuNro, key.docuFchVto, key.docuAsoTip, key.docuAsoNro, key.vencTipo, key.vencTipo, "",
           key.docuFchVto.addMonths(1), {}, amount, Decimal(0), result);
  EXPECT_EQ(result, ModiVtoResult::InRetention);
  EXPECT_EQ(stored({key.docuTip, key.docuNro}), standing);
}

TEST_P(DemoDueDates, CreditNotesListWhatTheyPaid) {
  auto& q = db().stmt("T:nc", "SELECT DocuTip, DocuNro, DocuTotal, DocuPend FROM DOCUME WHERE SUBSTR(DocuTip, 1, 2) = 'NC' "
                              "ORDER BY DocuTip, DocuNro");
  int notes = 0;
  for (int rc = q.exec(); rc == db::kOk; rc = q.next()) {
    ++notes;
    DueDateList list = loadAffectedDueDates(q.s(0), q.num(1));
    // What a note applied is its total less what it has left.
    EXPECT_EQ(list.totalPaid, q.d(2) - q.d(3)) << q.s(0) << " " << q.i(1);
  }
  EXPECT_GT(notes, 0);
}

NAX_DB_TEST_SUITE(DemoDueDates);

}  // namespace
}  // namespace nax::duedates
