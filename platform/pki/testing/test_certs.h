// Certificates made at test time: an RSA key, a certificate with a random
// 128-bit serial and the subject the test asks for, and the PKCS#12 file
// that keeps the key under a password. Never used outside tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/pki/pki.h"

namespace nax::pki::testing {

struct CertSpec {
  // Subject attributes in order, most general first (C, O, CN, serialNumber).
  std::vector<std::pair<std::string, std::string>> subject{{"C", "UY"}, {"O", "Test"}, {"CN", "Test"}};
  std::vector<std::pair<std::string, std::string>> issuer{};  // empty: self-issued
  int64_t notBefore = 0;  // UTC instants; 0: an hour ago
  int64_t notAfter = 0;   // 0: a year from now
  int bits = 2048;
  PrivateKey key;  // the key to certify; a fresh one when empty
};

struct TestCert {
  Certificate certificate;
  PrivateKey key;
};

TestCert makeCertificate(const CertSpec& spec = {});
// A fresh RSA key alone (a foreign key for the checks that match key and
// certificate).
PrivateKey makeKey(int bits = 2048);
// The key and certificate as a PKCS#12 file; `legacy` seals it with
// RC2-40/3DES and SHA-1 as old tools did. `extra` certificates go in too.
bool writePkcs12(const std::string& path, const PrivateKey& key, const Certificate& cert, const std::string& password,
                 bool legacy = false, const std::vector<Certificate>& extra = {});
bool writeCertificatePem(const std::string& path, const Certificate& cert);
bool writePrivateKeyPem(const std::string& path, const PrivateKey& key);

}  // namespace nax::pki::testing
