// Where each action of the sales header leads, decided by the document
// type, its CFE type code and its folder: the lines, the instalments, the
// associated document and the printed copy. The decisions only read; the
// screens carry them out.
#pragma once

#include <string>
#include <string_view>

namespace nax::sales::viewer {

// The confirmation right of sales documents, by document type.
inline constexpr int kSalesConfirmMenu = 9020;

// Ver Líneas: payments, receipts, collections, credit documents and the
// "NCRF" credit notes carry no lines.
bool hasLines(std::string_view type);
inline constexpr const char* kNoLinesText = "Este Comprobante no tiene Líneas";

// Ver Vencimientos: the document's own instalments, or for a paying
// document the instalments of other documents that it paid.
enum class InstalmentsView { Own, Paid };
InstalmentsView instalmentsView(std::string_view type);

// Ver Asociado, by the associated type's first four characters.
enum class AssociatedView { None, PaidInstalments, Ticket, Lines };
AssociatedView associatedView(std::string_view associatedType);
inline constexpr const char* kNoAssociatedText = "No hay Comprobante Asociado";

// Imprimir Copia, the first route whose condition holds.
enum class CopyRoute {
  PaymentReceipt,   // "PA...": the payment receipt
  ConfirmDriver,    // not electronic, or no CFE type code: the confirm-and-print driver
  Ticket,           // "?CD....": a ticket copy
  ExportCfe,        // CFE type 121-124, 221, 224
  Resguardo,        // "ER...": the e-Resguardo
  NationalCfe,      // any other: the national CFE, one copy
};
CopyRoute copyRoute(std::string_view type, int dgiCode);

// The control code the viewer hands the confirm-and-print driver: 4 for an
// invoice on an export folder, else 5.
int copyControlCode(std::string_view type, std::string_view folderType);

// Whether that driver call may confirm the document: code 4 only prints,
// and code 5 confirms a document still unconfirmed (status -1). Such a call
// needs the confirmation right.
bool copyMayConfirm(int controlCode, int docuStatus);

// The CFE type code (VDocuDGI) of a sales type, its first five characters,
// in the sales type catalogue VDTIPO; `code` keeps what it came with when the
// type has no catalogue row.
void salesTypeDgiCode(const std::string& type, int& code);

}  // namespace nax::sales::viewer
