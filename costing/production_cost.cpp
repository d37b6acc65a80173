/*
 * Costs a production by exploding the product's formula one level, pricing each material and, when
 * `labour` is "S", adding the hours of the formula's activities. RProCost first settles the
 * formula revision, hands it to PCalcPr2 for the required quantities, then asks PGetCosZ for unit
 * costs and sums them in three currencies. The path in costingPath outlives a call, so a nested
 * call for a product still being costed returns -1 instead of recursing. A cancel request is
 * remembered and ends the row loops early, which leaves partial totals rather than an error.
 */
#include "costing/production_cost.h"

#include <algorithm>
#include <vector>

#include "common/account_currency.h"
#include "common/audit.h"
#include "common/currency.h"
#include "common/fixed_text.h"
#include "costing/labour_hour.h"
#include "costing/recipe_explosion.h"
#include "costing/unit_cost.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::costing {
namespace {

// The products being costed from their formula, outermost first. A
// material already on the path would cost itself without end.
std::vector<Decimal>& costingPath() {
  static std::vector<Decimal> path;
  return path;
}

// Keeps a product on the path for the lifetime of a scope. Push and pop pair up on every return,
// including the early one after a failed explosion; a product left behind would make every later
// costing of it return -1.
struct OnPath {
  explicit OnPath(const Decimal& p) { costingPath().push_back(p); }
  ~OnPath() { costingPath().pop_back(); }
};

}  // namespace

