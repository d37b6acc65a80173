// Applications between purchase documents.
#include "purchases/confirm/instalment_payments.h"

#include "common/fixed_text.h"
#include "platform/db/connection.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::confirm {

int PCVencim(const std::string& affectedType, int affectedNumber, int supplier, const std::string& applyingType,
              int applyingNumber, Date& date, const Decimal& amount, const std::string& instalmentType) {
  auto& conn = db::Default();
  int debit = 0;
  PCEsDeb(affectedType, debit);
  std::string rowType = applyingType, assocType = affectedType;
  int rowNumber = applyingNumber, assocNumber = affectedNumber;
  if (debit == 1) {
    rowType = affectedType;
    rowNumber = affectedNumber;
    assocType = applyingType;
    assocNumber = applyingNumber;
    auto& head = conn.stmt("PCVencim:1",
                           "SELECT CDocuFchEm, CDocuTotal, C_NCRF_Des FROM CDOCUM "
                           "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? FOR UPDATE");
    const int headRc = head.exec(affectedType, affectedNumber, supplier);
    if (headRc != db::kOk && headRc != db::kNoMoreRows) {
      // A lock not granted is no missing document: no application is
      // written against it.
      head.close();
      conn.rollback();
      return headRc;
    }
    if (headRc == db::kOk) {
      const Date issued = head.date(0);
      const Decimal total = head.d(1);
      Decimal credited = head.d(2);
      if (issued > date) date = issued;
      // An invoice whose total is 0 takes no percentage: there is nothing
      // it could be a part of. The application row is written all the same.
      if (typeIs(applyingType, "NCRF") && family(affectedType) == "FC" && total != Decimal(0))
        credited = (credited + Decimal(100) * amount / total).round(2);
      auto& put = conn.stmt("PCVencim:2",
                            "UPDATE CDOCUM SET C_NCRF_Des = ? WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
      if (const int rc = put.exec(credited, affectedType, affectedNumber, supplier); rc != db::kOk) {
        conn.rollback();
        return rc;
      }
    }
  }
  const std::string kind3 = common::fixedWidth(instalmentType, 3);
  auto& insert = conn.stmt("PCVencim:3",
                           "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, "
                           "CVencTipo, CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 0)");
  const int rc = insert.exec(rowType, rowNumber, supplier, date, assocType, assocNumber, kind3, amount);
  if (rc == db::kOk) return db::kOk;
  if (rc != db::kDuplicate) {
    conn.rollback();
    return rc;
  }
  auto& add = conn.stmt("PCVencim:4",
                        "UPDATE CVENCI SET CDocuPagad = CDocuPagad + ? WHERE CDocuTip = ? AND CDocuNro = ? "
                        "AND Nro_acreed = ? AND CDocuFchVt = ? AND CDocuAsoTi = ? AND CDocuAsoNr = ? AND CVencTipo = ?");
  // A paid part not added is no payment recorded: nothing of it stays
  // pending (the layer has told the person).
  const int added = add.exec(amount, rowType, rowNumber, supplier, date, assocType, assocNumber, kind3);
  if (added != db::kOk) conn.rollback();
  return added;
}

}  // namespace nax::purchases::confirm
