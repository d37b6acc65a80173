/*
 * Adds the gateway's certificate files and uniform documents to the fixture world; writeDocument
 * relies on seedCfeWorld's rows and commits through insertDocument.
 */
#include "cfe/emission/testing/emission_world.h"

#include <stdexcept>

#include "kernel/basics.h"

namespace nax::cfe::emission::testing {

pki::testing::TestCert installGatewayCertificate(const std::string& password) {
  pki::testing::CertSpec spec;
  spec.subject = {{"C", "UY"}, {"O", "Cooperativa de Prueba"}, {"CN", "Pasarela"}};
  spec.notBefore = 1577836800;  // 2020-01-01
  spec.notAfter = 2208988800;   // 2040-01-01
  auto tc = pki::testing::makeCertificate(spec);
  if (!pki::testing::writeCertificatePem("vurak7.pem", tc.certificate) ||
      !pki::testing::writePkcs12("vurak7.pfx", tc.key, tc.certificate, xencripta(password)))
    throw std::runtime_error("the gateway certificate could not be written");
  return tc;
}

void writeDocument(const std::string& type, int number, int customer, int lines, const Decimal& price) {
  Decimal qty(2);
  // Rounded per line before multiplying, as insertDocument rounds each line, so header and lines
  // agree: 100.50 × 2 = 201.00, and three lines give 603.00.
  Decimal net = (price * qty).round(2);
  FixtureDocument d;
  d.tip = type;
  d.nro = number;
  d.deudor = customer;
  d.merca = net * Decimal(lines);
  // `lines` must not be negative: the cast would make it a huge size.
  std::vector<FixtureLine> l(static_cast<size_t>(lines), FixtureLine{1000001, qty, price, Decimal(22)});
  insertDocument(d, l);
}

}  // namespace nax::cfe::emission::testing
