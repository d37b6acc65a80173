// The analysis of the invoice-versus-delivery credit note: bands of fixed
// height (page units, 1/96 inch) on A4 portrait that never split, each page
// opening with the framed page header.
#include <functional>

#include "kernel/number_format.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/print/band_layout.h"
#include "platform/print/document.h"
#include "purchases/reconciliation/invoice_credit_note.h"
#include "purchases/reconciliation/screens/reconciliation_print.h"

namespace nax::purchases::reconciliation::screens {
namespace {

using Block = AnalysisBlock;

const print::Font kBold{"Arial", 9, true};
const print::Font kTitle{"Arial", 11, true};

constexpr double kLeft = 40;
// Height reserved for the page header. Its frame is drawn 10 units shorter, which leaves a gap
// above the first block.
constexpr double kHeader = 118;
// Columns: product, three quantities, three unit values, the adjustment.
constexpr double kQtyX[3] = {145, 220, 295};
constexpr double kQtyW = 72;
// A column's x plus its width must stay short of the next x: 370 + 80 = 450, and the next column
// starts at 452.
constexpr double kCostX[3] = {370, 452, 535};
constexpr double kCostW[3] = {80, 80, 88};
constexpr double kAdjX = 650, kAdjW = 100;

std::string pic(const Decimal& v, const char* picture) { return formatPicture(v, picture); }
std::string pic(long long v, const char* picture) { return formatPicture(Decimal(v), picture); }

// Turns the blocks of an analysis into bands on the page. Every piece of content goes through
// block(), which decides on page changes and draws the header, so the drawing code never deals
// with paging. Call draw() for the blocks in their order and total() last. The document and the
// analysis are held by reference and must outlive the object.
class AnalysisPrint {
 public:
  AnalysisPrint(print::Document& doc, const CreditNoteAnalysis& a)
      : doc_(doc), r_(doc, {}, kBold, {"Courier New", 8, false}), a_(a) {
    // Converts millimetres to units of 1/96 inch: the 297 mm of an A4 page come to about 1122.5
    // units, from which the layout's bottom value is taken.
    writable_ = doc.height() * 96.0 / 25.4 - r_.geometry().bottom;
  }

  // Opens a band of the given height and hands the callback the offset at which its content
  // starts: 0 on a running page, 118 below a fresh header. Callbacks must add that offset to every
  // y, or their text would land on the header. The height has to cover all that the callback
  // draws, since nothing measures it.
  void block(double height, const std::function<void(double)>& draw) {
    // With 1080 units writable and 1070 used, a row of 20 would reach 1090 and so goes to a new
    // page. The first block needs the flag, because nothing is used yet and the height test alone
    // would skip the header.
    const bool newPage = first_ || used_ + height > writable_;
    if (newPage) {
      // Header and block are requested as one band, so no page can end with a header that has lost
      // its block. When the block alone does not fit, this taller band does not fit either.
      r_.band(kHeader + height);
      header();
      draw(kHeader);
      // Taken from the band's own top after the band is opened, not added up, so the measure
      // follows where the layout really put it.
      used_ = r_.bandTop() + kHeader + height;
    } else {
      r_.band(height);
      draw(0);
      used_ = r_.bandTop() + height;
    }
    first_ = false;
  }

  // Draws at fixed offsets from the top of the current band, so it may run only right after
  // block() has opened a band with room for it.
  void header() {
    const auto& g = r_.geometry();
    // The frame goes straight to the document, not through the layout, so margin and band top are
    // added by hand. It reaches 4 units beyond the margins on both sides.
    doc_.rect({print::pageUnits(g.left - 4), print::pageUnits(g.top + r_.bandTop()),
               print::pageUnits(g.right - g.left + 8), print::pageUnits(kHeader - 10)});
    r_.label(kLeft, 4, a_.companyName, kTitle);
    r_.label(kLeft, 24, "Compras");
    r_.label(kLeft, 44, "Análisis de Diferencias de Facturado contra " + a_.deliveryType + " " +
                            pic(a_.deliveryNumber, "9999999"));
    r_.label(kLeft, 64, "ORDEN");
    r_.value(110, 64, a_.orderType + " " + pic(a_.orderNumber, "9999999"));
    r_.label(260, 64, "Factura");
    r_.value(320, 64, a_.invoiceType + " " + pic(a_.invoiceNumber, "9999999"));
    r_.label(kLeft, 84, "Proveedor");
    r_.value(110, 84, pic(a_.supplier, "999,999") + " " + a_.supplierName);
    r_.label(580, 4, "Fecha:");
    r_.value(640, 4, a_.started.date.dmy2());
    r_.label(580, 24, "Hora:");
    r_.value(640, 24, a_.started.hms());
    r_.label(580, 44, "Página:");
    // Read after the band has been opened, so that the count includes the page being headed.
    r_.value(640, 44, pic(r_.pagesStarted(), "999999"));
  }

