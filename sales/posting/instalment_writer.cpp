/*
 * Turns one posting step into a row of VENCIM, choosing the row's owner by comparing the affected
 * document's type with that of the document being posted. Equal types write an own instalment; a
 * debit type or an order receives a payment cut to its debt, which is then booked on a retention
 * run; for other types the row goes under the posted document. Capital posting comes first because
 * it commits on its own. Rows are inserted first and changed only when the key already exists.
 * Failed row writes go through one rollback helper, so the caller must not continue its own
 * transaction after an error.
 */
#include "sales/posting/instalment_writer.h"

#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "ledger/capital_posting.h"
#include "platform/db/connection.h"
#include "retention/member_debts.h"
#include "sales/confirm/sales_records.h"
#include "sales/posting/posting_text.h"

namespace nax::sales::posting {

// The sales documents' records and conventions.
using documents::DocumeRow;
using documents::readDocume;
using confirm::typeIs;

namespace {

// Folder type that makes a document's amount count as member capital; PVencim compares it with
// CarpTipo exactly, not by prefix.
constexpr const char* kCapitalFolder = "GECT";
// Compared with VenRMone to decide whether a payment is converted before it is booked on a
// retention run.
constexpr int kDollar = 2;
// Runs with this HabiCod are left out of the search in bookRetained, so a payment is not booked on
// them.
constexpr int kUnbookedRun = -8;

struct Header {
  bool found = false;
  DocumeRow row;
};

Header readHeader(const std::string& type, int number) {
  Header h;
  h.found = readDocume(type, number, h.row);
  return h;
}

// A lock not granted, a write given up or refused: nothing of the call
// stays pending (the caller's work neither), and the caller stops.
int stop(int rc) {
  db::Default().rollback();
  return rc;
}

// A payment row under `owner`, or the amount added to the row it meets.
int addPayment(const std::string& ownerType, int ownerNumber, const Date& due, const std::string& assocType,
                int assocNumber, const std::string& instalmentType, const Decimal& amount, int profile) {
  auto& db = db::Default();
  // DocuMonto goes in as 0 because this row records only what was paid. Inserting first avoids a
  // prior existence check: a duplicate key is the one failure that leads on to the update below.
  auto& ins = db.stmt("PVencim:2",
                      "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, "
                      "DocuPagado, VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, 0, 0, 0)");
  const int rc = ins.exec(ownerType, ownerNumber, due, assocType, assocNumber, instalmentType, amount, profile);
  if (rc != db::kDuplicate) return rc == db::kOk ? rc : stop(rc);
  auto& add = db.stmt("PVencim:3",
                      "UPDATE VENCIM SET DocuPagado = DocuPagado + ? WHERE DocuTip = ? AND DocuNro = ? "
                      "AND DocuFchVto = ? AND DocuAsoTip = ? AND DocuAsoNro = ? AND VencTipo = ?");
  // The sum is made inside the UPDATE, so no earlier read or lock is needed. A row with 200 paid
  // that meets a payment of 50 ends at 250.
  const int added = add.exec(amount, ownerType, ownerNumber, due, assocType, assocNumber, instalmentType);
  return added == db::kOk ? added : stop(added);
}

// The payment booked on the first retention run that retained the paid
// instalment and still asks for the document (runs in date order).
int bookRetained(const std::string& type, int number, const Date& due, const std::string& instalmentType,
                  const Decimal& amount) {
  auto& db = db::Default();
  auto& runs = db.stmt("PVencim:4",
                       "SELECT V.ReteFEmi, V.HabiCod, V.CliNro, V.VenRVTip, V.VenRMone, E.ReteCoti FROM RETVEN V "
                       "JOIN RETENC E ON E.ReteFEmi = V.ReteFEmi AND E.HabiCod = V.HabiCod "
                       "WHERE V.VDocTip = ? AND V.VDocNro = ? AND V.VenrATip = ? AND V.VenrANro = ? "
                       "AND V.VenRFVto = ? AND V.HabiCod <> ? ORDER BY V.ReteFEmi, V.HabiCod, V.CliNro");
  auto& row = db.stmt("PVencim:5",
                      "SELECT RetDMonto FROM RETDOC WHERE CliNro = ? AND ReteFEmi = ? AND HabiCod = ? "
                      "AND VDocTip = ? AND VDocNro = ? FOR UPDATE");
  auto& book = db.stmt("PVencim:6",
                       "UPDATE RETDOC SET RetDOrig = COALESCE(RetDOrig, 0) + ?, RetDPrior = ? WHERE CliNro = ? "
                       "AND ReteFEmi = ? AND HabiCod = ? AND VDocTip = ? AND VDocNro = ?");
  // Both codes are brought to three characters before comparing; the indexing of positions 0 and 2
  // below relies on that width.
  const std::string paid = common::fixedWidth(instalmentType, 3);
  for (int rc = runs.exec(type, number, type, number, due, kUnbookedRun); rc == db::kOk; rc = runs.next()) {
    const Date runDate = runs.date(0);
    const int unit = runs.num(1), member = runs.num(2);
    const std::string retained = common::fixedWidth(runs.s(3), 3);
    // A retained code also matches when its first and third characters followed by '$' give the
    // paid code: retained "ABC" is met by a payment of "AC$" as well as by "ABC".
    const bool matches = retained == paid || (std::string{retained[0], retained[2], '$'} == paid);
    if (!matches) continue;
    // The RETDOC row is locked before its amount is judged, so it cannot change before the
    // booking. No row means this run does not ask for the document, and the search goes on;
    // another failure ends the call.
    if (const int read = row.exec(member, runDate, unit, type, number); read != db::kOk) {
      row.close();
      if (read == db::kNoMoreRows) continue;
      runs.close();
      return stop(read);
    }
    const bool asks = row.d(0).sign() > 0;
    row.close();
    if (!asks) continue;
    // The instalment was retained in currency 2, so the payment is converted at the run's own
    // rate: 100 at a ReteCoti of 40 is booked as 4000. Other currencies are booked unchanged.
    const Decimal booked = runs.num(4) == kDollar ? amount * runs.d(5) : amount;
    const int written = book.exec(booked, paid, member, runDate, unit, type, number);
    // One run takes the whole payment; the loop never splits it over later runs.
    runs.close();
    return written == db::kOk ? written : stop(written);
  }
  // Finding no run to book on is a normal end, since an instalment need not have been retained.
  runs.close();
  return db::kOk;
}

}  // namespace

int PVencim(const std::string& affectedType, int affectedNumber, const std::string& docType, int docNumber,
            const Date& dueDate, Decimal& amount, int profile, const std::string& instalmentType,
            const Date& fallbackDate) {
  if (docNumber == 0) return db::kOk;
  auto& db = db::Default();
  const std::string affected = common::cutChars(affectedType, 7);
  const std::string type = common::cutChars(docType, 7);
  // VencTipo is part of the row's key, so the same fixed width must be used in each insert, lock
  // and update.
  const std::string kind = common::fixedWidth(instalmentType, 3);
  int vrk = 0, pilu = 0;
  common::PesVurak(vrk);
  common::PesPilun(pilu);

  // The member-capital instalment, posted (and committed) before any row.
  if (amount.sign() > 0 && (typeIs(type, "PA") || typeIs(type, "CC") || typeIs(type, "DEVO"))) {
    const Header aff = readHeader(affected, affectedNumber);
    if (aff.found && aff.row.CarpTipo == kCapitalFolder) {
      // A refund moves capital the other way: a DEVO of 500 is posted as -500.
      const Decimal capital = typeIs(type, "DEVO") ? -amount : amount;
      const Header own = readHeader(type, docNumber);
      // The posting date falls back in order: the posted document's issue date, the caller's date,
      // then today.
      Date on = own.found ? own.row.DocuFchEmi : Date();
      if (on.empty()) on = fallbackDate;
      if (on.empty()) on = Clock::today();
      if (pilu == 1)
        if (const int rc = ledger::PJAsiCuCa(aff.row.CarpTipo, aff.row.CarpNro, capital, on, type, docNumber);
            rc != db::kOk)
          return rc;
    }
  } else if (amount.sign() > 0 && typeIs(type, "FC") &&
             (typeIs(affected, "PA") || typeIs(affected, "CC"))) {
    // Here the posted FC carries the capital folder, not the PA or CC it affects, and the entry
    // takes today's date.
    const Header own = readHeader(type, docNumber);
    if (own.found && own.row.CarpTipo == kCapitalFolder && pilu == 1)
      if (const int rc = ledger::PJAsiCuCa(own.row.CarpTipo, own.row.CarpNro, amount, Clock::today(), type, docNumber);
          rc != db::kOk)
        return rc;
  }

  // Only the types are compared, padded alike so that trailing blanks do not matter; the numbers
  // play no part in the choice.
  if (common::fixedWidth(affected, 7) == common::fixedWidth(type, 7)) {
    const bool refund = typeIs(affected, "DEVO");
    auto& ins = db.stmt("PVencim:7",
                        "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, "
                        "DocuPagado, VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)");
    // A refund's amount goes to DocuPagado and another document's to DocuMonto, with the other
    // column at zero.
    const int inserted = ins.exec(affected, affectedNumber, dueDate, type, docNumber, kind,
                                  refund ? Decimal(0) : amount, refund ? amount : Decimal(0), profile);
    if (inserted != db::kDuplicate) return inserted == db::kOk ? inserted : stop(inserted);
    auto& lock = db.stmt("PVencim:8",
                         "SELECT DocuMonto, DocuPagado FROM VENCIM WHERE DocuTip = ? AND DocuNro = ? AND DocuFchVto = ? "
                         "AND DocuAsoTip = ? AND DocuAsoNro = ? AND VencTipo = ? FOR UPDATE");
    if (const int rc = lock.exec(affected, affectedNumber, dueDate, type, docNumber, kind); rc != db::kOk) {
      lock.close();
      return rc == db::kNoMoreRows ? db::kOk : stop(rc);
    }
    Decimal owed = lock.d(0), paid = lock.d(1);
    lock.close();
    if (refund) {
      const Decimal total = readHeader(affected, affectedNumber).row.DocuTotal;
      const Decimal sum = paid + amount;
      paid = sum.abs() <= total ? sum : -total;
    } else {
      // Instalments sharing the whole key merge: 300 already owed plus 200 gives one row of 500.
      owed += amount;
    }
    // Writes absolute values computed from the locked read, so the lock must last until here or a
    // concurrent change would be lost.
    auto& put = db.stmt("PVencim:9",
                        "UPDATE VENCIM SET DocuMonto = ?, DocuPagado = ? WHERE DocuTip = ? AND DocuNro = ? "
                        "AND DocuFchVto = ? AND DocuAsoTip = ? AND DocuAsoNro = ? AND VencTipo = ?");
    const int rc = put.exec(owed, paid, affected, affectedNumber, dueDate, type, docNumber, kind);
    return rc == db::kOk ? rc : stop(rc);
  }

  if (retention::isDebitType(affected) || typeIs(affected, "PEDI")) {
    Date rowDate = dueDate;
    const Header aff = readHeader(affected, affectedNumber);
    if (aff.found) {
      // Except where the vrk flag is 1, a payment row is not dated before the affected document's
      // issue: due on the 5th but issued on the 10th, it is dated the 10th.
      if (vrk != 1 && aff.row.DocuFchEmi > rowDate) rowDate = aff.row.DocuFchEmi;
      auto& owes = db.stmt("PVencim:10",
                           "SELECT COALESCE(SUM(DocuMonto), 0), COALESCE(SUM(DocuPagado), 0) FROM VENCIM "
                           "WHERE DocuTip = ? AND DocuNro = ?");
      Decimal pending;
      if (owes.exec(affected, affectedNumber) == db::kOk) pending = owes.d(0) - owes.d(1);
      owes.close();
      // The debt is taken over all the document's rows, not this instalment alone. With 1000 owed
      // and 700 paid, a payment of 500 becomes 300; with nothing pending it becomes 0 and no row
      // is written.
      if (pending < amount) amount = pending.sign() > 0 ? pending : Decimal(0);
    }
    if (amount.sign() <= 0) return db::kOk;
    if (const int rc = addPayment(affected, affectedNumber, rowDate, type, docNumber, kind, amount, profile);
        rc != db::kOk)
      return rc;
    // Uses the original due date, not the adjusted rowDate, because the run is searched by the
    // date of the instalment it retained.
    return bookRetained(affected, affectedNumber, dueDate, kind, amount);
  }

  // A credit document as the affected one: the document being posted owes.
  return addPayment(type, docNumber, dueDate, affected, affectedNumber, kind, amount, profile);
}

}  // namespace nax::sales::posting
