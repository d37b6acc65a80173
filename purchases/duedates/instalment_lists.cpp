/*
 * Loads the instalment lists behind two viewers, one by purchase document and one by associated
 * payment document, and words two of their texts. Both loaders put the same twelve columns first
 * in their SELECT and add their own after them. A shared reader then walks the result, builds each
 * row, and lets the loader's callback fill the names and totals before the row is stored.
 */
#include "purchases/duedates/instalment_lists.h"

#include "common/fixed_text.h"
#include "kernel/text.h"
#include "platform/db/connection.h"

namespace nax::purchases::duedates {
namespace {

// The row columns both lists read first, in this order.
constexpr const char* kRowColumns =
    "V.CDocuTip, V.CDocuNro, V.Nro_acreed, V.CDocuFchVt, V.CDocuAsoTi, V.CDocuAsoNr, V.CVencTipo, V.CDocuMonto, "
    "V.CDocuPagad, V.CVencDocum, V.CVencAPaga, V.CVencPlazC";
// Must equal the number of columns in kRowColumns: the loaders read their own columns from this
// index on, so a column added there shifts both this count and the positions in readRow.
constexpr int kRowColumnCount = 12;

InstalmentRow readRow(db::Statement& q) {
  InstalmentRow r;
  r.key = {q.s(0), q.num(1), q.num(2), q.date(3), q.s(4), q.num(5), q.s(6)};
  r.CDocuMonto = q.d(7);
  r.CDocuPagad = q.d(8);
  r.CVencDocum = q.d(9);
  r.CVencAPaga = q.d(10);
  r.CVencPlazC = q.num(11);
  return r;
}

// Reads the executed query into the list: at most `limit` rows, each read
// with readRow and handed to `take` with the statement for the list's own
// columns and totals, and whether more were there.
template <class List, class Take>
List collect(db::Statement& q, int rc, int limit, Take take) {
  List list;
  for (; rc == db::kOk; rc = q.next()) {
    // Tested before the row is read, so the extra row reaches neither the list nor the totals:
    // with limit 2 and three rows fetched, two are listed and the third only sets the flag.
    if (static_cast<int>(list.rows.size()) >= limit) {
      list.limitExceeded = true;
      break;
    }
    InstalmentRow row = readRow(q);
    // Runs before the move below, because the callback may still complete the row and reads its
    // amounts.
    take(list, row);
    list.rows.push_back(std::move(row));
  }
  q.close();
  return list;
}

}  // namespace

DocumentInstalments loadDocumentInstalments(const std::string& docuTip, int docuNro, int acreed, int limit) {
  auto& q = db::Default().stmt(
      "WcVerVenc:1",
      std::string("SELECT ") + kRowColumns +
          ", T.CDocuDes, D.CDocuFchEm, A.Nom_acreed FROM CVENCI V "
          "JOIN CDOCUT T ON T.CDocuTip = V.CDocuTip "
          "JOIN ACREED A ON A.Nro_acreed = V.Nro_acreed "
          "JOIN CDOCUM D ON D.CDocuTip = V.CDocuTip AND D.CDocuNro = V.CDocuNro AND D.Nro_acreed = V.Nro_acreed "
          "WHERE V.CDocuTip = ? AND V.CDocuNro = ? AND V.Nro_acreed = ? "
          "ORDER BY V.CDocuFchVt, V.CDocuAsoTi, V.CDocuAsoNr, V.CVencTipo LIMIT ?");
  // One row past the limit tells that the limit was reached.
  const int rc = q.exec(std::string(rtrimBlanks(docuTip)), docuNro, acreed, limit + 1);
  // The header values are rewritten on each row, harmlessly, since the joins tie all rows to one
  // document, type and supplier.
  return collect<DocumentInstalments>(q, rc, limit, [&](DocumentInstalments& list, const InstalmentRow& row) {
    list.CDocuDes = q.s(kRowColumnCount);
    list.CDocuFchEm = q.date(kRowColumnCount + 1);
    list.Nom_acreed = q.s(kRowColumnCount + 2);
    list.TotMon += row.CDocuMonto;
    list.TotPag += row.CDocuPagad;
    list.TotDoc += row.CVencDocum;
  });
}

// PERFIL is joined with LEFT JOIN so that an instalment whose profile code has no row there is
// still listed and counted in the totals.
PaidInstalments loadPaidInstalments(const std::string& asoTip, int asoNro, int acreed, int limit) {
  auto& q = db::Default().stmt("WcVerVAf:1", std::string("SELECT ") + kRowColumns +
                                                 ", P.PlazDesc, A.Nom_acreed FROM CVENCI V "
                                                 "JOIN ACREED A ON A.Nro_acreed = V.Nro_acreed "
                                                 "LEFT JOIN PERFIL P ON P.PlazCod = V.CVencPlazC "
                                                 "WHERE V.CDocuAsoTi = ? AND V.CDocuAsoNr = ? AND V.Nro_acreed = ? "
                                                 "ORDER BY V.CDocuTip, V.CDocuNro, V.CDocuFchVt, V.CVencTipo LIMIT ?");
  const int rc = q.exec(std::string(rtrimBlanks(asoTip)), asoNro, acreed, limit + 1);
  // Takes the row by non-const reference, as the profile description comes from this query alone
  // and readRow does not set it.
  return collect<PaidInstalments>(q, rc, limit, [&](PaidInstalments& list, InstalmentRow& row) {
    row.CVencPlazD = q.s(kRowColumnCount);
    list.Nom_acreed = q.s(kRowColumnCount + 1);
    list.TotMont += row.CDocuMonto;
    list.TotPaga += row.CDocuPagad;
    list.TotOrd += row.CVencDocum;
  });
}

std::string paidRowStatus(const InstalmentRow& row) {
  return row.CVencPlazD.empty() ? kUndefinedProfileText : row.CVencPlazD;
}

std::string notAllowedText(const std::string& type) { return "No se Permite Modificar " + common::fixedWidth(type, 7); }

}  // namespace nax::purchases::duedates
