// "Control Entregas/Stock Compras": fixed bands (page units, 1/96 inch)
// that never split; every page opens with the framed header block, the
// column headings and, for an invoice against its delivery note, the note.
#include <memory>

#include "common/fixed_text.h"
#include "kernel/number_format.h"
#include "platform/money/date.h"
#include "platform/print/band_layout.h"
#include "platform/print/document.h"
#include "purchases/confirm/screens/confirm_screens.h"

namespace nax::purchases::confirm::screens {
namespace {

// Draws the two printouts of a purchase confirmation on preview documents. The delivery control
// report is opened with its header data, takes its rows one call at a time and is closed at the
// end; each row claims its band through block, which counts the height used and turns the page
// when needed. The credit note list is simpler and draws its bands straight on one layout. The two
// functions at the end hand the printers out as their interfaces.
const print::Font kBold{"Arial", 9, true};
const print::Font kPlain{"Arial", 9, false};
const print::Font kMark{"Arial", 14, true};

constexpr double kLeft = 40;
// Also the value of y_ on a page that holds only its header, which block tests for; the header's
// lowest text stands at 150 and must stay within this height.
constexpr double kHeaderHeight = 190;

std::string pic(const Decimal& v, const char* picture) { return formatPicture(v, picture); }
std::string pic(long long v, const char* picture) { return formatPicture(Decimal(v), picture); }

class DeliveryControlPrint : public DeliveryControlReport {
 public:
  DeliveryControlPrint() : doc_("Control Entregas/Stock Compras", print::PageSetup::a4(), print::Output::Preview) {
    doc_.setStatusText("Imprimiendo...");
  }

  bool open(const DeliveryReportHeader& header) override {
    // Kept because each later page draws the same header again; the time is read once, so all
    // pages show the same one. When the document does not open, r_ stays null and no row may be
    // drawn.
    header_ = header;
    started_ = Clock::now();
    if (!doc_.open()) return false;
    newPage();
    return true;
  }

  void lineRow(int line, const Decimal& product, const std::string& description, int depot) override {
    // block comes before any drawing: it may turn the page and replace r_, and the positions that
    // follow are counted within the band it claims.
    block(24);
    r_->number(kLeft, 4, 30, pic(line, "999"));
    r_->value(80, 4, pic(product, "999999999 999 999"));
    r_->value(230, 4, common::fixedWidth(description, 40));
    r_->number(470, 4, 30, pic(depot, "999"));
  }

  void assignmentRow(int order, const Decimal& received, const Decimal& invoiced) override {
    block(18);
    r_->number(430, 0, 70, pic(order, "9999999"));
    r_->number(510, 0, 80, pic(received, "9999999.999"));
    r_->number(600, 0, 80, pic(invoiced, "9999999.999"));
  }

  void stockRow(const Decimal& stock, const Decimal& lineQuantity) override {
    const StockMark m = stockMark(stock, lineQuantity);
    block(24);
    // With the mark "!" the text that stockMark prepared takes the place of the stock figure, in
    // the same column.
    if (m.mark == "!")
      r_->number(650, 2, 100, m.quantity, kBold);
    else
      r_->number(650, 2, 100, pic(stock, "9999999.999"), kBold);
    r_->number(752, 0, 24, m.mark, kMark);
  }

  void dueDateHeading() override {
    block(30);
    r_->label(kLeft, 10, "Detalle de Vencimientos");
  }

  void dueDateRow(int term, const std::string& instalmentType, const Date& due, const Decimal& amount) override {
    block(18);
    r_->number(80, 0, 40, pic(term, "999"));
    r_->value(140, 0, instalmentType);
    r_->value(200, 0, due.empty() ? "" : due.dmy());
    r_->number(320, 0, 120, pic(amount, "999999999.99"));
  }

  void closing(const std::string& userName, const std::string& station) override {
    // Claimed in one piece and before the page count is read, since this very call may add the
    // last page.
    block(80);
    r_->rule(6);
    r_->label(kLeft, 12, "Fin del Reporte ");
    r_->value(140, 12, "PCaPedid");
    r_->value(220, 12, "Control Entregas/Stock Compras");
    r_->label(kLeft, 32, "Total de Páginas");
    r_->value(160, 32, std::to_string(doc_.pageCount()));
    r_->label(kLeft, 52, "Solicitado por");
    r_->value(160, 52, userName);
    r_->label(400, 52, "Puesto");
    r_->value(460, 52, station);
  }

  void close() override { doc_.end(); }

 private:
  // A band of `height`: on a new page, after its header, when it does not
  // fit on this one.
  void block(double height) {
    // With 1000 writable units, y_ at 990 and a band of 18, 1008 does not fit: the page turns, y_
    // becomes 190 and then 208. The second test draws a band too tall for any page under the bare
    // header, instead of leaving a page with nothing but its header.
    if (y_ + height > writable_ && y_ > kHeaderHeight) newPage();
    r_->band(height);
    y_ += height;
  }

  void newPage() {
    // On the first call, from open, r_ is still null and no further page is started.
    if (r_) doc_.startPage();
    r_ = std::make_unique<print::BandLayout>(doc_, print::BandGeometry{}, kBold, print::Font{"Courier New", 9, false});
    // Millimetres become units of 1/96 inch: a height of 297 gives 297 * 96 / 25.4, about 1122.5,
    // less the bottom and top margins.
    writable_ = doc_.height() * 96.0 / 25.4 - r_->geometry().bottom - r_->geometry().top;
    y_ = 0;
    drawHeader();
  }

