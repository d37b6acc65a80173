// The printed purchase document: one print run of one or more copies
// ("vías"), each beginning on a page of its own, its blocks never split
// over two pages. The printout goes to A4 (printer, file or preview); the
// rendering for the supplier's mail draws the same content on US Letter
// straight to a PDF, with the few differences its profile carries. Both only
// read: they write nothing and commit nothing.
#pragma once

#include <memory>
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

// The run on a document: the run values, the copies rule, the copies.
// True when it was cancelled (Esc, or the preview closed). A type without
// copies for the code tells "No hay Vías definidas para Modo ...", or,
// given `noCopies`, hands that text back there for its caller to show.
bool drawPurchaseRun(print::Document& doc, const std::string& type, int number, int supplier, int controlCode,
                     int withoutAmounts, const std::string& marginDetail, const PrintProfile& profile,
                     std::string* noCopies = nullptr);

// The printout of PCImpDoc drawn now and sent later. A confirmation draws
// it where its order puts it, from the document as its run holds it, and
// sends it once its run is stored or given back: opening the printer (and
// telling that it cannot be), the "No hay Vías" box, the preview and the
// printer-not-ready question all wait for the person, and no other
// station may wait on the run's rows meanwhile.
class DrawnPrintout {
 public:
  DrawnPrintout(const std::string& type, int number, int supplier, int controlCode, int withoutAmounts,
                const std::string& marginDetail, const std::string& mode);
  ~DrawnPrintout();
  DrawnPrintout(DrawnPrintout&&) noexcept;
  DrawnPrintout& operator=(DrawnPrintout&&) noexcept;
  // Opens the output and sends the pages; an output that cannot be opened
  // is told and nothing goes out, the "No hay Vías" box neither. Once.
  void send();

 private:
  std::unique_ptr<print::Document> doc_;
  std::string noCopies_;
};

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
