/*
 * Signs CFE elements with the session's RSA key and checks signed envelopes, working on the exact
 * bytes of the text. xCryptoSign asks for a valid session, then hands one element to SignTag2 or a
 * whole text to SignXML, which cuts out the elements and passes them to SignTag2 in turn. SignTag2
 * gives the element a fixed start tag, hashes it, signs a SignedInfo holding that digest and puts
 * the Signature before the end tag. xCheckSigned takes these steps apart again, so a change to the
 * layout of the signature has to be made on both sides.
 */
#include "cfe/model/signature.h"

#include <filesystem>

#include "cfe/model/cfe_files.h"
#include "cfe/model/crypto_session.h"
#include "cfe/model/sdt_schema.h"
#include "kernel/xml_text.h"
#include "platform/pki/pki.h"

namespace nax::cfe::model {
namespace {

// These identifiers are part of the signed bytes and must name what SignTag2 really computes:
// another algorithm here needs the matching pki calls there and in xCheckSigned.
constexpr const char* kC14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr const char* kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
constexpr const char* kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
constexpr const char* kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";

// The result is both signed and embedded unchanged. It repeats the xsd and xsi declarations
// because canonical XML gives a subset's top element the namespaces in scope from its ancestors.
// Declarations stand in prefix order and empty elements have a separate end tag, as the canonical
// form demands.
std::string signedInfo(const std::string& digest) {
  std::string s;
  s.reserve(700);
  s += "<SignedInfo xmlns=\"";
  s += kDsigNs;
  s += "\" xmlns:xsd=\"";
  s += kXsdNs;
  s += "\" xmlns:xsi=\"";
  s += kXsiNs;
  s += "\"><CanonicalizationMethod Algorithm=\"";
  s += kC14n;
  s += "\"></CanonicalizationMethod><SignatureMethod Algorithm=\"";
  s += kRsaSha1;
  s += "\"></SignatureMethod><Reference URI=\"\"><Transforms><Transform Algorithm=\"";
  s += kEnveloped;
  s += "\"></Transform></Transforms><DigestMethod Algorithm=\"";
  s += kSha1;
  s += "\"></DigestMethod><DigestValue>" + digest + "</DigestValue></Reference></SignedInfo>";
  return s;
}

// Escapes as canonical XML does for text nodes, where quotes stay as they are. Going character by
// character keeps the "&" of an entity just written from being escaped again.
std::string xmlText(const std::string& t) {
  std::string out;
  for (char c : t) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '\r') out += "&#xD;";
    else out += c;
  }
  return out;
}

// The start tag of the signed element in its canonical form, standing alone.
std::string startTag(const std::string& tag, bool version) {
  std::string s = "<" + tag + " xmlns=\"" + kCfeNs + "\" xmlns:xsd=\"" + kXsdNs + "\" xmlns:xsi=\"" + kXsiNs + "\"";
  if (version) s += " version=\"1.0\"";
  return s + ">";
}

// Gives the text between the first `open` and the next `close`, without the markers. A missing
// marker and empty content both give an empty string.
std::string between(const std::string& text, const std::string& open, const std::string& close, size_t from = 0) {
  auto a = text.find(open, from);
  if (a == std::string::npos) return {};
  a += open.size();
  auto b = text.find(close, a);
  return b == std::string::npos ? std::string() : text.substr(a, b - a);
}

}  // namespace

std::string xCryptoUtils::SignTag2(const std::string& element, const std::string& tag) const {
  auto gt = element.find('>');
  std::string end = "</" + tag + ">";
  auto close = element.rfind(end);
  if (gt == std::string::npos || close == std::string::npos || close < gt) return {};
  bool version = element.substr(0, gt).find("version=") != std::string::npos;
  // The element's own start tag is replaced, keeping only the fact that it had a version: `<CFE
  // version="1.0">` comes out with the three namespace declarations before the version. The digest
  // therefore does not depend on how the caller wrote the tag.
  std::string e = startTag(tag, version) + element.substr(gt + 1);
  // The certification documents carry their fiscal complement encrypted
  // for the tax authority while its test certificate is present. No plain
  // copy of the document is written anywhere.
  std::error_code ec;
  // Encryption comes before hashing, so the digest covers the encrypted text. The file is looked
  // up in the working directory, and with `ec` a failed lookup counts as no file instead of
  // throwing.
  if (isEncryptedCertificationDocument(e) && std::filesystem::is_regular_file("dgiprueba.pem", ec)) {
    e = xtriple(e, "dgiprueba.pem");
    if (e.empty()) return {};
  }
  pki::Bytes digest = pki::sha1(e);
  if (digest.size() != 20) return {};
  std::string info = signedInfo(pki::base64(digest));
  pki::Bytes value = privatekey.signSha1(info);
  // An RSA signature is as long as the key's modulus, 256 bytes for a 2048-bit key, so another
  // length means that signing failed.
  if (value.empty() || static_cast<int>(value.size()) != privatekey.sizeBytes()) return {};
  std::string sig;
  sig.reserve(info.size() + 2600);
  sig += "<Signature xmlns=\"";
  sig += kDsigNs;
  sig += "\">" + info + "<SignatureValue>" + pki::base64(value) + "</SignatureValue><KeyInfo><X509Data>" +
         "<X509IssuerSerial><X509IssuerName>" + xmlText(issuername) + "</X509IssuerName><X509SerialNumber>" +
         issuerserial + "</X509SerialNumber></X509IssuerSerial><X509Certificate>" + x509certificate +
         "</X509Certificate></X509Data></KeyInfo></Signature>";
  // The digest was taken before this insertion. The enveloped-signature transform removes the
  // Signature again, which brings a verifier back to the hashed text.
  auto at = e.rfind(end);
  e.insert(at, sig);
  return e;
}

