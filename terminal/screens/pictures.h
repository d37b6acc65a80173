// The terminal's pictures, drawn by the program: the banner across the top
// of the member screens, the picture behind every form, and the icons of
// the screens' buttons (the toolkit's standard icons).
#pragma once

#include <string>

#include <QIcon>
#include <QPixmap>

class QLabel;

namespace nax::terminal::screens {

// A banner label: a blue band with `text` over it in white.
QLabel* makeBanner(QWidget* parent, const std::string& text, int height = 44);

// The terminal's backdrop: the system's name on a light band. Written
// once to a file of the temporary folder; answers its path.
std::string backdropPicture();

// The icons of the buttons.
enum class Icon { Confirm, Close, Help, Print, Credit, Flow, Refresh, Terminal };
QIcon icon(Icon which);

}  // namespace nax::terminal::screens
