// What the driver's tests share: the world they confirm in, a station's
// run of PVPrint on sales invoice FCCR `number`, and the reads that tell
// what it left.
#pragma once

#include <string>

#include "platform/db/connection.h"
#include "sales/driver/confirm_driver.h"
#include "sales/posting/tests/posting_fixture.h"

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

// Customer 1001 of group 2 on its account, VAT 22 % on its account, family
// 7 subfamily 1 selling to its account, the automatic application's
// account and the preferences "N", "N": what every confirmation here
// posts against.
class DriverTest : public posting::testing::PostingTest {
 protected:
  const Decimal kCustomerAcc = posting::testing::n("11301"), kVat22 = posting::testing::n("21401"),
                kSales = posting::testing::n("41101");

  // The world, not committed.
  void customerWorld() {
    group(2, 1);
    account(kCustomerAcc, 2);
    customer(1001, 1000, 500, 5000, kCustomerAcc);
    vatCode(1, 0, Decimal(22));
    salesVat(1, kVat22);
    subfamily(7, 1, posting::testing::n("11401"), kSales, 1);
    automatic(11, posting::testing::n("41911"));
    preferences("N", "N");
  }
  // The cancellation documents' CAE range at branch 1 this year (series A,
  // numbers 5 to `last`, 4 used), not committed.
  void cancellationRange(int last = 9999) {
    run("INSERT INTO VTIPSUC (VDTiTip, SucuCod, CAESDFch, CAESHFch, CAESNro, CAESSerie, CAESInicio, CAESFinal, "
        "CAESUltNum) VALUES (?, 1, ?, ?, 90001, ?, 5, ?, 4)",
        "CCDO ", Date::ymd(2026, 1, 1), Date::ymd(2026, 12, 31), "A", last);
  }
  // The count a statement reads; -1 when it reads nothing.
  long long count(const std::string& sql) {
    auto& q = db().stmt(sql, sql);
    const long long c = q.exec() == db::kOk ? q.i(0) : -1;
    q.close();
    return c;
  }
};

}  // namespace nax::sales::driver
