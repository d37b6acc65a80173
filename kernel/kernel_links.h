// What the kernel reaches above itself: the desktop, the person and the
// printers, which the screens layer provides. Only the program's links
// (apps/program/program_links.cpp) fill these slots. Without them a file
// opens through "xdg-open", askYNC asks yes/no through the message
// interface, xgetFile answers "", a listing to PRN prints nothing, SCR shows
// nothing and lpr sends its text to the default spooler queue.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nax {

struct KernelLinks {
  // Opens a file with the application of its type; false when it could not.
  std::function<bool(const std::string& ruta)> openWithDesktop;
  // The open-file dialog; "" on cancel.
  std::function<std::string(const std::string& titulo, const std::string& filtros)> chooseFile;
  // The printed listing, printer dialog first; false when cancelled.
  std::function<bool(const std::vector<std::string>& lineas)> printListing;
  // The browse window of a report's rows.
  std::function<void(const std::string& titulo, const std::vector<std::string>& columnas,
                     const std::vector<std::vector<std::string>>& filas)>
      browseReport;
  // The station's raw printer; false when it could not print.
  std::function<bool(const std::string& texto)> printRaw;
  // The question of the raw printer that cannot take the job, given its
  // name: true retries. Empty: the station's message box asks.
  std::function<bool(const std::string& impresora)> printerNotReady;
};
KernelLinks& kernelLinks();

}  // namespace nax
