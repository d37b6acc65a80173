// The program-wide set-up every screen relies on: Qt's own dialogs in
// Spanish, the main font sized by the screen's width, the company name of the
// title bands and the help hook. Texts are UTF-8 inside the program; these
// helpers carry them to and from Qt.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <QString>

class QApplication;
class QFont;

namespace nax::screens {

inline QString qs(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string us(const QString& s) { return s.toStdString(); }

// Once, right after the QApplication is made: Spanish texts for Qt's own
// dialogs (preview, printer and file dialogs), the main font by screen width,
// and the style of the program.
void setUpApplication(QApplication& app);

// The main font size for a screen this many pixels wide: 13 above 1000
// pixels, 11 above 700, else 8.
int fontSizeForScreenWidth(int pixels);
// The main font ("MS Sans Serif", or the nearest sans font the station has)
// in the size that the rule gives for the primary screen.
void applyScreenFont(QApplication& app);

// A font whose characters all take one width in fact ("i" as wide as "M"),
// for texts laid out in columns (XML, addenda): the system's fixed font when
// it is one, else the first monospaced family the station has. Qt's
// fixed-pitch flag is not trusted: some monospaced families deny it.
QFont fixedPitchFont();

// The company name shown in the title band of every form. The station
// context lives above this layer, so the program installs the lookup at
// start-up; a form asks it each time it opens. Without one the band is empty.
void setCompanyNameProvider(std::function<std::string()> provider);
std::string companyName();

// Opens a form's help topic: through the handler installed, if any; else
// the working folder's help file with the desktop's program for it, and
// without the file or such a program an exclamation box says so.
void setHelpHandler(std::function<void(const std::string& panelId, int topic)> handler);
void openHelp(const std::string& panelId, int topic);

}  // namespace nax::screens
