/*
 * Moves a member's capital and, for a positive amount, books it in the day's entry. The folder
 * gives the member and, through its type, the product; the sign of the amount then picks the path.
 * Zero or less updates the capital directly, adds an audit line if negative, and ends at a commit
 * point. A positive amount first opens the day's entry and only then a JournalPosting, which takes
 * the capital update and the four lines up to its commit.
 */
#include "ledger/capital_posting.h"

#include "common/fixed_text.h"
#include "common/station_context.h"
#include "kernel/text.h"
#include "ledger/journal_entry.h"
#include "ledger/journal_line.h"
#include "ledger/sales_line_account.h"
#include "ledger/voucher_reference.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"
#include "terminal/member_audit.h"

namespace nax::ledger {
namespace {

// Values of CONAUT.ConNroPant, the key under which automaticAccount finds each account.
constexpr int kCapitalCredit = 39, kCapitalCashDebit = 6, kCapitalCashCredit = 5;

struct Automatic {
  Decimal account;
  int sector = 0, section = 0;
};

Automatic automaticAccount(int purpose) {
  Automatic a;
  auto& q = db::Default().stmt("PJAsiCuCa:3",
                               "SELECT Cod_imputa, Cod_sector, Cod_seccio FROM CONAUT WHERE Con_pre = 0 AND ConNroPant = ?");
  if (q.exec(purpose) == db::kOk) {
    a.account = q.d(0);
    a.sector = q.num(1);
    a.section = q.num(2);
  }
  q.close();
  return a;
}

}  // namespace

int PJAsiCuCa(const std::string& folderType, int folderNumber, const Decimal& amount, const Date& date,
              const std::string& docType, int docNumber) {
  auto& db = db::Default();
  const std::string type = common::cutChars(folderType, 4);
  long long member = 0;
  Decimal product = 0;
  auto& folder = db.stmt("PJAsiCuCa:1",
                         "SELECT F.CarpCli, T.CTiPrC1 FROM FOLDER F JOIN CARPTI T ON T.CarpTipo = F.CarpTipo "
                         "WHERE F.CarpTipo = ? AND F.CarpNro = ?");
  if (folder.exec(type, folderNumber) == db::kOk) {
    member = folder.i(0);
    product = folder.d(1);
  }
  folder.close();

  // Added in the database, so movements of several stations add up.
  auto& capital = db.stmt("PJAsiCuCa:2",
                          "UPDATE DEUDOR SET DeudCapInt = COALESCE(DeudCapInt, 0) + ? WHERE Nro_deudor = ?");
  // Used only on the path without a JournalPosting, so it rolls back itself; the other path hands
  // a failed update to posting.fail.
  auto raise = [&] {
    const int rc = capital.exec(amount, member);
    if (rc != db::kOk) db.rollback();
    return rc;
  };
  // An amount of -1500 lowers the capital by 1500 and is audited as 1500.00, without its sign.
  // Zero still runs the update but leaves no audit line.
  if (amount.sign() <= 0) {
    if (const int rc = raise(); rc != db::kOk) return rc;
    if (amount.sign() < 0) {
      const std::string reference = common::fixedWidth(docType, 7) + "  " + rightAligned(docNumber, 6);
      terminal::PAudiDeu(static_cast<int>(member), "Devuelve capital integrado " + trimBlanks(reference) + " por " +
                                                       amount.abs().round(2).str(2));
    }
    return db::commitPoint(db);
  }

  int branch = 0;
  common::PGetSucu(branch);
  // For "APOR" and 9001 this is APOR padded to 7, two blanks, then 9001 padded to 6 on the left:
  // 15 characters.
  const std::string reference = common::fixedWidth(docType, 7) + "  " + rightAligned(docNumber, 6);
  // The day's entry first: opening it commits. The capital and the lines
  // then go as one posting.
  int entry = 0;
  std::string form;
  if (const int rc = PCAsSis("CYF", "S", date, branch, entry, form, 0); rc != db::kOk) return rc;
  JournalPosting posting;
  if (const int rc = capital.exec(amount, member); rc != db::kOk) return posting.fail(rc);
  Decimal sales = 0;
  Pgetvenimp(product, sales);
  // Line i takes side i of the next array, so the two must keep the same order. With 1500, the
  // sales account and purpose 6 are debited and purposes 39 and 5 credited, 3000 on each side.
  const Automatic lines[] = {{sales, 0, 0}, automaticAccount(kCapitalCredit), automaticAccount(kCapitalCashDebit),
                             automaticAccount(kCapitalCashCredit)};
  const char* sides[] = {"D", "H", "D", "H"};
  for (int i = 0; i < 4; ++i) {
    const int rc = PGrLiNew(entry, lines[i].account, amount, date, 1, sides[i], "cuota capital", reference, branch,
                            type, 0, lines[i].sector, lines[i].section, "R", 0, 0, 0, 0);
    // A line of no entry (101) is recorded, as every line of a posting
    // without entry is; any other failure ends the posting.
    if (rc != db::kOk && rc != db::kNoMoreRows) return rc;
  }
  return posting.commit();
}

}  // namespace nax::ledger
