// RImpCFE4, "Representación Resguardo": header 316 units, item, text and
// filler rows 19, footer 350, from what readResguardo computed.
#include "platform/core/session.h"
#include "printing/resguardo.h"
#include "printing/screens/page_blocks.h"
#include "printing/screens/printing_screens.h"

namespace nax::printing::screens {
namespace {

using print::Align;

// The side rules are drawn before the kind is looked at, so a filler row still carries the table's
// frame on. Text rows run from the description's left edge (130) to the taxed amount's right edge
// (620).
void row(PageBlocks& p, const TableRow& r) {
  tableRow(p, 19, 19);
  switch (r.kind) {
    case TableRow::Withheld:
      p.text(20, 2, 124, 16, r.code, kValue9);
      p.text(130, 2, 370, 16, r.description, kValue9);
      p.text(375, 2, 420, 16, r.rate, kValue9, Align::Right);
      p.text(440, 2, 620, 16, r.subject, kValue9, Align::Right);
      p.text(640, 2, 751, 16, r.withheld, kValue9, Align::Right);
      break;
    default: drawTextRow(p, r, 130, 620); break;
  }
}

}  // namespace

void RImpCFE4(const std::string& docuTip, int docuNro) {
  print::Document doc("Representación Resguardo", print::PageSetup::fromTwips(16838, 11906), print::Output::Preview);
  if (!doc.open()) return;
  PrintCancel cancel([&doc] { return doc.alive(); });
  Resguardo r;
  readResguardo(docuTip, docuNro, r, cancel);
  // Without a document no block is placed and nothing is drawn, but the print job is still ended
  // and the status cleared below.
  if (r.exists) {
    PageBlocks p(doc);
    drawA4Header(p, r.issuer, r.header);
    tableHeadBand(p, {{20, 110, "Código"},
                      {130, 360, "Descripción"},
                      {380, 420, "Tasa"},
                      {440, 620, "Monto Sujeto a Retención"},
                      {640, 751, "Valor Retención"}});
    // Rows that pass the bottom margin go on at the top of a new page, without the header or
    // captions again. With 19 rows the footer still fits the first page (316 + 19 x 19 + 350 =
    // 1027 of about 1032 units); a twentieth sends it to the next.
    for (const TableRow& t : r.rows) row(p, t);
    // Places the footer block, so it must precede the total, the fiscal column and the addenda,
    // which are all measured from its top.
    closeTable(p, 350);
    p.text(500, 21, 640, 35, "Total Monto Retenido", kFooterCaptionBold);
    p.text(640, 21, 751, 35, r.total, kValue9, Align::Right);
    fiscalColumn(p, r.footer);
    adendaZone(p, 225, 345, r.comment, r.adenda);
  }
  doc.end();
  messages().status("");
}

}  // namespace nax::printing::screens
