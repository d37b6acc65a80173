// Every kind of CFE the demo emits, printed as its "Imprimir Copia" prints
// it and read back from the PDF with pdftotext, pdftohtml and zbarimg,
// against the signed CFE itself (read here with Qt's XML reader): the
// receiver box the printed representation asks of the CFE's type, every
// item with its unit and final price (a non-billable item too, with the
// sign it adds), the nets and VAT per rate on all but the e-Ticket, the
// CFE's total beside the amount to pay when the two differ, every
// reference, an e-Resguardo's retained party and a reversal's minus signs,
// the CAE's expiry, and the QR naming the CFE; the terminal's roll ticket
// its CFE's items, rounding, amount to pay and VAT, its digest in the QR
// and the security code. And each page as the format sizes it: no letter
// within 5 mm of an edge, the expiry and the receiver in drawn boxes of at
// least 2 x 1 and 4 x 1 cm, and the texts it asks of 3 mm at 8.5 points
// or more. The same pages sent through the preview's print and its print
// dialog to a file keep their size and every one of those measures; a
// ticket prints only what its sale has, and one without its sale is
// refused.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QXmlStreamReader>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/program/tests/demo_folder.h"
#include "platform/db/connection.h"
#include "platform/print/document.h"
#include "platform/print/print_settings.h"
#include "platform/print/testing/golden_print.h"
#include "platform/print/testing/test_capture.h"
#include "platform/screens/testing/gui_test.h"
#include "platform/testing/db_fixture.h"
#include "printing/screens/printing_screens.h"
#include "printing/testing/print_fixtures.h"

namespace nax::program {
namespace {

namespace fs = std::filesystem;
namespace gui = nax::screens::testing;

// What the test reads of a signed CFE.
struct Cfe {
  int type = 0, receiverDocType = 0;
  std::string series, number, receiverDoc, receiverName;
  std::string digest, caeExpiry;  // DigestValue; FecVenc as dd/mm/yyyy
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
      if (n == "DigestValue") c.digest = v;
      if (n == "FecVenc") c.caeExpiry = Date::fromIso(v).value_or(Date()).dmy();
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

// The figure a printed line ends with (an amount of two decimals), if any.
std::optional<Decimal> lastFigure(const std::vector<std::string>& words) {
  if (words.empty()) return std::nullopt;
  const std::string& w = words.back();
  const size_t dot = w.find('.');
  if (dot == std::string::npos || w.size() - dot != 3) return std::nullopt;
  return Decimal::parse(w);
}

printing::testing::MmBox joined(const printing::testing::MmBox& a, const printing::testing::MmBox& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// A caption's words, in order, on the page they first stand on, with the
// value printed next below it (when one is asked): the box they fill.
std::optional<std::pair<int, printing::testing::MmBox>> captionBox(const printing::testing::PdfWords& pdf,
                                                                   const std::vector<std::string>& caption,
                                                                   const std::string& below = "") {
  const auto& all = pdf.words;
  for (size_t i = 0; i + caption.size() <= all.size(); ++i) {
    bool match = true;
    for (size_t k = 0; k < caption.size() && match; ++k)
      match = all[i + k].text == caption[k] && all[i + k].page == all[i].page;
    if (!match) continue;
    printing::testing::MmBox b = all[i].box;
    for (size_t k = 1; k < caption.size(); ++k) b = joined(b, all[i + k].box);
    if (below.empty()) return std::make_pair(all[i].page, b);
    const printing::testing::PdfWord* value = nullptr;
    for (const auto& w : all)
      if (w.page == all[i].page && w.text == below && w.box.top >= b.bottom - 0.5 &&
          (!value || w.box.top < value->box.top))
        value = &w;
    if (!value) return std::nullopt;
    return std::make_pair(all[i].page, joined(b, value->box));
  }
  return std::nullopt;
}

// Whether `text` holds `word` between non-letters.
bool holdsWord(const std::string& text, const std::string& word) {
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool before = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
    const size_t end = at + word.size();
    const bool after = end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end]));
    if (before && after) return true;
  }
  return false;
}

enum Printout { National, Resguardo, Ticket };

