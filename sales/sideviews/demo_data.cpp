// Demo rows of the sales side views: e-Tickets billed from terminal sales
// (the sale under the ticket key that "Ver Asociado" opens and under the
// document's own key that the ticket printouts read), with addenda,
// delivery data, a sub-client and the trace notes of four-, five- and
// six-digit accounts; the ticket's lines of every flag and a product that
// no longer exists, each at its product's VAT rate, and the document's own
// lines made of them, which its CFE is built from; its payment papers, each
// a payment document with its movement; a payment receipt and a paper
// invoice not yet confirmed. Once the emission has signed the e-Tickets, a
// later step writes each one's digest into its sale's rows.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/fixed_text.h"
#include "platform/db/demo.h"
#include "platform/money/decimal.h"
#include "road/catalog.h"

namespace nax::sales::sideviews {
namespace {

constexpr const char* kTicket = "TICKVD ";
constexpr const char* kETicket = "FCKVDA ";
// The terminal's e-Tickets draw on an e-Ticket A authorisation of their own,
// from this number: ticket N is e-Ticket A 500000 + N.
constexpr int kETicketFirst = 500001;
int eTicket(int ticket) { return kETicketFirst + ticket - 1; }
constexpr const char* kSession = "CAJA1-0001";
// The buyer's identity card, with its check digit: the one the CFE of the
// first member's e-Ticket names.
constexpr const char* kBuyerCard = "12345672";

// A sale's rows hold no digest until its CFE is signed.
void sale(demo::Context& ctx, const char* tip, int nro, int account, const DateTime& at, const char* obs) {
  ctx.insert("demo16:sale",
             "INSERT INTO KVENTA (kventip, kvennro, Nro_deudor, SCliNro, ksescod, LogiWkSt, kvenmoneda, kvenobs, "
             "kvenTimeSt, kvensucu, kvenCedula, kvenRznSoc, kvenDir, kvenRollSe, KvenDigest, kvenafctip, kvenafcnro) "
             "VALUES (?, ?, ?, 0, ?, 'CAJA1', 1, ?, ?, 1, ?, '', '', 'CO', '', '', 0)",
             tip, nro, account, kSession, obs, at, kBuyerCard);
}

// A line's VAT code: its product's, as the catalogue sells it; a product no
// longer in the catalogue was sold at the basic rate.
int lineVat(long long product) {
  for (const road::catalog::Product& p : road::catalog::products())
    if (p.code == product) return p.vat;
  return 3;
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
             Decimal(l.rec), road::catalog::vatRate(lineVat(l.prod)), l.plazo, l.flag);
}

bool cancelled(const Line& l) { return std::string_view(l.flag) == "A" || std::string_view(l.flag) == "C"; }

// A ticket line's net: its price less bonus and discount, times its
// quantity, without VAT.
Decimal lineNet(const Line& l) {
  const Decimal hundred(100), one(1);
  return Decimal(l.price) * (one - Decimal(l.bonus) / hundred) * (one - Decimal(l.dto) / hundred) * Decimal(l.qty);
}

// What a document billed from a ticket charges: its lines' nets and VAT by
// rate, as its CFE sums them.
struct Billed {
  Decimal net, vat, total;
  int vatCode = 1;  // the highest rate charged: 1 exempt, 2 minimum, 3 basic
};

// The document billed from a ticket holds the ticket's lines that stand
// (not cancelled), each at its price, bonus, discount and rate; the
// rounding line is non-billable (indicator 6), the others billed at their
// rate's indicator. Its CFE is built from them as from any document's.
Billed billedLines(demo::Context& ctx, const char* tip, int nro, const std::vector<Line>& lines) {
  Billed b;
  std::map<int, Decimal> billed;  // the nets by VAT code
  for (const Line& l : lines) {
    if (cancelled(l)) continue;
    const int code = lineVat(l.prod);
    const Decimal rate = road::catalog::vatRate(code), net = lineNet(l).round(2);
    const bool rounding = std::string_view(l.flag) == "R";
    const int indicator = rounding ? 6 : road::catalog::billingIndicator(code);
    ctx.insert("demo16:docline",
               "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, Cod_deposi, DocuCantid, Precio, "
               "DocuDescLi, DocuBoniLi, DocuNetoLi, Por_iva, DLinIndFac, DLinPlazo, DLinVend) "
               "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
               tip, nro, l.lin, Decimal(l.prod), Decimal(l.qty), Decimal(l.price), Decimal(l.dto), Decimal(l.bonus),
               net, rate, indicator, l.plazo);
    b.net += net;
    if (rounding) continue;
    billed[code] += net;
    b.vatCode = std::max(b.vatCode, code);
  }
  for (const auto& [code, net] : billed) b.vat += (net * road::catalog::vatRate(code) / Decimal(100)).round(2);
  b.total = b.net + b.vat;
  return b;
}

// The e-Tickets stand confirmed, at DGI status 1 as the confirmation leaves
// them: the emission's demo step signs them in the demo's folder. Their
// header carries what their lines charge. The receipt and the paper
// invoice are of no CFE kind and state no VAT.
void document(demo::Context& ctx, const char* tip, int nro, const Date& day, int account, int subClient,
              const char* afcTip, int afcNro, int status, const Billed& b, const Decimal& pend, const char* adenda,
              const char* entrega) {
  const bool eTicket = std::string_view(tip) == kETicket;
  const Decimal net = b.net, vat = b.vat, total = b.total;
  const int vatCode = eTicket ? b.vatCode : 0;
  ctx.insert("demo16:doc",
             "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuAfcFch, DocuMoneda, "
             "Nro_deudor, DocuStatus, DocuComent, SucuCod, DocuNeto, DocuIva, DocuMerca, DocuTotal, DocuPend, "
             "DocuDto1, DocuDto2, DocuRecarg, DocuCotiza, DocuSCli, CarpTipo, CarpNro, DocuAdenda, DocuEntrDi, "
             "DocuStatDG, DocuCodIva, DocuPorIva) "
             "VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, 'VENTA EN CAJA', 1, ?, ?, ?, ?, ?, 0, 0, 0, 1, ?, '', 0, ?, ?, ?, ?, "
             "?)",
             tip, nro, day, afcTip, afcNro, day, account, status, net, vat, net, total, pend, subClient, adenda,
             entrega, eTicket ? 1 : 0, vatCode, eTicket ? road::catalog::vatRate(vatCode) : Decimal(0));
}

// A document of no CFE kind: its total, no VAT.
Billed unbilled(const char* total) { return {Decimal(total), Decimal(0), Decimal(total)}; }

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

}  // namespace

