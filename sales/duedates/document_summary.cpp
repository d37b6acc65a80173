#include "sales/duedates/document_summary.h"

#include "platform/db/connection.h"
#include "sales/viewer/sales_lines.h"

namespace nax::sales::duedates {

DocumentSummary loadDocumentSummary(const std::string& docuTip, int docuNro) {
  DocumentSummary s;
  s.docuTip = docuTip;
  s.docuNro = docuNro;
  // The header summary the lines screen shows carries every figure here,
  // without the stored XML and the lookups of the full header.
  const sales::viewer::LinesHeader h = sales::viewer::loadLinesHeader(docuTip, docuNro);
  if (!h.found) return s;
  s.found = true;
  s.issued = h.DocuFchEmi;
  s.account = h.Nro_deudor;
  s.accountName = h.Nom_deudor;
  s.currency = h.DocuMoneda;
  s.currencySymbol = h.DocuSimbMo;
  s.total = h.DocuTotal;
  s.pending = h.DocuPend;

  // One row a due date: the document's own amount and what payments and
  // credit notes settled on it.
  auto& q = db::Default().stmt("wvresumen:1",
                               "SELECT DocuFchVto, SUM(DocuMonto), SUM(DocuPagado) FROM VENCIM "
                               "WHERE DocuTip = ? AND DocuNro = ? GROUP BY DocuFchVto ORDER BY DocuFchVto");
  for (int rc = q.exec(docuTip, docuNro); rc == db::kOk; rc = q.next()) {
    const Date due = q.date(0);
    const Decimal amount = q.d(1), paid = q.d(2);
    s.due += amount;
    s.paid += paid;
    if (amount <= Decimal(0)) continue;
    ++s.instalments;
    if (paid < amount) {
      ++s.pendingInstalments;
      if (s.nextDue.empty()) s.nextDue = due;
    }
  }
  q.close();
  s.owed = s.due - s.paid;
  return s;
}

}  // namespace nax::sales::duedates
