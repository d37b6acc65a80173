/*
 * Records drawing calls page by page and plays them back on a PDF file, a printer or a preview.
 * The drawing methods only append an Op to the last page in pages_; end() picks the output and
 * sends the recorded pages through renderAll and renderPage. open() checks beforehand that the
 * output can be reached, and end() calls it when the caller did not. While an OutputCapture is in
 * force, a document that ends goes to its folder as a PDF instead. Text measuring and the layout
 * checks share qfont with the painting, so that they judge the fonts that are drawn.
 */
#include "platform/print/document.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QStringList>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdio>

#include "platform/core/session.h"
#include "platform/print/print_settings.h"

namespace nax::print {

// One recorded drawing step, with box and pen in millimetres; kind decides which of the other
// fields renderPage reads.
struct Document::Op {
  enum Kind { Text, Line, Frame, Fill, Picture } kind;
  Rect box;  // Line: x,y = from, width,height = to
  std::string text;
  Font font;
  Align align = Align::Left;
  bool wrap = false;
  bool single = false;  // a text anchored at a point, not in a box
  double pen = 0.2;
  Color color;
  std::shared_ptr<QImage> picture;
  bool keepAspect = false;
};

namespace {

// Widths are measured in dots at this resolution and divided by it again to reach millimetres.
// toPdf writes at the same resolution.
constexpr double kMeasureDpi = 1200;

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The face a layout's font is drawn in: "MS Sans Serif" (and its later
// name) have Arial's widths, which the metric-compatible faces give; left to
// the system they fall to its default sans, wider by a tenth, and captions
// laid out for them run into the fields beside them.
QString face(const std::string& family) {
  if (family == "MS Sans Serif" || family == "Microsoft Sans Serif") return QStringLiteral("Arial");
  return qs(family);
}

QFont qfont(const Font& f) {
  QFont q(face(f.family));
  q.setPointSizeF(f.size);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  // The hint matters when the family is not installed: a fixed-width substitute keeps columns set
  // in Courier aligned.
  q.setStyleHint(f.family == "Courier New" || f.family == "Courier" ? QFont::TypeWriter : QFont::SansSerif);
  return q;
}

// A device of the measuring resolution: fonts measure the same before the
// output's own device exists.
const QImage& measureDevice() {
  static const QImage img = [] {
    QImage i(1, 1, QImage::Format_ARGB32);
    // Qt takes a device's resolution in dots per metre: 1200 / 25.4 * 1000 is 47244.09, which
    // rounds to 47244.
    int dpm = static_cast<int>(kMeasureDpi / kMmPerInch * 1000.0 + 0.5);
    i.setDotsPerMeterX(dpm);
    i.setDotsPerMeterY(dpm);
    return i;
  }();
  return img;
}

QString lines(const std::string& s) {
  QString t = qs(s);
  // The pair goes first: were a lone \r replaced before it, "a\r\nb" would become three lines
  // instead of two.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

QColor qcolor(Color c) { return QColor(c.r, c.g, c.b); }

std::string safeFileName(const std::string& name) {
  QString n = qs(name);
  QString out;
  // "Factura 12/A" becomes "Factura 12_A"; accented letters count as letters and stay. The
  // fallback name serves names that are empty or all blanks.
  for (QChar c : n) out += (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_'))
                               ? c
                               : QLatin1Char('_');
  out = out.trimmed();
  if (out.isEmpty()) out = QStringLiteral("documento");
  return out.toStdString();
}

// Without a session, or with one that has no messages, the text is dropped, so documents can be
// made outside a running session.
void setStatus(const std::string& text) {
  if (hasSession() && session().messages) messages().status(text);
}

// Returns the slot by reference, so that OutputCapture can both read the capture in force and
// replace it.
OutputCapture*& captureSlot() {
  static OutputCapture* c = nullptr;
  return c;
}

QPageLayout layoutFor(double w, double h) {
  // Qt names the paper by its portrait size and turns it by the orientation.
  bool landscape = w > h;
  // A page of 297 x 210 mm is given as 210 x 297 turned to landscape, and a roll 80 mm wide cut at
  // 60 mm as 60 x 80 turned the same way.
  QSizeF portrait(std::min(w, h), std::max(w, h));
  QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

// The station's printer when the settings name one it has (else the
// default), the document's name, its page and its copies.
void setUpPrinter(QPrinter& printer, const std::string& name, const PageSetup& page, double pageHeight) {
  std::string wanted = PrintSettings::load().printer();
  if (!wanted.empty() && !QPrinterInfo::printerInfo(qs(wanted)).isNull()) printer.setPrinterName(qs(wanted));
  printer.setDocName(qs(name));
  // Puts the origin at the paper's corner instead of the printable area's, as the recorded
  // positions count from the paper's edge.
  printer.setFullPage(true);
  printer.setPageLayout(layoutFor(page.width, pageHeight));
  printer.setCopyCount(std::max(1, page.copies));
}

}  // namespace

// Blanks and case do not matter: " prn " gives Printer. An empty or unknown mode falls to the
// preview, which puts nothing on paper unasked.
Output outputForMode(const std::string& mode) {
  std::string m;
  for (char c : mode)
    if (c != ' ') m.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  if (m == "PRN") return Output::Printer;
  if (m == "FIL") return Output::File;
  return Output::Preview;
}

Document::Document(std::string name, PageSetup page, Output output)
    : name_(std::move(name)), page_(page), output_(output) {}

Document::~Document() {
  // A document opened but not ended is given up without output; only its status text is left to
  // clear.
  if (open_ && !ended_) setStatus("");
}

bool Document::open() {
  if (open_) return true;
  // Settled before the capture is looked at, so a captured document too is recorded as a preview
  // when the printer is the screen.
  if (output_ == Output::Printer && PrintSettings::load().printerIsScreen()) output_ = Output::Preview;
  // Under a capture neither the printer nor the target folder is checked, since the document will
  // go to the capture's folder.
  if (OutputCapture* c = OutputCapture::current()) {
    if (c->refusing()) return false;
  } else if (output_ == Output::Printer) {
    std::string wanted = PrintSettings::load().printer();
    QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    // A named printer that is gone is no obstacle while a default one exists, because setUpPrinter
    // then leaves the default in place.
    if (all.isEmpty() ||
        (!wanted.empty() && QPrinterInfo::printerInfo(qs(wanted)).isNull() && QPrinterInfo::defaultPrinter().isNull())) {
      // The report stops without printing; the person is told why.
      if (hasSession() && session().messages)
        session().messages->exclaim("No se pudo abrir la impresora: \"" + name_ + "\" no se imprimió");
      return false;
    }
  } else if (output_ == Output::File) {
    std::string path = filePath_.empty() ? defaultFilePath() : filePath_;
    // Checks the folder and not the file, which does not have to exist yet.
    QFileInfo dir(QFileInfo(qs(path)).absolutePath());
    if (!dir.isDir() || !dir.isWritable()) return false;
  }
  open_ = true;
  if (!statusText_.empty()) setStatus(statusText_);
  return true;
}

std::vector<Document::Op>& Document::current() {
  // Drawing without a startPage() makes the first page by itself.
  if (pages_.empty()) pages_.emplace_back();
  return pages_.back();
}

// Called before anything is drawn this makes page 1, not page 2, because current() has not made a
// page yet.
void Document::startPage() { pages_.emplace_back(); }

void Document::text(double x, double y, const std::string& text, const Font& font) {
  Op op{Op::Text, {x, y, 0, 0}, text, font};
  op.single = true;
  current().push_back(std::move(op));
}

void Document::text(const Rect& box, const std::string& text, const Font& font, Align align, bool wrap) {
  Op op{Op::Text, box, text, font};
  op.align = align;
  op.wrap = wrap;
  current().push_back(std::move(op));
}

void Document::line(double x1, double y1, double x2, double y2, double penWidth, Color color) {
  Op op{Op::Line, {x1, y1, x2, y2}};
  op.pen = penWidth;
  op.color = color;
  current().push_back(std::move(op));
}

void Document::rect(const Rect& r, double penWidth, Color color) {
  Op op{Op::Frame, r};
  op.pen = penWidth;
  op.color = color;
  current().push_back(std::move(op));
}

void Document::fill(const Rect& r, Color color) {
  Op op{Op::Fill, r};
  op.color = color;
  current().push_back(std::move(op));
}

bool Document::image(const Rect& box, const std::string& file, bool keepAspect) {
  // A file that cannot be read as a picture records nothing; the caller learns it from the result.
  QImage img(qs(file));
  if (img.isNull()) return false;
  image(box, img, keepAspect);
  return true;
}

void Document::image(const Rect& box, const QImage& picture, bool keepAspect) {
  Op op{Op::Picture, box};
  // The Op holds its own QImage, so the caller may change or drop the picture before end() paints
  // it.
  op.picture = std::make_shared<QImage>(picture);
  op.keepAspect = keepAspect;
  current().push_back(std::move(op));
}

// The width in millimetres of the widest line, the text being split at its line breaks: 600 dots
// at 1200 dpi are 12.7 mm.
double Document::textWidth(const std::string& text, const Font& font) const {
  QFontMetricsF fm(qfont(font), &measureDevice());
  double widest = 0;
  for (const QString& l : lines(text).split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(l));
  return widest / kMeasureDpi * kMmPerInch;
}

double Document::lineHeight(const Font& font) const {
  QFontMetricsF fm(qfont(font), &measureDevice());
  return fm.height() / kMeasureDpi * kMmPerInch;
}

std::vector<Document::DrawnText> Document::texts() const {
  std::vector<DrawnText> out;
  for (size_t p = 0; p < pages_.size(); ++p)
    for (const Op& op : pages_[p])
      if (op.kind == Op::Text)
        out.push_back({static_cast<int>(p) + 1, op.box, op.text, op.align, op.font, op.wrap, op.single});
  return out;
}

// Gives a fixed page its own height. A roll gets the lowest drawn edge, taken over all its pages
// since they share one layout, plus 10 mm; with nothing drawn it is 20 + 10 = 30 mm long.
double Document::pageHeightForOutput() const {
  if (!page_.roll) return page_.height;
  // A roll is cut below the lowest thing drawn on the page.
  double bottom = 20;
  for (const auto& page : pages_)
    for (const Op& op : page) {
      // A line's box holds its two end points, so the lower end is the larger of y and height;
      // adding them would be wrong here.
      double b = op.kind == Op::Line ? std::max(op.box.y, op.box.height) : op.box.y + op.box.height;
      if (op.kind == Op::Text) {
        // A text can reach below its box, and one anchored at a point has a box of height 0. Three
        // lines of 4 mm starting at y = 100 reach 112.
        int n = static_cast<int>(lines(op.text).count(QLatin1Char('\n'))) + 1;
        b = std::max(b, op.box.y + n * lineHeight(op.font));
      }
      bottom = std::max(bottom, b);
    }
  return bottom + 10;
}

void Document::renderPage(QPainter& p, int index, double dpi) const {
  // An index outside the pages paints nothing, which renderAll relies on for a document without
  // pages.
  if (index < 0 || index >= pageCount()) return;
  const double k = dpi / kMmPerInch;
  auto px = [k](double mm) { return mm * k; };
  auto box = [&](const Rect& r) { return QRectF(px(r.x), px(r.y), px(r.width), px(r.height)); };
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  for (const Op& op : pages_[static_cast<size_t>(index)]) {
    switch (op.kind) {
      case Op::Text: {
        QFont f = qfont(op.font);
        p.setFont(f);
        p.setPen(qcolor(op.color));
        // TextDontClip lets a text longer than its box run on past the edge instead of being cut
        // off.
        int flags = Qt::AlignTop | Qt::TextDontClip;
        if (op.single) {
          // The box of 10000 mm a side only gives the anchor point a rectangle to start from;
          // without TextWordWrap the lines break where the text does.
          p.drawText(QRectF(px(op.box.x), px(op.box.y), px(10000), px(10000)), flags | Qt::AlignLeft, lines(op.text));
          break;
        }
        flags |= op.align == Align::Center ? Qt::AlignHCenter : (op.align == Align::Right ? Qt::AlignRight : Qt::AlignLeft);
        if (op.wrap) flags |= Qt::TextWordWrap;
        p.drawText(box(op.box), flags, lines(op.text));
        break;
      }
      case Op::Line: {
        QPen pen(qcolor(op.color));
        pen.setWidthF(px(op.pen));
        p.setPen(pen);
        p.drawLine(QPointF(px(op.box.x), px(op.box.y)), QPointF(px(op.box.width), px(op.box.height)));
        break;
      }
      case Op::Frame: {
        QPen pen(qcolor(op.color));
        pen.setWidthF(px(op.pen));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(box(op.box));
        break;
      }
      case Op::Fill:
        p.fillRect(box(op.box), qcolor(op.color));
        break;
      case Op::Picture: {
        QRectF target = box(op.box);
        if (op.keepAspect) {
          // A picture of 200 x 100 dots in a box of 50 x 50 mm comes out 50 x 25 mm, with 12.5 mm
          // left free above and below.
          QSizeF s = QSizeF(op.picture->size()).scaled(target.size(), Qt::KeepAspectRatio);
          QRectF r(QPointF(0, 0), s);
          r.moveCenter(target.center());
          target = r;
        }
        p.drawImage(target, *op.picture);
        break;
      }
    }
  }
  p.restore();
}

bool Document::renderAll(QPagedPaintDevice& device) const {
  QPainter p;
  if (!p.begin(&device)) return false;
  double dpi = device.logicalDpiX();
  // A document without pages still puts out one blank page; take() counts it the same way.
  int n = std::max(1, pageCount());
  for (int i = 0; i < n; ++i) {
    // Beginning the painter already opens the first page, so a new one is asked for from the
    // second on.
    if (i > 0) device.newPage();
    renderPage(p, i, dpi);
  }
  return p.end();
}

std::string Document::defaultFilePath() const {
  std::string folder = PrintSettings::load().folder();
  // Without a folder in the settings the file goes to the program's current folder.
  if (folder.empty()) folder = ".";
  return folder + "/" + safeFileName(name_) + ".pdf";
}

bool Document::toPdf(const std::string& path) const {
  QPdfWriter w(qs(path));
  w.setResolution(static_cast<int>(kMeasureDpi));
  w.setTitle(qs(name_));
  w.setCreator(QStringLiteral("Nax"));
  w.setPageLayout(layoutFor(page_.width, pageHeightForOutput()));
  return renderAll(w);
}

bool Document::toPrinter() const {
  QPrinter printer(QPrinter::HighResolution);
  setUpPrinter(printer, name_, page_, pageHeightForOutput());
  printer.setColorMode(page_.color ? QPrinter::Color : QPrinter::GrayScale);
  printer.setDuplex(page_.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
  // Each failed attempt asks the person; a yes sends the whole document again from its first page.
  // With nobody to ask, the first failure is final.
  while (!renderAll(printer)) {
    if (!hasSession() || !session().messages || !messages().printerNotReady("La impresora no está lista"))
      return false;
  }
  return true;
}

namespace {

// Nine tenths of the screen each way, centred.
QRect previewGeometry(const QRect& available) {
  const int width = available.width() * 9 / 10;
  const int height = available.height() * 9 / 10;
  return {available.x() + (available.width() - width) / 2, available.y() + (available.height() - height) / 2, width,
          height};
}

}  // namespace

bool Document::toPreview() const {
  QPrinter printer(QPrinter::HighResolution);
  const double height = pageHeightForOutput();
  setUpPrinter(printer, name_, page_, height);
  // A modal window goes first as the parent, so that the preview opens over the form the person is
  // working in.
  QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  QPrintPreviewDialog dlg(&printer, parent);
  dlg.setWindowTitle(qs(name_));
  // Every page goes out as it was drawn, on the page it was drawn for: the
  // print dialog the preview opens sets the printer's default paper (a
  // Letter page cuts a roll off at 279 mm and shifts an A4 page), and the
  // preview's own orientation buttons turn it; the document's size and
  // orientation are put back before each painting, shown or printed.
  const QPageLayout own = layoutFor(page_.width, height);
  QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [this, own](QPrinter* pr) {
    pr->setPageLayout(own);
    renderAll(*pr);
  });
  // Maximised where the window manager does it; where it does not (a
  // station without one, a dialog over a frameless full-screen form), the
  // window still opens over most of the screen rather than at the few
  // lines its toolbar asks for.
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) dlg.setGeometry(previewGeometry(screen->availableGeometry()));
  dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
  // The page fitted to the window's width: readable at once, the rest of
  // the page a scroll away.
  if (auto* view = dlg.findChild<QPrintPreviewWidget*>()) view->fitToWidth();
  // Returns when the person closes the preview, and the painting callback uses `this` until then.
  // The result is true whether or not anything was printed from it.
  dlg.exec();
  return true;
}

bool Document::end() {
  // A document goes out once; a second call returns false and does nothing.
  if (ended_) return false;
  if (!open_ && !open()) return false;
  // Set before the output runs: the preview runs an event loop, and an end() called from inside it
  // has to return at once.
  ended_ = true;
  bool done = false;
  if (!cancelled_) {
    // A preview stays up as long as the person reads it: never while the
    // connection holds work other stations wait on (captured or not).
    if (output_ == Output::Preview) checkNothingPending("preview: " + name_);
    if (OutputCapture* c = OutputCapture::current()) {
      // take() enters the document in the capture's list before the PDF is written, so it is
      // listed even when the writing fails.
      done = toPdf(c->take(*this));
    } else {
      switch (output_) {
        case Output::File: {
          std::string path = filePath_.empty() ? defaultFilePath() : filePath_;
          done = toPdf(path);
          // Set on success alone, and not for captured, printed or previewed documents.
          if (done) writtenPath_ = path;
          break;
        }
        case Output::Printer: done = toPrinter(); break;
        case Output::Preview: done = toPreview(); break;
      }
    }
  }
  open_ = false;
  if (!statusText_.empty()) setStatus("");
  return done;
}

// Remembers the capture in force so that the destructor can put it back. Nested captures must
// therefore end in the reverse order of their making.
OutputCapture::OutputCapture(const std::string& folder) : folder_(folder), previous_(captureSlot()) {
  QDir().mkpath(qs(folder));
  captureSlot() = this;
}

OutputCapture::~OutputCapture() { captureSlot() = previous_; }

OutputCapture* OutputCapture::current() { return captureSlot(); }

std::string OutputCapture::take(const Document& d) {
  // The running number keeps documents of the same name apart: a second "Factura" becomes
  // "2_Factura.pdf". It is taken before the entry is added, hence the + 1.
  std::string path = folder_ + "/" + std::to_string(entries_.size() + 1) + "_" + safeFileName(d.name()) + ".pdf";
  entries_.push_back({d.name(), d.output(), path, std::max(1, d.pageCount()), d.texts(), d.pageSetup()});
  return path;
}

// The rectangles, in millimetres, that a text's letters cover: one for a wrapped text as a whole,
// otherwise one for each row that is not blank.
std::vector<Rect> inkBoxes(const Document::DrawnText& t) {
  const QFontMetricsF fm(qfont(t.font), &measureDevice());
  const double mm = kMmPerInch / kMeasureDpi;
  std::vector<Rect> out;
  if (t.wrap && !t.single) {
    // Laid out in the box as the page draws it.
    const int flags = Qt::AlignTop | Qt::TextWordWrap |
                      (t.align == Align::Center ? Qt::AlignHCenter : t.align == Align::Right ? Qt::AlignRight : Qt::AlignLeft);
    const QString text = lines(t.text).trimmed();
    if (text.isEmpty()) return out;
    // The box's width goes in as dots of the measuring device, and the height of 1e7 leaves the
    // text room for all its rows. The result is turned back into millimetres and moved to the
    // box's corner.
    const QRectF r = fm.boundingRect(QRectF(0, 0, t.box.width / mm, 1e7), flags, text);
    out.push_back({t.box.x + r.x() * mm, t.box.y + r.y() * mm, r.width() * mm, r.height() * mm});
    return out;
  }
  const QStringList rows = lines(t.text).split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QString& row = rows[i];
    qsizetype first = 0, last = row.size();
    while (first < last && row[first].isSpace()) ++first;
    while (last > first && row[last - 1].isSpace()) --last;
    // A blank row has no ink but keeps its place, as the rows below are positioned by i.
    if (first == last) continue;
    // The full row, blanks included, sets the alignment, and only the part between them counts as
    // ink. Right-aligned in a box from 10 to 50 mm, a row 8 mm wide with 2 mm of leading blanks
    // starts at 42, and its ink runs from 44 to 50.
    const double full = fm.horizontalAdvance(row) * mm;
    double origin = t.box.x;
    if (!t.single && t.align == Align::Right) origin = t.box.x + t.box.width - full;
    if (!t.single && t.align == Align::Center) origin = t.box.x + (t.box.width - full) / 2;
    const double from = origin + fm.horizontalAdvance(row.left(first)) * mm;
    const double to = origin + fm.horizontalAdvance(row.left(last)) * mm;
    out.push_back({from, t.box.y + static_cast<double>(i) * fm.lineSpacing() * mm, to - from, fm.height() * mm});
  }
  return out;
}

namespace {

// The text and where its ink lies: "Total" (ink 20.0-31.5 x 40.0-44.1).
std::string described(const Document::DrawnText& t, const std::vector<Rect>& ink) {
  // Starts inside out so that the first rectangle sets all four edges. Both uses in layoutFaults
  // pass a text with at least one rectangle.
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  for (const Rect& r : ink) {
    left = std::min(left, r.x), right = std::max(right, r.x + r.width);
    top = std::min(top, r.y), bottom = std::max(bottom, r.y + r.height);
  }
  char at[80];
  std::snprintf(at, sizeof at, " (ink %.1f-%.1f x %.1f-%.1f)", left, right, top, bottom);
  std::string text = t.text;
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return "\"" + text + "\"" + at;
}

}  // namespace

std::vector<std::string> layoutFaults(const std::vector<Document::DrawnText>& texts, const PageSetup& page,
                                      double tolerance) {
  std::vector<std::vector<Rect>> ink;
  ink.reserve(texts.size());
  // Measured once up front, because a text's ink is compared again with that of the later texts on
  // its page.
  for (const Document::DrawnText& t : texts) ink.push_back(inkBoxes(t));
  std::vector<std::string> faults;
  auto where = [](const Document::DrawnText& t) { return "page " + std::to_string(t.page) + ": "; };
  for (size_t i = 0; i < texts.size(); ++i) {
    for (const Rect& r : ink[i]) {
      // A roll has no lower edge to leave, as it is cut to what was drawn.
      const bool out = r.x < -tolerance || r.y < -tolerance || r.x + r.width > page.width + tolerance ||
                       (!page.roll && r.y + r.height > page.height + tolerance);
      if (out) {
        faults.push_back(where(texts[i]) + described(texts[i], ink[i]) + " leaves the page");
        // One report for a text is enough, even when several of its rows leave the page.
        break;
      }
    }
    // Starting after i reports a pair once and keeps a text from being compared with itself.
    for (size_t j = i + 1; j < texts.size(); ++j) {
      if (texts[j].page != texts[i].page) continue;
      bool meet = false;
      // Two texts meet when their ink overlaps by more than the tolerance both across and down.
      // Ink from 10 to 30 and from 28 to 50 overlaps by 30 - 28 = 2 mm across; ink that merely
      // touches gives 0, and ink that lies apart a negative number.
      for (const Rect& a : ink[i])
        for (const Rect& b : ink[j])
          meet = meet || (std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > tolerance &&
                          std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > tolerance);
      if (meet)
        faults.push_back(where(texts[i]) + described(texts[i], ink[i]) + " runs into " + described(texts[j], ink[j]));
    }
  }
  return faults;
}

std::string textDump(const std::vector<Document::DrawnText>& texts) {
  std::string out;
  char place[64];
  for (const Document::DrawnText& t : texts) {
    const char align = t.align == Align::Right ? 'R' : (t.align == Align::Center ? 'C' : 'L');
    std::snprintf(place, sizeof place, "%d  %.1f  %.1f  %.1f  %c  ", t.page, t.box.x, t.box.y, t.box.width, align);
    out += place;
    for (char c : t.text) {
      if (c == '\r') continue;
      if (c == '\n')
        out += "\\n";
      else
        out += c;
    }
    out += '\n';
  }
  return out;
}

}  // namespace nax::print
