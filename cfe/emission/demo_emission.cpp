// The demo step of the emission. The CAE ranges take the authority's sample
// e-Ticket authorisation (its CAE number and range of numbers), dated from
// the demo's first document to two years past its reference date. The
// certificate is made here, for the company's tax number with a random
// 128-bit serial and a random password, and lives in the demo's working
// folder with the CFE metadata and schemas; its password and "post off" go
// into that folder's settings. Without a working folder (tests) only the
// ranges are written. The folder is the tool's working folder, where the
// programs look for the certificate.
#include "cfe/emission/demo_emission.h"

#include <filesystem>

#include "cfe/emission/emission_driver.h"
#include "cfe/model/cfe_checks.h"
#include "cfe/model/company_certificate.h"
#include "cfe/model/sdt.h"
#include "kernel/basics.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/pki/pki.h"
#include "platform/pki/testing/test_certs.h"

namespace nax::cfe::emission {
namespace {

namespace fs = std::filesystem;

struct Kind {
  const char* type;     // the sales type, five characters
  const char* document; // the document type code
};
const Kind kKinds[] = {{"FCCRT", "FCCRTA "}, {"NCCRT", "NCCRTA "}, {"DCCRT", "DCCRTA "}, {"FCKVD", "FCKVDA "}};

// The authority's sample e-Ticket authorisation.
constexpr long long kSampleCae = 90120000194LL;
constexpr int kSampleFirst = 1;
constexpr int kSampleLast = 145778;
constexpr const char* kCertificateBase = "naxdemo";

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

void ranges(demo::Context& ctx) {
  auto& first = ctx.db.stmt("demo13:1", "SELECT MIN(DocuFchEmi), MAX(DocuNro) FROM DOCUME WHERE DocuTip = ?");
  Date to = ctx.today.addMonths(24);
  for (const Kind& k : kKinds) {
    Date from = ctx.today;
    int last = 0;
    if (first.exec(k.document) == db::kOk && !first.isNull(0)) {
      from = first.date(0);
      last = first.num(1);
    }
    first.close();
    ctx.insert("demo13:2",
               "INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)",
               k.type, from, to, "A", kSampleFirst, kSampleLast, Decimal(kSampleCae));
    for (int branch : {1, 2, 99})
      ctx.insert("demo13:3",
                 "INSERT INTO VTIPSUC (VDTiTip, SucuCod, CAESDFch, CAESHFch, CAESNro, CAESSerie, CAESInicio, "
                 "CAESFinal, CAESUltNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 k.type, branch, from, to, Decimal(kSampleCae), "A", kSampleFirst, kSampleLast, last);
  }
}

// The CFE metadata table and the schemas, from the source tree the tool was
// built from, unless the folder has its own.
void installCfeFiles(const fs::path& folder) {
  fs::path source = NAX_CFE_MODEL_DIR;
  std::error_code ec;
  if (!fs::exists(folder / "_sdtdata.dbf", ec)) fs::copy_file(source / "data" / "_sdtdata.dbf", folder / "_sdtdata.dbf");
  if (!fs::exists(folder / "xsd", ec)) fs::copy(source / "xsd", folder / "xsd", fs::copy_options::recursive);
}

// A certificate of the demo company: self-signed, for its tax number.
std::string makeCertificate(demo::Context& ctx, const fs::path& folder) {
  std::string ruc;
  auto& q = ctx.db.stmt("demo13:4", "SELECT Ruc_empres, Des_empres FROM EMPRES WHERE Cod_empres = 0");
  std::string name = "Nax";
  if (q.exec() == db::kOk) {
    ruc = trimBlanks(q.s(0));
    name = trimBlanks(q.s(1));
  }
  q.close();
  pki::testing::CertSpec spec;
  spec.subject = {{"C", "UY"}, {"O", name}, {"CN", name + " - Demo"}, {"serialNumber", "RUC" + ruc}};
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

// Every e-Ticket, credit and debit note still without its CFE: emitted with
// its preset signing timestamp, those of earlier days then accepted (2).
void emit(demo::Context& ctx) {
  bool documentedOnly = ctx.members > 1000;
  auto& docs = ctx.db.stmt(
      "demo13:6",
      "SELECT DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuXML FROM DOCUME WHERE DocuTip IN (?, ?, ?, ?) "
      "AND DocuStatDG IN (1, 2) ORDER BY DocuFchEmi, DocuTip, DocuNro");
  struct Doc {
    std::string type;
    int number;
    Date day;
  };
  std::vector<Doc> list;
  for (int rc = docs.exec(kKinds[0].document, kKinds[1].document, kKinds[2].document, kKinds[3].document); rc == db::kOk;
       rc = docs.next()) {
    if (!trimBlanks(docs.text(4)).empty()) continue;  // the demo's other DGI states stay as they are
    int account = docs.num(3);
    if (documentedOnly && (account < 1001 || account > 1015)) continue;
    list.push_back({docs.s(0), docs.num(1), docs.date(2)});
  }
  docs.close();
  auto& reset = ctx.db.stmt("demo13:7", "UPDATE DOCUME SET DocuStatDG = ? WHERE DocuTip = ? AND DocuNro = ?");
  int done = 0;
  ctx.say("CFE: " + std::to_string(list.size()) + " comprobantes");
  for (const Doc& d : list) {
    std::string type = d.type;
    type.resize(7, ' ');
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
  ranges(ctx);
  if (ctx.folder.empty()) return;
  fs::path folder = ctx.folder;
  installCfeFiles(folder);
  model::xObjIndex::setTablePath((folder / "_sdtdata.dbf").string());
  std::string password = makeCertificate(ctx, folder);
  ctx.addSettings("The demo's certificate and its CFEs, stored and not posted.",
                  {{model::kCertificatePasswordSetting, password}, {kGatewayPostSetting, "0"}});
  Settings& s = session().settings;
  s.set(model::kCertificatePasswordSetting, password);
  s.set(model::kSchemaDirSetting, (folder / "xsd").string());
  s.set(kGatewayPostSetting, "0");
  emit(ctx);
}

}  // namespace nax::cfe::emission
