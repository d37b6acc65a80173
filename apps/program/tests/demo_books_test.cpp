// The demo's sales posted to the books: every e-Ticket, e-Factura and note
// the demo emits, posted as a confirmation posts it, states in its day's
// entry the VAT its signed CFE states, rate by rate, whether the site signs
// at the confirmation (the CFE exists when the entry is written) or after
// it (the entry comes first, the CFE later); and no rounding line holds
// more than the cents the documents' own rounding leaves.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/program/tests/demo_folder.h"
#include "cfe/emission/document_vat.h"
#include "cfe/model/crypto_session.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/testing/db_fixture.h"
#include "sales/posting/sales_entry.h"

namespace nax::program {
namespace {

// The sales VAT accounts of the demo's codes 2 (10 %) and 3 (22 %).
const Decimal kMinimumVat("21412"), kBasicVat("21411");
// A rounding line holds what the document's lines leave: a cent or two a
// document, and an entry merges the rounding lines of its documents.
const Decimal kCentsPerDocument("0.05");

struct Sale {
  std::string type;
  int number = 0;
  int sign = 1;  // a credit note takes back
  bool pesos = true;  // the CFE's amounts are the entry's; a dollar sale's are converted
  cfe::emission::CfeVat vat;
};

class DemoBooks : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    demo_.emplace(db(), "naxbooks_", 200);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void TearDown() override {
    cfe::model::xCrypClose();
    demo_.reset();
    DbTest::TearDown();
  }

  // The signed e-Tickets, e-Facturas and their notes, each with the VAT its
  // CFE states.
  std::vector<Sale> signedSales() {
    std::vector<Sale> out;
    // An invoice billed from a terminal sale has no document lines (its
    // lines are the ticket's): the line-by-line posting is not its road.
    auto& q = db().stmt("DemoBooks:1",
                        "SELECT DocuTip, DocuNro, DocuXML, DocuMoneda FROM DOCUME D WHERE DocuXML LIKE ? AND "
                        "(DocuTip NOT LIKE 'F%' OR EXISTS (SELECT 1 FROM DOCULI L WHERE L.DocuTip = D.DocuTip AND "
                        "L.DocuNro = D.DocuNro)) ORDER BY DocuFchEmi, DocuTip, DocuNro");
    for (int rc = q.exec("%<CFE%"); rc == db::kOk; rc = q.next()) {
      const std::string family = q.s(0).substr(0, 2);
      if (family != "FC" && family != "NC" && family != "DC") continue;
      out.push_back({q.s(0), q.num(1), family == "NC" ? -1 : 1, q.num(3) == 1,
                     cfe::emission::cfeVatOf(gettoken(q.text(2), "CFE"))});
    }
    q.close();
    return out;
  }

  // Posts every sale and checks each day's entry against the CFEs of the
  // documents it holds. `signedAfter`: the CFE is taken off before the
  // posting, as a site that signs after the confirmation posts.
  void postAndCompare(bool signedAfter) {
    const std::vector<Sale> sales = signedSales();
    ASSERT_GT(sales.size(), 500u);
    if (signedAfter) {
      auto& unsign = db().stmt("DemoBooks:2",
                               "UPDATE DOCUME SET DocuXML = '', DocuStatDG = 0 WHERE DocuTip = ? AND DocuNro = ?");
      for (const Sale& s : sales) ASSERT_EQ(unsign.exec(s.type, s.number), db::kOk);
      ASSERT_EQ(db().commit(), db::kOk);
    }
    struct Expected {
      Decimal minimum, basic;
      int documents = 0;
      bool pesos = true;  // every document of the entry in pesos
    };
    std::map<int, Expected> entries;
    auto& existing = db().stmt("DemoBooks:6", "SELECT DISTINCT Nro_asient FROM LINAST");
    std::vector<int> numbers;
    for (int rc = existing.exec(); rc == db::kOk; rc = existing.next()) numbers.push_back(existing.num(0));
    existing.close();
    for (int entry : numbers) before[entry] = sums(entry);
    auto& entryOf = db().stmt("DemoBooks:3", "SELECT DocuNAsie FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    for (const Sale& s : sales) {
      SCOPED_TRACE(s.type + " " + std::to_string(s.number));
      ASSERT_EQ(sales::posting::PAsiVen2(s.type, s.number), db::kOk);
      ASSERT_EQ(entryOf.exec(s.type, s.number), db::kOk);
      const int entry = entryOf.num(0);
      entryOf.close();
      ASSERT_GT(entry, 0) << "posted";
      Expected& e = entries[entry];
      e.minimum += s.vat.minimum * Decimal(s.sign);
      e.basic += s.vat.basic * Decimal(s.sign);
      ++e.documents;
      e.pesos = e.pesos && s.pesos;
    }
    int compared = 0;
    for (const auto& [entry, e] : entries) {
      // A dollar sale's CFE states dollars and its entry pesos at the day's
      // rate: its VAT is the CFE's before the conversion, which this sum
      // of pesos cannot tell.
      if (!e.pesos) continue;
      ++compared;
      SCOPED_TRACE("entry " + std::to_string(entry) + " of " + std::to_string(e.documents) + " documents");
      const Sums& was = before[entry];
      const Sums now = sums(entry);
      EXPECT_EQ(now.minimum - was.minimum, e.minimum) << "VAT at 10 %";
      EXPECT_EQ(now.basic - was.basic, e.basic) << "VAT at 22 %";
      EXPECT_LE((now.rounding - was.rounding).abs(), kCentsPerDocument * Decimal(e.documents)) << "rounding";
    }
    EXPECT_GT(compared, 100);
  }

  // What an entry holds on the VAT accounts and its rounding lines, credits
  // less debits: the demo's own entries of the day hold lines already.
  struct Sums {
    Decimal minimum, basic, rounding;
  };
  Sums sums(int entry) {
    auto& q = db().stmt("DemoBooks:4",
                        "SELECT Cod_imputa, Line_conce, CASE WHEN Debe_haber = 'H' THEN Imp_mn ELSE -Imp_mn END "
                        "FROM LINAST WHERE Nro_asient = ?");
    Sums out;
    for (int rc = q.exec(entry); rc == db::kOk; rc = q.next()) {
      if (q.d(0) == kMinimumVat) out.minimum += q.d(2);
      if (q.d(0) == kBasicVat) out.basic += q.d(2);
      if (trimBlanks(q.s(1)) == "Redondeo") out.rounding += q.d(2);
    }
    q.close();
    return out;
  }
  std::map<int, Sums> before;

  std::optional<testing::DemoFolder> demo_;
};

TEST_P(DemoBooks, OnASiteThatSignsAtConfirmationEveryEntryStatesItsCfesVat) { postAndCompare(false); }

TEST_P(DemoBooks, OnASiteThatSignsAfterTheConfirmationEveryEntryStatesTheCfesVat) { postAndCompare(true); }

NAX_DB_TEST_SUITE(DemoBooks);

}  // namespace
}  // namespace nax::program
