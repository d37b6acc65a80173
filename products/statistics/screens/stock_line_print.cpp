// "Mas Info de Línea de Trasiego": the report of one stock-document line,
// drawn block by block in the print preview. Each block has a fixed height
// in 1/96 inch and is never split: one that does not fit below the current
// position starts a new page at its top.
#include "kernel/number_format.h"
#include "platform/core/session.h"
#include "platform/print/document.h"
#include "platform/print/units.h"
#include "products/statistics/screens/statistics_screens.h"
#include "products/statistics/stock_line_report.h"

namespace nax::products::statistics::screens {

namespace {

using print::Align;
using print::pageUnits;

const print::Font kCaption{"Arial", 9, true};
const print::Font kHeading{"Arial", 9, false};
const print::Font kValue{"Courier New", 9, false};

constexpr double kLeft = 40, kIndent = 80, kRight = 750, kRow = 18;
// The three currency columns: national, origin, converted.
constexpr double kCurrency[] = {250, 420, 590};
constexpr double kCurrencyWidth = 130;

std::string pic(const Decimal& v, const char* picture) { return formatPicture(v, picture); }
std::string pic(long long v, const char* picture) { return formatPicture(Decimal(v), picture); }
std::string dmy(const Date& d) { return d.empty() ? "00/00/0000" : d.dmy(); }

class Pages {
 public:
  explicit Pages(print::Document& doc)
      : doc_(doc), planner_(doc.height() * 96.0 / 25.4 - 90) {}

  void block(double height) {
    bool newPage = false;
    at_ = planner_.place(height, newPage);
    if (newPage && planner_.pages() > 1) doc_.startPage();
  }
  void caption(double x, double dy, const std::string& s, const print::Font& f = kCaption) {
    doc_.text(box(x, dy, 0), s, f);
  }
  void value(double x, double dy, const std::string& s) { doc_.text(box(x, dy, 0), s, kValue); }
  void number(double x, double dy, double width, const std::string& s) {
    doc_.text(box(x, dy, width), s, kValue, Align::Right);
  }
  void rule(double dy) {
    doc_.line(pageUnits(kLeft), pageUnits(at_ + dy), pageUnits(kRight), pageUnits(at_ + dy), pageUnits(1));
  }
  void wrapped(double x, double dy, double width, const std::string& s) {
    doc_.text(box(x, dy, width, 2 * kRow), s, kCaption, Align::Left, true);
  }

 private:
  print::Rect box(double x, double dy, double width, double height = kRow) const {
    return {pageUnits(x), pageUnits(at_ + dy), pageUnits(width > 0 ? width : kRight - x), pageUnits(height)};
  }

  print::Document& doc_;
  PagePlanner planner_;
  double at_ = 0;
};

// False once the person chose to stop at an Esc check; later checks ask
// nothing again.
class EscCheck {
 public:
  bool goOn() {
    if (!stopped_) stopped_ = messages().cancelRequested();
    return !stopped_;
  }

