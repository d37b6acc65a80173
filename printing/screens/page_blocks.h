// The fiscal printouts draw in page units (1/96 inch) from the top left
// of the page, in blocks of fixed height that are never split: a block that
// does not fit above the bottom margin of six lines (90 units) ends the page
// and opens the next at its top.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/print/document.h"

namespace nax::printing {
struct FiscalFooter;
struct Issuer;
struct A4Header;
struct TableRow;
}

namespace nax::printing::screens {

inline constexpr print::Color kBandGrey{224, 224, 224};
inline constexpr print::Color kRuleGrey{128, 128, 128};
inline const print::Font kCaption9{"Arial", 9, true};
inline const print::Font kCaption8{"Arial", 8, true};
inline const print::Font kFooterCaption{"MS Sans Serif", 8, false};
inline const print::Font kFooterCaptionBold{"MS Sans Serif", 8, true};
inline const print::Font kValue10Bold{"Courier New", 10, true};
inline const print::Font kValue9{"Courier New", 9, false};
inline const print::Font kValue9Bold{"Courier New", 9, true};
inline const print::Font kIssuerName{"Arial", 10, true};

class PageBlocks {
 public:
  // `bottomMargin`: units kept free at the foot of each page.
  explicit PageBlocks(print::Document& doc, double bottomMargin = 90) : doc_(doc), margin_(bottomMargin) {}

  // Places a block of `height` units: true when it opened a page.
  bool place(double height) {
    const double usable = print::toPageUnits(doc_.height()) - margin_;
    y_ += last_;
    last_ = height;
    if (!started_ || y_ + height > usable) {
      if (started_) doc_.startPage();
      started_ = true;
      y_ = 0;
      return true;
    }
    return false;
  }

  // Drawing inside the block placed last; boxes as left, top, right, bottom.
  void text(double l, double t, double r, double b, const std::string& s, const print::Font& f,
            print::Align a = print::Align::Left) {
    doc_.text(box(l, t, r, b), s, f, a);
  }
  // A text broken between words over the lines its box holds.
  void wrapped(double l, double t, double r, double b, const std::string& s, const print::Font& f) {
    doc_.text(box(l, t, r, b), s, f, print::Align::Left, true);
  }
  // The width of a text as printed in a font, and the height of one of its
  // lines, in page units.
  double width(const std::string& s, const print::Font& f) const { return print::toPageUnits(doc_.textWidth(s, f)); }
  double lineHeight(const print::Font& f) const { return print::toPageUnits(doc_.lineHeight(f)); }
  void fill(double l, double t, double r, double b, print::Color c = kBandGrey) { doc_.fill(box(l, t, r, b), c); }
  void frame(double l, double t, double r, double b, print::Color c = kRuleGrey) {
    doc_.rect(box(l, t, r, b), 0.2, c);
  }
  void rule(double x1, double y1, double x2, double y2, print::Color c = kRuleGrey) {
    doc_.line(print::pageUnits(x1), print::pageUnits(y_ + y1), print::pageUnits(x2), print::pageUnits(y_ + y2), 0.2, c);
  }
  bool image(double l, double t, double r, double b, const std::string& file) {
    return !file.empty() && doc_.image(box(l, t, r, b), file);
  }
  // A caption band: the grey fill, its frame line below.
  void band(double l, double t, double r, double b) {
    fill(l, t, r, b);
    rule(l, b, r, b);
  }

 private:
  print::Rect box(double l, double t, double r, double b) const {
    return {print::pageUnits(l), print::pageUnits(y_ + t), print::pageUnits(r - l), print::pageUnits(b - t)};
  }
  print::Document& doc_;
  double margin_;
  double y_ = 0, last_ = 0;
  bool started_ = false;
};

// One caption or value of a header box: its left and right edges, its
// text and how the text stands between them.
struct BoxCell {
  double l, r;
  std::string text;
  print::Align align = print::Align::Left;
};

// The caption band of the line table at the foot of a header block: the
// grey band 283-306 across the page, its rules and the start of the side
// rules, with the column captions at 287-301.
inline void tableHeadBand(PageBlocks& p, std::initializer_list<BoxCell> captions = {}) {
  p.fill(14, 283, 757, 306);
  p.rule(14, 283, 757, 283);
  p.rule(14, 306, 757, 306);
  p.rule(14, 283, 14, 316);
  p.rule(757, 283, 757, 316);
  for (const BoxCell& c : captions) p.text(c.l, 287, c.r, 301, c.text, kCaption9, c.align);
}

// A row of the line table, `height` units, its side rules `sides` long.
inline void tableRow(PageBlocks& p, double height, double sides) {
  p.place(height);
  p.rule(14, 0, 14, sides);
  p.rule(757, 0, 757, sides);
}

// The top of a footer block of `height` units: the line table closed.
inline void closeTable(PageBlocks& p, double height) {
  p.place(height);
  p.rule(14, 0, 14, 8);
  p.rule(757, 0, 757, 8);
  p.rule(14, 8, 757, 8);
}

// The text rows of a line table, 2-16 in a row: the bold and the plain text
// from `left` to `right`, the incomplete document's mark from `left` to the
// table's edge. Nothing for a row of any other kind, drawn by its printout.
void drawTextRow(PageBlocks& p, const TableRow& r, double left, double right);

// The fiscal column of a CFE footer (QR image, security code, resolution,
// "IVA al Día" and the CAE line), at the footer block placed last.
void fiscalColumn(PageBlocks& p, const FiscalFooter& f);
// The addenda's framed zone of a CFE's A4 page, from `top` to `bottom` of
// the footer block placed last, lower when the addenda's lines need it.
void adendaZone(PageBlocks& p, double top, double bottom, const std::string& comment, const std::string& adenda);
// The side of the QR symbol's modules on paper, and the least white around
// them, in mm.
inline constexpr double kQrSymbolMm = 24;
inline constexpr double kQrMarginMm = 3;
void qrSquare(PageBlocks& p, double centreX, double centreY, int modules, const std::string& image);

// A framed box of the header's right column, 362 to 757 across, from `top`
// to `bottom`: a caption band 23 units high with its captions 14 units high
// at `captionTop`, and the values 15 high at `valueTop`.
void captionedBox(PageBlocks& p, double top, double bottom, double captionTop, double valueTop,
                  std::initializer_list<BoxCell> captions, std::initializer_list<BoxCell> values);

// The header block (316 units) of the receipt, the export CFE and the
// e-Resguardo.
void drawA4Header(PageBlocks& p, const Issuer& issuer, const A4Header& h);

}  // namespace nax::printing::screens
