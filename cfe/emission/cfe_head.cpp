// The head of a CFE: the signing timestamp, the identification with its
// payment form and export terms, the issuer and the receiver by kind. The
// rules keyed on the document number belong to the authority's
// certification run and hold only under its marker file; elsewhere the
// payment form is the document's own and the export terms the folder's.
#include "cfe/emission/cfe_stages.h"
#include "cfe/model/fiscal_lookups.h"

namespace nax::cfe::emission {
namespace {

// The certification run's payment forms: these type codes and numbers are
// on credit whatever their instalments say.
bool certificationCredit(const CfeSourceData& src) {
  // The marker is not tested here: fillCfeHead asks for it before calling, and any other caller
  // must do the same. The type and the number have to match together, so type 111 is on credit as
  // number 2 but keeps its own form as number 1.
  int t = src.cfeType, n = src.docuNro;
  if (src.kind == CfeKind::Ticket) return ((t == 101 || t == 131) && n == 2) || ((t == 102 || t == 132) && n == 1);
  if (src.kind == CfeKind::Factura)
    return ((t == 111 || t == 141) && n == 2) || ((t == 112 || t == 142) && n == 1) || (t == 121 && n == 2) ||
           (t == 211 && n == 952001) || (t == 221 && n == 954001) || (t == 241 && n == 957001);
  return false;
}

// Runs for every Factura, but writes only for types 121, 221, 122 and 123; a national invoice
// passes through with no export field set.
void invoiceExportTerms(model::xsdt& id, const CfeSourceData& src) {
  int t = src.cfeType, n = src.docuNro;
  bool cert = src.homologation;
  if (t == 121 || t == 221) {
    // A folder whose type starts with CE supplies its own terms, even in a certification run. A
    // transport of zero or less becomes 8.
    if (src.carpTipo.rfind("CE", 0) == 0) {
      id.set("clauventa", src.carpNro4);
      id.set("viatransp", src.carpViaTra > 0 ? src.carpViaTra : 8);
    } else {
      if (cert && (n <= 100 || n == 954001)) id.set("clauventa", "FOB");
      // In certification the first documents use their own number as the transport: number 3 gives
      // 3, while number 4 or 954001 gives 1.
      id.set("viatransp", cert && n < 4 ? n : 1);
    }
    id.set("modventa", 1);
  } else if (t == 122 || t == 123) {
    // Must be tested before the next branch, which also accepts number 1: type 122 number 1
    // travels with 1, type 123 number 1 with 8.
    if (cert && t == 122 && n == 1) {
      id.set("clauventa", "FOB");
      id.set("viatransp", 1);
      id.set("modventa", 1);
    } else if (cert && (n == 1 || n == 2)) {
      id.set("clauventa", "FOB");
      id.set("viatransp", 8);
    } else {
      id.set("clauventa", "N/A");
      id.set("viatransp", 8);
    }
  }
}

// Reads nothing from the folder. In certification, number 1 gives FOB, 1 and transport 2, number 2
// gives FOB, 1 and transport 1, and 955001 gives CIF, 2 and transport 2. Everything else gets CIF,
// 2 and 1.
void remitoExportTerms(model::xsdt& id, const CfeSourceData& src) {
  int n = src.docuNro;
  bool cert = src.homologation;
  bool fob = cert && n < 3;
  id.set("clauventa", fob ? "FOB" : "CIF");
  id.set("modventa", fob ? 1 : 2);
  id.set("viatransp", cert && (n == 1 || n == 955001) ? 2 : 1);
}

// The document type decides the field that holds the number: types 2 and 3 go into docrecep, type
// 4 into docrecepext. Keep the pair together when adding a case.
void fillReceiver(model::xsdt& rc, const CfeSourceData& src) {
  const std::string& ruc = src.customerRuc;
  int cat = src.category;
  auto address = [&] {
    rc.set("rznsocrecep", src.customerName);
    rc.set("dirrecep", src.customerAddress);
    rc.set("ciudadrecep", src.customerCity);
  };
  switch (src.kind) {
    case CfeKind::Ticket:
      // A ticket at or under the threshold leaves the receiver without a single field. Above it
      // only the document and country are written, no name or address.
      if (!ticketNeedsReceiver(src)) return;
      if (cat == 2) {
        rc.set("tipodocrecep", 3);
        rc.set("docrecep", src.identityCard);
      } else {
        rc.set("tipodocrecep", 4);
        rc.set("docrecepext", ruc);
      }
      rc.set("codpaisrecep", src.countryCode);
      return;
    case CfeKind::Boleta:
    case CfeKind::Factura:
      // A Boleta is judged by the customer's category, a Factura by the customer's country alone.
      if (src.kind == CfeKind::Boleta ? (cat == 1 || cat == 5 || cat == 6) : isUruguayan(src)) {
        rc.set("tipodocrecep", 2);
        rc.set("docrecep", ruc);
      } else if (src.kind == CfeKind::Boleta && cat == 2) {
        rc.set("tipodocrecep", 3);
        rc.set("docrecep", src.identityCard);
      } else {
        rc.set("tipodocrecep", 4);
        rc.set("docrecepext", ruc);
      }
      address();
      rc.set("deptorecep", src.customerDepartment);
      rc.set("paisrecep", src.countryName);
      rc.set("compraid", src.purchaseId);
      rc.set("codpaisrecep", src.countryCode);
      return;
    case CfeKind::Remito:
      // Country comes before category, so a foreign customer of category 1 still gets type 4. A
      // Uruguayan one outside categories 1 and 2 gets name and address but no document.
      if (!isUruguayan(src)) {
        rc.set("tipodocrecep", 4);
        rc.set("codpaisrecep", src.countryCode);
        rc.set("deptorecep", src.customerDepartment);
        rc.set("paisrecep", src.countryName);
        rc.set("docrecepext", ruc);
      } else if (cat == 1) {
        rc.set("tipodocrecep", 2);
        rc.set("codpaisrecep", src.countryCode);
        rc.set("docrecep", ruc);
      } else if (cat == 2) {
        rc.set("tipodocrecep", 3);
        rc.set("codpaisrecep", src.countryCode);
        rc.set("docrecep", src.identityCard);
      }
      address();
      rc.set("compraid", src.purchaseId);
      return;
    case CfeKind::Resguardo:
      if (cat == 1) {
        rc.set("tipodocrecep", 2);
        rc.set("docrecep", ruc);
        rc.set("rznsocrecep", src.customerName);
      } else if (cat == 2) {
        rc.set("tipodocrecep", 3);
        rc.set("docrecep", src.identityCard);
        // personName is filled by readCustomer for category 2 only; customerName would give the
        // legal name whenever there is one.
        rc.set("rznsocrecep", src.personName);
      } else if (cat > 2) {
        rc.set("tipodocrecep", 4);
        rc.set("paisrecep", src.countryName);
        rc.set("docrecepext", ruc);
        rc.set("rznsocrecep", src.customerName);
      }
      rc.set("codpaisrecep", src.countryCode);
      return;
    case CfeKind::None:
      return;
  }
}

}  // namespace

// Returns the indicator that a Boleta's category imposes on its lines, 0 when it imposes none;
// salesItems tests its boletaIndicator for these same values.
int fillCfeHead(model::xsdt& member, const CfeSourceData& src) {
  member.set("tmstfirma", src.timestamp);
  model::xsdt& enc = member.obj("encabezado");
  model::xsdt& id = enc.obj("iddoc");
  id.set("tipocfe", src.cfeType);
  id.set("serie", src.series);
  id.set("nro", src.docuNro);
  id.set("fchemis", src.issueDateText);
  id.set("infoadicionaldoc", src.info);

  if (src.kind == CfeKind::Ticket || src.kind == CfeKind::Boleta || src.kind == CfeKind::Factura) {
    int form = model::kPaymentCash;
    std::string instalments;
    model::PGetForma(src.docuTip, src.docuNro, form, instalments);
    // Comes after the lookup so that it overrides whatever form the document's instalments gave.
    if (src.homologation && certificationCredit(src)) form = model::kPaymentCredit;
    id.set("fmapago", form);
  }
  // These are the two kinds for which readCfeSource sets grossAmounts, so the flag agrees with
  // item prices that include VAT. Change both together.
  if (src.kind == CfeKind::Ticket || src.kind == CfeKind::Boleta) id.set("mntbruto", 1);
  if (src.kind == CfeKind::Factura) invoiceExportTerms(id, src);
  if (src.kind == CfeKind::Remito) {
    id.set("tipotraslado", 1);
    if (src.cfeType == 124 || src.cfeType == 224) remitoExportTerms(id, src);
  }

  model::xsdt& em = enc.obj("emisor");
  em.set("rucemisor", src.companyRuc);
  em.set("rznsoc", src.companyName);
  em.set("cdgdgisucur", src.branchCode);
  em.set("domfiscal", src.companyAddress);
  em.set("ciudad", src.companyCity);
  em.set("departamento", src.companyDepartment);

  fillReceiver(enc.obj("receptor"), src);

  if (src.kind != CfeKind::Boleta) return 0;
  // With 0, for category 1, the VAT rate of each line chooses its indicator; a category not listed
  // here falls to 13.
  switch (src.category) {
    case 5: return 14;
    case 6: return 15;
    case 1: return 0;
    default: return 13;
  }
}

}  // namespace nax::cfe::emission
