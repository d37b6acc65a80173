// The builder's source data: the document, its folder, branch, customer,
// principal, CAE range, company, currency and VAT rates, read before
// anything is written into the CFE, and the choice of the CFE kind. The
// checks that stop a build end here, so no stage after it meets a document
// that cannot become a valid CFE.
#include <filesystem>

#include "cfe/emission/cfe_builder.h"
#include "cfe/emission/cfe_stages.h"
#include "cfe/emission/fiscal_helpers.h"
#include "cfe/model/company_certificate.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/fiscal_lookups.h"
#include "common/currency.h"
#include "common/fixed_text.h"
#include "common/vat_rates.h"
#include "kernel/dates_files.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::cfe::emission {
namespace {

constexpr int kIndexedUnitCurrency = 97;

std::string padded(std::string s, size_t n) {
  if (s.size() < n) s.resize(n, ' ');
  return s;
}

// Names and addresses lose the characters the authority's parsers choke on.
std::string cleaned(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '"' && c != '&' && c != '\'') out += c;
  return out;
}

bool onlyDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Status 11: the mark goes into DocuXML under the row lock, and only while
// the row holds no CFE, so a station that signed meanwhile keeps its envelope.
// A lock not granted or a write refused answers its code, with nothing
// pending: the status is then no status 11 but the work given up.
int markCustomerDataMissing(const CfeSourceData& src) {
  auto& db = db::Default();
  auto& lock = db.stmt("PCargaCFE:9",
                       "SELECT DocuXML FROM DOCUME WHERE DocuTip = ? AND DocuNro = ? FOR UPDATE OF DocuXML");
  const int locked = lock.exec(src.docuTip, src.docuNro);
  const bool signedMeanwhile = locked == db::kOk && holdsCfe(lock.text(0));
  lock.close();
  if (locked == db::kNoMoreRows || signedMeanwhile) return db::kOk;
  int rc = locked;
  if (rc == db::kOk) {
    auto& up = db.stmt("PCargaCFE:10", "UPDATE DOCUME SET DocuXML = ? WHERE DocuTip = ? AND DocuNro = ?");
    rc = up.exec(db::Text{motivosMark(kCustomerDataMissingReason)}, src.docuTip, src.docuNro);
  }
  if (rc != db::kOk) db.rollback();
  return rc;
}

// The certificate's tax number (the digits after "RUC" in its subject) is
// the company's: a CFE signed with another company's certificate is one the
// authority refuses as a whole.
bool certificateIsTheCompanys(const std::string& companyRuc) {
  const auto* s = model::cryptoSession();
  if (!s) return false;
  std::string digits = s->_rut.size() > 3 ? s->_rut.substr(3) : "";
  return onlyDigits(digits) && digits == companyRuc;
}

void readCompany(CfeSourceData& src) {
  auto& st = db::Default().stmt("PCargaCFE:4",
      "SELECT E.Ruc_empres, E.Des_empres, E.Dir_empres, L.Des_loc, P.Des_dep FROM EMPRES E "
      "LEFT JOIN LOCALI L ON L.Cod_loc = E.Cod_loc LEFT JOIN DEPART P ON P.Cod_dep = E.Cod_dep "
      "WHERE E.Cod_empres = 0");
  if (st.exec() != db::kOk) return;
  src.companyRuc = trimBlanks(st.s(0));
  src.companyName = trimBlanks(st.s(1));
  src.companyAddress = trimBlanks(st.s(2));
  src.companyCity = trimBlanks(st.s(3));
  src.companyDepartment = trimBlanks(st.s(4));
}

