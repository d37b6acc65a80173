// The world the printout tests print from: the company with its places, the
// VAT rates, the national currency, a customer with a sub-client, products
// with their unit, the sales types and a CAE range; and the tools that read
// a printout back from its PDF (pdftotext -layout, and zbarimg over the page
// rasterised by pdftoppm for the QR code), its reads run without a cancel
// and the texts the PDF must hold.
#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/testing/db_fixture.h"
#include "printing/national_cfe.h"

namespace nax::printing::testing {

inline const char* const kDigest = "Xk9fQ2hH7pLmN3vB5sTq1wYz0aRc=";

class PrintTest : public nax::testing::DbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void world();
  void product(int code, const std::string& name, const std::string& alt);
  // A signed document of the type; DocuTotal 1220.50, signed 03/03/24.
  void document(const std::string& tip, int nro, const Decimal& dto1 = 0, const Decimal& dto2 = 0, int subClient = 0);
  void line(const std::string& tip, int nro, int lin, int prod, const Decimal& qty, const Decimal& price,
            const Decimal& net, const Decimal& iva);
  void text(const std::string& tip, int nro, int lin, int t, const std::string& s);
  // The e-Ticket of the examples: three lines (basic, minimum, exempt), the
  // exempt one with a bold and a plain text.
  void eTicket(const std::string& tip, int nro, const Decimal& dto1 = 0, const Decimal& dto2 = 0, int subClient = 0);

  std::filesystem::path folder_;
};

std::string runTool(const QString& tool, const QStringList& args);

std::string pdfText(const std::string& pdf);

// A printed figure without the blanks of its picture.
std::string trimmed(const std::string& s);

// The text with every run of blanks made one: pdftotext keeps columns,
// not the exact count of blanks between them.
std::string collapsed(const std::string& text);

// The QR codes of one page (from 1), as zbarimg reads them from the page
// rasterised at 300 dpi: one text a line.
std::string pageQr(const std::string& pdf, int page, const std::string& folder);

// The QR symbol of one page as printed, measured on the page rasterised at
// 300 dpi: the side of its modules (the dark square, from finder pattern
// to finder pattern) and the white around it up to the nearest ink, both
// in mm; 0 when no symbol was found.
struct QrMeasure {
  double sideMm = 0, marginMm = 0;
};
QrMeasure pageQrMeasure(const std::string& pdf, int page, const std::string& folder);

// The words of a PDF as pdftotext -bbox places them, and its pages' sizes,
// in mm from each page's top left corner; and the runs of text of one font
// as pdftohtml -xml reads them, with the font's size in points.
struct MmBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool holds(const MmBox& b) const { return left < b.left && top < b.top && b.right < right && b.bottom < bottom; }
};
struct PdfWord {
  int page = 0;  // from 1
  MmBox box;
  std::string text;
};
struct PdfWords {
  std::vector<MmBox> pages;  // each page's own box, from its corner
  std::vector<PdfWord> words;
};
PdfWords pdfWords(const std::string& pdf);
struct PdfRun {
  int page = 0;
  std::string text;
  double points = 0;
};
std::vector<PdfRun> pdfRuns(const std::string& pdf);

// The drawn frame around `inner` on a page (from 1), as the page rasterised
// at 300 dpi shows it: the first ink left and right of the box's middle
// row, each a side whose line runs past the box above and below, joined by
// the top and bottom rows where the sides end. Nothing when no frame
// closes round it.
std::optional<MmBox> frameAround(const std::string& pdf, int page, const MmBox& inner, const std::string& folder);

// What a printout's read computes for a document, with a cancel nobody
// presses.
template <class Printout>
Printout readUncancelled(void (*read)(const std::string&, int, Printout&, PrintCancel&), const std::string& tip,
                         int nro) {
  PrintCancel cancel;
  Printout p;
  read(tip, nro, p, cancel);
  return p;
}

// Every one of `wanted` stands in the text read back from a printout.
inline void expectTexts(const std::string& text, std::initializer_list<const char*> wanted) {
  for (const char* s : wanted) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
}

}  // namespace nax::printing::testing
