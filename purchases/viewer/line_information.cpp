/*
 * Collects what the line report prints about one purchase line into a single PurchaseLineInfo. One
 * joined query fills the raw fields; pure helpers then turn them into texts, unit cost and
 * national reference, and four readers add the movement, texts, deliveries and lots. The readers
 * take their keys and conditions from fields the first query set, so they must run after it.
 * Statements come from the default connection under fixed names, and each is closed once its rows
 * are copied. A line that is not found ends the work early, with `found` still false.
 */
#include "purchases/viewer/line_information.h"

#include "catalog/product_lookups.h"
#include "common/currency.h"
#include "common/fixed_text.h"
#include "costing/stock_replays.h"
#include "platform/db/connection.h"
#include "purchases/confirm/purchase_conventions.h"
#include "purchases/output/markup.h"

namespace nax::purchases::viewer {

namespace {

// Rows of this product stand for withdrawn movements and lots.
const Decimal kWithdrawn = Decimal(-8);

// Takes the first movement stored for the line in its deposit, leaving out withdrawn ones. With no
// logged quantity, or no matching row, info.movement stays empty.
void readMovement(PurchaseLineInfo& info) {
  if (info.CLogCantid <= Decimal(0)) return;
  auto& m = db::Default().stmt(
      "PCMasInf:2",
      "SELECT Cod_prod, StkMLogCan, StkMCMNPon, StkMCMOPon, StkMCUSPon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, "
      "StkmOrden, StkMFech FROM STKMOV WHERE SisCod = 'COM' AND StkMTipo = ? AND StkMNro = ? AND StkMCuen = ? "
      "AND StkMLin = ? AND Cod_deposi = ? AND Cod_prod <> ?");
  if (m.exec(info.key.CDocuTip, info.key.CDocuNro, info.key.Nro_acreed, info.CDocuNroLi, info.Cod_deposi,
             kWithdrawn) == db::kOk) {
    LineMovement mv;
    mv.product = m.d(0);
    // The sign is dropped, so an outgoing movement of -3 prints as 3.
    mv.quantity = m.d(1).abs();
    ActiveCosts stored;
    stored.averageNational = m.d(2);
    stored.averageOrigin = m.d(3);
    stored.averageDollars = m.d(4);
    stored.lastNational = m.d(5);
    stored.lastOrigin = m.d(6);
    stored.lastDollars = m.d(7);
    const std::string orderKey = m.s(8);
    const Date date = m.date(9);
    // The row is copied out before the close, because activeCosts below may start a costing replay
    // and the reads need the statement open.
    m.close();
    mv.costs = activeCosts(stored, date, orderKey, mv.product, mv.recomputed);
    // The query does not filter on the line's product, so a movement of another one is still
    // found. It is flagged, and its description is looked up because the line's own would mislead.
    info.movementOfOtherProduct = mv.product != info.Cod_prod;
    if (info.movementOfOtherProduct) {
      // Starts as 40 blanks so that the description stays blank when the lookup finds no product.
      std::string description(40, ' ');
      catalog::PGetDePr(mv.product, description);
      mv.description = common::fixedWidth(description, 40);
    }
    info.movement = mv;
    return;
  }
  m.close();
}

void readTexts(PurchaseLineInfo& info) {
  auto& t = db::Default().stmt("PCMasInf:3",
                               "SELECT CLinTexto FROM CLTX WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? "
                               "AND CDocuNroLi = ? ORDER BY CLinTNro");
  for (int rc = t.exec(info.key.CDocuTip, info.key.CDocuNro, info.key.Nro_acreed, info.CDocuNroLi); rc == db::kOk;
       rc = t.next())
    info.texts.push_back(t.s(0));
  t.close();
}

// The order by date, then associated document and line, keeps deliveries of the same day in a
// stable sequence.
void readDeliveries(PurchaseLineInfo& info) {
  auto& e = db::Default().stmt(
      "PCMasInf:4",
      "SELECT CEntrAsoTi, CEntrAsoNr, CEntrFecha, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrStatu FROM CENTRELE "
      "WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi = ? "
      "ORDER BY CEntrFecha, CEntrAsoTi, CEntrAsoNr, CEntrAsoLi");
  for (int rc = e.exec(info.key.CDocuTip, info.key.CDocuNro, info.key.Nro_acreed, info.CDocuNroLi); rc == db::kOk;
       rc = e.next())
    info.deliveries.push_back({e.s(0), e.num(1), e.date(2), e.d(3), e.d(4), e.d(5), e.s(6)});
  e.close();
}

// Relies on lotsKept, which the caller sets from the subfamily; when it is false no query runs and
// the list stays empty.
void readLots(PurchaseLineInfo& info) {
  if (!info.lotsKept) return;
  auto& l = db::Default().stmt(
      "PCMasInf:5",
      "SELECT LoteCod, StkLCant, StkLBlts, PallNro FROM STKLOT WHERE SisCod = 'COM' AND StkMTipo = ? "
      "AND StkMNro = ? AND StkMCuen = ? AND StkMLin = ? AND Cod_deposi = ? AND LoteProd <> ? "
      "ORDER BY LoteCod, PallNro");
  for (int rc = l.exec(info.key.CDocuTip, info.key.CDocuNro, info.key.Nro_acreed, info.CDocuNroLi,
                       info.Cod_deposi, kWithdrawn);
       rc == db::kOk; rc = l.next())
    info.lots.push_back({l.s(0), l.d(1), l.num(2), l.num(3)});
  l.close();
}

}  // namespace

std::string documentStatusText(int status) {
  switch (status) {
    case -1: return "BORRADOR";
    case 0: return "CONFIRMADA";
    case 1: return "EN CURSO";
    case 2: return "COMPLETADA";
  }
  return "DESCONOCIDO";
}

std::string lineStateText(int flag) {
  switch (flag) {
    case -1: return "-1 en borrador o NO es ORDC";
    case 0: return "0 activo en ORDC únicamente";
    case 1: return "1 inactivo en ORDC únicamente";
    case 2: return "2 cumplido en ORDC únicamente";
  }
  return "";
}

// With type ORDC and number 1 the text ends in the type padded to 7 characters and the number
// right-aligned in 8. Without an order number it stops after "de la ORDEN ". Blank and unknown
// modes fall to the product.
std::string marginModeText(const std::string& mode, const std::string& orderType, int orderNumber) {
  if (mode == "O") {
    std::string text = "de la ORDEN ";
    if (orderNumber > 0) text += common::fixedWidth(orderType, 7) + common::rightAligned(orderNumber, 8);
    return text;
  }
  if (mode == "P") return "de la Política";
  if (mode == "N") return "NO Calcular";
  return "del Producto";
}

Decimal lineUnitCost(const Decimal& net, const Decimal& quantity, const Decimal& discount1,
                     const Decimal& discount2) {
  // Avoids dividing by zero.
  if (quantity.isZero()) return Decimal(0);
  // For the demo receipt's first line, 2500 / 10 * 0.855 = 213.75.
  return net / quantity * confirm::discountFactor(discount1, discount2);
}

std::string nationalReference(const Decimal& unitCost, int currency, const Date& rateDate, const Date& issueDate) {
  if (currency <= common::kNationalCurrency) return "";
  Decimal converted = 0;
  bool rated = false;
  // The "<=" asks for a rate dated on or before the given day, so a document older than every
  // known rate comes back unrated.
  common::PXchange(unitCost, currency, common::kNationalCurrency, rateDate.empty() ? issueDate : rateDate, "<=",
                   converted, rated);
  // A zero cost converts to zero without a rate.
  if (!rated && !unitCost.isZero()) return kNoRateText;
  return "MN  " + common::rightAligned(converted.round(2).str(2), 10);
}

bool marginBandShown(const std::string& type) {
  return confirm::typeIs(type, "OR") || confirm::typeIs(type, "FC") || confirm::typeIs(type, "RE");
}

ActiveCosts activeCosts(const ActiveCosts& stored, const Date& movementDate, const std::string& orderKey,
                        const Decimal& product, bool& recomputed) {
  ActiveCosts c = stored;
  // Only the national average decides. Other stored costs of 0 do not trigger a replay, and this
  // flag tells the caller which source was used.
  recomputed = stored.averageNational.isZero();
  if (!recomputed) return c;
  Decimal stock;
  int packages = 0;
  Date lastPurchase;
  // Exactly one limit is passed: the order key when there is one, otherwise the date. The other
  // goes in empty.
  const bool byKey = !orderKey.empty();
  // Overwrites four fields of the copy. The origin costs are not passed, so they keep their stored
  // values; stock, packages and last purchase date are required by the call but dropped.
  costing::PCalc2015(byKey ? Date() : movementDate, byKey ? orderKey : std::string(), product, stock, packages,
                     c.averageNational, c.averageDollars, c.lastNational, c.lastDollars, lastPurchase);
  return c;
}

PurchaseLineInfo gatherPurchaseLineInfo(const PurchaseKey& key, int line) {
  PurchaseLineInfo info;
  info.key = key;
  info.CDocuNroLi = line;
  // Header and supplier are inner joins, so a line lacking either counts as not found. Product,
  // subfamily, unit and currency are left joins: a line whose product was deleted is still
  // reported.
  auto& q = db::Default().stmt(
      "PCMasInf:1",
      "SELECT D.CDocuStatu, D.CDocuFchEm, D.CDocuMoned, D.CDocuFcCot, D.CDocuDto1, D.CDocuDto2, A.Nom_acreed, "
      "M.Simbolo_mo, L.Cod_prod, L.Cod_deposi, L.CDocuCanti, L.CPrecio, L.CDocuNetoL, L.CDocuDescL, L.CDocuBoniL, "
      "L.CDocuCantB, L.CDocuIvaLi, L.CPor_iva, L.CLinFlag, L.CLogCantid, L.CLogCriter, L.cLinMargen, L.cLinMModo, "
      "L.OrdcTip, L.OrdcNro, L.OrdcLin, P.ProdCodAlt, P.Des_prod, P.ProdFactor, E.Des_medida, S.LoteActua, "
      "S.PiezActua FROM CDOCUL L "
      "JOIN CDOCUM D ON D.CDocuTip = L.CDocuTip AND D.CDocuNro = L.CDocuNro AND D.Nro_acreed = L.Nro_acreed "
      "JOIN ACREED A ON A.Nro_acreed = L.Nro_acreed "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
      "LEFT JOIN MEDIDA E ON E.Cod_medida = S.Cod_medida "
      "LEFT JOIN MONEDA M ON M.Cod_moneda = D.CDocuMoned "
      "WHERE L.CDocuTip = ? AND L.CDocuNro = ? AND L.Nro_acreed = ? AND L.CDocuNroLi = ?");
  if (q.exec(key.CDocuTip, key.CDocuNro, key.Nro_acreed, line) != db::kOk) {
    q.close();
    return info;
  }
  info.found = true;
  // Columns are read by position, so these reads must follow the SELECT list exactly. A column
  // added in one place only shifts every field after it.
  int c = 0;
  info.CDocuStatu = q.num(c++);
  info.CDocuFchEm = q.date(c++);
  info.CDocuMoned = q.num(c++);
  info.CDocuFcCot = q.date(c++);
  info.CDocuDto1 = q.d(c++);
  info.CDocuDto2 = q.d(c++);
  info.Nom_acreed = q.s(c++);
  info.Simbolo_mo = q.s(c++);
  info.Cod_prod = q.d(c++);
  info.Cod_deposi = q.num(c++);
  info.CDocuCanti = q.d(c++);
  info.CPrecio = q.d(c++);
  info.CDocuNetoL = q.d(c++);
  info.CDocuDescL = q.d(c++);
  info.CDocuBoniL = q.d(c++);
  info.CDocuCantB = q.num(c++);
  info.CDocuIvaLi = q.num(c++);
  info.CPor_iva = q.d(c++);
  info.CLinFlag = q.num(c++);
  info.CLogCantid = q.d(c++);
  info.CLogCriter = q.s(c++);
  info.cLinMargen = q.d(c++);
  info.cLinMModo = q.s(c++);
  info.OrdcTip = q.s(c++);
  info.OrdcNro = q.num(c++);
  info.OrdcLin = q.num(c++);
  info.ProdCodAlt = q.s(c++);
  info.Des_prod = q.s(c++);
  info.ProdFactor = q.d(c++);
  info.Des_medida = q.s(c++);
  const std::string lots = q.s(c++), pieces = q.s(c++);
  // Either flag is enough: a subfamily that keeps pieces but not lots also has its lots read.
  info.lotsKept = lots == "S" || pieces == "S";
  q.close();

  info.statusText = documentStatusText(info.CDocuStatu);
  info.lineStateText = lineStateText(info.CLinFlag);
  info.marginModeText = marginModeText(info.cLinMModo, info.OrdcTip, info.OrdcNro);
  info.unitCost = lineUnitCost(info.CDocuNetoL, info.CDocuCanti, info.CDocuDto1, info.CDocuDto2);
  // Needs the unit cost from the line above.
  info.nationalReference = nationalReference(info.unitCost, info.CDocuMoned, info.CDocuFcCot, info.CDocuFchEm);
  info.marginShown = marginBandShown(key.CDocuTip);
  // For other document types the markup keeps its initial value.
  if (info.marginShown) output::PgetMarkon(info.cLinMargen, info.CPor_iva, info.markup);

  readMovement(info);
  readTexts(info);
  readDeliveries(info);
  readLots(info);
  return info;
}

}  // namespace nax::purchases::viewer
