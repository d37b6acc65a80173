// Demo rows of the sales side views: e-Tickets billed from terminal sales
// (the sale under the ticket key that "Ver Asociado" opens and under the
// document's own key that the ticket printouts read), with addenda,
// delivery data, a sub-client and the trace notes of four-, five- and
// six-digit accounts; the ticket's lines of every flag and a product that
// no longer exists; its payment papers, each a payment document with its
// movement; a payment receipt and a paper invoice not yet confirmed.
#include <string_view>
#include <utility>

#include "common/fixed_text.h"
#include "platform/db/demo.h"
#include "platform/money/decimal.h"

namespace nax::sales::sideviews {
namespace {

constexpr const char* kTicket = "TICKVD ";
constexpr const char* kETicket = "FCKVDA ";
// The terminal's e-Tickets draw on an e-Ticket A authorisation of their own,
// from this number: ticket N is e-Ticket A 500000 + N.
constexpr int kETicketFirst = 500001;
int eTicket(int ticket) { return kETicketFirst + ticket - 1; }
constexpr const char* kSession = "CAJA1-0001";
// The rate of every ticket line, and its VAT code.
constexpr int kTicketRate = 22, kBasicVatCode = 3;

void sale(demo::Context& ctx, const char* tip, int nro, int account, const DateTime& at, const char* obs) {
  ctx.insert("demo16:sale",
             "INSERT INTO KVENTA (kventip, kvennro, Nro_deudor, SCliNro, ksescod, LogiWkSt, kvenmoneda, kvenobs, "
             "kvenTimeSt, kvensucu, kvenCedula, kvenRznSoc, kvenDir, kvenRollSe, KvenDigest, kvenafctip, kvenafcnro) "
             "VALUES (?, ?, ?, 0, ?, 'CAJA1', 1, ?, ?, 1, '12345678', '', '', 'CO', ?, '', 0)",
             tip, nro, account, kSession, obs, at, "dEm0TiCkEtDeCaJaVd000001=");
}

struct Line {
  int lin;
  long long prod;
  const char* qty;
  const char* price;
  const char* bonus;
  const char* dto;
  const char* rec;
  const char* flag;
  int plazo;
};

void line(demo::Context& ctx, const char* tip, int nro, const Line& l) {
  ctx.insert("demo16:line",
             "INSERT INTO KVENTA1 (kventip, kvennro, kvennrolin, Cod_prod, kvencantid, kvenprecio, kvenbonili, "
             "kvendtolin, kvenreclin, kPor_iva, kvenplazo, kvenflag, klinmoneda, klinPagoHo, klinCapita, klinFpor_i, "
             "klinFami) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 0, 0, 10)",
             tip, nro, l.lin, Decimal(l.prod), Decimal(l.qty), Decimal(l.price), Decimal(l.bonus), Decimal(l.dto),
             Decimal(l.rec), kTicketRate, l.plazo, l.flag);
}

// The e-Tickets stand confirmed, at DGI status 1 as the confirmation leaves
// them: the emission's demo step signs them in the demo's folder. Their
// header carries the ticket's rate, the basic one of every ticket line,
// and splits the amount to pay into its net and VAT, as a sale billed
// from a ticket does: the CFE of a document without lines states the
// header's rate. The receipt and the paper invoice are of no CFE kind
// and state no VAT.
void document(demo::Context& ctx, const char* tip, int nro, const Date& day, int account, int subClient,
              const char* afcTip, int afcNro, int status, const Decimal& total, const Decimal& pend,
              const char* adenda, const char* entrega) {
  const bool eTicket = std::string_view(tip) == kETicket;
  const Decimal rate = eTicket ? Decimal(kTicketRate) : Decimal(0);
  const Decimal net = (total * Decimal(100) / (Decimal(100) + rate)).round(2), vat = total - net;
  ctx.insert("demo16:doc",
             "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuAfcFch, DocuMoneda, "
             "Nro_deudor, DocuStatus, DocuComent, SucuCod, DocuNeto, DocuIva, DocuMerca, DocuTotal, DocuPend, "
             "DocuDto1, DocuDto2, DocuRecarg, DocuCotiza, DocuSCli, CarpTipo, CarpNro, DocuAdenda, DocuEntrDi, "
             "DocuStatDG, DocuCodIva, DocuPorIva) "
             "VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, 'VENTA EN CAJA', 1, ?, ?, ?, ?, ?, 0, 0, 0, 1, ?, '', 0, ?, ?, ?, ?, "
             "?)",
             tip, nro, day, afcTip, afcNro, day, account, status, net, vat, net, total, pend, subClient, adenda,
             entrega, eTicket ? 1 : 0, eTicket ? kBasicVatCode : 0, rate);
}

// A trace note as the balance update writes it.
void note(demo::Context& ctx, const char* tip, int nro, const DateTime& at, int account, const char* before,
          const char* after, const char* wBefore, const char* wAfter) {
  auto right = [](const std::string& s, std::size_t w) { return std::string(w > s.size() ? w - s.size() : 0, ' ') + s; };
  const std::string text = right(std::to_string(account), 6) + " " + common::fixedWidth(tip, 7) +
                           right(std::to_string(nro), 8) + " G: " + right(before, 12) + " -> " + right(after, 12) +
                           "  W: " + right(wBefore, 12) + " -> " + right(wAfter, 12);
  ctx.insert("demo16:memo",
             "INSERT INTO VMEMO (DocuTip, DocuNro, vMemoTS, vMemoTexto, vMemoUsua, vMemoStat) VALUES (?, ?, ?, ?, 0, 0)",
             tip, nro, at, text);
}

void paper(demo::Context& ctx, const char* tip, const char* number, int issuer, int currency, const char* amount,
           const Date& due, int ticket, const char* drawer) {
  const std::string nro = common::fixedWidth(number, 14);
  ctx.insert("demo16:opfi",
             "INSERT INTO OPFI (OpFiTipo, OpFiNro, OpFiEmitNr, OpFiEmitNo, OpFiImport, Cod_moneda, OpFiLibrad, "
             "OpFiBCta, OpFiLibrFe, OpFiVencFe, OpFiEfectF, OpFiAcrNom, OpfiUltSta) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, '', 1)",
             tip, nro, issuer, drawer, Decimal(amount), currency, drawer, due.addDays(-30), due, Date());
  ctx.insert("demo16:ofmov",
             "INSERT INTO OFMOV (OpFiTipo, OpFiNro, OpFiEmitNr, OpFiMovimi, OpFiMoviFe, OpFiStatus, SisCod, "
             "OpFiAsocTi, OpFiAsocNr, OpFiAsocEm, OFMvImport, Cod_imputa) VALUES (?, ?, ?, 1, ?, 1, 'VEN', ?, ?, ?, ?, 0)",
             tip, nro, issuer, due.addDays(-30), kETicket,
             common::rightAligned(eTicket(ticket), 14),
             1001, Decimal(amount));
  ctx.insert("demo16:kpago",
             "INSERT INTO KPAGO (kventip, kvennro, OpFiTipo, kOpFiNro, kOpFiEmitN, kCod_moned, kOpFiImpor, kOpFiVencF) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             kTicket, ticket, tip, nro, issuer, currency, Decimal(amount), due);
}

// The amount to pay of a ticket's lines, as the terminal's ticket sums it:
// each line not cancelled (A, C) at its price less bonus and discount,
// times its quantity, with its VAT. What is billed from the ticket charges
// that amount, and its net is the lines' net (the header splits it back).
template <std::size_t N>
Decimal ticketTotal(const Line (&lines)[N]) {
  const Decimal hundred(100), one(1);
  Decimal payable;
  for (const Line& l : lines) {
    if (std::string_view(l.flag) == "A" || std::string_view(l.flag) == "C") continue;
    const Decimal n =
        Decimal(l.price) * (one - Decimal(l.bonus) / hundred) * (one - Decimal(l.dto) / hundred) * Decimal(l.qty);
    payable += n * (one + Decimal(kTicketRate) / hundred);
  }
  return payable.round(2);
}

}  // namespace

void demo(demo::Context& ctx) {
  ctx.say("tickets de caja, adendas y papeles de pago");
  ctx.insert("demo16:type", "INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCKVD', 'E-TICKET DE CAJA', 101)");

  const Date day = ctx.today.addDays(-2);
  const DateTime at{day, 10, 42, 0};
  // Lines stored out of order; flags V goods, R rounding, F financing,
  // K capital, A and C cancelled; product 99999999 is no longer in the
  // catalogue.
  const Line lines[] = {
      {3, 10101000, "2", "30.00", "0", "0", "0", "V", 999},
      {1, 10003000, "3", "100.00", "10", "5", "2", "V", 3},
      {2, 10102000, "1.5", "240.00", "0", "0", "0", "V", 999},
      {4, 99999999, "1", "55.00", "0", "0", "0", "V", 999},
      {5, 10003000, "1", "0.37", "0", "0", "0", "R", 999},
      {6, 10003000, "1", "12.00", "0", "0", "0", "F", 3},
      {7, 10003000, "1", "8.00", "0", "0", "0", "K", 3},
      {8, 10003000, "1", "100.00", "0", "0", "0", "A", 3},
      {9, 10003000, "1", "50.00", "0", "0", "0", "C", 3},
  };
  for (auto [tip, nro] : {std::pair{kTicket, 1}, std::pair{kETicket, eTicket(1)}}) {
    sale(ctx, tip, nro, 1001, at, "ENTREGA EN DOMICILIO");
    for (const Line& l : lines) line(ctx, tip, nro, l);
  }
  // Two more tickets of accounts with five and six digits, one line each.
  sale(ctx, kTicket, 2, 12345, at, "");
  line(ctx, kTicket, 2, {1, 10003000, "1", "100.00", "0", "0", "0", "V", 999});
  sale(ctx, kTicket, 3, 123456, at, "");
  line(ctx, kTicket, 3, {1, 10003000, "2", "100.00", "0", "0", "0", "V", 999});

  // The e-Ticket charges its ticket's amount to pay: 917.28, net 751.87
  // and VAT 165.41.
  const Decimal total = ticketTotal(lines);
  document(ctx, kETicket, eTicket(1), day, 1001, 1, kTicket, 1, 0, total, Decimal("0"),
           "ENTREGAR DE 9 A 12 HS.\nLLAMAR AL TIMBRE DEL FONDO.\nPEDIDO TELEFONICO 4521", "AV. ITALIA 2345 AP 301");
  document(ctx, kETicket, eTicket(2), day, 12345, 0, kTicket, 2, 0, Decimal("122.00"), Decimal("122.00"), "", "");
  document(ctx, kETicket, eTicket(3), day, 123456, 0, kTicket, 3, 0, Decimal("244.00"), Decimal("100.00"), "", "");
  // The ticket's charge and its reversal: the balance 12,500.00 and the
  // available 5,000.00 move by the ticket's amount and back.
  const std::string owed = (Decimal("12500.00") + total).str(2), left = (Decimal("5000.00") - total).str(2);
  note(ctx, kETicket, eTicket(1), at, 1001, "12500.00", owed.c_str(), "5000.00", left.c_str());
  note(ctx, kETicket, eTicket(1), DateTime{day, 18, 5, 0}, 1001, owed.c_str(), "12500.00", left.c_str(), "5000.00");
  note(ctx, kETicket, eTicket(2), at, 12345, "800.00", "922.00", "2000.00", "1878.00");
  note(ctx, kETicket, eTicket(3), at, 123456, "0.00", "244.00", "1000.00", "756.00");

  // The papers of the first ticket pay its 917.28: two cheques and a card
  // slip, 796.60 in pesos, and a transfer of 3.00 dollars for the 120.68
  // left.
  paper(ctx, "CHEQUE ", "TK00000001", 1, 1, "400.00", day.addDays(30), 1, "PEREZ, MARIA");
  paper(ctx, "CHEQDIF", "TK00000002", 2, 1, "250.00", day.addDays(60), 1, "PEREZ, MARIA");
  paper(ctx, "TARJETA", "TK00000003", 3, 1, "146.60", day, 1, "PEREZ, MARIA");
  paper(ctx, "TRANSF ", "TK00000004", 4, 2, "3.00", day, 1, "PEREZ, MARIA");

  // For the copy's dispatch: a payment receipt and a paper invoice still
  // to be confirmed.
  document(ctx, "PAGOVD ", 1, day, 12345, 0, "", 0, 0, Decimal("500.00"), Decimal("500.00"), "RECIBO DE CAJA", "");
  document(ctx, "FCVD   ", 1, day, 1001, 0, "", 0, -1, Decimal("250.00"), Decimal("250.00"), "FACTURA EN PAPEL", "");
}

}  // namespace nax::sales::sideviews
