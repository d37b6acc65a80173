// The page-drawing print engine. A report opens a Document for an output
// (the preview window, the printer or a PDF file), draws texts, lines,
// rectangles and pictures on its pages in millimetres (units.h), and ends it:
// only then the pages go out, so a report that is cancelled half-way sends
// nothing. While a document is open the status line shows "Imprimiendo...".
//
//   print::Document doc("Retención Prevista", print::PageSetup::a4(), print::outputForMode(mode));
//   if (!doc.open()) return;              // no printer: the report ends
//   doc.text({20, 20, 170, 8}, "Retención Prevista", {"Arial", 14, true}, print::Align::Center);
//   doc.line(20, 30, 190, 30);
//   doc.end();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/print/units.h"

class QImage;
class QPainter;
class QPagedPaintDevice;

namespace nax::print {

enum class Output {
  Preview,  // the preview window over most of the screen, maximised, the page fitted to its
            // width; the call returns when it closes
  Printer,  // the station's printer (nax-print.conf), or the system's default
  File,     // a PDF file: the path given, or <print.folder>/<document name>.pdf
};
// The output of a report's mode argument: "PRN" the printer, "FIL" a file,
// any other the preview.
Output outputForMode(const std::string& mode);

struct PageSetup {
  double width = 210;   // mm, as drawn: a landscape page is wider than high
  double height = 297;  // mm
  bool roll = false;    // a paper roll: the page is as long as what is drawn on it
  int copies = 1;
  bool color = true;
  bool duplex = false;

  static PageSetup a4() { return {}; }
  static PageSetup a4Landscape() { return {297, 210}; }
  static PageSetup mm(double width, double height) { return {width, height}; }
  // A page given as its length and width in twips (A4: 16838 and 11906).
  static PageSetup fromTwips(double length, double width) { return {twips(width), twips(length)}; }
  // A roll of this width (80 mm tickets).
  static PageSetup rollOf(double width = 80) {
    PageSetup p{width, 0};
    p.roll = true;
    return p;
  }
};

struct Font {
  std::string family = "Arial";
  double size = 10;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

enum class Align { Left, Center, Right };

struct Color {
  int r = 0, g = 0, b = 0;
};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kLightGray{192, 192, 192};

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;  // mm
};

class Document {
 public:
  explicit Document(std::string name, PageSetup page = PageSetup::a4(), Output output = Output::Preview);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const std::string& name() const { return name_; }
  void setName(const std::string& name) { name_ = name; }
  Output output() const { return output_; }
  void setOutput(Output o) { output_ = o; }
  // The PDF written for Output::File; by default <print.folder>/<name>.pdf.
  void setFilePath(const std::string& path) { filePath_ = path; }
  // The status line while the document is open; "" shows nothing.
  void setStatusText(const std::string& text) { statusText_ = text; }

  // Makes sure the output can be had (a printer exists, the file's folder can
  // be written) and shows the status text; false when it cannot (a
  // printer that cannot be opened is told to the person): the report then
  // ends.
  bool open();
  bool isOpen() const { return open_; }
  // False once the document was cancelled or ended: a report stops reading.
  bool alive() const { return open_ && !cancelled_; }
  // Stops the document: end() sends nothing.
  void cancel() { cancelled_ = true; }
  bool cancelled() const { return cancelled_; }

  // The page in millimetres; a roll answers its width and a length no
  // report fills.
  double width() const { return page_.width; }
  double height() const { return page_.roll ? 10000.0 : page_.height; }
  const PageSetup& pageSetup() const { return page_; }

  // Starts a new page (the first drawing starts page 1 by itself).
  void startPage();
  void endPage() {}
  int pageCount() const { return static_cast<int>(pages_.size()); }

