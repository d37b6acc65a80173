/*
 * Builds the grid with three nested reads: the products of the master, the document lines of each
 * product, and the texts of each line. The two inner statements are prepared once and run again
 * for each outer row, and each is closed before its next run. One Esc check is shared by the
 * loops, so a cancel noticed among the texts also ends the lines and the products.
 */
#include "purchases/viewer/variant_grid.h"

#include "common/fixed_text.h"
#include "kernel/text.h"
#include "platform/core/esc_check.h"
#include "platform/db/connection.h"

namespace nax::purchases::viewer {

bool loadVariants(const Decimal& master, const PurchaseKey& key, Decimal& total,
                  const std::function<bool(const VariantRow&)>& add) {
  total = Decimal(0);
  auto& variants = db::Default().stmt(
      "WVerCuadro:1",
      "SELECT P.Des_prod, P.Cod_prod, T.TalleCod, C.ColrAbrv, T.TalleDes, P.ColrCod FROM PRODUC P "
      "LEFT JOIN TALLES T ON T.TalleNro = P.TalleNro LEFT JOIN COLOR C ON C.ColrCod = P.ColrCod "
      "WHERE P.ProdMastCo = ? ORDER BY P.ProdMastCo, P.Cod_prod");
  auto& lines = db::Default().stmt(
      "WVerCuadro:2",
      "SELECT CDocuNroLi, CDocuCanti FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
      "AND Cod_prod = ? ORDER BY CDocuNroLi");
  auto& texts = db::Default().stmt(
      "WVerCuadro:3",
      "SELECT CLinTexto FROM CLTX WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi = ? "
      "ORDER BY CLinTNro");
  EscCheck esc;
  for (int rc = variants.exec(master); rc == db::kOk; rc = variants.next()) {
    VariantRow v;
    v.Des_prod = variants.s(0);
    v.Cod_prod = variants.d(1);
    v.TalleCod = variants.s(2);
    v.ColrAbrv = variants.s(3);
    v.TalleDes = variants.s(4);
    v.ColrCod = variants.num(5);
    std::string joined;
    for (int lrc = lines.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed, v.Cod_prod);
         lrc == db::kOk && !esc.cancelled(); lrc = lines.next()) {
      const int line = lines.num(0);
      const Decimal quantity = lines.d(1);
      // A product on two lines with quantities 3 and 2 ends with cant 5, and total grows by the
      // same 5.
      v.cant += quantity;
      for (int trc = texts.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed, line);
           trc == db::kOk && !esc.cancelled(); trc = texts.next()) {
        joined += std::string(trimBlanks(texts.text(0))) + " ";
        esc.afterRow();
      }
      texts.close();
      total += quantity;
      esc.afterRow();
    }
    lines.close();
    // The cut comes after joining, so the width limits the whole text of the variant and not each
    // piece.
    v.text = common::cutChars(joined, kVariantTextWidth);
    // add comes first so that a cancelled variant is still handed over. When add answers false
    // without a cancel, the function returns false.
    if (!add(v) || esc.cancelled()) break;
  }
  variants.close();
  return esc.cancelled();
}

}  // namespace nax::purchases::viewer
