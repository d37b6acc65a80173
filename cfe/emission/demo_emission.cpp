// The demo step of the emission. Each CFE type and series the demo numbers
// has an authorisation (CAE) of its own, as the authority grants them: its
// own CAE number, range of numbers, issue date and expiry two years on,
// issued before the first document it numbers. A handful of documents of the
// fiscal kinds the members' road does not reach (an e-Factura with its
// credit and debit notes, an e-Remito) is written here too. The certificate
// is made here, for the company's tax number with a random 128-bit serial
// and a random password, valid from before the first authorisation to after
// the last one expires, so that it is in force at every signing stamp the
// demo sets; it lives in the demo's working folder with the CFE metadata and
// schemas, and its password and "post off" go into that folder's settings.
// Without a working folder (tests) only the ranges and documents are
// written. The folder is the tool's working folder, where the programs look
// for the certificate.
#include "cfe/emission/demo_emission.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cfe/emission/emission_driver.h"
#include "cfe/model/cfe_checks.h"
#include "cfe/model/company_certificate.h"
#include "cfe/model/sdt.h"
#include "kernel/basics.h"
#include "kernel/dates_files.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/pki/pki.h"
#include "platform/pki/testing/test_certs.h"

namespace nax::cfe::emission {
namespace {

namespace fs = std::filesystem;

// One authorisation of the demo: the sales type whose documents it numbers,
// the series those documents carry after it (the sixth character of their
// type), the first number of its range and the correlative the authority
// gave it in its CAE number. Two sales types of one CFE type and series
// never share a range: the terminal's e-Tickets and the e-Resguardo
// reversals draw on authorisations of their own, from 500001, so that no CFE
// number, nor the envelope's id made of it, is two documents'.
struct Authorisation {
  const char* type;    // the sales type, five characters
  const char* series;  // the CFE series
  int first;           // the range's first number
  int correlative;     // digits 5 to 10 of the CAE number
  bool emitted;        // the demo signs its documents
};
const Authorisation kAuthorisations[] = {
    {"FCCRT", "A", 1, 1101, true},       // 101 e-Ticket
    {"NCCRT", "A", 1, 1102, true},       // 102 its credit note
    {"DCCRT", "A", 1, 1103, true},       // 103 its debit note
    {"FCKVD", "A", 500001, 1104, true},  // 101 e-Ticket, billed from terminal sales
    {"FCCRF", "A", 1, 1111, true},       // 111 e-Factura
    {"NCCRF", "A", 1, 1112, true},       // 112 its credit note
    {"DCCRF", "A", 1, 1113, true},       // 113 its debit note
    {"REMIT", "A", 1, 1181, true},       // 181 e-Remito
    {"ERESG", "A", 1, 1182, true},       // 182 e-Resguardo
    {"ERDEV", "A", 500001, 1183, true},  // 182 e-Resguardo, its reversals
    // 121 export e-Factura: the printed sample FCEXPA 1 is a member's, not a
    // buyer abroad's, and stays unsigned; its printout reads this CAE.
    {"FCEXP", "A", 1, 1121, false},
};

// A CAE is asked for before the first document it numbers.
constexpr int kDaysAskedBefore = 7;
// Ranges are granted in blocks of this many numbers.
constexpr int kRangeBlock = 10000;
constexpr const char* kCertificateBase = "naxdemo";

std::string documentType(const Authorisation& a) { return std::string(a.type) + a.series + " "; }

// The CAE number as the authority writes it: 90, the two digits of the
// year of issue, the six of the correlative, and a check digit (modulo 11,
// weights 2 to 9 from the right); a correlative whose check would be 10 is
// one the authority skips, and so is it here.
Decimal caeNumber(int year, int correlative) {
  for (;; ++correlative) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "90%02d%06d", year % 100, correlative % 1000000);
    int sum = 0, weight = 2;
    for (int i = 9; i >= 0; --i) {
      sum += (digits[i] - '0') * weight;
      weight = weight == 9 ? 2 : weight + 1;
    }
    int check = 11 - sum % 11;
    if (check == 10) continue;
    if (check == 11) check = 0;
    return Decimal(std::stoll(digits) * 10 + check);
  }
}

