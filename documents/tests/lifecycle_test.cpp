// The moves of a document's life against the declared table: each move
// from each state either leaves the status (and claim) its rule names, or,
// where its rule checks the state it starts from, refuses with the row as
// it was.
#include "documents/lifecycle.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/db_fixture.h"

namespace nax::documents {
namespace {

class Lifecycle : public nax::testing::DbTest {
 protected:
  // A sales document FCCR 1, or a purchase document FCCR 1 of supplier 7,
  // at `status` (and `flag`), owing 100 of 100.
  void sales(int status) {
    run("DELETE FROM DOCUME");
    run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuStatus, DocuPend, DocuTotal) VALUES ('FCCR', 1, ?, 100, 100)",
        status);
  }
  void purchase(int status, int flag) {
    run("DELETE FROM CDOCUM");
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuStatu, CDocuFlag, CDocuPend, CDocuTotal) "
        "VALUES ('FCCR', 1, 7, ?, ?, 100, 100)",
        status, flag);
  }
  // The row's status and flag (-99: no row).
  std::pair<int, int> state(bool isSales, const std::string& type = "FCCR", int number = 1) {
    auto& q = isSales ? db().stmt("t:sales", "SELECT DocuStatus, 0 FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?")
                      : db().stmt("t:purchase",
                                  "SELECT CDocuStatu, CDocuFlag FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? "
                                  "AND Nro_acreed = 7");
    std::pair<int, int> s{-99, -99};
    if (q.exec(type, number) == db::kOk) s = {q.num(0), q.num(1)};
    q.close();
    return s;
  }
};

constexpr int kNoRow = -99;

struct Case {
  Move move;
  int from;      // status before; kNoRow: none
  int fromFlag;  // purchases
  int to;        // status after; kNoRow with `refused`: as it was
  int toFlag;
  bool refused;  // the move wrote nothing (a state it does not start from, a row there already)
};

