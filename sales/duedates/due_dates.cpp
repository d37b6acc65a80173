/*
 * Reads the instalment rows of a document, either by its own key or by the associated key, and
 * works out the totals and status texts shown with them. Both loaders share one column list and
 * one set of joins and differ in filter and order. Each asks for one row more than the limit and
 * passes the executed statement to one collector, which fills the list in a single pass. The rules
 * on which rows may be modified are plain text comparisons, while the right to modify is looked up
 * in the database at each call.
 */
#include "sales/duedates/due_dates.h"

#include <cstdio>

#include "common/fixed_text.h"
#include "documents/instalment_change.h"
#include "platform/db/connection.h"

namespace nax::sales::duedates {
namespace {

// The columns both row queries read, in this order.
constexpr const char* kRowColumns =
    "V.DocuTip, V.DocuNro, V.DocuFchVto, V.DocuAsoTip, V.DocuAsoNro, V.VencTipo, V.DocuMonto, V.DocuPagado, "
    "V.VencOrden, V.VencPlazCo, P.PlazDesc, D.Nro_deudor, C.Nom_deudor, D.DocuFchEmi ";
// The inner join drops an instalment whose document has no DOCUME row, so it is missing from the
// totals too. The left joins keep a row whose customer or profile is not found.
constexpr const char* kRowJoins =
    "FROM VENCIM V JOIN DOCUME D ON D.DocuTip = V.DocuTip AND D.DocuNro = V.DocuNro "
    "LEFT JOIN DEUDOR C ON C.Nro_deudor = D.Nro_deudor "
    "LEFT JOIN PERFIL P ON P.PlazCod = V.VencPlazCo ";

// Columns are fetched by position, so a change in the middle of kRowColumns shifts every index
// after it here.
DueDateRow readRow(db::Statement& q) {
  DueDateRow r;
  r.key.docuTip = q.s(0);
  r.key.docuNro = q.num(1);
  r.key.docuFchVto = q.date(2);
  r.key.docuAsoTip = q.s(3);
  r.key.docuAsoNro = q.num(4);
  r.key.vencTipo = q.s(5);
  r.amount = q.d(6);
  r.paid = q.d(7);
  r.ordered = q.d(8);
  r.profile = q.num(9);
  r.profileDescription = q.s(10);
  r.account = q.num(11);
  r.accountName = q.s(12);
  r.issueDate = q.date(13);
  return r;
}

// Reads the executed query into the list: at most `limit` rows, the totals
// over those rows only, and whether more were there.
DueDateList collect(db::Statement& q, int rc, int limit) {
  DueDateList list;
  for (; rc == db::kOk; rc = q.next()) {
    // Tested before the row is read, so the extra row counts nowhere: with a limit of 2 and 3 rows
    // fetched, the third only sets the flag.
    if (static_cast<int>(list.rows.size()) >= limit) {
      list.limitExceeded = true;
      break;
    }
    DueDateRow row = readRow(q);
    list.totalAmount += row.amount;
    list.totalPaid += row.paid;
    list.totalOrdered += row.ordered;
    // The instalment value is taken from the first positive amount due
    // after the issue date, and sums every row of that date read from it on.
    if (list.firstInstalmentDate.empty() && row.amount > Decimal(0) && row.key.docuFchVto > row.issueDate)
      list.firstInstalmentDate = row.key.docuFchVto;
    // Runs after the date is set, so the row that sets it is counted as well. With amounts -10, 50
    // and 30 on one date, the date is set at 50 and the value becomes 80.
    if (!list.firstInstalmentDate.empty() && row.key.docuFchVto == list.firstInstalmentDate)
      list.instalmentValue += row.amount;
    // The move comes last because the sums and date tests above still need the row.
    list.rows.push_back(std::move(row));
  }
  q.close();
  return list;
}

}  // namespace

// The due date must lead the sort order: collect takes the first date that qualifies, which is the
// earliest only when rows arrive by date.
DueDateList loadDocumentDueDates(const std::string& docuTip, int docuNro, int limit) {
  auto& q = db::Default().stmt("WVerVenc:1", std::string("SELECT ") + kRowColumns + kRowJoins +
                                                 "WHERE V.DocuTip = ? AND V.DocuNro = ? "
                                                 "ORDER BY V.DocuFchVto, V.DocuAsoTip, V.DocuAsoNro, V.VencTipo "
                                                 "LIMIT ?");
  // One row past the limit tells that the limit was reached.
  return collect(q, q.exec(docuTip, docuNro, limit + 1), limit);
}

// Rows here may belong to different documents, so collect compares each due date with the issue
// date of that row's own document.
DueDateList loadAffectedDueDates(const std::string& docuAsoTip, int docuAsoNro, int limit) {
  auto& q = db::Default().stmt("WVerVAfc:1", std::string("SELECT ") + kRowColumns + kRowJoins +
                                                 "WHERE V.DocuAsoTip = ? AND V.DocuAsoNro = ? "
                                                 "ORDER BY V.DocuFchVto, V.DocuTip, V.DocuNro, V.VencTipo "
                                                 "LIMIT ?");
  return collect(q, q.exec(docuAsoTip, docuAsoNro, limit + 1), limit);
}

// Decides by the profile number: a row with profile 5 and no PERFIL row gives a blank text here,
// while affectedRowStatus gives "Indefinido" for it.
std::string documentRowStatus(const DueDateRow& row) {
  return row.profile == 0 ? kUndefinedProfileText : row.profileDescription;
}

std::string affectedRowStatus(const DueDateRow& row) {
  return row.profileDescription.empty() ? kUndefinedProfileText : row.profileDescription;
}

// A document whose customer has no DEUDOR row still counts as found, through the left join. A
// failed read returns false just as a missing document does.
bool documentAccount(const std::string& docuTip, int docuNro, int& account, std::string& name) {
  auto& q = db::Default().stmt("WVerVAfc:2",
                               "SELECT D.Nro_deudor, C.Nom_deudor FROM DOCUME D "
                               "LEFT JOIN DEUDOR C ON C.Nro_deudor = D.Nro_deudor "
                               "WHERE D.DocuTip = ? AND D.DocuNro = ?");
  bool found = q.exec(docuTip, docuNro) == db::kOk;
  if (found) {
    account = q.num(0);
    name = q.s(1);
  }
  q.close();
  return found;
}

// Both types are brought to seven characters before the cut, so a short type is compared with its
// blanks: "PEDI001" and "PEDI002" agree, "FC" and "FCA1" do not.
bool sameKind(const std::string& typeA, const std::string& typeB) {
  return common::cutChars(common::fixedWidth(typeA, 7), 4) == common::cutChars(common::fixedWidth(typeB, 7), 4);
}

// The exception works one way only: an "FC" document takes a "PEDI" row when modifyAction is true,
// but a "PEDI" document never takes an "FC" row.
bool mayModifyFromDocument(const std::string& docuTip, const std::string& docuAsoTip, bool modifyAction) {
  if (sameKind(docuTip, docuAsoTip)) return true;
  return modifyAction && common::cutChars(docuTip, 2) == "FC" && common::cutChars(docuAsoTip, 4) == "PEDI";
}

std::string notAllowedText(const std::string& type) { return "No se Permite Modificar " + common::fixedWidth(type, 7); }

// A user code that is zero, negative or too large for a smallint is refused before any query is
// made.
bool dueDateModifyRight(int userCode) {
  if (userCode <= 0 || !common::fitsSmallint(userCode)) return false;
  auto& q = db::Default().stmt("WVerVenc:2",
                               "SELECT MenuOpt FROM RIGHTS WHERE MenuCod = ? AND UsuaCod = ? AND MenuOpt = ?");
  // Only a row read grants: no row, a missing table or any failure does not.
  bool granted = q.exec(kDueDateMenu, userCode, kDueDateOption) == db::kOk;
  q.close();
  return granted;
}

std::string voucherNumberText(int number) { return documents::voucherNumberText(number); }

}  // namespace nax::sales::duedates
