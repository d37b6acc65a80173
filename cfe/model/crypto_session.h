// The one certificate session of a running program (`_xCryptoPub`): the
// signing certificate and its private key, opened from a certificate file
// and its PKCS#12 key file in the working folder, and the conversion
// wrappers the signature and encryption steps use. The key's password is
// handed in by the caller and never kept, shown, logged or written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pki/pki.h"

namespace nax::cfe::model {

class xCryptoUtils {
 public:
  std::string issuername;       // RFC 4514, UTF-8
  std::string issuerserial;     // decimal digits
  std::string x509certificate;  // DER in base64, one line
  std::string privkfile;        // the key file's path
  pki::PrivateKey privatekey;   // the library's own form; never written anywhere
  std::string _rut;             // "RUC" and the twelve digits from the subject, or "RUC"
  std::string _base;            // lower-case base name of the certificate file
  std::string _notafter;        // end of validity, "yyyy-mm-ddThh:mm:ssZ"
  int64_t notAfterUtc = 0;      // the same as a UTC instant
  int64_t notBeforeUtc = 0;
  pki::Certificate certificate;

  // Opens the certificate and its key; the tax-number text, or "" after a message.
  std::string FindCertificate(const std::string& file, const std::string& password);
  std::string SignXML(const std::string& xml, const std::string& tag, int includeCert = 0) const;
  std::string SignTag2(const std::string& element, const std::string& tag) const;
};

// The open session, or nullptr.
xCryptoUtils* cryptoSession();
// Binds the PKI library once at start-up; safe to call again.
void decpki();
std::string xCrypCreate(const std::string& file, const std::string& password);
int xCrypClose();
// The certificate of a key file written beside it as .cer (DER) and .pem;
// -1 when the .pfx is missing, 0 when it does not open, 1 when both were written.
int xmakecert(const std::string& name, const std::string& password);

// The current moment as a UTC instant, from the station's clock and its zone offset.
int64_t nowUtc();
// Whether the open session's certificate is still valid now; when it is
// not, says "Este Certificado caducó en ..." and ends the session.
bool sessionStillValid();

std::string cnvB64StrFromBytes(const std::string& bytes);
std::string cnvBytesFromB64Str(const std::string& text);
std::string cnvHexStrFromBytes(const std::string& bytes);
std::string cnvBytesFromHexStr(const std::string& text);
std::string cnvB64StrFromHexStr(const std::string& text);
std::string cnvHexStrFromB64Str(const std::string& text);
std::string ConvertUTF8(const std::string& latin1);
std::string ConvertLatin1(const std::string& utf8);
std::string pkiGetLastError();
std::string pkiErrorLookup(unsigned long code);
pki::PrivateKey rsaReadPrivateKey(const std::string& file, const std::string& password);
pki::PublicKey rsaReadPublicKey(const std::string& file);
pki::PrivateKey rsaReadPrivateKeyInfo(const std::string& file);
pki::PublicKey rsaGetPublicKeyFromCert(const std::string& file);
std::string GetRSAKeyValueFromCert(const std::string& file);

}  // namespace nax::cfe::model
