// Every kind of CFE the demo emits, printed as its "Imprimir Copia" prints
// it and read back from the PDF with pdftotext and zbarimg, against the
// signed CFE itself (read here with Qt's XML reader): the receiver box the
// printed representation asks of the CFE's type, every item with its unit
// and final price (a non-billable item too, with the sign it adds), the
// nets and VAT per rate on all but the e-Ticket, the CFE's total beside
// the amount to pay when the two differ, every reference, an e-Resguardo's
// retained party and a reversal's minus signs, and the QR naming the CFE.
#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/program/tests/demo_folder.h"
#include "platform/db/connection.h"
#include "platform/print/document.h"
#include "platform/print/testing/test_capture.h"
#include "platform/testing/db_fixture.h"
#include "printing/screens/printing_screens.h"
#include "printing/testing/print_fixtures.h"

namespace nax::program {
namespace {

namespace fs = std::filesystem;

// What the test reads of a signed CFE.
struct Cfe {
  int type = 0, receiverDocType = 0;
  std::string series, number, receiverDoc, receiverName;
  struct Item {
    int indicator = 0;
    std::string name, unit;
    std::optional<Decimal> quantity, price, amount, rate, subject, withheld;
  };
  std::vector<Item> items;
  std::map<std::string, Decimal> totals;
  struct Reference {
    bool global = false;
    std::string series, number, reason;
  };
  std::vector<Reference> references;
};

Cfe readCfe(const std::string& xml) {
  Cfe c;
  QXmlStreamReader r(QString::fromStdString(xml));
  std::vector<std::string> path;
  auto in = [&](const char* name) {
    for (const std::string& p : path)
      if (p == name) return true;
    return false;
  };
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      path.push_back(r.name().toString().toStdString());
      const std::string& n = path.back();
      if (n == "Item") c.items.emplace_back();
      if (n == "Referencia" && path.size() >= 2 && path[path.size() - 2] == "Referencia") c.references.emplace_back();
    } else if (r.isEndElement()) {
      path.pop_back();
    } else if (r.isCharacters() && !r.isWhitespace() && !path.empty()) {
      const std::string n = path.back(), v = r.text().toString().trimmed().toStdString();
      const std::optional<Decimal> d = Decimal::parse(v);
      if (in("Signature")) continue;
      if (in("Detalle") && !c.items.empty()) {
        Cfe::Item& it = c.items.back();
        if (n == "IndFact") it.indicator = std::stoi(v);
        else if (n == "NomItem") it.name = v;
        else if (n == "UniMed") it.unit = v;
        else if (n == "Cantidad") it.quantity = d;
        else if (n == "PrecioUnitario") it.price = d;
        else if (n == "MontoItem") it.amount = d;
        else if (n == "Tasa") it.rate = d;
        else if (n == "MntSujetoaRet") it.subject = d;
        else if (n == "ValRetPerc") it.withheld = d;
      } else if (in("Referencia") && !c.references.empty()) {
        Cfe::Reference& ref = c.references.back();
        if (n == "IndGlobal") ref.global = v == "1";
        else if (n == "Serie") ref.series = v;
        else if (n == "NroCFERef") ref.number = v;
        else if (n == "RazonRef") ref.reason = v;
      } else if (in("IdDoc")) {
        if (n == "TipoCFE") c.type = std::stoi(v);
        else if (n == "Serie") c.series = v;
        else if (n == "Nro") c.number = v;
      } else if (in("Receptor")) {
        if (n == "TipoDocRecep") c.receiverDocType = std::stoi(v);
        else if (n == "DocRecep") c.receiverDoc = v;
        else if (n == "RznSocRecep") c.receiverName = v;
      } else if (in("Totales") && !in("RetencPercep") && d) {
        c.totals[n] = *d;
      }
    }
  }
  EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
  return c;
}

// The printed lines, each cut into its words.
std::vector<std::vector<std::string>> wordsByLine(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    out.push_back(w);
  }
  return out;
}

// Whether one printed line holds every one of the words, and the text
// `phrase` (when given) as well.
bool aLineHolds(const std::string& text, const std::vector<std::string>& words, const std::string& phrase = "") {
  std::istringstream lines(text);
  const auto split = wordsByLine(text);
  size_t i = 0;
  for (std::string line; std::getline(lines, line); ++i) {
    if (!phrase.empty() && line.find(phrase) == std::string::npos) continue;
    bool all = true;
    for (const std::string& w : words) all = all && std::find(split[i].begin(), split[i].end(), w) != split[i].end();
    if (all) return true;
  }
  return false;
}

