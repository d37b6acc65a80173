// What the views of a sales document (the header, the lines and the
// addenda) keep of their own beside what every panel shares
// (platform/screens: the option grid, the empty-list note, display fields,
// the button tips) and what the document views of every side share
// (documents/screens: the company's name, the station's context): the
// notes of an unknown option letter and of an action whose subsystem is
// not installed, the document's figures that the views lay out and show,
// and a copy through the confirm-and-print driver.
#pragma once

#include <string>
#include <vector>

#include "documents/screens/view_head.h"
#include "platform/screens/field_lines.h"
#include "platform/screens/form.h"
#include "platform/screens/panel_notes.h"

class QWidget;

namespace nax::sales::viewer::screens {

// The notes every document view gives (platform/screens/panel_notes.h).
using nax::screens::kNotAvailableText;
using nax::screens::kUnknownOptionText;
using nax::screens::notAvailable;

// The company's name in the title band (documents/screens/view_head.h).
using documents::screens::showCompanyName;

// The pictures of the document's figures: amounts with two decimals, whole
// numbers without separators.
inline const nax::screens::Picture kAmount = nax::screens::Picture::decimal(2, false);
inline const nax::screens::Picture kWhole = nax::screens::Picture::integer(false);

// The runs of captions and fields that the header and the lines views both
// lay out, each on the current line of `fields` (the views arrange the
// lines their own way). The document: "Comprobante" type and number, "de
// Fecha", "Moneda"; answers those four fields, which the header sets in
// bold.
std::vector<nax::screens::ValueField*> layDocument(nax::screens::FieldLines& fields);
// "Asociado a" type and number, "de Fecha".
void layAssociated(nax::screens::FieldLines& fields);
// "Cliente" number and name.
void layAccount(nax::screens::FieldLines& fields);
// "Subtotal Líneas" and "Neto".
void layNet(nax::screens::FieldLines& fields);
// "Descuentos", "+" and "R.F.".
void layDiscounts(nax::screens::FieldLines& fields);
// "Total" and "Pendiente".
void layTotals(nax::screens::FieldLines& fields);

// The figures of the document that the header and the lines views both
// show, into the fields of those names: its date and currency, the
// associated document, the account and its salesman, the amounts and the
// comment. `Header` is the view's header (SalesHeader, LinesHeader).
template <class Header>
void showDocumentFigures(nax::screens::FieldLines& fields, const Header& h) {
  fields.set("DocuFchEmi", h.DocuFchEmi);
  fields.set("DocuSimbMo", h.DocuSimbMo);
  fields.set("DocuAfcTip", h.DocuAfcTip);
  fields.set("DocuAfcNro", h.DocuAfcNro);
  fields.set("DocuAfcFch", h.DocuAfcFch);
  fields.set("Nro_deudor", h.Nro_deudor);
  fields.set("Nom_deudor", h.Nom_deudor);
  fields.set("Cod_corred", h.Cod_corred);
  fields.set("DocuNeto", h.DocuNeto);
  fields.set("DocuMerca", h.DocuMerca);
  fields.set("DocuIva", h.DocuIva);
  fields.set("DocuDto1", h.DocuDto1);
  fields.set("DocuDto2", h.DocuDto2);
  fields.set("DocuRecarg", h.DocuRecarg);
  fields.set("DocuTotal", h.DocuTotal);
  fields.set("DocuPend", h.DocuPend);
  fields.set("DocuComent", h.DocuComent);
}

// A copy through the confirm-and-print driver (PVPrint): a
// call that may confirm the document asks for the confirmation right of
// its type first and, refused, prints nothing. `status` takes what the
// driver hands back.
void copyThroughDriver(const std::string& type, int number, int controlCode, int& status);

// The texts a screen shows, for tests and screenshots: the field of that
// object name.
using nax::screens::fieldText;

}  // namespace nax::sales::viewer::screens