// The countries, departments and cities the demo's company and members
// live in, as the CFE names them.
void places(demo::Context& ctx) {
  struct Country { int code; const char* name; const char* suffix; };
  for (const Country& c : {Country{1, "URUGUAY", "UY"}, Country{2, "ARGENTINA", "AR"}, Country{3, "BRASIL", "BR"}})
    ctx.insert("demo13:8", "INSERT INTO PAISES (Cod_pais, Des_pais, PaisSufijo) VALUES (?, ?, ?)", c.code, c.name,
               c.suffix);
  struct Named { int code; const char* name; };
  for (const Named& d : {Named{1, "MONTEVIDEO"}, Named{3, "CANELONES"}, Named{16, "SAN JOSE"}})
    ctx.insert("demo13:9", "INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (?, ?)", d.code, d.name);
  for (const Named& l : {Named{1, "MONTEVIDEO"}, Named{301, "LAS PIEDRAS"}, Named{302, "CIUDAD DE LA COSTA"},
                         Named{1601, "SAN JOSE DE MAYO"}})
    ctx.insert("demo13:10", "INSERT INTO LOCALI (Cod_loc, Des_loc) VALUES (?, ?)", l.code, l.name);
}

// The fiscal documents of a business customer, the kinds no member's road
// reaches: the e-Factura FCCRFA 1 of two lines (10 % and 22 %), its
// e-Remito REMITA 1 carrying the goods, the credit note NCCRFA 1 for two
// units returned and the debit note DCCRFA 1 for a price difference on the
// detergent. They stand confirmed at DGI status 1 with a preset signing
// stamp, as the confirmation leaves them, and owe what the customer's
// balance says: the invoice and the debit note fall due in a month,
// nothing is applied or paid yet.
constexpr int kBusinessCustomer = 601;

struct FiscalLine {
  long long product;
  const char* quantity;
  const char* price;  // net of VAT
  int rate;           // VAT %
};

// Writes the document and answers what it adds to the customer's balance.
Decimal fiscalDocument(demo::Context& ctx, const char* type, const Date& day, int hour, const char* afcType,
                    const Date& afcDay, const char* comment, const std::vector<FiscalLine>& lines) {
  Decimal net, vat;
  int vatCode = 1, n = 0;
  for (const FiscalLine& l : lines) {
    const Decimal rate(l.rate);
    const bool priced = std::string_view(type).substr(0, 4) != "REMI";
    const Decimal price = priced ? Decimal(l.price) : Decimal(0);
    const Decimal amount = (Decimal(l.quantity) * price).round(2);
    net += amount;
    vat += (amount * rate / 100).round(2);
    if (l.rate == 22) vatCode = 3;
    else if (l.rate == 10 && vatCode == 1) vatCode = 2;
    ctx.insert("demo13:line",
               "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, Cod_deposi, DocuCantid, Precio, "
               "DocuDescLi, DocuBoniLi, DocuNetoLi, Por_iva, DLinIndFac, DLinPlazo, DLinVend) "
               "VALUES (?, 1, ?, ?, 1, ?, ?, 0, 0, ?, ?, ?, 0, 1)",
               type, ++n, Decimal(l.product), Decimal(l.quantity), price, amount, rate,
               l.rate == 22 ? 3 : l.rate == 10 ? 2 : 1);
  }
  const Decimal total = net + vat;
  const bool debit = std::string_view(type).substr(0, 2) != "RE";
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%sT%02d:%02d:00-03:00", day.iso().c_str(), hour, 10 + 7 * n);
  ctx.insert("demo13:doc",
             "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuAfcFch, DocuMoneda, "
             "Nro_deudor, DocuStatus, DocuComent, SucuCod, DocuDeposi, DocuCorr, DocuNeto, DocuMerca, DocuIva, "
             "DocuTotal, DocuPend, DocuDto1, DocuDto2, DocuRecarg, DocuCotiza, DocuCodIva, DocuPorIva, CarpTipo, "
             "CarpNro, DocuStatDG, DocuFirmaT) "
             "VALUES (?, 1, ?, ?, ?, ?, 1, ?, 0, ?, 1, 1, 1, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?, '', 0, 1, ?)",
             type, day, afcType, *afcType ? 1 : 0, afcDay, kBusinessCustomer, comment, net, net, vat, total,
             debit ? total : Decimal(0), vatCode, Decimal(vatCode == 3 ? 22 : vatCode == 2 ? 10 : 0),
             std::string(stamp));
  if (!debit) return Decimal(0);
  if (type[0] == 'N') return -total;
  // Sold on credit: the invoice and the debit note fall due a month after
  // their issue, in one instalment each, so their CFE says "crédito".
  ctx.insert("demo13:instalment",
             "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, "
             "DocuPagado, VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES (?, 1, ?, ?, 1, 'J N', ?, 0, 1, 0, 0, 0)",
             type, day.addMonths(1), type, total);
  return total;
}

