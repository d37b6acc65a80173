// The yearly flows read each product's movements of the window once, in
// order-key order: a movement's month is the date its key begins with,
// which for a note or an intake is the date of the document it refers to.
#include "products/statistics/yearly_flows.h"

#include <array>
#include <cstdio>

#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "stock/order_keys.h"
#include "stock/pending_orders.h"
#include "stock/stock_readers.h"

namespace nax::products::statistics {

namespace {

const char* const kMonthLetters[] = {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN",
                                     "JUL", "AGO", "SET", "OCT", "NOV", "DIC"};

// The upper bound of the movement reads: every key of the day sorts below
// its eight digits followed by "Z" (a blank or a digit follows the date).
std::string upperBound(const Date& day) { return stock::dateDigits(day) + "Z"; }

// The row of a key among month ends given as eight digits: the first end
// on or after the key's date, else the row after the last end.
template <size_t N>
int monthRow(const std::string& key, const std::array<std::string, N>& ends) {
  const std::string day = key.substr(0, 8);
  for (size_t k = 0; k < N; ++k)
    if (day <= ends[k]) return static_cast<int>(k) + 1;
  return static_cast<int>(N) + 1;
}

// The month's quantity-weighted average purchase cost after one more
// purchase movement: a movement that brings the month to 0 or below
// starts the average again from its own cost.
Decimal weighted(const Decimal& average, const Decimal& before, const Decimal& quantity, const Decimal& cost) {
  const Decimal after = before + quantity;
  if (after > Decimal(0)) return (average * before + quantity * cost) / after;
  return cost;
}

}  // namespace

std::string flowMonthLabel(const Date& date) {
  char year[8];
  std::snprintf(year, sizeof year, "%5d", date.year());
  return std::string(kMonthLetters[date.month() - 1]) + year;
}

std::string flowCodeText(const Decimal& product) {
  std::string digits = product.round(0).str();
  if (digits.size() < 12) digits.insert(0, 12 - digits.size(), ' ');
  const size_t n = digits.size();
  return digits.substr(0, n - 6) + " " + digits.substr(n - 6, 3) + " " + digits.substr(n - 3);
}

void PProdStk2(const Decimal& product, Decimal& stock, Decimal& pending) {
  const Date today = Clock::today();
  Date inventory;
  stock::PGetUIFF(0, today, inventory);
  int packages = 0;
  Date lastDate;
  Decimal lastQuantity, lastNational, lastDollars;
  stock::PStkProdG(today, inventory, product, stock, packages, lastDate, lastQuantity, lastNational, lastDollars,
                   " ");
  Decimal sum;
  stock::PGetPendOrd(product, sum);
  pending = sum;
}

void PAnioProd(const Decimal& product, Date& lastPurchaseDate, Decimal& lastPurchaseQuantity, Decimal& pending,
               Decimal& stock, nax::array& flow) {
  const Date today = Clock::today();
  const Date e12 = today.addDays(-today.day());
  const Date start = e12.addMonths(-12).monthEnd().addDays(1);
  std::array<Date, 12> ends;
  ends[0] = start.monthEnd();
  for (int k = 1; k < 11; ++k) ends[k] = ends[k - 1].addDays(1).monthEnd();
  ends[11] = e12;
  std::array<std::string, 12> endDigits;
  for (int k = 0; k < 12; ++k) endDigits[k] = stock::dateDigits(ends[k]);

  const Decimal zero;
  for (int k = 1; k <= kFlowMonths; ++k) {
    const Date& month = k == kFlowMonths ? today : ends[k - 1];
    nax::xassign(flow, k, zero, zero, zero, zero, flowMonthLabel(month), month.year(), month.month());
  }
  nax::xassign(flow, kFlowSummaryRow, zero, zero, zero, zero, std::string(), 0, 0);

  Decimal national, dollars, salesSince;
  auto& m = db::Default().stmt("P00632",
                               "SELECT StkmOrden, SisCod, StkMLogCan, StkMCMNUCo, StkMCUSUCo, StkMFech FROM STKMOV "
                               "WHERE Cod_prod = ? AND StkmOrden >= ? AND StkmOrden <= ? ORDER BY StkmOrden");
  for (int rc = m.exec(product, stock::dateDigits(start), upperBound(today)); rc == db::kOk; rc = m.next()) {
    const std::string system = m.s(1);
    if (system == "COM" || system == "VEN") {
      const int r = monthRow(m.text(0), endDigits);
      const Decimal q = m.d(2);
      if (system == "COM") {
        const Decimal before = flow.getDecimal(r, 1);
        national = weighted(flow.getDecimal(r, 3), before, q, m.d(3));
        dollars = weighted(flow.getDecimal(r, 4), before, q, m.d(4));
        if (q > zero) {
          lastPurchaseDate = m.date(5);
          lastPurchaseQuantity = q;
          salesSince = zero;
        }
        for (int row : {r, kFlowSummaryRow}) {
          nax::xset(flow, row, 3, national);
          nax::xset(flow, row, 4, dollars);
        }
        nax::xaddto(flow, r, 1, q);
      } else {
        nax::xaddto(flow, r, 2, q);
        salesSince += q;
      }
    }
    if (messages().cancelRequested()) break;
  }
  m.close();

  // No purchase in the window, or one that left no national cost: the
  // product's stored last purchase stands in.
  if (national.isZero()) {
    auto& p = db::Default().stmt("P00633",
                                 "SELECT Ucomn_prod, Ucodo_prod, ProdUCOMFe, UCOMCant FROM PRODUC WHERE Cod_prod = ?");
    if (p.exec(product) == db::kOk) {
      nax::xset(flow, kFlowSummaryRow, 3, p.d(0));
      nax::xset(flow, kFlowSummaryRow, 4, p.d(1));
      if (lastPurchaseDate.empty()) {
        lastPurchaseDate = p.date(2);
        lastPurchaseQuantity = p.d(3);
      }
    }
    p.close();
  }
  PProdStk2(product, stock, pending);
  nax::xset(flow, kFlowSummaryRow, 2, salesSince);
}

void masterFlowWindow(const Date& today, Date& first, Date& last) {
  last = today.addDays(-today.day());
  first = last.addMonths(-12).monthEnd().addDays(1);
}

void PAnioMast(const Decimal& masterProduct, int subfamily, nax::array& flow) {
  if (masterProduct.isZero()) return;
  Date first, last;
  masterFlowWindow(Clock::today(), first, last);
  std::array<std::string, 11> endDigits;
  Date end = first.monthEnd();
  for (int k = 0; k < 11; ++k) {
    endDigits[k] = stock::dateDigits(end);
    end = end.addDays(1).monthEnd();
  }
  const Decimal zero;
  for (int k = 1; k <= kMasterMonths; ++k) nax::xassign(flow, k, zero, zero, zero, zero, std::string());

  std::vector<Decimal> variants;
  auto& p = db::Default().stmt("P00622",
                               "SELECT Cod_prod FROM PRODUC WHERE ProdMastCo = ? AND SFamCod = ? ORDER BY Cod_prod");
  for (int rc = p.exec(masterProduct, subfamily); rc == db::kOk; rc = p.next()) variants.push_back(p.d(0));
  p.close();

  auto& m = db::Default().stmt("P00623",
                               "SELECT StkmOrden, SisCod, StkMLogCan, StkMCMNUCo, StkMCUSUCo FROM STKMOV "
                               "WHERE Cod_prod = ? AND StkmOrden >= ? AND StkmOrden <= ? ORDER BY StkmOrden");
  const std::string low = stock::dateDigits(first), high = upperBound(last);
  bool stopped = false;
  for (const Decimal& variant : variants) {
    for (int rc = m.exec(variant, low, high); rc == db::kOk; rc = m.next()) {
      const std::string system = m.s(1);
      if (system == "COM" || system == "VEN") {
        const std::string key = m.text(0);
        const int r = monthRow(key, endDigits);
        if (flow.getText(r, 5).empty()) {
          const Date day = Date::ymd(std::stoi(key.substr(0, 4)), std::stoi(key.substr(4, 2)),
                                     std::stoi(key.substr(6, 2)));
          nax::xset(flow, r, 5, flowMonthLabel(day));
        }
        const Decimal q = m.d(2);
        if (system == "COM") {
          const Decimal before = flow.getDecimal(r, 1);
          nax::xset(flow, r, 3, weighted(flow.getDecimal(r, 3), before, q, m.d(3)));
          nax::xset(flow, r, 4, weighted(flow.getDecimal(r, 4), before, q, m.d(4)));
          nax::xset(flow, r, 1, before + q);
        } else {
          nax::xaddto(flow, r, 2, q);
        }
      }
      if ((stopped = messages().cancelRequested())) break;
    }
    m.close();
    if (stopped || messages().cancelRequested()) break;
  }
}

}  // namespace nax::products::statistics
