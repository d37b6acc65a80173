/*
 * Proposes the instalments of a purchase document and stores the edited ones. Both entry points
 * start from readHead, which supplies the total, the status and the supplier's payment profile. A
 * proposal only reads, while storing tests status and amounts first, then locks the document and
 * replaces its instalments in one transaction. Refusals come back as texts for the user, and an
 * empty text means the rows are committed.
 */
#include "purchases/invoicepanel/invoice_due_dates.h"

#include "documents/lifecycle.h"
#include "platform/db/connection.h"
#include "purchases/confirm/purchase_conventions.h"
#include "purchases/invoicepanel/line_entry.h"

namespace nax::purchases::invoicepanel {

namespace {

struct Head {
  Decimal total;
  Date issued;
  int status = 0, profile = 0;
};

// The document's total, issue date and status, and its supplier's profile.
bool readHead(const InvoiceKey& key, Head& h) {
  // The supplier is joined with LEFT JOIN, so a document whose supplier row is missing is still
  // found.
  auto& q = db::Default().stmt("tvrkcvenci:1",
                               "SELECT D.CDocuTotal, D.CDocuFchEm, D.CDocuStatu, A.PlazCod FROM CDOCUM D LEFT JOIN "
                               "ACREED A ON A.Nro_acreed = D.Nro_acreed WHERE D.CDocuTip = ? AND D.CDocuNro = ? AND "
                               "D.Nro_acreed = ?");
  const bool found = q.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed) == db::kOk;
  if (found) h = {q.d(0), q.date(1), q.num(2), q.num(3)};
  q.close();
  return found;
}

}  // namespace

bool proposeDueDates(const InvoiceKey& key, DueDatePlan& plan) {
  auto& db = db::Default();
  Head head;
  if (!readHead(key, head)) return false;
  plan.total = head.total;
  const Date issued = head.issued;
  plan.profile = head.profile;
  // A plan may be reused: old rows go before the new ones are read. Without a header the function
  // has already returned and the plan stays untouched.
  plan.rows.clear();
  // The associated type and number must equal the document's own, which leaves out instalments
  // tied to another document.
  auto& own = db.stmt("tvrkcvenci:2",
                      "SELECT CDocuFchVt, CDocuMonto FROM CVENCI WHERE CDocuTip = ? AND CDocuNro = ? AND "
                      "Nro_acreed = ? AND CDocuAsoTi = ? AND CDocuAsoNr = ? ORDER BY CDocuFchVt");
  for (int rc = own.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed, key.CDocuTip, key.CDocuNro); rc == db::kOk;
       rc = own.next())
    plan.rows.push_back({own.date(0), own.d(1)});
  own.close();
  // A successful proposal therefore has at least one row, and this one already adds up to the
  // total.
  if (plan.rows.empty()) plan.rows.push_back({issued, plan.total});
  return true;
}

std::string storeDueDates(const InvoiceKey& key, const std::vector<DueDate>& rows) {
  auto& db = db::Default();
  Head head;
  if (!readHead(key, head)) return kNoDocumentText;
  const Decimal total = head.total;
  const int status = head.status;
  const int profile = head.profile;
  if (status != documents::kPurchaseNotConfirmed) return kConfirmedText;
  // The comparison is exact: for a total of 1830.00, rows of 1000 and 830 pass, while 1000 and
  // 829.99 are refused. An empty list sums to 0 and passes only for a total of 0.
  Decimal sum = 0;
  for (const DueDate& r : rows) sum += r.CDocuMonto;
  if (sum != total) return kAmountsDifferText;
  // The rows are replaced under the header's lock, tested again there.
  if (std::string refusal = lockOpenDocument(key); !refusal.empty()) return refusal;
  // The condition matches the one proposeDueDates reads with, so just the rows it would show are
  // replaced.
  auto& del = db.stmt("tvrkcvenci:4",
                      "DELETE FROM CVENCI WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuAsoTi = ? "
                      "AND CDocuAsoNr = ?");
  auto& ins = db.stmt("tvrkcvenci:5",
                      "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, "
                      "CVencTipo, CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0)");
  // After the first failure ok stays false and the remaining inserts are skipped; the rollback
  // then brings the deleted rows back.
  bool ok = del.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed, key.CDocuTip, key.CDocuNro) == db::kOk;
  for (const DueDate& r : rows)
    ok = ok && ins.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed, r.CDocuFchVt, key.CDocuTip, key.CDocuNro,
                        kOwnInstalmentKind, r.CDocuMonto, profile) == db::kOk;
  if (!ok) {
    db.rollback();
    return "No se pudieron grabar los vencimientos";
  }
  if (db.commit() != db::kOk) {
    db.rollback();
    return "No se pudieron grabar los vencimientos";
  }
  return "";
}

}  // namespace nax::purchases::invoicepanel
