/*
 * Writes and reads the LOGIN row of the current station: its user and its document reservation.
 * Both writers take the row FOR UPDATE, close that query, write the row and end with a commit. A
 * logout through PLogin passes through PReservar first, so the reservation is released before the
 * user is set to 0.
 */
#include "common/station_row.h"

#include <cstdio>

#include "common/fixed_text.h"
#include "common/station_context.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"
#include "platform/money/date.h"

namespace nax::common {

std::string reservationTime() {
  const DateTime t = Clock::now();
  char buf[32];
  // Zero padding keeps the text at 19 characters: 5 March 2026 at 9:05:07 gives "05/03/2026
  // 09:05:07".
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.date.day(), t.date.month(), t.date.year(),
                t.hour, t.minute, t.second);
  return buf;
}

int PReservar(const std::string& documentType, int documentNumber) {
  auto& db = db::Default();
  const std::string station = stationName();
  auto& lock = db.stmt("PReservar:1",
                       "SELECT WkstDTip, WkstDNro, WksSeNr FROM LOGIN WHERE LogiWkSt = ? FOR UPDATE");
  const int locked = lock.exec(station);
  lock.close();
  // A station without a row is no failure: the code becomes kOk and the update is skipped. Another
  // lock code is kept for the caller.
  int rc = locked == db::kNoMoreRows ? db::kOk : locked;
  if (locked == db::kOk) {
    auto& upd = db.stmt("PReservar:2",
                        "UPDATE LOGIN SET WkstDTip = ?, WkstDNro = ?, WksSeNr = ? WHERE LogiWkSt = ?");
    rc = upd.exec(cutChars(documentType, 7), documentNumber, reservationTime(), station);
  }
  // Reached after a failed lock or update too; the earlier error then wins over the commit's code.
  const int committed = db::commitPoint(db);
  return rc != db::kOk ? rc : committed;
}

bool stationHasRow(const std::string& station) {
  auto& q = db::Default().stmt("stationHasRow:1", "SELECT LogiWkSt FROM LOGIN WHERE LogiWkSt = ?");
  const bool found = q.exec(station) == db::kOk;
  q.close();
  return found;
}

void PLogin(int userCode) {
  auto& db = db::Default();
  const std::string station = stationName();
  // PReservar ends with its own commit point, so it runs before the lock below is taken.
  if (userCode == 0) PReservar("", 0);

  auto& lock = db.stmt("PLogin:1", "SELECT WkstUsua FROM LOGIN WHERE LogiWkSt = ? FOR UPDATE");
  const bool found = lock.exec(station) == db::kOk;
  lock.close();
  if (found) {
    auto& upd = db.stmt("PLogin:2", "UPDATE LOGIN SET WkstUsua = ? WHERE LogiWkSt = ?");
    upd.exec(userCode, station);
  } else if (userCode > 0 && station.find_first_not_of(' ') != std::string::npos) {
    auto& ins = db.stmt("PLogin:3",
                        "INSERT INTO LOGIN (LogiWkSt, WkStDesc, WkstUsua, SucuCod, WKstModulo, WkstDTip, "
                        "WkstDNro, RollNro, RollSer, WksSeNr, ResPedi, WkstRemoto, Cod_sector, Cod_seccio, "
                        "WkStFPerPa, WkStFProPa, WkstDGIPat) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // A row that another program created meanwhile is a duplicate key,
    // which leaves that row as it is.
    const std::string blank = " ";
    ins.exec(station, "DETECTADA POR NAX", userCode, 1, blank, blank, 0, 0, blank, blank, 0, blank, 0, 0, blank,
             blank, blank);
  }
  db.commit();
}

}  // namespace nax::common