void fiscalDocuments(demo::Context& ctx) {
  for (auto [type, name, code] : {std::tuple{"FCCRF", "E-FACTURA CREDITO", 111}, {"NCCRF", "N/C E-FACTURA", 112},
                                  {"DCCRF", "N/D E-FACTURA", 113}, {"REMIT", "E-REMITO", 181}})
    ctx.insert("demo13:type", "INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES (?, ?, ?)", type, name, code);
  const Date sold = ctx.today.addDays(-12), returned = ctx.today.addDays(-8), charged = ctx.today.addDays(-5);
  const FiscalLine rice{10001000, "40", "38.50", 10}, detergent{30001000, "24", "61.25", 22};
  // Owes the invoice and the debit note less the credit note.
  Decimal owed = fiscalDocument(ctx, "FCCRFA ", sold, 10, "", Date(), "VENTA A EMPRESA", {rice, detergent});
  owed += fiscalDocument(ctx, "REMITA ", sold, 11, "FCCRFA ", sold, "ENTREGA DE FCCRFA 1", {rice, detergent});
  owed += fiscalDocument(ctx, "NCCRFA ", returned, 15, "FCCRFA ", sold, "DEVOLUCION PARCIAL",
                         {{10001000, "2", "38.50", 10}});
  owed += fiscalDocument(ctx, "DCCRFA ", charged, 16, "FCCRFA ", sold, "DIFERENCIA DE PRECIO",
                         {{30001000, "24", "2.50", 22}});
  ctx.insert("demo13:customer",
             "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, DeuRazSoc, Ruc_deudor, CateTip, Dir_deudor, Cod_dep, "
             "Cod_loc, Cod_pais, DeudAdeuda) VALUES (?, ?, ?, ?, 1, ?, 3, 301, 1, ?)",
             kBusinessCustomer, "ALMACEN EL TREBOL S.R.L.", "ALMACEN EL TREBOL S.R.L.", "215554440017",
             "AV. ARTIGAS 1450", owed);
}