// The page as the format sizes it, read back from its PDF: the QR naming
// the CFE, no letter within 5 mm of an edge, the CAE's expiry (the CFE's)
// and the consumer's box drawn at least 2 x 1 and 4 x 1 cm, and the
// identification, the receiver and the expiry in characters of 3 mm (8.5
// points): each the first run of text that holds it.
void expectThePageTheFormatAsks(const std::string& pdf, const Cfe& cfe, bool roll, const std::string& folder) {
  const std::string qr = printing::testing::pageQr(pdf, 1, folder);
  EXPECT_NE(qr.find("," + std::to_string(cfe.type) + "," + cfe.series + "," + cfe.number + ","), std::string::npos)
      << qr;
  const printing::testing::PdfWords words = printing::testing::pdfWords(pdf);
  ASSERT_FALSE(words.pages.empty());
  for (const printing::testing::PdfWord& w : words.words) {
    const printing::testing::MmBox& page = words.pages[static_cast<size_t>(w.page - 1)];
    EXPECT_TRUE(w.box.left >= 5 && w.box.top >= 5 && w.box.right <= page.right - 5 && w.box.bottom <= page.bottom - 5)
        << "\"" << w.text << "\" within 5 mm of an edge of page " << w.page << ": " << w.box.left << ", " << w.box.top
        << ", " << w.box.right << ", " << w.box.bottom;
  }
  struct Boxed {
    std::vector<std::string> words;
    std::string below;
    double width, height;  // mm, the least the format asks
  };
  std::vector<Boxed> boxed = {{{"Fecha", "de", "Vencimiento"}, cfe.caeExpiry, 20, 10}};
  if (consumer(cfe.type)) boxed.push_back({{"CONSUMO", "FINAL"}, "", 40, 10});
  for (const Boxed& b : boxed) {
    const auto at = captionBox(words, b.words, b.below);
    ASSERT_TRUE(at) << b.words.front();
    const auto frame = printing::testing::frameAround(pdf, at->first, at->second, folder);
    ASSERT_TRUE(frame) << b.words.front() << " in no drawn box";
    EXPECT_GE(frame->width(), b.width) << b.words.front();
    EXPECT_GE(frame->height(), b.height) << b.words.front();
  }
  std::vector<std::string> large = {cfe.series, cfe.number, "Fecha de Vencimiento", cfe.caeExpiry};
  if (roll) large.insert(large.end(), {"RUT:", "E-TICKET DE CAJA", "Serie", "Nro.", "CONTADO"});
  else large.insert(large.end(), {"RUT Emisor", "Tipo de Comprobante", "Serie", "Número"});
  if (consumer(cfe.type)) large.push_back("CONSUMO FINAL");
  else if (!cfe.receiverDoc.empty()) large.push_back(cfe.receiverDoc);
  const std::vector<printing::testing::PdfRun> runs = printing::testing::pdfRuns(pdf);
  for (const std::string& want : large) {
    auto run = std::find_if(runs.begin(), runs.end(),
                            [&](const printing::testing::PdfRun& r) { return holdsWord(r.text, want); });
    ASSERT_NE(run, runs.end()) << want;
    EXPECT_GE(run->points, 8.5) << want << " in \"" << run->text << "\"";
  }
}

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
  struct Case {
    const char* kind;
    std::string type;
    std::string condition;  // which document of the type
    Printout printout;
  };
  // The demo's kinds; the terminal's e-Ticket prints on the roll.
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
    // annulled with a minus sign on a reversal. The roll ticket prints an
    // item's name with its final price, its unit price beside the final
    // one on the row below when its quantity is not 1, to the cent, and its
    // non-billable items as its "Redondeo".
    Decimal rounding;
    for (const Cfe::Item& it : cfe.items) {
      if (it.withheld) {
        const Decimal value = it.indicator == 9 ? -*it.withheld : *it.withheld;
        EXPECT_TRUE(aLineHolds(text, {fig(*it.rate), fig(*it.subject), fig(value)})) << it.name;
      } else if (it.amount) {
        const Decimal amount = it.indicator == 7 ? -*it.amount : *it.amount;
        const bool nonBillable = it.indicator == 6 || it.indicator == 7;
        if (k.printout == Ticket && nonBillable) {
          rounding += amount;
          continue;
        }
        std::vector<std::string> words{fig(amount)};
        if (!nonBillable) words.insert(words.begin(), fig(*it.price, k.printout == Ticket ? 2 : 3));
        if (k.printout == Ticket && *it.quantity == Decimal(1)) words.erase(words.begin());
        EXPECT_TRUE(aLineHolds(text, words, nonBillable ? it.name : "")) << it.name;
        if (k.printout == Ticket) {
          EXPECT_NE(text.find(it.name.substr(0, 30)), std::string::npos) << it.name;
        }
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
    } else if (k.printout == Ticket) {
      // The roll: the CFE's amount to pay, rounding and VAT per rate, and
      // its printed lines and rounding add up to the amount to pay; beside
      // the amount to pay the CFE's total where they differ, the rounding
      // between them.
      const Decimal pay = total("MntPagar").value(), all = total("MntTotal").value();
      EXPECT_TRUE(aLineHolds(text, {fig(pay)}, "Total a pagar"));
      EXPECT_TRUE(aLineHolds(text, {fig(rounding)}, "Redondeo"));
      if (all != pay || !rounding.isZero()) {
        EXPECT_TRUE(aLineHolds(text, {fig(all)}, "Monto Total"));
        const size_t gross = text.find("Monto Total"), round = text.find("Redondeo"), net = text.find("Total a pagar");
        EXPECT_TRUE(gross < round && round < net) << "Monto Total, Redondeo, Total a pagar";
      } else {
        EXPECT_EQ(text.find("Monto Total"), std::string::npos);
      }
      EXPECT_TRUE(aLineHolds(text, {fig(total("MntIVATasaBasica").value_or(Decimal(0)))}, "IVA Básico"));
      EXPECT_TRUE(aLineHolds(text, {fig(total("MntIVATasaMin").value_or(Decimal(0)))}, "IVA Mínimo"));
      const auto lines = wordsByLine(text);
      Decimal printed;
      bool inLines = false;
      for (const auto& line : lines) {
        if (line.size() == 2 && line[0] == "CONSUMO" && line[1] == "FINAL") inLines = true;
        else if (!line.empty() && line[0] == "Entrega") break;
        else if (inLines) printed += lastFigure(line).value_or(Decimal(0));
      }
      EXPECT_EQ(printed + rounding, pay) << "the lines and the rounding make the amount to pay";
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

    // On the roll the QR carries the CFE's digest, whose first six
    // characters are the security code.
    if (k.printout == Ticket) {
      ASSERT_FALSE(cfe.digest.empty());
      const std::string qr = printing::testing::pageQr(pdf, 1, demo_->dir().string());
      EXPECT_TRUE(qr.ends_with("," + cfe.digest)) << qr;
      EXPECT_TRUE(aLineHolds(text, {cfe.digest.substr(0, 6)}, "Código de Seguridad"));
    }

    // The page as the format sizes it, no text running into another.
    EXPECT_TRUE(print::testing::layoutHolds(capture->documents().back()));
    expectThePageTheFormatAsks(pdf, cfe, k.printout == Ticket, demo_->dir().string());
  }
}

