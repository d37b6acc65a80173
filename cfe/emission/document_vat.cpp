/*
 * Reads the VAT a document's CFE states and can carry it back into the DOCUME row. The figures
 * come from the Totales of CFE text, either the one held in DocuXML or a draft built for the
 * purpose. postedCfeVat and takeDraftCfeVat drop them unless the CFE's amount to pay equals
 * DocuTotal; only the latter goes on to update the row.
 */
#include "cfe/emission/document_vat.h"

#include <optional>

#include "cfe/emission/cfe_builder.h"
#include "common/fixed_text.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/db/connection.h"

namespace nax::cfe::emission {
namespace {

// The element's value as a number, when the text has the element.
std::optional<Decimal> element(const std::string& text, const char* name) {
  // Tells an absent element from one whose value is zero; only an opening tag without attributes
  // matches.
  if (text.find(std::string("<") + name + ">") == std::string::npos) return std::nullopt;
  return Decimal::parse(trimBlanks(getValue(gettoken(text, name))));
}

}  // namespace

CfeVat cfeVatOf(const std::string& cfe) {
  CfeVat out;
  const std::string totals = gettoken(cfe, "Totales");
  auto minimum = element(totals, "MntIVATasaMin"), basic = element(totals, "MntIVATasaBasica");
  auto pay = element(totals, "MntPagar");
  // One VAT amount is enough, the other then counts as 0, but without MntPagar nothing could be
  // compared with DocuTotal.
  if ((!minimum && !basic) || !pay) return out;
  out.stated = true;
  out.minimum = minimum.value_or(Decimal(0));
  out.basic = basic.value_or(Decimal(0));
  out.minimumRate = element(totals, "IVATasaMin").value_or(Decimal(0));
  out.basicRate = element(totals, "IVATasaBasica").value_or(Decimal(0));
  out.pay = *pay;
  return out;
}

int stateCfeVat(const std::string& docuTip, int docuNro, const CfeVat& vat) {
  if (!vat.stated) return db::kOk;
  const Decimal total = vat.vat();
  // The sum of DocuMerca and DocuIva stays as it was: 100.00 and 22.01 with a stated VAT of 22.00
  // become 100.01 and 22.00. A row whose VAT already agrees is not touched.
  auto& amounts = db::Default().stmt("PnaxEnviaCFE2:8",
                                     "UPDATE DOCUME SET DocuMerca = DocuMerca + DocuIva - ?, DocuIva = ? "
                                     "WHERE DocuTip = ? AND DocuNro = ? AND DocuTotal = ? AND DocuIva <> ?");
  return amounts.exec(total, total, docuTip, docuNro, vat.pay, total);
}

CfeVat draftCfeVat(const std::string& docuTip, int docuNro) {
  // A type of no CFE kind is passed by before the builder gathers the
  // company, its certificate and the ranges.
  auto& type = db::Default().stmt("CfeVat:1", "SELECT VDocuDGI FROM VDTIPO WHERE VDTiTip = ?");
  const bool electronic = type.exec(common::fixedWidth(docuTip, 5)) == db::kOk && type.num(0) != 0;
  type.close();
  if (!electronic) return {};
  std::shared_ptr<model::xsdt> cfe;
  if (buildCfeDraft(docuTip, docuNro, cfe) != kCfeBuilt) return {};
  return cfeVatOf(cfe->toXml());
}

CfeVat postedCfeVat(const std::string& docuTip, int docuNro) {
  auto& doc = db::Default().stmt("CfeVat:3", "SELECT DocuXML, DocuTotal FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
  if (doc.exec(docuTip, docuNro) != db::kOk) {
    doc.close();
    return {};
  }
  // Both columns are read before the cursor closes, and it closes before a draft is built.
  const std::string xml = doc.text(0);
  const Decimal total = doc.d(1);
  doc.close();
  CfeVat vat = holdsCfe(xml) ? cfeVatOf(gettoken(xml, "CFE")) : draftCfeVat(docuTip, docuNro);
  if (vat.stated && vat.pay != total) return {};
  return vat;
}

int takeDraftCfeVat(const std::string& docuTip, int docuNro, CfeVat& vat) {
  vat = draftCfeVat(docuTip, docuNro);
  if (!vat.stated) return db::kOk;
  auto& total = db::Default().stmt("CfeVat:2", "SELECT DocuTotal FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
  const int read = total.exec(docuTip, docuNro);
  const bool same = read == db::kOk && total.d(0) == vat.pay;
  total.close();
  if (!same) {
    vat = {};
    // A document that does not exist is no error: the caller gets kOk with an unstated vat.
    return read == db::kOk || read == db::kNoMoreRows ? db::kOk : read;
  }
  const int rc = stateCfeVat(docuTip, docuNro, vat);
  // After a failed update the caller must not use figures the row does not hold.
  if (rc != db::kOk) vat = {};
  return rc;
}

}  // namespace nax::cfe::emission
