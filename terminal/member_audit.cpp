#include "terminal/member_audit.h"

#include "common/fixed_text.h"
#include "common/station_context.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/money/date.h"

namespace nax::terminal {

void PAudiDeu(int account, const std::string& text) {
  auto& db = db::Default();
  const Date today = Clock::today();

  int user = 0;
  std::string userName;
  common::PGetUsua(user, userName);

  // The counter moves under the row's lock, so two stations never number
  // the same line; the lock lasts until the commit below.
  auto& lock = db.stmt("PAudiDeu:1", "SELECT Deu_ult_li FROM DEUDOR WHERE Nro_deudor = ? FOR UPDATE");
  bool counted = lock.exec(account) == db::kOk;
  long long line = counted ? lock.i(0) + 1 : 0;
  lock.close();
  auto& raise = db.stmt("PAudiDeu:2", "UPDATE DEUDOR SET Deu_ult_li = ? WHERE Nro_deudor = ?");
  if (counted) raise.exec(line, account);

  int kind = 2;
  std::string stored = text;
  if (!stored.empty() && stored[0] == '.') {
    stored.erase(0, 1);
    kind = 1;
  }
  stored = common::cutChars(stored, kAuditTextWidth);

  auto& ins = db.stmt("PAudiDeu:3",
                      "INSERT INTO DEULIN (Nro_deudor, Deu_linea, Deu_texto, DeudFecMov, DeudFunc, DeudStat) "
                      "VALUES (?, ?, ?, ?, ?, ?)");
  auto& last = db.stmt("PAudiDeu:4", "SELECT MAX(Deu_linea) FROM DEULIN WHERE Nro_deudor = ?");
  for (int attempt = 0; attempt < 3; ++attempt) {
    int rc = ins.exec(account, line, stored, today, userName, kind);
    if (rc != db::kDuplicate) break;
    // The number is taken: the line goes after the last one stored, and
    // the counter follows it so the next line does not collide again.
    if (last.exec(account) != db::kOk) break;
    line = last.i(0) + 1;
    last.close();
    if (counted) raise.exec(line, account);
  }
  last.close();
  db.commit();
}

}  // namespace nax::terminal
