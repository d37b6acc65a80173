// PkImprTicket, "k Impr Ticket": the roll ticket of a terminal sale, 80 mm
// wide, straight to the station's printer; each block keeps its height and
// is never split. The roll holds the printed representation's sizes: 5 mm
// without letters at every edge (the text runs from kLeft to kRight), the
// identification, the receiver box and the CAE's expiry in characters of
// 3 mm (9 points), a receiver box of at least 4 x 1 cm, the expiry in a box
// of at least 2 x 1 cm, and the addenda in a zone of their own, 5 mm clear
// of the CFE's data. Its 70 mm of line cannot hold the A4 page's corners, so
// it prints in the order the format gives small paper: issuer,
// identification, receiver, body, foot. PnaxImprTicket, the ticket copy of
// the sales header.
#include <algorithm>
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
// The texts the format asks in characters of at least 3 mm (8.5 points).
const print::Font kT9{"Tahoma", 9, false};
const print::Font kT9Bold{"Tahoma", 9, true};
// 5 mm from either edge of the 80 mm roll.
constexpr double kLeft = 20, kRight = 282, kMiddle = (kLeft + kRight) / 2;
// 5 mm without letters above the first block and between the addenda's
// zone and the CFE's data.
constexpr double kClear = 19;

// A caption and its value on one row, the value a blank's width after the
// caption as printed, whatever font the station puts in its place; the
// value ends at `right`, aligned as asked.
void captioned(PageBlocks& p, double x, double top, double right, const std::string& label, const print::Font& lf,
               const std::string& value, const print::Font& vf, Align a = Align::Left) {
  const double gap = p.width(" ", lf);
  const double valueLeft = x + p.width(label, lf) + gap;
  p.text(x, top, valueLeft, top + (lf.size > 8 ? 15 : 13), label, lf);
  p.text(valueLeft, top, std::max(right, valueLeft), top + (vf.size > 8 ? 15 : 13), value, vf, a);
}

// A total's row: its caption at the left, its figure at the right.
void totalRow(PageBlocks& p, double y, const std::string& label, const std::string& value, bool bold = false) {
  p.text(kLeft, y, kMiddle, y + 13, label, bold ? kT8Bold : kT8);
  p.text(kMiddle, y, kRight, y + 13, value, bold ? kT8Bold : kT8, Align::Right);
}

// The buyer box between x0 and x1: the tax number with name and address,
// or the final consumer; at least 4 x 1 cm.
void buyerBlock(PageBlocks& p, const TerminalTicket& t, double x0, double x1, const print::Font& font) {
  p.place(t.rutBuyer ? 96 : 60);
  p.frame(x0, 6, x1, 48, print::kBlack);
  p.text(x0, 20, x1, 35, t.rutBuyer ? "RUC COMPRADOR: " + t.cedula : "CONSUMO FINAL", font, Align::Center);
  if (!t.rutBuyer) return;
  p.text(x0, 56, x1, 69, t.buyerName, kT8);
  p.text(x0, 72, x1, 85, t.buyerAddress, kT8);
}

// A line of a ticket: one row at quantity 1, else its detail below, under
// the code's column too, so that it keeps clear of the amount.
void lineBlock(PageBlocks& p, const TicketLine& l, double x0, double x1, bool code) {
  p.place(l.twoRows ? 32 : 17);
  if (code) p.text(x0, 2, x0 + 80, 15, l.code, kT8, Align::Right);
  const double d = code ? x0 + 85 : x0;
  p.text(d, 2, l.twoRows ? x1 : x1 - 67, 15, l.description, kT8);
  const double y = l.twoRows ? 17 : 2;
  if (l.twoRows) p.text(code ? x0 + 30 : x0, 17, x1 - 67, 30, l.detail, kT8);
  p.text(x1 - 67, y, x1, y + 13, l.amount, kT8, Align::Right);
}