void demo(demo::Context& ctx) {
  ctx.say("tickets de caja, adendas y papeles de pago");
  ctx.insert("demo16:type", "INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES ('FCKVD', 'E-TICKET DE CAJA', 101)");

  const Date day = ctx.today.addDays(-2);
  const DateTime at{day, 10, 42, 0};
  // Lines stored out of order; flags V goods, R rounding, F financing,
  // K capital, A and C cancelled, each on its own product: the milk is
  // exempt, the oil and the cheese at the minimum rate; product 99999999
  // is no longer in the catalogue.
  const std::vector<Line> lines = {
      {3, 10101000, "2", "30.00", "0", "0", "0", "V", 999},
      {1, 10003000, "3", "100.00", "10", "5", "2", "V", 3},
      {2, 10102000, "1.5", "240.00", "0", "0", "0", "V", 999},
      {4, 99999999, "1", "55.00", "0", "0", "0", "V", 999},
      {5, road::catalog::kRoundingProduct, "1", "0.37", "0", "0", "0", "R", 999},
      {6, road::catalog::kInterestProduct, "1", "12.00", "0", "0", "0", "F", 3},
      {7, road::catalog::kCapitalProduct, "1", "8.00", "0", "0", "0", "K", 3},
      {8, 10003000, "1", "100.00", "0", "0", "0", "A", 3},
      {9, 10003000, "1", "50.00", "0", "0", "0", "C", 3},
  };
  for (auto [tip, nro] : {std::pair{kTicket, 1}, std::pair{kETicket, eTicket(1)}}) {
    sale(ctx, tip, nro, 1001, at, "ENTREGA EN DOMICILIO");
    for (const Line& l : lines) line(ctx, tip, nro, l);
  }
  // Two more tickets of accounts with five and six digits, one line each.
  const std::vector<Line> second = {{1, 10003000, "1", "100.00", "0", "0", "0", "V", 999}};
  const std::vector<Line> third = {{1, 10003000, "2", "100.00", "0", "0", "0", "V", 999}};
  sale(ctx, kTicket, 2, 12345, at, "");
  line(ctx, kTicket, 2, second[0]);
  sale(ctx, kTicket, 3, 123456, at, "");
  line(ctx, kTicket, 3, third[0]);

  // The e-Ticket charges its ticket's amount to pay: 828.26, its lines'
  // net 751.87 and VAT 76.39 (14.74 at 22 %, 61.65 at 10 %).
  const Billed first = billedLines(ctx, kETicket, eTicket(1), lines);
  document(ctx, kETicket, eTicket(1), day, 1001, 1, kTicket, 1, 0, first, Decimal("0"),
           "ENTREGAR DE 9 A 12 HS.\nLLAMAR AL TIMBRE DEL FONDO.\nPEDIDO TELEFONICO 4521", "AV. ITALIA 2345 AP 301");
  document(ctx, kETicket, eTicket(2), day, 12345, 0, kTicket, 2, 0, billedLines(ctx, kETicket, eTicket(2), second),
           Decimal("110.00"), "", "");
  document(ctx, kETicket, eTicket(3), day, 123456, 0, kTicket, 3, 0, billedLines(ctx, kETicket, eTicket(3), third),
           Decimal("100.00"), "", "");
  // The ticket's charge and its reversal: the balance 12,500.00 and the
  // available 5,000.00 move by the ticket's amount and back.
  const std::string owed = (Decimal("12500.00") + first.total).str(2),
                    left = (Decimal("5000.00") - first.total).str(2);
  note(ctx, kETicket, eTicket(1), at, 1001, "12500.00", owed.c_str(), "5000.00", left.c_str());
  note(ctx, kETicket, eTicket(1), DateTime{day, 18, 5, 0}, 1001, owed.c_str(), "12500.00", left.c_str(), "5000.00");
  note(ctx, kETicket, eTicket(2), at, 12345, "800.00", "910.00", "2000.00", "1890.00");
  note(ctx, kETicket, eTicket(3), at, 123456, "0.00", "220.00", "1000.00", "780.00");

  // The papers of the first ticket pay its 828.26: two cheques and a card
  // slip, 707.58 in pesos, and a transfer of 3.00 dollars for the 120.68
  // left.
  paper(ctx, "CHEQUE ", "TK00000001", 1, 1, "400.00", day.addDays(30), 1, "PEREZ, MARIA");
  paper(ctx, "CHEQDIF", "TK00000002", 2, 1, "250.00", day.addDays(60), 1, "PEREZ, MARIA");
  paper(ctx, "TARJETA", "TK00000003", 3, 1, "57.58", day, 1, "PEREZ, MARIA");
  paper(ctx, "TRANSF ", "TK00000004", 4, 2, "3.00", day, 1, "PEREZ, MARIA");

  // For the copy's dispatch: a payment receipt and a paper invoice still
  // to be confirmed.
  document(ctx, "PAGOVD ", 1, day, 12345, 0, "", 0, 0, unbilled("500.00"), Decimal("500.00"), "RECIBO DE CAJA", "");
  document(ctx, "FCVD   ", 1, day, 1001, 0, "", 0, -1, unbilled("250.00"), Decimal("250.00"), "FACTURA EN PAPEL", "");
}

void signedTicketsDemo(demo::Context& ctx) {
  // The sale behind each signed e-Ticket, under both its keys, holds the
  // digest of the CFE it was billed with.
  auto& signedTickets = ctx.db.stmt("demo16:signed",
      "SELECT DocuNro, DocuAfcTip, DocuAfcNro, DocuDigest FROM DOCUME WHERE DocuTip = ? AND DocuDigest <> ''");
  struct Signed {
    int number, ticket;
    std::string ticketType, digest;
  };
  std::vector<Signed> found;
  for (int rc = signedTickets.exec(kETicket); rc == db::kOk; rc = signedTickets.next())
    found.push_back({signedTickets.num(0), signedTickets.num(2), signedTickets.text(1), signedTickets.s(3)});
  signedTickets.close();
  for (const Signed& s : found)
    for (auto [tip, nro] : {std::pair<std::string, int>{kETicket, s.number}, {s.ticketType, s.ticket}})
      ctx.insert("demo16:digest", "UPDATE KVENTA SET KvenDigest = ? WHERE kventip = ? AND kvennro = ?", s.digest,
                 tip, nro);
  ctx.commit();
}

}  // namespace nax::sales::sideviews
