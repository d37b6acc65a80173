// The kernel's interactive tools on the screens layer: the browse window
// over a table, the editor of character-printer templates with its field
// picker, shortcut menus by name, and one line to a chosen printer.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/kernel_links.h"

class QPoint;

namespace nax {
namespace screens {
class Grid;
}

// A resizable browse window in "Courier New" 9 over every row of a table.
void xbrowse(const std::string& tabla);
// Edits "<plantilla>.fmt" in a text editor; F4 picks a field of the
// dictionary table (ordered by codigo) and types its reference.
void xEditFmt(const std::string& plantilla, const std::string& diccionario);
// The field picker of the template being edited (F4).
void selitem();

// Shortcut menus by name: a program registers the entries of a menu once;
// xPopUp shows it at the mouse position and runs the entry chosen.
using PopUpEntries = std::vector<std::pair<std::string, std::function<void()>>>;
void registerPopUp(const std::string& nombre, PopUpEntries entradas);
void xPopUp(const std::string& nombre);

// The printer dialog, then the text as one line on the printer chosen; the
// station's printer is set back afterwards. False when cancelled.
bool xxprint(const std::string& texto);

// The screens behind the kernel's links: opening files with their
// application, the Yes/No/Cancel box, the open-file dialog, the printed
// listing, the browse window of exports and raw printing. The program's
// links put them in place.
KernelLinks kernelScreens();

// The heading menu of every grid (the export panel's), for the grids'
// default.
void gridHeadingMenu(screens::Grid& grid, int column, const QPoint& globalPos);

}  // namespace nax
