/*
 * Collects into one LineInfo what is printed about a document line, drawing nothing.
 * gatherLineInfo is the entry: it reads the associated document, then the line with its header,
 * and stops there if the line is absent. The stock, text, delivery and lot reads come after,
 * because readStock and readLots use the customer, deposit, quantity and lot flag which that row
 * fills in. A missing stock cost goes through printedCosts, which has costing replay the product's
 * movements.
 */
#include "sales/viewer/line_report.h"

#include "catalog/product_lookups.h"
#include "common/fixed_text.h"
#include "common/small_lookups.h"
#include "costing/stock_replays.h"
#include "platform/db/neighbour_tables.h"
#include "platform/db/connection.h"
#include "printing/print_lookups.h"
#include "sales/viewer/ticket_surcharge.h"

namespace nax::sales::viewer {
namespace {

// True for an empty text as well as for one made of blanks.
bool blankText(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Product and lot rows marked -8 are withdrawn.
const Decimal kWithdrawn{-8};

// The product stands for one of the folder's expense headings.
bool expenseProduct(const LineInfo& info) {
  nax::array rows = nax::xarray(20, 2);
  int count = 0;
  printing::PgetGtoP(info.CarpTipo, info.CarpNro, rows, count);
  // With no headings the count is 0 and the search is skipped, so the answer is false.
  return count > 0 && nax::xfind(rows, info.Cod_prod, 1, count) != 0;
}

// Fills info.stock, and leaves it empty when the line moved no quantity, has no movement row or
// its movement is withdrawn. It needs the line's customer, deposit and quantity to be read
// already.
void readStock(LineInfo& info) {
  if (info.LogCantida <= Decimal(0)) return;
  auto& s = db::Default().stmt(
      "P29414",
      "SELECT Cod_prod, StkMLogCan, StkMCMNPon, StkMCMOPon, StkMCUSPon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, "
      "StkmOrden, StkMFech FROM STKMOV WHERE SisCod = ? AND StkMTipo = ? AND StkMNro = ? AND StkMCuen = ? "
      "AND StkMLin = ? AND Cod_deposi = ?");
  // The withdrawn test reads a column, so it must stay second: it runs only when a row was found.
  if (db::readNeighbour(s, "VEN", info.DocuTip, info.DocuNro, info.Nro_deudor, info.DocuNroLin,
                             info.Cod_deposi) != db::kOk ||
      s.d(0) == kWithdrawn) {
    s.close();
    return;
  }
  LineStock st;
  st.product = s.d(0);
  // The sign is dropped, so a stored movement of -12 prints as 12.
  st.quantity = s.d(1).abs();
  LineCosts stored{s.d(2), s.d(3), s.d(4), s.d(5), s.d(6), s.d(7)};
  // Key and date are copied out before the statement closes, since printedCosts needs them
  // afterwards and may run the costing replay.
  const std::string order = s.s(8);
  const Date date = s.date(9);
  s.close();
  st.costs = printedCosts(stored, date, order, st.product);
  // The movement may carry another product than the line. Only then is a description looked up;
  // otherwise st.description stays empty.
  info.stockOfOtherProduct = st.product != info.Cod_prod;
  if (info.stockOfOtherProduct) {
    std::string d(40, ' ');
    catalog::PGetDePr(st.product, d);
    st.description = d;
  }
  info.stock = st;
}

// Adds the line's lots ordered by lot code and then pallet; info.lots stays empty when the
// subfamily manages neither lots nor pieces.
void readLots(LineInfo& info) {
  if (!info.lotsManaged) return;
  auto& l = db::Default().stmt(
      "P29417",
      "SELECT LoteCod, StkLCant, StkLBlts, PallNro, LoteProd FROM STKLOT WHERE SisCod = ? AND StkMTipo = ? "
      "AND StkMNro = ? AND StkMCuen = ? AND StkMLin = ? AND Cod_deposi = ? ORDER BY LoteCod, PallNro");
  for (int rc = db::readNeighbour(l, "VEN", info.DocuTip, info.DocuNro, info.Nro_deudor, info.DocuNroLin,
                                       info.Cod_deposi);
       rc == db::kOk; rc = l.next()) {
    // Only this lot is left out; the loop goes on to the next row.
    if (l.d(4) == kWithdrawn) continue;
    info.lots.push_back({l.s(0), l.d(1), l.num(2), l.num(3)});
  }
  l.close();
}

}  // namespace

LineCosts printedCosts(const LineCosts& stored, const Date& movementDate, const std::string& orderKey,
                       const Decimal& product) {
  LineCosts c = stored;
  // The national average alone decides. If it is not 0 the stored costs go out untouched, even
  // where another of them is 0.
  if (!stored.averageNational.isZero()) return c;
  // The replay up to the end of the movement's date, or up to and
  // including its order key.
  Decimal stock, averageNational, averageDollars, lastNational, lastDollars;
  int packages = 0;
  Date lastPurchase;
  // Exactly one limit is passed: the date with an empty key, or the key with an empty date. A
  // movement without an order key is therefore costed by its date.
  if (blankText(orderKey))
    costing::PCalc2015(movementDate, "", product, stock, packages, averageNational, averageDollars, lastNational,
                       lastDollars, lastPurchase);
  else
    costing::PCalc2015(Date(), orderKey, product, stock, packages, averageNational, averageDollars, lastNational,
                       lastDollars, lastPurchase);
  // Four of the six costs are replaced. With a stored national average of 0 and an origin average
  // of 5, the national and dollar figures come from the replay and the 5 stays.
  c.averageNational = averageNational;
  c.averageConverted = averageDollars;
  c.lastNational = lastNational;
  c.lastConverted = lastDollars;
  return c;
}

// The type, number and line asked for are set before any read, so they are present even when
// `found` stays false.
LineInfo gatherLineInfo(const std::string& type, int number, int line) {
  LineInfo info;
  info.DocuTip = type;
  info.DocuNro = number;
  info.DocuNroLin = line;
  // A line number outside the smallint range returns before any query, with `found` false.
  if (!common::fitsSmallint(line)) return info;

  // This read stands apart from the line's own, so the associated document is filled in even if
  // the line turns out not to exist.
  auto& h = db::Default().stmt("P29412", "SELECT DocuAfcTip, DocuAfcNro FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
  if (h.exec(type, number) == db::kOk) {
    info.DocuAfcTip = h.s(0);
    info.DocuAfcNro = h.num(1);
  }
  h.close();

  // Only the header is an inner join. A line whose product, subfamily, unit, doctor or customer
  // row is missing is still found, without those values. The reads below go by column position, so
  // a change to this list must be matched there.
  auto& q = db::Default().stmt(
      "P29413",
      "SELECT L.Cod_deposi, L.Cod_prod, L.DLinIndFac, L.DLinList, L.DLinVend, L.DocuNetoLi, L.DocuBoniLi, "
      "L.DocuDescLi, L.Precio, L.DocuCantBl, L.DocuCantid, L.DLinPlazo, L.DLinPacien, L.MediCod, L.Precio2, "
      "L.Por_iva, L.DocuORDEN, L.LogCriteri, L.LogCantida, L.DLinDevoRe, L.DLinDevoPr, "
      "D.Nro_deudor, D.DocuFchEmi, D.CarpTipo, D.CarpNro, "
      "P.ProdCodAlt, P.Des_prod, P.ProdFactor, S.PiezActua, S.LoteActua, U.Des_medida, C.MediNom, E.Nom_deudor "
      "FROM DOCULI L JOIN DOCUME D ON D.DocuTip = L.DocuTip AND D.DocuNro = L.DocuNro "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
      "LEFT JOIN MEDIDA U ON U.Cod_medida = S.Cod_medida "
      "LEFT JOIN MEDICO C ON C.MediCod = L.MediCod "
      "LEFT JOIN DEUDOR E ON E.Nro_deudor = D.Nro_deudor "
      "WHERE L.DocuTip = ? AND L.DocuNro = ? AND L.DocuNroLin = ?");
  if (q.exec(type, number, line) != db::kOk) {
    q.close();
    return info;
  }
  info.found = true;
  info.Cod_deposi = q.num(0);
  info.Cod_prod = q.d(1);
  info.DLinIndFac = q.num(2);
  info.DLinList = q.num(3);
  info.DLinVend = q.num(4);
  info.DocuNetoLi = q.d(5);
  info.DocuBoniLi = q.d(6);
  info.DocuDescLi = q.d(7);
  info.Precio = q.d(8);
  info.DocuCantBl = q.num(9);
  info.DocuCantid = q.d(10);
  info.DLinPlazo = q.num(11);
  info.DLinPacien = q.num(12);
  info.MediCod = q.num(13);
  info.Precio2 = q.d(14);
  info.Por_iva = q.d(15);
  info.DocuORDEN = q.num(16);
  info.LogCriteri = q.s(17);
  info.LogCantida = q.d(18);
  info.DLinDevoRe = q.d(19);
  info.DLinDevoPr = q.d(20);
  info.Nro_deudor = q.num(21);
  info.DocuFchEmi = q.date(22);
  info.CarpTipo = q.s(23);
  info.CarpNro = q.num(24);
  info.ProdCodAlt = q.s(25);
  info.Des_prod = q.s(26);
  info.ProdFactor = q.d(27);
  info.lotsManaged = q.s(28) == "S" || q.s(29) == "S";
  info.Des_medida = q.s(30);
  info.MediNom = q.s(31);
  info.Nom_deudor = q.s(32);
  q.close();

  if (info.DLinIndFac == 6 || info.DLinIndFac == 7) info.invoicingMark = "NO FACTURABLE";
  // A type shorter than four characters simply fails to match. The lookup takes the product and
  // term read above.
  if (info.DocuAfcTip.compare(0, 4, "TICK") == 0) {
    Decimal pct;
    ptraerrecargo(info.DocuAfcTip, info.DocuAfcNro, info.Cod_prod, info.DLinPlazo, pct);
    // A percentage of 0 or less leaves the optional empty, so a present surcharge is above 0.
    if (pct > Decimal(0)) info.surcharge = pct;
  }
  if (info.DLinPacien > 0) {
    info.showPatient = true;
    common::PGetNoPa(info.DLinPacien, info.patientName);
  }
  // The folder test comes first, so the expense headings are looked up only for "CE" folders.
  info.showExportPrices = info.CarpTipo.compare(0, 2, "CE") == 0 && !expenseProduct(info);
  readStock(info);

  auto& t = db::Default().stmt("P29415",
                               "SELECT LinTexto FROM LINT WHERE DocuTip = ? AND DocuNro = ? AND DocuNroLin = ? "
                               "ORDER BY LinTNro");
  for (int rc = t.exec(type, number, line); rc == db::kOk; rc = t.next()) info.texts.push_back(t.s(0));
  t.close();

  auto& e = db::Default().stmt(
      "P29416",
      "SELECT EntrAsoTip, EntrAsoNro, EntrFecha, EntrCantPr, EntrCantRe, EntrCantFa FROM ENTREG "
      "WHERE DocuTip = ? AND DocuNro = ? AND DocuNroLin = ? ORDER BY EntrFecha, EntrAsoTip, EntrAsoNro");
  for (int rc = e.exec(type, number, line); rc == db::kOk; rc = e.next())
    info.deliveries.push_back({e.s(0), e.num(1), e.date(2), e.d(3), e.d(4), e.d(5)});
  e.close();

  readLots(info);
  // One returned quantity above 0, of either kind, is enough.
  info.showReturns = info.DLinDevoPr > Decimal(0) || info.DLinDevoRe > Decimal(0);
  return info;
}

}  // namespace nax::sales::viewer