// What the preview's print leaves in a file: the printout sent to the
// preview, its print button pressed and the print dialog it opens accepted
// with the file as its output, as a person prints it to paper or to a PDF.
std::string printedFromThePreview(const std::function<void()>& printout, const std::string& file) {
  bool printed = false;
  gui::whenModal([&](QWidget* w) {
    auto* preview = dynamic_cast<QPrintPreviewDialog*>(w);
    ASSERT_NE(preview, nullptr) << "no preview";
    preview->printer()->setOutputFileName(QString::fromStdString(file));
    gui::whenModal([&](QWidget* dialog) {
      ASSERT_NE(dynamic_cast<QPrintDialog*>(dialog), nullptr) << "no print dialog";
      printed = true;
      static_cast<QDialog*>(dialog)->accept();
    });
    QAction* print = nullptr;
    // The button as the station's language names it.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* a : preview->findChildren<QAction*>())
      if (a->text() == printText) print = a;
    if (!print) {
      ADD_FAILURE() << "the preview has no print button";
      preview->close();
      return;
    }
    print->trigger();
  });
  printout();
  EXPECT_TRUE(printed);
  return file;
}

// The preview's print keeps the page its drawing was made for, as the
// printer's own path does: the roll 80 mm wide and as long as its ticket,
// A4 for the A4 copy, and on them every measure of the format (the expiry
// box at the roll's foot, the 5 mm edges, the 3 mm texts). The print dialog
// used to put the printer's default page in its place (Letter, 612 x 792
// points), which cut the 302 mm roll after its range.
TEST_P(PrintedCfeKindsRoad, ThePreviewsPrintKeepsThePageItsDrawingWasMadeFor) {
  const fs::path conf = demo_->dir() / "nax-print-screen.conf";
  std::ofstream(conf) << "print.printer = pantalla\n";
  print::PrintSettings::setPath(conf.string());
  struct Case {
    const char* kind;
    std::string type;
    bool roll;
    std::function<void(const std::string&, int)> print;
  };
  const Case cases[] = {
      {"the roll", "FCKVDA", true,
       [](const std::string& type, int number) {
         std::string mode;
         printing::screens::PkImprTicket(type, number, mode, "", "");
       }},
      {"an A4 copy", "FCCRFA", false,
       [](const std::string& type, int number) { printing::screens::RImpCFE(type, number, 1, "SCR"); }},
  };
  for (const Case& k : cases) {
    const int number = firstSigned(k.type, "1 = 1");
    SCOPED_TRACE(std::string(k.kind) + ": " + k.type + " " + std::to_string(number));
    const Cfe cfe = readCfe(signedXml(k.type, number));
    // The page the printer's own path gives it.
    printing::testing::MmBox own;
    {
      print::testing::TestCapture capture;
      k.print(k.type, number);
      ASSERT_EQ(capture->documents().size(), 1u);
      own = printing::testing::pdfWords(capture->documents().back().pdf).pages.at(0);
    }
    EXPECT_NEAR(own.width(), k.roll ? 80 : 210, 0.5);
    if (!k.roll) {
      EXPECT_NEAR(own.height(), 297, 0.5);
    }
    const std::string pdf = printedFromThePreview([&] { k.print(k.type, number); },
                                                  (demo_->dir() / (k.type + "-preview.pdf")).string());
    const printing::testing::PdfWords words = printing::testing::pdfWords(pdf);
    ASSERT_EQ(words.pages.size(), 1u);
    EXPECT_NEAR(words.pages[0].width(), own.width(), 0.5) << "the page's width";
    EXPECT_NEAR(words.pages[0].height(), own.height(), 0.5) << "the page's length";
    expectThePageTheFormatAsks(pdf, cfe, k.roll, demo_->dir().string());
  }
  print::PrintSettings::setPath("nax-print.conf");
}

