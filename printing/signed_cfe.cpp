// The signed CFE as the copies read it, cut out of the stored text this
// system wrote (kernel/xml_text.h): the detail's items, the references, the
// receiver, the signature's digest and stamp and the authorisation. Elements of the same name inside other elements (the
// reference's Serie, the IdDoc's) are read within their own element only.
#include "printing/signed_cfe.h"

#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/money/date.h"

namespace nax::printing {
namespace {

// The element passed in is the whole scope of the search, so callers cut out IdDoc, Receptor or
// CAEData first. That keeps a name used in several places from being read out of the wrong one.
std::string field(const std::string& element, const char* name) {
  return trimBlanks(getValue(gettoken(element, name)));
}

// An absent element and one that does not parse both read as 0, so a caller cannot tell either
// from a written zero.
Decimal number(const std::string& element, const char* name) {
  return Decimal::parse(field(element, name)).value_or(Decimal(0));
}

int integer(const std::string& element, const char* name) {
  return static_cast<int>(number(element, name).round(0).toInteger());
}

}  // namespace

SignedCfe readSignedCfe(const std::string& docuXml) {
  SignedCfe s;
  const std::string cfe = gettoken(docuXml, "CFE");
  // An unsigned document leaves here with `present` false and every other field at its default.
  if (cfe.empty()) return s;
  s.present = true;
  const std::string idDoc = gettoken(cfe, "IdDoc");
  s.type = integer(idDoc, "TipoCFE");
  // An absent MntBruto reads as 0 and so leaves `gross` false.
  s.gross = integer(idDoc, "MntBruto") == 1;
  const std::string receiver = gettoken(cfe, "Receptor");
  s.receiverDocType = integer(receiver, "TipoDocRecep");
  s.receiverDoc = field(receiver, "DocRecep");
  if (s.receiverDoc.empty()) s.receiverDoc = field(receiver, "DocRecepExt");
  s.receiverName = field(receiver, "RznSocRecep");
  s.digest = field(cfe, "DigestValue");
  // The first ten characters of the timestamp are its date: "2026-12-17T10:30:00-03:00" is cut to
  // "2026-12-17". Text that is no date gives the empty Date.
  s.signedOn = Date::fromIso(field(cfe, "TmstFirma").substr(0, 10)).value_or(Date());
  const std::string cae = gettoken(cfe, "CAEData");
  s.caeNumber = number(cae, "CAE_ID");
  s.caeFirst = integer(cae, "DNro");
  s.caeLast = integer(cae, "HNro");
  s.caeExpiry = Date::fromIso(field(cae, "FecVenc")).value_or(Date());

  const std::string detail = getValue(gettoken(cfe, "Detalle"));
  // Items are asked for by position, counting from 1, and the first empty answer ends the list.
  for (int n = 1;; ++n) {
    const std::string item = gettoken(detail, "Item", n);
    if (item.empty()) break;
    CfeItem it;
    it.line = integer(item, "NroLinDet");
    it.indicator = integer(item, "IndFact");
    // An item may carry several codes. All are visited, and if more than one is "Interno" the last
    // one stays.
    for (int c = 1;; ++c) {
      const std::string code = gettoken(item, "CodItem", c);
      if (code.empty()) break;
      if (field(code, "TpoCod") == "Interno") it.code = field(code, "Cod");
    }
    it.name = field(item, "NomItem");
    it.unit = field(item, "UniMed");
    it.quantity = number(item, "Cantidad");
    it.price = number(item, "PrecioUnitario");
    it.amount = number(item, "MontoItem");
    s.items.push_back(it);
  }

  // The references' element holds one element of the same name per
  // reference.
  const std::string references = getValue(gettoken(cfe, "Referencia"));
  // The outer element was opened with getValue above. Searched with its own tags still on, it
  // could itself be taken for the first reference.
  for (int n = 1;; ++n) {
    const std::string ref = gettoken(references, "Referencia", n);
    if (ref.empty()) break;
    CfeReference r;
    r.global = integer(ref, "IndGlobal") == 1;
    r.type = integer(ref, "TpoDocRef");
    r.series = field(ref, "Serie");
    r.number = field(ref, "NroCFERef");
    // The date is kept as text ready to print. One that is missing or does not parse leaves `date`
    // empty, and referenceText then omits " del ".
    if (auto d = Date::fromIso(field(ref, "FechaCFEref")); d && !d->empty()) r.date = d->dmy();
    r.reason = field(ref, "RazonRef");
    s.references.push_back(r);
  }
  return s;
}

std::string cfeTypeName(int t) {
  struct Name {
    int code;
    const char* name;
  };
  static const Name kNames[] = {
      {101, "e-Ticket"},
      {102, "Nota de Crédito de e-Ticket"},
      {103, "Nota de Débito de e-Ticket"},
      {111, "e-Factura"},
      {112, "Nota de Crédito de e-Factura"},
      {113, "Nota de Débito de e-Factura"},
      {121, "e-Factura Exportación"},
      {122, "Nota de Crédito de e-Factura Exportación"},
      {123, "Nota de Débito de e-Factura Exportación"},
      {124, "e-Remito de Exportación"},
      {131, "e-Ticket Venta por Cuenta Ajena"},
      {132, "Nota de Crédito de e-Ticket Venta por Cuenta Ajena"},
      {133, "Nota de Débito de e-Ticket Venta por Cuenta Ajena"},
      {141, "e-Factura Venta por Cuenta Ajena"},
      {142, "Nota de Crédito de e-Factura Venta por Cuenta Ajena"},
      {143, "Nota de Débito de e-Factura Venta por Cuenta Ajena"},
      {151, "e-Boleta de entrada"},
      {152, "Nota de Crédito de e-Boleta de entrada"},
      {153, "Nota de Débito de e-Boleta de entrada"},
      {181, "e-Remito"},
      {182, "e-Resguardo"},
  };
  // A contingency type is its electronic type's code plus 100.
  const int base = t > 200 ? t - 100 : t;
  // With t = 211 the base is 111 and the result "e-Factura Contingencia"; with t = 111 the same
  // row gives plain "e-Factura".
  for (const Name& n : kNames)
    if (n.code == base) return t > 200 ? std::string(n.name) + " Contingencia" : n.name;
  return "";
}

std::string referenceText(const CfeReference& r) {
  // A global reference prints its reason alone; its type, series, number and date are ignored even
  // when filled.
  if (r.global) return "Referencia global: " + r.reason;
  std::string name = cfeTypeName(r.type);
  // A type outside the table still prints its code, so 199 reads "CFE 199".
  if (name.empty()) name = "CFE " + std::to_string(r.type);
  std::string out = "Referencia: " + name + " " + r.series + " " + r.number;
  if (!r.date.empty()) out += " del " + r.date;
  if (!r.reason.empty()) out += " - " + r.reason;
  return out;
}

// Contingency codes are folded onto the electronic ones first, so 203 is tested as 103 and counts
// as a consumer's.
bool consumerCfe(int t) {
  const int base = t > 200 ? t - 100 : t;
  return (base >= 101 && base <= 103) || (base >= 131 && base <= 133);
}

bool entryBoletaCfe(int t) {
  const int base = t > 200 ? t - 100 : t;
  return base >= 151 && base <= 153;
}

bool resguardoCfe(int t) { return t == 182 || t == 282; }

// The order of the tests matters: a document of no CFE type is settled first, and `taxpayer` then
// counts for an e-Resguardo alone.
std::string receiverCaption(int cfeType, bool taxpayer) {
  if (cfeType <= 0) return taxpayer ? "RUT COMPRADOR" : "CONSUMO FINAL";
  if (consumerCfe(cfeType)) return "CONSUMO FINAL";
  if (entryBoletaCfe(cfeType)) return "RUC VENDEDOR";
  if (resguardoCfe(cfeType) && !taxpayer) return "RETENIDO";
  return "RUC COMPRADOR";
}

std::string receiverDocumentWithKind(int docType, const std::string& document) {
  const char* kind = docType == 2   ? "RUC"
                     : docType == 3 ? "C.I."
                     : docType == 5 ? "Pasaporte"
                     : docType == 6 ? "DNI"
                     : docType == 7 ? "NIFE"
                                    : nullptr;
  // An empty document returns empty, so a kind never prints with no number after it.
  if (!kind || document.empty()) return document;
  return std::string(kind) + " " + document;
}

}  // namespace nax::printing
