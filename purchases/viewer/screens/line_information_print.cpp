// "Más Información sobre Línea" of a purchase line: bands of fixed height
// (page units, 1/96 inch) that never split over two pages, drawn from what
// the line-information gathering read; the Esc check after the cost band
// and after each text, delivery, lot and the end band.
#include "common/screens/line_bands.h"
#include "kernel/number_format.h"
#include "platform/core/session.h"
#include "platform/print/band_layout.h"
#include "platform/print/document.h"
#include "purchases/viewer/line_information.h"
#include "purchases/viewer/screens/purchase_viewer_screens.h"

namespace nax::purchases::viewer::screens {
namespace {

namespace bands = common::screens;
using bands::kLineBold;
// The left edge shared with the common line bands, so captions drawn here align with theirs.
constexpr double kLeft = bands::kLineLeft;

const bands::TitleRowStyle kTitle{.typeX = 400, .numberX = 460, .line = kLineBold, .type = kLineBold,
                                  .number = kLineBold};
// These two rows fill the gap that drawLine leaves between its own rows at 40 and 115.
const bands::ProductRowsStyle kProduct{.productDy = 65, .quantityDy = 90};
// The three heads stand 30 units to the right of their columns: 220 over 190, 380 over 350 and 540
// over 510. Move a head and its column together.
const bands::MovementBandsStyle kMovement{
    .other = {.height = 77, .ruleDy = 4, .dy = 12, .caption = "Producto para Stock", .productX = 180,
              .descriptionX = 340, .quantityDy = 45, .quantityX = 180, .quantityWidth = 100, .closeHeight = 7,
              .closeRuleDy = 3},
    .height = 80, .title = "Costos Activos", .titleDy = 6, .heads = std::array<double, 3>{220, 380, 540},
    .headFont = bands::kLinePlain, .averageCaption = "Ponderado", .averageDy = 30, .lastDy = 54,
    .columns = {{190, 350, 510}, 140}};
const bands::TextBandsStyle kTexts{
    .emptyHeight = 23, .emptyDy = 3, .titleHeight = 37, .titleDy = 12, .rowHeight = 26, .rowDy = 4};
const bands::DeliveryBandsStyle kDeliveries{
    .titleHeight = 45, .titleDy = 4, .headDy = 24, .headFont = kLineBold, .state = true};
const bands::LotBandsStyle kLots{.headFont = kLineBold};

std::string pic(const Decimal& v, const char* picture) { return formatPicture(v, picture); }
// Takes the int fields: for an int, the conversion to long long is preferred over building a
// Decimal, so the calls stay unambiguous.
std::string pic(long long v, const char* picture) { return formatPicture(Decimal(v), picture); }
// An empty date prints as blank.
std::string dmy(const Date& d) { return d.empty() ? "" : d.dmy(); }

void drawLine(print::BandLayout& r, const PurchaseLineInfo& i) {
  // The whole block is one band, so it moves to the next page as a unit. Rows lie 25 units apart
  // from 40 to 190, with 65 and 90 drawn by productRows; another row at 215 would need a taller
  // band.
  r.band(233);
  bands::titleRow(r, kTitle, i.CDocuNroLi, i.key.CDocuTip, i.key.CDocuNro);
  r.label(560, 8, "Estado");
  r.value(615, 8, i.statusText);
  r.rule(30);
  r.label(kLeft, 40, "Fecha de Emisión");
  r.value(175, 40, dmy(i.CDocuFchEm));
  r.label(300, 40, "Proveedor");
  r.number(370, 40, 60, pic(i.key.Nro_acreed, "999,999"));
  r.value(440, 40, i.Nom_acreed);
  bands::productRows(r, kProduct, {i.Cod_prod, i.ProdCodAlt, i.Des_prod, i.CDocuCanti, i.ProdFactor, i.Des_medida});
  // Shares the quantity row of productRows, so its 90 must follow quantityDy in kProduct.
  r.label(610, 90, "Bultos");
  r.number(660, 90, 50, pic(i.CDocuCantB, "99999"));
  r.label(kLeft, 115, "Precio Unitario");
  r.value(140, 115, i.Simbolo_mo);
  r.number(180, 115, 110, pic(i.CPrecio, "99999999.9999"));
  r.label(300, 115, "Descuentos");
  r.number(375, 115, 45, pic(i.CDocuDescL, "99.99"));
  r.label(425, 115, "% +");
  r.number(450, 115, 55, pic(i.CDocuBoniL, "999.99"));
  // One label closes the second discount with its percent sign and also carries the caption of the
  // net amount.
  r.label(510, 115, "%     Neto");
  r.value(585, 115, i.Simbolo_mo);
  r.number(620, 115, 110, pic(i.CDocuNetoL, "999999999.99"));
  r.label(kLeft, 140, "Cantidad Stockeada");
  r.number(180, 140, 100, pic(i.CLogCantid, "9999999.999"));
  r.label(300, 140, "Criterio");
  r.value(360, 140, i.CLogCriter);
  r.label(kLeft, 165, "Costo");
  r.value(140, 165, i.Simbolo_mo);
  r.number(180, 165, 110, pic(i.unitCost, "99999999.9999"));
  r.value(310, 165, i.nationalReference);
  r.label(kLeft, 190, "Impuestos de la Línea");
  r.number(190, 190, 30, pic(i.CDocuIvaLi, "999"));
  r.number(225, 190, 45, pic(i.CPor_iva, "99.99"));
  r.label(275, 190, "%");
  r.label(300, 190, "Flag");
  r.value(340, 190, i.lineStateText);
}

void drawMargin(print::BandLayout& r, const PurchaseLineInfo& i) {
  r.band(40);
  r.label(kLeft, 10, "Modo de Marcado");
  r.value(160, 10, i.cLinMModo);
  r.value(180, 10, i.marginModeText);
  r.label(440, 10, "Utilidad");
  r.number(500, 10, 55, pic(i.cLinMargen, "999.99"));
  r.label(560, 10, "% ");
  r.label(590, 10, "Markon");
  r.number(645, 10, 55, pic(i.markup, "999.99"));
  r.label(705, 10, "% ");
}

bool drawMovement(print::BandLayout& r, const PurchaseLineInfo& i) {
  // Dereferences movement without a test; draw calls this only when there is one.
  const LineMovement& m = *i.movement;
  const ActiveCosts& c = m.costs;
  // Both cost rows list national, origin and dollars in that order, matching the three columns of
  // kMovement. The answer is passed up, and false ends the drawing.
  return bands::movementBands(r, kMovement,
                              {i.movementOfOtherProduct, m.product, m.description, m.quantity,
                               {c.averageNational, c.averageOrigin, c.averageDollars},
                               {c.lastNational, c.lastOrigin, c.lastDollars}});
}

// Draws the bands from top to bottom and answers false as soon as a checked band does, leaving out
// whatever follows. The line and margin bands have no such answer, so they are drawn whole.
bool draw(print::BandLayout& r, const PurchaseLineInfo& i) {
  drawLine(r, i);
  if (i.marginShown) drawMargin(r, i);
  if (i.movement && !drawMovement(r, i)) return false;

  if (!bands::textBands(r, kTexts, i.texts)) return false;

  // A number of 0 or less leaves the order band out entirely.
  if (i.OrdcNro > 0) {
    r.band(22);
    r.label(kLeft, 2, "Orden de Compra Referida");
    r.value(230, 2, i.OrdcTip);
    r.number(300, 2, 65, pic(i.OrdcNro, "9999999"));
    r.label(375, 2, "#");
    r.number(390, 2, 40, pic(i.OrdcLin, "9999"));
  }

  std::vector<bands::Delivery> deliveries;
  for (const LineDelivery& d : i.deliveries)
    deliveries.push_back({d.type, d.number, d.date, d.foreseen, d.received, d.invoiced, d.state});
  if (!bands::deliveryBands(r, kDeliveries, deliveries)) return false;

  // The flag decides, not the list: a line with lots kept but none read still calls lotBands, with
  // an empty list.
  if (i.lotsKept) {
    std::vector<bands::Lot> lots;
    for (const LineLot& l : i.lots) lots.push_back({l.code, l.units, l.packages, l.pallet});
    if (!bands::lotBands(r, kLots, lots)) return false;
  }

  return bands::endBand(r, 32);
}

}  // namespace

void PCMasInf(std::string& type, int& number, int& supplier, int& line) {
  // Everything is gathered before the document opens, so the drawing works from one finished set
  // of values.
  const PurchaseLineInfo info = gatherPurchaseLineInfo({type, number, supplier}, line);
  // A key that matches no line says so, and no empty preview opens.
  if (!info.found) {
    messages().exclaim(kLineNotFoundText);
    return;
  }
  print::PageSetup page = print::PageSetup::a4();
  page.color = false;
  print::Document doc("Info por debajo de una Línea", page, print::Output::Preview);
  if (!doc.open()) return;
  messages().status("Imprimiendo...");
  print::BandLayout r(doc);
  // The answer is not needed here: end runs after a complete drawing and after one cut short.
  draw(r, info);
  doc.end();
}

}  // namespace nax::purchases::viewer::screens
