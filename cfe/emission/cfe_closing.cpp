// The closing parts of a CFE: the global discount lines of the VAT classes
// its items used, the CAE data, the principal's complement of a CFE issued
// on another party's account, and the reference to the document a note or
// a return affects.
#include "cfe/emission/cfe_stages.h"
#include "cfe/emission/fiscal_helpers.h"
#include "kernel/text.h"

namespace nax::cfe::emission {
namespace {

void globalDiscounts(model::xsdt& member, const CfeSourceData& src, const CfeItemResults& items) {
  if (src.kind != CfeKind::Ticket && src.kind != CfeKind::Factura) return;
  Decimal d1 = src.docuDto1, d2 = src.docuDto2;
  if (d1 + d2 <= Decimal(0)) return;
  Decimal combined = ((Decimal(1) - sequentialFactor(d1, d2)) * Decimal(100)).round(2);
  auto& lines = member.obj("dscrcgglobal").list("dgi_dscrcgglobal");
  int n = 0;
  for (auto [used, ind] : {std::pair{items.exemptUsed, 1}, {items.minimumUsed, 2}, {items.basicUsed, 3}}) {
    if (!used) continue;
    auto line = lines.newItem();
    line->set("nrolindr", ++n);
    line->set("tpomovdr", "D");
    line->set("tpodr", 2);
    line->set("glosadr", "Descuento Global");
    line->set("valordr", combined);
    line->set("indfactdr", ind);
    lines.add(line);
  }
}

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
  if (src.family == "DC") {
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
  globalDiscounts(member, src, items);
  caeData(member, src);
  complement(member, src);
  reference(member, src, items);
}

}  // namespace nax::cfe::emission
