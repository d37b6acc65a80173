// What the line-information report prints about one line of a sales
// document: the document and its customer, the product with quantity, unit
// and prices, the patient and doctor of a prescription, the export prices,
// the stock movement with its costs, the line's texts, deliveries, lots and
// returns. Gathered here without drawing anything; the report draws it.
// The replayed costs come from product costing (costing/stock_replays.h),
// a folder's expense products from the print lookups
// (printing/print_lookups.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::sales::viewer {

// Weighted-average and last-purchase unit costs in national, origin and
// converted (US dollar) currency.
struct LineCosts {
  Decimal averageNational, averageOrigin, averageConverted;
  Decimal lastNational, lastOrigin, lastConverted;
};

struct LineStock {
  Decimal product;          // the product moved, which may differ from the line's
  std::string description;  // its Des_prod
  Decimal quantity;         // StkMLogCan without its sign
  LineCosts costs;
};

struct LineDelivery {
  std::string type;
  int number = 0;
  Date date;
  Decimal foreseen, delivered, invoiced;
};

struct LineLot {
  std::string code;
  Decimal units;
  int packages = 0;
  int pallet = 0;
};

struct LineInfo {
  bool found = false;  // the line exists with its header
  std::string DocuTip;
  int DocuNro = 0, DocuNroLin = 0;
  // The header.
  std::string DocuAfcTip;
  int DocuAfcNro = 0;
  int Nro_deudor = 0;
  std::string Nom_deudor;
  Date DocuFchEmi;
  std::string CarpTipo;
  int CarpNro = 0;
  // The line.
  int Cod_deposi = 0;
  Decimal Cod_prod;
  int DLinIndFac = 0, DLinList = 0, DLinVend = 0;
  Decimal DocuNetoLi, DocuBoniLi, DocuDescLi, Precio;
  int DocuCantBl = 0;
  Decimal DocuCantid;
  int DLinPlazo = 0, DLinPacien = 0, MediCod = 0;
  Decimal Precio2, Por_iva;
  int DocuORDEN = 0;
  std::string LogCriteri;
  Decimal LogCantida, DLinDevoRe, DLinDevoPr;
  // The product, its subfamily, unit and the doctor.
  std::string ProdCodAlt, Des_prod;
  Decimal ProdFactor;
  std::string Des_medida, MediNom;
  bool lotsManaged = false;  // the subfamily's LoteActua or PiezActua is "S"

  // What the blocks print.
  std::string invoicingMark;  // "NO FACTURABLE" for invoicing indicators 6 and 7
  std::optional<Decimal> surcharge;  // a ticket line's financing surcharge above 0
  bool showPatient = false;
  std::string patientName;
  bool showExportPrices = false;
  std::optional<LineStock> stock;  // the line's stock movement, when it moved stock
  bool stockOfOtherProduct = false;
  std::vector<std::string> texts;
  std::vector<LineDelivery> deliveries;
  std::vector<LineLot> lots;
  bool showReturns = false;
};

// Reads everything about the line; `found` is false when the document has
// no such line or the line has no header.
LineInfo gatherLineInfo(const std::string& type, int number, int line);

// The costs the report prints for a stock movement: the stored ones, or,
// when the stored national weighted cost is 0, the national and dollar
// values that costing replays (the origin-currency values stay stored).
LineCosts printedCosts(const LineCosts& stored, const Date& movementDate, const std::string& orderKey,
                       const Decimal& product);

}  // namespace nax::sales::viewer
