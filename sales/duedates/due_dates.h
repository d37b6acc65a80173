// What the due-date panels show, computed apart from the screens: the
// instalment rows of a sales document (by the document's own key) or of a
// payment-side document (by the associated document), with the header
// values and the totals of the rows shown; the rule on which rows may be
// modified from each panel; and the explicit right that the panels test.
#pragma once

#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::duedates {

// The most rows a grid shows (the screens' grid says so when there are more).
inline constexpr int kGridRowLimit = 10000;
// The status line of a row without a payment profile.
inline constexpr const char* kUndefinedProfileText = "Indefinido";

// The full key of a VENCIM row. Texts without their trailing blanks, as the
// data layer reads them.
struct InstalmentKey {
  std::string docuTip;
  int docuNro = 0;
  Date docuFchVto;
  std::string docuAsoTip;
  int docuAsoNro = 0;
  std::string vencTipo;
};

struct DueDateRow {
  InstalmentKey key;
  Decimal amount;    // DocuMonto
  Decimal paid;      // DocuPagado
  Decimal ordered;   // VencOrden
  int profile = 0;   // VencPlazCo
  std::string profileDescription;  // PlazDesc; blank without a PERFIL row
  int account = 0;   // Nro_deudor of the row's own document
  std::string accountName;  // Nom_deudor; blank without a DEUDOR row
  Date issueDate;    // DocuFchEmi of the row's own document
};

struct DueDateList {
  std::vector<DueDateRow> rows;  // at most the limit asked for
  bool limitExceeded = false;    // more rows stood in the database
  // Over the rows listed only.
  Decimal totalAmount, totalPaid, totalOrdered;
  // The sums of the amounts due on the earliest due date after the issue
  // date that carries a positive amount (the document panel's "Cuota").
  Date firstInstalmentDate;
  Decimal instalmentValue;
};

// The rows of document (docuTip, docuNro), when its DOCUME row exists, in
// the order of due date, associated type, associated number and type.
DueDateList loadDocumentDueDates(const std::string& docuTip, int docuNro, int limit = kGridRowLimit);

// The rows whose associated document is (docuAsoTip, docuAsoNro) and whose
// own document has a DOCUME row, in the order of due date, own type, own
// number and type.
DueDateList loadAffectedDueDates(const std::string& docuAsoTip, int docuAsoNro, int limit = kGridRowLimit);

// The status-line text of a row of the document panel: "Indefinido" for
// profile 0, else its description. Of the affected panel: the description,
// or "Indefinido" when it is blank.
std::string documentRowStatus(const DueDateRow& row);
std::string affectedRowStatus(const DueDateRow& row);

// A document's account and its holder's name; false when the document has
// no DOCUME row (the values then stay as passed).
bool documentAccount(const std::string& docuTip, int docuNro, int& account, std::string& name);

// An instalment may be modified from the document panel when the first four
// letters of the document type and of the row's associated type agree; the
// Modificar action also takes a row that an invoice ("FC") took over from a
// customer order ("PEDI").
bool sameKind(const std::string& typeA, const std::string& typeB);
bool mayModifyFromDocument(const std::string& docuTip, const std::string& docuAsoTip, bool modifyAction);
// "No se Permite Modificar " and the type in all its seven characters.
std::string notAllowedText(const std::string& type);

// The panels' right to modify instalments: held only when RIGHTS holds the row
// (menu 115, the station's user, option 98). An option the rights table
// does not define is not free here, and a failed read grants nothing.
inline constexpr int kDueDateMenu = 115;
inline constexpr int kDueDateOption = 98;
bool dueDateModifyRight(int userCode);

// The voucher number as the payment-document movements store it: the
// number right-aligned in 14 characters.
std::string voucherNumberText(int number);

}  // namespace nax::duedates
