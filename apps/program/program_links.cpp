#include "apps/program/program_links.h"

#include <string>

#include "costing/stock_replays.h"
#include "kernel/kernel_links.h"
#include "kernel/screens/tools.h"
#include "paydocs/screens/paydocs_screens.h"
#include "platform/screens/grid.h"
#include "prices/price_resolution.h"
#include "prices/screens/price_screens.h"
#include "prices/shelf_labels.h"
#include "retention/retention_links.h"
#include "retention/screens/retention_screens.h"
#include "sales/duedates/screens/duedates_screens.h"
#include "sales/sideviews/screens/sideviews_screens.h"
#include "sales/viewer/line_report.h"
#include "sales/viewer/screens/viewer_screens.h"
#include "terminal/screens/terminal_screens.h"

namespace nax::program {

void installProgramLinks() {
  // The kernel's desktop, questions and printers, and every grid's heading
  // menu, on the screens layer.
  kernelLinks() = kernelScreens();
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
    sales::duedates::WVerVenc(type, number);
  };

  // The member's credit screen prints the projected retention.
  terminal::screens::terminalScreenLinks().RRetPrev = retention::screens::RRetPrev;

  // The sales header opens the due dates of its document.
  auto& viewer = sales::viewer::screens::viewerLinks();
  viewer.WVerVenc = [](const std::string& type, int number) {
    std::string t = type;
    sales::duedates::WVerVenc(t, number);
  };
  viewer.WVerVAfc = [](const std::string& type, int number) {
    std::string t = type;
    sales::duedates::WVerVAfc(t, number);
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

  // The sales line report replays the average and last purchase of a
  // movement that stores no average.
  sales::viewer::lineReportLinks().costing = [](const Date& date, const std::string& orderKey,
                                                  const Decimal& product, sales::viewer::CostAnswer& out) {
    int packages = 0;
    costing::PCalc2015(date, orderKey, product, out.stock, packages, out.averageNational, out.averageDollars,
                       out.lastNational, out.lastDollars, out.lastPurchase);
    out.packages = Decimal(packages);
  };

  // A price resolution without a price asks for one; the shelf labels
  // print through their reports.
  prices::priceLinks().WNewPriz = [](int& list, Decimal& product, Date& date, int& marker, Decimal& price,
                                     int& wanted) { prices::screens::WNewPriz(list, product, date, marker, price, wanted); };
  auto& labels = prices::labelLinks();
  labels.retiquetagondola = prices::screens::retiquetagondola;
  labels.retiquetasuper = prices::screens::retiquetasuper;
  labels.retiqprecscr = prices::screens::retiqprecscr;
  labels.retiquetamarcado = prices::screens::retiquetamarcado;
}

}  // namespace nax::program