void readDocument(CfeSourceData& src) {
  auto& st = db::Default().stmt("PCargaCFE:1",
      "SELECT D.DocuXML, D.DocuFchEmi, D.DocuAfcFch, D.DocuMoneda, D.SucuCod, D.Nro_deudor, D.DocuCotiza, "
      "D.DocuProvee, D.CarpTipo, D.CarpNro, D.DocuAfcTip, D.DocuAfcNro, D.DocuMerca, D.DocuPorIva, D.DocuDto1, "
      "D.DocuDto2, D.DocuComent, D.DocuFirmaT, F.CarpNro4, F.CarpViaTra, F.CarpDes2, S.SucuCDGI, C.Ruc_deudor, "
      "C.CateTip, D.DocuTotal FROM DOCUME D "
      "LEFT JOIN FOLDER F ON F.CarpTipo = D.CarpTipo AND F.CarpNro = D.CarpNro "
      "LEFT JOIN SUCU S ON S.SucuCod = D.SucuCod "
      "LEFT JOIN DEUDOR C ON C.Nro_deudor = D.Nro_deudor "
      "WHERE D.DocuTip = ? AND D.DocuNro = ?");
  if (st.exec(src.docuTip, src.docuNro) != db::kOk) return;
  src.found = true;
  src.docuXml = st.text(0);
  src.issueDate = st.date(1);
  Date affected = st.date(2);
  src.rateDate = src.docuTip[0] == 'N' && !affected.empty() ? affected : src.issueDate;
  src.currency = st.num(3);
  int sucuCod = st.num(4);
  src.customerNro = st.num(5);
  src.docuCotiza = st.d(6);
  src.docuProvee = st.num(7);
  src.carpTipo = st.s(8);
  src.carpNro = st.num(9);
  src.docuAfcTip = padded(st.s(10), 7);
  src.docuAfcNro = st.num(11);
  src.docuMerca = st.d(12);
  src.docuPorIva = st.d(13);
  src.docuDto1 = st.d(14);
  src.docuDto2 = st.d(15);
  src.docuComent = trimBlanks(st.s(16));
  src.docuFirmaT = trimBlanks(st.s(17));
  src.carpNro4 = trimBlanks(st.s(18));
  src.carpViaTra = st.num(19);
  src.purchaseId = trimBlanks(common::cutChars(st.s(20), 50));
  int sucuCdgi = st.num(21);
  src.branchCode = sucuCdgi > 0 ? sucuCdgi : sucuCod;
  src.kind = chooseCfeKind(src.docuTip, st.s(22), st.num(23));
  src.docuTotal = st.d(24);

  if (src.docuCotiza > Decimal(0))
    src.exchangeRate = src.docuCotiza;
  else
    common::PXchange(Decimal(1), src.currency, common::kNationalCurrency, src.rateDate, "<=", src.exchangeRate);

  src.info = trimBlanks(src.docuTip + common::rightAligned(src.docuNro, 8) + common::rightAligned(src.customerNro, 7) +
                        " [ " + getprogramname() + " " + xGetVersion() + " ] Nax Consultores");
}

