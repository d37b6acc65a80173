#include "ledger/investment_number.h"

#include "platform/db/connection.h"

namespace nax::ledger {

void PObtieneNroInversion(int month, Decimal& number) {
  number = 0;
  if (month < 1 || month > 12) return;
  auto& db = db::Default();
  auto& read = db.stmt("PObtieneNroInversion:1", "SELECT Cont_Inv_N FROM CONTI WHERE Cont_Inv_M = ? FOR UPDATE");
  auto& write = db.stmt("PObtieneNroInversion:2", "UPDATE CONTI SET Cont_Inv_N = ? WHERE Cont_Inv_M = ?");
  if (read.exec(month) == db::kOk) {
    number = read.d(0);
    read.close();
    write.exec(number + 1, month);
  }
  read.close();
  // The opposite month's fiscal position is the month itself.
  const int opposite = month > 6 ? month - 6 : month + 6;
  if (read.exec(opposite) == db::kOk) {
    read.close();
    write.exec(Decimal(month * 10000 + 1), opposite);
  }
  read.close();
  db.commit();
}

}  // namespace nax::ledger
