// The shortcut menu of every grid's column headings ("Listar por
// impresora", "Exportar a un archivo", "Abrir en Microsoft Excel") and the
// export panel "Exportación a un archivo" (WExpXLS).
#pragma once

#include <string>

#include <QPoint>

class QMenu;

namespace nax {

// Shows the menu at the position (the mouse's when none is given).
void gridmenu(const QPoint& posicion);
void gridmenu();
// The entries of the menu, for a caller that shows it itself.
void fillGridMenu(QMenu& menu);
// Exports the first grid of the form in front: "PRN" prints, "MSE" opens
// the spreadsheet, empty asks for file and format in the export panel.
void xSubfile(const std::string& opcion = "");
// The export panel; modal. archivo comes back upper case with its
// extension ("" when closed without confirming), formato the code chosen
// (unchanged when closed).
void WExpXLS(std::string& archivo, std::string& formato);

}  // namespace nax