// A roll prints only what stands: a ticket whose sale is not there is
// refused with a box naming its document and nothing printed (it printed
// zeros: "CAE 0", "Rango 0 - 0", "00/00/0000" and a QR of 0.00); a sale
// whose document holds no signed CFE prints its own values and, of the
// fiscal foot, only what it has: no QR or security code without its
// digest, no CAE, range or expiry where its range lookup finds none.
TEST_P(PrintedCfeKindsRoad, ATicketPrintsOnlyWhatItsSaleHas) {
  // The demo's unsigned e-Ticket has no sale under its key.
  messages().clear();
  {
    print::testing::TestCapture capture;
    std::string mode;
    printing::screens::PkImprTicket("FCKVDA", 500002, mode, "", "");
    EXPECT_TRUE(capture->documents().empty());
    EXPECT_EQ(messages().texts("exclaim"),
              std::vector<std::string>{"No se encontró la Venta del Comprobante FCKVDA 500002: el Ticket no se imprimió"});
  }
  // The signed one as its sale stood before the emission.
  const int number = 500001;
  auto& total = db().stmt("T:total", "SELECT DocuTotal FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
  ASSERT_EQ(total.exec("FCKVDA", number), db::kOk);
  const Decimal own = total.d(0);
  total.close();
  db().stmt("T:unsign", "UPDATE DOCUME SET DocuXML = '', DocuDigest = '' WHERE DocuTip = ? AND DocuNro = ?")
      .exec("FCKVDA", number);
  db().stmt("T:undigest", "UPDATE KVENTA SET KvenDigest = '' WHERE kventip = ? AND kvennro = ?").exec("FCKVDA", number);
  ASSERT_EQ(db().commit(), db::kOk);
  struct Case {
    const char* sale;
    int branch;  // the sale's branch: 1 holds the range of its number, 7 none
    bool cae;
  };
  for (const Case& c : {Case{"its range found", 1, true}, Case{"no range for its branch", 7, false}}) {
    SCOPED_TRACE(c.sale);
    db().stmt("T:branch", "UPDATE KVENTA SET kvensucu = ? WHERE kventip = ? AND kvennro = ?")
        .exec(c.branch, "FCKVDA", number);
    ASSERT_EQ(db().commit(), db::kOk);
    print::testing::TestCapture capture;
    std::string mode;
    printing::screens::PkImprTicket("FCKVDA", number, mode, "", "");
    ASSERT_EQ(capture->documents().size(), 1u);
    const std::string pdf = capture->documents().back().pdf;
    const std::string text = printing::testing::pdfText(pdf);
    SCOPED_TRACE(text);
    EXPECT_TRUE(aLineHolds(text, {fig(own)}, "Total a pagar"));
    EXPECT_EQ(text.find("Monto Total"), std::string::npos);
    EXPECT_EQ(printing::testing::pageQr(pdf, 1, demo_->dir().string()), "");
    EXPECT_EQ(text.find("Código de Seguridad"), std::string::npos);
    EXPECT_EQ(text.find("00/00/0000"), std::string::npos);
    EXPECT_FALSE(aLineHolds(text, {"0"}, "Rango"));
    EXPECT_FALSE(aLineHolds(text, {"0"}, "CAE"));
    EXPECT_EQ(text.find("Fecha de Vencimiento") != std::string::npos, c.cae);
    EXPECT_EQ(aLineHolds(text, {"500001", "-", "510000"}, "Rango"), c.cae);
    EXPECT_TRUE(print::testing::layoutHolds(capture->documents().back()));
  }
}

NAX_DB_TEST_SUITE(PrintedCfeKindsRoad);

}  // namespace
}  // namespace nax::program