// The CFE a debit note's affected document holds, as that CFE names itself:
// a note can only name the CFE the authority received.
void readAffectedCfe(CfeSourceData& src) {
  if (src.family != "DC" || src.docuAfcNro <= 0) return;
  auto& st = db::Default().stmt("PCargaCFE:13", "SELECT DocuXML FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
  const std::string xml = st.exec(src.docuAfcTip, src.docuAfcNro) == db::kOk ? st.text(0) : std::string();
  st.close();
  if (!holdsCfe(xml)) return;
  const std::string id = gettoken(gettoken(xml, "CFE"), "IdDoc");
  const long long type = leadingDigits(getValue(gettoken(id, "TipoCFE")));
  const long long number = leadingDigits(getValue(gettoken(id, "Nro")));
  const std::string series = trimBlanks(getValue(gettoken(id, "Serie")));
  if (type <= 0 || number <= 0 || series.empty()) return;
  src.affectedCfeType = static_cast<int>(type);
  src.affectedCfeNro = static_cast<int>(number);
  src.affectedCfeSeries = series;
}

void readCustomer(CfeSourceData& src) {
  auto& st = db::Default().stmt("PCargaCFE:6",
      "SELECT C.CateTip, C.Ruc_deudor, C.DeuRazSoc, C.Nom_deudor, C.Dir_deudor, L.Des_loc, P.Des_dep, "
      "S.Des_pais, S.PaisSufijo FROM DEUDOR C "
      "LEFT JOIN LOCALI L ON L.Cod_loc = C.Cod_loc LEFT JOIN DEPART P ON P.Cod_dep = C.Cod_dep "
      "LEFT JOIN PAISES S ON S.Cod_pais = C.Cod_pais WHERE C.Nro_deudor = ?");
  if (st.exec(src.customerNro) != db::kOk) return;
  src.customerFound = true;
  src.category = st.num(0);
  src.customerRuc = trimBlanks(st.s(1));
  std::string legal = trimBlanks(st.s(2));
  src.customerName = trimBlanks(cleaned(legal.empty() ? st.s(3) : legal));
  src.customerAddress = trimBlanks(cleaned(st.s(4)));
  src.customerCity = trimBlanks(st.s(5));
  src.customerDepartment = trimBlanks(st.s(6));
  src.countryName = trimBlanks(st.s(7));
  src.countryCode = trimBlanks(st.s(8));
  if (src.category == 2) {
    int digit = 0;
    PChDCed(src.customerRuc, 0, digit);
    src.identityCard = src.customerRuc + std::to_string(digit);
    src.personName = trimBlanks(cleaned(st.s(3)));
  }
}

// Whether the receiver the CFE must carry is incomplete: a buyer of
// category 1 or 4 without tax number, name, address or country; an e-Ticket
// above the threshold whose customer has no document; a national e-Factura
// for a customer abroad, whose receiver cannot carry a foreign document.
bool receiverIncomplete(const CfeSourceData& src) {
  if ((src.category == 1 || src.category == 4) &&
      (src.customerRuc.empty() || src.customerAddress.empty() || src.customerName.empty() || src.countryCode.empty()))
    return true;
  if (src.kind == CfeKind::Ticket && ticketNeedsReceiver(src) && src.customerRuc.empty()) return true;
  if (src.kind == CfeKind::Factura && !src.exportFlag && !isUruguayan(src)) return true;
  return false;
}

bool readPrincipal(CfeSourceData& src) {
  auto& st = db::Default().stmt("PCargaCFE:7",
      "SELECT A.Ruc_acreed, A.AcreRzSoc, A.Nom_acreed, P.PaisSufijo FROM ACREED A "
      "LEFT JOIN PAISES P ON P.Cod_pais = A.Cod_pais WHERE A.Nro_acreed = ?");
  if (st.exec(src.docuProvee) != db::kOk) return false;
  src.principalDoc = trimBlanks(st.s(0));
  src.principalDocType = leadingDigits(src.principalDoc) <= 20000000 ? 3 : 2;
  src.principalCountryCode = trimBlanks(st.s(3));
  std::string legal = trimBlanks(st.s(1));
  src.principalName = legal.empty() ? trimBlanks(st.s(2)) : legal;
  return true;
}

}  // namespace

Decimal sequentialFactor(const Decimal& percent1, const Decimal& percent2) {
  return Decimal(1) - (percent1 + percent2) / Decimal(100) + percent1 * percent2 / Decimal(10000);
}

bool otherPartyType(int code) { return (code >= 131 && code <= 143) || (code >= 231 && code <= 243); }

