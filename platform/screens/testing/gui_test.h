// Helpers for screen tests on Qt's offscreen platform: acting on the next
// modal window from inside its event loop, keys, buttons of message boxes,
// and screenshots saved under the build folder for a person to look at.
//
//   whenModal([&](QWidget* w) { key(w, Qt::Key_F5); key(w, Qt::Key_Escape); });
//   panel.run();   // returns once the Esc above closed it
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <Qt>

class QWidget;

namespace nax::screens {
class Grid;
}

namespace nax::screens::testing {

// The platform grids inside a window. Grid carries no meta-object of its
// own, so findChildren<Grid*>() would also hand back any other table view
// (a QTableWidget among them) cast to a Grid; these are real Grids only.
std::vector<Grid*> gridsIn(QWidget* window);

// Runs `act` once the next modal window opens (a form's run(), a message
// box, a question), from inside that window's event loop. A test fails when
// none opens within `timeoutMs`.
void whenModal(std::function<void(QWidget*)> act, int timeoutMs = 5000);

// A key typed into the window's focus widget (the window itself when none
// has the focus), through the shortcut map as a user's key would go.
void key(QWidget* window, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
void typeText(QWidget* window, const QString& text);

// Clicks the button of a message box (or any window) whose text is `text`,
// "&" ignored; false when there is none.
bool clickButton(QWidget* window, const QString& text);
// The text of a message box.
QString boxText(QWidget* window);

// Lets queued events and timers run for `ms` milliseconds.
void wait(int ms);

// Saves the widget as <build>/screenshots/<name>.png (NAX_SCREENSHOT_DIR
// overrides the folder) and answers the path.
std::string saveScreenshot(QWidget* widget, const std::string& name);

}  // namespace nax::screens::testing
