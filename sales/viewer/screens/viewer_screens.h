// The sales document viewer's screens and report, each a plain call that
// returns when the screen or the preview closes, and the links to the
// screens of the subsystems built on the viewer that the header opens.
#pragma once

#include <functional>
#include <string>

namespace nax::sales::viewer::screens {

// "Ver Cabezal Comprobante": the header of one sales document, the hub of
// its actions. Both parameters come back unchanged.
void WvVerCab(std::string& type, int& number);

// "Ver Líneas Comprob. Ventas": the lines of one sales document under a
// summary of its header. Both parameters come back unchanged.
void WvVerLin(std::string& type, int& number);

// "Más Información sobre Línea": the report of one line, in the print
// preview; nothing is drawn when the document has no such line.
void PvMasInf(std::string& type, int& number, int& line);

// The screens of the subsystems built on the viewer that the header opens
// (the due dates, the side views). The program installs each one as its
// subsystem joins; an action whose link is not installed says "Función no
// disponible en esta versión". What stands below the viewer (the CFE's
// XML screen, the fiscal printouts, the confirmation driver) the header
// calls itself.
struct ViewerLinks {
  // The document's own instalments, and the instalments a paying document paid.
  std::function<void(const std::string& type, int number)> WVerVenc;
  std::function<void(const std::string& type, int number)> WVerVAfc;
  // The terminal ticket of a sale.
  std::function<void(const std::string& ticketType, int ticketNumber)> WkVerTick;
  // The document's addenda.
  std::function<void(const std::string& type, int number)> WVerAdenda;
};
ViewerLinks& viewerLinks();

}  // namespace nax::sales::viewer::screens
