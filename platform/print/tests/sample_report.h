// A sample report, written the way every report is: the rows come from a
// procedure (here given), the layout draws a header on each page, one line
// per row with the amount right-aligned, a page break that never splits a
// line, and the total at the end.
#pragma once

#include <string>
#include <vector>

#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "platform/print/document.h"

namespace nax::print::sample {

struct SaleLine {
  std::string document;
  Date date;
  Decimal amount;
};

inline bool RSample(const std::string& company, const std::vector<SaleLine>& lines, const std::string& mode,
                    const std::string& file = "") {
  Document doc("Listado de Ventas", PageSetup::a4(), outputForMode(mode));
  if (!file.empty()) doc.setFilePath(file);
  if (!doc.open()) return false;
  const Font title{"Arial", 14, true}, head{"Arial", 9, true}, body{"Arial", 9};
  const double rowHeight = 5, bottom = doc.height() - 20;
  double y = 0;
  auto header = [&] {
    doc.text({15, 15, 180, 8}, company, title, Align::Center);
    doc.text({15, 27, 40, 5}, "Documento", head);
    doc.text({70, 27, 30, 5}, "Fecha", head);
    doc.text({150, 27, 45, 5}, "Importe", head, Align::Right);
    doc.line(15, 33, 195, 33, 0.3);
    y = 35;
  };
  header();
  Decimal total;
  for (const SaleLine& l : lines) {
    if (y + rowHeight > bottom) {
      doc.startPage();
      header();
    }
    doc.text({15, y, 50, rowHeight}, l.document, body);
    doc.text({70, y, 30, rowHeight}, l.date.dmy(), body);
    doc.text({150, y, 45, rowHeight}, l.amount.formatted(2), body, Align::Right);
    total += l.amount;
    y += rowHeight;
  }
  doc.line(150, y + 1, 195, y + 1);
  doc.text({15, y + 2, 50, rowHeight}, "Total", head);
  doc.text({150, y + 2, 45, rowHeight}, total.formatted(2), head, Align::Right);
  return doc.end();
}

}  // namespace nax::print::sample
