/*
 * Builds sample CFEs of seven kinds with fixed contents, wraps them in an envelope and signs it
 * with the current session. signedEnvelope runs the whole chain: makeCfe fills the document,
 * makeEnvelope adds the cover, toXml gives the text and xCryptoSign signs it. The other functions
 * locate the class table, the schemas, the samples and an optional shared folder. The document
 * values are constants apart from the kind, the line count and two texts, so equal arguments
 * describe the same document.
 */
#include "cfe/model/testing/cfe_fixtures.h"

#include <cstdlib>
#include <filesystem>

#include "cfe/model/crypto_session.h"
#include "cfe/model/signature.h"
#include "platform/testing/golden.h"

namespace nax::cfe::model::testing {
namespace {

void put(xsdt& o, const char* name, const Value& v) { o.set(name, v); }

}  // namespace

// `member` names the part of the CFE that makeCfe fills and also selects its branches, so a new
// kind needs its cases there as well as a row here.
const std::vector<Kind>& allKinds() {
  static const std::vector<Kind> k{{"etck", 101},     {"efact", 111},  {"efact_exp", 121}, {"erem", 181},
                                   {"erem_exp", 124}, {"eresg", 182}, {"eboleta", 151}};
  return k;
}

// Call this before the first data class is created, since that is when the table is loaded.
void useRepositoryTable() { xObjIndex::setTablePath(nax::testing::sourceDir() + "/cfe/model/data/_sdtdata.dbf"); }
std::string pinnedXsdDir() { return nax::testing::sourceDir() + "/cfe/model/xsd"; }
std::string samplesDir() { return nax::testing::sourceDir() + "/cfe/model/tests/dgi/samples"; }

std::string authorityDir() {
  // NAX_SHARED_DIR names the folder alone (one without it, such as an empty
  // one, runs the tests as a plain clone does).
  std::vector<std::string> candidates;
  // A set variable replaces the default places even when it is empty: "/srv/shared" gives
  // "/srv/shared/dgi", an empty value gives "/dgi".
  if (const char* s = std::getenv("NAX_SHARED_DIR")) {
    candidates.push_back(std::string(s) + "/dgi");
  } else {
    candidates.push_back(nax::testing::sourceDir() + "/../shared/dgi");
    candidates.push_back(nax::testing::sourceDir() + "/../../shared/dgi");
  }
  // A folder counts only if it holds "xsd", and the first match wins. With no match the result is
  // empty, which callers have to handle.
  for (const auto& c : candidates)
    if (std::filesystem::is_directory(c + "/xsd")) return c;
  return {};
}

// `obj` returns a reference into the document, so the nested parts are filled in place. `lines`
// drives the items, the line count and the amounts together.
std::shared_ptr<xsdt> makeCfe(const Kind& kind, int lines, const DocumentText& text) {
  auto cfe = xsdt::create("dgi_CFEDefType");
  cfe->set("version", "1.0");
  xsdt& doc = cfe->obj(kind.member);
  std::string k = kind.member;
  doc.set("tmstfirma", "2026-12-26T10:15:00-03:00");
  xsdt& enc = doc.obj("encabezado");
  xsdt& id = enc.obj("iddoc");
  put(id, "tipocfe", kind.tipoCfe);
  put(id, "serie", "A");
  put(id, "nro", 1234);
  put(id, "fchemis", "2026-12-26");
  put(id, "fmapago", 1);
  if (k == "erem" || k == "erem_exp") put(id, "tipotraslado", 1);
  // Only the two export kinds carry the sale and transport terms; the same pair gets the foreign
  // customer below.
  if (k == "efact_exp" || k == "erem_exp") {
    put(id, "clauventa", "FOB");
    put(id, "modventa", 1);
    put(id, "viatransp", 1);
  }
  xsdt& em = enc.obj("emisor");
  put(em, "rucemisor", "219999830019");
  put(em, "rznsoc", "Cooperativa de Prueba");
  put(em, "cdgdgisucur", 1);
  put(em, "domfiscal", "Av. 18 de Julio 1234");
  put(em, "ciudad", "Montevideo");
  put(em, "departamento", "Montevideo");
  xsdt& rc = enc.obj("receptor");
  // A foreign customer is identified by `docrecepext`, a local one by `docrecep`; exactly one of
  // them is set, along with the matching document type and country.
  bool foreign = k == "efact_exp" || k == "erem_exp";
  put(rc, "tipodocrecep", foreign ? 4 : 2);
  put(rc, "codpaisrecep", foreign ? "AR" : "UY");
  if (foreign)
    put(rc, "docrecepext", "30-12345678-9");
  else
    put(rc, "docrecep", "210000000012");
  put(rc, "rznsocrecep", text.customer);
  put(rc, "dirrecep", "Calle Ñandú 12");
  put(rc, "ciudadrecep", "Montevideo");
  put(rc, "paisrecep", foreign ? "Argentina" : "Uruguay");
  xsdt& tot = enc.obj("totales");
  put(tot, "tpomoneda", "UYU");
  Decimal price("100.50"), qty("2.000");
  // Each line is 100.50 * 2.000 = 201.00. Two lines give a net of 402.00, a VAT of 88.44 and, for
  // the kinds with VAT, a total of 490.44.
  Decimal lineAmount = (price * qty).round(2);
  Decimal net = lineAmount * Decimal(lines);
  Decimal vat = (net * Decimal("0.22")).round(2);
  bool vatKind = k == "etck" || k == "efact";
  // The net goes to a different total for each group of kinds, and only etck and efact add VAT to
  // it.
  if (k == "eresg") {
    put(tot, "mnttotretenido", net);
  } else if (k == "erem") {
    // e-Remito totals carry only the line count.
  } else if (foreign) {
    put(tot, "mntexpoyasim", net);
    put(tot, "mnttotal", net);
  } else if (k == "eboleta") {
    put(tot, "mntnogrv", net);
    put(tot, "mnttotal", net);
  } else if (vatKind) {
    put(tot, "mntnetoivatasabasica", net);
    put(tot, "ivatasamin", Decimal(10));
    put(tot, "ivatasabasica", Decimal(22));
    put(tot, "mntivatasabasica", vat);
    put(tot, "mnttotal", net + vat);
  }
  put(tot, "cantlindet", lines);
  // The amount payable is left out for both remito kinds and for eresg. Of the rest, only etck and
  // efact include VAT in it.
  if (k != "erem" && k != "erem_exp" && k != "eresg") put(tot, "mntpagar", vatKind ? net + vat : net);
  if (k == "eresg") {
    auto& ret = tot.list("retencperceps");
    auto r = ret.newItem();
    r->set("codret", "2183114");
    r->set("valretperc", net);
    ret.add(r);
  }
  auto& items = doc.obj("detalle").list("items");
  // Counting from 1 makes the last `nrolindet` equal to the `cantlindet` set in the totals.
  for (int i = 1; i <= lines; ++i) {
    auto it = items.newItem();
    it->set("nrolindet", i);
    // An eresg line carries a withholding instead of goods: 10 percent of 201.00 is 20.10. The
    // `continue` skips the item fields below, so this branch has to add the item itself.
    if (k == "eresg") {
      it->set("indfact", 0);
      auto& rp = it->list("retencperceps");
      auto r = rp.newItem();
      r->set("codret", "2183114");
      r->set("tasa", Decimal(10));
      r->set("mntsujetoaret", lineAmount);
      r->set("valretperc", (lineAmount * Decimal("0.1")).round(2));
      rp.add(r);
      items.add(it);
      continue;
    }
    auto& codes = it->list("coditems");
    // newItem may give nothing here, and the line then goes without an item code.
    if (auto c = codes.newItem()) {
      c->set("tpocod", "INT1");
      c->set("cod", "P" + std::to_string(1000 + i));
      codes.add(c);
    }
    // The billing indicator each kind's schema allows.
    it->set("indfact", vatKind ? 3 : (k == "eboleta" || k == "erem_exp") ? 5 : k == "erem" ? 8 : 10);
    it->set("nomitem", text.item);
    it->set("cantidad", qty);
    it->set("unimed", "N/A");
    it->set("preciounitario", price);
    it->set("montoitem", lineAmount);
    items.add(it);
  }
  xsdt& cae = doc.obj("caedata");
  // The LL suffix keeps the number in 64 bits, as it is beyond the range of a 32-bit int. The
  // document number 1234 lies within the range 1 to 9999999 set here, and the expiry falls after
  // the issue date.
  cae.set("cae_id", Value(90120000208LL));
  cae.set("dnro", 1);
  cae.set("hnro", 9999999);
  cae.set("fecvenc", "2027-12-31");
  return cfe;
}

// The cover has to agree with the document: `cantcfe` is 1 for the single CFE added, and
// `rucemisor` repeats the issuer number set in makeCfe.
std::shared_ptr<xsdt> makeEnvelope(const std::shared_ptr<xsdt>& cfe, const std::string& certificateB64) {
  auto env = xsdt::create("dgi_EnvioCFE");
  env->set("version", "1.0");
  xsdt& car = env->obj("caratula");
  car.set("version", "1.0");
  car.set("rutreceptor", "214844360018");
  car.set("rucemisor", "219999830019");
  car.set("idemisor", Value(1110001234LL));
  car.set("cantcfe", 1);
  car.set("fecha", "2026-12-26T10:15:00-03:00");
  car.set("x509certificate", certificateB64);
  env->list("cfes").add(cfe);
  return env;
}

// The cover takes its certificate from the session that also signs, which xCheckSigned requires to
// match. Mode 1 signs the CFE inside the whole text. The result is empty without a session or when
// signing fails.
std::string signedEnvelope(const Kind& kind, int lines, const DocumentText& text) {
  const xCryptoUtils* session = cryptoSession();
  if (!session) return "";
  return xCryptoSign(1, makeEnvelope(makeCfe(kind, lines, text), session->x509certificate)->toXml(), "CFE", 0);
}

}  // namespace nax::cfe::model::testing
