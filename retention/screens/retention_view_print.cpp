// Pretven2, "Emite retención prevista": the rows and totals of the
// projected retention view on paper, a page header on every page, one line
// per instalment the run retains and an end block. A printout cut short by
// Esc says so above its end block.
#include <map>

#include "common/currency.h"
#include "common/period_caption.h"
#include "common/station_context.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/print/document.h"
#include "retention/retention_view_rows.h"
#include "retention/screens/print_common.h"
#include "retention/screens/retention_screens.h"

namespace nax::retention::screens {

namespace {

using print::pageUnits;

// Vertical sizes of the layout, in the page units it was drawn in.
constexpr double kReserve = 90, kHeader = 173, kDetail = 23, kTotals = 31, kEnd = 32, kRow = 28;

// Turns millimetres from the left margin into page positions; with w as the width between the
// margins, x(w - 50) lies 50 mm before the right one.
struct Layout {
  double left, right;
  double x(double fromLeftMm) const { return left + fromLeftMm; }
};

}  // namespace

// Reads the header's texts first, then prints rows, totals, mark and end block, each after a call
// to room(), which draws page headers as needed. The texts have to be complete by the first room()
// call, since that one draws the first header.
void Pretven2(Date& retentionDate, int& habilitation, int& account, Decimal& rate, array& list, int& rows,
              std::string& output) {
  print::Document doc("Emite retención prevista", print::PageSetup::mm(print::inches(14), print::inches(12)),
                      print::outputForMode(output));
  if (!doc.open()) return;
  messages().status("Imprimiendo...");
  // Taken once, so all pages carry the same date and time.
  const DateTime started = Clock::now();

  std::string company, caption, name, habilitationText;
  common::PGetNemp(company);
  company = std::string(rtrimBlanks(company));
  common::PGetTime(retentionDate, retentionDate, caption);
  bool cancelled = false;
  auto& member = db::Default().stmt("Pretven2:1", "SELECT ClieNom2, Nom_deudor FROM DEUDOR WHERE Nro_deudor = ?");
  // ClieNom2 is preferred and Nom_deudor stands in when it is empty; without a member row the name
  // stays blank. A cancel seen here does not return: the first list row is still printed, then the
  // loop stops.
  if (member.exec(account) == db::kOk) {
    name = member.s(0).empty() ? member.s(1) : member.s(0);
    if (messages().cancelRequested()) cancelled = true;
  }
  // The statement is a reference obtained from the connection, not a local object, so it is closed
  // explicitly, whether or not a row was found.
  member.close();
  auto& unit = db::Default().stmt("Pretven2:2", "SELECT HabiDes FROM HABILI WHERE HabiCod = ?");
  if (unit.exec(habilitation) == db::kOk) {
    habilitationText = unit.s(0);
    // Once cancelled, the request is not checked again.
    if (!cancelled && messages().cancelRequested()) cancelled = true;
  }
  unit.close();

  const Layout lay{pageUnits(40), doc.width() - pageUnits(40)};
  const print::Font label{"Arial", 9, true}, value{"Arial", 9}, small{"Arial", 8};
  const double bottom = doc.height() - pageUnits(kReserve);
  int page = 0;
  double y = 0;

  // Leaves y below the column heads. In page units the frame covers 20 to 136 and the heads 140 to
  // 164, so rows start at 173 + 4 = 177. Another line in the frame means raising kHeader by kRow
  // as well.
  auto header = [&] {
    if (page > 0) doc.startPage();
    ++page;
    const double top = pageUnits(20);
    doc.rect({lay.left, top, lay.right - lay.left, pageUnits(4 * kRow + 4)});
    auto rowY = [&](int i) { return top + pageUnits(6 + kRow * i); };
    const double w = lay.right - lay.left;
    doc.text({lay.x(2), rowY(0), 150, 5}, company, value);
    doc.text({lay.right - 70, rowY(0), 20, 5}, "Fecha:", label);
    doc.text({lay.right - 48, rowY(0), 45, 5}, started.date.dmy2(), value);
    doc.text({lay.x(2), rowY(1), 200, 5}, "Retenciones - Retención Prevista del " + caption, label);
    doc.text({lay.right - 70, rowY(1), 20, 5}, "Hora:", label);
    doc.text({lay.right - 48, rowY(1), 45, 5}, started.hms(), value);
    doc.text({lay.x(2), rowY(2), 20, 5}, "Cliente", label);
    doc.text({lay.x(22), rowY(2), 20, 5}, Decimal(account).formatted(0), value, print::Align::Right);
    doc.text({lay.x(46), rowY(2), 150, 5}, name, value);
    doc.text({lay.right - 70, rowY(2), 20, 5}, "Página:", label);
    doc.text({lay.right - 48, rowY(2), 45, 5}, std::to_string(page), value);
    doc.text({lay.x(2), rowY(3), 25, 5}, "Habilitación", label);
    doc.text({lay.x(28), rowY(3), 14, 5}, std::to_string(habilitation), value, print::Align::Right);
    doc.text({lay.x(46), rowY(3), 120, 5}, habilitationText, value);
    doc.text({lay.x(w - 120), rowY(3), 25, 5}, "Cotización", label);
    doc.text({lay.x(w - 95), rowY(3), 30, 5}, rate.str(4), value, print::Align::Right);

    const double headTop = top + pageUnits(4 * kRow + 8);
    doc.rect({lay.left, headTop, w, pageUnits(kRow - 4)});
    const double hy = headTop + pageUnits(5);
    doc.text({lay.x(2), hy, 30, 5}, "Vencimiento", label);
    doc.text({lay.x(36), hy, 15, 5}, "Tipo", label);
    doc.text({lay.x(56), hy, 25, 5}, "Documento", label);
    doc.text({lay.x(86), hy, 26, 5}, "Número", label, print::Align::Right);
    doc.text({lay.x(120), hy, 60, 5}, "Moneda del comprobante", label);
    doc.text({lay.x(w - 110), hy, 40, 5}, "Monto", label, print::Align::Right);
    doc.text({lay.x(w - 50), hy, 40, 5}, "Intereses", label, print::Align::Right);
    y = pageUnits(kHeader + 4);
  };
  // page == 0 brings out the first header whatever the height. With an empty list the end block is
  // the first to ask for room, so the printout still has a page with its header.
  auto room = [&](double height) {
    if (page == 0 || y + pageUnits(height) > bottom) header();
  };

  const RetentionView view = retentionViewRows(list, rows, rate);
  const double w = lay.right - lay.left;
  // Keeps a currency's symbol after its first lookup: ten rows in two currencies call PgetSim
  // twice.
  std::map<int, std::string> symbols;
  // The totals add the lines printed: a printout cut short totals what it
  // shows.
  Decimal totalPending, totalInterest;
  for (const RetentionViewRow& r : view.rows) {
    room(kDetail);
    auto sym = symbols.find(r.currency);
    if (sym == symbols.end()) {
      std::string s;
      common::PgetSim(r.currency, s);
      sym = symbols.emplace(r.currency, std::string(rtrimBlanks(s))).first;
    }
    doc.text({lay.x(2), y, 30, 5}, r.due.dmy(), value);
    doc.text({lay.x(36), y, 15, 5}, r.instalmentType, value);
    doc.text({lay.x(56), y, 25, 5}, r.docType, value);
    doc.text({lay.x(86), y, 26, 5}, std::to_string(r.docNumber), value, print::Align::Right);
    doc.text({lay.x(120), y, 8, 5}, std::to_string(r.currency), value, print::Align::Right);
    doc.text({lay.x(131), y, 20, 5}, sym->second, value);
    doc.text({lay.x(w - 110), y, 40, 5}, amountText(r.pending), value, print::Align::Right);
    doc.text({lay.x(w - 50), y, 40, 5}, amountText(r.interest), value, print::Align::Right);
    y += pageUnits(kDetail);
    // The amounts are added as they come; rounding to two decimals happens only when amountText
    // prints them.
    totalPending += r.pending;
    totalInterest += r.interest;
    // A document no longer alive counts as cancelled. The test follows the additions, so the
    // totals include the last row drawn.
    if (!doc.alive()) cancelled = true;
    if (cancelled) break;
  }
  // One total above zero is enough to print both; with no rows or only zero amounts the total line
  // is left out.
  if (totalPending > Decimal(0) || totalInterest > Decimal(0)) {
    room(kTotals);
    doc.line(lay.x(w - 110), y, lay.right, y);
    y += pageUnits(5);
    doc.text({lay.x(2), y, 30, 5}, "Total", label);
    doc.text({lay.x(w - 110), y, 40, 5}, amountText(totalPending), label, print::Align::Right);
    doc.text({lay.x(w - 50), y, 40, 5}, amountText(totalInterest), label, print::Align::Right);
    // The line above took 5, so the remaining 26 complete the 31 reserved.
    y += pageUnits(kTotals - 5);
  }
  if (cancelled) {
    room(kDetail);
    doc.text({lay.x(2), y, 200, 5}, kCancelledMark, label);
    y += pageUnits(kDetail);
  }

  int user = 1;
  std::string userName;
  common::PGetUsua(user, userName);
  // Room is made before the text is built, so a page started for the end block is already in the
  // page count.
  room(kEnd);
  doc.line(lay.left, y, lay.x(60), y);
  y += pageUnits(6);
  doc.text({lay.x(2), y, w, 5},
           "Fin del Reporte Pretven2 Emite retención prevista    Total de Páginas " + std::to_string(page) +
               "    Solicitado por " + std::string(rtrimBlanks(userName)) + "    Puesto " + stationComputerName(),
           small);
  messages().status("");
  doc.end();
}

}  // namespace nax::retention::screens
