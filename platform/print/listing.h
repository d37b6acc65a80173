// Plain listings on the page engine and the printer dialog: the printed
// listing of a grid or an export (one line per row in a fixed-pitch font,
// paged), after the user has picked the printer.
#pragma once

#include <string>
#include <vector>

#include "platform/print/document.h"

namespace nax::print {

// The printer dialog; the printer chosen becomes the station's printer
// (print.printer of the printer settings). False when the user cancels.
bool choosePrinter(const std::string& title = "Imprimir");

// The lines on pages of the setup, 10 mm margins, in `font` ("Courier New"
// 9 unless told), one document named `name`. False when nothing went out.
bool printLines(const std::string& name, const std::vector<std::string>& lines, Output output,
                const Font& font = {"Courier New", 9}, PageSetup page = PageSetup::a4());

}  // namespace nax::print