std::string fig(const Decimal& d, int places = 2) { return d.str(places); }

bool consumer(int type) { return type >= 101 && type <= 103; }

// The terminal's ticket prints its sale, and the demo signs the terminal's
// e-Ticket at its sale's rate and amounts: the ticket's amount and items are
// checked against the CFE too.
constexpr bool kTerminalCfeIsItsSale = true;

class PrintedCfeKindsRoad : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    demo_.emplace(db(), "naxcfekinds_", 200);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  void TearDown() override {
    demo_.reset();
    DbTest::TearDown();
  }
  // The first signed document of the type that `condition` keeps.
  int firstSigned(const std::string& type, const std::string& condition) {
    auto& q = db().stmt("T:first:" + type + condition,
                        "SELECT MIN(DocuNro) FROM DOCUME WHERE DocuTip = ? AND DocuDigest <> '' AND " + condition);
    EXPECT_EQ(q.exec(type), db::kOk);
    const int n = q.num(0);
    q.close();
    return n;
  }
  std::string signedXml(const std::string& type, int number) {
    auto& q = db().stmt("T:xml", "SELECT DocuXML FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    EXPECT_EQ(q.exec(type, number), db::kOk);
    const std::string xml = q.text(0);
    q.close();
    return xml;
  }
  std::optional<testing::DemoFolder> demo_;
};