long long leadingDigits(const std::string& text) {
  long long v = 0;
  size_t i = text.find_first_not_of(' ');
  // Past 18 digits the value no longer matters to any comparison made.
  for (; i != std::string::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    v = v > 100000000000000000LL ? v : v * 10 + (text[i] - '0');
  return v;
}

CfeKind chooseCfeKind(const std::string& docuTip, const std::string& customerRuc, int category) {
  std::string t = padded(docuTip, 7);
  std::string family = t.substr(0, 2), prefix = t.substr(0, 4);
  if (prefix == "REMI" || prefix == "NDRE") return CfeKind::Remito;
  if (family == "FC" || family == "NC" || family == "DC")
    return trimBlanks(customerRuc).empty() || category == 2 || category == 3 ? CfeKind::Ticket : CfeKind::Factura;
  if (prefix == "ERES" || prefix == "ERDE") return CfeKind::Resguardo;
  if (family == "EB") return CfeKind::Boleta;
  return CfeKind::None;
}

Decimal ticketAmount(const CfeSourceData& src) {
  return src.currency > common::kNationalCurrency ? src.docuMerca * src.exchangeRate : src.docuMerca;
}

bool ticketNeedsReceiver(const CfeSourceData& src) {
  return ticketAmount(src) > src.thresholdUnits * src.indexedUnit;
}

bool isUruguayan(const CfeSourceData& src) { return src.countryName.rfind("URUGUAY", 0) == 0; }

std::string cfeMember(const CfeSourceData& src) {
  switch (src.kind) {
    case CfeKind::Ticket: return "etck";
    case CfeKind::Factura: return src.exportFlag ? "efact_exp" : "efact";
    case CfeKind::Remito: return src.cfeType == 181 || src.cfeType == 281 ? "erem" : "erem_exp";
    case CfeKind::Resguardo: return "eresg";
    case CfeKind::Boleta: return "eboleta";
    case CfeKind::None: break;
  }
  return "";
}

int readCfeSource(const std::string& docuTip, int docuNro, CfeSourceData& src, SourceUse use) {
  src.docuTip = padded(docuTip, 7);
  src.docuNro = docuNro;
  std::error_code ec;
  src.homologation = std::filesystem::exists(kHomologationMarker, ec);

  if (use == SourceUse::Signing) {
    std::string certificate;
    model::PGetCertEmp(certificate);
    if (trimBlanks(certificate).empty()) return kCfeNoCertificate;
  }
  readCompany(src);
  if (use == SourceUse::Signing && !certificateIsTheCompanys(src.companyRuc)) return kCfeNoCertificate;

  Date today = Clock::fiscalToday();
  Pgetbase(kIndexedUnitCurrency, today, src.indexedUnit);
  src.thresholdUnits = Decimal(today <= Date::ymd(2022, 10, 31) ? 10000 : 5000);

  src.family = src.docuTip.substr(0, 2);
  src.kindPrefix = src.docuTip.substr(0, 4);
  src.catalogueKey = src.docuTip.substr(0, 5);
  src.series = trimBlanks(src.docuTip.substr(5, 2));
  messages().status("Procesando Comprobante " + src.docuTip + common::rightAligned(docuNro, 8));

  readDocument(src);
  if (!src.found) return kCfeNoCae;
  if (holdsCfe(src.docuXml)) return kCfeNothingBuilt;
  readAffectedCfe(src);
  PdgiDate(src.issueDate, src.issueDateText);
  src.timestamp = src.docuFirmaT.empty() ? Iso_DateString(Clock::fiscalNow()) : src.docuFirmaT;

  model::CaeData cae;
  model::PgetCAE(src.docuTip, docuNro, cae);
  if (cae.caeNro == Decimal(0)) return kCfeNoCae;
  // A CFE signed after its range expired is refused by the authority: the
  // signing day must be covered too, not only the issue day.
  Date signingDay;
  PgetIsoDate(src.timestamp, signingDay);
  if (signingDay.empty() || signingDay > cae.expiry) return kCfeNoCae;
  src.cfeType = cae.cfeType;
  src.caeNro = cae.caeNro;
  src.caeFirst = cae.first;
  src.caeLast = cae.last;
  src.caeExpiry = cae.expiry;
  PdgiDate(cae.expiry, src.caeExpiryText);
  if (src.kind == CfeKind::None) return kCfeNothingBuilt;

  if (src.kindPrefix == "NCRF" && src.cfeType == 112 && src.kind == CfeKind::Ticket) src.cfeType = 102;

  auto& mon = db::Default().stmt("PCargaCFE:5", "SELECT MonEquDGI FROM MONEDA WHERE Cod_moneda = ?");
  if (common::fitsSmallint(src.currency) && mon.exec(src.currency) == db::kOk) src.currencyDgi = trimBlanks(mon.s(0));

  common::DecimalGrid vat(3, 2);
  common::PCargar(vat, src.rateDate);
  src.basicRate = vat(common::kVatBasicRow, 2);
  src.minimumRate = vat(common::kVatMinimumRow, 2);

  int t = src.cfeType;
  src.exportFlag = (src.kind == CfeKind::Factura || src.kind == CfeKind::Remito) &&
                   (t == 121 || t == 122 || t == 123 || t == 124 || t == 221 || t == 224);
  src.grossAmounts = src.kind == CfeKind::Ticket || src.kind == CfeKind::Boleta;

  readCustomer(src);
  if (receiverIncomplete(src)) return kCfeCustomerDataMissing;

  if (otherPartyType(src.cfeType) && (src.docuProvee <= 0 || !readPrincipal(src))) return kCfePrincipalMissing;
  return kCfeBuilt;
}

int gatherCfeSource(const std::string& docuTip, int docuNro, CfeSourceData& src) {
  const int stop = readCfeSource(docuTip, docuNro, src);
  if (stop != kCfeCustomerDataMissing) return stop;
  return markCustomerDataMissing(src) == db::kOk ? kCfeCustomerDataMissing : kCfeNotStored;
}

}  // namespace nax::cfe::emission
