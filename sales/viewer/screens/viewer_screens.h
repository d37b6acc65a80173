// The sales document viewer's screens and report, each a plain call that
// returns when the screen or the preview closes, and the links to the
// screens and prints of other subsystems that the header reaches.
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

// The screens and prints of other subsystems that the header opens. The
// program installs each one as its subsystem joins; an action whose link is
// not installed says "Función no disponible en esta versión".
struct ViewerLinks {
  // The document's own instalments, and the instalments a paying document paid.
  std::function<void(const std::string& type, int number)> WVerVenc;
  std::function<void(const std::string& type, int number)> WVerVAfc;
  // The terminal ticket of a sale.
  std::function<void(const std::string& ticketType, int ticketNumber)> WkVerTick;
  // The fiscal XML and DGI status of the document; the header reloads after it.
  std::function<void(const std::string& type, int number)> WVerXML;
  // The document's addenda.
  std::function<void(const std::string& type, int number)> WVerAdenda;
  // Prints of a copy: the payment receipt, the confirm-and-print driver (which
  // may confirm the document and hands its status back), a ticket copy, the
  // export CFE, the e-Resguardo and the national CFE.
  std::function<void(const std::string& type, int number, const std::string& output)> RImpVPa;
  std::function<void(const std::string& type, int number, int controlCode, int& status, const std::string& format)>
      PVPrint;
  std::function<void(const std::string& type, int number)> PnaxImprTicket;
  std::function<void(const std::string& type, int number)> RImpCFE2;
  std::function<void(const std::string& type, int number)> RImpCFE4;
  std::function<void(const std::string& type, int number, int copies, const std::string& output)> RImpCFE;
  // The copy of a document billed from a terminal ticket, under the
  // document's own key: the roll ticket straight to the printer (the sale
  // mode comes back; the series and number texts print after "Serie" and
  // "Nro."), and the older ticket layout in the preview.
  std::function<void(const std::string& type, int number, std::string& saleMode, const std::string& seriesText,
                     const std::string& numberText)>
      PkImprTicket;
  std::function<void(const std::string& type, int number)> PkImpr;
};
ViewerLinks& viewerLinks();

}  // namespace nax::sales::viewer::screens
