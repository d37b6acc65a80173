/*
 * Fills the caller's VAT tables with the codes and rates in force at a date. Both loaders walk
 * IVAS in code order and, with that cursor still open, run a second statement for a code's newest
 * rate not after the date. The category from the short description picks the target row in
 * PCargar, and in PCargar2 the extra row that receives a copy.
 */
#include "common/vat_rates.h"

#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::common {

std::string vatCategory(const std::string& shortDescription) {
  // The cut comes before the trim, so a leading blank uses up one of the five characters: "
  // BASICO" becomes " BASI", then "BASI", which is no category.
  std::string c = trimBlanks(shortDescription.substr(0, std::min<size_t>(5, shortDescription.size())));
  return c == "BASIC" || c == "MINIM" || c == "EXENT" ? c : "";
}

void PCargar(DecimalGrid& vatTable, const Date& date) {
  vatTable.ensure(3, 2);
  auto& codes = db::Default().stmt("PCargar:1", "SELECT Cod_iva, Des_res_iv FROM IVAS ORDER BY Cod_iva");
  auto& rate = db::Default().stmt("PCargar:2",
                                  "SELECT IvaPor FROM IVAHIS WHERE Cod_iva = ? AND IvaFchVig <= ? "
                                  "ORDER BY IvaFchVig DESC LIMIT 1");
  for (int rc = codes.exec(); rc == db::kOk; rc = codes.next()) {
    std::string category = vatCategory(codes.s(1));
    int row = category == "BASIC" ? kVatBasicRow : category == "MINIM" ? kVatMinimumRow
            : category == "EXENT" ? kVatExemptRow : 0;
    if (row) {
      long long code = codes.i(0);
      // Both cells are written together or not at all, so a code never stands beside another
      // code's rate.
      if (rate.exec(code, date) == db::kOk) {
        vatTable(row, 1) = Decimal(code);
        vatTable(row, 2) = rate.d(0);
      }
      rate.close();
    }
    // Checked after the row is handled, so a cancel never leaves a code half written.
    if (messages().cancelRequested()) break;
  }
  codes.close();
}

void PCargar2(DecimalGrid& rateList, TextGrid& texts, const Date& date) {
  rateList.ensure(kVatListRows, kVatListCols);
  // ensure keeps old contents, and codes without a row or rate are not written below, so stale
  // cells must be cleared here.
  rateList.fill(Decimal());
  texts.ensure(kVatListRows, kVatTextCols);
  texts.fill(std::string());

  auto& codes = db::Default().stmt("PCargar2:1",
                                   "SELECT Cod_iva, Des_res_iv FROM IVAS WHERE Cod_iva >= 1 AND Cod_iva <= ? "
                                   "ORDER BY Cod_iva");
  auto& accounts = db::Default().stmt("PCargar2:2",
                                      "SELECT ItemIVA, Cod_imputa FROM IVAS2 WHERE Cod_iva = ? ORDER BY ItemIVA");
  auto& rate = db::Default().stmt("PCargar2:3",
                                  "SELECT IvaPor, IvaPct1, IvaPct2 FROM IVAHIS WHERE Cod_iva = ? AND IvaFchVig <= ? "
                                  "ORDER BY IvaFchVig DESC LIMIT 1");
  // The upper limit keeps codes off rows 21 and 23, which hold the copies; a code 0 would have no
  // row in a table indexed from 1.
  for (int rc = codes.exec(kVatListLastCode); rc == db::kOk; rc = codes.next()) {
    const int code = codes.num(0);
    for (int a = accounts.exec(code); a == db::kOk; a = accounts.next()) {
      std::string item = accounts.s(0);
      if (item == "IV") rateList(code, 4) = accounts.d(1);
      else if (item == "IC") rateList(code, 5) = accounts.d(1);
    }
    accounts.close();
    if (rate.exec(code, date) == db::kOk) {
      rateList(code, 1) = rate.d(0);
      rateList(code, 9) = rate.d(1);
      rateList(code, 10) = rate.d(2);
    }
    rate.close();
    // Copied also when the code has no rate in force (then 0); a later code
    // of the category overwrites it.
    std::string category = vatCategory(codes.s(1));
    // Must follow the rate block, which fills column 10: code 2, basic, with IvaPct2 20 puts 20 in
    // row 21 too.
    if (category == "BASIC") rateList(kVatListBasicRow, 10) = rateList(code, 10);
    else if (category == "MINIM") rateList(kVatListMinimumRow, 10) = rateList(code, 10);
  }
  codes.close();
}

}  // namespace nax::common