  void drawHeader() {
    const DeliveryReportHeader& h = header_;
    auto& r = *r_;
    r.band(kHeaderHeight);
    // The band is claimed without block, so its height is counted here; otherwise rows could run
    // 190 units past the writable height.
    y_ += kHeaderHeight;
    r.rule(0);
    r.label(kLeft, 6, "Nax Compras", kBold);
    // The date and, below it, the time stand above the document's row.
    r.label(600, 4, "Fecha");
    r.value(650, 4, started_.date.dmy2());
    r.label(600, 17, "Hora");
    r.value(650, 17, started_.hms());
    r.label(kLeft, 30, "Análisis de Impacto para Comprobante");
    r.value(280, 30, h.type);
    r.number(340, 30, 70, pic(h.number, "9999999"));
    r.label(430, 30, "Asociado a");
    r.value(500, 30, h.affectedType);
    r.number(560, 30, 70, pic(h.affectedNumber, "9999999"));
    r.label(kLeft, 50, "Proveedor");
    r.number(120, 50, 60, pic(h.supplier, "999,999"));
    r.value(190, 50, h.supplierName);
    r.label(430, 50, "Emisión");
    r.value(490, 50, h.issueDate.empty() ? "" : h.issueDate.dmy());
    r.label(600, 50, "Moneda");
    r.number(660, 50, 25, pic(h.currency, "99"));
    r.label(kLeft, 70, "Destino");
    r.number(100, 70, 30, pic(h.depot, "999"));
    r.number(140, 70, 30, pic(h.branch, "999"));
    r.value(180, 70, h.branchName);
    r.label(430, 70, "Centros de Costo");
    r.number(540, 70, 30, pic(h.sector, "999"));
    r.number(575, 70, 30, pic(h.section, "999"));
    r.value(615, 70, h.folderType);
    r.number(650, 70, 90, pic(h.folderNumber, "999999999"));
    r.rule(92);
    r.label(kLeft, 110, "Línea");
    r.label(80, 110, "Producto");
    r.label(230, 110, "Descripción");
    r.label(430, 100, "Orden de Compra");
    r.label(430, 118, "Afectada");
    r.label(560, 100, "Cantidad");
    r.rule(116);
    // These headings end where the rows' numbers end: 510 + 80 and 600 + 80 as in assignmentRow,
    // and 690 + 60 = 750, the same edge as 650 + 100 in stockRow. Move both sides together.
    r.number(510, 120, 80, "Indicada", kBold);
    r.number(600, 120, 80, "Facturada", kBold);
    r.number(690, 120, 60, "Stock", kBold);
    r.rule(142);
    if (h.invoiceAgainstReceipt) {
      r.label(kLeft, 150, "Nota:");
      r.value(90, 150, "Factura contra Remito: Se asume que no afecta Stock");
    }
  }

  print::Document doc_;
  std::unique_ptr<print::BandLayout> r_;
  DeliveryReportHeader header_;
  DateTime started_;
  double writable_ = 0;
  double y_ = 0;
};

class CreditNoteListPrint : public CreditNoteList {
 public:
  CreditNoteListPrint() : doc_("Prepara NCRE automática por NDRE", print::PageSetup::a4(), print::Output::Preview) {
    doc_.setStatusText("Imprimiendo...");
  }
  bool open() override { return doc_.open(); }
  void header(const std::string& companyName, const std::string& returnType, int returnNumber, const Date& today,
              const std::string& time) override {
    r_.band(90);
    r_.rule(0);
    r_.label(kLeft, 6, companyName, kBold);
    r_.label(kLeft, 24, "Compras");
    r_.label(kLeft, 50, "Nota de Crédito Automática por", kBold);
    r_.value(280, 50, returnType);
    r_.number(340, 50, 70, pic(returnNumber, "9999999"));
    r_.label(580, 6, "Fecha:");
    r_.value(640, 6, today.dmy2());
    r_.label(580, 24, "Hora:");
    r_.value(640, 24, time);
    r_.label(580, 42, "Página:");
    r_.number(640, 42, 60, pic(1, "999999"));
    r_.rule(76);
    drawn_ = true;
  }
  void created(int creditNote) override {
    r_.band(20);
    r_.value(kLeft, 0, "Se ha generarado la Nota de Crédito " + pic(creditNote, "9999999"));
    drawn_ = true;
  }
  void close() override {
    // A run that made no note shows no empty preview.
    if (!drawn_) doc_.cancel();
    doc_.end();
  }

 private:
  // Must stay declared before r_, whose initialiser uses it: members are built in the order of
  // their declaration.
  print::Document doc_;
  print::BandLayout r_{doc_, print::BandGeometry{}, kBold, print::Font{"Courier New", 9, false}};
  bool drawn_ = false;
};

}  // namespace

// Each call gives a new printer owned by the caller; one object serves one report, since it keeps
// that report's header and page position.
std::unique_ptr<DeliveryControlReport> deliveryControlReport() { return std::make_unique<DeliveryControlPrint>(); }
std::unique_ptr<CreditNoteList> creditNoteList() { return std::make_unique<CreditNoteListPrint>(); }

}  // namespace nax::purchases::confirm::screens
