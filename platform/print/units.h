// The one unit of the print engine: every position and size is in
// millimetres, measured from the top-left corner of the page (x to the
// right, y downwards); font sizes are typographic points. Layouts written in
// other units convert once, here.
#pragma once

namespace nax::print {

constexpr double kMmPerInch = 25.4;

// 1/1440 inch: the page sizes some layouts give (A4 is 11906 x 16838).
constexpr double twips(double t) { return t * kMmPerInch / 1440.0; }
// 1/96 inch: the page units of layouts drawn for screen pixels.
constexpr double pageUnits(double u) { return u * kMmPerInch / 96.0; }
// 1/72 inch.
constexpr double points(double p) { return p * kMmPerInch / 72.0; }
constexpr double inches(double i) { return i * kMmPerInch; }

constexpr double toTwips(double mm) { return mm * 1440.0 / kMmPerInch; }
constexpr double toPageUnits(double mm) { return mm * 96.0 / kMmPerInch; }

}  // namespace nax::print
