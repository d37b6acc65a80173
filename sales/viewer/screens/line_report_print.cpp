// "Más Información sobre Línea": the report of one sales line, drawn block
// by block through the page engine's band layout: a block, list heading,
// list row or sums row is never split over two pages.
#include "common/screens/line_bands.h"
#include "kernel/number_format.h"
#include "platform/print/band_layout.h"
#include "platform/print/document.h"
#include "sales/viewer/line_report.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace nax::sales::viewer::screens {
namespace {

namespace bands = common::screens;
constexpr double kLeft = bands::kLineLeft, kIndent = bands::kLineIndent;

const bands::TitleRowStyle kTitle{.line = bands::kLineValue, .type = bands::kLineValue, .number = bands::kLineValue};
// These rows fall inside the first band of 191: the product at 90 and the quantity at 115, between
// the salesman's row at 65 and the price row at 140. "Bultos" is drawn at 115 to share the
// quantity's row, so the two have to move together.
const bands::ProductRowsStyle kProduct{.productDy = 90, .quantityDy = 115, .quantityWidth = 110,
                                       .quantityPicture = "9999999.9999"};
// The three cost columns start 160 apart (190, 350, 510) and each head stands 30 to the right of
// its column's start (220, 380, 540). Moving a column means moving its head too.
const bands::MovementBandsStyle kMovement{
    .other = {.height = 77, .ruleDy = 4, .dy = 12, .caption = "Producto para stock", .wrapWidth = 95,
              .productX = 140, .descriptionX = 300, .quantityDy = 50, .quantityX = 190, .quantityWidth = 110,
              .closeHeight = 8, .closeRuleDy = 4},
    .height = 74, .title = "Costos", .titleDy = 6, .heads = std::array<double, 3>{220, 380, 540},
    .headFont = bands::kLinePlain, .averageCaption = "Ponderados", .averageDy = 28, .lastDy = 50,
    .columns = {{190, 350, 510}, 140}};
const bands::TextBandsStyle kTexts{.emptyHeight = 16, .titleHeight = 33, .titleDy = 10, .rowHeight = 19};
const bands::DeliveryBandsStyle kDeliveries{.titleHeight = 56, .titleDy = 6, .headDy = 32,
                                            .headFont = bands::kLinePlain, .sums = true};
const bands::LotBandsStyle kLots{.headFont = bands::kLinePlain};

std::string pic(const Decimal& v, const char* picture) { return formatPicture(v, picture); }
// Takes the int fields, so that whole numbers and decimals go through the same picture formatting.
std::string pic(long long v, const char* picture) { return formatPicture(Decimal(v), picture); }
// An empty date prints as blank.
std::string dmy(const Date& d) { return d.empty() ? "" : d.dmy(); }

// Draws the blocks from top to bottom. Each r.band call opens a block of the given height, and the
// vertical positions after it count from the top of that block, which is why they start again near
// zero. A band helper that answers false ends the drawing at once, and the blocks after it are
// left out.
bool draw(print::BandLayout& r, const LineInfo& i) {
  // The line and its document.
  r.band(191);
  bands::titleRow(r, kTitle, i.DocuNroLin, i.DocuTip, i.DocuNro);
  r.rule(30);
  r.label(kLeft, 40, "Fecha de Emisión");
  r.value(175, 40, dmy(i.DocuFchEmi));
  r.label(300, 40, "Cliente");
  r.number(360, 40, 60, pic(i.Nro_deudor, "999,999"));
  r.value(430, 40, i.Nom_deudor);
  r.label(300, 65, "Vendedor");
  r.number(360, 65, 60, pic(i.DLinVend, "999"));
  bands::productRows(r, kProduct, {i.Cod_prod, i.ProdCodAlt, i.Des_prod, i.DocuCantid, i.ProdFactor, i.Des_medida});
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

  // Tests whether there is a surcharge, not its size: a surcharge of 0 that is present still
  // prints its row, and an absent one takes no height.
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
  // The FOB price is the same Precio already printed as the unit price in the first block; only
  // the CIF price, Precio2, is new here.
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

  // The average costs go first and the last costs second, each as national, origin and converted,
  // to match the three columns of kMovement.
  if (i.stock) {
    const LineStock& s = *i.stock;
    const LineCosts& c = s.costs;
    if (!bands::movementBands(r, kMovement,
                              {i.stockOfOtherProduct, s.product, s.description, s.quantity,
                               {c.averageNational, c.averageOrigin, c.averageConverted},
                               {c.lastNational, c.lastOrigin, c.lastConverted}}))
      return false;
  }

  if (!bands::textBands(r, kTexts, i.texts)) return false;
  r.band(8);

  // Deliveries, with their sums.
  std::vector<bands::Delivery> deliveries;
  // Copied into the band layout's own type. The last member has no counterpart taken from the
  // line's delivery and stays blank.
  for (const LineDelivery& d : i.deliveries)
    deliveries.push_back({d.type, d.number, d.date, d.foreseen, d.delivered, d.invoiced, ""});
  if (!bands::deliveryBands(r, kDeliveries, deliveries)) return false;

  // Depends on the lots being managed, not on there being lots: with an empty list the lot bands
  // are still called.
  if (i.lotsManaged) {
    std::vector<bands::Lot> lots;
    for (const LineLot& l : i.lots) lots.push_back({l.code, l.units, l.packages, l.pallet});
    if (!bands::lotBands(r, kLots, lots)) return false;
  }

  if (i.showReturns) {
    r.band(48);
    r.label(kLeft, 4, "Detalle de Devoluciones");
    r.label(kIndent, 26, "Cantidad a Devolver");
    r.number(230, 26, 110, pic(i.DLinDevoPr, "9999999.9999"));
    r.label(370, 26, "Cantidad Devuelta");
    r.number(500, 26, 110, pic(i.DLinDevoRe, "9999999.9999"));
  }

  return bands::endBand(r, 29);
}

}  // namespace

// Opens the document before the line is gathered, so a document that does not open costs no
// reading. Once it is open, both ways out pass through doc.end().
void PvMasInf(std::string& type, int& number, int& line) {
  print::PageSetup page = print::PageSetup::a4();
  page.color = false;
  print::Document doc("info de una línea", page, print::Output::Preview);
  if (!doc.open()) return;
  const LineInfo info = gatherLineInfo(type, number, line);
  // Without the line, or cancelled before its first block, there is no page
  // to show, and no empty preview opens.
  if (!info.found || !bands::lineReportGoesOn()) {
    // The cancel has to come before the end, which would otherwise finish the document as a normal
    // one.
    doc.cancel();
    doc.end();
    return;
  }
  print::BandLayout r(doc);
  // The result is not needed here: the document is ended in the same way whether the drawing ran
  // to its last block or stopped early.
  draw(r, info);
  doc.end();
}

}  // namespace nax::sales::viewer::screens
