/*
 * Lays out the runs of captions and fields that the document views place on the current line of
 * their field lines, and runs a copy through the confirm-and-print driver. The layout functions
 * create fields under the names that showDocumentFigures writes to, so a name changed on one side
 * has to change on the other. The document's type and number are left out of that function, and
 * the view sets them itself. The copy function shares no state with the layout.
 */
#include "sales/viewer/screens/document_parts.h"

#include "common/rights.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "sales/driver/confirm_driver.h"
#include "sales/viewer/header_actions.h"

namespace nax::sales::viewer::screens {

using nax::screens::Picture;
using Item = documents::screens::HeadItem;

std::vector<nax::screens::ValueField*> layDocument(nax::screens::FieldLines& fields) {
  // Adds the fields one at a time, not through layItems, because the caller needs the pointers:
  // type, number, date and currency symbol, in that order.
  std::vector<nax::screens::ValueField*> made;
  fields.caption("Comprobante");
  made.push_back(fields.field("DocuTip", Picture::text(7, true), 7));
  made.push_back(fields.field("DocuNro", kWhole, 7));
  fields.caption("de Fecha");
  made.push_back(fields.field("DocuFchEmi", Picture::date(), 10));
  fields.caption("Moneda");
  made.push_back(fields.field("DocuSimbMo", Picture::text(5), 5));
  return made;
}

void layAssociated(nax::screens::FieldLines& fields) {
  documents::screens::layItems(fields, {Item::caption("Asociado a"),
                                        Item::field("DocuAfcTip", Picture::text(7, true), 7),
                                        Item::field("DocuAfcNro", kWhole, 7), Item::caption("de Fecha"),
                                        Item::field("DocuAfcFch", Picture::date(), 10)});
}

void layAccount(nax::screens::FieldLines& fields) {
  documents::screens::layItems(fields, {Item::caption("Cliente"), Item::field("Nro_deudor", Picture::integer(true), 7),
                                        Item::field("Nom_deudor", Picture::text(30, true), 30)});
}

void layNet(nax::screens::FieldLines& fields) {
  documents::screens::layItems(fields, {Item::caption("Subtotal Líneas"), Item::field("DocuNeto", kAmount, 12),
                                        Item::caption("Neto"), Item::field("DocuMerca", kAmount, 12)});
}

void layDiscounts(nax::screens::FieldLines& fields) {
  documents::screens::layItems(fields, {Item::caption("Descuentos"), Item::field("DocuDto1", kAmount, 5),
                                        Item::caption("+"), Item::field("DocuDto2", kAmount, 5), Item::caption("R.F."),
                                        Item::field("DocuRecarg", kAmount, 6)});
}

void layTotals(nax::screens::FieldLines& fields) {
  documents::screens::layItems(fields, {Item::caption("Total"), Item::field("DocuTotal", kAmount, 12),
                                        Item::caption("Pendiente"), Item::field("DocuPend", kAmount, 12)});
}

void copyThroughDriver(const std::string& type, int number, int controlCode, int& status) {
  if (copyMayConfirm(controlCode, status)) {
    // Starts at -1, so only an explicit 1 lets the copy go on. A refusal returns before the driver
    // is called and leaves `status` as the caller passed it.
    int allowed = -1;
    common::PPerCnf(type, kSalesConfirmMenu, allowed);
    if (allowed != 1) return;
  }
  driver::PVPrint(type, number, controlCode, status, "");
}

}  // namespace nax::sales::viewer::screens
