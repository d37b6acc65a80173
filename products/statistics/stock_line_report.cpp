// The stock-document line report reads the movements of the line's own
// system and depot: an inventory line's under "STI", an intake's in its
// destination depot, every other document's in its origin depot.
#include "products/statistics/stock_line_report.h"

#include <cstdio>

#include "catalog/product_lookups.h"
#include "costing/stock_replays.h"
#include "platform/db/connection.h"

namespace nax::products::statistics {

namespace {

// Collects what the report of a stock-document line shows and words its status. gatherStockLine
// first reads the line with its document, product and unit; without that row it returns at once
// with found false. The status code, document type, quantity and subfamily flags read there then
// decide which of the movements, entries and lots are read, while the texts are read for every
// line found. Movements without a weighted cost get one from a replay. stockLineStatus turns code
// and type into the status text and needs no database.
bool begins(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The number is padded to five places, so 42 gets three blanks before it, and tail brings its own
// leading space. A longer number is written in full; 16 characters hold any 32-bit int with its
// sign.
std::string admin(int n, const char* tail) {
  char number[16];
  std::snprintf(number, sizeof number, "%5d", n);
  return std::string("Incluido en Sesión de Administrador Nº ") + number + tail;
}

}  // namespace

// The first match wins, so a code tested together with a type stands before the same code alone.
// Code P on an ADMI line gives "Dispuesto para incluir en Orden de Producción", on any other type
// the partly satisfied text with takenIn. A pair that matches nothing, such as C on a TRAS line,
// falls through to the type's first letter and gives "Renglón común de Trasiego".
std::string stockLineStatus(const std::string& code, const std::string& type, int takenIn) {
  const bool pint = begins(type, "PINT"), admi = begins(type, "ADMI");
  char n[16];
  std::snprintf(n, sizeof n, "%5d", takenIn);
  if (code == "A") return admin(takenIn, " Pendiente");
  if (code == "C" && pint) return admin(takenIn, " Totalmente Satisfecho");
  if (code == "C" && admi) return "Dispuesto para incluir en Compra Simple";
  if (code == "P" && admi) return "Dispuesto para incluir en Orden de Producción";
  if (code == "P") return admin(takenIn, " Parcialmente Satisfecho");
  if (code == "U") return std::string("Incluido en Orden de Producción Nº ") + n;
  if (code == "E" && admi) return "Incluido en Pedido de Precios";
  if (code == "I" && admi) return "Incluido en Pedido de Precios Confirmado";
  if (code == "I") return "Correspondiente a Inventario Físico ";
  if (code == "Q" && pint) return "Línea de Requisitoria Parcialmente Satisfecha";
  if (code == "T" && pint) return "Línea de Requisitoria Satisfecha";
  if (code == "R") return "Dispuesto para incluir en Pedido de Precios";
  if (code == "O") return "Dispuesto para incluir en Orden de Compra";
  if (code == "D") return "Incluido en Orden de Compra";
  if (code == "S") return "Incluido en Orden de Compra Confirmada";
  if (code == "Z") return "Incluido en Orden de Producción Confirmada";
  if (code == "M") return "Incluido en Compra Simple";
  if (code == "L") return "Incluido en Compra Simple Confirmada";
  if (code == "X") return "Cancelada en forma manual";
  const char first = type.empty() ? ' ' : type[0];
  if (first == 'T') return "Renglón común de Trasiego";
  if (first == 'P') return "Renglón común de Requisitoria";
  if (first == 'O') return "Renglón común de Orden de Producción";
  return "Renglón no Identificado";
}

StockLineInfo gatherStockLine(const std::string& type, int number, int line) {
  StockLineInfo i;
  i.type = type;
  i.number = number;
  i.line = line;
  // TRASIE is an inner join, so a line without its document counts as not found; product,
  // subfamily and unit are left joins and may be missing without losing the line.
  auto& l = db::Default().stmt(
      "P26202",
      "SELECT L.Cod_prod, L.RLinDoc, L.RasiORDP, L.RasiCantid, L.RasiPrecio, L.RLogCrit, L.RLogCosMN, L.RLogCosMO, "
      "L.RLogCosUS, H.RasiFch, H.RasiDepoOr, H.RasiDepoDe, P.Cod_famili, P.SFamCod, P.Des_prod, P.ProdCodAlt, "
      "P.ProdFactor, S.Cod_medida, S.LoteActua, S.PiezActua, M.Des_medida "
      "FROM RASILI L INNER JOIN TRASIE H ON H.RasiTip = L.RasiTip AND H.RasiNro = L.RasiNro "
      "LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
      "LEFT JOIN MEDIDA M ON M.Cod_medida = S.Cod_medida "
      "WHERE L.RasiTip = ? AND L.RasiNro = ? AND L.RasiNroLin = ? ORDER BY L.RasiTip, L.RasiNro, L.RasiNroLin");
  if (l.exec(type, number, line) != db::kOk) {
    l.close();
    return i;
  }
  i.found = true;
  // Values are read by their position in the SELECT, so a column put in the middle shifts every
  // index after it.
  i.product = l.d(0);
  const std::string code = l.s(1);
  const int takenIn = l.num(2);
  i.quantity = l.d(3);
  i.price = l.d(4);
  i.criterion = l.s(5);
  i.costNational = l.d(6);
  i.costOrigin = l.d(7);
  i.costDollars = l.d(8);
  i.issued = l.date(9);
  i.originDepot = l.num(10);
  i.destinationDepot = l.num(11);
  i.description = l.s(14);
  i.alternate = l.s(15);
  i.factor = l.d(16);
  i.showLots = l.s(18) == "S" || l.s(19) == "S";
  i.unit = l.s(20);
  l.close();

  i.status = stockLineStatus(code, type, takenIn);
  const std::string system = code == "I" ? "STI" : "STK";
  const int depot = begins(type, "TING") ? i.destinationDepot : i.originDepot;

  // A line of zero or negative quantity skips the movements but still gets its texts, entries and
  // lots.
  if (i.quantity > Decimal(0)) {
    auto& m = db::Default().stmt(
        "P26203",
        "SELECT Cod_prod, StkMLogCan, StkMCMNPon, StkMCMOPon, StkMCUSPon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, "
        "StkmOrden, StkMFech FROM STKMOV WHERE SisCod = ? AND StkMTipo = ? AND StkMNro = ? AND StkMLin = ? "
        "AND Cod_deposi = ? AND Cod_prod <> -8 ORDER BY SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi");
    struct Row {
      StockLineMovement m;
      std::string key;
      Date date;
    };
    std::vector<Row> rows;
    for (int rc = m.exec(system, type, number, line, depot); rc == db::kOk; rc = m.next()) {
      Row r;
      r.m.product = m.d(0);
      r.m.quantity = m.d(1);
      r.m.weightedNational = m.d(2);
      r.m.weightedOrigin = m.d(3);
      r.m.weightedDollars = m.d(4);
      r.m.lastNational = m.d(5);
      r.m.lastOrigin = m.d(6);
      r.m.lastDollars = m.d(7);
      r.key = m.text(8);
      r.date = m.date(9);
      rows.push_back(std::move(r));
    }
    // The rows are all held and the statement closed before the lookups and replays start, so this
    // read is not open while they run.
    m.close();
    for (Row& r : rows) {
      if (r.m.product != i.product) {
        r.m.otherProduct = true;
        catalog::PGetDePr(r.m.product, r.m.description);
      }
      // A movement without its weighted cost is replayed up to its own key,
      // from the inventory before the key's date: never from another
      // movement's last purchase.
      if (r.m.weightedNational.isZero()) {
        // An empty key counts as blank too, as find_first_not_of gives npos for it. The replay
        // gets either the key or the date: a key that begins with 20240310 goes with an empty
        // Date, a blank one is replaced by the movement's date and an empty string.
        const bool blankKey = r.key.find_first_not_of(' ') == std::string::npos;
        Decimal stock;
        int packages = 0;
        Date lastPurchase;
        // The weighted and last costs are passed in national currency and dollars; the origin
        // costs are not passed and keep their stored values. stock, packages and lastPurchase are
        // there because the call asks for them, and are dropped.
        costing::PCalc2015(blankKey ? r.date : Date(), blankKey ? std::string() : r.key, r.m.product, stock,
                           packages, r.m.weightedNational, r.m.weightedDollars, r.m.lastNational, r.m.lastDollars,
                           lastPurchase);
      }
      i.movements.push_back(std::move(r.m));
    }
  }

  auto& t = db::Default().stmt("P26204",
                               "SELECT rLinTexto FROM RLINTX WHERE RasiTip = ? AND RasiNro = ? AND RasiNroLin = ? "
                               "ORDER BY RasiTip, RasiNro, RasiNroLin, rLinNro");
  for (int rc = t.exec(type, number, line); rc == db::kOk; rc = t.next()) i.texts.push_back(t.s(0));
  t.close();

  i.showEntries = begins(type, "PINT") && !code.empty();
  if (i.showEntries) {
    auto& e = db::Default().stmt(
        "P26205",
        "SELECT RasiEFch, RasiEADMI, RasiENro, RasiEAcr, RasiEPrev, RasiEDone FROM PIENTR "
        "WHERE RasiTip = ? AND RasiNro = ? AND RasiNroLin = ? ORDER BY RasiTip, RasiNro, RasiNroLin, RasiEFch");
    for (int rc = e.exec(type, number, line); rc == db::kOk; rc = e.next())
      i.entries.push_back({e.date(0), e.num(1), e.num(2), e.num(3), e.d(4), e.d(5)});
    e.close();
  }
  if (i.showLots) {
    // No depot is asked for, unlike with the movements: the line's lots in every depot except -8
    // are listed.
    auto& o = db::Default().stmt(
        "P26206",
        "SELECT LoteCod, StkLCant, StkLBlts, PallNro FROM STKLOT WHERE SisCod = ? AND StkMTipo = ? AND StkMNro = ? "
        "AND StkMLin = ? AND Cod_deposi <> -8 AND LoteProd <> -8 ORDER BY SisCod, StkMTipo, StkMNro, Cod_deposi, "
        "LoteCod, PallNro");
    for (int rc = o.exec(system, type, number, line); rc == db::kOk; rc = o.next())
      i.lots.push_back({o.s(0), o.d(1), o.num(2), o.num(3)});
    o.close();
  }
  return i;
}

}  // namespace nax::products::statistics
