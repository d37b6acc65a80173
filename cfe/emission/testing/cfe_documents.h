// Sales documents ready to become CFEs, for tests: the company with its
// signing certificate, branch, places, currencies and rates, VAT, sales
// types with their CAE ranges, customers of each category, products and
// suppliers, and a document writer whose defaults are a sale in national
// currency at branch 1, issued and stamped on 26/12/2026.
#pragma once

#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "platform/pki/testing/test_certs.h"

namespace nax::cfe::emission::testing {

inline constexpr const char* kFixtureStamp = "2026-12-26T10:15:00-03:00";
inline constexpr const char* kCompanyRuc = "219999830019";

// The company certificate as empresa.pem and empresa.pfx in the working
// folder, valid from 2020 to 2040, for the tax number `ruc`; its password
// goes into the session's settings. With a key given, signatures are the
// same on every run.
pki::testing::TestCert installCompanyCertificate(const std::string& ruc = kCompanyRuc,
                                                 const pki::PrivateKey& key = {});
// The committed key of the golden signatures.
pki::PrivateKey goldenSigningKey();

// The world every fixture document refers to, committed. Types (catalogue
// key: CFE type): FCTCK 101, NCTCK 102, DCTCK 103, FCFAC 111, NCFAC 112,
// DCFAC 113, FCCON 211, FCEXP 121, NCEXP 122, DCEXP 123, REMIT 181,
// NDREM 181, REMIE 124, ERESG 182, ERDEV 182, FCREJ 141, FCAJE 131,
// EBOLE 151, NCRFT 112, NDNOT 111 (no CFE kind), each with a range of
// series A for numbers 1 to 9999999 until 31/12/2027 (FCREJ: series " A",
// the certification's type code "FCREJ A"); FCVIE 111 with numbers 1 to
// 100 until 28/12/2026. Customers: 1 final consumer (category 3, no
// document, no address), 2 identity card 1234567 (category 2), 3 a
// company (category 1), 4 a company in Argentina, 5 category 5, 6
// category 4 without country. Products 1000001 (a barcode, unit KILOS),
// 1000002, 2000003 and 2000004 (withholding codes 1146171 and 2184116),
// 1000005 (no description). Suppliers 7 (a tax number) and 8 (an
// identity number).
void seedCfeWorld();

struct FixtureDocument {
  std::string tip;
  int nro = 1;
  int deudor = 1;
  int moneda = 1;
  Decimal cotiza, merca, porIva, dto1, dto2;
  Decimal total, iva;  // DocuTotal and DocuIva; 0: a document that states no total
  std::string afcTip;
  int afcNro = 0;
  Date afcFch;
  std::string coment;
  std::string carpTipo;
  int carpNro = 0;
  int provee = 0;
  std::string firmaT = kFixtureStamp;
  Date emitida = Date::ymd(2026, 12, 26);
};

struct FixtureLine {
  long long prod;
  Decimal q, p, r;
  Decimal neto;  // 0: q × p rounded to cents
  int ind = 0;
  Decimal desc, boni;
};

// Inserts the document (DGI status 0, nothing stored) and its lines, numbered
// from 1, and commits.
void insertDocument(const FixtureDocument& d, const std::vector<FixtureLine>& lines = {});

}  // namespace nax::cfe::emission::testing