TEST_P(Lifecycle, EachMoveLeavesTheStateItsRuleNamesOrRefusesWithTheRowUnchanged) {
  const std::vector<Case> cases = {
      {Move::KeepUnconfirmed, kSalesNotConfirmed, 0, kSalesKeptUnconfirmed, 0, false},
      {Move::KeepUnconfirmed, kSalesHeld, 0, kSalesKeptUnconfirmed, 0, false},
      {Move::KeepUnconfirmed, kSalesConfirmed, 0, kSalesConfirmed, 0, true},
      {Move::KeepUnconfirmed, kSalesClosed, 0, kSalesClosed, 0, true},
      {Move::ConfirmSale, kSalesNotConfirmed, 0, kSalesConfirmed, 0, false},
      {Move::ConfirmSale, kSalesKeptUnconfirmed, 0, kSalesConfirmed, 0, false},
      {Move::ConfirmSale, kSalesClosed, 0, kSalesConfirmed, 0, false},
      {Move::SettleOrder, kSalesConfirmed, 0, kSalesClosed, 0, false},
      {Move::SettleOrder, kSalesClosed, 0, kSalesConfirmed, 0, false},
      {Move::CloseSale, kSalesNotConfirmed, 0, kSalesClosed, 0, false},
      {Move::CloseSale, kSalesConfirmed, 0, kSalesClosed, 0, false},
      {Move::OpenCollectionOrder, kNoRow, 0, kSalesConfirmed, 0, false},
      {Move::OpenCollectionOrder, kSalesNotConfirmed, 0, kSalesNotConfirmed, 0, true},
      {Move::OpenSalesCancellation, kNoRow, 0, kSalesClosed, 0, false},
      {Move::OpenSalesCancellation, kNoRow, 1, kSalesNotConfirmed, 0, false},  // flag 1: not closed
      {Move::ClaimPurchase, kPurchaseNotConfirmed, kPurchaseFree, kPurchaseNotConfirmed, kPurchaseClaimed, false},
      {Move::ClaimPurchase, kPurchaseNotConfirmed, kPurchaseClaimed, kPurchaseNotConfirmed, kPurchaseClaimed, true},
      {Move::ClaimPurchase, kPurchaseFullyPending, kPurchaseFree, kPurchaseFullyPending, kPurchaseFree, true},
      {Move::ClaimPurchase, kPurchaseSettled, kPurchaseClaimed, kPurchaseSettled, kPurchaseClaimed, true},
      {Move::ConfirmPurchase, kPurchaseNotConfirmed, kPurchaseClaimed, kPurchaseFullyPending, kPurchaseClaimed,
       false},
      {Move::RestatePurchase, kPurchaseFullyPending, kPurchaseClaimed, kPurchasePartlyPending, kPurchaseClaimed,
       false},
      {Move::InvoiceOrder, kPurchaseFullyPending, kPurchaseClaimed, kPurchaseSettled, kPurchaseClaimed, false},
      {Move::SettlePurchase, kPurchasePartlyPending, kPurchaseClaimed, kPurchaseSettled, kPurchaseClaimed, false},
      {Move::CloseDeliveryNote, kPurchaseFullyPending, kPurchaseClaimed, kPurchaseSettled, kPurchaseClaimed, false},
      {Move::AnnulPurchase, kPurchaseNotConfirmed, kPurchaseFree, kPurchaseSettled, kPurchaseFree, false},
      {Move::CreatePurchase, kNoRow, 0, kPurchaseNotConfirmed, kPurchaseFree, false},
      {Move::CreatePurchase, kPurchaseFullyPending, kPurchaseClaimed, kPurchaseFullyPending, kPurchaseClaimed, true},
      {Move::OpenPurchaseCancellation, kNoRow, 0, kPurchaseSettled, kPurchaseFree, false},
  };
  std::set<Move> seen;
  for (const Case& c : cases) {
    const MoveRule& rule = ruleOf(c.move);
    SCOPED_TRACE(std::string(rule.name) + " from " + std::to_string(c.from) + "/" + std::to_string(c.fromFlag));
    seen.insert(c.move);
    // The new rows are made under the key read back: FCCR 1 (of supplier 7),
    // CCDO 1 for a purchase cancellation.
    const bool creates = rule.from == From::Nothing;
    const std::string type = c.move == Move::OpenPurchaseCancellation ? "CCDO" : "FCCR";
    run(rule.sales ? "DELETE FROM DOCUME" : "DELETE FROM CDOCUM");
    if (c.from != kNoRow) rule.sales ? sales(c.from) : purchase(c.from, c.fromFlag);
    int rc = db::kOk;
    bool wrote = true;
    switch (c.move) {
      case Move::KeepUnconfirmed: rc = keepUnconfirmed("FCCR", 1, wrote); break;
      case Move::ConfirmSale: rc = confirmSale("FCCR", 1, {0, 1, 1, 1}, wrote); break;
      case Move::SettleOrder:
        rc = settleOrder("FCCR", 1, c.to, c.to == kSalesClosed ? Decimal(0) : Decimal(100));
        break;
      case Move::CloseSale: rc = closeSale("FCCR", 1); break;
      case Move::OpenCollectionOrder: {
        NewCollectionOrder o;
        o.type = "FCCR", o.number = 1, o.amount = Decimal(100);
        rc = openCollectionOrder(o);
        break;
      }
      case Move::OpenSalesCancellation: {
        NewSalesCancellation s;
        s.type = "FCCR", s.number = 1, s.amount = Decimal(100), s.closed = c.fromFlag == 0;
        rc = openSalesCancellation(s);
        break;
      }
      case Move::ClaimPurchase: rc = claimPurchase("FCCR", 1, 7, wrote); break;
      case Move::ConfirmPurchase: rc = confirmPurchase("FCCR", 1, 7, ""); break;
      case Move::RestatePurchase: rc = restatePurchase("FCCR", 1, 7, Decimal(40), c.to, Decimal(100)); break;
      case Move::InvoiceOrder: rc = invoiceOrder("FCCR", 1, 7, c.to); break;
      case Move::SettlePurchase: rc = settlePurchase("FCCR", 1, 7); break;
      case Move::CloseDeliveryNote: rc = closeDeliveryNote("FCCR", 1, 7); break;
      case Move::AnnulPurchase: rc = annulPurchase("FCCR", 1, 7); break;
      case Move::CreatePurchase: {
        NewPurchase p;
        p.type = "FCCR", p.number = 1, p.supplier = 7;
        rc = createPurchase(p);
        break;
      }
      case Move::OpenPurchaseCancellation: {
        NewPurchaseCancellation p;
        p.number = 1, p.supplier = 7, p.cancelledType = "FCCR", p.cancelledNumber = 1;
        rc = openPurchaseCancellation(p);
        break;
      }
    }
    if (c.refused) {
      // A state the move does not start from leaves the row as it was
      // (its statement writes nothing); a row there already refuses a new one.
      EXPECT_TRUE(creates ? rc == db::kDuplicate : (rc == db::kOk && !wrote)) << "rc " << rc;
      EXPECT_NE(rule.from, From::Any) << "a move from any state refused";
    } else {
      EXPECT_EQ(rc, db::kOk);
      EXPECT_TRUE(wrote);
      // The status it leaves is one its rule names.
      const bool named = rule.to.empty() ? c.to == c.from
                                         : std::find(rule.to.begin(), rule.to.end(), c.to) != rule.to.end();
      EXPECT_TRUE(named) << "a status its rule does not name: " << c.to;
      if (!rule.sales && rule.flag != -2) { EXPECT_EQ(c.toFlag, rule.flag); }
    }
    const auto after = state(rule.sales, type);
    EXPECT_EQ(after.first, c.to);
    if (!rule.sales) { EXPECT_EQ(after.second, c.toFlag); }
    db().rollback();
  }
  // Every move of the table is shown.
  for (const MoveRule& r : moves()) EXPECT_TRUE(seen.count(r.move)) << r.name << " has no case";
}

NAX_DB_TEST_SUITE(Lifecycle);

}  // namespace
}  // namespace nax::documents
