/*
 * Lets the user pick the printer and prints plain lines through a Document, whose end() result
 * tells the caller whether anything went out.
 */
#include "platform/print/listing.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/print/print_settings.h"

namespace nax::print {

bool choosePrinter(const std::string& title) {
  QPrinter printer;
  std::string wanted = PrintSettings::load().printer();
  if (!wanted.empty()) printer.setPrinterName(QString::fromStdString(wanted));
  QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  QPrintDialog dlg(&printer, parent);
  dlg.setWindowTitle(QString::fromStdString(title));
  if (dlg.exec() != QDialog::Accepted) return false;
  // Stored only once the dialog is accepted; the next choosePrinter() call loads it and preselects
  // it.
  if (!printer.printerName().isEmpty()) PrintSettings::store("print.printer", printer.printerName().toStdString());
  return true;
}

bool printLines(const std::string& name, const std::vector<std::string>& lines, Output output, const Font& font,
                PageSetup page) {
  Document doc(name, page, output);
  if (!doc.open()) return false;
  const double margin = 10;
  const double step = doc.lineHeight(font);
  double y = margin;
  for (const auto& l : lines) {
    // Checked before drawing, to keep the line above the bottom margin: on A4 with a 4 mm step, y
    // = 282 still fits and y = 286 starts a page.
    if (y + step > doc.height() - margin) {
      doc.startPage();
      y = margin;
    }
    doc.text(margin, y, l, font);
    y += step;
  }
  return doc.end();
}

}  // namespace nax::print
