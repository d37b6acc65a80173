// Test support for the costing: the stock fixture's products, movements
// and inventories, plus the averages a running-average writer stores, the
// costs of an inventory count, dollar rates, replacement values, formulas
// and payroll, each in one line of a test.
#pragma once

#include <set>
#include <string>

#include "stock/testing/stock_fixture.h"

namespace nax::costing::testing {

using stock::testing::Movement;
using stock::testing::ProductRow;

inline Date d(int y, int m, int day) { return Date::ymd(y, m, day); }

class CostingTest : public stock::testing::StockTest {
 protected:
  // A movement carrying the averages after it (national, origin, dollars).
  void averaged(const Movement& m, const Decimal& avgN, const Decimal& avgO, const Decimal& avgD) {
    movement(m);
    run("UPDATE STKMOV SET StkMCMNPon = ?, StkMCMOPon = ?, StkMCUSPon = ? WHERE SisCod = ? AND StkMTipo = ? AND "
        "StkMNro = ? AND StkMCuen = ? AND StkMLin = ? AND Cod_deposi = ?",
        avgN, avgO, avgD, m.system, m.type, m.number, m.account, m.line, m.depot);
  }
  // A count with its averages and last purchase (national, dollars).
  void countedAt(const Date& date, int depot, const Decimal& product, const Decimal& quantity, int packages,
                 const Decimal& pondN, const Decimal& pondD, const Decimal& ucomN, const Decimal& ucomD,
                 const Date& ucomDate) {
    run("INSERT INTO INVFIS (InvFFch, Cod_deposi, Cod_prod, InvFCant, InvFBlts, InvFPondMN, InvFPondMC, InvFUComMN, "
        "InvFUComMC, InvFUComFc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        date, depot, product, quantity, packages, pondN, pondD, ucomN, ucomD, ucomDate);
  }
  void dollarRate(const Date& date, const Decimal& rate) {
    ensureDollar();
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (2, ?, ?, 0, 0)", date,
        rate);
  }
  // Product `code` in subfamily 10/`currency`, whose purchase account's
  // group keeps `currency`: the product's origin currency. The subfamily
  // comes with the first product of that currency.
  void productOfOrigin(const Decimal& code, int currency) {
    if (originSubfamilies_.insert(currency).second) subfamily(10, currency, {.purchaseAccount = accountIn(currency)});
    product({.code = code, .family = 10, .subfamily = currency});
  }
  // A purchase account whose group keeps `currency`.
  Decimal accountIn(int currency) {
    const Decimal account = Decimal(21000 + currency);
    run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda) VALUES (?, 'COMPRAS', ?)", 500 + currency, currency);
    run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, ?)", account, 500 + currency);
    return account;
  }
  void preferences(const std::string& criterion, const std::string& source) {
    run("DELETE FROM SPRF");
    run("INSERT INTO SPRF (SPrfCod, PrefCriter, SPrfAbrDsc, SPrfAsient) VALUES (0, ?, ?, 'D')", criterion, source);
  }
  void replacement(const Decimal& product, const Date& from, int currency, const Decimal& amount) {
    run("INSERT INTO VREPO (Cod_prod, VRepoFech, VRepoMone, VRepoImpo) VALUES (?, ?, ?, ?)", product, from, currency,
        amount);
  }
  void revision(const Decimal& product, const Date& start) {
    run("INSERT INTO PRPROM (PrPrProd, PrPrTipo, PrPrInicio) VALUES (?, 'X', ?)", product, start);
  }
  struct Material {
    Decimal ref, qty;
    std::string criterion = "UCOM";
    Date revision;
    Decimal dto1, dto2, surcharge;
    int list = 0;
  };
  void material(const Decimal& product, const Date& start, const Decimal& code, const Material& m) {
    run("INSERT INTO PRMP (PrPrProd, PrPrTipo, PrPrInicio, PrPrMatP, PrPrMPRef, PrPrMPCant, PrMPRevisi, PrPrMPCrit, "
        "PrPrMPList, PrPrMPDto1, PrPrMPDto2, PrPrMPReca) VALUES (?, 'X', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        product, start, code, m.ref, m.qty, m.revision, m.criterion, m.list, m.dto1, m.dto2, m.surcharge);
  }
  // A purchase of `qty` at `cost` (national = dollars) on `date`.
  void bought(const Decimal& product, const Date& date, int number, const Decimal& qty, const Decimal& cost) {
    movement({.number = number, .date = date, .product = product, .quantity = qty, .national = cost,
              .dollars = cost, .origin = cost});
  }

 private:
  void ensureDollar() {
    if (haveDollar_) return;
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo, MonEquDGI, ListaPreRe) VALUES (2, 'DOLAR', 'U$S', "
        "'USD', 0)");
    haveDollar_ = true;
  }
  bool haveDollar_ = false;
 private:
  std::set<int> originSubfamilies_;
};

}  // namespace nax::costing::testing
