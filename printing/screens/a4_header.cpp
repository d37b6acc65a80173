// The header of the A4 fiscal printouts other than the national CFE: the
// logo and the issuer at the left, the identification, terms and receiver
// boxes at the right, 316 units with the line table's caption band at its
// foot drawn by each printout.
#include "printing/national_cfe.h"
#include "printing/screens/page_blocks.h"

namespace nax::printing::screens {

void drawA4Header(PageBlocks& p, const Issuer& i, const A4Header& h) {
  using print::Align;
  p.place(316);
  p.image(18, 17, 217, 156, h.logo);
  p.text(20, 176, 259, 191, i.name, kIssuerName);
  p.text(20, 203, 349, 217, i.address, kValue9);
  p.text(20, 224, 179, 238, i.locality, kValue9);
  p.text(190, 224, 349, 238, i.department, kValue9);
  p.text(20, 246, 179, 260, i.country, kValue9);
  p.text(190, 246, 349, 260, i.phone, kValue9);

  p.frame(362, 17, 757, 71);
  p.band(362, 17, 757, 40);
  p.text(390, 23, 455, 37, "RUT Emisor", kCaption9);
  p.text(512, 23, 632, 37, "Tipo de Comprobante", kCaption9);
  p.text(661, 23, 690, 37, "Serie", kCaption9);
  p.text(697, 23, 741, 37, "Número", kCaption9);
  p.text(368, 48, 479, 63, i.rut, kValue10Bold);
  p.text(488, 48, 659, 63, h.typeDescription, kValue10Bold);
  p.text(669, 48, 684, 63, h.series, kValue10Bold);
  p.text(693, 48, 748, 63, h.number, kValue10Bold, Align::Right);

  p.frame(362, 79, 757, 133);
  p.band(362, 79, 757, 102);
  p.text(406, 84, 450, 98, "Moneda", kCaption9);
  p.text(516, 84, 555, 98, "T. de C.", kCaption9);
  p.text(596, 84, 660, 98, h.terms3Caption, kCaption9);
  p.text(670, 84, 752, 98, h.dateCaption, kCaption9);
  p.text(371, 110, 490, 125, h.currency, kValue10Bold);
  p.text(495, 110, 574, 125, h.rate, kValue10Bold, Align::Right);
  p.text(580, 110, 666, 125, h.terms3, kValue10Bold);
  p.text(670, 110, 749, 125, h.date, kValue10Bold);

  p.frame(362, 141, 757, 274);
  p.band(362, 141, 757, 164);
  p.text(384, 145, 746, 159, h.receiverCaption, kCaption9);
  double y = 170;
  for (const std::string& line : h.receiverLines) {
    p.text(383, y, 746, y + 15, line, kValue10Bold);
    y += 20;
  }
}

}  // namespace nax::printing::screens
