#include "apps/program/program_links.h"

#include <string>

#include "cfe/model/screens/cfe_screens.h"
#include "costing/stock_replays.h"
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
#include "purchases/assembly/delivery_note_closing.h"
#include "purchases/assembly/delivery_visit.h"
#include "purchases/assembly/screens/reconciliation_print.h"
#include "purchases/confirm/confirm_links.h"
#include "purchases/confirm/confirmation_driver.h"
#include "purchases/confirm/screens/confirm_screens.h"
#include "purchases/output/events.h"
#include "purchases/output/purchase_print.h"
#include "purchases/output/supplier_mail.h"
#include "purchases/assembly/assembly_links.h"
#include "purchases/assembly/invoice_assembly.h"
#include "purchases/assembly/screens/assembly_screens.h"
#include "purchases/duedates/screens/duedates_screens.h"
#include "purchases/invoicepanel/line_counters.h"
#include "purchases/invoicepanel/screens/invoicepanel_screens.h"
#include "purchases/viewer/screens/purchase_viewer_screens.h"
#include "retention/retention_links.h"
#include "retention/screens/retention_screens.h"
#include "sales/confirm/auto_cancellation.h"
#include "sales/confirm/confirm_driver.h"
#include "sales/confirm/customer_balance.h"
#include "sales/confirm/instalment_writer.h"
#include "sales/confirm/posting_links.h"
#include "sales/confirm/sales_entry.h"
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
  // The sales header shows its CFE and queries its state at the tax authority.
  viewer.WVerXML = cfe::model::screens::WVerXML;
  // Imprimir Copia of the sales header: the fiscal printouts.
  viewer.RImpVPa = printing::screens::RImpVPa;
  viewer.RImpCFE = printing::screens::RImpCFE;
  viewer.RImpCFE2 = printing::screens::RImpCFE2;
  viewer.RImpCFE4 = printing::screens::RImpCFE4;
  viewer.PnaxImprTicket = printing::screens::PnaxImprTicket;
  viewer.PkImprTicket = printing::screens::PkImprTicket;
  viewer.PkImpr = printing::screens::PkImpr;
  // Imprimir Copia of a paper document goes through the sales confirmation
  // driver, whose printout is the national CFE's in the preview.
  viewer.PVPrint = sales::confirm::PVPrint;
  sales::confirm::driverLinks().RImpCFE = printing::screens::RImpCFE;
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
  // The purchase header opens its document's instalments, or those a paying
  // document paid.
  auto& purchaseViewer = purchases::viewer::screens::purchaseViewerLinks();
  purchaseViewer.WcVerVenc = [](std::string& type, int& number, int& supplier) {
    purchases::duedates::screens::WcVerVenc(type, number, supplier);
  };
  purchaseViewer.WcVerVAf = [](std::string& type, int& number, int& supplier) {
    purchases::duedates::screens::WcVerVAf(type, number, supplier);
  };
  // Imprimir Copia of the purchase header: the confirmation driver, which
  // only prints under its code 5.
  purchaseViewer.PcPrint = [](std::string& type, int& number, int& supplier, int controlCode, int& status) {
    purchases::confirm::PcPrint(type, number, supplier, controlCode, status);
  };
  // The confirmation's matching and credit notes draw their printouts.
  auto& confirmationReports = purchases::confirm::confirmationReportLinks();
  confirmationReports.deliveryControl = purchases::confirm::screens::deliveryControlReport;
  confirmationReports.creditNoteList = purchases::confirm::screens::creditNoteList;
  // A purchase line's product opens the short product form (or, for a user
  // who may not edit products, the product sheet).
  purchaseViewer.TProdMini = products::form::screens::TProdMini;
  // A purchase line's "flujo" opens the product's yearly flow, and a
  // purchase movement of the month's list prints its line's report.
  purchaseViewer.WAnioProd = products::statistics::screens::WAnioProd;
  products::statistics::screens::statisticsLinks().PCMasInf = purchases::viewer::screens::PCMasInf;
  // A sales movement of the month's list prints its line's report.
  products::statistics::screens::statisticsLinks().PvMasInf = sales::viewer::screens::PvMasInf;

  // The purchase invoice panel opens the associated document's header, the
  // line's size grid, the document's due dates and the product's yearly
  // flow.
  auto& invoicePanel = purchases::invoicepanel::screens::invoicePanelLinks();
  invoicePanel.WcVerCab = purchases::viewer::screens::WcVerCab;
  invoicePanel.WVerCuadro = purchases::viewer::screens::WVerCuadro;
  invoicePanel.WcVerVenc = [](std::string& type, int& number, int& supplier) {
    purchases::duedates::screens::WcVerVenc(type, number, supplier);
  };
  invoicePanel.WAnioProd = products::statistics::screens::WAnioProd;
  // An invoice confirmed through its due dates, and a credit note, go to
  // the confirmation driver.
  invoicePanel.PcPrint = [](std::string& type, int& number, int& supplier, int controlCode, int& status) {
    purchases::confirm::PcPrint(type, number, supplier, controlCode, status);
  };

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

  // The purchase confirmation prints the document, mails it to the
  // supplier and raises its events through the purchase output.
  auto& confirmation = purchases::confirm::confirmLinks();
  confirmation.PCImpDoc = purchases::output::PCImpDoc;
  confirmation.PSendPDF = purchases::output::PSendPDF;
  confirmation.PEvento = purchases::output::PEvento;

  // The purchase confirmation's follow-ups: the delivery visit of a repair
  // shipment, the credit note of an invoice against its delivery note and
  // the closing of a delivery note a debit note settled.
  confirmation.PGenPVAut = [](int originKind, const std::string& addressee, const std::string& contact,
                              const std::string& address, const std::string& deliverTo, const std::string& phone,
                              int department, int locality, const std::string& zone, const std::string& type,
                              int number, int account, int line, const Decimal& product, int lineInfo,
                              const std::string& remark1, const std::string& remark2, int guaranteeCode1,
                              const std::string& guaranteeCode2, int hourSlot) {
    std::string visitAddress = address;
    Decimal visitProduct = product;
    purchases::assembly::PGenPVAut(originKind, addressee, contact, visitAddress, deliverTo, phone, department,
                                   locality, zone, type, number, account, line, visitProduct, Decimal(lineInfo),
                                   remark1, remark2, guaranteeCode1, guaranteeCode2, hourSlot);
  };
  confirmation.PcCargaFC = purchases::assembly::screens::PcCargaFC;
  confirmation.PCancelaRemi = purchases::assembly::PCancelaRemi;

  // The invoice assembly's line chooser and invoice number prompt.
  auto& assembly = purchases::assembly::assemblyLinks();
  assembly.WArmaFCRE = purchases::assembly::screens::WArmaFCRE;
  assembly.WpideNroFCRE = purchases::assembly::screens::WpideNroFCRE;
  // The new invoice's line counters, and its panel.
  assembly.PcFixUlt = purchases::invoicepanel::PcFixUlt;
  assembly.WvrkCFactur = [](const std::string& type, int number, int supplier) {
    std::string t = type;
    int n = number, s = supplier;
    purchases::invoicepanel::screens::WvrkCFactur(t, n, s);
  };
  // The 'VRK' site's final status write of a confirmed delivery note
  // assembles its invoice.
  confirmation.PArmaFCRE = purchases::assembly::PArmaFCRE;

  // The confirmation driver's posting steps: the refund's instalment row,
  // the customer balance, the automatic cancellation and the sales entry.
  auto& posting = sales::confirm::postingLinks();
  posting.PVencim = sales::confirm::PVencim;
  posting.PSaldos = sales::confirm::PSaldos;
  posting.PCCDO = sales::confirm::PCCDO;
  posting.PAsiVen2 = sales::confirm::PAsiVen2;
}

}  // namespace nax::program
