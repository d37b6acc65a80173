// "Más Información sobre Línea": the report of one sales line, drawn block
// by block through the page engine's band layout: a block, list heading,
// list row or sums row is never split over two pages.
#include <functional>

#include "kernel/number_format.h"
#include "platform/core/session.h"
#include "platform/print/band_layout.h"
#include "platform/print/document.h"
#include "sales/viewer/line_report.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace nax::sales::viewer::screens {
namespace {

const print::Font kHead{"Arial", 9, false};
const print::Font kSum{"Courier New", 9, true};

constexpr double kLeft = 40;
constexpr double kIndent = 80;

std::string pic(const Decimal& v, const char* picture) { return formatPicture(v, picture); }
std::string pic(long long v, const char* picture) { return formatPicture(Decimal(v), picture); }
std::string dmy(const Date& d) { return d.empty() ? "" : d.dmy(); }

// Answers false once the user chose to cancel at an Esc check.
bool goOn() { return !messages().cancelRequested(); }

bool draw(print::BandLayout& r, const LineInfo& i) {
  // The line and its document.
  r.band(191);
  r.label(kLeft, 8, "Más Información sobre Línea");
  r.number(240, 8, 30, pic(i.DocuNroLin, "999"));
  r.label(285, 8, "del Comprobante");
  r.value(420, 8, i.DocuTip);
  r.number(490, 8, 65, pic(i.DocuNro, "9999999"));
  r.rule(30);
  r.label(kLeft, 40, "Fecha de Emisión");
  r.value(175, 40, dmy(i.DocuFchEmi));
  r.label(300, 40, "Cliente");
  r.number(360, 40, 60, pic(i.Nro_deudor, "999,999"));
  r.value(430, 40, i.Nom_deudor);
  r.label(300, 65, "Vendedor");
  r.number(360, 65, 60, pic(i.DLinVend, "999"));
  r.label(kLeft, 90, "Producto");
  r.value(140, 90, pic(i.Cod_prod, "999999999 999 999"));
  r.value(300, 90, i.ProdCodAlt);
  r.value(430, 90, i.Des_prod);
  r.label(kLeft, 115, "Cantidad");
  r.number(140, 115, 110, pic(i.DocuCantid, "9999999.9999"));
  r.label(280, 115, "Factor");
  r.number(330, 115, 90, pic(i.ProdFactor, "99999.999"));
  r.label(440, 115, "Medida");
  r.value(500, 115, i.Des_medida);
  r.label(610, 115, "Bultos");
  r.number(660, 115, 50, pic(i.DocuCantBl, "9999"));
  r.label(kLeft, 140, "Precio Unitario");
  r.number(140, 140, 130, pic(i.Precio, "99999999.99999"));
  r.label(290, 140, "Descuentos");
  r.number(370, 140, 45, pic(i.DocuDescLi, "99.99"));
  r.label(420, 140, "% +");
  r.number(445, 140, 55, pic(i.DocuBoniLi, "999.99"));
  r.label(505, 140, "%    Neto");
  r.number(565, 140, 90, pic(i.DocuNetoLi, "9999999.99"));
  r.label(665, 140, "Lista");
  r.number(700, 140, 55, pic(i.DLinList, "999999"));

  if (i.surcharge) {
    r.band(28);
    r.label(kLeft, 5, "Recargo Financiero");
    r.number(200, 5, 70, pic(*i.surcharge, "999.999"));
    r.label(275, 5, "% ");
  }
  if (i.showPatient) {
    r.band(74);
    r.label(kLeft, 8, "Paciente");
    r.number(140, 8, 80, pic(i.DLinPacien, "99999999"));
    r.value(240, 8, i.patientName);
    r.label(kLeft, 38, "Médico");
    r.number(140, 38, 80, pic(i.MediCod, "999999"));
    r.value(240, 38, i.MediNom);
  }
  if (i.showExportPrices) {
    r.band(22);
    r.label(kLeft, 2, "Precio FOB");
    r.number(140, 2, 130, pic(i.Precio, "99999999.99999"));
    r.label(300, 2, "Precio CIF");
    r.number(390, 2, 130, pic(i.Precio2, "99999999.99999"));
  }

  r.band(67);
  r.label(kLeft, 8, "Impuestos de la línea");
  r.number(190, 8, 45, pic(i.Por_iva, "99.99"));
  r.label(240, 8, "%");
  r.value(260, 8, i.invoicingMark);
  r.label(460, 8, "Perfil");
  r.number(510, 8, 45, pic(i.DLinPlazo, "9999"));
  r.number(560, 8, 65, pic(i.DocuORDEN, "999999"));
  r.label(kLeft, 36, "Cantidad Stockeada");
  r.number(190, 36, 110, pic(i.LogCantida, "9999999.999"));
  r.label(320, 36, "Criterio");
  r.value(380, 36, i.LogCriteri);
  r.label(460, 36, "Depósito");
  r.number(520, 36, 35, pic(i.Cod_deposi, "999"));

  if (i.stock) {
    const LineStock& s = *i.stock;
    if (i.stockOfOtherProduct) {
      r.band(77);
      r.rule(4);
      r.wrapped(kLeft, 12, 95, "Producto para stock");
      r.value(140, 12, pic(s.product, "999999999 999 999"));
      r.value(300, 12, s.description);
      r.label(kLeft, 50, "Cantidad Stockeada");
      r.number(190, 50, 110, pic(s.quantity, "9999999.999"));
    }
    r.band(74);
    r.label(kLeft, 6, "Costos");
    r.label(220, 6, "Moneda Nacional", kHead);
    r.label(380, 6, "Moneda de Origen", kHead);
    r.label(540, 6, "Moneda Convertida", kHead);
    r.label(kLeft, 28, "Ponderados");
    r.number(190, 28, 140, pic(s.costs.averageNational, "99999999.9999"));
    r.number(350, 28, 140, pic(s.costs.averageOrigin, "99999999.9999"));
    r.number(510, 28, 140, pic(s.costs.averageConverted, "99999999.9999"));
    r.label(kLeft, 50, "Ultima Compra");
    r.number(190, 50, 140, pic(s.costs.lastNational, "99999999.9999"));
    r.number(350, 50, 140, pic(s.costs.lastOrigin, "99999999.9999"));
    r.number(510, 50, 140, pic(s.costs.lastConverted, "99999999.9999"));
    if (i.stockOfOtherProduct) {
      r.band(8);
      r.rule(4);
    }
    if (!goOn()) return false;
  }

  // The line's texts.
  if (i.texts.empty()) {
    r.band(16);
    r.value(kIndent, 0, "No hay Detalle de Líneas");
  } else {
    r.band(33);
    r.label(kLeft, 10, "Detalle de Líneas");
    for (const std::string& t : i.texts) {
      r.band(19);
      r.value(kIndent, 0, t);
      if (!goOn()) return false;
    }
  }
  r.band(8);

  // Deliveries, with their sums.
  if (i.deliveries.empty()) {
    r.band(16);
    r.value(kIndent, 0, "No hay Detalle de Entregas");
  } else {
    r.band(56);
    r.label(kLeft, 6, "Detalle de Entregas");
    r.label(kIndent, 32, "Comprobante", kHead);
    r.label(270, 32, "Fecha", kHead);
    r.number(360, 32, 100, "Prevista", kHead);
    r.number(480, 32, 100, "Remitida", kHead);
    r.number(600, 32, 100, "Facturada", kHead);
    Decimal foreseen, delivered, invoiced;
    for (const LineDelivery& d : i.deliveries) {
      r.band(26);
      r.value(kIndent, 4, d.type);
      r.number(150, 4, 75, pic(d.number, "9999999"));
      r.value(260, 4, dmy(d.date));
      r.number(360, 4, 100, pic(d.foreseen, "9999999.999"));
      r.number(480, 4, 100, pic(d.delivered, "9999999.999"));
      r.number(600, 4, 100, pic(d.invoiced, "9999999.999"));
      foreseen += d.foreseen;
      delivered += d.delivered;
      invoiced += d.invoiced;
      if (!goOn()) return false;
    }
    r.band(21);
    r.number(360, 2, 100, pic(foreseen, "9999999.999"), kSum);
    r.number(480, 2, 100, pic(delivered, "9999999.999"), kSum);
    r.number(600, 2, 100, pic(invoiced, "9999999.999"), kSum);
  }

  if (i.lotsManaged) {
    if (i.lots.empty()) {
      r.band(18);
      r.value(kIndent, 0, "No hay Lotes Asociados");
    } else {
      r.band(29);
      r.label(kIndent, 6, "Lote", kHead);
      r.number(260, 6, 100, "Unidades", kHead);
      r.number(380, 6, 70, "Bultos", kHead);
      r.number(470, 6, 70, "Pallet", kHead);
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

  if (i.showReturns) {
    r.band(48);
    r.label(kLeft, 4, "Detalle de Devoluciones");
    r.label(kIndent, 26, "Cantidad a Devolver");
    r.number(230, 26, 110, pic(i.DLinDevoPr, "9999999.9999"));
    r.label(370, 26, "Cantidad Devuelta");
    r.number(500, 26, 110, pic(i.DLinDevoRe, "9999999.9999"));
  }

  r.band(29);
  r.label(kLeft, 8, "Fin del Reporte . . .");
  goOn();
  return true;
}

}  // namespace

void PvMasInf(std::string& type, int& number, int& line) {
  print::PageSetup page = print::PageSetup::a4();
  page.color = false;
  print::Document doc("info de una línea", page, print::Output::Preview);
  if (!doc.open()) return;
  const LineInfo info = gatherLineInfo(type, number, line);
  // Without the line, or cancelled before its first block, there is no page
  // to show, and no empty preview opens.
  if (!info.found || !goOn()) {
    doc.cancel();
    doc.end();
    return;
  }
  print::BandLayout r(doc);
  draw(r, info);
  doc.end();
}

}  // namespace nax::sales::viewer::screens
