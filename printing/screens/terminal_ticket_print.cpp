// PkImprTicket, "k Impr Ticket": the roll ticket of a terminal sale, 272
// page units wide, straight to the station's printer; each block keeps its
// height and is never split. PnaxImprTicket, the ticket copy of the sales
// header.
#include <cstdio>
#include <filesystem>

#include "common/site_flags.h"
#include "kernel/number_format.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "printing/screens/page_blocks.h"
#include "printing/screens/printing_screens.h"
#include "printing/terminal_ticket.h"

namespace nax::printing::screens {
namespace {

using print::Align;

const print::Font kT8{"Tahoma", 8, false};
const print::Font kT8Bold{"Tahoma", 8, true};
const print::Font kT9Bold{"Tahoma", 9, true};
constexpr double kW = 272;

void caption(PageBlocks& p, double y, const std::string& label, const std::string& value, bool bold = false) {
  p.text(0, y, 150, y + 13, label, bold ? kT8Bold : kT8);
  p.text(150, y, kW, y + 13, value, bold ? kT8Bold : kT8, Align::Right);
}

// The buyer box between x0 and x1: the tax number with name and address,
// or the final consumer.
void buyerBlock(PageBlocks& p, const TerminalTicket& t, double x0, double x1) {
  if (t.rutBuyer) {
    p.place(94);
    p.frame(x0, 4, x1, 30);
    p.text(x0, 10, x1, 24, "RUC COMPRADOR: " + t.cedula, kT8Bold, Align::Center);
    p.text(x0, 40, x1, 53, t.buyerName, kT8);
    p.text(x0, 58, x1, 71, t.buyerAddress, kT8);
  } else {
    p.place(64);
    p.frame(x0, 4, x1, 30);
    p.text(x0, 10, x1, 24, "CONSUMO FINAL", kT8Bold, Align::Center);
  }
}

// A line of a ticket: one row at quantity 1, else its detail below.
void lineBlock(PageBlocks& p, const TicketLine& l, double x0, double x1, bool code) {
  p.place(l.twoRows ? 32 : 17);
  if (code) p.text(x0, 2, x0 + 80, 15, l.code, kT8, Align::Right);
  const double d = code ? x0 + 85 : x0;
  p.text(d, 2, l.twoRows ? x1 : x1 - 67, 15, l.description, kT8);
  const double y = l.twoRows ? 17 : 2;
  if (l.twoRows) p.text(d, 17, x1 - 67, 30, l.detail, kT8);
  p.text(x1 - 67, y, x1, y + 13, l.amount, kT8, Align::Right);
}

}  // namespace

void PkImprTicket(const std::string& kventip, int kvennro, std::string& saleMode, const std::string& seriesText,
                  const std::string& numberText) {
  print::Document doc("k Impr Ticket", print::PageSetup::rollOf(80), print::Output::Printer);
  if (!doc.open()) return;
  char text[80];
  std::snprintf(text, sizeof text, "Finalizando Comprobante %s%8d Imprimiendo.", kventip.c_str(), kvennro);
  messages().status(text);
  PrintCancel cancel([&doc] { return doc.alive(); });
  TerminalTicket t;
  readTerminalTicket(kventip, kvennro, seriesText, numberText, t, cancel);
  PageBlocks p(doc, 78);

  std::error_code ec;
  if (std::filesystem::is_regular_file("logotick.jpg", ec)) {
    p.place(88);
    p.image(3, 4, 269, 56, "logotick.jpg");
  }
  p.place(139);
  p.text(0, 2, kW, 17, t.issuerName, kT9Bold, Align::Center);
  p.text(0, 20, 40, 33, "RUT: ", kT8Bold);
  p.text(40, 20, kW, 33, t.issuerRut, kT8Bold);
  p.text(0, 35, 60, 48, "Dirección:", kT8Bold);
  p.text(60, 35, kW, 48, t.issuerAddress, kT8);
  p.text(0, 50, 60, 63, "Localidad:", kT8Bold);
  p.text(60, 50, kW, 63, t.issuerPlace, kT8);
  p.text(0, 65, 60, 78, "Teléfono:", kT8Bold);
  p.text(60, 65, kW, 78, t.issuerPhone, kT8);
  p.text(0, 85, 110, 98, t.typeDescription, kT8Bold);
  p.text(112, 85, 140, 98, "Serie", kT8Bold);
  p.text(140, 85, 160, 98, t.series, kT8);
  p.text(165, 85, 190, 98, "Nro.", kT8Bold);
  p.text(190, 85, kW, 98, t.number, kT8, Align::Right);
  p.text(0, 105, 35, 118, "Fecha", kT8Bold);
  p.text(35, 105, 110, 118, t.date, kT8);
  p.text(112, 105, 155, 118, "Moneda", kT8Bold);
  p.text(155, 105, 185, 118, t.currencyDgi, kT8);
  p.text(190, 105, kW, 118, t.saleMode, kT8Bold, Align::Right);

  if (t.saleFound) {
    buyerBlock(p, t, 0, kW);
    for (const TicketLine& l : t.lines) lineBlock(p, l, 0, kW, true);
  }

  const TicketTotals& s = t.totals;
  auto amount = [](const Decimal& v) { return formatPicture(v, "999999999.99"); };
  p.place(160);
  caption(p, 4, "Entrega", amount(s.down));
  caption(p, 21, "Redondeo", amount(s.rounding));
  p.text(0, 38, 120, 51, "Total a pagar", kT8Bold);
  p.text(120, 38, 160, 51, t.symbol, kT8Bold);
  p.text(160, 38, kW, 51, amount(s.payable), kT8Bold, Align::Right);
  caption(p, 55, "SubTotal", amount(s.subtotal));
  caption(p, 72, "Descuentos", amount(s.discounts));
  caption(p, 89, "Recargos", amount(s.surcharges));
  caption(p, 106, "Descuento Ley 19210", formatPicture(s.law, "9999999.99"));
  caption(p, 123, "IVA Mínimo", amount(s.minimumVat));
  caption(p, 140, "IVA Básico", amount(s.basicVat));

  p.place(129);
  p.rule(0, 3, kW, 3, print::kBlack);
  p.text(0, 6, kW, 19, "Adenda", kT8Bold, Align::Center);
  p.text(0, 21, kW, 34, t.comment, kT8);
  p.text(0, 36, 30, 49, "Serie", kT8Bold);
  p.text(30, 36, 120, 49, t.seriesText, kT8);
  p.text(130, 36, 160, 49, "Nro.", kT8Bold);
  p.text(160, 36, kW, 49, t.numberText, kT8);
  p.text(0, 51, 40, 64, "Cajero", kT8Bold);
  p.text(40, 51, 140, 64, t.cashierCode + " " + t.cashierName, kT8);
  p.text(145, 51, 180, 64, "Sesión", kT8Bold);
  p.text(180, 51, kW, 64, t.session, kT8);
  p.text(0, 66, 65, 79, "Transacción", kT8Bold);
  p.text(65, 66, 160, 79, t.transaction, kT8);
  p.text(160, 66, kW, 79, t.saleTime, kT8, Align::Right);
  p.text(0, 81, 40, 94, "Cliente", kT8Bold);
  p.text(40, 81, 150, 94, t.account + "-" + t.checkDigit, kT8Bold);
  p.text(150, 81, kW, 94, t.holderName, kT8);
  p.text(0, 96, 40, 109, "C.I", kT8Bold);
  p.text(40, 96, kW, 109, t.holderId, kT8);

  if (t.saleMode == "CREDITO") {
    p.place(109);
    p.text(0, 2, kW, 32,
           "Esta es una Copia. El Disponible al momento de la venta no puede ser calculado en este momento.", kT8);
    caption(p, 36, "Contado:", amount(s.cash));
    caption(p, 53, "Financiación:", amount(s.financing));
    caption(p, 70, "Crédito a capital:", amount(s.capital));
    caption(p, 87, "TOTAL:", amount(s.credit), true);
  }
  p.place(38);
  p.text(0, 4, kW, 17, "Financiamiento", kT8Bold);
  p.text(0, 21, 60, 34, "Perfil", kT8Bold);
  p.text(70, 21, 130, 34, "Cuotas", kT8Bold);
  p.text(150, 21, kW, 34, "Importe", kT8Bold, Align::Right);
  for (const TicketPlan& plan : t.plans) {
    p.place(19);
    p.text(0, 3, 60, 16, plan.plan, kT8);
    p.text(70, 3, 130, 16, plan.instalments, kT8);
    p.text(150, 3, kW, 16, plan.amount, kT8, Align::Right);
  }
  if (t.cancelled) {
    p.place(19);
    p.text(0, 3, kW, 16, kIncompleteMark, kT8Bold);
  }
  // The QR symbol 3 mm clear of the rule above and of the texts below.
  p.place(219);
  p.rule(0, 3, kW, 3, print::kBlack);
  qrSquare(p, 136, 61, t.qrModules, t.qrImage);
  p.text(0, 119, 110, 132, "Código de Seguridad", kFooterCaption);
  p.text(110, 118, kW, 133, t.securityCode, kValue9);
  p.text(0, 137, 110, 150, "Resolución", kFooterCaption);
  p.text(110, 137, kW, 150, t.resolution, kFooterCaption);
  p.text(0, 155, kW, 168, t.verify, kFooterCaption);
  p.text(0, 173, 30, 186, "CAE", kFooterCaption);
  p.text(30, 173, 150, 186, t.caeNro, kFooterCaption, Align::Right);
  p.text(180, 173, kW, 186, "IVA al Día", kFooterCaption, Align::Right);
  p.text(0, 191, 30, 204, "Serie", kFooterCaption);
  p.text(30, 191, 60, 204, t.caeSeries, kFooterCaption);
  p.text(80, 191, 120, 204, "Rango", kFooterCaption);
  p.text(120, 191, kW, 204, t.range, kFooterCaption);
  saleMode = t.saleMode;
  doc.end();
  messages().status("");
}

void PkImpr(const std::string& kventip, int kvennro) {
  print::Document doc("Imprime Comprobante 2015", print::PageSetup::fromTwips(16838, 11906), print::Output::Preview);
  if (!doc.open()) return;
  char text[80];
  std::snprintf(text, sizeof text, "Imprimiendo Comprobante %-7.7s%8d", kventip.c_str(), kvennro);
  messages().status(text);
  PrintCancel cancel([&doc] { return doc.alive(); });
  TicketPreview pv;
  readTicketPreview(kventip, kvennro, pv, cancel);
  const TerminalTicket& t = pv.ticket;
  PageBlocks p(doc, 78);
  constexpr double l = 8, r = 278, a = 274;
  std::error_code ec;
  if (std::filesystem::is_regular_file("logotick.jpg", ec)) {
    p.place(109);
    p.image(l, 4, r, 94, "logotick.jpg");
  }
  p.place(139);
  p.text(l, 2, r, 17, t.issuerName, kT9Bold, Align::Center);
  p.text(l, 20, l + 30, 33, "RUT: ", kT8Bold);
  p.text(l + 30, 20, r, 33, t.issuerRut, kT8);
  p.text(l, 35, r, 48, t.issuerAddress, kT8);
  p.text(l, 50, r, 63, t.issuerPlace, kT8);
  p.text(l, 65, r, 78, t.issuerPhone, kT8);
  p.text(l, 85, l + 110, 98, t.typeDescription, kT8Bold);
  p.text(l + 112, 85, l + 140, 98, "Serie", kT8Bold);
  p.text(l + 140, 85, l + 160, 98, t.series, kT8);
  p.text(l + 165, 85, l + 190, 98, "Nro.", kT8Bold);
  p.text(l + 190, 85, a, 98, t.number, kT8, Align::Right);
  p.text(l, 105, l + 35, 118, "Fecha", kT8Bold);
  p.text(l + 35, 105, l + 110, 118, t.date, kT8);
  p.text(l + 112, 105, l + 155, 118, "Moneda", kT8Bold);
  p.text(l + 155, 105, l + 185, 118, t.currencyDgi, kT8);
  p.text(l + 190, 105, a, 118, t.saleMode, kT8Bold, Align::Right);
  if (t.saleFound) buyerBlock(p, t, l, r);
  for (const TicketLine& line : t.lines) lineBlock(p, line, l, a, false);
  auto amount = [](const Decimal& v) { return formatPicture(v, "999999999.99"); };
  p.place(112);
  p.text(l, 4, l + 110, 17, "Total", kT8Bold);
  p.text(l + 120, 4, l + 160, 17, t.symbol, kT8Bold);
  p.text(l + 160, 4, a, 17, amount(pv.total), kT8Bold, Align::Right);
  const struct { const char* caption; Decimal value; } totals[] = {
      {"SubTotal", pv.subtotal}, {"Descuentos", pv.bonuses + pv.discounts}, {"Recargos", pv.surcharges},
      {"IVA Mínimo", pv.minimumVat}, {"IVA Básico", pv.basicVat}};
  double y = 21;
  for (const auto& x : totals) {
    p.text(l, y, l + 150, y + 13, x.caption, kT8);
    p.text(l + 150, y, a, y + 13, amount(x.value), kT8, Align::Right);
    y += 17;
  }
  p.place(121);
  p.rule(l, 3, r, 3, print::kBlack);
  p.text(l, 6, r, 19, "Adenda", kT8Bold, Align::Center);
  p.text(l, 21, r, 34, t.comment, kT8);
  p.text(l, 38, l + 40, 51, "Cajero", kT8Bold);
  p.text(l + 40, 38, l + 140, 51, t.cashierCode + " " + t.cashierName, kT8);
  p.text(l + 145, 38, l + 180, 51, "Sesión", kT8Bold);
  p.text(l + 180, 38, r, 51, t.session, kT8);
  p.text(l, 55, l + 65, 68, "Transacción", kT8Bold);
  p.text(l + 65, 55, l + 160, 68, t.transaction, kT8);
  p.text(l + 160, 55, a, 68, t.saleTime, kT8, Align::Right);
  p.text(l, 72, l + 40, 85, "Cliente", kT8Bold);
  p.text(l + 40, 72, l + 100, 85, trimBlanks(t.account), kT8);
  p.text(l + 100, 72, r, 85, t.holderName, kT8);
  p.place(38);
  p.text(l, 4, r, 17, "Financiamiento", kT8Bold, Align::Center);
  p.text(l, 21, l + 40, 34, "Perfil", kT8Bold);
  p.text(l + 40, 21, l + 150, 34, "Descripción", kT8Bold);
  p.text(l + 150, 21, l + 190, 34, "Cuotas", kT8Bold);
  p.text(l + 190, 21, a, 34, "Importe", kT8Bold, Align::Right);
  for (size_t i = 0; i < t.plans.size(); ++i) {
    p.place(19);
    p.text(l, 3, l + 40, 16, t.plans[i].plan, kT8);
    p.text(l + 40, 3, l + 150, 16, pv.planNames[i], kT8);
    p.text(l + 150, 3, l + 190, 16, t.plans[i].instalments, kT8);
    p.text(l + 190, 3, a, 16, t.plans[i].amount, kT8, Align::Right);
  }
  if (t.cancelled) {
    p.place(19);
    p.text(l, 3, r, 16, kIncompleteMark, kT8Bold);
  }
  p.place(201);
  p.rule(l, 3, r, 3, print::kBlack);
  qrSquare(p, 143, 61, t.qrModules, t.qrImage);
  p.text(l, 119, l + 110, 132, "Código de Seguridad", kFooterCaption);
  p.text(l + 110, 118, r, 133, t.securityCode, kValue9);
  p.text(l, 137, l + 30, 150, "Serie", kFooterCaption);
  p.text(l + 30, 137, l + 60, 150, t.caeSeries, kFooterCaption);
  p.text(l + 80, 137, l + 120, 150, "Rango", kFooterCaption);
  p.text(l + 120, 137, r, 150, t.range, kFooterCaption);
  p.text(l, 155, r, 168, "IVA al Día", kFooterCaption);
  p.text(l, 173, r, 186, t.verify, kFooterCaption);
  messages().status("");
  doc.end();
}

void PnaxImprTicket(const std::string& docuTip, int docuNro) {
  int vurak = 0;
  common::PesVurak(vurak);
  std::string mode;
  if (vurak == 1) PkImprTicket(docuTip, docuNro, mode, "", "");
  else PkImpr(docuTip, docuNro);
}

}  // namespace nax::printing::screens