// The result is the text before the first element, the signed elements back to back, and the text
// after the last end tag.
std::string xCryptoUtils::SignXML(const std::string& xml, const std::string& tag, int) const {
  // Carriage returns and tabs go; every other character stays as it is
  // (UTF-8 throughout: "Peña Núñez" and "&amp;" are kept).
  std::string t;
  t.reserve(xml.size());
  for (char c : xml)
    if (c != '\r' && c != '\t') t += c;
  // The space or ">" after the name keeps a longer name that begins with the same letters from
  // matching.
  auto first = t.find("<" + tag + " ");
  if (first == std::string::npos) first = t.find("<" + tag + ">");
  std::string end = "</" + tag + ">";
  auto last = t.rfind(end);
  if (first == std::string::npos || last == std::string::npos) return {};
  std::string out = t.substr(0, first);
  // gettoken counts from 1 and reads the unsigned text `t`, so signatures added to `out` do not
  // shift the search.
  for (int k = 1;; ++k) {
    std::string el = gettoken(t, tag, k);
    if (el.empty()) break;
    std::string s = SignTag2(el, tag);
    if (s.empty()) return {};  // a failed step never gives a text that passes as signed
    out += s;
  }
  out += t.substr(last + end.size());
  return out;
}

std::string xCryptoSign(int mode, const std::string& xml, const std::string& tag, int includeCert) {
  xCryptoUtils* s = cryptoSession();
  if (!s) return {};
  if (!sessionStillValid()) return {};
  return mode == 2 ? s->SignTag2(xml, tag) : s->SignXML(xml, tag, includeCert);
}

// For an envelope of several CFEs this is the first one's digest; cut out a single CFE to get its
// own.
std::string xGetDigest(const std::string& signedText) { return getValue(gettoken(signedText, "DigestValue")); }

bool xCheckSigned(const std::string& envelope, std::string* why) {
  auto fail = [&](const std::string& w) {
    if (why) *why = w;
    return false;
  };
  // This takes the first certificate in the text, so the cover has to stand before the CFEs, whose
  // signatures carry the same element.
  std::string certB64 = between(envelope, "<X509Certificate>", "</X509Certificate>");
  // The cover's certificate read once while it stays the same: every
  // envelope of a session carries the same one.
  static thread_local std::string lastB64;
  static thread_local pki::PublicKey lastKey;
  // The test of the key matters when the envelope has no certificate: the empty text equals the
  // initial `lastB64`, and comparing texts alone would skip the parsing and its failure message.
  if (certB64 != lastB64 || !lastKey.valid()) {
    pki::Certificate cert = pki::Certificate::fromPemOrDer(pki::fromBase64(certB64));
    // Cleared first and set only after a valid key, so a certificate that fails to parse never
    // stays paired with a key.
    lastB64.clear();
    lastKey = cert.valid() ? cert.publicKey() : pki::PublicKey();
    if (!lastKey.valid()) return fail("the cover carries no certificate");
    lastB64 = certB64;
  }
  const pki::PublicKey& pub = lastKey;
  int n = 0;
  for (int k = 1;; ++k) {
    std::string cfe = gettoken(envelope, "CFE", k);
    if (cfe.empty()) break;
    ++n;
    std::string open = std::string("<Signature xmlns=\"") + kDsigNs + "\">";
    auto a = cfe.rfind(open);
    auto b = cfe.rfind("</Signature>");
    if (a == std::string::npos || b == std::string::npos || b < a) return fail("CFE " + std::to_string(k) + " is not signed");
    // 12 is the length of "</Signature>". Cutting exactly this range leaves in `bare` the bytes
    // SignTag2 hashed.
    std::string sig = cfe.substr(a, b + 12 - a);
    std::string bare = cfe.substr(0, a) + cfe.substr(b + 12);
    // `between` drops its markers, so they are put back. The opening one lacks its ">" so that the
    // namespace declarations, which were signed too, are kept.
    std::string info = "<SignedInfo" + between(sig, "<SignedInfo", "</SignedInfo>") + "</SignedInfo>";
    // The digest ties the body to SignedInfo and the signature below ties SignedInfo to the key;
    // neither check is enough alone.
    if (pki::base64(pki::sha1(bare)) != between(info, "<DigestValue>", "</DigestValue>"))
      return fail("CFE " + std::to_string(k) + ": the digest does not match");
    if (!pub.verifySha1(info, pki::fromBase64(between(sig, "<SignatureValue>", "</SignatureValue>"))))
      return fail("CFE " + std::to_string(k) + ": the signature does not verify");
    if (between(sig, "<X509Certificate>", "</X509Certificate>") != certB64)
      return fail("CFE " + std::to_string(k) + ": signed with another certificate");
  }
  // Without this a text with no CFE would pass, since the loop would have found nothing to reject.
  if (n == 0) return fail("no CFE in the text");
  return true;
}

}  // namespace nax::cfe::model
