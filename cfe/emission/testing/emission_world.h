// A small world for emitting CFEs in tests and benchmarks: the company with
// its certificate in the working folder, one branch and its places, pesos,
// VAT, the e-Ticket and e-Factura types with their CAE ranges, a final
// consumer and a company customer, products, and documents with lines.
#pragma once

#include <string>

#include "platform/db/connection.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "platform/pki/testing/test_certs.h"

namespace nax::cfe::emission::testing {

inline constexpr const char* kCompanyRuc = "219999830019";
inline constexpr const char* kCompanyPassword = "Wd-5%firma";
inline constexpr const char* kStamp = "2026-12-26T10:15:00-03:00";
// The sales types: e-Ticket (101) and e-Factura (111), series A, numbers 1
// to 9,999,999 valid through 2027.
inline constexpr const char* kTicket = "FCTCKA ";
inline constexpr const char* kInvoice = "FCFACA ";
// Customers: 1 a final consumer, 3 a company identified by its tax number.
inline constexpr int kConsumer = 1;
inline constexpr int kCompanyCustomer = 3;

// The company certificate "empresa.pem"/".pfx" in the working folder, for
// `ruc`, valid 2020-2040; its password goes in the session's settings.
pki::testing::TestCert installCompanyCertificate(const std::string& ruc = kCompanyRuc);
// The gateway's client certificate "vurak7.pem"/".pfx" in the working
// folder, valid 2020-2040, its key under `password`.
pki::testing::TestCert installGatewayCertificate(const std::string& password);
// The rows of the world, committed.
void writeWorld(db::Connection& db);
// A document at DGI status 0 with `lines` lines of 2 units at `price`
// plus 22 % VAT, stamped kStamp, committed.
void writeDocument(db::Connection& db, const std::string& type, int number, int customer, int lines,
                   const Decimal& price = Decimal("100.50"));

}  // namespace nax::cfe::emission::testing
