// The addenda view of a sales document: what it shows (the document, its
// shown status and the impact of its earliest trace note) and where its
// "Imprimir Copia" leads. The decisions only read; the screen carries the
// print out through the viewer's links.
#pragma once

#include <string>
#include <string_view>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::sales::sideviews {

// The document's row with its currency, customer and sub-client, and the
// earliest trace note.
struct AddendaView {
  bool found = false;
  Date DocuFchEmi;
  int DocuMoneda = 0;
  std::string Simbolo_mo;
  std::string DocuAfcTip;
  int DocuAfcNro = 0;
  Date DocuAfcFch;
  int Nro_deudor = 0;
  std::string Nom_deudor;
  std::string Ruc_deudor;
  int DocuSCli = 0;
  std::string SCliNom;
  Decimal DocuTotal;
  Decimal DocuPend;
  int DocuStatus = 0;
  std::string CarpTipo;
  int CarpNro = 0;
  std::string DocuComent;
  std::string DocuEntrDi;
  std::string DocuAdenda;
  int shownStatus = 0;  // as the sales header shows it (statusShown)
  // The earliest note: its time and the 66 characters of its impact; empty
  // when there is no note or it is too short to carry one.
  DateTime vMemoTS;
  std::string impact;
};

// Reads the document (`found` false and every value blank when there is no
// row) and, when found, its sub-client's name and its earliest note.
// `subClientName` is the name the screen holds: a sub-client without row
// keeps it.
AddendaView loadAddenda(const std::string& type, int number, const std::string& subClientName = "");

// The 66 characters from the 22nd of the note stripped of its leading and
// trailing blanks; empty for a note shorter than that.
std::string impactText(std::string_view memoText);

// Where "Imprimir Copia" leads, the first rule that holds.
enum class CopyTarget {
  PaymentReceipt,  // "PA...": RImpVPa (type, number, "SCR")
  ConfirmDriver,   // not electronic, or no CFE type code: PVPrint with the control code
  TicketPrinter,   // from a terminal ticket, on the 'VRK' site: PkImprTicket straight to the printer
  TicketPreview,   // from a terminal ticket elsewhere: PkImpr in the preview
  ExportCfe,       // CFE type 121-124, 221, 224: RImpCFE2
  Resguardo,       // "ER...": RImpCFE4
  NationalCfe,     // any other: RImpCFE, one copy, "SCR"
};

struct CopyDispatch {
  CopyTarget target = CopyTarget::NationalCfe;
  int controlCode = 0;  // for the confirm driver: 4 an invoice on an export folder, else 5
};

// `dgiCode` is the type's CFE code (0 without one), `associatedType` the
// document's DocuAfcTip, `folderType` its CarpTipo, `siteFlag` PesVurak's.
CopyDispatch copyDispatch(std::string_view type, int dgiCode, std::string_view associatedType,
                          std::string_view folderType, int siteFlag);

}  // namespace nax::sales::sideviews
