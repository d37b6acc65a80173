// Certificates, RSA keys, digests and the byte conversions every signature
// and encryption of the system rests on, over OpenSSL 3. Every step is
// checked: a failure answers an empty result (or false) and leaves the
// library's error text in lastError(), never a half-made value. Nothing here
// keeps or prints a password.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace nax::pki {

using Bytes = std::string;  // raw bytes, any value

// Loads the providers once: the default one and, for key files protected
// with the old RC2-40 scheme, the legacy one when it is installed. Safe to
// call again; answers whether the default provider is loaded.
bool init();
// Whether the legacy provider (RC2-40 key files) could be loaded.
bool legacyAvailable();
// The library's most recent error text for this thread (at most 511
// characters), emptied by each call.
std::string lastError();
// The library's text for an error code (at most 127 characters).
std::string errorText(unsigned long code);

std::string base64(std::string_view bytes);           // standard alphabet, "=" fill, one line
Bytes fromBase64(std::string_view text);              // empty on a malformed text
std::string hex(std::string_view bytes);              // two lower-case digits per byte
Bytes fromHex(std::string_view text);                 // empty on an odd or non-hex text
Bytes sha1(std::string_view bytes);                   // 20 bytes
Bytes sha256(std::string_view bytes);                 // 32 bytes
Bytes randomBytes(size_t n);                          // from the library's generator; empty on failure
std::string latin1ToUtf8(std::string_view text);
// Empty when a character has no Latin-1 form or the text is not UTF-8.
std::string utf8ToLatin1(std::string_view text, bool* ok = nullptr);

class PublicKey;
class PrivateKey;

// One X.509 certificate.
class Certificate {
 public:
  Certificate() = default;
  static Certificate fromPemOrDer(std::string_view bytes);
  static Certificate fromFile(const std::string& path);
  bool valid() const { return x_ != nullptr; }
  std::string derBase64() const;          // the DER form, base64 in one line
  Bytes der() const;
  std::string serialDecimal() const;      // the serial's unsigned decimal digits
  // Distinguished names as RFC 4514 writes them: most specific attribute
  // first, ", " between attributes, values in UTF-8 (no \C3\B3 escapes).
  std::string issuerName() const;
  std::string subjectName() const;
  // Validity as UTC instants (seconds since 1970-01-01T00:00:00Z).
  int64_t notBefore() const;
  int64_t notAfter() const;
  PublicKey publicKey() const;
  X509* raw() const { return x_.get(); }

 private:
  std::shared_ptr<X509> x_;
};

// "yyyy-mm-ddThh:mm:ssZ" of a UTC instant.
std::string isoUtc(int64_t instant);

class PublicKey {
 public:
  PublicKey() = default;
  explicit PublicKey(std::shared_ptr<EVP_PKEY> k) : k_(std::move(k)) {}
  bool valid() const { return k_ != nullptr; }
  int sizeBytes() const;
  bool verifySha1(std::string_view data, std::string_view signature) const;
  // RSAES-PKCS1-v1_5 (the XML-Enc rsa-1_5 key transport); empty on failure.
  Bytes encryptPkcs1(std::string_view data) const;
  // The key as an XML-DSig RSAKeyValue element (Modulus, Exponent in base64).
  std::string rsaKeyValueXml() const;
  EVP_PKEY* raw() const { return k_.get(); }

 private:
  std::shared_ptr<EVP_PKEY> k_;
};

class PrivateKey {
 public:
  PrivateKey() = default;
  explicit PrivateKey(std::shared_ptr<EVP_PKEY> k) : k_(std::move(k)) {}
  bool valid() const { return k_ != nullptr; }
  int sizeBytes() const;
  // RSASSA-PKCS1-v1_5 with SHA-1 (the XML-DSig rsa-sha1 method); empty on failure.
  Bytes signSha1(std::string_view data) const;
  Bytes decryptPkcs1(std::string_view data) const;
  // Whether this key is the private half of the certificate's public key.
  bool matches(const Certificate& cert) const;
  EVP_PKEY* raw() const { return k_.get(); }

 private:
  std::shared_ptr<EVP_PKEY> k_;
};

// What a PKCS#12 key file gives: the private key and the certificate it
// belongs to. Of several certificates in the file the key's own is taken.
struct KeyFile {
  PrivateKey key;
  Certificate certificate;
  enum class Error { None, Unreadable, BadPassword, NoKey, LegacyMissing } error = Error::None;
};
KeyFile readPkcs12(const std::string& path, const std::string& password);

// Reads an RSA private key from a PEM file, encrypted (password) or not.
PrivateKey readPrivateKeyPem(const std::string& path, const std::string& password = {});
PublicKey readPublicKeyPem(const std::string& path);

// Triple-DES CBC of a text whose length is a multiple of 8, no padding
// added; key 24 bytes, iv 8 bytes. Empty on failure.
Bytes tripleDesCbc(std::string_view key, std::string_view iv, std::string_view data, bool encrypt = true);

// Writes bytes to a file, replacing it; false on any failure.
bool writeFile(const std::string& path, std::string_view bytes);
// The whole file, or nothing with ok false.
Bytes readFile(const std::string& path, bool* ok = nullptr);

}  // namespace nax::pki
