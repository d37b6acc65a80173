/*
 * Loads the lines of a purchase document and prepares their text for the grid. Two statements
 * ordered by line number are walked side by side, so each line collects its own texts in a single
 * pass. The texts are joined to a fixed width and the finished row goes to the caller's function,
 * which can stop the load. The other functions format the row's message or decide its colours from
 * plain values.
 */
#include "purchases/viewer/purchase_lines.h"

#include <vector>

#include "common/fixed_text.h"
#include "platform/core/esc_check.h"
#include "platform/db/connection.h"

namespace nax::purchases::viewer {

namespace {
constexpr int kTextWidth = 60;
constexpr int kNameWidth = 30;
}  // namespace

std::string joinedLineText(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& t : texts) {
    // Each text adds 61 characters. Two make 122, past the limit of 100, so the result holds the
    // first text, a blank and 39 characters of the second; a third is never looked at. No texts at
    // all give 100 blanks.
    joined += common::fixedWidth(t, kTextWidth) + " ";
    if (common::charCount(joined) >= kLineTextWidth) break;
  }
  return common::fixedWidth(joined, kLineTextWidth);
}

std::string rowMessage(const PurchaseLineRow& row) {
  return common::fixedWidth(row.texto, kLineTextWidth) + " " + common::fixedWidth(row.Des_famili, kNameWidth) + " " +
         common::fixedWidth(row.SFamDesc, kNameWidth);
}

bool inactiveLine(int lineFlag) { return lineFlag == 1; }

bool partlyInvoiced(const Decimal& invoicedQuantity, const std::string& typeStart) {
  // Both bounds are exclusive: 0 and 1000 answer false, 999.999 true. The type is compared whole,
  // so the caller must cut it to two characters first.
  return invoicedQuantity > Decimal(0) && invoicedQuantity < Decimal(1000) &&
         (typeStart == "RE" || typeStart == "FC");
}

bool loadPurchaseLines(const PurchaseKey& key, LinesDocument& document,
                       const std::function<bool(const PurchaseLineRow&)>& add) {
  // The inner joins drop lines whose document or supplier row is missing; product, family,
  // subfamily and currency may be absent.
  auto& lines = db::Default().stmt(
      "WcVerLin:1",
      "SELECT L.CDocuNroLi, L.Cod_prod, P.DSTK_COD_P, P.Des_prod, L.Cod_deposi, L.CDocuCanti, L.CPrecio, "
      "P.ProdMastCo, F.Des_famili, S.SFamDesc, L.CDocuCantF, L.CLinFlag, D.CDocuFchEm, D.CDocuStatu, A.Nom_acreed, "
      "M.Simbolo_mo, D.CDocuMoned FROM CDOCUL L "
      "JOIN CDOCUM D ON D.CDocuTip = L.CDocuTip AND D.CDocuNro = L.CDocuNro AND D.Nro_acreed = L.Nro_acreed "
      "JOIN ACREED A ON A.Nro_acreed = L.Nro_acreed "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN FAMILI F ON F.Cod_famili = P.Cod_famili "
      "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
      "LEFT JOIN MONEDA M ON M.Cod_moneda = D.CDocuMoned "
      "WHERE L.CDocuTip = ? AND L.CDocuNro = ? AND L.Nro_acreed = ? "
      "ORDER BY L.CDocuTip, L.CDocuNro, L.Nro_acreed, L.CDocuNroLi");
  // The texts of the whole document at once, in the order the lines take
  // them: one statement in place of one per line.
  auto& texts = db::Default().stmt(
      "WcVerLin:2",
      "SELECT CDocuNroLi, CLinTexto FROM CLTX WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
      "ORDER BY CDocuNroLi, CLinTNro");
  int textRc = texts.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed);
  EscCheck esc;
  for (int rc = lines.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed); rc == db::kOk; rc = lines.next()) {
    PurchaseLineRow r;
    int c = 0;
    r.CDocuNroLi = lines.num(c++);
    r.Cod_prod = lines.d(c++);
    r.DSTK_COD_P = lines.s(c++);
    r.Des_prod = lines.s(c++);
    r.Cod_deposi = lines.num(c++);
    r.CDocuCanti = lines.d(c++);
    r.CPrecio = lines.d(c++);
    r.ProdMastCo = lines.d(c++);
    r.Des_famili = lines.s(c++);
    r.SFamDesc = lines.s(c++);
    r.CDocuCantF = lines.d(c++);
    r.CLinFlag = lines.num(c++);
    document.CDocuFchEm = lines.date(c++);
    document.CDocuStatu = lines.num(c++);
    document.Nom_acreed = lines.s(c++);
    document.Simbolo_mo = lines.s(c++);
    document.CDocuMoned = lines.num(c++);

    // Texts of lines before this one (a line whose header is gone) are
    // passed over; this line's are taken while the user goes on.
    while (textRc == db::kOk && texts.num(0) < r.CDocuNroLi) textRc = texts.next();
    std::vector<std::string> own;
    while (textRc == db::kOk && texts.num(0) == r.CDocuNroLi && !esc.cancelled()) {
      own.push_back(texts.s(1));
      textRc = texts.next();
      esc.afterRow();
    }
    r.texto = joinedLineText(own);
    // The row is handed over before the cancel is tested, so the line in hand is not lost.
    if (!add(r) || esc.cancelled()) break;
  }
  lines.close();
  texts.close();
  // A stop asked for by add alone answers false here.
  return esc.cancelled();
}

}  // namespace nax::purchases::viewer
