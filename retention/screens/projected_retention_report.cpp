// RRetPrev, "Retención Prevista": a member's previous budget and the
// instalments that the run of a retention date takes (and, when asked, the
// scheduled and negotiable ones of the next month end), drawn from what
// PRetPrevData computed. Each box, block head, row, total and the end line
// stays whole on one page; every page starts with the framed header.
#include <cstdio>
#include <string>

#include "common/fixed_text.h"
#include "platform/core/session.h"
#include "platform/print/document.h"
#include "retention/projected_retention.h"
#include "retention/screens/print_common.h"
#include "retention/screens/retention_screens.h"

namespace nax::retention::screens {
namespace {

// Columns across the page, in millimetres.
constexpr double kLeft = 10, kRight = 200;
// The text columns are given by their left edge, the two amount columns by their right edge:
// Importe runs from 172 - 24 = 148 to 172, right after the 10 mm of Mon, and Saldo from 174 to
// 198.
constexpr double kVT = 10, kFecha = 22, kComprobante = 38, kCuota = 72, kReferencia = 86, kMon = 138;
constexpr double kImporteEnd = 172, kSaldoEnd = 198, kAmountWidth = 24;
// Heights of what stays whole on a page, and the bottom margin of six
// text lines.
constexpr double kLine = 4.5, kBottom = 6 * kLine;
// room() is asked for these heights, and the budget box, heads, rows and totals move y_ by the
// same amounts; change both together, or a piece can run into the bottom margin.
constexpr double kBudgetBox = 24, kBlockHead = 12, kRowHeight = 9.5, kTotalHeight = 8, kNoteHeight = 6, kEnd = 10;

// Draws from top to bottom with y_ as the cursor, in millimetres. A piece asks room() for its
// height, draws at y_ and moves y_ past itself, so it need not know which page it lands on.
class Drawing {
 public:
  Drawing(print::Document& doc, const ProjectedRetention& r) : doc_(doc), r_(r) {}

  // The header has to come first because it sets y_ for what follows, and the end line last
  // because it prints the page count.
  void run() {
    header();
    budgetBox();
    for (const ProjectedBlock& b : r_.blocks) block(b);
    if (r_.cancelled) {
      room(kNoteHeight);
      doc_.text({kLeft, y_, kRight - kLeft, 5}, kCancelledMark, bold_);
      y_ += kNoteHeight;
    }
    endLine();
  }

 private:
  // Starts a new page when the piece would end lower than 27 mm above the page's bottom edge;
  // ending exactly there still fits. It checks once, so a piece taller than a page is not split.
  void room(double height) {
    if (y_ + height > doc_.height() - kBottom) header();
  }

  // The first call draws on the page the document opens with, as page_ is still 0; later calls
  // start a page. The count goes up before it is printed, so numbering begins at 1.
  void header() {
    if (page_ > 0) doc_.startPage();
    ++page_;
    doc_.rect({kLeft, 10, kRight - kLeft, 27});
    const double l1 = 12, l2 = 18, l3 = 24, l4 = 30;
    doc_.text({12, l1, 110, 5}, r_.company, bold_);
    doc_.text({122, l1, 12, 5}, "Fecha:", bold_);
    doc_.text({134, l1, 16, 5}, r_.started.date.dmy2(), plain_);
    doc_.text({151, l1, 10, 5}, "Hora:", bold_);
    doc_.text({161, l1, 16, 5}, r_.started.hms(), plain_);
    doc_.text({178, l1, 13, 5}, "Página:", bold_);
    doc_.text({186, l1, 12, 5}, std::to_string(page_), plain_, print::Align::Right);
    doc_.text({12, l2, 14, 5}, "Cuenta", bold_);
    doc_.text({26, l2, 16, 5}, Decimal(r_.account).formatted(0), plain_, print::Align::Right);
    doc_.text({46, l2, 100, 5}, r_.name, plain_);
    doc_.text({150, l2, 48, 5}, "# " + r_.collectionNumber.str(0), plain_);
    doc_.text({12, l3, 22, 5}, "Presupuesto", bold_);
    doc_.text({35, l3, 40, 5}, r_.budgetMonth, plain_);
    doc_.text({80, l3, 22, 5}, "Habilitación", bold_);
    doc_.text({103, l3, 13, 5}, std::to_string(r_.habilitation), plain_, print::Align::Right);
    doc_.text({118, l3, 80, 5}, r_.habilitationText, plain_);
    doc_.text({12, l4, 28, 5}, "Crédito Mensual", bold_);
    doc_.text({40, l4, 26, 5}, amountText(r_.monthlyCredit), plain_, print::Align::Right);
    doc_.text({80, l4, 36, 5}, "Status de la Cuenta", bold_);
    doc_.text({118, l4, 80, 5}, r_.statusText, plain_);
    y_ = 41;
  }

