/*
 * Writes test rows straight into the stock tables, one insert per call. The product and subfamily
 * rows are what readBehaviour joins; movements, inventories and counts are what the stock readers
 * work from. Movement keys come from the functions in order_keys.h, so computed keys follow its
 * replay order.
 */
#include "stock/testing/stock_fixture.h"

namespace nax::stock::testing {

void StockTest::subfamily(int family, int sub, const Behaviour& b) {
  run("INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, ComActua, VenActua, CstActua, LoteActua, PiezActua, "
      "SFamTipo, Com_imputa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      family, sub, b.stocked, b.bought, b.sold, b.costed, b.lots, b.pieces, b.type, b.purchaseAccount);
}

void StockTest::product(const ProductRow& p) {
  run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, ProdMult, ProdFactor, ProdMastCo, TalleNro) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      p.code, "PRODUCTO " + p.code.str(), p.family, p.subfamily, p.parent, p.factor, p.master, p.size);
}

void StockTest::movement(const Movement& m) {
  const int priority = movementPriority(m.system, m.type, m.quantity);
  const std::string key = m.key == "-" ? "" : m.key.empty() ? textOrderKey(m.date, priority, m.number, m.line) : m.key;
  run("INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, "
      "StkMLogCan, StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, "
      "StkMCUSPon, StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr, DCMV_COD_M, DMSK_ORDEN, DMSK_FEC_P) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, 0, 0, ?, ?, '', 0, '', 0, 0, ?)",
      m.system, m.type, m.number, m.account, m.line, m.depot, m.date, m.product, m.quantity, m.packages,
      m.currency, m.national, m.origin, m.dollars, key, numericOrderKey(priority, m.number, m.line), Date());
}

void StockTest::inventory(const Date& date, int depot) {
  run("INSERT INTO INVEFI (InvFFch, Cod_deposi) VALUES (?, ?)", date, depot);
}

// PGetUIFF looks in INVEFI alone, so PStkProd uses these counts only if inventory() wrote the same
// date for depot 0.
void StockTest::counted(const Date& date, int depot, const Decimal& product, const Decimal& quantity, int packages) {
  run("INSERT INTO INVFIS (InvFFch, Cod_deposi, Cod_prod, InvFCant, InvFBlts, InvFPondMN, InvFPondMC, InvFUComMN, "
      "InvFUComMC, InvFUComFc) VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, ?)",
      date, depot, product, quantity, packages, Date());
}

}  // namespace nax::stock::testing
