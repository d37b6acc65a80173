// The free number search. It runs under the lock of the type's counter row
// at the branch, held to the reservation's commit: a second station
// searching the same type waits, then finds the first one's reservation.
#include "purchases/assembly/free_document_number.h"

#include "common/station_context.h"
#include "common/station_row.h"
#include "kernel/text.h"
#include "platform/db/connection.h"

namespace nax::purchases::assembly {

int PCGetDNu(const std::string& type, int branch, int& number) {
  auto& conn = db::Default();
  const std::string station(rtrimBlanks(common::stationName()));
  auto& counter = conn.stmt("PCGetDNu:1",
                            "SELECT CDocuLast FROM CDSUC WHERE CDocuTip = ? AND SucuCod = ? FOR UPDATE");
  int candidate = number;
  const int locked = counter.exec(type, branch);
  if (locked == db::kOk) {
    const int last = counter.num(0);
    candidate = last > 5 ? last - 5 : last;
  }
  counter.close();
  if (locked != db::kOk && locked != db::kNoMoreRows) {
    conn.rollback();
    return locked;
  }
  auto& headers = conn.stmt("PCGetDNu:2",
                            "SELECT CDocuTip, CDocuNro FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? "
                            "ORDER BY CDocuTip, CDocuNro");
  auto& reserved = conn.stmt("PCGetDNu:3", "SELECT LogiWkSt FROM LOGIN WHERE WkstDTip = ? AND WkstDNro = ?");
  while (true) {
    // Every header bearing the candidate raises it by one; the numbers so
    // passed over are not tested in that pass.
    int found = 0;
    for (int rc = headers.exec(type, candidate); rc == db::kOk; rc = headers.next()) ++found;
    if (found > 0) {
      candidate += found;
      continue;
    }
    for (int rc = reserved.exec(type, candidate); rc == db::kOk; rc = reserved.next())
      if (reserved.s(0) != station) ++found;
    if (found == 0) break;
    candidate += found;
  }
  // A reservation not stored hands out no number: another station could
  // draw the same one.
  if (const int rc = common::PReservar(type, candidate); rc != db::kOk) {
    conn.rollback();
    return rc;
  }
  // A station without a row reserves nothing: the counter's lock goes all
  // the same. A commit that stored nothing reserved nothing either.
  if (const int rc = conn.commit(); rc != db::kOk) {
    conn.rollback();
    return rc;
  }
  number = candidate;
  return db::kOk;
}

}  // namespace nax::purchases::assembly
