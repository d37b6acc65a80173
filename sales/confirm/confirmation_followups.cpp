// The follow-ups of a confirmation: folder salesman, collection order,
// terminal sale header and campaign call link.
#include "sales/confirm/confirmation_followups.h"

#include "cfe/emission/fiscal_numbering.h"
#include "common/fixed_text.h"
#include "common/station_context.h"
#include "common/station_row.h"
#include "documents/lifecycle.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"
#include "sales/confirm/sales_records.h"

namespace nax::sales::confirm {
namespace {

inline constexpr std::size_t kAdendaChars = 2500;

// Pads on the left with blanks to 12 places, so 365 becomes six blanks and "365.00". A longer
// amount is kept whole: the note then grows rather than losing digits.
std::string amount12(const Decimal& v) {
  std::string s = v.str(2);
  return s.size() < 12 ? std::string(12 - s.size(), ' ') + s : s;
}

}  // namespace

void PGetCorCar(const std::string& folderType, int folderNumber, int& salesman) {
  auto& q = db::Default().stmt("PGetCorCar:1", "SELECT CarpCor FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?");
  if (q.exec(folderType, folderNumber) == db::kOk) salesman = q.num(0);
}

// The type takes 7 places, the number 8 and each amount at least 12, so notes gathered on one
// order line up under each other.
std::string refusalNote(const std::string& assocType, int assocNumber, const Date& dueDate, const Decimal& possible,
                        const Decimal& amount) {
  return common::fixedWidth(assocType, 7) + rightAligned(assocNumber, 8) + dueDate.dmy2() + "Aborta. Posible = " +
         amount12(possible) + " y Monto = " + amount12(amount);
}

// Runs in a fixed order: lock the associated document's header, work out how much can still be
// ordered, accept or refuse, create or extend the order, and last record the ordered amount among
// the document's instalments. dueDate, vencTipo, amount, orderNumber and note are changed in
// place, so the caller reads the outcome from its own variables.
int PNewOCOB(std::string& orderType, int& orderNumber, int account, Date& dueDate, const std::string& assocType,
              int assocNumber, const Date& assocDate, std::string& vencTipo, int currency, Decimal& amount, int& ok,
              std::string& note) {
  auto& db = db::Default();
  const Date today = Clock::today();
  // A lock not granted, a write given up or refused: no order is made,
  // nothing of the caller's stays pending, and the caller stops.
  auto stop = [&db, &ok](int rc) {
    db.rollback();
    // ok may already be 1 when a later write fails, so it is taken back here.
    ok = 0;
    return rc;
  };
  // Two orders against one document weigh its instalments one after the
  // other: the header's lock holds the second until the first commits.
  auto& lock = db.stmt("PNewOCOB:1", "SELECT DocuStatus FROM DOCUME WHERE DocuTip = ? AND DocuNro = ? FOR UPDATE");
  const int locked = lock.exec(assocType, assocNumber);
  // Closing the statement does not give up the row lock, which lasts until the transaction ends.
  lock.close();
  // A document without a header leaves nothing to lock and is let through; any other code stops
  // before an instalment is read.
  if (locked != db::kOk && locked != db::kNoMoreRows) return stop(locked);

  Decimal possible, dueSum, paidSum, orderedSum;
  int profile = 0;
  auto& v = db.stmt("PNewOCOB:2",
      "SELECT DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, DocuPagado, VencOrden, VencPlazCo "
      "FROM VENCIM WHERE DocuTip = ? AND DocuNro = ? AND DocuFchVto <= ? "
      "ORDER BY DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo");
  for (int rc = v.exec(assocType, assocNumber, dueDate); rc == db::kOk; rc = v.next()) {
    Date due = v.date(0);
    // An instalment due before the date adds its unpaid rest: 500 with 200 paid adds 300. Those
    // due on the date itself are summed apart, because what is already ordered counts against
    // them.
    if (due < dueDate) {
      possible += v.d(4) - v.d(5);
    } else {
      dueSum += v.d(4);
      paidSum += v.d(5);
      // The rows recorded at the end of this function carry DocuMonto 0 and their amount in
      // VencOrden, so earlier orders come back through this sum. With 300 due on the date and 100
      // ordered, 200 is left, whatever has been paid.
      orderedSum += v.d(6);
      profile = v.num(7);
      // Only a row associated with the document itself may give its VencTipo; rows that earlier
      // orders added carry the order's key instead. A blank vencTipo takes the first non-blank one
      // found, and from then on only an equal type matches.
      bool own = v.s(1) == nax::rtrimBlanks(assocType) && v.num(2) == assocNumber;
      if (own && (nax::trimBlanks(vencTipo).empty() || nax::rtrimBlanks(vencTipo) == v.s(3)))
        vencTipo = common::fixedWidth(v.s(3), 3);
    }
    if (messages().cancelRequested()) break;
  }
  // Once anything is ordered at the date, the paid part no longer counts.
  possible += orderedSum > Decimal(0) ? dueSum - orderedSum : dueSum - paidSum;

  std::string refusal;
  // One unit of tolerance, limit included: with 300.00 possible, 301.00 is accepted and 301.01
  // refused.
  if (possible + Decimal(1) >= amount) {
    ok = 1;
  } else {
    ok = 0;
    refusal = refusalNote(assocType, assocNumber, dueDate, possible, amount);
    // Cleared only after the note has taken the amount asked for; from here on a refused order
    // adds 0 to any total.
    amount = Decimal(0);
  }
  // Changed only now, since the instalments were read and the refusal note written with the date
  // the caller passed. The new date goes into the instalment row and back to the caller.
  if (typeIs(assocType, "PEDI")) dueDate = today;

  if (orderNumber == 0) {
    int user = 0, branch = 0;
    std::string userName, station, branchName, company;
    common::PUsPuSu(user, userName, station, branch, branchName, company);
    // The number drawn goes back through orderNumber; a further call that passes it adds to the
    // same order instead of opening another.
    if (const int rc = cfe::emission::PkGetNro(orderType, orderNumber, branch); rc != db::kOk) return stop(rc);
    if (nax::trimBlanks(note).empty()) note = "Creado por " + nax::trimBlanks(userName);
    note = common::cutChars(note, 60);
    documents::NewCollectionOrder order;
    order.type = orderType, order.number = orderNumber, order.issued = today;
    order.assocType = assocType, order.assocNumber = assocNumber, order.assocDate = assocDate;
    order.currency = currency, order.account = account, order.branch = branch;
    order.comment = note, order.amount = amount, order.refusal = refusal;
    int rc = documents::openCollectionOrder(order);
    // The order's key already exists: the amount is added to its totals.
    if (rc == db::kDuplicate) {
      auto& add = db.stmt("PNewOCOB:4",
          "UPDATE DOCUME SET DocuNeto = DocuNeto + ?, DocuMerca = DocuMerca + ?, DocuTotal = DocuTotal + ? "
          "WHERE DocuTip = ? AND DocuNro = ?");
      rc = add.exec(amount, amount, amount, orderType, orderNumber);
    }
    if (rc != db::kOk) return stop(rc);
  } else {
    // The totals are added up here and written back whole, so the row stays locked from this read
    // to the update; otherwise two additions at once could lose one.
    auto& q = db.stmt("PNewOCOB:5",
        "SELECT DocuNeto, DocuMerca, DocuTotal, DocuAdenda FROM DOCUME WHERE DocuTip = ? AND DocuNro = ? "
        "FOR UPDATE");
    const int found = q.exec(orderType, orderNumber);
    if (found != db::kOk && found != db::kNoMoreRows) {
      q.close();
      return stop(found);
    }
    if (found == db::kOk) {
      Decimal neto = q.d(0), merca = q.d(1), total = q.d(2);
      std::string adenda = q.text(3);
      q.close();
      if (refusal.empty()) {
        neto += amount, merca += amount, total += amount;
      } else {
        // The column holds 2500 characters: the oldest notes stay, the
        // newest is cut rather than the write refused.
        adenda = common::cutChars(nax::trimBlanks(adenda) + "\r" + refusal, kAdendaChars);
      }
      auto& w = db.stmt("PNewOCOB:6",
          "UPDATE DOCUME SET DocuNeto = ?, DocuMerca = ?, DocuTotal = ?, DocuAdenda = ? "
          "WHERE DocuTip = ? AND DocuNro = ?");
      if (const int rc = w.exec(neto, merca, total, adenda, orderType, orderNumber); rc != db::kOk) return stop(rc);
    }
  }

  // A refusal is still committed, so that its note is kept, and it answers kOk: the caller must
  // look at ok, not at the code, to learn whether anything was ordered. No instalment row is
  // written.
  if (!refusal.empty()) {
    if (const int rc = db::commitPoint(db); rc != db::kOk) return stop(rc);
    return db::kOk;
  }
  // The row belongs to the associated document and names the order as its association.
  auto& row = db.stmt("PNewOCOB:7",
      "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, VencPlazCo, VencOrden, "
      "DocuMonto, DocuPagado, VencDocum, VencEfect) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)");
  int rc = row.exec(assocType, assocNumber, dueDate, orderType, orderNumber, vencTipo, profile, amount);
  // The same order already stands against this date and type: 100 ordered and then 50 more leave
  // one row with VencOrden 150.
  if (rc == db::kDuplicate) {
    auto& add = db.stmt("PNewOCOB:8",
        "UPDATE VENCIM SET VencOrden = VencOrden + ? WHERE DocuTip = ? AND DocuNro = ? AND DocuFchVto = ? "
        "AND DocuAsoTip = ? AND DocuAsoNro = ? AND VencTipo = ?");
    rc = add.exec(amount, assocType, assocNumber, dueDate, orderType, orderNumber, vencTipo);
  }
  if (rc == db::kOk) rc = db::commitPoint(db);
  return rc == db::kOk ? rc : stop(rc);
}

// The paid amounts are bound in the order of the columns, dollars before national, the reverse of
// the parameters.
int PnaxkVenta(const std::string& saleType, int saleNumber, int status, int account, int subClient,
                const std::string& buyerName, const std::string& buyerAddress, const std::string& buyerIdentity,
                const std::string& session, const std::string& station, int currency, const std::string& comment,
                const std::string& affectedType, int affectedNumber, const Decimal& paidNational,
                const Decimal& paidDollars, int branch) {
  auto& db = db::Default();
  auto& ins = db.stmt("PnaxkVenta:1",
      "INSERT INTO KVENTA (kventip, kvennro, Nro_deudor, ksescod, kvenmoneda, kvenafctip, kvenafcnro, LogiWkSt, "
      "SCliNro, kvenstatus, kvenobs, kvenpagous, kvenpagomn, kvenTimeSt, kvensucu, kVenForm, kvenCedula, kvenDir, "
      "kvenRznSoc, kvenAdenda, kvenXML, kvenRollSe, kvenRollNr, kvenProvee, kvenStatDG, kvenFirmaT, kvenFirmaF, "
      "kvenIdResp, kvenSobre, kvenCotiza, kvenTipoRe, KvenDigest, kvenModo, kvenEmisor) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, '', 0, 0, 0, '', ?, 0, '', 0, 0, "
      "'', 0, 0)");
  // A header already there stays as it is; the reservation is released all
  // the same.
  int rc = ins.exec(common::cutChars(saleType, 7), saleNumber, account, common::cutChars(session, 12), currency,
           common::cutChars(affectedType, 7), affectedNumber, common::cutChars(station, 10), subClient, status,
           common::cutChars(comment, 60), paidDollars, paidNational, Clock::now(), branch,
           common::cutChars(buyerIdentity, 14), common::cutChars(buyerAddress, 80), common::cutChars(buyerName, 50),
           db::Text{""}, db::Text{""}, Date());
  if (rc == db::kDuplicate) rc = db::kOk;
  // A header that was not written takes nothing of the caller's with it.
  if (rc != db::kOk) db.rollback();
  // The release runs whatever the insert answered, but its code is taken only when the insert went
  // well, so an earlier failure is the one reported.
  if (const int released = common::PReservar(" ", 0); rc == db::kOk) rc = released;
  return rc;
}

// Tries the insert first and turns to the update when the call's key already exists.
int PFixCall(const std::string& campaign, const std::string& card, int callNumber, const std::string& docType,
              int docNumber) {
  auto& db = db::Default();
  int currency = 0;
  Decimal total;
  auto& d = db.stmt("PFixCall:1", "SELECT DocuMoneda, DocuTotal FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
  if (d.exec(docType, docNumber) == db::kOk) currency = d.num(0), total = d.d(1);
  d.close();
  auto& ins = db.stmt("PFixCall:2",
      "INSERT INTO CAMPCALL (CampCod, FichaCod, CallNro, CallPediTi, CallPediNr, CallPediMo, CallPediTo, CallMemo, "
      "UsuaCod, CallDate, CallTime, CallElapse, CallInOut) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, '', 0, '')");
  int rc = ins.exec(campaign, card, callNumber, docType, docNumber, currency, total, db::Text{""}, Date());
  if (rc == db::kDuplicate) {
    // Only the four link columns change; an existing call keeps its memo, user, date and time.
    auto& up = db.stmt("PFixCall:3",
        "UPDATE CAMPCALL SET CallPediTi = ?, CallPediNr = ?, CallPediMo = ?, CallPediTo = ? "
        "WHERE CampCod = ? AND FichaCod = ? AND CallNro = ?");
    rc = up.exec(docType, docNumber, currency, total, campaign, card, callNumber);
  }
  if (rc == db::kOk) rc = db::commitPoint(db);
  // Covers a failed write and a failed commit point alike, and takes back the caller's pending
  // work too.
  if (rc != db::kOk) db.rollback();
  return rc;
}

}  // namespace nax::sales::confirm
