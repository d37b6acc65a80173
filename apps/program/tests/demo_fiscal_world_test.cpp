// The demo's fiscal world as the authority would read it: every CFE the
// demo emits lies inside the authorisation (CAE) of its own CFE type and
// series, as its CAE data says (number, range, expiry); it was signed while
// that authorisation and the company's certificate were both in force; no
// CFE type, series and number, nor envelope id, serves two documents; no two
// authorisations of one type and series share a number; every kind the system
// issues is there; and each one passes the authority's schema and verifies
// with xmlsec1 once cut out of its envelope.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "apps/program/tests/demo_folder.h"
#include "cfe/model/cfe_checks.h"
#include "cfe/model/crypto_session.h"
#include "kernel/text.h"
#include "kernel/xml_text.h"
#include "platform/pki/pki.h"
#include "platform/pki/testing/xmlsec_tool.h"
#include "platform/testing/db_fixture.h"

namespace nax::program {
namespace {

namespace fs = std::filesystem;

std::string field(const std::string& xml, const char* name) { return getValue(gettoken(xml, name)); }

// A signing stamp "YYYY-MM-DDThh:mm:ss±hh:mm" as a UTC instant; nullopt
// when it does not read as one.
std::optional<int64_t> instant(const std::string& stamp) {
  int y, mo, d, h, mi, s, oh, om;
  char sign;
  if (std::sscanf(stamp.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &y, &mo, &d, &h, &mi, &s, &sign, &oh, &om) != 9)
    return std::nullopt;
  const int64_t offset = (sign == '-' ? -1 : 1) * (oh * 3600 + om * 60);
  return Date::ymd(y, mo, d).dayNumber() * 86400 + h * 3600 + mi * 60 + s - offset;
}

// An authorisation as CAETIPO holds it.
struct Cae {
  int cfeType = 0;
  Date from, to;
  std::string series;
  int first = 0, last = 0;
  std::string number;
};

class DemoFiscalWorld : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    demo_.emplace(db(), "naxfiscal_", 200);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void TearDown() override {
    cfe::model::xCrypClose();
    demo_.reset();
    DbTest::TearDown();
  }
  std::optional<testing::DemoFolder> demo_;
};

TEST_P(DemoFiscalWorld, EveryEmittedCfeLiesInsideItsOwnCaeAndCertificate) {
  const auto certificate = pki::Certificate::fromFile((demo_->dir() / "naxdemo.pem").string());
  ASSERT_TRUE(certificate.valid());

  std::map<std::string, int> cfeTypes;  // sales type -> CFE type
  auto& types = db().stmt("T:types", "SELECT VDTiTip, VDocuDGI FROM VDTIPO");
  for (int rc = types.exec(); rc == db::kOk; rc = types.next()) cfeTypes[trimBlanks(types.s(0))] = types.num(1);
  types.close();

  std::map<std::string, Cae> caes;  // sales type -> its authorisation
  std::set<std::string> caeNumbers;
  auto& rows = db().stmt("T:caes",
                         "SELECT VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro FROM CAETIPO");
  for (int rc = rows.exec(); rc == db::kOk; rc = rows.next()) {
    const std::string type = trimBlanks(rows.s(0));
    EXPECT_EQ(caes.count(type), 0u) << "one authorisation per sales type: " << type;
    caes[type] = {cfeTypes[type], rows.date(1), rows.date(2), trimBlanks(rows.s(3)), rows.num(4), rows.num(5),
                  rows.d(6).str()};
    EXPECT_TRUE(caeNumbers.insert(rows.d(6).str()).second) << "a CAE number granted twice: " << rows.d(6).str();
    // The authority grants a CAE for two years from its issue.
    EXPECT_EQ(rows.date(2), rows.date(1).addMonths(24)) << type;
    // The authority's own sample authorisations never stand for the demo's.
    EXPECT_NE(rows.d(6).str(), "90120000194") << type;
  }
  rows.close();
  // Two authorisations of one CFE type and series never grant a number twice.
  for (const auto& [type, a] : caes)
    for (const auto& [other, b] : caes)
      if (type < other && a.cfeType == b.cfeType && a.series == b.series) {
        EXPECT_TRUE(a.last < b.first || b.last < a.first) << type << " and " << other << " share numbers";
      }

  struct Emitted {
    std::string docuTip;
    int docuNro;
    std::string xml;
  };
  std::vector<Emitted> emitted;
  auto& docs = db().stmt("T:docs", "SELECT DocuTip, DocuNro, DocuXML FROM DOCUME WHERE DocuXML LIKE ?");
  for (int rc = docs.exec("%<CFE %"); rc == db::kOk; rc = docs.next())
    emitted.push_back({docs.s(0), docs.num(1), docs.text(2)});
  docs.close();
  ASSERT_GT(emitted.size(), 500u);

  std::set<std::tuple<int, std::string, int>> numbers;
  std::set<std::string> envelopes;
  std::set<int> kinds;
  for (const Emitted& e : emitted) {
    const std::string docuTip = trimBlanks(e.docuTip);
    SCOPED_TRACE(docuTip + " " + std::to_string(e.docuNro));
    const std::string cfe = gettoken(e.xml, "CFE");
    const std::string salesType = docuTip.substr(0, 5), series = trimBlanks(e.docuTip.substr(5));
    const int cfeType = std::stoi(field(cfe, "TipoCFE"));
    kinds.insert(cfeType);
    EXPECT_EQ(cfeType, cfeTypes[salesType]);
    EXPECT_EQ(field(cfe, "Serie"), series);
    EXPECT_EQ(field(cfe, "Nro"), std::to_string(e.docuNro));
    EXPECT_TRUE(numbers.insert({cfeType, series, e.docuNro}).second)
        << "CFE " << cfeType << " " << series << " " << e.docuNro << " is another document's too";
    // The envelope's id is the sender's number of the envelope: two documents
    // under one id would be one envelope twice for the authority.
    const std::string envelope = field(e.xml, "Idemisor");
    EXPECT_TRUE(envelopes.insert(envelope).second) << "envelope " << envelope << " is another document's too";

    ASSERT_EQ(caes.count(salesType), 1u) << "no authorisation of its type";
    const Cae& cae = caes[salesType];
    EXPECT_EQ(cae.series, series);
    EXPECT_GE(e.docuNro, cae.first);
    EXPECT_LE(e.docuNro, cae.last);
    EXPECT_EQ(field(cfe, "CAE_ID"), cae.number);
    EXPECT_EQ(field(cfe, "DNro"), std::to_string(cae.first));
    EXPECT_EQ(field(cfe, "HNro"), std::to_string(cae.last));
    EXPECT_EQ(field(cfe, "FecVenc"), cae.to.iso());

    const std::string stamp = field(cfe, "TmstFirma");
    const auto signedAt = instant(stamp);
    ASSERT_TRUE(signedAt) << stamp;
    const Date signedOn = Date::fromIso(stamp.substr(0, 10)).value_or(Date());
    EXPECT_GE(signedOn, cae.from) << stamp << " before its CAE was issued";
    EXPECT_LE(signedOn, cae.to) << stamp << " after its CAE expired";
    EXPECT_GE(*signedAt, certificate.notBefore()) << stamp << " before the certificate's validity";
    EXPECT_LE(*signedAt, certificate.notAfter()) << stamp << " after the certificate's validity";

    EXPECT_EQ(cfe::model::cfeSchemaError(e.xml, "EnvioCFE.xsd"), "");
    const auto verified = pki::testing::xmlsecVerify(cfe, certificate);
    EXPECT_EQ(verified.status, 0) << verified.output;
  }
  // Every kind the system issues: the e-Ticket and its notes, the e-Factura
  // and its notes, the e-Remito and the e-Resguardo.
  for (int kind : {101, 102, 103, 111, 112, 113, 181, 182}) EXPECT_EQ(kinds.count(kind), 1u) << kind;
}

// Every CFE agrees with its own document: one billed from a terminal ticket
// holds the ticket's lines that stand as its items, in their order, each at
// its line's rate (the rounding as a non-billable item), and the sale's
// rows under both keys hold its digest and its receiver's document; one
// without lines
// states the rate of its header, as the document charged it; no CFE is
// stamped after the moment the demo was loaded, nor dated on a day that
// had not begun in Montevideo then, whatever the machine's zone (the
// ctest entries with TZ run it ahead of Montevideo and behind it); a
// reference is global only
// where the document it names holds no CFE; and the business customer's
// credit sale and its notes are sold on credit, as the guide tells.
TEST_P(DemoFiscalWorld, EveryCfeAgreesWithItsDocumentItsTicketAndTheLoad) {
  const DateTime now = Clock::now();
  const int64_t loaded =
      now.date.dayNumber() * 86400 + now.hour * 3600 + now.minute * 60 + now.second - now.utcOffsetMinutes * 60;
  constexpr int64_t montevideoOffset = -3 * 3600;
  auto& docs = db().stmt("T:agree",
                         "SELECT D.DocuTip, D.DocuNro, D.DocuXML, D.DocuPorIva, D.DocuAfcTip, D.DocuAfcNro, "
                         "(SELECT COUNT(*) FROM DOCULI L WHERE L.DocuTip = D.DocuTip AND L.DocuNro = D.DocuNro), "
                         "(SELECT A.DocuXML FROM DOCUME A WHERE A.DocuTip = D.DocuAfcTip AND A.DocuNro = D.DocuAfcNro), "
                         "D.Nro_deudor FROM DOCUME D WHERE D.DocuXML LIKE ?");
  auto& ticket = db().stmt("T:ticket",
                           "SELECT kPor_iva, kvenflag FROM KVENTA1 WHERE kventip = ? AND kvennro = ? AND "
                           "kvenflag NOT IN ('A', 'C') ORDER BY kvennrolin");
  auto& sale = db().stmt("T:sale", "SELECT KvenDigest, kvenCedula FROM KVENTA WHERE kventip = ? AND kvennro = ?");
  // An item's rate by its indicator: 1 exempt, 2 minimum, 3 basic.
  auto rateOf = [](const std::string& indicator) {
    return indicator == "3" ? Decimal(22) : indicator == "2" ? Decimal(10) : Decimal(0);
  };
  int named = 0, global = 0, ticketed = 0;
  for (int rc = docs.exec("%<CFE %"); rc == db::kOk; rc = docs.next()) {
    const std::string name = trimBlanks(docs.s(0)) + " " + std::to_string(docs.num(1));
    SCOPED_TRACE(name);
    const std::string cfe = gettoken(docs.text(2), "CFE");
    const auto signedAt = instant(field(cfe, "TmstFirma"));
    ASSERT_TRUE(signedAt);
    EXPECT_LE(*signedAt, loaded) << field(cfe, "TmstFirma") << " after the demo was loaded";
    const std::optional<Date> issued = Date::fromIso(field(cfe, "FchEmis"));
    ASSERT_TRUE(issued) << field(cfe, "FchEmis");
    EXPECT_LE(issued->dayNumber(), (loaded + montevideoOffset) / 86400)
        << field(cfe, "FchEmis") << ": a day that had not begun in Montevideo";

    const std::string kind = docs.s(0).substr(0, 2);
    if (docs.s(4).starts_with("TICK")) {
      ++ticketed;
      int n = 0;
      for (int t = ticket.exec(docs.text(4), docs.num(5)); t == db::kOk; t = ticket.next()) {
        const std::string item = gettoken(cfe, "Item", ++n);
        ASSERT_FALSE(item.empty()) << "ticket line " << n << " has no item";
        const std::string indicator = field(item, "IndFact");
        if (ticket.s(1) == "R") {
          EXPECT_EQ(indicator, "6") << "the rounding, item " << n;
        } else {
          EXPECT_EQ(rateOf(indicator), ticket.d(0)) << "item " << n << " of indicator " << indicator;
        }
      }
      ticket.close();
      EXPECT_EQ(gettoken(cfe, "Item", n + 1), "") << "an item of no ticket line";
      for (const auto& [type, number] : {std::pair{docs.text(0), docs.num(1)}, std::pair{docs.text(4), docs.num(5)}}) {
        ASSERT_EQ(sale.exec(type, number), db::kOk) << type << number;
        EXPECT_EQ(trimBlanks(sale.s(0)), field(cfe, "DigestValue")) << type << number;
        EXPECT_EQ(trimBlanks(sale.s(1)), field(gettoken(cfe, "Receptor"), "DocRecep")) << type << number;
        sale.close();
      }
    } else if (docs.num(6) == 0 && (kind == "FC" || kind == "NC" || kind == "DC")) {
      const std::string indicator = field(gettoken(cfe, "Item"), "IndFact");
      EXPECT_EQ(rateOf(indicator), docs.d(3)) << "item indicator " << indicator;
    }
    const std::string reference = gettoken(cfe, "Referencia");
    if (!reference.empty()) {
      const bool affectedHoldsCfe = docs.text(7).find("<CFE") != std::string::npos;
      if (reference.find("<IndGlobal>") != std::string::npos) {
        ++global;
        EXPECT_FALSE(affectedHoldsCfe) << "global, though " << trimBlanks(docs.s(4)) << " " << docs.num(5)
                                       << " holds a CFE";
      } else if (affectedHoldsCfe) {
        ++named;
        const std::string affected = gettoken(docs.text(7), "CFE");
        EXPECT_EQ(field(reference, "TpoDocRef"), field(affected, "TipoCFE"));
        EXPECT_EQ(field(reference, "Serie"), field(affected, "Serie"));
        EXPECT_EQ(field(reference, "NroCFERef"), field(affected, "Nro"));
      }
    }
    if (docs.num(8) == 601 && kind != "RE") {
      EXPECT_EQ(field(cfe, "FmaPago"), "2") << "a sale on credit";
    }
  }
  docs.close();
  EXPECT_GE(ticketed, 1);
  EXPECT_GT(named, 20);
  EXPECT_GT(global, 0);
}

NAX_DB_TEST_SUITE(DemoFiscalWorld);

}  // namespace
}  // namespace nax::program