TEST_P(PrintedCfeKindsRoad, EveryCfeKindPrintsWhatItsCfeSays) {
  enum Printout { National, Resguardo, Ticket };
  struct Case {
    const char* kind;
    std::string type;
    std::string condition;  // which document of the type
    Printout printout;
  };
  // The demo's kinds; the terminal's e-Ticket row checks its receiver and
  // QR, and its amount and items under kTerminalCfeIsItsSale.
  const Case cases[] = {
      {"e-Ticket", "FCCRTA", "DocuXML NOT LIKE '%<IndFact>6<%' AND DocuXML NOT LIKE '%<IndFact>7<%'", National},
      {"e-Ticket with a non-billable item", "FCCRTA", "DocuXML LIKE '%<NomItem>Redondeo<%'", National},
      {"credit note of an e-Ticket", "NCCRTA", "1 = 1", National},
      {"debit note of an e-Ticket", "DCCRTA", "1 = 1", National},
      {"e-Factura", "FCCRFA", "1 = 1", National},
      {"credit note of an e-Factura", "NCCRFA", "1 = 1", National},
      {"debit note of an e-Factura", "DCCRFA", "1 = 1", National},
      {"e-Remito", "REMITA", "1 = 1", National},
      {"e-Resguardo", "ERESGA", "1 = 1", Resguardo},
      {"e-Resguardo reversal", "ERDEVA", "1 = 1", Resguardo},
      {"the terminal's e-Ticket", "FCKVDA", "1 = 1", Ticket},
  };
  for (const Case& k : cases) {
    const int number = firstSigned(k.type, k.condition);
    SCOPED_TRACE(std::string(k.kind) + ": " + k.type + " " + std::to_string(number));
    ASSERT_GT(number, 0) << "the demo signs one";
    const Cfe cfe = readCfe(signedXml(k.type, number));
    ASSERT_GT(cfe.type, 0);

    print::testing::TestCapture capture;
    std::string mode;
    if (k.printout == National) printing::screens::RImpCFE(k.type, number, 1, "SCR");
    else if (k.printout == Resguardo) printing::screens::RImpCFE4(k.type, number);
    else printing::screens::PkImprTicket(k.type, number, mode, "", "");
    ASSERT_EQ(capture->documents().size(), 1u);
    const std::string pdf = capture->documents().back().pdf;
    const std::string text = printing::testing::pdfText(pdf);
    SCOPED_TRACE(text);

    // The receiver: a taxpayer's box on the CFEs between taxpayers, the
    // consumer's on an e-Ticket, and on an e-Resguardo of a person neither,
    // but the person's name and document.
    EXPECT_EQ(text.find("RUT COMPRADOR"), std::string::npos);
    if (consumer(cfe.type)) {
      EXPECT_NE(text.find("CONSUMO FINAL"), std::string::npos);
    } else if (cfe.type == 182 && cfe.receiverDocType != 2) {
      EXPECT_EQ(text.find("CONSUMO FINAL"), std::string::npos);
      EXPECT_NE(text.find(cfe.receiverName), std::string::npos);
      EXPECT_NE(text.find(cfe.receiverDoc), std::string::npos);
    } else {
      EXPECT_NE(text.find("RUC COMPRADOR"), std::string::npos);
      EXPECT_NE(text.find(cfe.receiverDoc), std::string::npos);
    }

    // Every item on a line of its own: its unit and final price, a
    // non-billable one by its name with the sign it adds; a transfer's
    // quantity and unit; a withholding's rate, amount subject and value,
    // annulled with a minus sign on a reversal.
    if (k.printout != Ticket || kTerminalCfeIsItsSale)
      for (const Cfe::Item& it : cfe.items) {
        if (it.withheld) {
          const Decimal value = it.indicator == 9 ? -*it.withheld : *it.withheld;
          EXPECT_TRUE(aLineHolds(text, {fig(*it.rate), fig(*it.subject), fig(value)})) << it.name;
        } else if (it.amount) {
          const Decimal amount = it.indicator == 7 ? -*it.amount : *it.amount;
          // A non-billable item by its name (among the totals); the roll
          // ticket prints a line's unit price under it, to the cent. A
          // ticket billed on its header is signed as one item for the whole
          // sale, whose amount the ticket prints as its amount to pay.
          const bool nonBillable = it.indicator == 6 || it.indicator == 7;
          const bool wholeSale = k.printout == Ticket && it.name == "Rec.TB";
          const std::vector<std::string> words =
              k.printout == Ticket || nonBillable ? std::vector<std::string>{fig(amount)}
                                                  : std::vector<std::string>{fig(*it.price, 3), fig(amount)};
          EXPECT_TRUE(aLineHolds(text, words, nonBillable ? it.name : wholeSale ? "Total a pagar" : "")) << it.name;
        } else {
          EXPECT_TRUE(aLineHolds(text, {fig(*it.quantity), it.unit.substr(0, 4)})) << it.name;
        }
      }

    // The totals: nets and VAT per rate but on an e-Ticket; the CFE's
    // total and the amount to pay, one total only when they are equal; the
    // total withheld.
    auto total = [&](const char* element) -> std::optional<Decimal> {
      auto t = cfe.totals.find(element);
      if (t == cfe.totals.end()) return std::nullopt;
      return t->second;
    };
    if (k.printout == National && cfe.type != 181) {
      if (!consumer(cfe.type)) {
        struct Rated { const char* element; const char* caption; };
        for (const Rated& r : {Rated{"MntNetoIvaTasaMin", "Neto Tasa Mínima"}, Rated{"MntIVATasaMin", "IVA Tasa Mínima"},
                               Rated{"MntNetoIVATasaBasica", "Neto Tasa Básica"},
                               Rated{"MntIVATasaBasica", "IVA Tasa Básica"}, Rated{"MntNoGrv", "Importe Exento"}})
          if (auto v = total(r.element)) {
            EXPECT_TRUE(aLineHolds(text, {fig(*v)}, r.caption)) << r.caption;
          }
      }
      const Decimal pay = total("MntPagar").value(), all = total("MntTotal").value();
      if (pay == all) {
        EXPECT_TRUE(aLineHolds(text, {fig(pay)}, "Total Comprobante"));
      } else {
        EXPECT_TRUE(aLineHolds(text, {fig(all)}, "Monto Total"));
        EXPECT_TRUE(aLineHolds(text, {fig(pay)}, "Total a Pagar"));
      }
    } else if (k.printout == Resguardo) {
      EXPECT_TRUE(aLineHolds(text, {fig(total("MntTotRetenido").value())}, "Total Monto Retenido"));
    } else if (k.printout == Ticket && kTerminalCfeIsItsSale) {
      EXPECT_TRUE(aLineHolds(text, {fig(total("MntPagar").value())}, "Total a pagar"));
    }

    // Every reference, to a CFE by its series and number, or global with
    // its reason.
    for (const Cfe::Reference& ref : cfe.references) {
      if (ref.global) {
        EXPECT_TRUE(aLineHolds(text, {}, "Referencia global: " + ref.reason));
      } else {
        EXPECT_TRUE(aLineHolds(text, {ref.series, ref.number}, "Referencia:")) << ref.series << ref.number;
      }
    }

    // The QR names the CFE.
    const std::string qr = printing::testing::pageQr(pdf, 1, demo_->dir().string());
    EXPECT_NE(qr.find("," + std::to_string(cfe.type) + "," + cfe.series + "," + cfe.number + ","), std::string::npos)
        << qr;
  }
}

NAX_DB_TEST_SUITE(PrintedCfeKindsRoad);

}  // namespace
}  // namespace nax::program
