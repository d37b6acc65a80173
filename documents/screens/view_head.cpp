/*
 * Fills the company's name in a form's title band and lays out the lines of captions and fields at
 * the top of document views. Table-driven heads go through layLines, which opens each line before
 * layItems fills it, while the station's line is built by hand from one context call.
 */
#include "documents/screens/view_head.h"

#include <QLineEdit>

#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/screens/panel_notes.h"

namespace nax::documents::screens {

using nax::screens::Picture;

void showCompanyName(nax::screens::Form& form) {
  // Starts as 40 blanks, so the name is blank if the call finds no company.
  std::string company(40, ' ');
  common::PGetNemp(company);
  nax::screens::showCompanyName(form, company);
}

// A caption text decides the case: when it is set, the item's name, picture and width are ignored.
void layItems(nax::screens::FieldLines& head, std::initializer_list<HeadItem> items) {
  for (const HeadItem& item : items) {
    if (item.captionText)
      head.caption(item.captionText);
    else
      head.field(item.name, item.picture, item.chars);
  }
}

// An empty inner list still opens a line.
void layLines(nax::screens::FieldLines& head, std::initializer_list<std::initializer_list<HeadItem>> lines) {
  for (const auto& line : lines) {
    head.line();
    layItems(head, line);
  }
}

void layStationContext(nax::screens::Form& form, nax::screens::FieldLines& head) {
  int userCode = 0, branchCode = 0;
  std::string userName, station, branchName, company;
  common::PUsPuSu(userCode, userName, station, branchCode, branchName, company);
  form.setCompanyName(std::string(rtrimBlanks(company)));
  head.line();
  head.caption("Usuario");
  head.field("UsuaNom", Picture::text(10), 10)->setToolTip(QStringLiteral("Nombre de Usuario para Nax"));
  // set() finds the field by the name it was created under, so field() has to come first and both
  // names must match.
  head.set("UsuaNom", std::string(rtrimBlanks(userName)));
  head.caption("Puesto");
  head.field("Puesto", Picture::text(10), 10)->setToolTip(QStringLiteral("Nombre de la Estación de Trabajo"));
  head.set("Puesto", std::string(rtrimBlanks(station)));
  head.caption("Sucursal");
  head.field("Sucu", Picture::text(15), 15)->setToolTip(QStringLiteral("Sucursal Activa"));
  head.set("Sucu", std::string(rtrimBlanks(branchName)));
  head.caption("Fecha");
  head.field("Fecha", Picture::text(8), 8)->setToolTip(QStringLiteral("Fecha del Puesto"));
}

}  // namespace nax::documents::screens
