#include "apps/program/program_links.h"

#include <string>

#include "kernel/kernel_links.h"
#include "kernel/screens/tools.h"
#include "paydocs/screens/paydocs_screens.h"
#include "platform/screens/grid.h"
#include "prices/price_resolution.h"
#include "prices/screens/price_screens.h"
#include "printing/screens/printing_screens.h"
#include "products/families/screens/families_screens.h"
#include "products/form/screens/form_screens.h"
#include "products/form/shelf_labels.h"
#include "products/statistics/screens/statistics_screens.h"
#include "products/viewer/screens/viewer_screens.h"
#include "purchases/assembly/assembly_links.h"
#include "purchases/assembly/screens/assembly_screens.h"
#include "purchases/confirm/screens/confirm_screens.h"
#include "purchases/invoicepanel/screens/invoicepanel_screens.h"
#include "purchases/viewer/screens/purchase_viewer_screens.h"
#include "retention/retention_links.h"
#include "retention/screens/retention_screens.h"
#include "sales/duedates/screens/duedates_screens.h"
#include "sales/sideviews/screens/sideviews_screens.h"
#include "sales/viewer/screens/viewer_screens.h"
#include "terminal/screens/terminal_screens.h"

namespace nax::program {

void installProgramLinks() {
  // The kernel's desktop, questions and printers, and every grid's heading
  // menu, on the screens layer.
  kernelLinks() = kernelScreens();
  // The raw printer that cannot take the job asks what now.
  kernelLinks().printerNotReady = printing::screens::askPrinterRetry;
  screens::Grid::setDefaultHeadingMenu(gridHeadingMenu);

  // The retention procedures reach the person through the retention screens.
  auto& retention = retention::retentionLinks();
  retention.askAmount = [](std::string& description, Decimal& amount) {
    return retention::screens::askAmount(description, amount);
  };
  retention.review = [](Date& date, int& habilitation, int& account, Decimal& rate, array& list, int& rows) {
    retention::screens::WRetVen2(date, habilitation, account, rate, list, rows);
  };
  retention.confirmWindow = retention::screens::confirmationWindow;

  // The retention view opens the due dates of a row's document.
  retention::screens::retentionScreenLinks().WVerVenc = [](std::string& type, int& number) {
    sales::duedates::screens::WVerVenc(type, number);
  };

  // The member's credit screen prints the projected retention.
  terminal::screens::terminalScreenLinks().RRetPrev = retention::screens::RRetPrev;

  // The sales header opens the due dates of its document.
  auto& viewer = sales::viewer::screens::viewerLinks();
  viewer.WVerVenc = [](const std::string& type, int number) {
    std::string t = type;
    sales::duedates::screens::WVerVenc(t, number);
  };
  viewer.WVerVAfc = [](const std::string& type, int number) {
    std::string t = type;
    sales::duedates::screens::WVerVAfc(t, number);
  };
  // The sales header's addenda and the terminal ticket it came from.
  viewer.WVerAdenda = [](const std::string& type, int number) {
    std::string t = type;
    sales::sideviews::screens::WVerAdenda(t, number);
  };
  viewer.WkVerTick = [](const std::string& ticketType, int ticketNumber) {
    std::string t = ticketType;
    sales::sideviews::screens::WkVerTick(t, ticketNumber);
  };

  // A payment paper's "Visualizar" on a sales movement opens the sales
  // header of its document.
  paydocs::screens::paydocsLinks().WvVerCab = [](const std::string& type, int number) {
    std::string t = type;
    sales::viewer::screens::WvVerCab(t, number);
  };
  // A payment paper's "Visualizar" on a purchase movement opens the
  // purchase header of its document.
  paydocs::screens::paydocsLinks().WcVerCab = [](const std::string& type, int number, int supplier) {
    std::string t = type;
    purchases::viewer::screens::WcVerCab(t, number, supplier);
  };
  // The confirmation's matching and credit notes draw their printouts.
  auto& confirmationReports = purchases::confirm::confirmationReportLinks();
  confirmationReports.deliveryControl = purchases::confirm::screens::deliveryControlReport;
  confirmationReports.creditNoteList = purchases::confirm::screens::creditNoteList;
  // A purchase movement of the month's list prints its line's report.
  products::statistics::screens::statisticsLinks().PCMasInf = purchases::viewer::screens::PCMasInf;

  // A price resolution without a price asks for one; the shelf labels
  // print through their reports.
  prices::priceLinks().WNewPriz = [](int& list, Decimal& product, Date& date, int& marker, Decimal& price,
                                     int& wanted) { prices::screens::WNewPriz(list, product, date, marker, price, wanted); };
  auto& labels = products::form::labelLinks();
  labels.retiquetagondola = products::form::screens::retiquetagondola;
  labels.retiquetasuper = products::form::screens::retiquetasuper;
  labels.retiqprecscr = products::form::screens::retiqprecscr;
  labels.retiquetamarcado = products::form::screens::retiquetamarcado;

  // The short product form opens the product sheet for a user who may not
  // edit products, and the subfamily list behind F4.
  auto& productForm = products::form::screens::productFormLinks();
  productForm.WVerProd = products::viewer::screens::WVerProd;
  productForm.WSelSFam = products::viewer::screens::WSelSFam;

  // The subfamily list's Agregar opens the family transaction.
  products::viewer::screens::productViewerLinks().TFamipa = products::families::screens::TFamipa;

  // The invoice assembly's line chooser, invoice number prompt and the
  // new invoice's panel.
  auto& assembly = purchases::assembly::assemblyLinks();
  assembly.WArmaFCRE = purchases::assembly::screens::WArmaFCRE;
  assembly.WpideNroFCRE = purchases::assembly::screens::WpideNroFCRE;
  assembly.WvrkCFactur = [](const std::string& type, int number, int supplier) {
    std::string t = type;
    int n = number, s = supplier;
    purchases::invoicepanel::screens::WvrkCFactur(t, n, s);
  };
}

}  // namespace nax::program