  void budgetBox() {
    room(kBudgetBox);
    doc_.rect({kLeft, y_, 95, 6});
    doc_.text({12, y_ + 1, 90, 5}, "Presupuesto Anterior (" + r_.previousBudgetMonth + ")", bold_);
    y_ += 8;
    doc_.text({12, y_, 22, 5}, "Solicitado", bold_);
    doc_.text({34, y_, 26, 5}, amountText(r_.requested), plain_, print::Align::Right);
    doc_.text({70, y_, 22, 5}, "Retenido", bold_);
    doc_.text({92, y_, 26, 5}, amountText(r_.retained), plain_, print::Align::Right);
    y_ += 6;
    doc_.text({12, y_, 22, 5}, "Pendiente", bold_);
    doc_.text({34, y_, 26, 5}, amountText(r_.pending), plain_, print::Align::Right);
    char hm[16];
    std::snprintf(hm, sizeof hm, "%02d:%02d", r_.started.hour, r_.started.minute);
    doc_.text({70, y_, 80, 5}, "Crédito Disponible a " + r_.started.date.dmy2() + " " + hm, bold_);
    doc_.text({150, y_, 26, 5}, amountText(r_.creditAvailable), plain_, print::Align::Right);
    // Steps of 8 and 6 are already taken, so this adds the remaining 10 of the 24 reserved.
    y_ += kBudgetBox - 14;
  }