  // A text whose box starts at (x, y); lines split at "\r\n" or "\n".
  void text(double x, double y, const std::string& text, const Font& font = {});
  // A text in a box, aligned left, centred or right, from the box's top;
  // with `wrap`, long lines break between words. Text wider than its box
  // runs past it.
  void text(const Rect& box, const std::string& text, const Font& font = {}, Align align = Align::Left,
            bool wrap = false);
  void line(double x1, double y1, double x2, double y2, double penWidth = 0.2, Color color = kBlack);
  // A framed rectangle.
  void rect(const Rect& r, double penWidth = 0.2, Color color = kBlack);
  // A filled rectangle without frame.
  void fill(const Rect& r, Color color = kLightGray);
  // A picture file (PNG, BMP, JPEG, GIF) scaled into the box; false, and
  // nothing drawn, when the file cannot be read.
  bool image(const Rect& box, const std::string& file, bool keepAspect = false);
  void image(const Rect& box, const QImage& picture, bool keepAspect = false);

  // Measures of a text in a font, in millimetres.
  double textWidth(const std::string& text, const Font& font) const;
  double lineHeight(const Font& font) const;

  // Sends the pages to the output: prints them, writes the file or shows the
  // preview (and returns when it closes). False when nothing went out (the
  // document was cancelled or the printer refused and the user gave up).
  bool end();
  // The file written by Output::File.
  const std::string& writtenPath() const { return writtenPath_; }

  // What was drawn, for tests and captures: the texts with their page
  // (from 1) and box.
  struct DrawnText {
    int page;
    Rect box;
    std::string text;
    Align align = Align::Left;
    Font font;
    bool wrap = false;
    bool single = false;  // anchored at the box's corner, not laid out in the box
  };
  std::vector<DrawnText> texts() const;

  // Draws page `index` (from 0) on a painter over a device of `dpi` dots per
  // inch. The preview and every output use it.
  void renderPage(QPainter& painter, int index, double dpi) const;
  // Draws every page on a paged device (a QPrinter or QPdfWriter).
  bool renderAll(QPagedPaintDevice& device) const;

  struct Op;

 private:
  std::vector<Op>& current();
  bool toPdf(const std::string& path) const;
  bool toPrinter() const;
  bool toPreview() const;
  std::string defaultFilePath() const;
  double pageHeightForOutput() const;

  std::string name_;
  PageSetup page_;
  Output output_;
  std::string filePath_;
  std::string statusText_ = "Imprimiendo...";
  std::string writtenPath_;
  bool open_ = false;
  bool cancelled_ = false;
  bool ended_ = false;
  std::vector<std::vector<Op>> pages_;
};

// The texts a document drew, one line each in drawing order: the page, the
// left, top and width of the text's box in millimetres with one decimal,
// its alignment (L, C, R) and the text, its line breaks written "\n":
//   1  20.0  20.0  170.0  C  Retención Prevista
// The dump of a printout that golden files keep.
std::string textDump(const std::vector<Document::DrawnText>& texts);

// Where the ink of a drawn text lies, one rectangle per line in
// millimetres: from the line's first to its last character that is not a
// blank, as high as the font's ascent and descent. A line of blanks has
// none.
std::vector<Rect> inkBoxes(const Document::DrawnText& text);

// The texts of a printout whose ink runs into another text's or past the
// edge of its page, one description each. Contact of up to `tolerance` mm
// either way does not count. A roll has no bottom edge.
std::vector<std::string> layoutFaults(const std::vector<Document::DrawnText>& texts, const PageSetup& page,
                                      double tolerance = 0.2);

// While one exists, every document that ends is written as a PDF into a
// folder instead of going to its output, and listed: for tests of reports
// and for stations that print to files.
class OutputCapture {
 public:
  struct Entry {
    std::string name;
    Output output;
    std::string pdf;
    int pages;
    std::vector<Document::DrawnText> texts;  // what the document drew, for its text dump
    PageSetup page;
  };
  explicit OutputCapture(const std::string& folder);
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // Documents then fail to open, as with no printer at the station.
  void refuseOpen(bool refuse) { refuse_ = refuse; }
  const std::vector<Entry>& documents() const { return entries_; }

  static OutputCapture* current();
  // The capture's side of Document::open() and end().
  bool refusing() const { return refuse_; }
  std::string take(const Document& d);

 private:
  std::string folder_;
  bool refuse_ = false;
  std::vector<Entry> entries_;
  OutputCapture* previous_;
};

}  // namespace nax::print
