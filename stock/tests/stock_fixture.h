// Test support for the stock subsystem: products with their subfamily's
// stock behaviour, movements as the writers store them, physical
// inventories and lot rows, each in one line of a test.
#pragma once

#include <string>

#include "platform/testing/db_fixture.h"
#include "stock/order_keys.h"

namespace nax::stock::testing {

struct Behaviour {
  std::string stocked = "S", bought = "S", sold = "S", costed = "S";
  std::string lots = "N", pieces = "N", type;
  Decimal purchaseAccount;
};

struct ProductRow {
  Decimal code;
  int family = 10, subfamily = 1;
  Decimal parent, factor;
  Decimal master;
  int size = 0;
};

// One movement as a writer stores it; the keys follow from date, system,
// type, quantity, number and line unless given.
struct Movement {
  std::string system = "COM";
  std::string type = "FCOM   ";
  int number = 1, account = 77, line = 1, depot = 1;
  Date date;
  Decimal product;
  Decimal quantity;
  int packages = 0;
  int currency = 1;
  Decimal national, dollars, origin;
  std::string key;  // "" computes it; "-" stores a blank key
};

class StockTest : public nax::testing::DbTest {
 protected:
  void subfamily(int family, int sub, const Behaviour& b = {}) {
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, ComActua, VenActua, CstActua, LoteActua, PiezActua, "
        "SFamTipo, Com_imputa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        family, sub, b.stocked, b.bought, b.sold, b.costed, b.lots, b.pieces, b.type, b.purchaseAccount);
  }
  void product(const ProductRow& p) {
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, ProdMult, ProdFactor, ProdMastCo, TalleNro) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        p.code, "PRODUCTO " + p.code.str(), p.family, p.subfamily, p.parent, p.factor, p.master, p.size);
  }
  void movement(const Movement& m) {
    const int priority = movementPriority(m.system, m.type, m.quantity);
    const std::string key = m.key == "-" ? "" : m.key.empty() ? textOrderKey(m.date, priority, m.number, m.line) : m.key;
    run("INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, "
        "StkMLogCan, StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, "
        "StkMCUSPon, StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr, DCMV_COD_M, DMSK_ORDEN, DMSK_FEC_P) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, 0, 0, ?, ?, '', 0, '', 0, 0, ?)",
        m.system, m.type, m.number, m.account, m.line, m.depot, m.date, m.product, m.quantity, m.packages,
        m.currency, m.national, m.origin, m.dollars, key, numericOrderKey(priority, m.number, m.line), Date());
  }
  void inventory(const Date& date, int depot = 0) {
    run("INSERT INTO INVEFI (InvFFch, Cod_deposi) VALUES (?, ?)", date, depot);
  }
  void counted(const Date& date, int depot, const Decimal& product, const Decimal& quantity, int packages = 0) {
    run("INSERT INTO INVFIS (InvFFch, Cod_deposi, Cod_prod, InvFCant, InvFBlts, InvFPondMN, InvFPondMC, InvFUComMN, "
        "InvFUComMC, InvFUComFc) VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, ?)",
        date, depot, product, quantity, packages, Date());
  }
};

}  // namespace nax::stock::testing
