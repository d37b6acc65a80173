// The closing parts of a CFE: the CAE data, the principal's complement of a
// CFE issued on another party's account, and the reference to the document
// a note or a return affects. A CFE carries no global discount line: its
// items already carry the header discount as their DescuentoMonto, and the
// format's nets per rate (A-C116, A-C117) take every global line off the
// items again, so a line would count the discount twice.
#include "cfe/emission/cfe_stages.h"
#include "cfe/emission/fiscal_helpers.h"
#include "kernel/text.h"

namespace nax::cfe::emission {
namespace {

void caeData(model::xsdt& member, const CfeSourceData& src) {
  model::xsdt& cae = member.obj("caedata");
  cae.set("cae_id", src.caeNro);
  cae.set("dnro", src.caeFirst);
  cae.set("hnro", src.caeLast);
  cae.set("fecvenc", src.caeExpiryText);
}

// The principal is read only for the types issued on another party's
// account; a complement without it (a supplier named on any other type)
// would lack the principal's document and country the schema requires.
void complement(model::xsdt& member, const CfeSourceData& src) {
  if (src.docuProvee <= 0 || !otherPartyType(src.cfeType)) return;
  std::string m = cfeMember(src);
  if (m != "etck" && m != "efact") return;
  model::xsdt& data = member.obj("compl_fiscal").obj("compl_fiscal_data");
  data.set("rucemisor", src.companyRuc);
  data.set("tipodocmdte", src.principalDocType);
  data.set("pais", src.principalCountryCode);
  data.set("docmdte", src.principalDoc);
  data.set("nombremdte", src.principalName);
}

std::string seriesOf(const std::string& docuTip) {
  return docuTip.size() >= 7 ? trimBlanks(docuTip.substr(5, 2)) : std::string();
}

std::string commentOr(const CfeSourceData& src, const char* fallback) {
  return src.docuComent.empty() ? fallback : src.docuComent;
}

void reference(model::xsdt& member, const CfeSourceData& src, const CfeItemResults& items) {
  if (src.family != "DC" && src.family != "NC" && src.kindPrefix != "NDRE" && src.kindPrefix != "ERDE") return;
  std::string m = cfeMember(src);
  bool carries = m == "etck" || m == "erem" || m == "erem_exp" || m == "eresg" ||
                 ((m == "efact" || m == "efact_exp") && (!src.exportFlag || src.cfeType == 122 || src.cfeType == 123));
  if (!carries) return;
  auto& list = member.obj("referencia").list("dgi_referencia");
  auto ref = list.newItem();
  ref->set("nrolinref", 1);
  if (src.family == "DC" && src.affectedCfeType > 0) {
    // The global reference is for a CFE that cannot be identified: a note of
    // a document that holds its CFE names that CFE.
    ref->set("nrocferef", src.affectedCfeNro);
    ref->set("serie", src.affectedCfeSeries);
    ref->set("tpodocref", src.affectedCfeType);
    ref->set("tpomonedaref", src.currencyDgi);
  } else if (src.family == "DC") {
    ref->set("razonref", commentOr(src, "Recargo Financiero"));
    ref->set("indglobal", 1);
  } else if (src.docuAfcNro > 0) {
    int affected = 0;
    PEqDGI(src.docuAfcTip, affected);
    if (!items.invoiceCaptured && affected > 0) {
      ref->set("nrocferef", src.docuAfcNro);
      ref->set("serie", seriesOf(src.docuAfcTip));
      ref->set("tpodocref", affected);
      ref->set("tpomonedaref", src.currencyDgi);
    } else if (items.invoiceCaptured) {
      int capturedType = 0;
      PEqDGI(items.capturedTip, capturedType);
      ref->set("nrocferef", items.capturedNro);
      ref->set("serie", seriesOf(items.capturedTip));
      ref->set("tpodocref", capturedType);
      ref->set("tpomonedaref", src.currencyDgi);
      if (src.family == "NC") {
        // The amount of the note is what it pays back: MntPagar already
        // holds the non-billable amount.
        if (m == "etck" || m == "efact" || m == "efact_exp") {
          const Value& pay = member.obj("encabezado").obj("totales").get("mntpagar");
          if (pay.isNumber()) ref->set("mntcferef", pay.number());
        }
        // The authority's exchange-rate type takes three decimals, the stored
        // rate four: a fourth decimal would make the envelope invalid.
        if (src.currency == 2) ref->set("tpocambioref", items.capturedCotiza.round(3));
      }
    } else if (src.family == "NC") {
      ref->set("razonref", commentOr(src, "Devolucion"));
      ref->set("indglobal", 1);
    }
  } else {
    ref->set("razonref", commentOr(src, "Devolucion"));
    ref->set("indglobal", 1);
  }
  list.add(ref);
}

}  // namespace

void completeCfe(model::xsdt& member, const CfeSourceData& src, const CfeItemResults& items) {
  caeData(member, src);
  complement(member, src);
  reference(member, src, items);
}

}  // namespace nax::cfe::emission
