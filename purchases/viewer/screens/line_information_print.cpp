// "Más Información sobre Línea" of a purchase line: bands of fixed height
// (page units, 1/96 inch) that never split over two pages, drawn from what
// the line-information gathering read; the Esc check after the cost band
// and after each text, delivery, lot and the end band.
#include "kernel/number_format.h"
#include "platform/core/session.h"
#include "platform/print/band_layout.h"
#include "platform/print/document.h"
#include "purchases/viewer/line_information.h"
#include "purchases/viewer/screens/purchase_viewer_screens.h"

namespace nax::purchases::viewer::screens {
namespace {

const print::Font kBold{"Arial", 9, true};
const print::Font kPlain{"Arial", 9, false};

constexpr double kLeft = 40;
constexpr double kIndent = 80;

std::string pic(const Decimal& v, const char* picture) { return formatPicture(v, picture); }
std::string pic(long long v, const char* picture) { return formatPicture(Decimal(v), picture); }
std::string dmy(const Date& d) { return d.empty() ? "" : d.dmy(); }

// False once the user chose to cancel at an Esc check.
bool goOn() { return !messages().cancelRequested(); }

void drawLine(print::BandLayout& r, const PurchaseLineInfo& i) {
  r.band(233);
  r.label(kLeft, 8, "Más Información sobre Línea");
  r.number(240, 8, 30, pic(i.CDocuNroLi, "999"), kBold);
  r.label(285, 8, "del Comprobante");
  r.label(400, 8, i.key.CDocuTip, kBold);
  r.number(460, 8, 65, pic(i.key.CDocuNro, "9999999"), kBold);
  r.label(560, 8, "Estado");
  r.value(615, 8, i.statusText);
  r.rule(30);
  r.label(kLeft, 40, "Fecha de Emisión");
  r.value(175, 40, dmy(i.CDocuFchEm));
  r.label(300, 40, "Proveedor");
  r.number(370, 40, 60, pic(i.key.Nro_acreed, "999,999"));
  r.value(440, 40, i.Nom_acreed);
  r.label(kLeft, 65, "Producto");
  r.value(140, 65, pic(i.Cod_prod, "999999999 999 999"));
  r.value(300, 65, i.ProdCodAlt);
  r.value(430, 65, i.Des_prod);
  r.label(kLeft, 90, "Cantidad");
  r.number(140, 90, 100, pic(i.CDocuCanti, "9999999.999"));
  r.label(280, 90, "Factor");
  r.number(330, 90, 90, pic(i.ProdFactor, "99999.999"));
  r.label(440, 90, "Medida");
  r.value(500, 90, i.Des_medida);
  r.label(610, 90, "Bultos");
  r.number(660, 90, 50, pic(i.CDocuCantB, "99999"));
  r.label(kLeft, 115, "Precio Unitario");
  r.value(140, 115, i.Simbolo_mo);
  r.number(180, 115, 110, pic(i.CPrecio, "99999999.9999"));
  r.label(300, 115, "Descuentos");
  r.number(375, 115, 45, pic(i.CDocuDescL, "99.99"));
  r.label(425, 115, "% +");
  r.number(450, 115, 55, pic(i.CDocuBoniL, "999.99"));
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
  const LineMovement& m = *i.movement;
  if (i.movementOfOtherProduct) {
    r.band(77);
    r.rule(4);
    r.label(kLeft, 12, "Producto para Stock");
    r.value(180, 12, pic(m.product, "999999999 999 999"));
    r.value(340, 12, m.description);
    r.label(kLeft, 45, "Cantidad Stockeada");
    r.number(180, 45, 100, pic(m.quantity, "9999999.999"));
  }
  r.band(80);
  r.label(kLeft, 6, "Costos Activos");
  r.label(220, 6, "Moneda Nacional", kPlain);
  r.label(380, 6, "Moneda de Origen", kPlain);
  r.label(540, 6, "Moneda Convertida", kPlain);
  r.label(kLeft, 30, "Ponderado");
  r.number(190, 30, 140, pic(m.costs.averageNational, "99999999.9999"));
  r.number(350, 30, 140, pic(m.costs.averageOrigin, "99999999.9999"));
  r.number(510, 30, 140, pic(m.costs.averageDollars, "99999999.9999"));
  r.label(kLeft, 54, "Ultima Compra");
  r.number(190, 54, 140, pic(m.costs.lastNational, "99999999.9999"));
  r.number(350, 54, 140, pic(m.costs.lastOrigin, "99999999.9999"));
  r.number(510, 54, 140, pic(m.costs.lastDollars, "99999999.9999"));
  if (i.movementOfOtherProduct) {
    r.band(7);
    r.rule(3);
  }
  return goOn();
}

bool draw(print::BandLayout& r, const PurchaseLineInfo& i) {
  drawLine(r, i);
  if (i.marginShown) drawMargin(r, i);
  if (i.movement && !drawMovement(r, i)) return false;

  if (i.texts.empty()) {
    r.band(23);
    r.value(kIndent, 3, "No hay Detalle de Líneas");
  } else {
    r.band(37);
    r.label(kLeft, 12, "Detalle de Líneas");
    for (const std::string& t : i.texts) {
      r.band(26);
      r.value(kIndent, 4, t);
      if (!goOn()) return false;
    }
  }

  if (i.OrdcNro > 0) {
    r.band(22);
    r.label(kLeft, 2, "Orden de Compra Referida");
    r.value(230, 2, i.OrdcTip);
    r.number(300, 2, 65, pic(i.OrdcNro, "9999999"));
    r.label(375, 2, "#");
    r.number(390, 2, 40, pic(i.OrdcLin, "9999"));
  }

  if (i.deliveries.empty()) {
    r.band(16);
    r.value(kIndent, 0, "No hay Detalle de Entregas");
  } else {
    r.band(45);
    r.label(kLeft, 4, "Detalle de Entregas");
    r.label(kIndent, 24, "Comprobante");
    r.label(270, 24, "Fecha");
    r.number(360, 24, 100, "Prevista", kBold);
    r.number(480, 24, 100, "Remitida", kBold);
    r.number(600, 24, 100, "Facturada", kBold);
    for (const LineDelivery& d : i.deliveries) {
      r.band(26);
      r.value(kIndent, 4, d.type);
      r.number(150, 4, 75, pic(d.number, "9999999"));
      r.value(260, 4, dmy(d.date));
      r.number(360, 4, 100, pic(d.foreseen, "9999999.999"));
      r.number(480, 4, 100, pic(d.received, "9999999.999"));
      r.number(600, 4, 100, pic(d.invoiced, "9999999.999"));
      r.value(715, 4, d.state);
      if (!goOn()) return false;
    }
  }

  if (i.lotsKept) {
    if (i.lots.empty()) {
      r.band(18);
      r.value(kIndent, 0, "No hay Lotes Asociados");
    } else {
      r.band(29);
      r.label(kIndent, 6, "Lote");
      r.number(260, 6, 100, "Unidades", kBold);
      r.number(380, 6, 70, "Bultos", kBold);
      r.number(470, 6, 70, "Pallet", kBold);
      for (const LineLot& l : i.lots) {
        r.band(20);
        r.value(kIndent, 2, l.code);
        r.number(260, 2, 100, pic(l.units, "9999999.999"));
        r.number(380, 2, 70, pic(l.packages, "999999"));
        r.number(470, 2, 70, pic(l.pallet, "999999"));
        if (!goOn()) return false;
      }
    }
  }

  r.band(32);
  r.label(kLeft, 8, "Fin del Reporte . . .");
  return goOn();
}

}  // namespace

void PCMasInf(std::string& type, int& number, int& supplier, int& line) {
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
  print::BandLayout r(doc, {}, kBold, {"Courier New", 9, false});
  draw(r, info);
  doc.end();
}

}  // namespace nax::purchases::viewer::screens