void RProCost(const Decimal& product, const Decimal& quantity, Date& formulaDate, Decimal& national,
              Decimal& origin, Decimal& dollars, const std::string& labour, const Date& costDate,
              const std::string& fallback) {
  const std::string fallbackCrit = fallback.empty() ? std::string(" ") : fallback;
  auto& path = costingPath();
  // The search has to come before the push, or the product would find itself and every call would
  // fail.
  if (std::find(path.begin(), path.end(), product) != path.end()) {
    national = origin = dollars = -1;
    return;
  }
  OnPath onPath(product);
  bool cancelled = false;
  auto escape = [&] {
    if (!cancelled && messages().cancelRequested()) cancelled = true;
    return cancelled;
  };

  Decimal account;
  int section = 0;
  auto& prod = db::Default().stmt("RProCost:1",
                                  "SELECT S.Com_imputa, S.ElabCod FROM PRODUC P LEFT JOIN SUBFAM S "
                                  "ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod WHERE P.Cod_prod = ?");
  if (prod.exec(product) == db::kOk) {
    account = prod.d(0);
    section = prod.num(1);
    escape();
  }
  prod.close();
  int currency = 1;
  common::PGetMone(account, currency);
  national = origin = dollars = 0;

  // The revision for the materials: the one asked for, else the one in
  // force at the cost date.
  if (!formulaDate.empty()) {
    // A requested date counts only if a revision starts exactly on it; otherwise it is cleared and
    // the search below picks one.
    auto& exact = db::Default().stmt(
        "RProCost:2", "SELECT PrPrInicio FROM PRPROM WHERE PrPrProd = ? AND PrPrTipo = ? AND PrPrInicio = ?");
    const bool exists = exact.exec(product, "X", formulaDate) == db::kOk;
    if (exists) escape();
    exact.close();
    if (!exists) formulaDate = Date();
  }
  auto& revisions = db::Default().stmt(
      "RProCost:3", "SELECT PrPrInicio FROM PRPROM WHERE PrPrProd = ? AND PrPrTipo = ? ORDER BY PrPrInicio");
  if (formulaDate.empty()) {
    // Rows come in ascending start date, so the last one not after `costDate` wins. With revisions
    // starting on days 1, 10 and 20 and a cost date of day 15, the loop keeps day 10 and breaks at
    // day 20.
    for (int rc = revisions.exec(product, "X"); rc == db::kOk; rc = revisions.next()) {
      if (revisions.date(0) > costDate) break;
      formulaDate = revisions.date(0);
      if (escape()) break;
    }
    revisions.close();
  }
  // Without a revision in force the conversions take the cost date, for
  // which rates exist.
  const Date rateDate = formulaDate.empty() ? costDate : formulaDate;

  nax::array exploded;
  int result = 0;
  // `formulaDate` may still be empty here, and PCalcPr2 then explodes the latest revision. "N"
  // stops at the first level: a material with a formula of its own stays one row and is priced as
  // a whole by PGetCosZ.
  PCalcPr2(product, quantity, formulaDate, exploded, result, "N", costDate);
  if (result < 0) {
    national = origin = dollars = -1;
    return;
  }

  // The materials needed, in ascending order of code.
  nax::array needed = nax::xarray(200, 3);
  int count = 0;
  for (int i = 1; i <= result; ++i) {
    // PCalcPr2 adds repeated materials into their first row and marks the others -1, so this test
    // drops the merged rows as well as those that need nothing.
    if (!(exploded.getDecimal(i, kExpRequired) > 0)) continue;
    ++count;
    nax::xassign(needed, count, exploded.getDecimal(i, kExpMaterial), exploded.getDecimal(i, kExpRequired),
                 exploded.getDate(i, kExpRevision));
  }
  nax::xsort(needed, 1, count);

  auto& exactRow = db::Default().stmt(
      "RProCost:4",
      "SELECT PrPrMPCrit, PrPrMPList, PrPrMPDto1, PrPrMPDto2, PrPrMPReca, PrPrInicio FROM PRMP "
      "WHERE PrPrProd = ? AND PrPrTipo = ? AND PrPrInicio = ? AND PrPrMatP = ?");
  auto& anyRow = db::Default().stmt(
      "RProCost:5",
      "SELECT PrPrMPCrit, PrPrMPList, PrPrMPDto1, PrPrMPDto2, PrPrMPReca, PrPrInicio FROM PRMP "
      "WHERE PrPrProd = ? AND PrPrTipo = ? AND PrPrMatP = ? ORDER BY PrPrInicio");
  for (int i = 1; i <= count; ++i) {
    const Decimal material = needed.getDecimal(i, 1), required = needed.getDecimal(i, 2);
    Date revision = needed.getDate(i, 3);
    std::string criterion;
    int list = 0;
    Decimal unitN, unitO, unitD, discount1, discount2, surcharge;
    auto take = [&](db::Statement& q) {
      criterion = q.s(0);
      list = q.num(1);
      discount1 = q.d(2);
      discount2 = q.d(3);
      surcharge = q.d(4);
      revision = q.date(5);
    };
    bool found = false;
    if (!revision.empty() && exactRow.exec(product, "X", revision, material) == db::kOk) {
      take(exactRow);
      found = true;
      escape();
    }
    exactRow.close();
    // Without an exact match the loop overwrites the terms at each row, so those of the latest
    // start date remain.
    if (!found) {
      revision = Date();
      for (int rc = anyRow.exec(product, "X", material); rc == db::kOk; rc = anyRow.next()) {
        take(anyRow);
        if (escape()) break;
      }
      anyRow.close();
    }
    if (trimBlanks(fallbackCrit) == "VREP" && criterion != "VREP") criterion = "VREP" + criterion;

    const std::string code = common::rightAligned(material.str(), 10);
    common::PAudit(666, "<GetCosZ: " + code + " " + revision.dmy2());
    PGetCosZ(material, criterion, list, costDate, unitN, unitO, unitD, labour, revision);
    // The percentages are added up, not compounded: a surcharge of 5 with discounts of 10 and 2
    // gives 1 + (5 - 10 - 2) / 100 = 0.93.
    if (discount1 > 0 || surcharge > 0) {
      const Decimal factor = Decimal(1) + (surcharge - discount1 - discount2) / 100;
      unitN *= factor;
      unitO *= factor;
      unitD *= factor;
    }
    common::PAudit(666,
                   ">GetCosZ: " + code + " " + revision.dmy2() + " " + common::rightAligned(unitN.round(0).str(), 10));
    // A material whose national unit cost is zero or negative adds nothing to any of the three
    // totals.
    if (unitN > 0) {
      national += unitN * required;
      dollars += unitD * required;
      Decimal inOrigin;
      // Origin currency 1 is the national one and 2 the dollar, so both reuse a figure already at
      // hand; only other currencies need a rate.
      if (currency == 1)
        inOrigin = unitN;
      else if (currency == 2)
        inOrigin = unitD;
      else
        common::PXchange(unitN, 1, currency, rateDate, "<", inOrigin);
      origin += inOrigin * required;
    }
    if (cancelled) break;
  }

  // A cancel stops each loop after the row in hand, not the computation:
  // the labour still counts with what its reads reach.
  if (labour != "S") return;
  // Labour has its own revision: the last one read, whatever the cost date, so it can differ from
  // the one used for the materials.
  Date labourRevision;
  for (int rc = revisions.exec(product, "X"); rc == db::kOk; rc = revisions.next()) {
    labourRevision = revisions.date(0);
    if (escape()) break;
  }
  revisions.close();
  auto& work = db::Default().stmt(
      "RProCost:6",
      "SELECT Z.PrPrHabRef, Z.PrPrHabCan, Z.PrPrHabPct, A.ActiHs, A.ActiMin, A.ActiSeg, A.Cod_cargo FROM ZHORAS Z "
      "JOIN ACTIVI A ON A.ActiCod = Z.ActiCod WHERE Z.PrPrProd = ? AND Z.PrPrTipo = ? AND Z.PrPrInicio = ? "
      "ORDER BY Z.ActiCod");
  for (int rc = work.exec(product, "X", labourRevision); rc == db::kOk; rc = work.next()) {
    const Decimal ref = work.d(0), times = work.d(1), pct = work.d(2);
    // With a reference the activity scales with the quantity: 500 units, a reference of 100 and 2
    // times give 10 performances. Without one, `times` is a fixed count for the whole production.
    const Decimal performances = ref > 0 ? quantity * times / ref : times;
    // Seconds are carried into minutes and minutes into hours: 10 performances of 15 min 30 s give
    // (300 / 60 + 150) / 60, about 2.58 hours.
    const Decimal hours =
        ((performances * work.d(5)) / 60 + performances * work.d(4)) / 60 + performances * work.d(3);
    Decimal hourValue;
    PValHora(section, work.num(6), hourValue);
    if (hourValue > 0) {
      // The percentage is an addition to the hourly value: 200 with 10 percent becomes 220. It is
      // applied before the conversions so that all three currencies carry it.
      hourValue = hourValue * (Decimal(100) + pct) / 100;
      Decimal inDollars, inOrigin;
      common::PXchange(hourValue, 1, 2, rateDate, ">", inDollars);
      common::PXchange(hourValue, 1, currency, rateDate, ">", inOrigin);
      national += hourValue * hours;
      origin += inOrigin * hours;
      dollars += inDollars * hours;
    }
    if (escape()) break;
  }
  work.close();
}

}  // namespace nax::costing