  void block(const ProjectedBlock& b) {
    // Without column heads the block reserves 12 / 2 + 6 = 12, enough for the 5.5 of the title and
    // the 6 of the note, so no page break parts them.
    room(b.heads ? kBlockHead : kBlockHead / 2 + kNoteHeight);
    doc_.text({kLeft, y_, kRight - kLeft, 5}, b.title, bold_);
    y_ += 5.5;
    if (b.heads) {
      doc_.text({kVT, y_, 12, 5}, "VT", bold_);
      doc_.text({kFecha, y_, 16, 5}, "Fecha", bold_);
      doc_.text({kComprobante, y_, 30, 5}, "Comprobante", bold_);
      doc_.text({kCuota, y_, 12, 5}, "Cuota", bold_);
      doc_.text({kReferencia, y_, 40, 5}, "Referencia", bold_);
      doc_.text({kMon, y_, 10, 5}, "Mon", bold_);
      doc_.text({kImporteEnd - kAmountWidth, y_, kAmountWidth, 5}, "Importe", bold_, print::Align::Right);
      doc_.text({kSaldoEnd - kAmountWidth, y_, kAmountWidth, 5}, "Saldo", bold_, print::Align::Right);
      doc_.line(kLeft, y_ + 4.8, kRight, y_ + 4.8);
      y_ += kBlockHead - 5.5;
    }
    if (!b.note.empty()) {
      room(kNoteHeight);
      doc_.text({kVT, y_, kRight - kLeft, 5}, b.note, plain_);
      y_ += kNoteHeight;
    }
    // A row is two text lines, the second 4.5 mm lower in the small font, and moves to a new page
    // as a whole. That page gets the framed header, not the block's title or column heads again.
    for (const ProjectedLine& l : b.lines) {
      room(kRowHeight);
      doc_.text({kVT, y_, 12, 5}, l.type, plain_);
      doc_.text({kFecha, y_, 16, 5}, l.issued.empty() ? "" : l.issued.dmy2(), plain_);
      doc_.text({kComprobante, y_, 34, 5}, l.docType + " " + std::to_string(l.docNumber), plain_);
      doc_.text({kCuota, y_, 13, 5}, l.instalmentRef, plain_);
      doc_.text({kReferencia, y_, 52, 5}, l.reference, plain_);
      doc_.text({kMon, y_, 10, 5}, l.symbol, plain_);
      doc_.text({kImporteEnd - kAmountWidth, y_, kAmountWidth, 5}, amountText(l.amount), plain_, print::Align::Right);
      doc_.text({kSaldoEnd - kAmountWidth, y_, kAmountWidth, 5}, amountText(l.balance), plain_, print::Align::Right);
      const double y2 = y_ + kLine;
      doc_.text({kVT, y2, 26, 5}, l.budgetMonth, small_);
      // The affected document is printed when either its type or its number is set; with an empty
      // type and number 0 its place stays blank.
      if (!l.affectedType.empty() || l.affectedNumber != 0)
        doc_.text({kComprobante, y2, 34, 5}, l.affectedType + " " + common::rightAligned(l.affectedNumber, 7),
                  small_);
      y_ += kRowHeight;
    }
    // The amount total alone decides whether the total row appears; balanceTotal is printed with
    // it but not tested.
    if (b.total > Decimal(0)) {
      room(kTotalHeight);
      doc_.line(kImporteEnd - kAmountWidth, y_, kSaldoEnd, y_);
      doc_.text({kReferencia, y_ + 1, 40, 5}, "Total", bold_);
      doc_.text({kImporteEnd - kAmountWidth, y_ + 1, kAmountWidth, 5}, amountText(b.total), bold_, print::Align::Right);
      doc_.text({kSaldoEnd - kAmountWidth, y_ + 1, kAmountWidth, 5}, amountText(b.balanceTotal), bold_,
                print::Align::Right);
      y_ += kTotalHeight;
    }
    y_ += 2;
  }

  // room() runs before page_ is read, so a page started for the end line itself is counted: if
  // page 3 is full, the line lands on page 4 and shows 4.
  void endLine() {
    room(kEnd);
    doc_.line(kLeft, y_, kLeft + 50, y_);
    y_ += 1.5;
    doc_.text({kLeft, y_, 80, 5}, "Fin del Reporte RRetPrev Retención Prevista", small_);
    doc_.text({92, y_, 40, 5}, "Total de Páginas " + std::to_string(page_), small_);
    doc_.text({130, y_, 40, 5}, "Solicitado por " + r_.user, small_);
    doc_.text({170, y_, 30, 5}, "Puesto " + station_, small_);
    y_ += kEnd;
  }

  print::Document& doc_;
  const ProjectedRetention& r_;
  const print::Font bold_{"Arial", 8, true}, plain_{"Arial", 8}, small_{"Arial", 7};
  std::string station_ = stationComputerName();
  int page_ = 0;
  double y_ = 0;
};

}  // namespace

// The output opens first, so when open() fails nothing is computed and the status line stays
// untouched. PRetPrevData then fills the whole result before drawing starts; a cancelled result is
// still drawn, with its mark.
void RRetPrev(int account, const Date& retentionDate, const std::string& scheduled, const std::string& negotiable,
              const std::string& output) {
  print::Document doc("Retención Prevista", print::PageSetup::fromTwips(16838, 11906), print::outputForMode(output));
  if (!doc.open()) return;
  messages().status("Imprimiendo...");
  ProjectedRetention r;
  PRetPrevData(account, retentionDate, scheduled, negotiable, r);
  Drawing(doc, r).run();
  messages().status("");
  doc.end();
}

}  // namespace nax::retention::screens
