// Demo rows of the confirmation, on the first member's account at branch
// 1: the stock switch on, the print set-up of the paper invoice and the
// paper credit note (a format that draws nothing), the right to confirm
// paper invoices for ADMIN and not for CAJERA, and documents still to
// confirm: a paper invoice, an order with its foreseen deliveries and its
// delivery slot, the invoice billed from it with an unpaid cash instalment
// and its collection order, an order made from a "PRES" with the
// campaign's calls, and invoices in a management and a collector folder.
// Every line sells at its product's VAT code in the price list, its header
// states the VAT its lines charge.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/db/demo.h"
#include "road/catalog.h"
#include "sales/confirm/confirm_demo.h"

namespace nax::sales::confirm {
namespace {

inline constexpr int kAccount = 1001;
// Numbers above those the member road draws.
inline constexpr int kFirst = 9000001;

// A line: its product, quantity and what it charges, VAT included, at the
// product's list price.
struct DemoLine {
  int line;
  long long product;
  const char* quantity;
  const char* amount;
};

// A line's net unit price, its net and its VAT code: the product's VAT
// code in the price list (rice and yerba at the minimum rate), the price
// the list's less that VAT.
struct PricedLine {
  Decimal price, net, rate;
  int vatCode;
};
PricedLine priced(const DemoLine& l) {
  const int code = road::catalog::product(l.product).vat;
  const Decimal rate = road::catalog::vatRate(code), quantity(l.quantity);
  const Decimal price = (Decimal(l.amount) / quantity / (Decimal(1) + rate / Decimal(100))).round(5);
  return {price, (quantity * price).round(2), rate, code};
}

// The header of `ls`, its net and VAT what its lines charge (nothing for a
// document without lines): they add up to `total`, the amount its
// instalments ask.
void header(demo::Context& ctx, const std::string& type, int number, int status, const Decimal& total,
            const std::vector<DemoLine>& ls, const std::string& afcTip = "", int afcNro = 0,
            const std::string& carpTipo = "", int carpNro = 0, const Date& pediFch = Date(), int pediNro = 0) {
  Decimal net = ls.empty() ? total : Decimal(0), vat;
  int vatCode = 0;
  std::map<int, Decimal> byCode;
  for (const DemoLine& l : ls) {
    const PricedLine p = priced(l);
    net += p.net;
    byCode[p.vatCode] += p.net;
    vatCode = std::max(vatCode, p.vatCode);
  }
  for (const auto& [code, amount] : byCode) vat += (amount * road::catalog::vatRate(code) / Decimal(100)).round(2);
  if (net + vat != total) throw std::logic_error("the demo's " + type + " lines do not charge its total");
  ctx.insert("confirmDemo:1",
             "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuMoneda, Nro_deudor, "
             "DocuStatus, DocuComent, SucuCod, DocuMerca, DocuPend, DocuTotal, DocuCorr, DocuDeposi, DocuForm, "
             "DocuDto1, DocuDto2, DocuNeto, DocuIva, DocuRecarg, DocuSCli, CarpTipo, CarpNro, DocuStatDG, PediFch, "
             "PediNro, DocuCodIva, DocuPorIva) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, 1, ?, ?, ?, 0, 1, 0, 0, 0, ?, ?, 0, "
             "0, ?, ?, 0, ?, ?, ?, ?)",
             type, number, ctx.today, afcTip, afcNro, kAccount, status, "PARA CONFIRMAR", net, total, total, net, vat,
             carpTipo, carpNro, pediFch, pediNro, vatCode, road::catalog::vatRate(vatCode));
}

void lines(demo::Context& ctx, const std::string& type, int number, const std::vector<DemoLine>& ls) {
  for (const DemoLine& l : ls) {
    const PricedLine p = priced(l);
    ctx.insert("confirmDemo:2",
               "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, Cod_deposi, DocuCantid, DocuCantBl, "
               "Precio, DocuDescLi, DocuBoniLi, DocuNetoLi, Por_iva, DLinIndFac, DLinVend, DocuCantFa) "
               "VALUES (?, ?, ?, ?, 1, ?, 0, ?, 0, 0, ?, ?, ?, 0, 0)",
               type, number, l.line, Decimal(l.product), Decimal(l.quantity), p.price, p.net, p.rate,
               road::catalog::billingIndicator(p.vatCode));
  }
}

// A document and its lines.
void document(demo::Context& ctx, const std::string& type, int number, int status, const Decimal& total,
              const std::vector<DemoLine>& ls, const std::string& afcTip = "", int afcNro = 0,
              const std::string& carpTipo = "", int carpNro = 0, const Date& pediFch = Date(), int pediNro = 0) {
  header(ctx, type, number, status, total, ls, afcTip, afcNro, carpTipo, carpNro, pediFch, pediNro);
  lines(ctx, type, number, ls);
}

void instalment(demo::Context& ctx, const std::string& type, int number, const Date& due, const Decimal& amount,
                int profile) {
  ctx.insert("confirmDemo:3",
             "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, "
             "DocuPagado, VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES (?, ?, ?, ?, ?, 'CUO', ?, 0, ?, 0, 0, 0)",
             type, number, due, type, number, amount, profile);
}

}  // namespace

void confirmationDemo(demo::Context& ctx) {
  ctx.say("comprobantes para confirmar");
  // The sales system moves stock at branch 1.
  ctx.insert("confirmDemo:4", "INSERT INTO IMPLIM (Global, ImpComLimp) VALUES (0, ?)", "");
  ctx.insert("confirmDemo:5", "INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, ?, ?)", "VEN", "S");
  ctx.insert("confirmDemo:6", "INSERT INTO SISUC (Global, SisCod, SucuCod) VALUES (0, ?, 1)", "VEN");
  // The paper invoice prints at branch 1; the paper credit note's format
  // draws nothing.
  for (auto [type, format] : std::vector<std::pair<const char*, const char*>>{{"FCCR ", "FACTURA"}, {"NCCR ", "*NOTA"}})
    ctx.insert("confirmDemo:7",
               "INSERT INTO VTSUC (VDTiTip, SucuCod, VDTiFmt, VDTiImprRe, VDTiImprDi, VDTiImprPa, VDTiImprEl) "
               "VALUES (?, 1, ?, 1, 1, 0, 0)",
               type, format);
  // Confirming paper invoices is an option of its own: ADMIN, SUPERVISOR
  // and the point-of-sale daemon hold it, CAJERA does not.
  ctx.insert("confirmDemo:8", "INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (9020, 5, ?)", "FCCR");
  for (int user : {1, 3, 666})
    ctx.insert("confirmDemo:9", "INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (9020, ?, 5)", user);

  const std::string invoice = "FCCR   ", order = "PEDI   ", pres = "PRES   ";
  // A paper invoice to confirm from its header.
  document(ctx, invoice, kFirst, -1, Decimal("365.00"), {{1, 10001000, "2", "136.00"}, {2, 10005000, "1", "229.00"}});
  instalment(ctx, invoice, kFirst, ctx.today.addMonths(1), Decimal("365.00"), 30);

  // A customer order with its foreseen deliveries and a delivery slot.
  const std::vector<DemoLine> ordered = {{1, 10001000, "5", "340.00"}, {2, 10005000, "2", "458.00"}};
  document(ctx, order, kFirst, 0, Decimal("798.00"), ordered, "", 0, "", 0, ctx.today, kFirst);
  for (auto [line, foreseen] : std::vector<std::pair<int, const char*>>{{1, "5"}, {2, "2"}})
    ctx.insert("confirmDemo:10",
               "INSERT INTO ENTREG (DocuTip, DocuNro, DocuNroLin, EntrFecha, EntrAsoTip, EntrAsoNro, EntrCantPr, "
               "EntrCantRe, EntrCantFa, EntrProd) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?)",
               order, kFirst, line, ctx.today, order, kFirst, Decimal(foreseen),
               Decimal(line == 1 ? 10001000 : 10005000));
  ctx.insert("confirmDemo:11",
             "INSERT INTO SPED (SucuCod, PediFch, PediNro, EntrDir, PediAsoTip, PediAsoNro, HoraCod, TraGarCod) "
             "VALUES (1, ?, ?, ?, ?, ?, 2, 0)",
             ctx.today, kFirst, "AV. ITALIA 2020", order, kFirst);
  // The invoice billed from it: 300.00 due today in cash, the rest next
  // month; its collection order waits for the cash.
  const int ofOrder = kFirst + 1;
  document(ctx, invoice, ofOrder, -1, Decimal("798.00"), ordered, order, kFirst, "", 0, ctx.today, kFirst);
  instalment(ctx, invoice, ofOrder, ctx.today, Decimal("300.00"), 999);
  instalment(ctx, invoice, ofOrder, ctx.today.addMonths(1), Decimal("498.00"), 30);
  header(ctx, "OCOB   ", ofOrder, 0, Decimal(0), {}, invoice, ofOrder);

  // An order made from a "PRES", whose campaign calls pass to it.
  const std::vector<DemoLine> yerba = {{1, 10005000, "1", "229.00"}};
  document(ctx, pres, kFirst, 0, Decimal("229.00"), yerba);
  document(ctx, order, ofOrder, -1, Decimal("229.00"), yerba, pres, kFirst);
  for (int call : {1, 2})
    ctx.insert("confirmDemo:12",
               "INSERT INTO CAMPCALL (CampCod, FichaCod, CallNro, CallPediTi, CallPediNr, CallPediMo, CallPediTo, "
               "CallMemo, UsuaCod, CallDate, CallTime, CallElapse, CallInOut) "
               "VALUES (?, ?, ?, ?, ?, 1, ?, ?, 2, ?, ?, 4, ?)",
               "VERANO", "1234567", call, pres, kFirst, Decimal("229.00"),
               db::Text{call == 1 ? "Pide presupuesto de yerba" : "Acepta el presupuesto"}, ctx.today,
               call == 1 ? "10:15" : "16:40", "S");

  // Invoices in a management folder (its salesman) and a collector folder
  // (its collector).
  ctx.insert("confirmDemo:13", "INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES (?, ?)", "COBR", "COBRADORES");
  ctx.insert("confirmDemo:14",
             "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1, CarpCli, CarpCor, CarpDepo, CarpStat, CarpDCuent, "
             "CarpDNro, CarpMone) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0)",
             "GEST", kFirst, "GESTION PEREZ", kAccount, 3, 0);
  ctx.insert("confirmDemo:14",
             "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1, CarpCli, CarpCor, CarpDepo, CarpStat, CarpDCuent, "
             "CarpDNro, CarpMone) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0)",
             "COBR", 1, "COBRADOR ZONA SUR", 0, 0, 5);
  document(ctx, invoice, kFirst + 2, -1, Decimal("229.00"), yerba, "", 0, "GEST", kFirst);
  document(ctx, invoice, kFirst + 3, -1, Decimal("136.00"), {{1, 10001000, "2", "136.00"}}, "", 0, "COBR", 1);
}

}  // namespace nax::sales::confirm