// The demo's authorisations in CAETIPO and, at branches 1, 2 and 99, in
// VTIPSUC: issued a week before the first document of their type and series
// (the reference date when there is none), valid two years from issue as
// the authority grants them, each range the blocks from its first number
// that hold its documents. Two ranges of one CFE type and series that
// overlap (a demo so large that the credit sales' e-Tickets reach the
// terminal's) stop the load: the numbers would be two documents'.
// Answers the span they cover, for the certificate.
struct Span {
  Date from, to;
};
Span ranges(demo::Context& ctx) {
  auto& first = ctx.db.stmt("demo13:1", "SELECT MIN(DocuFchEmi), MAX(DocuNro) FROM DOCUME WHERE DocuTip = ?");
  auto& code = ctx.db.stmt("demo13:12", "SELECT VDocuDGI FROM VDTIPO WHERE VDTiTip = ?");
  struct Granted {
    int cfeType;
    std::string series;
    int first, last;
  };
  std::vector<Granted> granted;
  Span span;
  for (const Authorisation& a : kAuthorisations) {
    Date firstDay = ctx.today;
    int last = 0;
    if (first.exec(documentType(a)) == db::kOk && !first.isNull(0)) {
      firstDay = std::min(first.date(0), ctx.today);
      last = first.num(1);
    }
    first.close();
    const int cfeType = code.exec(a.type) == db::kOk ? code.num(0) : 0;
    code.close();
    const Date from = firstDay.addDays(-kDaysAskedBefore);
    const Date to = from.addMonths(24);
    const int used = std::max(last - a.first + 1, 0);
    const int end = a.first - 1 + (used / kRangeBlock + 1) * kRangeBlock;
    for (const Granted& g : granted)
      if (g.cfeType == cfeType && g.series == a.series && a.first <= g.last && g.first <= end)
        throw std::runtime_error(std::string("the CAE ranges of ") + a.type + " and another type of CFE " +
                                 std::to_string(cfeType) + " overlap");
    granted.push_back({cfeType, a.series, a.first, end});
    const Decimal cae = caeNumber(from.year(), a.correlative);
    ctx.insert("demo13:2",
               "INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)",
               a.type, from, to, a.series, a.first, end, cae);
    for (int branch : {1, 2, 99})
      ctx.insert("demo13:3",
                 "INSERT INTO VTIPSUC (VDTiTip, SucuCod, CAESDFch, CAESHFch, CAESNro, CAESSerie, CAESInicio, "
                 "CAESFinal, CAESUltNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 a.type, branch, from, to, cae, a.series, a.first, end, last);
    if (span.from.empty() || from < span.from) span.from = from;
    if (span.to.empty() || to > span.to) span.to = to;
  }
  return span;
}

// The CFE metadata table and the schemas, from the source tree the tool was
// built from, unless the folder has its own.
void installCfeFiles(const fs::path& folder) {
  fs::path source = NAX_CFE_MODEL_DIR;
  std::error_code ec;
  if (!fs::exists(folder / "_sdtdata.dbf", ec)) fs::copy_file(source / "data" / "_sdtdata.dbf", folder / "_sdtdata.dbf");
  if (!fs::exists(folder / "xsd", ec)) fs::copy(source / "xsd", folder / "xsd", fs::copy_options::recursive);
}

// A certificate of the demo company: self-signed, for its tax number,
// valid from the day before the first authorisation was issued to the day
// after the last one expires, so that every signing stamp the demo sets
// falls inside it.
std::string makeCertificate(demo::Context& ctx, const fs::path& folder, const Span& span) {
  std::string ruc;
  auto& q = ctx.db.stmt("demo13:4", "SELECT Ruc_empres, Des_empres FROM EMPRES WHERE Cod_empres = 0");
  std::string name = "Nax";
  if (q.exec() == db::kOk) {
    ruc = trimBlanks(q.s(0));
    name = trimBlanks(q.s(1));
  }
  q.close();
  constexpr int64_t kDay = 86400;
  pki::testing::CertSpec spec;
  spec.subject = {{"C", "UY"}, {"O", name}, {"CN", name + " - Demo"}, {"serialNumber", "RUC" + ruc}};
  spec.notBefore = span.from.addDays(-1).dayNumber() * kDay;
  spec.notAfter = span.to.addDays(2).dayNumber() * kDay;
  auto cert = pki::testing::makeCertificate(spec);
  std::string password = pki::hex(pki::randomBytes(12));
  if (password.size() != 24) throw std::runtime_error("no random password for the demo certificate");
  fs::path base = folder / kCertificateBase;
  if (!pki::testing::writeCertificatePem(base.string() + ".pem", cert.certificate) ||
      !pki::testing::writePkcs12(base.string() + ".pfx", cert.key, cert.certificate, xencripta(password)))
    throw std::runtime_error("the demo certificate could not be written in " + folder.string());
  ctx.db.stmt("demo13:5", "UPDATE EMPRES SET EmprCertif = ? WHERE Cod_empres = 0").exec(kCertificateBase);
  return password;
}

// Every document of an emitted type still without its CFE: emitted with its
// preset signing timestamp (noon of its issue day when it has none, so that
// no stamp depends on the hour the demo is loaded; one of today's loaded in
// Montevideo's morning at the moment of the load, never after it), those of
// earlier days then accepted (2). The demo's day and stamps are
// Montevideo's, whatever the machine's zone.
void emit(demo::Context& ctx) {
  bool documentedOnly = ctx.members > 1000;
  auto& docs = ctx.db.stmt("demo13:6",
                           "SELECT DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuXML, DocuFirmaT FROM DOCUME "
                           "WHERE DocuTip = ? AND DocuStatDG IN (1, 2)");
  struct Doc {
    std::string type;
    int number;
    Date day;
    bool stamped;
  };
  std::vector<Doc> list;
  for (const Authorisation& a : kAuthorisations) {
    if (!a.emitted) continue;
    for (int rc = docs.exec(documentType(a)); rc == db::kOk; rc = docs.next()) {
      if (!trimBlanks(docs.text(4)).empty()) continue;  // the demo's other DGI states stay as they are
      // Beyond the guide's accounts, the members' documents of a large demo
      // keep their preset state.
      if (documentedOnly && docs.num(3) > 1015) continue;
      list.push_back({docs.s(0), docs.num(1), docs.date(2), !trimBlanks(docs.s(5)).empty()});
    }
    docs.close();
  }
  std::sort(list.begin(), list.end(), [](const Doc& x, const Doc& y) {
    return std::tie(x.day, x.type, x.number) < std::tie(y.day, y.type, y.number);
  });
  auto& reset = ctx.db.stmt("demo13:7", "UPDATE DOCUME SET DocuStatDG = ? WHERE DocuTip = ? AND DocuNro = ?");
  auto& stamp = ctx.db.stmt("demo13:11", "UPDATE DOCUME SET DocuFirmaT = ? WHERE DocuTip = ? AND DocuNro = ?");
  int done = 0;
  ctx.say("CFE: " + std::to_string(list.size()) + " comprobantes");
  const DateTime loaded = Clock::fiscalNow();
  auto noonOf = [&loaded](const Date& day) {
    if (day == loaded.date && loaded.hour < 12) return Iso_DateString(loaded);
    return day.iso() + "T12:00:00-03:00";
  };
  for (const Doc& d : list) {
    std::string type = d.type;
    type.resize(7, ' ');
    if (!d.stamped) stamp.exec(noonOf(d.day), type, d.number);
    reset.exec(0, type, d.number);
    Decimal error;
    PnaxEnviaCFE2(type, d.number, error);
    if (!error.isZero()) {
      // Left unsigned, at 0, as a confirmation would leave it.
      ctx.say("CFE " + trimBlanks(type) + " " + std::to_string(d.number) + " sin emitir: " + error.str());
      continue;
    }
    if (d.day < ctx.today) reset.exec(2, type, d.number);
    ++done;
  }
  ctx.say("CFE: " + std::to_string(done) + " emitidos");
  ctx.commit();
}

}  // namespace

void demo(demo::Context& ctx) {
  places(ctx);
  fiscalDocuments(ctx);
  const Span span = ranges(ctx);
  if (ctx.folder.empty()) return;
  fs::path folder = ctx.folder;
  installCfeFiles(folder);
  model::xObjIndex::setTablePath((folder / "_sdtdata.dbf").string());
  std::string password = makeCertificate(ctx, folder, span);
  ctx.addSettings("The demo's certificate and its CFEs, stored and not posted.",
                  {{model::kCertificatePasswordSetting, password}, {kGatewayPostSetting, "0"}});
  Settings& s = session().settings;
  s.set(model::kCertificatePasswordSetting, password);
  s.set(model::kSchemaDirSetting, (folder / "xsd").string());
  s.set(kGatewayPostSetting, "0");
  emit(ctx);
}

}  // namespace nax::cfe::emission
