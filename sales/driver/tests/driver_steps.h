// What the driver's fault and kill tests share: a station's run of PVPrint
// on sales invoice FCCR `number`, and the reads that tell what it left.
#pragma once

#include <string>

#include "platform/db/connection.h"
#include "sales/driver/confirm_driver.h"

namespace nax::sales::driver {

// PVPrint on FCCR `number` with `code`, committed as a station's program
// commits after it; the first code that is not kOk.
inline int confirmNumbered(int number, int code = 1) {
  int status = -1;
  int rc = PVPrint("FCCR", number, code, status, "");
  if (rc == db::kOk) rc = db::Default().commit();
  return rc;
}

// The count a statement reads with the invoice's number bound; -1 when it
// reads nothing.
inline long long countOf(const std::string& sql, int number) {
  auto& q = db::Default().stmt(sql, sql);
  const long long c = q.exec(number) == db::kOk ? q.i(0) : -1;
  q.close();
  return c;
}

// The cancellation document of FCCR `number`, 0 when there is none.
inline int cancellation(int number) {
  auto& q = db::Default().stmt(
      "t:ccdo", "SELECT DocuNro FROM DOCUME WHERE DocuAfcTip = 'FCCR' AND DocuAfcNro = ? AND DocuTip LIKE 'CCDO%'");
  const int found = q.exec(number) == db::kOk ? q.num(0) : 0;
  q.close();
  return found;
}

}  // namespace nax::sales::driver
