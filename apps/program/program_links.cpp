#include "apps/program/program_links.h"

#include <string>

#include "costing/stock_replays.h"
#include "kernel/screens/kernel_screens.h"
#include "prices/price_resolution.h"
#include "prices/screens/price_screens.h"
#include "prices/shelf_labels.h"
#include "retention/screens/retention_screens.h"
#include "sales/duedates/screens/due_date_screens.h"
#include "sales/viewer/line_report.h"
#include "sales/viewer/screens/viewer_screens.h"

namespace nax::program {

void installProgramLinks() {
  installKernelScreens();
  retention::screens::installRetentionScreens();

  // The sales header opens the due dates of its document.
  auto& links = sales_viewer::viewerLinks();
  links.WVerVenc = [](const std::string& type, int number) {
    std::string t = type;
    duedates::WVerVenc(t, number);
  };
  links.WVerVAfc = [](const std::string& type, int number) {
    std::string t = type;
    duedates::WVerVAfc(t, number);
  };

  // The sales line report replays the average and last purchase of a
  // movement that stores no average.
  sales_viewer::lineReportServices().costing = [](const Date& date, const std::string& orderKey,
                                                  const Decimal& product, sales_viewer::CostAnswer& out) {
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
