// The summary of one sales document that the due-date panel opens: its
// header figures (read as the lines screen reads them) and its instalments
// counted and summed by due date from VENCIM.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::sales::duedates {

inline constexpr const char* kNoDocumentText = "No existe el comprobante";

struct DocumentSummary {
  bool found = false;  // the document has a DOCUME row
  std::string docuTip;
  int docuNro = 0;
  Date issued;                 // DocuFchEmi
  int account = 0;             // Nro_deudor
  std::string accountName;     // Nom_deudor; blank without a DEUDOR row
  int currency = 0;            // DocuMoneda
  std::string currencySymbol;  // MONEDA.Simbolo_mo; blank without a row
  Decimal total, pending;      // DocuTotal, DocuPend

  // An instalment is a due date whose rows add up to a positive amount; it
  // is pending while its rows' payments fall short of that amount.
  int instalments = 0;
  int pendingInstalments = 0;
  // Over every row of the document: the amounts due, the amounts paid, and
  // the difference.
  Decimal due, paid, owed;
  Date nextDue;  // the earliest pending instalment; empty when none is
};

// The summary of document (docuTip, docuNro); without a DOCUME row only the
// key is filled in and nothing of its VENCIM rows is read.
DocumentSummary loadDocumentSummary(const std::string& docuTip, int docuNro);

}  // namespace nax::sales::duedates
