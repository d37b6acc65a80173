#include "ledger/capital_posting.h"

#include "common/fixed_text.h"
#include "common/station_context.h"
#include "kernel/text.h"
#include "ledger/journal_entry.h"
#include "ledger/journal_line.h"
#include "ledger/sales_line_account.h"
#include "ledger/voucher_reference.h"
#include "platform/db/connection.h"
#include "terminal/member_audit.h"

namespace nax::ledger {
namespace {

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

void PJAsiCuCa(const std::string& folderType, int folderNumber, const Decimal& amount, const Date& date,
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
  capital.exec(amount, member);
  if (amount.isZero()) {
    db.commit();
    return;
  }
  int branch = 0;
  common::PGetSucu(branch);
  const std::string reference = common::fixedWidth(docType, 7) + "  " + rightAligned(docNumber, 6);

  if (amount.sign() > 0) {
    int entry = 0;
    std::string form;
    PCAsSis("CYF", "S", date, branch, entry, form, 0);
    Decimal sales = 0;
    Pgetvenimp(product, sales);
    const Automatic lines[] = {{sales, 0, 0}, automaticAccount(kCapitalCredit), automaticAccount(kCapitalCashDebit),
                               automaticAccount(kCapitalCashCredit)};
    const char* sides[] = {"D", "H", "D", "H"};
    for (int i = 0; i < 4; ++i)
      PGrLiNew(entry, lines[i].account, amount, date, 1, sides[i], "cuota capital", reference, branch, type, 0,
               lines[i].sector, lines[i].section, "R", 0, 0, 0, 0);
  } else {
    terminal::PAudiDeu(static_cast<int>(member), "Devuelve capital integrado " + trimBlanks(reference) + " por " +
                                                     amount.abs().round(2).str(2));
  }
  db.commit();
}

}  // namespace nax::ledger
