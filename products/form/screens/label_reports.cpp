// The shelf-label reports: one label a call, on a label-sized page through
// the station's printer (the preview on a station whose printer is
// "pantalla"). A printout that cannot open, or is cancelled, answers false
// and ends the caller's label loop.
#include <string>

#include "platform/print/document.h"
#include "products/form/screens/form_screens.h"

namespace nax::products::form::screens {
namespace {

// Millimetres, as PageSetup::mm takes them. The full-width texts are 70 - 2 * 3 = 64 wide,
// starting 3 from the left edge.
constexpr double kWidth = 70, kHeight = 40, kMargin = 3;

const print::Font kSmall{"Arial", 7};
const print::Font kText{"Arial", 9, true};
const print::Font kPrice{"Arial", 18, true};

// Rounds to a whole number and prints it without the spaces a code picture would add.
std::string productText(const Decimal& product) { return product.round(0).str(0); }

// Draws one label with `draw` and sends it.
template <class Draw>
bool oneLabel(const char* name, Draw draw) {
  // Shared path of the labels: open the document, draw the border, let the caller's function add
  // its texts, then finish. The result is true only when all of it succeeded, because the caller's
  // loop goes on or stops by it.
  print::Document doc(name, print::PageSetup::mm(kWidth, kHeight), print::Output::Printer);
  doc.setStatusText("");
  // Has to come before any drawing; when it fails, `draw` is not called at all.
  if (!doc.open()) return false;
  doc.rect({1, 1, kWidth - 2, kHeight - 2});
  draw(doc);
  // The document can stop being usable while the texts are drawn, and then it is not ended.
  if (!doc.alive()) return false;
  // The order matters: end() runs first and cancelled() is asked afterwards, so a cancellation
  // that shows up while the label is being finished also answers false.
  return doc.end() && !doc.cancelled();
}

// The price shown on a label: two decimals with thousands separators.
std::string priceText(const Decimal& price) { return "$ " + price.formatted(2); }

}  // namespace

// Positions are fixed, with the description at 3, the price at 15 and the code at 32 from the top.
// The price is printed even when it is zero, unlike on the labels made by priceLabel.
bool retiquetagondola(const Decimal& product, const std::string& description, const Decimal& price) {
  return oneLabel("Etiqueta de Góndola", [&](print::Document& doc) {
    doc.text({kMargin, 3, kWidth - 2 * kMargin, 5}, description, kText, print::Align::Center, true);
    doc.text({kMargin, 15, kWidth - 2 * kMargin, 10}, priceText(price), kPrice, print::Align::Center);
    doc.text({kMargin, 32, kWidth - 2 * kMargin, 4}, productText(product), kSmall, print::Align::Left);
  });
}

bool retiquetasuper(const Decimal& product, const std::string& alternateCode, const std::string& description,
                    int family) {
  return oneLabel("Etiqueta de Supermercado", [&](print::Document& doc) {
    doc.text({kMargin, 3, kWidth - 2 * kMargin, 5}, description, kText, print::Align::Center, true);
    doc.text({kMargin, 18, kWidth - 2 * kMargin, 6}, alternateCode, kText, print::Align::Center);
    // The code's box spans 3 to 33 and the family's 47 to 67, so the two share a line without
    // overlapping.
    doc.text({kMargin, 32, 30, 4}, productText(product), kSmall, print::Align::Left);
    doc.text({kWidth - kMargin - 20, 32, 20, 4}, "Flia. " + std::to_string(family), kSmall, print::Align::Right);
  });
}

namespace {

// Common layout of the two priced labels, which differ only in the document name they pass.
// Optional lines leave their space blank when omitted; the texts below do not move up.
bool priceLabel(const char* name, const Decimal& product, const std::string& alternateCode,
                const std::string& description, int family, const Decimal& price, const Decimal& valueFigure,
                const Decimal& quantityFigure) {
  return oneLabel(name, [&](print::Document& doc) {
    doc.text({kMargin, 3, kWidth - 2 * kMargin, 5}, description, kText, print::Align::Center, true);
    if (price > Decimal(0))
      doc.text({kMargin, 12, kWidth - 2 * kMargin, 10}, priceText(price), kPrice, print::Align::Center);
    // The quantity alone decides this line: with quantity 0 the value figure is not printed even
    // if it is positive, and a positive quantity prints the value even if it is 0.
    if (quantityFigure > Decimal(0))
      doc.text({kMargin, 23, kWidth - 2 * kMargin, 4},
               "Por " + quantityFigure.formatted(3) + ": " + priceText(valueFigure), kSmall, print::Align::Center);
    doc.text({kMargin, 28, kWidth - 2 * kMargin, 4}, alternateCode, kSmall, print::Align::Center);
    doc.text({kMargin, 33, 30, 4}, productText(product), kSmall, print::Align::Left);
    doc.text({kWidth - kMargin - 20, 33, 20, 4}, "Flia. " + std::to_string(family), kSmall, print::Align::Right);
  });
}

}  // namespace

bool retiqprecscr(const Decimal& product, const std::string& alternateCode, const std::string& description,
                  int family, const Decimal& price, const Decimal& valueFigure, const Decimal& quantityFigure) {
  return priceLabel("Etiqueta de Precio", product, alternateCode, description, family, price, valueFigure,
                    quantityFigure);
}

bool retiquetamarcado(const Decimal& product, const std::string& alternateCode, const std::string& description,
                      int family, const Decimal& price, const Decimal& valueFigure, const Decimal& quantityFigure) {
  return priceLabel("Etiqueta de Marcado", product, alternateCode, description, family, price, valueFigure,
                    quantityFigure);
}

}  // namespace nax::products::form::screens
