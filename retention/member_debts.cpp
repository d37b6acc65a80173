#include "retention/member_debts.h"

#include <vector>

#include "platform/db/connection.h"
#include "retention/debt_records.h"
#include "retention/instalment_list.h"
#include "retention/member_row.h"
#include "retention/mother_account.h"

namespace nax::retention {
namespace {

// What a VENCIM row pays of the document's other rows. An instalment row's
// own paid amount is already its column 4 (or has paid it off), so only
// what it paid beyond its own amount reaches the others; a payment row
// (no amount due) applies all it paid.
Decimal paymentOf(const InstalmentRecord& r) {
  if (r.amount > Decimal(0)) return r.paid > r.amount ? r.paid - r.amount : Decimal(0);
  return r.paid;
}

// Takes what remains of a payment into one row: the whole remainder when
// the row's pending amount covers it, else the pending amount.
void take(array& list, int row, Decimal& remain) {
  const Decimal amount = list.getDecimal(row, col::Amount), paid = list.getDecimal(row, col::Paid);
  const Decimal pending = amount - paid;
  if (pending >= remain) {
    xset(list, row, col::Paid, paid + remain);
    remain = Decimal(0);
  } else if (pending > Decimal(0)) {
    xset(list, row, col::Paid, amount);
    remain -= pending;
  }
}

// Appends the open instalments of one debit document due by `limit`,
// applies its payments due by then and drops the document again when
// nothing of it stays open.
void appendDocument(const DocumentRecord& d, const Date& limit, array& list, int& rows) {
  const int first = rows + 1;
  for (const InstalmentRecord& r : d.rows) {
    if (r.due > limit) break;
    if (r.amount - r.paid <= Decimal(0)) continue;
    ++rows;
    xset(list, rows, col::DocNumber, d.number);
    xset(list, rows, col::Profile, r.profile);
    xset(list, rows, col::Amount, r.amount);
    xset(list, rows, col::Paid, r.paid);
    xset(list, rows, col::DocType, d.type);
    xset(list, rows, col::Currency, d.currency);
    xset(list, rows, col::InstType, r.type);
    xset(list, rows, col::IssueDate, d.issued);
    xset(list, rows, col::DueDate, r.due);
    xset(list, rows, col::AffType, d.affectedType);
    xset(list, rows, col::AffNumber, d.affectedNumber);
    xset(list, rows, col::AsoType, r.asoType);
    xset(list, rows, col::AsoNumber, r.asoNumber);
    xset(list, rows, col::FolderType, d.folderType);
    xset(list, rows, col::FolderNumber, d.folderNumber);
  }
  if (rows < first) return;

  for (const InstalmentRecord& p : d.rows) {
    if (p.due > limit) break;
    Decimal remain = paymentOf(p);
    if (remain <= Decimal(0)) continue;
    // First the rows of the same type whose due month has not run out by
    // the payment's date, then those of the same type letter position 3,
    // then any row; what is left after that is lost.
    for (int i = first; i <= rows && remain > Decimal(0); ++i) {
      if (list.getText(i, col::InstType) != p.type) continue;
      if (!(p.due < list.getDate(i, col::DueDate).addMonths(1))) continue;
      take(list, i, remain);
    }
    for (int i = first; i <= rows && remain > Decimal(0); ++i)
      if (VencTipo(list.getText(i, col::InstType)).position3() == VencTipo(p.type).position3()) take(list, i, remain);
    for (int i = first; i <= rows && remain > Decimal(0); ++i) take(list, i, remain);
  }

  Decimal national, other;
  for (int i = first; i <= rows; ++i) (list.getInt(i, col::Currency) == 1 ? national : other) += pendingOf(list, i);
  if (national > Decimal(0) || other > Decimal(0)) return;
  for (int i = first; i <= rows; ++i) clearListRow(list, i);
  rows = first - 1;
}

}  // namespace

bool isDebitType(const std::string& t) {
  return t.compare(0, 4, "DEVO") == 0 || t.compare(0, 2, "FC") == 0 || t.compare(0, 2, "DC") == 0;
}

void PEsDeb(const std::string& documentType, int& flag) { flag = isDebitType(documentType) ? 1 : 0; }

void loadMotherDebts(DebtRecords& records, int mother, array& list, int& rows) {
  const Date limit = Clock::today().monthEnd();
  for (const DocumentRecord& d : records.openDocuments(mother))
    if (isDebitType(d.type)) appendDocument(d, limit, list, rows);

  // "$" instalments that a run of the mother account took and collected
  // before the run's date are no longer owed here.
  bool anyDollar = false;
  for (int i = 1; i <= rows && !anyDollar; ++i) anyDollar = VencTipo(list.getText(i, col::InstType)).position3() == '$';
  if (!anyDollar) return;
  struct Taken {
    std::string type, docType;
    int docNumber;
    Date due;
  };
  std::vector<Taken> taken;
  auto& st = db::Default().stmt(
      "PvrkvCarga:1",
      "SELECT R.VenRVTip, R.VDocTip, R.VDocNro, R.VenRFVto, R.ReteFEmi, E.ReteFCob FROM RETVEN R "
      "JOIN RETENC E ON E.ReteFEmi = R.ReteFEmi AND E.HabiCod = R.HabiCod WHERE R.CliNro = ?");
  for (int rc = st.exec(mother); rc == db::kOk; rc = st.next()) {
    const Date collected = st.date(5);
    if (!collected.empty() && collected < st.date(4))
      taken.push_back({VencTipo(st.text(0)).str(), st.s(1), st.num(2), st.date(3)});
  }
  st.close();
  for (int i = 1; i <= rows; ++i) {
    const std::string type = list.getText(i, col::InstType);
    if (VencTipo(type).position3() != '$') continue;
    for (const Taken& t : taken) {
      if (t.type == type && t.docType == list.getText(i, col::DocType) &&
          t.docNumber == list.getInt(i, col::DocNumber) && t.due == list.getDate(i, col::DueDate)) {
        xset(list, i, col::Amount, 0);
        xset(list, i, col::Paid, 0);
        break;
      }
    }
  }
}

void loadMemberDebts(DebtRecords& records, int account, const Date& date, array& list, int& rows) {
  list = newInstalmentList();
  rows = 0;
  for (const DocumentRecord& d : records.openDocuments(account))
    if (isDebitType(d.type)) appendDocument(d, date, list, rows);

  const std::string kind = readMemberRow(account).habilitationKind;
  if (kind == "2" || kind == "4") {
    int mother = 0;
    PCuentaMadre(account, mother);
    if (mother > 0) loadMotherDebts(records, mother, list, rows);
  }
  if (rows > 0) xsort(list, col::DueDate, rows);
}

void PvCarga2(int account, const Date& date, array& list, int& rows) {
  DebtRecords records;
  loadMemberDebts(records, account, date, list, rows);
}

void PvrkvCarga(int mother, array& list, int& rows) {
  DebtRecords records;
  loadMotherDebts(records, mother, list, rows);
}

}  // namespace nax::retention
