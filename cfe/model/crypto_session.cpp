/*
 * Opens a certificate with its private key, checks that they are in date and belong together, and
 * keeps the pair as the one session of the process, in the static pointer behind slot().
 * xCrypCreate fills the slot by way of FindCertificate, and cryptoSession lends out its pointer.
 * xCrypClose, or an expiry noticed by sessionStillValid, empties it, and a borrowed pointer is
 * then dangling. The remaining functions work without a session: they extract a certificate from a
 * key file or wrap the pki library's encodings and key readers.
 */
#include "cfe/model/crypto_session.h"

#include <filesystem>

#include "cfe/model/program_values.h"
#include "kernel/basics.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/money/date.h"

namespace nax::cfe::model {
namespace {

// A function-local static is created at first use, so there is no dependence on the start-up order
// of other files.
std::unique_ptr<xCryptoUtils>& slot() {
  static std::unique_ptr<xCryptoUtils> s;
  return s;
}

std::string lowerTrim(const std::string& s) { return toLower(std::string(trimBlanks(s))); }

bool endsWithPemAnyCase(const std::string& f) {
  return f.size() >= 3 && toLower(f.substr(f.size() - 3)) == "pem";
}

bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void say(const std::string& text) { messages().exclaim(text); }

}  // namespace

xCryptoUtils* cryptoSession() { return slot().get(); }

void decpki() { pki::init(); }

int64_t nowUtc() {
  DateTime now = Clock::now();
  int64_t days = now.date.daysSince(Date::ymd(1970, 1, 1));
  // The offset is subtracted to get from local time to UTC: at 21:00 with an offset of -180
  // minutes, 10800 seconds are added, which is midnight UTC of the next day.
  return days * 86400 + now.hour * 3600 + now.minute * 60 + now.second - int64_t(now.utcOffsetMinutes) * 60;
}

// Each failed check tells the person why and returns "". By then some fields are already filled,
// so the object must be dropped, as xCrypCreate does.
std::string xCryptoUtils::FindCertificate(const std::string& file, const std::string& password) {
  certificate = pki::Certificate::fromFile(file);
  if (!certificate.valid()) {
    say("No pudo leerse el Archivo de Certificado '" + file + "'");
    return {};
  }
  std::string serial = certificate.serialDecimal();
  if (serial.empty()) {
    say("No pudo leerse el archivo de certificado '" + file + "'");
    return {};
  }
  std::string subject = certificate.subjectName();
  notBeforeUtc = certificate.notBefore();
  notAfterUtc = certificate.notAfter();
  // Validity compared as UTC instants: the station's local clock text
  // against a UTC text would be hours off.
  int64_t now = nowUtc();
  if (now < notBeforeUtc) {
    say("Este Certificado recién será válido a partir de " + pki::isoUtc(notBeforeUtc));
    return {};
  }
  if (now > notAfterUtc) {
    say("Este Certificado caducó en " + pki::isoUtc(notAfterUtc));
    return {};
  }
  std::string name = std::string(trimBlanks(file));
  _base = endsWithPemAnyCase(name) ? toLower(name.substr(0, name.size() - 4)) : toLower(name);
  // Without a password the lower-case base name serves as one; a given password goes through
  // xencripta first.
  std::string keyPassword = password.empty() ? _base : xencripta(password);
  if (!endsWithPemAnyCase(name)) {
    say("No es válida la contraseña");
    return {};
  }
  privkfile = _base + ".pfx";
  if (!exists(privkfile)) {
    say("No se encuentra Archivo de Clave Privada '" + privkfile + "'");
    return {};
  }
  pki::KeyFile kf = pki::readPkcs12(privkfile, keyPassword);
  // The derived password is overwritten at once, ahead of the error returns below.
  keyPassword.assign(keyPassword.size(), '\0');
  // A key file whose old cipher the library lacks gets its own message, so that the person does
  // not go looking for a wrong password.
  if (kf.error == pki::KeyFile::Error::LegacyMissing) {
    say("No pudo abrirse el Archivo de Clave Privada '" + privkfile + "': su cifrado antiguo no está disponible");
    return {};
  }
  if (kf.error != pki::KeyFile::Error::None || !kf.key.valid()) {
    say("No es válida la contraseña");
    return {};
  }
  // A key that is not the certificate's own would sign what nobody can verify.
  if (!kf.key.matches(certificate)) {
    say("La Clave Privada de '" + privkfile + "' no corresponde al Certificado '" + file + "'");
    return {};
  }
  privatekey = kf.key;
  _notafter = pki::isoUtc(notAfterUtc);
  issuername = certificate.issuerName();
  issuerserial = serial;
  x509certificate = certificate.derBase64();
  auto pos = subject.find("=RUC");
  // Fifteen characters are "RUC" and twelve digits. A subject without the mark still gives "RUC",
  // because an empty answer would mean failure to xCrypCreate.
  _rut = pos == std::string::npos ? "RUC" : subject.substr(pos + 1, 15);
  return _rut;
}

std::string xCrypCreate(const std::string& file, const std::string& password) {
  decpki();
  // The path is opened in lower case, so on a case-sensitive file system the files must be named
  // that way.
  std::string name = lowerTrim(file);
  std::string base = name.size() > 4 && name.compare(name.size() - 4, 4, ".pem") == 0 ? name.substr(0, name.size() - 4)
                                                                                     : name;
  auto& s = slot();
  // The same base name reuses the open session without reading the files or looking at the
  // password: "Firma.PEM" and "firma" both come down to "firma". Expiry is left to
  // sessionStillValid.
  if (s && s->_base == base) return s->x509certificate;
  // The previous session ends here, so when the new certificate does not open there is none at
  // all.
  s = std::make_unique<xCryptoUtils>();
  // The callback goes through slot() and holds no pointer, so it ends whichever session is open
  // when it runs.
  registerProgramValue("_xCryptoPub", [] { slot().reset(); });
  std::string rut = s->FindCertificate(name, std::string(trimBlanks(password)));
  if (rut.empty()) {
    s.reset();
    return {};
  }
  return s->x509certificate;
}

int xCrypClose() {
  slot().reset();
  return 0;
}

bool sessionStillValid() {
  auto* s = cryptoSession();
  if (!s) return false;
  if (nowUtc() <= s->notAfterUtc) return true;
  // The message needs _notafter, so it must come before the close that destroys the session.
  say("Este Certificado caducó en " + s->_notafter);
  xCrypClose();
  return false;
}

int xmakecert(const std::string& name, const std::string& password) {
  decpki();
  std::string base = lowerTrim(name);
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".pfx") == 0) base.resize(base.size() - 4);
  if (!exists(base + ".pfx")) return -1;
  pki::KeyFile kf = pki::readPkcs12(base + ".pfx", password);
  if (kf.error != pki::KeyFile::Error::None || !kf.certificate.valid()) return 0;
  pki::Bytes der = kf.certificate.der();
  std::string b64 = pki::base64(der), pem = "-----BEGIN CERTIFICATE-----\n";
  // PEM text has lines of 64 characters; 100 characters of base64 make one of 64 and one of 36.
  for (size_t i = 0; i < b64.size(); i += 64) pem += b64.substr(i, 64) + "\n";
  pem += "-----END CERTIFICATE-----\n";
  // When the .cer cannot be written the .pem is not attempted.
  if (!pki::writeFile(base + ".cer", der) || !pki::writeFile(base + ".pem", pem)) return 0;
  return 1;
}

