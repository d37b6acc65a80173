/*
 * Gives the document views their common pieces: the company's name in the title band, the runs of
 * captions and fields, the line with the station's context, and the copy through the driver. The
 * layout functions add to the current line of the field lines they receive, so the caller opens
 * that line first; layStationContext opens its own. Fields are created under a name, and later
 * values reach them by that name. The copy goes through the links of viewerLinks, where an empty
 * link stands for a subsystem that is not installed.
 */
#include "sales/viewer/screens/option_grid.h"

#include <QLabel>
#include <QLineEdit>

#include "common/rights.h"
#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/screens/application.h"
#include "sales/viewer/header_actions.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace nax::sales::viewer::screens {

using nax::screens::Picture;
using nax::screens::us;

namespace {

const Picture kAmount = Picture::decimal(2, false);
const Picture kWhole = Picture::integer(false);

}  // namespace

void showCompanyName(nax::screens::Form& form) {
  // PGetNemp receives a buffer of 40 blanks, and the buffer goes on to the platform's function of
  // the same name as it stands, without trimming here.
  std::string company(40, ' ');
  common::PGetNemp(company);
  nax::screens::showCompanyName(form, company);
}

// Returns the type, number, date and currency fields in the order they are laid, so that the
// caller can style them.
std::vector<nax::screens::ValueField*> layDocument(nax::screens::FieldLines& fields) {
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
  fields.caption("Asociado a");
  fields.field("DocuAfcTip", Picture::text(7, true), 7);
  fields.field("DocuAfcNro", kWhole, 7);
  fields.caption("de Fecha");
  fields.field("DocuAfcFch", Picture::date(), 10);
}

void layAccount(nax::screens::FieldLines& fields) {
  fields.caption("Cliente");
  fields.field("Nro_deudor", Picture::integer(true), 7);
  fields.field("Nom_deudor", Picture::text(30, true), 30);
}

void layNet(nax::screens::FieldLines& fields) {
  fields.caption("Subtotal Líneas");
  fields.field("DocuNeto", kAmount, 12);
  fields.caption("Neto");
  fields.field("DocuMerca", kAmount, 12);
}

void layDiscounts(nax::screens::FieldLines& fields) {
  fields.caption("Descuentos");
  fields.field("DocuDto1", kAmount, 5);
  fields.caption("+");
  fields.field("DocuDto2", kAmount, 5);
  fields.caption("R.F.");
  fields.field("DocuRecarg", kAmount, 6);
}

void layTotals(nax::screens::FieldLines& fields) {
  fields.caption("Total");
  fields.field("DocuTotal", kAmount, 12);
  fields.caption("Pendiente");
  fields.field("DocuPend", kAmount, 12);
}

void copyThroughDriver(const std::string& type, int number, int controlCode, int& status) {
  auto& driver = viewerLinks().PVPrint;
  // The link is tested before the right is asked for, so without a driver the user gets the note
  // and no rights check runs.
  if (!driver) return notAvailable();
  if (copyMayConfirm(controlCode, status)) {
    // Only an answer of 1 counts as permission; the starting -1 counts as a refusal if nothing
    // replaces it.
    int allowed = -1;
    common::PPerCnf(type, kSalesConfirmMenu, allowed);
    if (allowed != 1) return;
  }
  driver(type, number, controlCode, status, "");
}

// One call fetches user, station, branch and company together. The company goes to the form itself
// and the others to fields on a new line, with their trailing blanks cut off.
void layStationContext(nax::screens::Form& form, nax::screens::FieldLines& head) {
  int userCode = 0, branchCode = 0;
  std::string userName, station, branchName, company;
  common::PUsPuSu(userCode, userName, station, branchCode, branchName, company);
  form.setCompanyName(std::string(rtrimBlanks(company)));
  head.line();
  head.caption("Usuario");
  // Each field is created before head.set looks it up by name, so the two calls keep this order.
  head.field("UsuaNom", Picture::text(10), 10)->setToolTip(QStringLiteral("Nombre de Usuario para Nax"));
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

}  // namespace nax::sales::viewer::screens
