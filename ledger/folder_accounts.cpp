/*
 * Looks up replacement, associated-folder and folder accounts with single-row reads, copying the
 * values out before closing the statement. A missing row is no error: the caller's value stays,
 * except in PCarpImpu, which starts from 0.
 */
#include "ledger/folder_accounts.h"

#include "common/fixed_text.h"
#include "platform/db/connection.h"

namespace nax::ledger {

void PAuxRub(const std::string& auxType, int entity, int currency, Decimal& account) {
  // A currency outside the smallint range leaves the account as it was, without running the query.
  if (!common::fitsSmallint(currency)) return;
  auto& q = db::Default().stmt("PAuxRub:1",
                               "SELECT AuxRImputa FROM AUXRUB WHERE AuxRTipo = ? AND AuxRNro = ? AND Cod_moneda = ?");
  if (q.exec(common::cutChars(auxType, 3), entity, currency) == db::kOk && q.d(0).sign() > 0) account = q.d(0);
  q.close();
}

void PCarpAso(const std::string& folderType, int folderNumber, std::string& assocType, int& assocNumber) {
  auto& q = db::Default().stmt("PCarpAso:1",
                               "SELECT AsoCarpTip, AsoCarpNro FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?");
  if (q.exec(common::cutChars(folderType, 4), folderNumber) == db::kOk) {
    assocType = q.s(0);
    assocNumber = q.num(1);
  }
  q.close();
}

void PCarpImpu(const std::string& folderType, int folderNumber, Decimal& account) {
  // Cleared first so that a value left by the caller cannot pass for a found account.
  account = 0;
  const std::string type = common::cutChars(folderType, 4);
  auto& own = db::Default().stmt("PCarpImpu:1", "SELECT Carpimputa FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?");
  if (own.exec(type, folderNumber) == db::kOk) account = own.d(0);
  own.close();
  // The type's account is read when the folder is missing as well as when its own account is 0.
  if (!account.isZero()) return;
  auto& byType = db::Default().stmt("PCarpImpu:2", "SELECT CTipImputa FROM CARPTI WHERE CarpTipo = ?");
  if (byType.exec(type) == db::kOk) account = byType.d(0);
  byType.close();
}

}  // namespace nax::ledger
