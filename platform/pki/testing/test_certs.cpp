/*
 * Builds throwaway RSA keys and self-signed certificates in memory and writes them as PKCS#12 or
 * PEM files, giving the readers of the pki code something to read. makeCertificate() uses the key
 * in its spec or has makeKey() create one, and returns key and certificate together for the write
 * functions. Files that hold a private key go through writePrivateFile(), while a certificate
 * alone goes through writeFile().
 */
#include "platform/pki/testing/test_certs.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <ctime>
#include <memory>

#include "platform/core/private_file.h"

namespace nax::pki::testing {
namespace {

void addNames(X509_NAME* name, const std::vector<std::pair<std::string, std::string>>& attrs) {
  for (const auto& [k, v] : attrs)
    X509_NAME_add_entry_by_txt(name, k.c_str(), MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(v.c_str()), -1,
                               -1, 0);
}

std::string bioBytes(BIO* b) {
  char* p = nullptr;
  long n = BIO_get_mem_data(b, &p);
  return n > 0 ? std::string(p, static_cast<size_t>(n)) : std::string();
}

}  // namespace

PrivateKey makeKey(int bits) {
  init();
  EVP_PKEY* k = EVP_RSA_gen(static_cast<unsigned>(bits));
  return PrivateKey(std::shared_ptr<EVP_PKEY>(k, EVP_PKEY_free));
}

TestCert makeCertificate(const CertSpec& spec) {
  TestCert out;
  out.key = spec.key.valid() ? spec.key : makeKey(spec.bits);
  std::unique_ptr<X509, decltype(&X509_free)> x(X509_new(), X509_free);
  // Version numbers are stored from zero, so 2 means X.509 v3.
  X509_set_version(x.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // With the top bit set the value lies between 2^127 and 2^128 - 1, so serialDecimal() has 39
  // digits to print, beyond any 64-bit integer.
  serial[0] |= 0x80;  // a full 128 bits, high bit set
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x.get()));
  BN_free(bn);
  int64_t now = static_cast<int64_t>(std::time(nullptr));
  // A zero in the spec selects the default: valid from an hour ago, until 365 days from now.
  ASN1_TIME_set(X509_getm_notBefore(x.get()), static_cast<time_t>(spec.notBefore ? spec.notBefore : now - 3600));
  ASN1_TIME_set(X509_getm_notAfter(x.get()), static_cast<time_t>(spec.notAfter ? spec.notAfter : now + 365 * 86400));
  addNames(X509_get_subject_name(x.get()), spec.subject);
  addNames(X509_get_issuer_name(x.get()), spec.issuer.empty() ? spec.subject : spec.issuer);
  X509_set_pubkey(x.get(), out.key.raw());
  // Signing comes last because the signature covers the fields set above. The certificate's own
  // key signs even when spec.issuer names someone else, so only the name differs then.
  X509_sign(x.get(), out.key.raw(), EVP_sha256());
  unsigned char* p = nullptr;
  int n = i2d_X509(x.get(), &p);
  out.certificate = Certificate::fromPemOrDer(std::string(reinterpret_cast<char*>(p), static_cast<size_t>(n)));
  OPENSSL_free(p);
  return out;
}

bool writePkcs12(const std::string& path, const PrivateKey& key, const Certificate& cert, const std::string& password,
                 bool legacy, const std::vector<Certificate>& extra) {
  STACK_OF(X509)* ca = sk_X509_new_null();
  // The stack borrows these pointers without taking references, so extra must outlive the call and
  // only the stack is freed below.
  for (const auto& c : extra) sk_X509_push(ca, c.raw());
  int keyNid = legacy ? NID_pbe_WithSHA1And3_Key_TripleDES_CBC : NID_aes_256_cbc;
  // The legacy form seals the certificates with RC2-40, which needs the legacy provider; without
  // it no file is written.
  int certNid = legacy ? NID_pbe_WithSHA1And40BitRC2_CBC : NID_aes_256_cbc;
  PKCS12* p12 = PKCS12_create(password.c_str(), "test", key.raw(), cert.raw(), ca, keyNid, certNid, 0, 0, 0);
  sk_X509_free(ca);
  if (!p12) return false;
  std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new(BIO_s_mem()), BIO_free);
  bool ok = i2d_PKCS12_bio(b.get(), p12) == 1;
  PKCS12_free(p12);
  // It holds the key: private from its creation.
  return ok && writePrivateFile(path, bioBytes(b.get()));
}

bool writeCertificatePem(const std::string& path, const Certificate& cert) {
  std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new(BIO_s_mem()), BIO_free);
  return PEM_write_bio_X509(b.get(), cert.raw()) == 1 && writeFile(path, bioBytes(b.get()));
}

bool writePrivateKeyPem(const std::string& path, const PrivateKey& key) {
  std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new(BIO_s_mem()), BIO_free);
  // No cipher is passed, so the key is written unencrypted and the file's own protection is all
  // that guards it.
  return PEM_write_bio_PrivateKey(b.get(), key.raw(), nullptr, nullptr, 0, nullptr, nullptr) == 1 &&
         writePrivateFile(path, bioBytes(b.get()));
}

}  // namespace nax::pki::testing
