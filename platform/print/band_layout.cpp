/*
 * Turns positions inside a report's bands into drawing calls on the Document; band() fixes the
 * start in at_ that the drawing calls after it measure from, so it comes before the parts of its
 * band.
 */
#include "platform/print/band_layout.h"

#include "platform/print/units.h"

namespace nax::print {

namespace {
double toUnits(double mm) { return mm * 96.0 / 25.4; }
}  // namespace

BandLayout::BandLayout(Document& doc, BandGeometry geometry, Font label, Font value)
    : doc_(doc), g_(geometry), label_(std::move(label)), value_(std::move(value)) {
  writable_ = toUnits(doc.height()) - g_.bottom;
}

void BandLayout::band(double height) {
  // Without y_ > 0, a first band too tall for the page would leave an empty page before it.
  if (y_ + height > writable_ && y_ > 0) {
    doc_.startPage();
    ++pages_;
    y_ = 0;
  }
  at_ = y_;
  y_ += height;
}

void BandLayout::label(double x, double dy, const std::string& s, const Font& f) {
  doc_.text(rect(x, dy, 0, g_.rowHeight), s, f);
}

void BandLayout::number(double x, double dy, double width, const std::string& s, const Font& f) {
  doc_.text(rect(x, dy, width, g_.rowHeight), s, f, Align::Right);
}

void BandLayout::rule(double dy) {
  doc_.line(pageUnits(g_.left), pageUnits(g_.top + at_ + dy), pageUnits(g_.right), pageUnits(g_.top + at_ + dy),
            g_.rulePen);
}

void BandLayout::wrapped(double x, double dy, double width, const std::string& s) {
  doc_.text(rect(x, dy, width, 2 * g_.rowHeight), s, label_, Align::Left, true);
}

Rect BandLayout::rect(double x, double dy, double width, double height) const {
  // A width of 0 runs to the right margin: x = 50 with right = 750 gives 700.
  return {pageUnits(x), pageUnits(g_.top + at_ + dy), pageUnits(width > 0 ? width : g_.right - x),
          pageUnits(height)};
}

}  // namespace nax::print
