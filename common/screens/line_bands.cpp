/*
 * Prints the shared parts of a line report onto a print::BandLayout, taking positions from the
 * style structs or from numbers fixed here and formatting figures through pic. titleRow,
 * productRows, currencyHeads and costRow open no band, so the caller must have opened one first.
 * The functions that answer bool open their own bands, and on false the caller must print nothing
 * more. No state is kept between calls; what was printed lives in the layout.
 */
#include "common/screens/line_bands.h"

#include "kernel/number_format.h"
#include "platform/core/session.h"

namespace nax::common::screens {
namespace {

const print::Font kSum{"Courier New", 9, true};
constexpr const char* kCostPicture = "99999999.9999";
constexpr const char* kQuantityPicture = "9999999.999";

std::string pic(const Decimal& v, const char* picture) { return formatPicture(v, picture); }
std::string pic(long long v, const char* picture) { return formatPicture(Decimal(v), picture); }
// An empty date prints as blank.
std::string dmy(const Date& d) { return d.empty() ? "" : d.dmy(); }

// The note of an empty list, in a band of its own; nothing follows it.
bool emptyNote(print::BandLayout& r, double height, double dy, const char* text) {
  r.band(height);
  r.value(kLineIndent, dy, text);
  // True without an Esc check, so a stop requested here is noticed only at the next band that
  // checks.
  return true;
}

}  // namespace

bool lineReportGoesOn() { return !messages().cancelRequested(); }

void titleRow(print::BandLayout& r, const TitleRowStyle& s, long long line, const std::string& type,
              long long number) {
  r.label(kLineLeft, 8, "Más Información sobre Línea");
  r.number(240, 8, 30, pic(line, "999"), s.line);
  r.label(285, 8, "del Comprobante");
  r.label(s.typeX, 8, type, s.type);
  r.number(s.numberX, 8, 65, pic(number, "9999999"), s.number);
}

void productRows(print::BandLayout& r, const ProductRowsStyle& s, const ProductRows& p) {
  r.label(kLineLeft, s.productDy, "Producto");
  r.value(140, s.productDy, pic(p.product, "999999999 999 999"));
  r.value(300, s.productDy, p.alternate);
  r.value(430, s.productDy, p.description);
  r.label(kLineLeft, s.quantityDy, "Cantidad");
  // Width and picture of the quantity come from the style because they differ between reports;
  // those of the factor are fixed.
  r.number(140, s.quantityDy, s.quantityWidth, pic(p.quantity, s.quantityPicture));
  r.label(280, s.quantityDy, "Factor");
  r.number(330, s.quantityDy, 90, pic(p.factor, "99999.999"));
  r.label(440, s.quantityDy, "Medida");
  r.value(500, s.quantityDy, p.unit);
}

void currencyHeads(print::BandLayout& r, double dy, const std::array<double, 3>& x, const print::Font& font) {
  r.label(x[0], dy, "Moneda Nacional", font);
  r.label(x[1], dy, "Moneda de Origen", font);
  r.label(x[2], dy, "Moneda Convertida", font);
}

void costRow(print::BandLayout& r, double x, double dy, const std::string& caption, const CostColumns& columns,
             const Costs& costs) {
  r.label(x, dy, caption);
  // The order must match the captions in currencyHeads: national in column 0, origin in 1,
  // converted in 2.
  const Decimal* v[] = {&costs.national, &costs.origin, &costs.converted};
  for (std::size_t c = 0; c < 3; ++c) r.number(columns.x[c], dy, columns.width, pic(*v[c], kCostPicture));
}

// Prints one band for the line's own product and three for another product: the naming band, the
// costs and the closing rule. The flag otherProduct is tested before and after the costs, so the
// opening and closing bands come as a pair.
bool movementBands(print::BandLayout& r, const MovementBandsStyle& s, const Movement& m) {
  const MovementBandsStyle::OtherProduct& o = s.other;
  if (m.otherProduct) {
    r.band(o.height);
    r.rule(o.ruleDy);
    if (o.wrapWidth > 0) r.wrapped(kLineLeft, o.dy, o.wrapWidth, o.caption);
    else r.label(kLineLeft, o.dy, o.caption);
    r.value(o.productX, o.dy, pic(m.product, "999999999 999 999"));
    r.value(o.descriptionX, o.dy, m.description);
    r.label(kLineLeft, o.quantityDy, "Cantidad Stockeada");
    r.number(o.quantityX, o.quantityDy, o.quantityWidth, pic(m.quantity, kQuantityPicture));
  }
  r.band(s.height);
  r.label(kLineLeft, s.titleDy, s.title);
  // The heads have their own x positions, apart from s.columns where the costs go, so moving the
  // cost columns means moving the heads as well.
  if (s.heads) currencyHeads(r, s.titleDy, *s.heads, s.headFont);
  costRow(r, s.rowX, s.averageDy, s.averageCaption, s.columns, m.average);
  costRow(r, s.rowX, s.lastDy, "Ultima Compra", s.columns, m.last);
  if (m.otherProduct) {
    r.band(o.closeHeight);
    r.rule(o.closeRuleDy);
  }
  // The only Esc check comes after the last band, so a stop cannot leave another product's block
  // without its closing rule.
  return lineReportGoesOn();
}

bool textBands(print::BandLayout& r, const TextBandsStyle& s, const std::vector<std::string>& texts) {
  if (texts.empty()) return emptyNote(r, s.emptyHeight, s.emptyDy, "No hay Detalle de Líneas");
  r.band(s.titleHeight);
  r.label(kLineLeft, s.titleDy, "Detalle de Líneas");
  for (const std::string& t : texts) {
    r.band(s.rowHeight);
    r.value(kLineIndent, s.rowDy, t);
    // Checked after the last row too: a stop there answers false although every text has been
    // printed.
    if (!lineReportGoesOn()) return false;
  }
  return true;
}

bool deliveryBands(print::BandLayout& r, const DeliveryBandsStyle& s, const std::vector<Delivery>& deliveries) {
  if (deliveries.empty()) return emptyNote(r, 16, 0, "No hay Detalle de Entregas");
  r.band(s.titleHeight);
  r.label(kLineLeft, s.titleDy, "Detalle de Entregas");
  r.label(kLineIndent, s.headDy, "Comprobante", s.headFont);
  r.label(270, s.headDy, "Fecha", s.headFont);
  // The quantity heads are placed with number at the same x and width as the figures below (360,
  // 480 and 600, each 100 wide), so both line up on the right. Change them together.
  r.number(360, s.headDy, 100, "Prevista", s.headFont);
  r.number(480, s.headDy, 100, "Remitida", s.headFont);
  r.number(600, s.headDy, 100, "Facturada", s.headFont);
  Decimal foreseen, delivered, invoiced;
  for (const Delivery& d : deliveries) {
    r.band(26);
    r.value(kLineIndent, 4, d.type);
    r.number(150, 4, 75, pic(d.number, "9999999"));
    r.value(260, 4, dmy(d.date));
    r.number(360, 4, 100, pic(d.foreseen, kQuantityPicture));
    r.number(480, 4, 100, pic(d.delivered, kQuantityPicture));
    r.number(600, 4, 100, pic(d.invoiced, kQuantityPicture));
    if (s.state) r.value(715, 4, d.state);
    // Added up whether or not the report prints sums; s.sums decides only about the band after the
    // loop.
    foreseen += d.foreseen;
    delivered += d.delivered;
    invoiced += d.invoiced;
    if (!lineReportGoesOn()) return false;
  }
  // Reached only when no row was stopped, so a partial sum is never printed. Foreseen quantities
  // of 10.5 and 4.5 give 15 here.
  if (s.sums) {
    r.band(21);
    r.number(360, 2, 100, pic(foreseen, kQuantityPicture), kSum);
    r.number(480, 2, 100, pic(delivered, kQuantityPicture), kSum);
    r.number(600, 2, 100, pic(invoiced, kQuantityPicture), kSum);
  }
  return true;
}

bool lotBands(print::BandLayout& r, const LotBandsStyle& s, const std::vector<Lot>& lots) {
  if (lots.empty()) return emptyNote(r, 18, 0, "No hay Lotes Asociados");
  r.band(29);
  r.label(kLineIndent, 6, "Lote", s.headFont);
  // The figures end at 360, 450 and 540 (260 + 100, 380 + 70, 470 + 70). The first form gives the
  // heads these same boxes; the second starts them at 300, 400 and 490 whatever their length.
  if (s.headsOverColumns) {
    r.number(260, 6, 100, "Unidades", s.headFont);
    r.number(380, 6, 70, "Bultos", s.headFont);
    r.number(470, 6, 70, "Pallet", s.headFont);
  } else {
    r.label(300, 6, "Unidades", s.headFont);
    r.label(400, 6, "Bultos", s.headFont);
    r.label(490, 6, "Pallet", s.headFont);
  }
  for (const Lot& l : lots) {
    r.band(20);
    r.value(kLineIndent, 2, l.code);
    r.number(260, 2, 100, pic(l.units, kQuantityPicture));
    r.number(380, 2, 70, pic(l.packages, "999999"));
    r.number(470, 2, 70, pic(l.pallet, "999999"));
    if (!lineReportGoesOn()) return false;
  }
  return true;
}

bool endBand(print::BandLayout& r, double height) {
  r.band(height);
  r.label(kLineLeft, 8, "Fin del Reporte . . .");
  // A stop at this point still answers false, even though the whole report is already laid out.
  return lineReportGoesOn();
}

}  // namespace nax::common::screens
