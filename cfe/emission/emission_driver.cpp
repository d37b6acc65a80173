#include "cfe/emission/emission_driver.h"

#include <filesystem>
#include <vector>

#include "cfe/emission/cfe_builder.h"
#include "cfe/emission/document_vat.h"
#include "cfe/emission/fiscal_helpers.h"
#include "cfe/emission/gateway_request.h"
#include "cfe/model/cfe_checks.h"
#include "cfe/model/company_certificate.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/fiscal_lookups.h"
#include "cfe/model/gateway_send.h"
#include "cfe/model/sdt.h"
#include "cfe/model/signature.h"
#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::cfe::emission {
namespace {

std::string digits(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string value(const std::string& text, const char* name) { return trimBlanks(getValue(gettoken(text, name))); }

size_t characters(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

bool cfeInsideActiveRange(const std::string& docuTip, int docuNro, const std::string& cfe, const std::string& stamp) {
  model::CaeData cae;
  model::PgetCAE(docuTip, docuNro, cae);
  if (cae.caeNro <= Decimal(0) || cae.expiry.empty()) return false;
  if (docuNro < cae.first || docuNro > cae.last) return false;
  if (value(cfe, "TipoCFE") != std::to_string(cae.cfeType)) return false;
  if (value(cfe, "Serie") != trimBlanks(cae.series)) return false;
  if (value(cfe, "Nro") != std::to_string(docuNro)) return false;
  std::string data = gettoken(cfe, "CAEData");
  auto id = Decimal::parse(value(data, "CAE_ID"));
  if (!id || *id != cae.caeNro) return false;
  if (value(data, "DNro") != std::to_string(cae.first) || value(data, "HNro") != std::to_string(cae.last)) return false;
  if (value(data, "FecVenc") != cae.expiry.iso()) return false;
  Date signedOn;
  PgetIsoDate(stamp, signedOn);
  return !signedOn.empty() && signedOn <= cae.expiry;
}

namespace {

// A reason that keeps the document from being stored as signed, kept in
// its DocuXML while it is still unsigned.
void mark(const std::string& docuTip, int docuNro, const std::string& reason) {
  auto& st = db::Default().stmt(
      "PnaxEnviaCFE2:3",
      "UPDATE DOCUME SET DocuXML = ? WHERE DocuTip = ? AND DocuNro = ? AND DocuStatDG = 0 "
      "AND (DocuXML IS NULL OR DocuXML NOT LIKE ?)");
  // A mark not written leaves nothing pending; the error code still tells
  // why nothing was stored.
  if (st.exec(db::Text{motivosMark(model::xmlEscape(reason))}, docuTip, docuNro, "%<CFE%") != db::kOk)
    db::Default().rollback();
}

// The document other than (docuTip, docuNro) that holds the signed CFE of
// this type, series and number, as "FCCRTA 1"; "" when none does. The
// number's row in CFENRO names it; a CFE stored before that table existed
// is found as its document: a sales type of the CFE type with the series,
// under the same number.
std::string cfeNumberHolder(int cfeType, const std::string& series, int number, const std::string& docuTip,
                            int docuNro) {
  auto& db = db::Default();
  std::string holder;
  auto& own = db.stmt("PnaxEnviaCFE2:5",
                      "SELECT DocuTip, DocuNro FROM CFENRO WHERE CfeTipo = ? AND CfeSerie = ? AND CfeNro = ?");
  if (own.exec(cfeType, series, number) == db::kOk &&
      !(common::fixedWidth(own.s(0), 7) == common::fixedWidth(docuTip, 7) && own.num(1) == docuNro))
    holder = trimBlanks(own.s(0)) + " " + std::to_string(own.num(1));
  own.close();
  if (!holder.empty()) return holder;
  auto& types = db.stmt("PnaxEnviaCFE2:6", "SELECT VDTiTip FROM VDTIPO WHERE VDocuDGI = ? ORDER BY VDTiTip");
  std::vector<std::string> salesTypes;
  for (int rc = types.exec(cfeType); rc == db::kOk; rc = types.next()) salesTypes.push_back(types.s(0));
  types.close();
  auto& doc = db.stmt("PnaxEnviaCFE2:7",
                      "SELECT DocuNro FROM DOCUME WHERE DocuTip = ? AND DocuNro = ? AND DocuXML LIKE ?");
  for (const std::string& t : salesTypes) {
    const std::string tip = common::fixedWidth(t, 5) + common::fixedWidth(series, 2);
    if (tip == common::fixedWidth(docuTip, 7)) continue;
    const bool found = doc.exec(tip, number, "%<CFE%") == db::kOk;
    doc.close();
    if (found) return trimBlanks(tip) + " " + std::to_string(number);
  }
  return holder;
}

std::string numberTakenText(int cfeType, const std::string& series, int number, const std::string& holder) {
  return "El CFE tipo " + std::to_string(cfeType) + " serie " + series + " número " + std::to_string(number) +
         " ya fue emitido en " + holder + ": un número fiscal no sirve a dos documentos";
}

}  // namespace

void PnaxEnviaCFE2(const std::string& docuTip, int docuNro, Decimal& error, const std::function<bool()>& posting) {
  auto& db = db::Default();
  // A commit the layer refuses (work given up) is a failure, never a
  // success: what was pending is not stored.
  auto finish = [&db, &error] {
    if (db.commit() != db::kOk && error.isZero()) error = Decimal(kEmitNotStored);
  };

  int code = 0;
  model::PgetE2(docuTip, code);
  if (code == 0) return finish();
  std::string certificate;
  model::PGetCertEmp(certificate);
  if (trimBlanks(certificate).empty()) {
    // Missing, or not opened (a wrong password): nothing can be signed, and
    // the caller is told so with the builder's own code for it, never with
    // the 0 it may have passed in, which reads as emitted.
    messages().exclaim("No se encontró Certificado Digital");
    error = Decimal(kCfeNoCertificate);
    return finish();
  }
  std::string ruc;
  PGetRuc(0, ruc);
  ruc = trimBlanks(ruc);

  auto& row = db.stmt("PnaxEnviaCFE2:1", "SELECT DocuXML, DocuStatDG FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
  if (row.exec(docuTip, docuNro) != db::kOk) return finish();
  std::string stored = row.text(0);
  int status = row.num(1);
  row.close();

  std::string toPost;
  bool built = false;
  if (status == 0 && !holdsCfe(stored)) {
    std::error_code ec;
    std::string receiver = std::filesystem::exists("_dgiprueba.txt", ec) ? "219999830019" : "214844360018";
    long long idEmisor = code * 10000000LL + docuNro;

    std::shared_ptr<model::xsdt> cfe;
    std::string stamp;
    int buildStatus = 0;
    PCargaCFE(docuTip, docuNro, cfe, stamp, buildStatus);
    if (buildStatus > 0) {
      error = Decimal(buildStatus);
      return finish();
    }
    auto envelope = model::xsdt::create("dgi_EnvioCFE");
    envelope->set("version", "1.0");
    model::xsdt& cover = envelope->obj("caratula");
    cover.set("version", "1.0");
    cover.set("rutreceptor", receiver);
    cover.set("rucemisor", ruc);
    cover.set("idemisor", Value(idEmisor));
    cover.set("cantcfe", 1);
    // The envelope is dated with the stamp its CFE is signed with (the
    // preset one, else the fiscal clock's as the builder read it): one
    // moment, never two reads a second or a midnight apart.
    cover.set("fecha", stamp);
    cover.set("x509certificate", trimBlanks(certificate));
    envelope->list("cfes").add(cfe);
    std::string text = envelope->toXml();
    std::string unsignedCfe = gettoken(text, "CFE");

    if (!cfeInsideActiveRange(docuTip, docuNro, unsignedCfe, stamp)) {
      error = Decimal(kCfeNoCae);
      return finish();
    }
    // The company certificate signs only for the company: the tax number in
    // its subject is the issuer's on the cover and in the CFE.
    model::xCryptoUtils* session = model::cryptoSession();
    std::string certRuc = session ? digits(session->_rut) : "";
    if (certRuc.empty() || certRuc != digits(ruc) || certRuc != digits(value(unsignedCfe, "RUCEmisor"))) {
      error = Decimal(kEmitWrongCertificate);
      return finish();
    }

    std::string signedText = model::xCryptoSign(1, text, "CFE", 0);
    if (signedText.empty()) {
      error = Decimal(kEmitNotSigned);
      return finish();
    }
    std::string why;
    if (std::string e = model::cfeSchemaError(signedText, "EnvioCFE.xsd"); !e.empty()) {
      mark(docuTip, docuNro, "El CFE no cumple el esquema: " + e);
      error = Decimal(kEmitSchemaRefused);
      return finish();
    }
    if (!model::xCheckSigned(signedText, &why)) {
      mark(docuTip, docuNro, "La firma del CFE no es valida: " + why);
      error = Decimal(kEmitSignatureRefused);
      return finish();
    }
    if (characters(signedText) > kDocuXmlLimit) {
      mark(docuTip, docuNro, "El CFE firmado excede los " + std::to_string(kDocuXmlLimit) + " caracteres");
      error = Decimal(kEmitTooLong);
      return finish();
    }

    // One fiscal number, one document: the number the authority will know
    // this CFE by is claimed in CFENRO, whose key refuses a second claim,
    // in the transaction that stores the CFE (below).
    const std::string series = value(unsignedCfe, "Serie");
    if (std::string holder = cfeNumberHolder(code, series, docuNro, docuTip, docuNro); !holder.empty()) {
      db.rollback();
      mark(docuTip, docuNro, numberTakenText(code, series, docuNro, holder));
      error = Decimal(kEmitNumberTaken);
      return finish();
    }
    Date signedOn;
    PgetIsoDate(stamp, signedOn);
    auto& store = db.stmt(
        "PnaxEnviaCFE2:2",
        "UPDATE DOCUME SET DocuXML = ?, DocuStatDG = 1, DocuFirmaT = ?, DocuFirmaF = ?, DocuIdResp = ?, "
        "DocuDigest = ? WHERE DocuTip = ? AND DocuNro = ? AND DocuStatDG = 0 "
        "AND (DocuXML IS NULL OR DocuXML NOT LIKE ?)");
    int rc = store.exec(db::Text{signedText}, stamp, signedOn, Decimal(idEmisor), model::xGetDigest(signedText),
                        docuTip, docuNro, "%<CFE%");
    // Another station that stored this document's CFE first keeps it; ours
    // is never stored nor posted.
    if (rc != db::kOk || store.affected() != 1) {
      db.rollback();
      error = Decimal(kEmitNotStored);
      return finish();
    }
    // The claim comes after the document's own row: a wait for that row
    // (another station storing this same document) is one with nothing
    // of ours held yet.
    auto& claim = db.stmt("PnaxEnviaCFE2:4",
                          "INSERT INTO CFENRO (CfeTipo, CfeSerie, CfeNro, DocuTip, DocuNro) VALUES (?, ?, ?, ?, ?)");
    if (const int claimed = claim.exec(code, series, docuNro, docuTip, docuNro); claimed != db::kOk) {
      db.rollback();
      if (claimed == db::kDuplicate) {
        // Another document claimed the number first, on this station or
        // another: ours is neither stored nor posted.
        std::string holder = cfeNumberHolder(code, series, docuNro, docuTip, docuNro);
        db.rollback();
        mark(docuTip, docuNro, numberTakenText(code, series, docuNro, holder.empty() ? "otro documento" : holder));
        error = Decimal(kEmitNumberTaken);
      } else {
        error = Decimal(kEmitNotStored);
      }
      return finish();
    }
    // The document states the VAT its CFE states, its amount to pay
    // unchanged (document_vat.h), so the printed copy reads the signed
    // amounts; a confirmation that posted first took it already.
    if (stateCfeVat(docuTip, docuNro, cfeVatOf(unsignedCfe)) != db::kOk) {
      db.rollback();
      error = Decimal(kEmitNotStored);
      return finish();
    }
    if (db.commit() != db::kOk) {
      db.rollback();
      error = Decimal(kEmitNotStored);
      return finish();
    }
    toPost = signedText;
    built = true;
  } else if (status == 1 && holdsCfe(stored)) {
    // Signed and stored before, its fate at the gateway unknown: the same
    // bytes go again.
    toPost = stored;
  } else if (status == 0) {
    // A signed CFE held at status 0 was rejected and reset: building it
    // again would issue a second CFE under the same number.
    error = Decimal(kEmitSignedAtZero);
    return finish();
  } else {
    return finish();
  }

  int pilu = 0;
  common::PesPilun(pilu);
  if (pilu == 1 || settings().getInt(kGatewayPostSetting, 1) == 0) {
    if (built) error = Decimal(0);
    return finish();
  }
  std::string request = xucfe(toPost);
  finish();
  if (posting && !posting()) return;
  error = model::xEnvioUCFE(request);
  finish();
}

}  // namespace nax::cfe::emission
