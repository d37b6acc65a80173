#include "terminal/member_audit.h"

#include "common/fixed_text.h"
#include "common/station_context.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"
#include "platform/money/date.h"

namespace nax::terminal {

void PAudiDeu(int account, const std::string& text) {
  auto& db = db::Default();
  const Date today = Clock::today();

  int user = 0;
  std::string userName;
  common::PGetUsua(user, userName);

  // The counter moves under the row's lock, so two stations never number
  // the same line; the lock lasts until the commit below. A counter the
  // engine refused to read (105, 500) is not an account without a row: no
  // line is numbered from it.
  auto& lock = db.stmt("PAudiDeu:1", "SELECT Deu_ult_li FROM DEUDOR WHERE Nro_deudor = ? FOR UPDATE");
  const int counter = lock.exec(account);
  const bool counted = counter == db::kOk;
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
  bool written = false;
  const bool numbered = counted || counter == db::kNoMoreRows;
  while (numbered) {
    const int rc = ins.exec(account, line, stored, today, userName, kind);
    if (rc == db::kOk) {
      written = true;
      break;
    }
    if (rc != db::kDuplicate) break;
    // The number is taken: the line goes after the last one stored, and
    // the counter follows it so the next line does not collide again. Each
    // try takes a higher number, so the line finds a free one however many
    // another writer took meanwhile; a duplicate that no stored line
    // explains is not about the number, and trying on would not help.
    const bool read = last.exec(account) == db::kOk;
    const long long next = read ? last.i(0) + 1 : 0;
    last.close();
    if (!read || next <= line) break;
    line = next;
    if (counted) raise.exec(line, account);
  }
  // The caller's pending work reaches the commit point with the line, or
  // without it.
  if (db::commitPoint(db) != db::kOk) written = false;
  if (!written)
    messages().error("Nax", "No se pudo grabar la línea de auditoría de la cuenta " + std::to_string(account) + ": " +
                                stored);
}

}  // namespace nax::terminal
