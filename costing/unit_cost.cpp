/*
 * Works out a product's unit cost as national, origin and dollar amounts, by the rule that a text
 * criterion names. The replacement-value branch either answers itself or rewrites the criterion
 * and falls through to the tests below it, so the order of the tests matters. A criterion that
 * matches no test leaves all three costs at zero.
 */
#include "costing/unit_cost.h"

#include "common/currency.h"
#include "costing/movement_costs.h"
#include "costing/production_cost.h"
#include "kernel/text.h"
#include "platform/db/connection.h"
#include "prices/price_resolution.h"

namespace nax::costing {
namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void PGetCosZ(const Decimal& product, const std::string& criterion, int priceList, const Date& date,
              Decimal& national, Decimal& origin, Decimal& dollars, const std::string& labour,
              const Date& formulaDate) {
  national = origin = dollars = 0;
  std::string crit = trimBlanks(criterion);
  std::string fallback;
  // Only a trimmed length of exactly eight is split: "VREPUCOM" becomes "VREP" with fallback
  // "UCOM". Other lengths stay whole and match by prefix.
  if (crit.size() == 8) {
    fallback = crit.substr(4);
    crit = crit.substr(0, 4);
  }
  if (startsWith(crit, "FIFO")) {
    PGetCosFifo(product, date, national, origin, dollars);
    return;
  }
  const int currency = originCurrency(product);

  if (startsWith(crit, "VREP")) {
    Decimal amount;
    int amountCurrency = 0;
    bool found = false;
    auto& q = db::Default().stmt("PGetCosZ:1",
                                 "SELECT VRepoFech, VRepoMone, VRepoImpo FROM VREPO WHERE Cod_prod = ? "
                                 "ORDER BY VRepoFech");
    for (int rc = q.exec(product); rc == db::kOk; rc = q.next()) {
      // Rows come in ascending date, so the last one kept is the value in force: with 10 from 1
      // March and 12 from 1 May, 15 April gives 10.
      if (q.date(0) > date) break;
      found = true;
      amountCurrency = q.num(1);
      amount = q.d(2);
    }
    q.close();
    if (amount > 0) {
      common::PXchange(amount, amountCurrency, 1, date, "<", national);
      common::PXchange(amount, amountCurrency, currency, date, "<", origin);
      common::PXchange(amount, amountCurrency, 2, date, "<", dollars);
      return;
    }
    // Zero here means a recorded zero or no row yet; a negative amount skips both branches and
    // returns zeros.
    if (amount.isZero() && !fallback.empty()) {
      // A replacement value falling back on itself has nothing more to give.
      if (startsWith(fallback, "VREP")) return;
      crit = fallback;
    } else if (amount.isZero() && found && amountCurrency > 0) {
      crit = "UCOM";
    } else {
      return;
    }
    // The FIFO test above ran before the fallback was put in place, so "VREPFIFO" needs this one.
    if (startsWith(crit, "FIFO")) {
      PGetCosFifo(product, date, national, origin, dollars);
      return;
    }
  }

  if (startsWith(crit, "POND") || startsWith(crit, "HIST") || startsWith(crit, "UCOM") ||
      startsWith(crit, "URUT")) {
    PGetCosY(product, crit, date, national, origin, dollars, "XXX", Date());
    return;
  }
  if (startsWith(crit, "PREC")) {
    // The list's price asked in each currency needed; each lookup converts
    // at the rate of the cost date itself.
    auto price = [&](int wanted) {
      Decimal p;
      int asked = wanted;
      prices::PGetPriz(priceList, product, asked, date, "FCDO", date, Decimal(0), p);
      return p;
    };
    national = price(1);
    origin = currency != 1 ? price(currency) : national;
    // Origin must be set first, since dollars may copy it.
    dollars = currency != 2 ? price(2) : origin;
    return;
  }
  if (startsWith(crit, "PROD")) {
    Date revision = formulaDate;
    // The second half is handed on here, not dispatched.
    RProCost(product, Decimal(1), revision, national, origin, dollars, labour, date,
             fallback.empty() ? std::string(" ") : fallback);
    return;
  }
}

}  // namespace nax::costing
