// "Mas Info de Línea de Trasiego": the report of one stock-document line,
// drawn block by block in the print preview. Each block has a fixed height
// in 1/96 inch and is never split: one that does not fit below the current
// position starts a new page at its top.
#include "common/screens/line_bands.h"
#include "kernel/number_format.h"
#include "platform/core/session.h"
#include "platform/print/band_layout.h"
#include "platform/print/document.h"
#include "platform/print/units.h"
#include "products/statistics/screens/statistics_screens.h"
#include "products/statistics/stock_line_report.h"

namespace nax::products::statistics::screens {

namespace {

namespace bands = common::screens;
using bands::kLinePlain;
// Prints one stock-document line to the preview: PrMasInf opens the document, has gatherStockLine
// read the line and passes the result to draw. draw places a heading block, then the movements,
// texts, satisfaction entries and lots, and closes with an end band. The constants here set
// positions for the shared band functions, and y positions count from the top of the current
// block. A false from one of the checked band functions or from lineReportGoesOn ends the drawing
// at that point.
constexpr double kLeft = bands::kLineLeft, kIndent = bands::kLineIndent;

// The three currency columns: national, origin, converted.
const bands::CostColumns kCurrency{{250, 420, 590}, 130};

// The blocks start at the top of the writable area, and the rules are
// drawn one page unit thick.
const print::BandGeometry kGeometry{.top = 0, .rulePen = print::pageUnits(1)};

const bands::TitleRowStyle kTitle{.line = bands::kLineValue, .type = bands::kLineBold, .number = bands::kLineValue};
const bands::ProductRowsStyle kProduct{.productDy = 100, .quantityDy = 126};
// The dy values are offsets within their block, so they must stay below its height: the row of
// last costs at 44 leaves 23 of the 67 units for its text.
const bands::MovementBandsStyle kMovement{
    .other = {.height = 79, .ruleDy = 2, .dy = 8, .caption = "Producto para stock", .wrapWidth = 90,
              .productX = 140, .descriptionX = 300, .quantityDy = 50, .quantityX = 190, .quantityWidth = 100,
              .closeHeight = 8, .closeRuleDy = 4},
    .height = 67, .title = "Costos", .titleDy = 4, .rowX = kIndent, .averageCaption = "Ponderados",
    .averageDy = 24, .lastDy = 44, .columns = kCurrency};
const bands::TextBandsStyle kTexts{.emptyHeight = 16, .titleHeight = 31, .titleDy = 8, .rowHeight = 18};
const bands::LotBandsStyle kLots{.headFont = kLinePlain, .headsOverColumns = false};

std::string pic(const Decimal& v, const char* picture) { return formatPicture(v, picture); }
// Ints such as depots and document numbers pick this overload: int to long long is a built-in
// conversion and wins over one to Decimal.
std::string pic(long long v, const char* picture) { return formatPicture(Decimal(v), picture); }
std::string dmy(const Date& d) { return d.empty() ? "00/00/0000" : d.dmy(); }

bool draw(print::BandLayout& r, const StockLineInfo& i) {
  // The heading is one block of 300, so it stays together on a page. productRows fills the gap at
  // 100 and 126, between the depots at 74 and the price at 152.
  r.band(300);
  bands::titleRow(r, kTitle, i.line, i.type, i.number);
  r.rule(32);
  r.label(kLeft, 40, "Status de Línea");
  r.label(175, 40, i.status);
  r.rule(64);
  r.label(kLeft, 74, "Fecha de Emisión");
  r.value(175, 74, dmy(i.issued));
  r.label(300, 74, "Depósito Origen");
  r.number(420, 74, 30, pic(i.originDepot, "999"));
  r.label(480, 74, "Depósito Destino");
  r.number(610, 74, 30, pic(i.destinationDepot, "999"));
  bands::productRows(r, kProduct, {i.product, i.alternate, i.description, i.quantity, i.factor, i.unit});
  r.label(kLeft, 152, "Precio Unitario");
  r.number(140, 152, 130, pic(i.price, "99999999.9999"));
  r.label(300, 152, "Criterio");
  r.value(370, 152, i.criterion);
  bands::currencyHeads(r, 200, kCurrency.x, kLinePlain);
  bands::costRow(r, kLeft, 226, "Costos  Log", kCurrency, {i.costNational, i.costOrigin, i.costDollars});

  // Movements carry their sign, but the report prints the amount without it: -5 shows as 5. The
  // costs go in the order national, origin, converted, to match kCurrency.
  for (const StockLineMovement& m : i.movements)
    if (!bands::movementBands(r, kMovement,
                              {m.otherProduct, m.product, m.description, m.quantity.abs(),
                               {m.weightedNational, m.weightedOrigin, m.weightedDollars},
                               {m.lastNational, m.lastOrigin, m.lastDollars}}))
      return false;

  if (!bands::textBands(r, kTexts, i.texts)) return false;

  // A requisition line without entries gets no heading either.
  if (i.showEntries && !i.entries.empty()) {
    r.band(54);
    r.label(kLeft, 6, "Detalle de Satisfacción de la Línea");
    r.label(kIndent, 32, "Fecha", kLinePlain);
    r.label(190, 32, "Admi", kLinePlain);
    r.label(270, 32, "Comprobante", kLinePlain);
    r.label(450, 32, "Previsto", kLinePlain);
    r.label(580, 32, "Cumplido", kLinePlain);
    for (const StockLineEntry& e : i.entries) {
      // Each entry is a block of its own, so the list can go on to a new page between two rows;
      // the column heads are drawn once, above the loop.
      r.band(18);
      r.value(kIndent, 0, dmy(e.date));
      r.number(180, 0, 60, pic(e.admi, "999999"));
      // Number and supplier stand side by side under Comprobante, at 260 to 320 and 330 to 390.
      r.number(260, 0, 60, pic(e.number, "999999"));
      r.number(330, 0, 60, pic(e.supplier, "999999"));
      r.number(420, 0, 100, pic(e.expected, "9999999.999"));
      r.number(550, 0, 100, pic(e.done, "9999999.999"));
      if (!bands::lineReportGoesOn()) return false;
    }
  }

  if (i.showLots) {
    std::vector<bands::Lot> lots;
    for (const StockLineLot& l : i.lots) lots.push_back({l.code, l.units, l.packages, l.pallet});
    if (!bands::lotBands(r, kLots, lots)) return false;
  }

  return bands::endBand(r, 29);
}

}  // namespace

void PrMasInf(std::string& type, int& number, int& line) {
  print::PageSetup page = print::PageSetup::a4();
  page.color = false;
  print::Document doc("Mas Info de Línea de Trasiego", page, print::Output::Preview);
  if (!doc.open()) return;
  messages().status("Imprimiendo...");
  const StockLineInfo info = gatherStockLine(type, number, line);
  // Without the line there is nothing to show, and no empty preview opens.
  if (!info.found) {
    doc.cancel();
    doc.end();
    return;
  }
  print::BandLayout r(doc, kGeometry);
  // The result of draw is not needed here: end follows whether it drew everything or stopped
  // early.
  draw(r, info);
  doc.end();
}

}  // namespace nax::products::statistics::screens
