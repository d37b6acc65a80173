// RImpCFE2, "Rep Impresa FC Exportación": header 316 units, rows 19, footer
// 379 with the totals (380 without, for e-Remitos); the page is used to its
// foot, as the export layout was drawn.
#include "platform/core/session.h"
#include "printing/export_cfe.h"
#include "printing/screens/page_blocks.h"
#include "printing/screens/printing_screens.h"

namespace nax::printing::screens {
namespace {

using print::Align;

// The row's block is opened first; the vertical offsets 2 to 16 of the texts then lie inside its
// 19 units.
void row(PageBlocks& p, const TableRow& r) {
  tableRow(p, 19, 19);
  switch (r.kind) {
    case TableRow::Goods:
      p.text(20, 2, 380, 16, r.description, kValue9);
      p.text(380, 2, 455, 16, r.quantity, kValue9, Align::Right);
      p.text(460, 2, 500, 16, r.unit, kValue9);
      p.text(510, 2, 600, 16, r.price, kValue9, Align::Right);
      p.text(650, 2, 751, 16, r.net, kValue9, Align::Right);
      break;
    case TableRow::Quantity:
      p.text(20, 2, 380, 16, r.description, kValue9);
      p.text(380, 2, 455, 16, r.quantity, kValue9, Align::Right);
      p.text(460, 2, 500, 16, r.unit, kValue9);
      break;
    // Line texts and the incomplete mark are drawn here. An empty row draws no text, which leaves
    // just the ruled row that fills the table.
    default: drawTextRow(p, r, 30, 600); break;
  }
}

void footer(PageBlocks& p, const ExportCfe& e) {
  closeTable(p, e.totalsColumn ? 379 : 380);
  fiscalColumn(p, e.footer);
  if (e.totalsColumn) {
    double y = 21;
    // `y` is captured by reference and moves 22 units down at each call, so the order of the calls
    // is the order on the page. With two expenses the subtotal stands at 21, the expenses at 43
    // and 65 and the total at 87.
    auto total = [&](const std::string& caption, const std::string& symbol, const std::string& amount, bool bold) {
      p.text(250, y, 600, y + 14, caption, bold ? kFooterCaptionBold : kFooterCaption, Align::Right);
      p.text(610, y, 644, y + 14, symbol, kValue9Bold);
      p.text(654, y, 751, y + 14, amount, kValue9, Align::Right);
      y += 22;
    };
    total(e.subtotalCaption, e.symbol, e.subtotal, true);
    for (const ExpenseRow& x : e.expenses) total(x.description, x.symbol, x.value, false);
    total(e.totalCaption, e.symbol, e.total, true);
  }
  // Drawn with or without the totals, and after them, since it takes the foot of the same block.
  adendaZone(p, 214, 378, e.comment, e.adenda);
}

}  // namespace

void RImpCFE2(const std::string& docuTip, int docuNro) {
  print::Document doc("Rep Impresa FC Exportación", print::PageSetup::fromTwips(16838, 11906),
                      print::Output::Preview);
  // Nothing is read from the database when the document cannot be opened.
  if (!doc.open()) return;
  // The lambda holds `doc` by reference, so `doc` must be declared before `cancel` and outlive it.
  PrintCancel cancel([&doc] { return doc.alive(); });
  ExportCfe e;
  readExportCfe(docuTip, docuNro, e, cancel);
  if (e.exists) {
    PageBlocks p(doc, 0);
    drawA4Header(p, e.issuer, e.header);
    // Belongs to the foot of the header block, so it has to come before the first row opens a
    // block of its own.
    tableHeadBand(p, {{20, 300, "Producto / Product"},
                      {380, 500, "Cantidad / Quantity"},
                      {510, 670, "Precio Unitario / Unit Price"},
                      {680, 751, "Valor / Value"}});
    for (const TableRow& r : e.rows) row(p, r);
    footer(p, e);
  }
  // Reached also when the document does not exist, so an opened print document is closed in either
  // case.
  doc.end();
}

}  // namespace nax::printing::screens
