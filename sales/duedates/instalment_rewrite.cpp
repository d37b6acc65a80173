#include "sales/duedates/instalment_rewrite.h"

#include "common/fixed_text.h"
#include "platform/db/connection.h"
#include "retention/sent_to_retention.h"
#include "terminal/venc_tipo.h"

namespace nax::sales::duedates {
namespace {

constexpr const char* kTypeMissing = "Debe Indicarse el Tipo de Vencimiento";

// A blank type would take the instalment out of every class that retention
// and the account flow look at; it is kept only by an instalment that is
// blank-typed already.
bool blankTypeRefused(const std::string& newType, const std::string& oldType) {
  return terminal::VencTipo(newType).blank() && !terminal::VencTipo(oldType).blank();
}

// The sales side's own test of the new types.
std::string typeProblem(const InstalmentKey& key, const NewInstalments& in) {
  if (blankTypeRefused(in.type1, key.vencTipo)) return kTypeMissing;
  if (!in.date2.empty() && blankTypeRefused(in.type2, key.vencTipo)) return kTypeMissing;
  return "";
}

// The tests that do not depend on the row as read: the first that fails.
std::string shapeProblem(const InstalmentKey& key, const NewInstalments& in) {
  return documents::shapeProblem(key.docuFchVto, in,
                                   [&key](const NewInstalments& n) { return typeProblem(key, n); });
}

// Whether the instalment stands in a retention run not yet collected: a
// RETVEN copy of its full key, of the same kind letter, in a run issued after
// its collection (or not collected at all). Such an instalment stays where
// the run put it until the run is collected.
bool standsInOpenRun(const InstalmentKey& key) {
  auto& q = db::Default().stmt(
      "PModiVto:5",
      "SELECT R.VenRVTip, R.ReteFEmi, E.ReteFCob FROM RETVEN R "
      "JOIN RETENC E ON E.ReteFEmi = R.ReteFEmi AND E.HabiCod = R.HabiCod "
      "WHERE R.VDocTip = ? AND R.VDocNro = ? AND R.VenRFVto = ? AND R.VenrATip = ? AND R.VenrANro = ?");
  const char asked = terminal::VencTipo(key.vencTipo).kind();
  bool sent = false;
  int rc = q.exec(key.docuTip, key.docuNro, key.docuFchVto, key.docuAsoTip, key.docuAsoNro);
  for (; rc == db::kOk && !sent; rc = q.next())
    sent = retention::countsAsSent(q.date(1), q.date(2), terminal::VencTipo(q.s(0)).kind(), asked);
  q.close();
  // A read that failed cannot tell the instalment is free.
  return sent || (rc != db::kOk && rc != db::kNoMoreRows);
}

// Writes one new row, or adds to the row that already holds its key.
bool writeRow(const InstalmentKey& key, const std::string& type, const Date& due, const Decimal& amount,
              const Decimal& paid, const Decimal& ordered, int profile) {
  auto& ins = db::Default().stmt(
      "PModiVto:3",
      "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, "
      "DocuPagado, VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  const std::string code = terminal::VencTipo(type).str();
  int rc = ins.exec(key.docuTip, key.docuNro, due, key.docuAsoTip, key.docuAsoNro, code, amount, paid, profile,
                    ordered, Decimal(0), Decimal(0));
  if (rc == db::kOk) return true;
  if (rc != db::kDuplicate) return false;
  auto& add = db::Default().stmt(
      "PModiVto:4",
      "UPDATE VENCIM SET DocuMonto = COALESCE(DocuMonto, 0) + ?, DocuPagado = COALESCE(DocuPagado, 0) + ?, "
      "VencOrden = COALESCE(VencOrden, 0) + ? "
      "WHERE DocuTip = ? AND DocuNro = ? AND DocuFchVto = ? AND DocuAsoTip = ? AND DocuAsoNro = ? AND VencTipo = ?");
  rc = add.exec(amount, paid, ordered, key.docuTip, key.docuNro, due, key.docuAsoTip, key.docuAsoNro, code);
  return rc == db::kOk && add.affected() == 1;
}

}  // namespace

bool readInstalment(const InstalmentKey& key, Decimal& amount, Date& issueDate) {
  amount = Decimal(0);
  issueDate = Date();
  auto& q = db::Default().stmt(
      "WModiVto:1",
      "SELECT V.DocuMonto, D.DocuFchEmi FROM VENCIM V "
      "JOIN DOCUME D ON D.DocuTip = V.DocuTip AND D.DocuNro = V.DocuNro "
      "WHERE V.DocuTip = ? AND V.DocuNro = ? AND V.DocuFchVto = ? AND V.DocuAsoTip = ? AND V.DocuAsoNro = ? "
      "AND V.VencTipo = ?");
  bool found = q.exec(key.docuTip, key.docuNro, key.docuFchVto, key.docuAsoTip, key.docuAsoNro,
                      terminal::VencTipo(key.vencTipo).str()) == db::kOk;
  if (found) {
    amount = q.d(0);
    issueDate = q.date(1);
  }
  q.close();
  return found;
}

std::string checkNewInstalments(const InstalmentKey& key, const Decimal& amount, const Date& issueDate,
                                const NewInstalments& in) {
  return documents::changeProblem(key.docuFchVto, amount, issueDate, in,
                                    [&key](const NewInstalments& n) { return typeProblem(key, n); });
}

std::string modiVtoText(ModiVtoResult result) {
  switch (result) {
    case ModiVtoResult::Done:
      return "";
    case ModiVtoResult::Gone:
      return documents::kGoneText;
    case ModiVtoResult::Changed:
      return documents::kChangedText;
    case ModiVtoResult::InRetention:
      return "El Vencimiento está incluido en una Retención no cobrada y no puede modificarse";
    case ModiVtoResult::Refused:
      return documents::kRefusedText;
    case ModiVtoResult::Failed:
      break;
  }
  return documents::kFailedText;
}

void PModiVto(const InstalmentKey& key, const NewInstalments& in, ModiVtoResult& result) {
  PModiVto(key.docuTip, key.docuNro, key.docuFchVto, key.docuAsoTip, key.docuAsoNro, key.vencTipo, in.type1, in.type2,
           in.date1, in.date2, in.amount1, in.amount2, result);
}

void PModiVto(const std::string& docuTip, int docuNro, const Date& docuFchVto, const std::string& docuAsoTip,
              int docuAsoNro, const std::string& vencTipo, const std::string& vtip, const std::string& vtip2,
              const Date& fch, const Date& fch2, const Decimal& monto, const Decimal& monto2,
              ModiVtoResult& result) {
  const InstalmentKey key{docuTip, docuNro, docuFchVto, docuAsoTip, docuAsoNro, terminal::VencTipo(vencTipo).str()};
  const NewInstalments in{vtip, vtip2, fch, fch2, monto, monto2};
  if (!shapeProblem(key, in).empty()) {
    result = ModiVtoResult::Refused;
    return;
  }
  db::Connection& db = db::Default();

  // Every instalment of the document under lock, in key order, before
  // anything is written. Two stations that rewrite instalments of one
  // document (a swap of two dates: each deletes its row and writes into the
  // key the other deleted) so take the document one after the other, the
  // second waiting while it holds nothing, instead of each holding a row
  // the other waits for.
  auto& document = db.stmt("PModiVto:6",
                           "SELECT DocuFchVto FROM VENCIM WHERE DocuTip = ? AND DocuNro = ? "
                           "ORDER BY DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo FOR UPDATE");
  const int locked = document.exec(key.docuTip, key.docuNro);
  document.close();
  if (locked != db::kOk && locked != db::kNoMoreRows) {
    db.rollback();
    result = ModiVtoResult::Failed;
    return;
  }

  // The row itself: another station that rewrote the same instalment
  // meanwhile has committed, and it is gone.
  auto& lock = db.stmt("PModiVto:1",
                       "SELECT DocuMonto, DocuPagado, VencPlazCo, VencOrden FROM VENCIM "
                       "WHERE DocuTip = ? AND DocuNro = ? AND DocuFchVto = ? AND DocuAsoTip = ? AND DocuAsoNro = ? "
                       "AND VencTipo = ? FOR UPDATE");
  int rc = lock.exec(key.docuTip, key.docuNro, key.docuFchVto, key.docuAsoTip, key.docuAsoNro, key.vencTipo);
  if (rc != db::kOk) {
    lock.close();
    // Ends the read; nothing was written. A commit the layer refuses is the
    // work given up: a failure, whatever the read found.
    const int ended = db.commit();
    result = rc == db::kNoMoreRows && ended == db::kOk ? ModiVtoResult::Gone : ModiVtoResult::Failed;
    return;
  }
  const Decimal amount = lock.d(0), paid = lock.d(1), ordered = lock.d(3);
  const int profile = lock.num(2);
  lock.close();

  result = ModiVtoResult::Done;
  const bool second = !fch2.empty();
  if (monto + (second ? monto2 : Decimal(0)) != amount)
    result = ModiVtoResult::Changed;
  else if (standsInOpenRun(key))
    result = ModiVtoResult::InRetention;
  if (result != ModiVtoResult::Done) {
    if (db.commit() != db::kOk) result = ModiVtoResult::Failed;
    return;
  }

  const Shares paidShares = spreadInDueDateOrder(paid, in);
  const Shares orderedShares = spreadInDueDateOrder(ordered, in);
  auto& del = db.stmt("PModiVto:2",
                      "DELETE FROM VENCIM WHERE DocuTip = ? AND DocuNro = ? AND DocuFchVto = ? AND DocuAsoTip = ? "
                      "AND DocuAsoNro = ? AND VencTipo = ?");
  bool ok = del.exec(key.docuTip, key.docuNro, key.docuFchVto, key.docuAsoTip, key.docuAsoNro, key.vencTipo) ==
                db::kOk &&
            del.affected() == 1;
  ok = ok && writeRow(key, vtip, fch, monto, paidShares.first, orderedShares.first, profile);
  if (ok && second) ok = writeRow(key, vtip2, fch2, monto2, paidShares.second, orderedShares.second, profile);
  // Half a rewrite would lose an instalment or count it twice: a write that
  // failed takes the whole rewrite back.
  if (!ok || db.commit() != db::kOk) {
    db.rollback();
    result = ModiVtoResult::Failed;
  }
}

}  // namespace nax::sales::duedates
