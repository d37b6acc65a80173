// The printed purchase document: one print run of one or more copies
// ("vías"), each beginning on a page of its own, its blocks never split
// over two pages. The printout goes to A4 (printer, file or preview); the
// rendering for the supplier's mail draws the same content on US Letter
// straight to a PDF, with the few differences its profile carries. Both only
// read: they write nothing and commit nothing.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::print {
class Document;
}

namespace nax::purchases::output::screens {

// What sets the rendering apart from the printout.
struct PrintProfile {
  std::string object = "PCImpDoc";  // the statements' object name
  bool rendering = false;           // seven headings always, the rendering's detail row, block 7 whole,
                                    // no delivery mark, no site flag, no viewer to close
};

// The run on an open document: the run values, the copies rule, the copies.
// True when it was cancelled (Esc, or the preview closed).
bool drawPurchaseRun(print::Document& doc, const std::string& type, int number, int supplier, int controlCode,
                     int withoutAmounts, const std::string& marginDetail, const PrintProfile& profile);

// The printout: control code 0 named copies (CVIAS), any other the counted
// copies of the type at the document's branch; mode "PRN" the printer,
// "FIL" a file, any other the preview.
void PCImpDoc(const std::string& type, int number, int supplier, int status, int controlCode, int withoutAmounts,
              const std::string& marginDetail, const std::string& mode);

// The rendering into the PDF file named (trimmed). `cancelled` tells the
// caller that the run was stopped by Esc and the file is not whole.
void PCImpPDF(const std::string& type, int number, int supplier, int status, int controlCode, int withoutAmounts,
              const std::string& outputFile, bool& cancelled);

// The texts of the line grid, for the printout and its tests.
std::string quantityText(const Decimal& quantity);
std::string priceText(const Decimal& price, int prefDecim);

}  // namespace nax::purchases::output::screens
