/*
 * Posts or reverses the provision of a folder's expense item. PAsiCProv locks the item, finds its
 * account and the product's purchase account, converts the estimate at the folder date, then
 * writes two opposite lines and the item's new state within a JournalPosting. Paths that post
 * nothing go through commitOutsidePosting, which leaves the transaction alone while a caller's
 * posting is open.
 */
#include "ledger/expense_provision.h"

#include "common/currency.h"
#include "common/fixed_text.h"
#include "ledger/journal_line.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"

namespace nax::ledger {
namespace {

// Inside the caller's posting nothing is committed here: the posting's
// lines so far would be stored without their balances and the rest.
int commitOutsidePosting(db::Connection& db) {
  // Answers kOk although nothing was committed, since the caller's own commit will settle the
  // transaction.
  if (JournalPosting::open()) return db::kOk;
  if (const int rc = db::commitPoint(db); rc != db::kOk) {
    db.rollback();
    return rc;
  }
  return db::kOk;
}

}  // namespace

int PAsiCProv(const std::string& folderType, int folderNumber, int item, const std::string& option, int branch,
              int entryNumber, const std::string& entryForm) {
  auto& db = db::Default();
  const std::string type = common::cutChars(folderType, 4);
  // FOR UPDATE holds the item's row until the transaction ends, so another station cannot change
  // the estimate between this read and the state update below.
  auto& held = db.stmt("PAsiCProv:1",
                       "SELECT CRubMone, CRubPrev FROM FLDRUB WHERE CarpTipo = ? AND CarpNro = ? AND CRubCod = ? "
                       "FOR UPDATE");
  // A lock not granted is no missing item: nothing is posted and the
  // caller hears of it.
  if (const int rc = held.exec(type, folderNumber, item); rc != db::kOk) {
    held.close();
    if (rc == db::kNoMoreRows) return commitOutsidePosting(db);
    db.rollback();
    return rc;
  }
  const int itemCurrency = held.num(0);
  const Decimal estimate = held.d(1);
  held.close();

  auto& heading = db.stmt("PAsiCProv:2", "SELECT CRubProdCo, CRubImpu FROM PRRUBR WHERE CRubCod = ?");
  // Both stay 0 when the item has no PRRUBR row, and an item account of 0 skips the whole posting.
  Decimal product = 0, itemAccount = 0;
  if (heading.exec(item) == db::kOk) {
    product = heading.d(0);
    itemAccount = heading.d(1);
  }
  heading.close();

  if (itemAccount.sign() > 0) {
    // The LEFT JOIN keeps a product whose subfamily has no row, so its description still reaches
    // the lines.
    auto& prod = db.stmt("PAsiCProv:3",
                         "SELECT P.Des_prod, S.Com_imputa FROM PRODUC P LEFT JOIN SUBFAM S "
                         "ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod WHERE P.Cod_prod = ?");
    std::string text;
    Decimal purchaseAccount = 0;
    if (prod.exec(product) == db::kOk) {
      text = common::cutChars(prod.s(0), 30);
      purchaseAccount = prod.d(1);
    }
    prod.close();
    auto& folder = db.stmt("PAsiCProv:4", "SELECT CarpFch2 FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?");
    Date folderDate;
    if (folder.exec(type, folderNumber) == db::kOk) folderDate = folder.date(0);
    folder.close();

    // Both start as the estimate, so an item already in one of the two currencies needs only the
    // other conversion: 100 in dollars stays 100 in dollar, and just national is worked out. An
    // item in a third currency is converted twice.
    Decimal national = estimate, dollar = estimate;
    if (itemCurrency != common::kNationalCurrency)
      common::PXchange(estimate, itemCurrency, common::kNationalCurrency, folderDate, "<", national);
    if (itemCurrency != common::kDollar)
      common::PXchange(estimate, itemCurrency, common::kDollar, folderDate, "<", dollar);

    // The two lines and the item's state stand together (inside the
    // caller's posting when it has one open).
    const bool provision = option == "P";
    JournalPosting posting;
    auto line = [&](const Decimal& lineAccount, const char* side) {
      // The general amount and currency are passed as 0; the national, dollar and item-currency
      // amounts go in the last arguments instead.
      const int rc = PGrLiNew(entryNumber, lineAccount, 0, folderDate, 0, side, text, "", branch, type, folderNumber,
                              0, 0, entryForm, national, dollar, estimate, itemCurrency);
      return rc == db::kNoMoreRows ? db::kOk : rc;  // a line of no entry is recorded
    };
    // Both lines carry the same amounts on opposite sides, so the pair balances. A reversal swaps
    // the sides and cancels a provision made with the same estimate and rates.
    if (const int rc = line(purchaseAccount, provision ? "D" : "H"); rc != db::kOk) return rc;
    if (const int rc = line(itemAccount, provision ? "H" : "D"); rc != db::kOk) return rc;
    auto& state = db.stmt("PAsiCProv:5",
                          "UPDATE FLDRUB SET CRubPct = ? WHERE CarpTipo = ? AND CarpNro = ? AND CRubCod = ?");
    if (const int rc = state.exec(Decimal(provision ? kProvisioned : kProvisionReversed), type, folderNumber, item);
        rc != db::kOk)
      return posting.fail(rc);
    messages().cancelRequested();
    return posting.commit();
  }
  // Reached when the item's account is 0 or negative; outside a posting, the commit also releases
  // the row lock taken above.
  messages().cancelRequested();
  return commitOutsidePosting(db);
}

}  // namespace nax::ledger
