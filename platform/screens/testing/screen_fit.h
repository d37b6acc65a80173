// The fit check of windows, as the printouts' layout check is of pages: a
// window that opens larger than the screen, a control a person cannot reach
// (outside the window or the screen, or cut by what holds it, unless it
// scrolls into view), a field narrower than the longest value its picture
// allows, a grid heading or column narrower than its caption or its
// picture's values, a caption cut, and captions and controls that run into
// each other or touch. Each fault is one line naming what and where.
#pragma once

#include <string>
#include <vector>

#include <QSize>

class QWidget;

namespace nax::screens::testing {

// The common screen a shop's station has.
inline constexpr QSize kCommonScreen{1366, 768};

// The faults of a shown window on a screen of `screen` pixels.
std::vector<std::string> fitFaults(QWidget* window, QSize screen = kCommonScreen);

}  // namespace nax::screens::testing
