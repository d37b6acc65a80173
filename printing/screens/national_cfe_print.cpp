// RImpCFE: the national CFE on A4, drawn from what readNationalCfeCopy
// computed. Header 316 units, rows 19 (a plain text row 39), footer 350.
#include "printing/national_cfe.h"
#include "cfe/model/cfe_files.h"
#include "printing/screens/page_blocks.h"
#include "printing/screens/printing_screens.h"

#include "platform/core/session.h"

#include <algorithm>
#include <vector>

namespace nax::printing::screens {
namespace {

using print::Align;

void header(PageBlocks& p, const NationalCfeRun& run, const NationalCfeCopy& c) {
  p.place(316);
  const Issuer& i = run.issuer;
  p.image(18, 17, 217, 156, c.logo);
  p.text(20, 176, 259, 191, i.name, kIssuerName);
  p.text(20, 203, 349, 217, i.address, kValue9);
  p.text(20, 224, 349, 238, i.locality + " , " + i.department, kValue9);
  p.text(20, 246, 161, 260, i.country, kValue9);
  p.text(170, 247, 185, 260, "Tel", kCaption8);
  p.text(194, 246, 349, 260, i.phone, kValue9);

  captionedBox(p, 17, 77, 23, 51,
               {{390, 455, "RUT Emisor"}, {512, 632, "Tipo de Comprobante"}, {661, 690, "Serie"}, {697, 741, "Número"}},
               {{368, 479, i.rut}, {488, 659, c.typeDescription}, {669, 684, c.series},
                {693, 748, c.number, Align::Right}});
  captionedBox(p, 87, 140, 92, 119,
               {{406, 450, "Moneda"}, {516, 555, "T. de C."}, {606, 641, "Forma"}, {693, 726, "Fecha"}},
               {{371, 490, c.currency}, {495, 574, c.rate, Align::Right}, {587, 660, c.form}, {670, 749, c.date}});

  p.frame(362, 150, 757, 270);
  p.band(362, 150, 757, 173);
  p.text(384, 154, 503, 168, c.buyerCaption, kCaption9);
  p.text(384, 180, 543, 195, c.buyerRut, kValue10Bold);
  p.text(383, 203, 746, 218, c.buyerName, kValue10Bold);
  p.text(383, 229, 662, 243, c.buyerAddress, kValue9);
  p.text(383, 246, 746, 261, c.buyerPlace, kValue10Bold);

  tableHeadBand(p, {{53, 91, "Código"},
                    {228, 295, "Descripción"},
                    {409, 458, "Cantidad"},
                    {474, 500, "Med."},
                    {506, 589, "Precio Unitario"},
                    {599, 626, "%Dto"},
                    {640, 670, "%Bon"},
                    {692, 751, c.amountCaption, Align::Right}});
}

void row(PageBlocks& p, const TableRow& r) {
  if (r.kind == TableRow::PlainText) tableRow(p, 39, 18);
  else tableRow(p, 19, 19);
  switch (r.kind) {
    case TableRow::Priced:
      p.text(20, 2, 124, 16, r.code, kValue9);
      p.text(130, 2, 393, 16, r.description, kValue9);
      p.text(399, 2, 468, 16, r.quantity, kValue9, Align::Right);
      p.text(474, 2, 501, 16, r.unit, kValue9);
      p.text(506, 2, 589, 16, r.price, kValue9, Align::Right);
      p.text(595, 2, 629, 16, r.discount, kValue9, Align::Right);
      p.text(635, 2, 676, 16, r.bonus, kValue9, Align::Right);
      p.text(682, 2, 751, 16, r.net, kValue9, Align::Right);
      break;
    case TableRow::Quantity:
      p.text(20, 1, 124, 15, r.code, kValue9);
      p.text(130, 1, 393, 15, r.description, kValue9);
      p.text(399, 1, 468, 15, r.quantity, kValue9, Align::Right);
      p.text(474, 1, 501, 15, r.unit, kValue9);
      break;
    case TableRow::BoldText: p.text(130, 1, 409, 16, r.description, kValue9Bold); break;
    case TableRow::PlainText: p.text(133, 12, 412, 26, r.description, kValue9); break;
    case TableRow::Incomplete: p.text(130, 1, 751, 16, r.description, kValue9Bold); break;
    // The e-Resguardo's and the export CFE's rows never come to this
    // printout: its read makes none.
    case TableRow::Withheld:
    case TableRow::Goods:
    case TableRow::Empty: break;
  }
}

}  // namespace

void drawTextRow(PageBlocks& p, const TableRow& r, double left, double right) {
  switch (r.kind) {
    case TableRow::BoldText: p.text(left, 2, right, 16, r.description, kValue9Bold); break;
    case TableRow::PlainText: p.text(left, 2, right, 16, r.description, kValue9); break;
    case TableRow::Incomplete: p.text(left, 2, 751, 16, r.description, kValue9Bold); break;
    default: break;
  }
}

// The QR symbol square: its modules span kQrSymbolMm whatever the text's
// length (the authority asks 22 to 30 mm), around a fixed centre, the image
// drawn with its quiet zone of white modules around them; nothing else is
// drawn within kQrMarginMm of the modules (3 mm at least). The image's
// side follows the symbol's modules, read from the QR text.
void qrSquare(PageBlocks& p, double centreX, double centreY, int modules, const std::string& image) {
  const double symbol = kQrSymbolMm * 96 / 25.4;
  const int shown = modules > 0 ? modules : 41;
  const double side = symbol * (shown + 2 * cfe::model::kQrQuietModules) / shown;
  p.image(centreX - side / 2, centreY - side / 2, centreX + side / 2, centreY + side / 2, image);
}

// The fiscal column of the footer, the same on every CFE printout: the QR
// symbol, under it the security code, the resolution, where the CFE can be
// checked, VAT up to date and the CAE with its range; right of the QR, in
// the middle of the page's width, the CAE's expiry in a box of 40 x 16 mm
// (the format asks 2 x 1 cm at least) in characters of 3 mm at least.
void fiscalColumn(PageBlocks& p, const FiscalFooter& f) {
  qrSquare(p, 94, 70, f.qrModules, f.qrImage);
  p.text(31, 127, 129, 139, "Código de Seguridad", kFooterCaption);
  p.text(137, 126, 178, 140, f.securityCode, kValue9);
  p.text(31, 145, 86, 157, "Resolución ", kFooterCaption);
  p.text(100, 144, 183, 158, f.resolution, kValue9);
  p.text(31, 163, 480, 175, f.verify, kFooterCaption);
  p.text(31, 181, 79, 193, "IVA al Día", kFooterCaption);
  p.text(31, 198, 51, 210, "CAE", kFooterCaption);
  p.text(57, 197, 140, 211, f.cae.caeNro, kValue9, Align::Right);
  p.text(145, 197, 158, 211, f.cae.series, kValue9);
  p.text(164, 197, 212, 211, f.cae.first, kValue9, Align::Right);
  p.text(217, 197, 265, 211, f.cae.last, kValue9, Align::Right);
  p.frame(320, 100, 470, 160, print::kBlack);
  p.text(320, 110, 470, 124, "Fecha de Vencimiento", kCaption9, Align::Center);
  p.text(320, 132, 470, 147, f.cae.expiry, kValue10Bold, Align::Center);
}

// The addenda's zone at the foot of a CFE's page, framed from `top` to
// `bottom`, or further down when its lines need it (into the page's bottom
// margin, as the addenda always ran): its caption, the document's comment
// beside it and the addenda below, every letter 5 mm or more from the
// page's edge.
void adendaZone(PageBlocks& p, double top, double bottom, const std::string& comment, const std::string& adenda) {
  constexpr double kText = 26;
  size_t lines = 1;
  for (size_t i = 0; i < adenda.size(); ++i)
    if (adenda[i] == '\n' && i + 1 < adenda.size()) ++lines;
  const double end = std::max(bottom, top + kText + static_cast<double>(lines) * p.lineHeight(kValue9) + 4);
  p.frame(14, top, 757, end, print::kBlack);
  p.text(20, top + 8, 63, top + 20, "Adenda", kFooterCaptionBold);
  p.text(70, top + 7, 483, top + 21, comment, kValue9);
  p.text(20, top + kText, 751, end - 2, adenda, kValue9);
}

namespace {

void footer(PageBlocks& p, const NationalCfeCopy& c) {
  closeTable(p, 350);
  fiscalColumn(p, c.footer);
  if (c.totalsColumn) {
    // One row every 16 units from 14: the nets and the VAT of each rate,
    // then the total, or the CFE's total, its non-billable items (or their
    // sum) and the amount to pay when the two totals differ.
    struct Line { std::string caption; const std::string* amount; };
    std::vector<Line> lines = {{"Subtotal Líneas", &c.neto},     {"Descuentos", nullptr},
                               {"Subtotal Neto", &c.merca},       {"Importe Exento", &c.exempt},
                               {"Neto Tasa Mínima", &c.minimumNet}, {"IVA Tasa Mínima", &c.minimum},
                               {"Neto Tasa Básica", &c.basicNet}, {"IVA Tasa Básica", &c.basic},
                               {"IVA Otros", &c.other}};
    if (c.twoTotals) {
      lines.push_back({"Monto Total", &c.grossTotal});
      if (c.nonBillableItems.empty()) lines.push_back({"Monto No Facturable", &c.nonBillable});
      for (const auto& [name, value] : c.nonBillableItems) lines.push_back({name, &value});
      lines.push_back({"Total a Pagar", &c.total});
    } else {
      lines.push_back({"Total Comprobante", &c.total});
    }
    double top = 14;
    for (const Line& l : lines) {
      p.text(486, top + 1, 600, top + 13, l.caption, kFooterCaptionBold, Align::Right);
      if (l.amount) {
        p.text(610, top, 644, top + 15, c.symbol, kValue9Bold);
        p.text(654, top, 737, top + 14, *l.amount, kValue9, Align::Right);
      } else {
        p.text(611, top, 645, top + 14, c.dto1, kValue9, Align::Right);
        p.text(656, top + 1, 680, top + 13, "%  +", kFooterCaptionBold);
        p.text(688, top, 722, top + 14, c.dto2, kValue9, Align::Right);
        p.text(728, top + 1, 737, top + 13, "%", kFooterCaptionBold);
      }
      top += 16;
    }
  }
  adendaZone(p, 225, 345, c.comment, c.adenda);
}

}  // namespace

void RImpCFE(const std::string& docuTip, int docuNro, int copies, const std::string& mode) {
  print::Document doc("Rep. Impresa de CFE", print::PageSetup::fromTwips(16838, 11906), print::outputForMode(mode));
  if (!doc.open()) return;
  PrintCancel cancel([&doc] { return doc.alive(); });
  NationalCfeRun run;
  readNationalCfeRun(docuTip, docuNro, run, cancel);
  PageBlocks page(doc);
  std::string lastQr;
  for (int copy = 1; copy <= copies; ++copy) {
    NationalCfeCopy c;
    readNationalCfeCopy(run, lastQr, c, cancel);
    if (!c.exists) continue;
    lastQr = c.footer.qrImage;
    header(page, run, c);
    for (const TableRow& r : c.rows) row(page, r);
    footer(page, c);
    if (cancel.check()) break;
  }
  doc.end();
  messages().status("");
}

}  // namespace nax::printing::screens
