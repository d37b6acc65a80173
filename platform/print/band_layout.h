// A report drawn in bands of fixed height that never split over two pages:
// before each band, one that does not fit in what is left of the page goes
// whole to a new page. Positions are page units (1/96 inch): across from the
// page's left edge, down from the top of the band in hand; the writable area
// starts `top` units down and ends `bottom` units above the page's foot.
// Captions and values each have their font; numbers stand right-aligned in
// their box.
#pragma once

#include <string>

#include "platform/print/document.h"

namespace nax::print {

struct BandGeometry {
  double top = 40;
  double bottom = 90;
  double left = 40;
  double right = 750;
  double rowHeight = 18;
  double rulePen = 0.2;  // the rules' pen, millimetres
};

class BandLayout {
 public:
  explicit BandLayout(Document& doc, BandGeometry geometry = {}, Font label = {"Arial", 9, true},
                      Font value = {"Courier New", 9, false});

  // Starts a band of `height` units: on a new page when it does not fit
  // (the first band always stands on the first page).
  void band(double height);
  // Where the band in hand starts, from the top of the writable area.
  double bandTop() const { return at_; }
  int pagesStarted() const { return pages_; }

  void label(double x, double dy, const std::string& s) { label(x, dy, s, label_); }
  void label(double x, double dy, const std::string& s, const Font& f);
  void value(double x, double dy, const std::string& s) { label(x, dy, s, value_); }
  void number(double x, double dy, double width, const std::string& s) { number(x, dy, width, s, value_); }
  void number(double x, double dy, double width, const std::string& s, const Font& f);
  // A horizontal rule across the printing width.
  void rule(double dy);
  // A caption wrapped over two rows of its box.
  void wrapped(double x, double dy, double width, const std::string& s);

  const BandGeometry& geometry() const { return g_; }

 private:
  Rect rect(double x, double dy, double width, double height) const;

  Document& doc_;
  BandGeometry g_;
  Font label_, value_;
  double writable_ = 0;
  double y_ = 0;
  double at_ = 0;
  int pages_ = 1;
};

}  // namespace nax::print
