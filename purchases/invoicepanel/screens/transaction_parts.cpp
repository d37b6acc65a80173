/*
 * Builds the pieces the transaction forms have in common and sorts the refusals their saves
 * return. A form calls keyRows() before adding its own widgets, so that the key heads the body,
 * and may add its fields to the rows handed back. After a failed save it shows the text and asks
 * closesTransaction() whether to stay open.
 */
#include "purchases/invoicepanel/screens/transaction_parts.h"

#include "purchases/invoicepanel/line_entry.h"

namespace nax::purchases::invoicepanel::screens {

using namespace nax::screens;

FieldRows keyRows(Form& form, const InvoiceKey& key, int line) {
  auto* grid = new QGridLayout;
  form.bodyLayout()->addLayout(grid);
  FieldRows rows(grid, form.body());
  auto* type = valueField(form.body(), "CDocuTip", Picture::text(7, true), 7);
  auto* number = valueField(form.body(), "CDocuNro", Picture::integer(false), 7);
  type->setValue(key.CDocuTip);
  number->setValue(key.CDocuNro);
  rows.add("Comprobante", {type, number});
  auto* supplier = valueField(form.body(), "Nro_acreed", Picture::integer(true), 7);
  supplier->setValue(key.Nro_acreed);
  rows.add("Proveedor", {supplier});
  // A line of 0 or less leaves the row out, for forms that concern the whole document.
  if (line > 0) {
    auto* l = valueField(form.body(), "CDocuNroLi", Picture::integer(false), 3);
    l->setValue(line);
    rows.add("Línea", {l});
  }
  grid->setColumnStretch(3, 1);
  return rows;
}

DecimalField* decimalEntry(QWidget* parent, const char* name, int places, const char* caption) {
  auto* f = new DecimalField(places, parent);
  f->setObjectName(QString::fromUtf8(name));
  f->setCaption(caption);
  return f;
}

DecimalField* columnEntry(QWidget* parent, const char* table, const char* column, int places, const char* caption,
                         bool negative) {
  DecimalField* f = decimalEntry(parent, column, places, caption);
  f->setLimit(columnLimit(table, column, negative));
  return f;
}

// Compares the whole text, so pass the refusal unaltered. An empty string gives false; callers
// test for success first.
bool closesTransaction(const std::string& refusal) {
  return refusal == kConfirmedText || refusal == kNoDocumentText;
}

}  // namespace nax::purchases::invoicepanel::screens
