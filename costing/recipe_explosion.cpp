/*
 * Turns a formula into a flat table of materials with required quantities, in passes over rows
 * numbered from 1. The first pass reads the product's own materials; with `detail` "S" the table
 * then grows while it is being walked, which expands the tree level by level. After the loop
 * checks, quantities are scaled from parent to child and repeated materials are merged into one
 * row. `from` and `expanded` run parallel to the rows and must grow with them. A caller has to
 * test `result` before reading `rows`, which may be partly filled on failure.
 */
#include "costing/recipe_explosion.h"

#include <vector>

#include "common/audit.h"
#include "common/fixed_text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::costing {
void PCalcPr2(const Decimal& product, const Decimal& quantity, const Date& formulaDate, nax::array& rows,
              int& result, const std::string& detail, const Date& costDate) {
  (void)costDate;
  result = 0;
  rows = nax::xarray(200, 8);
  int count = 0;
  bool cancelled = false;
  auto escape = [&] {
    if (!cancelled && messages().cancelRequested()) cancelled = true;
    return cancelled;
  };

  auto& exact = db::Default().stmt(
      "PCalcPr2:1", "SELECT PrPrInicio FROM PRPROM WHERE PrPrProd = ? AND PrPrTipo = ? AND PrPrInicio = ?");
  auto& all = db::Default().stmt(
      "PCalcPr2:2", "SELECT PrPrInicio FROM PRPROM WHERE PrPrProd = ? AND PrPrTipo = ? ORDER BY PrPrInicio");
  // The revision of `code` starting on `date`, else its latest; empty
  // when it has none.
  auto revisionOf = [&](const Decimal& code, const Date& date) {
    Date chosen;
    if (!date.empty()) {
      if (exact.exec(code, "X", date) == db::kOk) chosen = exact.date(0);
      exact.close();
      if (!chosen.empty()) {
        escape();
        return chosen;
      }
    }
    // The ascending order makes the last row read the latest revision; a cancel can leave an
    // earlier one.
    for (int rc = all.exec(code, "X"); rc == db::kOk; rc = all.next()) {
      chosen = all.date(0);
      if (escape()) break;
    }
    all.close();
    return chosen;
  };

  const Date revision = revisionOf(product, formulaDate);
  if (revision.empty()) {
    result = -4;
    return;
  }
  common::PAudit(0, "CalcPr2 " + common::rightAligned(product.str(), 15) + " " + formulaDate.dmy2());

  auto& mats = db::Default().stmt("PCalcPr2:3",
                                  "SELECT PrPrMatP, PrPrMPRef, PrPrMPCant, PrMPRevisi, PrPrMPCrit FROM PRMP "
                                  "WHERE PrPrProd = ? AND PrPrTipo = ? AND PrPrInicio = ? ORDER BY PrPrMatP");
  // from[i]: the row that row i was expanded from (0 for the first level).
  std::vector<int> from(1, 0);
  // Both vectors start with one dummy element so that index i matches row i.
  std::vector<bool> expanded(1, false);
  auto append = [&](const Decimal& parent, const Date& start, int source) {
    int added = 0;
    for (int rc = mats.exec(parent, "X", start); rc == db::kOk; rc = mats.next()) {
      ++count;
      ++added;
      // Required and expanded quantities start at 0 and are filled by the scaling pass. A cancel
      // skips that pass, and the rows then keep 0.
      nax::xassign(rows, count, mats.d(0), parent, mats.d(1), mats.d(2), Decimal(0), Decimal(0), mats.date(3),
                   mats.s(4));
      from.push_back(source);
      expanded.push_back(false);
      if (escape()) break;
    }
    mats.close();
    return added;
  };
  append(product, revision, 0);

  if (detail == "S") {
    // `count` is read again on each turn, so rows appended here are visited too. Children land
    // behind their source, hence from[i] < i, which the scaling pass relies on.
    for (int i = 1; i <= count && !cancelled; ++i) {
      const Decimal material = rows.getDecimal(i, kExpMaterial);
      // The product itself has no row, so the ancestor walk below could not find it.
      if (material == product) {
        result = -1;
        return;
      }
      // A material among its own ancestors would be expanded for ever.
      for (int a = from[i]; a != 0; a = from[a]) {
        if (rows.getDecimal(a, kExpMaterial) == material) {
          result = -2;
          return;
        }
      }
      Date own = rows.getDate(i, kExpRevision);
      if (own.empty()) own = revisionOf(material, Date());
      // A revision without materials adds no rows, and the material then stays a leaf that is
      // itself required.
      if (!own.empty() && append(material, own, i) > 0) expanded[i] = true;
      escape();
    }
  }

  // Two rows clash when each one's material is the other's parent. Starting at k = j also catches
  // a row whose material is its own parent. This check runs without detail as well.
  for (int j = 1; j <= count && !cancelled; ++j)
    for (int k = j; k <= count; ++k)
      if (rows.getDecimal(k, kExpParent) == rows.getDecimal(j, kExpMaterial) &&
          rows.getDecimal(k, kExpMaterial) == rows.getDecimal(j, kExpParent)) {
        result = -2;
        return;
      }

  // Each row scaled by the quantity asked (first level) or by the required
  // quantity of the row it was expanded from; an expanded row keeps its
  // quantity in column 6 and needs nothing itself.
  std::vector<Decimal> required(static_cast<size_t>(count) + 1);
  for (int i = 1; i <= count && !cancelled; ++i) {
    const Decimal base = from[i] == 0 ? quantity : required[static_cast<size_t>(from[i])];
    const Decimal ref = rows.getDecimal(i, kExpReference), qty = rows.getDecimal(i, kExpQuantity);
    // For 500 units, a row of 20 per reference 100 needs 500 * 20 / 100 = 100; a child of 5 per
    // reference 50 then needs 100 * 5 / 50 = 10. A row without a positive reference needs its
    // quantity as it stands, whatever is produced.
    required[static_cast<size_t>(i)] = ref > 0 ? base * qty / ref : qty;
    if (expanded[i]) {
      nax::xset(rows, i, kExpExpanded, required[static_cast<size_t>(i)]);
      nax::xset(rows, i, kExpRequired, Decimal(0));
    } else {
      nax::xset(rows, i, kExpRequired, required[static_cast<size_t>(i)]);
    }
  }

  for (int i = 1; i <= count && !cancelled; ++i) {
    if (!(rows.getDecimal(i, kExpRequired) > 0)) continue;
    const Decimal material = rows.getDecimal(i, kExpMaterial);
    // The first row with a need collects the later ones of the same material: 30 and 12 become 42
    // and -1. The -1 makes the outer loop skip the merged row, so nothing is added twice.
    for (int k = i + 1; k <= count; ++k) {
      if (rows.getDecimal(k, kExpMaterial) != material) continue;
      const Decimal later = rows.getDecimal(k, kExpRequired);
      nax::xset(rows, i, kExpRequired, rows.getDecimal(i, kExpRequired) + later);
      nax::xset(rows, k, kExpRequired, Decimal(-1));
    }
  }
  // The count includes expanded rows (required 0) and merged rows (-1), so callers have to filter
  // on a positive required quantity.
  result = count;
}

}  // namespace nax::costing
