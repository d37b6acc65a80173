// The fiscal printouts: each reads through its procedure what it shows and
// only places it on the page. Output modes: "PRN" the printer, "FIL" a
// file, any other the preview.
#pragma once

#include <string>

namespace nax::printing::screens {

// "Rep. Impresa de CFE": the A4 printed representation of a national CFE,
// `copies` identical copies in one document.
// "Representación Impresa Pago": the A4 receipt of a payment document.
void RImpVPa(const std::string& docuTip, int docuNro, const std::string& mode);

// "Representación Resguardo": the A4 e-Resguardo, in the preview.
void RImpCFE4(const std::string& docuTip, int docuNro);

// "Rep Impresa FC Exportación": the A4 export CFE, in the preview.
void RImpCFE2(const std::string& docuTip, int docuNro);

// "k Impr Ticket": the roll ticket of a terminal sale to the station's
// printer; `saleMode` comes back "CREDITO" or "CONTADO" (10 blanks when
// the sale is not found).
void PkImprTicket(const std::string& kventip, int kvennro, std::string& saleMode, const std::string& seriesText,
                  const std::string& numberText);

// "Imprime Comprobante 2015": the older ticket of a terminal sale on A4,
// in the preview.
void PkImpr(const std::string& kventip, int kvennro);

// The ticket copy of a "?CD" document from the sales header: the document's
// own key as the terminal sale, printed by PkImprTicket on the 'VRK' site
// and by PkImpr elsewhere.
void PnaxImprTicket(const std::string& docuTip, int docuNro);

// "Printer Not Ready What Now?": 1 when the person asks to retry ("S"),
// else 0.
void WWhatNow(const std::string& printer, int& result);
// The question of the raw output when its printer cannot take the job:
// WWhatNow with the printer's name, true when the person retries.
bool askPrinterRetry(const std::string& printer);

void RImpCFE(const std::string& docuTip, int docuNro, int copies, const std::string& mode);

// The character-printer template interpreter: the document printed from the
// template `fmt` in the print mode `ctrl`. An `emula` that begins with "?"
// prints the bytes, decoded from the printer's code page, as a fixed-pitch
// listing on the station's printer; any other sends them raw, unchanged,
// to print.raw. Its result: the print mode's on success, 0 for a template
// missing, empty or without its header, -1 when a failed read was not
// retried or the raw printer was given up (WWhatNow asks first).
int xinterpr(const std::string& tip, int nro, int ctrl, const std::string& fmt, const std::string& emula);

}  // namespace nax::printing::screens
