// What the emission's tests and benchmark add to the builder's fixture
// world (cfe_documents.h): the gateway's client certificate and documents
// of many equal lines.
#pragma once

#include <string>

#include "cfe/emission/testing/cfe_documents.h"
#include "platform/money/decimal.h"
#include "platform/pki/testing/test_certs.h"

namespace nax::cfe::emission::testing {

// The fixture world's e-Ticket (101) and e-Factura (111), series A.
inline constexpr const char* kTicket = "FCTCKA ";
inline constexpr const char* kInvoice = "FCFACA ";
// Its final consumer and its company customer.
inline constexpr int kConsumer = 1;
inline constexpr int kCompanyCustomer = 3;

// The gateway's client certificate "vurak7.pem"/".pfx" in the working
// folder, valid 2020-2040, its key under `password`.
pki::testing::TestCert installGatewayCertificate(const std::string& password);
// A document at DGI status 0 with `lines` lines of 2 units of product
// 1000001 at `price` plus 22 % VAT, stamped kFixtureStamp, committed.
void writeDocument(const std::string& type, int number, int customer, int lines,
                   const Decimal& price = Decimal("100.50"));

}  // namespace nax::cfe::emission::testing
