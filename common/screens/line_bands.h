// The bands that the reports of one line share: the sales line's, the
// purchase line's and the stock-document line's "Más Información sobre
// Línea". Each report keeps its own heights, offsets, captions and fonts,
// handed in as data; what is printed, and in which order, is written once
// here. Positions are page units (1/96 inch) as print::BandLayout takes
// them: across from the page's left edge, down from the top of the band.
// The list bands run the Esc check after each row and answer false once the
// person chose to stop, and the report stops there.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "platform/print/band_layout.h"

namespace nax::common::screens {

// The captions' column and the indented column of the lists.
inline constexpr double kLineLeft = 40;
inline constexpr double kLineIndent = 80;

// The fonts of the three reports: captions, the lists' heads, values.
inline const print::Font kLineBold{"Arial", 9, true};
inline const print::Font kLinePlain{"Arial", 9, false};
inline const print::Font kLineValue{"Courier New", 9, false};

// False once the person chose to stop at an Esc check.
bool lineReportGoesOn();

// "Más Información sobre Línea", the line's number, "del Comprobante" and
// the document's type and number, on the first row of the line band.
struct TitleRowStyle {
  double typeX = 420, numberX = 490;
  print::Font line, type, number;
};
void titleRow(print::BandLayout& r, const TitleRowStyle& s, long long line, const std::string& type,
              long long number);

// The product and quantity rows of the line band.
struct ProductRowsStyle {
  double productDy = 0, quantityDy = 0;
  double quantityWidth = 100;
  const char* quantityPicture = "9999999.999";
};
struct ProductRows {
  Decimal product;
  std::string alternate, description;
  Decimal quantity, factor;
  std::string unit;
};
void productRows(print::BandLayout& r, const ProductRowsStyle& s, const ProductRows& p);

// Costs in the three currencies: national, origin, converted.
struct CostColumns {
  std::array<double, 3> x{};
  double width = 0;
};
struct Costs {
  Decimal national, origin, converted;
};
// "Moneda Nacional", "Moneda de Origen", "Moneda Convertida" at `x`.
void currencyHeads(print::BandLayout& r, double dy, const std::array<double, 3>& x, const print::Font& font);
// A caption and the three costs of a row.
void costRow(print::BandLayout& r, double x, double dy, const std::string& caption, const CostColumns& columns,
             const Costs& costs);

// A stock movement of the line: when it moved another product than the
// line's, a band that names it, ruled above and closed by a ruled band;
// then the band of its weighted and last-purchase costs.
struct MovementBandsStyle {
  struct OtherProduct {
    double height = 0, ruleDy = 0, dy = 0;
    const char* caption = "";
    double wrapWidth = 0;  // the caption wrapped over two rows in this width; 0: one row
    double productX = 0, descriptionX = 0;
    double quantityDy = 0, quantityX = 0, quantityWidth = 0;
    double closeHeight = 0, closeRuleDy = 0;
  } other;
  double height = 0;
  const char* title = "";
  double titleDy = 0;
  std::optional<std::array<double, 3>> heads;  // the currency heads beside the title
  print::Font headFont;
  double rowX = kLineLeft;
  const char* averageCaption = "";
  double averageDy = 0, lastDy = 0;
  CostColumns columns;
};
struct Movement {
  bool otherProduct = false;
  Decimal product;
  std::string description;
  Decimal quantity;
  Costs average, last;
};
bool movementBands(print::BandLayout& r, const MovementBandsStyle& s, const Movement& m);

// The line's texts under "Detalle de Líneas", one band each, or "No hay
// Detalle de Líneas".
struct TextBandsStyle {
  double emptyHeight = 0, emptyDy = 0;
  double titleHeight = 0, titleDy = 0;
  double rowHeight = 0, rowDy = 0;
};
bool textBands(print::BandLayout& r, const TextBandsStyle& s, const std::vector<std::string>& texts);

// The deliveries under "Detalle de Entregas": document, date, foreseen,
// delivered and invoiced quantities, the state where the report keeps one,
// and their sums where it adds them; or "No hay Detalle de Entregas".
struct DeliveryBandsStyle {
  double titleHeight = 0, titleDy = 0, headDy = 0;
  print::Font headFont;
  bool state = false;
  bool sums = false;
};
struct Delivery {
  std::string type;
  long long number = 0;
  Date date;
  Decimal foreseen, delivered, invoiced;
  std::string state;
};
bool deliveryBands(print::BandLayout& r, const DeliveryBandsStyle& s, const std::vector<Delivery>& deliveries);

// The lots: code, units, packages and pallet, or "No hay Lotes Asociados".
struct LotBandsStyle {
  print::Font headFont;
  bool headsOverColumns = true;  // the heads right-aligned over their columns, else from fixed marks
};
struct Lot {
  std::string code;
  Decimal units;
  long long packages = 0, pallet = 0;
};
bool lotBands(print::BandLayout& r, const LotBandsStyle& s, const std::vector<Lot>& lots);

// "Fin del Reporte . . ." in a band of `height`, then the last Esc check.
bool endBand(print::BandLayout& r, double height);

}  // namespace nax::common::screens
