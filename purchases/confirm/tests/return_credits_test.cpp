// The automatic credit notes of a return note: the returned quantity falls
// on the invoices of its order lines, in their order, one note per invoice.
#include "purchases/confirm/return_credits.h"

#include <memory>

#include "platform/testing/scoped_links.h"
#include "purchases/confirm/confirmation_reports.h"
#include "purchases/confirm/tests/purchase_world.h"

namespace nax::purchases::confirm {
namespace {

using testing::kProductA;
using testing::kProductB;
using testing::kSupplier;

class RecordedList : public CreditNoteList {
 public:
  explicit RecordedList(std::vector<std::string>& rows) : rows_(rows) {}
  bool open() override { return true; }
  void header(const std::string&, const std::string& type, int number, const Date&, const std::string&) override {
    rows_.push_back("header " + type + " " + std::to_string(number));
  }
  void created(int note) override { rows_.push_back("Se ha generarado la Nota de Crédito " + std::to_string(note)); }
  void close() override { rows_.push_back("close"); }

 private:
  std::vector<std::string>& rows_;
};

class ReturnCredits : public testing::PurchaseWorld {
 protected:
  void SetUp() override {
    PurchaseWorld::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast, CDocuImprD, CDTiFmt, CDSuVias) VALUES ('NCRE', 1, 40, 1, "
        "'CF', 1)");
  }
  // Each automatic note as "<affected invoice> status <s>: <qty>x<price>-<discount>,...", in
  // the order of their numbers.
  std::vector<std::string> notes() {
    auto& q = db().stmt("test:notes",
                        "SELECT H.CDocuNro, H.CDocuAfcTi, H.CDocuAfcNr, H.CDocuStatu FROM CDOCUM H "
                        "WHERE H.CDocuTip = 'NCRE' ORDER BY H.CDocuNro");
    auto& l = db().stmt("test:noteLines",
                        "SELECT CDocuCanti, CDocuDescL, CPrecio FROM CDOCUL WHERE CDocuTip = 'NCRE' AND CDocuNro = ? "
                        "ORDER BY CDocuNroLi");
    std::vector<std::pair<int, std::string>> heads;
    for (int rc = q.tryExec(); rc == db::kOk; rc = q.next())
      heads.emplace_back(q.num(0), q.s(1) + " " + std::to_string(q.num(2)) + " status " + std::to_string(q.num(3)));
    std::vector<std::string> out;
    for (const auto& [n, affected] : heads) {
      std::string quantities;
      for (int rc = l.tryExec(n); rc == db::kOk; rc = l.next())
        quantities += (quantities.empty() ? "" : ",") + l.d(0).str() + "x" + l.d(2).str() + "-" + l.d(1).str();
      out.push_back(affected + ": " + quantities);
    }
    return out;
  }
};

TEST_P(ReturnCredits, ReturnedQuantityFallsOnTheInvoicesInOrder) {
  nax::testing::ScopedLinks list(confirmationReportLinks());
  std::vector<std::string> rows;
  list->creditNoteList = [&] { return std::make_unique<RecordedList>(rows); };
  order(1, 1, {{kProductA, "10"}, {kProductB, "10"}});
  run("UPDATE CDOCUL SET CPrecio = 20, CDocuDescL = 10 WHERE CDocuTip = 'ORDC'");
  delivered(1, 1, 2, "FC", 100, 1, "0", "3");
  delivered(1, 1, 3, "FC", 120, 1, "0", "4");
  delivered(1, 1, 4, "FC", 130, 1, "2", "2");  // it received too: not an invoicing record
  // The return note took 5 back from order line 1 (and two records on one
  // line never give the invoices twice).
  delivered(1, 1, 5, "NDRE", 7, 1, "-3", "0");
  delivered(1, 1, 6, "NDRE", 7, 2, "-2", "0");
  delivered(1, 1, 7, "NDRE", 7, 3, "-4", "0");
  PcCarga3("NDRE", 7, kSupplier);
  EXPECT_EQ(notes(), (std::vector<std::string>{"FC 100 status -1: 3x20-0", "FC 120 status -1: 2x20-0,2x20-0"}));
  EXPECT_EQ(rows, (std::vector<std::string>{"header NDRE 7", "Se ha generarado la Nota de Crédito 41",
                                            "Se ha generarado la Nota de Crédito 42", "close"}));
  EXPECT_EQ(number("SELECT CDocuTotal FROM CDOCUM WHERE CDocuTip = 'NCRE' AND CDocuNro = 41") > Decimal(0), true);
}

// One return record of 5 on a line that FC 100 charged with 3 and FC 120
// with 4: notes of 3 and 2.
TEST_P(ReturnCredits, OneReturnOfFiveOverThreeAndFour) {
  order(1, 1, {{kProductA, "10"}});
  delivered(1, 1, 2, "FC", 100, 1, "0", "3");
  delivered(1, 1, 3, "FC", 120, 1, "0", "4");
  delivered(1, 1, 5, "NDRE", 7, 1, "-5", "0");
  PcCarga3("NDRE", 7, kSupplier);
  EXPECT_EQ(notes(), (std::vector<std::string>{"FC 100 status -1: 3x10-0", "FC 120 status -1: 2x10-0"}));
}

TEST_P(ReturnCredits, NotesAreMadeInTheOrderOfTheirInvoices) {
  order(1, 1, {{kProductA, "10"}});
  order(2, 1, {{kProductA, "10"}, {kProductB, "10"}});
  delivered(1, 1, 2, "FC", 100, 1, "0", "5");
  delivered(2, 1, 2, "FC", 20, 1, "0", "5");
  delivered(2, 2, 2, "FCZ", 5, 1, "0", "5");
  delivered(1, 1, 5, "NDRE", 8, 1, "-1", "0");
  delivered(2, 1, 5, "NDRE", 8, 2, "-1", "0");
  delivered(2, 2, 5, "NDRE", 8, 3, "-1", "0");
  PcCarga3("NDRE", 8, kSupplier);
  const std::vector<std::string> made = {"FC 20 status -1: 1x10-0", "FC 100 status -1: 1x10-0",
                                         "FCZ 5 status -1: 1x10-0"};
  EXPECT_EQ(notes(), made);
  // Without a number for the notes nothing is written, and it is said.
  run("DELETE FROM CDSUC WHERE CDocuTip = 'NCRE'");
  delivered(1, 1, 9, "NDRE", 9, 1, "-1", "0");
  PcCarga3("NDRE", 9, kSupplier);
  EXPECT_EQ(notes(), made);
  EXPECT_EQ(messages().texts("info").size(), 1u);
}

NAX_DB_TEST_SUITE(ReturnCredits);

}  // namespace
}  // namespace nax::purchases::confirm