  void draw(const Block& b) {
    switch (b.kind) {
      case Block::Kind::Notice:
        block(24, [&](double y) {
          r_.label(kLeft, y + 4, "Se va a Generar la Nota de Crédito " + pic(b.noteNumber, "9999999"));
        });
        break;
      case Block::Kind::Headings:
        block(48, [&](double y) {
          r_.label(kLeft, y + 22, "Producto");
          r_.label(kQtyX[1] + 10, y + 2, "Cantidad");
          r_.label(kCostX[1] + 10, y + 2, "Costo");
          // These rules separate the group titles at y + 2 from the column names at y + 22. They
          // span their three columns exactly: 145 to 367 for the quantities and 370 to 623 for the
          // unit values.
          doc_.line(pu(kQtyX[0]), pu(top() + y + 19), pu(kQtyX[2] + kQtyW), pu(top() + y + 19));
          doc_.line(pu(kCostX[0]), pu(top() + y + 19), pu(kCostX[2] + kCostW[2]), pu(top() + y + 19));
          r_.number(kQtyX[0], y + 22, kQtyW, "Remito", kBold);
          r_.number(kQtyX[1], y + 22, kQtyW, "Factura", kBold);
          r_.number(kQtyX[2], y + 22, kQtyW, "Diferencia", kBold);
          r_.number(kCostX[0], y + 22, kCostW[0], "REMI", kBold);
          r_.number(kCostX[1], y + 22, kCostW[1], "Factura", kBold);
          r_.number(kCostX[2], y + 22, kCostW[2], "Diferencia", kBold);
          r_.number(kAdjX, y + 22, kAdjW, "AJUSTE", kBold);
        });
        break;
      case Block::Kind::Row:
        block(20, [&](double y) {
          r_.value(kLeft, y + 2, pic(b.product, "999999999999999"));
          r_.number(kQtyX[0], y + 2, kQtyW, pic(b.received, "9999999.999"));
          r_.number(kQtyX[1], y + 2, kQtyW, pic(b.invoiced, "9999999.999"));
          r_.number(kQtyX[2], y + 2, kQtyW, pic(b.difference, "9999999.999"));
          r_.number(kCostX[0], y + 2, kCostW[0], pic(b.deliveryUnit, "999999999.99"));
          r_.number(kCostX[1], y + 2, kCostW[1], pic(b.invoiceUnit, "999999999.99"));
          // The difference has four decimals where the unit values have two: 12.3510 and 12.3540
          // both print as 12.35, yet their difference still shows as 0.0030.
          r_.number(kCostX[2], y + 2, kCostW[2], pic(b.unitDifference, "99999999.9999"));
        });
        break;
      case Block::Kind::QuantityAdjustment:
        block(20, [&](double y) {
          r_.value(kLeft + 20, y + 2, b.description);
          r_.label(kCostX[2] - 20, y + 2, "Ajuste por Cantidad");
          r_.number(kAdjX, y + 2, kAdjW, pic(b.amount, "999999999.99"));
        });
        break;
      case Block::Kind::PriceAdjustment:
        // Two text lines in one band of 40: price and discount at y + 2, label and amount at y +
        // 22. Being one band, they cannot be parted by a page change.
        block(40, [&](double y) {
          r_.value(kLeft + 20, y + 2, b.description);
          r_.number(kCostX[0], y + 2, kCostW[0] + 20, pic(b.price, "99999999.99999"));
          r_.number(kCostX[1] + 30, y + 2, 30, pic(b.discount, "99"));
          r_.label(kCostX[2] - 20, y + 22, "Ajuste por Precio");
          r_.number(kAdjX, y + 22, kAdjW, pic(b.amount, "999999999.99"));
        });
        break;
    }
  }

  void total() {
    // An analysis without an adjustment says so on its page, as the box
    // does: a header over a total of 0.00 alone reads as a page left blank.
    if (a_.total <= 0)
      block(24, [&](double y) { r_.label(kLeft, y + 4, "No se Encontraron Diferencias"); });
    // The total is a block like the others, so when the page is full it moves to a new one under
    // its own header.
    block(30, [&](double y) {
      r_.rule(y + 4);
      r_.label(kCostX[2] - 20, y + 10, "Total Ajuste");
      r_.number(kAdjX, y + 10, kAdjW, pic(a_.total, "999999999.99"));
    });
  }

 private:
  static double pu(double units) { return print::pageUnits(units); }
  // Top of the current band on the page. Direct calls to the document need it; calls to the layout
  // take offsets from the band.
  double top() const { return r_.geometry().top + r_.bandTop(); }

  print::Document& doc_;
  print::BandLayout r_;
  const CreditNoteAnalysis& a_;
  double writable_ = 0;
  double used_ = 0;
  bool first_ = true;
};

}  // namespace

void PcCargaFC(const std::string& invoiceType, int invoiceNumber, int supplier, const std::string& deliveryType,
               int deliveryNumber) {
  print::Document doc(kAnalysisName, print::PageSetup::a4(), print::Output::Preview);
  if (!doc.open()) return;
  // This call writes the credit note besides comparing, so it must run once and only after the
  // document has opened. The result stays in this scope because the printer object refers to it.
  const CreditNoteAnalysis a =
      compareInvoiceWithDelivery(invoiceType, invoiceNumber, supplier, deliveryType, deliveryNumber);
  AnalysisPrint p(doc, a);
  for (const AnalysisBlock& b : a.blocks) p.draw(b);
  p.total();
  // Shown once all blocks and the total are drawn, and before the document is ended.
  messages().exclaim(a.finalMessage);
  doc.end();
}

}  // namespace nax::purchases::reconciliation::screens
