/*
 * Draws the next number from a month's counter and restarts the counter of the month six away,
 * both in one transaction. The number reaches the caller only after the commit succeeds.
 */
#include "ledger/investment_number.h"

#include "platform/db/connection.h"
#include "platform/db/held_commits.h"

namespace nax::ledger {

int PObtieneNroInversion(int month, Decimal& number) {
  number = 0;
  // A month outside 1 to 12 answers kOk with number 0 and touches no counter.
  if (month < 1 || month > 12) return db::kOk;
  auto& db = db::Default();
  auto& read = db.stmt("PObtieneNroInversion:1", "SELECT Cont_Inv_N FROM CONTI WHERE Cont_Inv_M = ? FOR UPDATE");
  auto& write = db.stmt("PObtieneNroInversion:2", "UPDATE CONTI SET Cont_Inv_N = ? WHERE Cont_Inv_M = ?");
  // A counter not granted is no missing counter: nothing is handed out.
  auto stop = [&](int rc) {
    db.rollback();
    number = 0;
    return rc;
  };
  Decimal drawn = 0;
  int rc = read.exec(month);
  if (rc == db::kOk) {
    drawn = read.d(0);
    read.close();
    // The stored value is the one handed out; the counter moves on to the next.
    rc = write.exec(drawn + 1, month);
  }
  read.close();
  if (rc != db::kOk && rc != db::kNoMoreRows) return stop(rc);
  // The opposite month's fiscal position is the month itself.
  const int opposite = month > 6 ? month - 6 : month + 6;
  rc = read.exec(opposite);
  if (rc == db::kOk) {
    read.close();
    // Drawing for month 3 sets the counter of month 9 to 30001; drawing for month 9 sets that of
    // month 3 to 90001.
    rc = write.exec(Decimal(month * 10000 + 1), opposite);
  }
  read.close();
  if (rc != db::kOk && rc != db::kNoMoreRows) return stop(rc);
  if (const int c = db::commitPoint(db); c != db::kOk) return stop(c);
  number = drawn;
  return db::kOk;
}

}  // namespace nax::ledger
