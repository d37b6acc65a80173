// The header of the A4 fiscal printouts other than the national CFE: the
// logo and the issuer at the left, the identification, terms and receiver
// boxes at the right, 316 units with the line table's caption band at its
// foot drawn by each printout.
#include "printing/national_cfe.h"
#include "printing/screens/page_blocks.h"

namespace nax::printing::screens {

void captionedBox(PageBlocks& p, double top, double bottom, double captionTop, double valueTop,
                  std::initializer_list<BoxCell> captions, std::initializer_list<BoxCell> values) {
  p.frame(362, top, 757, bottom);
  p.band(362, top, 757, top + 23);
  for (const BoxCell& c : captions) p.text(c.l, captionTop, c.r, captionTop + 14, c.text, kCaption9, c.align);
  for (const BoxCell& v : values) p.text(v.l, valueTop, v.r, valueTop + 15, v.text, kValue10Bold, v.align);
}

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

  captionedBox(p, 17, 71, 23, 48,
               {{390, 455, "RUT Emisor"}, {512, 632, "Tipo de Comprobante"}, {661, 690, "Serie"}, {697, 741, "Número"}},
               {{368, 479, i.rut}, {488, 659, h.typeDescription}, {669, 684, h.series},
                {693, 748, h.number, Align::Right}});
  captionedBox(p, 79, 133, 84, 110,
               {{406, 450, "Moneda"}, {516, 555, "T. de C."}, {596, 660, h.terms3Caption}, {670, 752, h.dateCaption}},
               {{371, 490, h.currency}, {495, 574, h.rate, Align::Right}, {580, 666, h.terms3}, {670, 749, h.date}});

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