 private:
  bool stopped_ = false;
};

void costs(Pages& p, double dy, const Decimal& national, const Decimal& origin, const Decimal& dollars) {
  const Decimal* v[] = {&national, &origin, &dollars};
  for (int c = 0; c < 3; ++c) p.number(kCurrency[c], dy, kCurrencyWidth, pic(*v[c], "99999999.9999"));
}

void draw(Pages& p, const StockLineInfo& i, EscCheck& esc) {
  p.block(300);
  p.caption(kLeft, 8, "Más Información sobre Línea");
  p.number(240, 8, 30, pic(i.line, "999"));
  p.caption(285, 8, "del Comprobante");
  p.caption(420, 8, i.type);
  p.number(490, 8, 65, pic(i.number, "9999999"));
  p.rule(32);
  p.caption(kLeft, 40, "Status de Línea");
  p.caption(175, 40, i.status);
  p.rule(64);
  p.caption(kLeft, 74, "Fecha de Emisión");
  p.value(175, 74, dmy(i.issued));
  p.caption(300, 74, "Depósito Origen");
  p.number(420, 74, 30, pic(i.originDepot, "999"));
  p.caption(480, 74, "Depósito Destino");
  p.number(610, 74, 30, pic(i.destinationDepot, "999"));
  p.caption(kLeft, 100, "Producto");
  p.value(140, 100, pic(i.product, "999999999 999 999"));
  p.value(300, 100, i.alternate);
  p.value(430, 100, i.description);
  p.caption(kLeft, 126, "Cantidad");
  p.number(140, 126, 100, pic(i.quantity, "9999999.999"));
  p.caption(280, 126, "Factor");
  p.number(330, 126, 90, pic(i.factor, "99999.999"));
  p.caption(440, 126, "Medida");
  p.value(500, 126, i.unit);
  p.caption(kLeft, 152, "Precio Unitario");
  p.number(140, 152, 130, pic(i.price, "99999999.9999"));
  p.caption(300, 152, "Criterio");
  p.value(370, 152, i.criterion);
  p.caption(kCurrency[0], 200, "Moneda Nacional", kHeading);
  p.caption(kCurrency[1], 200, "Moneda de Origen", kHeading);
  p.caption(kCurrency[2], 200, "Moneda Convertida", kHeading);
  p.caption(kLeft, 226, "Costos  Log");
  costs(p, 226, i.costNational, i.costOrigin, i.costDollars);

  for (const StockLineMovement& m : i.movements) {
    if (m.otherProduct) {
      p.block(79);
      p.rule(2);
      p.wrapped(kLeft, 8, 90, "Producto para stock");
      p.value(140, 8, pic(m.product, "999999999 999 999"));
      p.value(300, 8, m.description);
      p.caption(kLeft, 50, "Cantidad Stockeada");
      p.number(190, 50, 100, pic(m.quantity.abs(), "9999999.999"));
    }
    p.block(67);
    p.caption(kLeft, 4, "Costos");
    p.caption(kIndent, 24, "Ponderados");
    costs(p, 24, m.weightedNational, m.weightedOrigin, m.weightedDollars);
    p.caption(kIndent, 44, "Ultima Compra");
    costs(p, 44, m.lastNational, m.lastOrigin, m.lastDollars);
    if (m.otherProduct) {
      p.block(8);
      p.rule(4);
    }
    if (!esc.goOn()) return;
  }

  if (i.texts.empty()) {
    p.block(16);
    p.value(kIndent, 0, "No hay Detalle de Líneas");
  } else {
    p.block(31);
    p.caption(kLeft, 8, "Detalle de Líneas");
    for (const std::string& t : i.texts) {
      p.block(18);
      p.value(kIndent, 0, t);
      if (!esc.goOn()) return;
    }
  }

  if (i.showEntries && !i.entries.empty()) {
    p.block(54);
    p.caption(kLeft, 6, "Detalle de Satisfacción de la Línea");
    p.caption(kIndent, 32, "Fecha", kHeading);
    p.caption(190, 32, "Admi", kHeading);
    p.caption(270, 32, "Comprobante", kHeading);
    p.caption(450, 32, "Previsto", kHeading);
    p.caption(580, 32, "Cumplido", kHeading);
    for (const StockLineEntry& e : i.entries) {
      p.block(18);
      p.value(kIndent, 0, dmy(e.date));
      p.number(180, 0, 60, pic(e.admi, "999999"));
      p.number(260, 0, 60, pic(e.number, "999999"));
      p.number(330, 0, 60, pic(e.supplier, "999999"));
      p.number(420, 0, 100, pic(e.expected, "9999999.999"));
      p.number(550, 0, 100, pic(e.done, "9999999.999"));
      if (!esc.goOn()) return;
    }
  }

  if (i.showLots) {
    if (i.lots.empty()) {
      p.block(18);
      p.value(kIndent, 0, "No hay Lotes Asociados");
    } else {
      p.block(29);
      p.caption(kIndent, 6, "Lote", kHeading);
      p.caption(300, 6, "Unidades", kHeading);
      p.caption(400, 6, "Bultos", kHeading);
      p.caption(490, 6, "Pallet", kHeading);
      for (const StockLineLot& l : i.lots) {
        p.block(20);
        p.value(kIndent, 2, l.code);
        p.number(260, 2, 100, pic(l.units, "9999999.999"));
        p.number(380, 2, 70, pic(l.packages, "999999"));
        p.number(470, 2, 70, pic(l.pallet, "999999"));
        if (!esc.goOn()) return;
      }
    }
  }

  p.block(29);
  p.caption(kLeft, 8, "Fin del Reporte . . .");
  esc.goOn();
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
  Pages pages(doc);
  EscCheck esc;
  draw(pages, info, esc);
  doc.end();
}

}  // namespace nax::products::statistics::screens