std::string cnvB64StrFromBytes(const std::string& bytes) { return pki::base64(bytes); }
std::string cnvBytesFromB64Str(const std::string& text) { return pki::fromBase64(text); }
// Hex goes out in upper case here and in cnvHexStrFromB64Str.
std::string cnvHexStrFromBytes(const std::string& bytes) { return toUpper(pki::hex(bytes)); }
std::string cnvBytesFromHexStr(const std::string& text) { return pki::fromHex(text); }
std::string cnvB64StrFromHexStr(const std::string& text) { return pki::base64(pki::fromHex(text)); }
std::string cnvHexStrFromB64Str(const std::string& text) { return toUpper(pki::hex(pki::fromBase64(text))); }
std::string ConvertUTF8(const std::string& latin1) { return pki::latin1ToUtf8(latin1); }
std::string ConvertLatin1(const std::string& utf8) { return pki::utf8ToLatin1(utf8); }
std::string pkiGetLastError() { return pki::lastError(); }
std::string pkiErrorLookup(unsigned long code) { return pki::errorText(code); }
pki::PrivateKey rsaReadPrivateKey(const std::string& file, const std::string& password) {
  return pki::readPrivateKeyPem(file, password);
}
pki::PublicKey rsaReadPublicKey(const std::string& file) { return pki::readPublicKeyPem(file); }
pki::PrivateKey rsaReadPrivateKeyInfo(const std::string& file) { return pki::readPrivateKeyPem(file); }
pki::PublicKey rsaGetPublicKeyFromCert(const std::string& file) { return pki::Certificate::fromFile(file).publicKey(); }

// Unlike rsaGetPublicKeyFromCert, this one tells the person when the file cannot be read.
std::string GetRSAKeyValueFromCert(const std::string& file) {
  pki::Certificate c = pki::Certificate::fromFile(file);
  if (!c.valid()) {
    say("Cannot read certificate file '" + file + "'");
    return {};
  }
  return c.publicKey().rsaKeyValueXml();
}

}  // namespace nax::cfe::model
