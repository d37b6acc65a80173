#include "sales/posting/auto_cancellation.h"

#include "cfe/emission/fiscal_numbering.h"
#include "common/audit.h"
#include "common/fixed_text.h"
#include "common/station_context.h"
#include "documents/lifecycle.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"
#include "sales/confirm/sales_records.h"
#include "sales/posting/customer_balance.h"
#include "sales/posting/posting_text.h"

namespace nax::sales::posting {

// The sales documents' records and conventions.
using confirm::rightAligned;
using confirm::typeIs;

namespace {

constexpr const char* kCancelKind = "CCDO";
// New numbers asked for when the one handed out meets a stored document.
constexpr int kNumberTries = 50;

struct Owing {
  Decimal pending;
  Date issued;
  int currency = 0, customer = 0, branch = 0, salesman = 0, status = 0;
};

// 0 with the document when it owes, 101 when it owes nothing or is not
// there; any other code is a lock not granted, never a document that owes
// nothing.
int readOwing(bool lock, const std::string& type, int number, Owing& o) {
  auto& q = lock ? db::Default().stmt("PCCDO:2",
                                      "SELECT DocuPend, DocuFchEmi, DocuMoneda, Nro_deudor, SucuCod, DocuCorr, DocuStatus "
                                      "FROM DOCUME WHERE DocuTip = ? AND DocuNro = ? AND DocuPend > 0 FOR UPDATE")
                 : db::Default().stmt("PCCDO:1",
                                      "SELECT DocuPend, DocuFchEmi, DocuMoneda, Nro_deudor, SucuCod, DocuCorr, DocuStatus "
                                      "FROM DOCUME WHERE DocuTip = ? AND DocuNro = ? AND DocuPend > 0");
  const int rc = q.exec(type, number);
  if (rc == db::kOk) {
    o.pending = q.d(0);
    o.issued = q.date(1);
    o.currency = q.num(2);
    o.customer = q.num(3);
    o.branch = q.num(4);
    o.salesman = q.num(5);
    o.status = q.num(6);
  }
  q.close();
  return rc;
}

}  // namespace

std::string cancelAuditText(const std::string& docType, int docNumber, const std::string& cancelType,
                            int cancelNumber) {
  return "Cancel: " + common::fixedWidth(docType, 7) + " " + rightAligned(docNumber, 6) + " con " +
         common::fixedWidth(cancelType, 7) + rightAligned(cancelNumber, 6);
}

int PCCDO(const std::string& docType, int docNumber, std::string& cancelType, int& cancelNumber) {
  auto& db = db::Default();
  // A lock not granted, a write given up or refused: nothing of the
  // cancellation stays pending (the caller's work neither), and the caller
  // stops; the number taken stays the station's reservation.
  auto stop = [&db](int rc) {
    db.rollback();
    return rc;
  };
  const std::string type = common::cutChars(docType, 7);
  int user = 0;
  std::string userName;
  common::PGetUsua(user, userName);

  Owing doc;
  if (const int rc = readOwing(false, type, docNumber, doc); rc != db::kOk)
    return rc == db::kNoMoreRows ? db::commitPoint(db) : stop(rc);

  // The number comes first: the numbering commits, so the document is read
  // under its lock only afterwards, and closed only if it still owes then.
  const bool create = cancelNumber == 0;
  std::string newType;
  int newNumber = 0;
  bool locked = false;
  for (int tries = 0; !locked && tries < kNumberTries; ++tries) {
    if (create) {
      int branch = doc.branch;
      newType = kCancelKind;
      newNumber = 0;
      if (const int rc = cfe::emission::PGetDNum(branch, newType, newNumber); rc != db::kOk) return stop(rc);
      if (newNumber == 0) return db::commitPoint(db);
      doc.branch = branch;
    }
    const int branch = doc.branch;
    if (const int rc = readOwing(true, type, docNumber, doc); rc != db::kOk)
      return rc == db::kNoMoreRows ? db::commitPoint(db) : stop(rc);
    doc.branch = branch;
    if (!create) {
      locked = true;
      break;
    }
    const bool confirmed = doc.status >= 0 || typeIs(type, "FCAU");
    // A number some document took meanwhile is never shared: the next one
    // is asked for.
    documents::NewSalesCancellation c;
    c.type = newType, c.number = newNumber, c.issued = doc.issued;
    c.cancelledType = type, c.cancelledNumber = docNumber;
    c.currency = doc.currency, c.customer = doc.customer, c.branch = doc.branch, c.salesman = doc.salesman;
    c.comment = kAutoCancelComment, c.amount = doc.pending, c.closed = confirmed;
    const int rc = documents::openSalesCancellation(c);
    if (rc == db::kOk) locked = true;
    else if (rc != db::kDuplicate) return stop(rc);
  }
  if (!locked) return db::commitPoint(db);

  const bool confirmed = doc.status >= 0 || typeIs(type, "FCAU");
  if (confirmed) {
    if (const int rc = documents::closeSale(type, docNumber); rc != db::kOk) return stop(rc);
  }
  if (create) {
    cancelType = newType;
    cancelNumber = newNumber;
  } else {
    if (const int rc = documents::closeSale(common::cutChars(cancelType, 7), cancelNumber); rc != db::kOk)
      return stop(rc);
  }
  const std::string cancel = common::cutChars(cancelType, 7);
  if (confirmed) {
    // The payment row stands with the close and the new document: the
    // numbering's commit below makes them durable together.
    auto& pay = db.stmt("PCCDO:6",
                        "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, "
                        "DocuPagado, VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, "
                        "0, 0)");
    if (const int rc = pay.exec(type, docNumber, doc.issued, cancel, cancelNumber, std::string(3, ' '), doc.pending);
        rc != db::kOk)
      return stop(rc);
  }
  // The customer moved by the cancellation goes into the same commit as the
  // close, so that no run leaves a closed document whose cancellation
  // never reached the balance (a run again finds nothing owed).
  if (const int rc = confirmed || create ? PSaldos(cancel, cancelNumber) : PSaldos("", 0); rc != db::kOk) return rc;
  if (create)
    if (const int rc = cfe::emission::PSumDNum(cancel, cancelNumber); rc != db::kOk) return rc;
  if (const int rc = db::commitPoint(db); rc != db::kOk) return stop(rc);
  if (confirmed) common::PAudit(user, cancelAuditText(type, docNumber, cancel, cancelNumber));
  return db::kOk;
}

}  // namespace nax::sales::posting