// A ticket prints only from the sale it copies: without one under its key
// nothing is printed (never a ticket of zeros) and a box names the
// document.
void refuseWithoutSale(print::Document& doc, const std::string& kventip, int kvennro) {
  doc.cancel();
  doc.end();
  messages().status("");
  messages().exclaim("No se encontró la Venta del Comprobante " + trimBlanks(kventip) + " " + std::to_string(kvennro) +
                     ": el Ticket no se imprimió");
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
  if (!t.saleFound) {
    saleMode = t.saleMode;
    return refuseWithoutSale(doc, kventip, kvennro);
  }
  PageBlocks p(doc, 78);
  p.place(kClear);

  std::error_code ec;
  if (std::filesystem::is_regular_file("logotick.jpg", ec)) {
    p.place(88);
    p.image(kLeft, 4, kRight, 56, "logotick.jpg");
  }
  // The issuer and the identification.
  p.place(139);
  p.text(kLeft, 2, kRight, 17, t.issuerName, kT9Bold, Align::Center);
  captioned(p, kLeft, 20, kRight, "RUT: ", kT9Bold, t.issuerRut, kT9Bold);
  captioned(p, kLeft, 37, kRight, "Dirección:", kT8Bold, t.issuerAddress, kT8);
  captioned(p, kLeft, 52, kRight, "Localidad:", kT8Bold, t.issuerPlace, kT8);
  captioned(p, kLeft, 67, kRight, "Teléfono:", kT8Bold, t.issuerPhone, kT8);
  p.text(kLeft, 86, kRight, 101, t.typeDescription, kT9Bold);
  captioned(p, kLeft, 103, kMiddle - 10, "Serie", kT9Bold, t.series, kT9);
  captioned(p, kMiddle, 103, kRight, "Nro.", kT9Bold, t.number, kT9, Align::Right);
  captioned(p, kLeft, 120, kLeft + 110, "Fecha", kT8Bold, t.date, kT8);
  captioned(p, kLeft + 115, 120, kRight - 70, "Moneda", kT8Bold, t.currencyDgi, kT8);
  p.text(kRight - 70, 120, kRight, 135, t.saleMode, kT9Bold, Align::Right);

  buyerBlock(p, t, kLeft, kRight, kT9Bold);
  for (const TicketLine& l : t.lines) lineBlock(p, l, kLeft, kRight, true);

  // The totals; a CFE whose total is not its amount to pay prints both,
  // the rounding between them.
  const TicketTotals& s = t.totals;
  auto amount = [](const Decimal& v) { return formatPicture(v, "999999999.99"); };
  auto grandTotal = [&](double y, const char* caption, const Decimal& v) {
    p.text(kLeft, y, kLeft + 120, y + 13, caption, kT8Bold);
    p.text(kLeft + 120, y, kLeft + 160, y + 13, t.symbol, kT8Bold);
    p.text(kLeft + 160, y, kRight, y + 13, amount(v), kT8Bold, Align::Right);
  };
  constexpr double kRow = 17;
  p.place(s.cfeTotal ? 160 + kRow : 160);
  double y = 4;
  totalRow(p, y, "Entrega", amount(s.down));
  if (s.cfeTotal) grandTotal(y += kRow, "Monto Total", *s.cfeTotal);
  totalRow(p, y += kRow, "Redondeo", amount(s.rounding));
  grandTotal(y += kRow, "Total a pagar", s.payable);
  totalRow(p, y += kRow, "SubTotal", amount(s.subtotal));
  totalRow(p, y += kRow, "Descuentos", amount(s.discounts));
  totalRow(p, y += kRow, "Recargos", amount(s.surcharges));
  totalRow(p, y += kRow, "Descuento Ley 19210", formatPicture(s.law, "9999999.99"));
  totalRow(p, y += kRow, "IVA Mínimo", amount(s.minimumVat));
  totalRow(p, y += kRow, "IVA Básico", amount(s.basicVat));

  // The addenda in a framed zone of their own, 5 mm clear of the totals
  // above and of what follows.
  constexpr double kZone = 14, x0 = kLeft + 4, x1 = kRight - 4;
  p.place(kZone + 126 + kClear);
  p.frame(kLeft, kZone, kRight, kZone + 126, print::kBlack);
  p.text(x0, kZone + 4, x1, kZone + 17, "Adenda", kT8Bold, Align::Center);
  p.text(x0, kZone + 19, x1, kZone + 32, t.comment, kT8);
  captioned(p, x0, kZone + 34, kMiddle - 10, "Serie", kT8Bold, t.seriesText, kT8);
  captioned(p, kMiddle, kZone + 34, x1, "Nro.", kT8Bold, t.numberText, kT8);
  captioned(p, x0, kZone + 49, kMiddle + 10, "Cajero", kT8Bold, t.cashierCode + " " + t.cashierName, kT8);
  captioned(p, kMiddle + 15, kZone + 49, x1, "Sesión", kT8Bold, t.session, kT8);
  captioned(p, x0, kZone + 64, x1, "Transacción", kT8Bold, t.transaction, kT8);
  p.text(x0, kZone + 79, x1, kZone + 92, t.saleTime, kT8, Align::Right);
  captioned(p, x0, kZone + 94, x0 + 120, "Cliente", kT8Bold, t.account + "-" + t.checkDigit, kT8Bold);
  p.text(x0 + 125, kZone + 94, x1, kZone + 107, t.holderName, kT8);
  captioned(p, x0, kZone + 109, x1, "C.I", kT8Bold, t.holderId, kT8);

  if (t.saleMode == "CREDITO") {
    // The notice over three lines at most.
    p.place(124);
    p.wrapped(kLeft, 2, kRight, 47,
              "Esta es una Copia. El Disponible al momento de la venta no puede ser calculado en este momento.", kT8);
    totalRow(p, 51, "Contado:", amount(s.cash));
    totalRow(p, 68, "Financiación:", amount(s.financing));
    totalRow(p, 85, "Crédito a capital:", amount(s.capital));
    totalRow(p, 102, "TOTAL:", amount(s.credit), true);
  }
  p.place(38);
  p.text(kLeft, 4, kRight, 17, "Financiamiento", kT8Bold);
  p.text(kLeft, 21, kLeft + 60, 34, "Perfil", kT8Bold);
  p.text(kLeft + 70, 21, kLeft + 130, 34, "Cuotas", kT8Bold);
  p.text(kLeft + 150, 21, kRight, 34, "Importe", kT8Bold, Align::Right);
  for (const TicketPlan& plan : t.plans) {
    p.place(19);
    p.text(kLeft, 3, kLeft + 60, 16, plan.plan, kT8);
    p.text(kLeft + 70, 3, kLeft + 130, 16, plan.instalments, kT8);
    p.text(kLeft + 150, 3, kRight, 16, plan.amount, kT8, Align::Right);
  }
  if (t.cancelled) {
    p.place(32);
    p.wrapped(kLeft, 3, kRight, 30, kIncompleteMark, kT8Bold);
  }
  // The fiscal foot: the QR symbol 3 mm clear of the rule above and of the
  // texts below, and at the foot, in the middle, the CAE's expiry in its
  // box. A sale without its digest has no QR nor security code, one
  // without a CAE no CAE, range or expiry: nothing stands in their place.
  const bool qr = !t.qrText.empty(), cae = !t.caeNro.empty(), expiry = !t.expiry.empty();
  constexpr double kQrRows = 137, kNoQr = 11, kLine = 18;
  p.place((qr ? kQrRows : kNoQr) + 2 * kLine + (cae ? 2 * kLine + 3 : kLine) + (expiry ? 50 : 1));
  p.rule(kLeft, 3, kRight, 3, print::kBlack);
  y = kNoQr;
  if (qr) {
    qrSquare(p, kMiddle, 61, t.qrModules, t.qrImage);
    captioned(p, kLeft, 119, kRight, "Código de Seguridad", kFooterCaption, t.securityCode, kValue9);
    y = kQrRows;
  }
  captioned(p, kLeft, y, kRight, "Resolución", kFooterCaption, t.resolution, kFooterCaption);
  y += kLine;
  p.text(kLeft, y, kRight, y + 13, t.verify, kFooterCaption);
  y += kLine;
  if (cae) {
    captioned(p, kLeft, y, kRight - 70, "CAE", kFooterCaption, t.caeNro, kFooterCaption);
    p.text(kRight - 70, y, kRight, y + 13, "IVA al Día", kFooterCaption, Align::Right);
    y += kLine;
    captioned(p, kLeft, y, kLeft + 70, "Serie", kFooterCaption, t.caeSeries, kFooterCaption);
    captioned(p, kLeft + 80, y, kRight, "Rango", kFooterCaption, t.range, kFooterCaption);
    y += kLine + 3;
  } else {
    p.text(kLeft, y, kRight, y + 13, "IVA al Día", kFooterCaption);
    y += kLine;
  }
  if (expiry) {
    p.frame(kMiddle - 100, y, kMiddle + 100, y + 44, print::kBlack);
    p.text(kMiddle - 100, y + 5, kMiddle + 100, y + 20, "Fecha de Vencimiento", kT9Bold, Align::Center);
    p.text(kMiddle - 100, y + 23, kMiddle + 100, y + 39, t.expiry, kValue10Bold, Align::Center);
  }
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
  if (!t.saleFound) return refuseWithoutSale(doc, kventip, kvennro);
  PageBlocks p(doc, 78);
  constexpr double l = 8, r = 278, a = 274;
  std::error_code ec;
  if (std::filesystem::is_regular_file("logotick.jpg", ec)) {
    p.place(109);
    p.image(l, 4, r, 94, "logotick.jpg");
  }
  p.place(139);
  p.text(l, 2, r, 17, t.issuerName, kT9Bold, Align::Center);
  captioned(p, l, 20, r, "RUT: ", kT8Bold, t.issuerRut, kT8);
  p.text(l, 35, r, 48, t.issuerAddress, kT8);
  p.text(l, 50, r, 63, t.issuerPlace, kT8);
  p.text(l, 65, r, 78, t.issuerPhone, kT8);
  p.text(l, 85, l + 110, 98, t.typeDescription, kT8Bold);
  captioned(p, l + 112, 85, l + 160, "Serie", kT8Bold, t.series, kT8);
  captioned(p, l + 165, 85, a, "Nro.", kT8Bold, t.number, kT8, Align::Right);
  captioned(p, l, 105, l + 110, "Fecha", kT8Bold, t.date, kT8);
  captioned(p, l + 112, 105, l + 185, "Moneda", kT8Bold, t.currencyDgi, kT8);
  p.text(l + 190, 105, a, 118, t.saleMode, kT8Bold, Align::Right);
  buyerBlock(p, t, l, r, kT8Bold);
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
  captioned(p, l, 38, l + 140, "Cajero", kT8Bold, t.cashierCode + " " + t.cashierName, kT8);
  captioned(p, l + 145, 38, r, "Sesión", kT8Bold, t.session, kT8);
  captioned(p, l, 55, l + 160, "Transacción", kT8Bold, t.transaction, kT8);
  p.text(l + 160, 55, a, 68, t.saleTime, kT8, Align::Right);
  captioned(p, l, 72, l + 100, "Cliente", kT8Bold, trimBlanks(t.account), kT8);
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
  captioned(p, l, 119, r, "Código de Seguridad", kFooterCaption, t.securityCode, kValue9);
  captioned(p, l, 137, l + 70, "Serie", kFooterCaption, t.caeSeries, kFooterCaption);
  captioned(p, l + 80, 137, r, "Rango", kFooterCaption, t.range, kFooterCaption);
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
