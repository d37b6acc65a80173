// RImpVPa, "Representación Impresa Pago": the header band (316 units), the
// seven rows of the amount in words (19 each) and the closing band (214),
// one A4 page.
#include "platform/core/session.h"
#include "printing/payment_receipt.h"
#include "printing/screens/page_blocks.h"
#include "printing/screens/printing_screens.h"

namespace nax::printing::screens {
namespace {

using print::Align;

// The band is drawn inside the block that drawA4Header leaves: tableHeadBand places none of its
// own, so the header has to come first.
void headerBand(PageBlocks& p, const PaymentReceipt& r) {
  drawA4Header(p, r.issuer, r.header);
  tableHeadBand(p);
  p.text(20, 288, 200, 302, "Recibimos el Importe de", kCaption9);
  p.text(560, 288, 600, 302, r.symbol, kCaption9);
  p.text(610, 288, 750, 302, r.total, kCaption9, Align::Right);
}

// Rows 1, 3 and 5 carry words[0], words[1] and words[2] (row / 2 drops the remainder, 5 / 2 = 2);
// rows 2, 4, 6 and 7 stay blank between their side rules.
void wordRows(PageBlocks& p, const PaymentReceipt& r) {
  for (int row = 1; row <= 7; ++row) {
    tableRow(p, 19, 19);
    if (row % 2 == 1 && row <= 5) p.text(20, 2, 750, 17, r.words[row / 2], kValue9);
  }
}

}  // namespace

void RImpVPa(const std::string& docuTip, int docuNro, const std::string& mode) {
  print::Document doc("Representación Impresa Pago", print::PageSetup::fromTwips(16838, 11906),
                      print::outputForMode(mode));
  if (!doc.open()) return;
  PrintCancel cancel([&doc] { return doc.alive(); });
  PaymentReceipt r;
  readPaymentReceipt(docuTip, docuNro, r, cancel);
  PageBlocks p(doc);
  if (r.exists) {
    headerBand(p, r);
    wordRows(p, r);
  }
  if (r.cancelled) {
    p.place(19);
    p.text(20, 2, 750, 17, kIncompleteMark, kValue9Bold);
  }
  // Placed even when the document was not found; the page then holds this block, below the mark's
  // row if there is one. After the header and the rows it ends at 316 + 7 x 19 + 214 = 663 units,
  // or 682 with the mark.
  p.place(214);
  p.rule(14, 8, 757, 8);
  p.text(20, 17, 90, 31, "Comentario", {"MS Sans Serif", 8, true});
  p.text(95, 17, 750, 31, r.comment, kValue9);
  p.rule(13, 42, 756, 42, print::kBlack);
  p.frame(13, 56, 756, 206);
  p.text(20, 60, 750, 204, r.instalments, kValue9);
  doc.end();
  messages().status("");
}

}  // namespace nax::printing::screens
