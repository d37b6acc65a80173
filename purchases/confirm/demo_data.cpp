// The purchase world of the demo: three suppliers (one in dollars that
// turns its purchase prices into list prices), the purchase types and
// their set-up at branch 1, a confirmed order partly received (its receipt
// in stock as its confirmation leaves it) and invoiced in three instalments (one partly paid by a cheque, one in a
// payment order, one agreed on the order), a credit note, a return, a
// dollar invoice, and an open order with a delivery note and an invoice
// waiting to be confirmed, with what the open order expects. The purchase
// system moves stock, and only ADMIN confirms receipts, invoices and return
// notes. On the 'VRK' site also: an order of two lines with an invoice for
// one, a receipt exceeding it, and a return note on an order that two
// invoices charged. Deterministic around ctx.today.
#include <string>
#include <vector>

#include "common/account_currency.h"
#include "documents/lifecycle.h"
#include "platform/core/session.h"
#include "platform/db/demo.h"
#include "prices/vat_rate.h"
#include "stock/movement_writer.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::confirm {

using documents::kPurchaseFullyPending;
using documents::kPurchaseNotConfirmed;
using documents::kPurchasePartlyPending;
using documents::kPurchaseSettled;

namespace {

constexpr int kLocal = 502, kSouth = 504, kDollar = 503;
constexpr int kVatCode = 2;

struct Line { long long product; const char* qty; const char* price; const char* covered; };

struct Doc {
  const char* type;
  int number;
  int supplier;
  int daysAgo;
  int status;
  int currency;
  const char* affectedType;
  int affectedNumber;
  std::vector<Line> lines;
};

struct Totals { Decimal net, vat, total; };

Totals writeDoc(demo::Context& ctx, const Doc& d, const char* paidOverride = nullptr) {
  const Date issued = ctx.today.addDays(-d.daysAgo);
  Decimal rate = 0;
  prices::PGetIva(kVatCode, issued, issued, rate);
  Decimal net = 0, vat = 0;
  int n = 0;
  const int flag = typeIs(d.type, "OR") && d.status >= 0 ? kLineOpen : kLineWritten;
  for (const Line& l : d.lines) {
    const Decimal lineNet = (Decimal(l.qty) * Decimal(l.price)).round(2);
    net += lineNet;
    vat += lineNet * rate / Decimal(100);
    ctx.insert("demo19:1",
               "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CDocuCantB, "
               "CPrecio, CDocuDescL, CDocuBoniL, CDocuNetoL, CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CLogFecha, "
               "CLogCantid, CDocuCantF, OrdcTip, OrdcNro, OrdcLin, cLinMModo, cLinMargen, cLinPerfil) "
               "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, ?, ?, ?, 1, ?, ?, ?, ?, '', 0, 0, ' ', 0, 0)",
               d.type, d.number, d.supplier, ++n, Decimal(l.product), Decimal(l.qty), Decimal(l.price), lineNet,
               kVatCode, rate, flag, d.status >= 0 ? issued : Date(),
               d.status >= 0 && !typeIs(d.type, "OR") ? Decimal(l.qty) : Decimal(0), Decimal(l.covered));
  }
  vat = vat.round(2);
  const Decimal total = net + vat;
  const Decimal pending = paidOverride ? Decimal(paidOverride) : d.status == kPurchaseSettled ? Decimal(0) : total;
  ctx.insert("demo19:2",
             "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuFlag, CDocuAfcTi, "
             "CDocuAfcNr, CDocuAfcFc, CDocuAfFcC, CDocuMoned, CDocuFcCot, CDocuNeto, CDocuDto1, CDocuDto2, CDocuMerca, "
             "CDocuCodIv, CDocuPorIv, CDocuIva, CDocuComet, CDocuTotal, CDocuPend, C_NCRF_Des, SucuCod, CDocuDepos, "
             "Cod_sector, Cod_seccio, CarpTipo, CarpNro, CDocuComen, CDocuCom2, CDocuUltLi, CLinTUltNr, CDocuCrUsu, "
             "CDocuCrFec, CDocuCoUsu, CDocuCoFec, CDocuApUsu, C_NCRF_Nro, CDocuFcCon, DREL_Inver, cDocuDeven, "
             "CDocuVale, cDocuNCNro, cOrdPerfil, cOrdMModo, cOrdMargen, DORD_MESES, DORD_MINI, DORD_PERFI, "
             "CDocuStatD, cDocuPreSt, CDocuSeq) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, 0, ?, ?, 0, 1, 1, 0, 0, '', 0, '', '', "
             "?, 0, 1, ?, ?, ?, 0, 0, ?, 0, '', ?, 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0)",
             d.type, d.number, d.supplier, issued, d.status, d.status >= 0 ? 1 : 0, d.affectedType, d.affectedNumber,
             d.affectedNumber ? ctx.today.addDays(-d.daysAgo - 2) : Date(), Date(), d.currency, Date(), net, net,
             kVatCode, rate, vat,
             total, pending, n, DateTime{issued, 9, 0, 0}, d.status >= 0 ? 1 : 0,
             d.status >= 0 ? DateTime{issued, 10, 0, 0} : DateTime{}, Date(), family(d.type) == "NC" ? "A" : "");
  return {net, vat, total};
}

// `ordered`: the part of the instalment already placed in a payment order.
void instalment(demo::Context& ctx, const char* type, int number, int supplier, const Date& due,
                const char* assocType, int assocNumber, const char* kindOf, const Decimal& amount, const Decimal& paid,
                int profile, const Decimal& ordered = Decimal(0)) {
  ctx.insert("demo19:3",
             "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
             "CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
             type, number, supplier, due, assocType, assocNumber, kindOf, amount, paid, profile, ordered);
}

void delivery(demo::Context& ctx, int order, int line, long long product, const Date& on, const char* docType,
              int docNumber, int docLine, const char* received, const char* invoiced, const char* expected = "0") {
  ctx.insert("demo19:4",
             "INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
             "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, CEntrStatu) "
             "VALUES ('ORDC', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ' ')",
             order, kLocal, line, on, docType, docNumber, docLine, Decimal(expected), Decimal(received),
             Decimal(invoiced), Decimal(product));
}

// What the confirmation of a receipt leaves beside its delivery records:
// each line's goods into depot 1 through the stock writer, at the line's
// net unit cost, and on the line the criterion and the costs the writer
// hands back.
void receiveIntoStock(demo::Context& ctx, const Doc& d) {
  // The stock writer works on the session's connection: the demo's own.
  Session loader;
  loader.connection = &ctx.db;
  HeadlessMessages told;
  loader.messages = &told;
  ScopedSession scope(loader);
  std::string criterion = "    ";
  common::PGetCrit(criterion);
  const Date issued = ctx.today.addDays(-d.daysAgo);
  int n = 0;
  for (const Line& l : d.lines) {
    Decimal product(l.product), national, origin, dollars;
    stock::PStock(++n, "COM", criterion, product, Decimal(l.price), d.currency, issued, 1, Decimal(l.qty), 0, d.type,
                  d.number, d.supplier, national, origin, dollars);
    ctx.insert("demo19:16",
               "UPDATE CDOCUL SET CLogCriter = ?, CLogCosMN = ?, CLogCosMO = ?, CLogCosUS = ? WHERE CDocuTip = ? "
               "AND CDocuNro = ? AND Nro_acreed = ? AND CDocuNroLi = ?",
               criterion, national, origin, dollars, d.type, d.number, d.supplier, n);
  }
}

// What an order line expects: its own record, on the order's date.
void expects(demo::Context& ctx, int order, int line, long long product, const Date& on, const char* quantity) {
  delivery(ctx, order, line, product, on, "ORDC", order, line, "0", "0", quantity);
}

}  // namespace

void demo(demo::Context& ctx) {
  ctx.say("compras: proveedores, tipos y comprobantes");
  struct Supplier { int number; const char* name; const char* apLst; int list1, list2; };
  for (const Supplier& s : {Supplier{kLocal, "ALMACEN MAYORISTA DEL NORTE", "N", 0, 0},
                            Supplier{kSouth, "FRIGORIFICO DEL SUR S.A.", "N", 0, 0},
                            Supplier{kDollar, "IMPORTADORA RIVERA LTDA.", "S", 2, 3}})
    ctx.insert("demo19:5",
               "INSERT INTO ACREED (Nro_acreed, Nom_acreed, Cod_imputa, PrTrIVA, AcreRzSoc, Ruc_acreed, Dir_acreed, "
               "Tel_fax_ac, ProeMail, ProvEMail2, PlazCod, ProvApLst, ProvLst1, ProvLst2, Acr_ult_li) "
               "VALUES (?, ?, ?, 0, ?, '210000000019', 'AV. ITALIA 1234', '2600 0000', '', '', 0, ?, ?, ?, 0)",
               s.number, s.name, Decimal("2111.001"), s.name, s.apLst, s.list1, s.list2);

  // Every purchase type of the demo, here once for the steps that follow:
  // at branch 1 a type prints its "C" format, a repair shipment prints
  // nothing, and the counted invoice has no branch row.
  enum class Branch { Prints, Silent, None };
  struct Type { const char* type; const char* title; int last; Branch branch = Branch::Prints; };
  for (const Type& t : {Type{"ORDC", "Orden de Compra", 2}, Type{"REMI", "Remito", 7002}, Type{"FC", "Factura", 0},
                        Type{"NC", "Nota de Crédito", 0}, Type{"NCRE", "Nota de Crédito", 40},
                        Type{"DEVO", "Devolución", 15}, Type{"PAGO", "Pago", 901},
                        Type{"CCDO", "Cancelación", 0}, Type{"NDRE", "Devolución", 30},
                        Type{"FCRE", "Factura de Remitos", 0}, Type{"FCDO", "Factura de Compra", 0, Branch::None},
                        Type{"ENVI", "Envío a Reparación", 0, Branch::Silent}}) {
    ctx.insert("demo19:6", "INSERT INTO CDOCUT (CDocuTip, CDocuDes) VALUES (?, ?)", t.type, t.title);
    if (t.branch == Branch::None) continue;
    const bool prints = t.branch == Branch::Prints;
    ctx.insert("demo19:7",
               "INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuLast, CDocuImprD, CDTiFmt, CDSuVias) VALUES (?, 1, ?, ?, ?, ?)",
               t.type, t.last, prints ? 1 : 0, prints ? std::string("C") + t.type : std::string(),
               prints ? (typeIs(t.type, "ORDC") ? 2 : 1) : 0);
  }

  // The confirmed order, partly received and invoiced.
  const Date received = ctx.today.addDays(-20), invoiced = ctx.today.addDays(-18);
  writeDoc(ctx, {"ORDC", 1, kLocal, 25, kPurchasePartlyPending, 1, "", 0,
                 {{10005000, "10", "100.00", "10"}, {10003000, "20", "50.00", "12"}, {10007000, "5", "200.00", "0"}}});
  const Doc receipt{"REMI", 7001, kLocal, 20, kPurchaseFullyPending, 1, "ORDC", 1,
                    {{10005000, "10", "100.00", "0"}, {10003000, "12", "50.00", "0"}}};
  writeDoc(ctx, receipt);
  receiveIntoStock(ctx, receipt);
  delivery(ctx, 1, 1, 10005000, received, "REMI", 7001, 1, "10", "0");
  delivery(ctx, 1, 2, 10003000, received, "REMI", 7001, 2, "12", "0");
  delivery(ctx, 1, 1, 10005000, invoiced, "FC", 3301, 1, "0", "10");
  delivery(ctx, 1, 2, 10003000, invoiced, "FC", 3301, 2, "0", "12");
  // Three instalments: the first partly paid by the payment 901 (its
  // application row, whose profile 0 has no PERFIL row, and its cheque),
  // the second already placed in a payment order and so not to be moved,
  // the third agreed on the order.
  const Totals fc = writeDoc(ctx, {"FC", 3301, kLocal, 18, kPurchasePartlyPending, 1, "REMI", 7001,
                                   {{10005000, "10", "100.00", "0"}, {10003000, "12", "50.00", "0"}}},
                             nullptr);
  const Decimal third = (fc.total / Decimal(3)).round(2);
  const Decimal last = fc.total - third - third;
  const Decimal paid = Decimal("300.00");
  instalment(ctx, "FC", 3301, kLocal, invoiced.addMonths(1), "FC", 3301, "CRE", third, 0, 3);
  instalment(ctx, "FC", 3301, kLocal, invoiced.addMonths(2), "FC", 3301, "CRE", third, 0, 3, third);
  instalment(ctx, "FC", 3301, kLocal, invoiced.addMonths(3), "ORDC", 1, "CRE", last, 0, 3);
  instalment(ctx, "FC", 3301, kLocal, ctx.today.addDays(-5), "PAGO", 901, "   ", 0, paid, 0);
  ctx.insert("demo19:8",
             "UPDATE CDOCUM SET CDocuPend = ? WHERE CDocuTip = 'FC' AND CDocuNro = 3301 AND Nro_acreed = ?",
             fc.total - paid, kLocal);
  ctx.insert("demo19:9",
             "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuMoned, CDocuNeto, "
             "CDocuMerca, CDocuIva, CDocuTotal, CDocuPend, SucuCod, CDocuComen) "
             "VALUES ('PAGO', 901, ?, ?, 2, 1, ?, ?, 0, ?, 0, 1, 'Pago a cuenta')",
             kLocal, ctx.today.addDays(-5), paid, paid, paid);
  // The payment's cheque to the supplier, moved by the purchase side under
  // the payment's number right-aligned in 14 characters, as the papers of
  // a voucher are found.
  ctx.insert("demo19:10",
             "INSERT INTO OPFI (OpFiTipo, OpFiNro, OpFiEmitNr, OpFiEmitNo, OpFiImport, Cod_moneda, OpFiLibrad, "
             "OpFiBCta, OpFiLibrFe, OpFiVencFe, OpFiEfectF, OpFiAcrNom, OpfiUltSta) "
             "VALUES ('CHEQUE', '9011', 0, 'COOPERATIVA', ?, 1, 'COOPERATIVA', '0012345678', ?, ?, ?, ?, 1)",
             paid, ctx.today.addDays(-5), ctx.today.addDays(-5), Date(), "ALMACEN MAYORISTA DEL NORTE");
  ctx.insert("demo19:11",
             "INSERT INTO OFMOV (OpFiTipo, OpFiNro, OpFiEmitNr, OpFiMovimi, OpFiMoviFe, OpFiStatus, SisCod, "
             "OpFiAsocTi, OpFiAsocNr, OpFiAsocEm, OFMvImport, Cod_imputa) "
             "VALUES ('CHEQUE', '9011', 0, 1, ?, 1, 'COM', 'PAGO', ?, ?, ?, ?)",
             ctx.today.addDays(-5), "           901", kLocal, paid, Decimal("2111.001"));

  // A credit note of the other local supplier, a return with its amount on
  // itself, and a dollar invoice.
  writeDoc(ctx, {"NC", 120, kSouth, 10, kPurchaseFullyPending, 1, "", 0, {{10007000, "1", "123.45", "0"}}});
  const Totals devo = writeDoc(ctx, {"DEVO", 15, kLocal, 8, kPurchaseFullyPending, 1, "REMI", 7001,
                                     {{10003000, "2", "50.00", "0"}}});
  instalment(ctx, "DEVO", 15, kLocal, ctx.today.addDays(-8), "DEVO", 15, "   ", 0, Decimal(0) - devo.total, 0);
  writeDoc(ctx, {"FC", 88, kDollar, 12, kPurchaseFullyPending, 2, "", 0, {{10005000, "4", "25.50", "0"}}});

  // The open order with its delivery note and invoice still to confirm.
  writeDoc(ctx, {"ORDC", 2, kLocal, 6, kPurchaseFullyPending, 1, "", 0, {{10007000, "8", "190.00", "0"}}});
  expects(ctx, 2, 1, 10007000, ctx.today.addDays(-6), "8");
  writeDoc(ctx, {"REMI", 7002, kLocal, 2, kPurchaseNotConfirmed, 1, "ORDC", 2, {{10007000, "8", "190.00", "0"}}});
  writeDoc(ctx, {"FC", 3302, kLocal, 1, kPurchaseNotConfirmed, 1, "REMI", 7002, {{10007000, "8", "190.00", "0"}}});

  // The purchase system moves stock (the switches' row is the sales
  // confirmation's); receipts, invoices and return notes are confirmed by
  // ADMIN (and the ERP daemon), not by CAJERA.
  ctx.insert("demo19:13", "INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, 'COM', 'S')");
  for (const auto& [option, kindOf] : std::vector<std::pair<int, const char*>>{{5, "FC"}, {6, "NDRE"}}) {
    ctx.insert("demo19:14", "INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (9010, ?, ?)", option, kindOf);
    for (int user : {1, 667})
      ctx.insert("demo19:15", "INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (9010, ?, ?)", user, option);
  }
  if (ctx.site != "VRK") return;

  // An order of two lines: its invoice for the first line puts it "En
  // Curso"; a receipt of 9 against the 4 its second line expects is
  // refused.
  const Date ordered = ctx.today.addDays(-4);
  writeDoc(ctx, {"ORDC", 3, kLocal, 4, kPurchaseFullyPending, 1, "", 0,
                 {{10005000, "6", "100.00", "0"}, {10003000, "4", "50.00", "0"}}});
  expects(ctx, 3, 1, 10005000, ordered, "6");
  expects(ctx, 3, 2, 10003000, ordered, "4");
  writeDoc(ctx, {"FC", 3303, kLocal, 1, kPurchaseNotConfirmed, 1, "ORDC", 3, {{10005000, "6", "100.00", "0"}}});
  writeDoc(ctx, {"REMI", 7003, kLocal, 1, kPurchaseNotConfirmed, 1, "ORDC", 3, {{10003000, "9", "50.00", "0"}}});
  // An order received whole and charged by two invoices, 4 and 6; the
  // return note of 5 falls on both.
  const Date received4 = ctx.today.addDays(-9), first = ctx.today.addDays(-8), second = ctx.today.addDays(-7);
  writeDoc(ctx, {"ORDC", 4, kLocal, 10, kPurchasePartlyPending, 1, "", 0, {{10005000, "10", "100.00", "10"}}});
  expects(ctx, 4, 1, 10005000, ctx.today.addDays(-10), "10");
  const Doc receipt4{"REMI", 7004, kLocal, 9, kPurchaseFullyPending, 1, "ORDC", 4, {{10005000, "10", "100.00", "0"}}};
  writeDoc(ctx, receipt4);
  receiveIntoStock(ctx, receipt4);
  delivery(ctx, 4, 1, 10005000, received4, "REMI", 7004, 1, "10", "0");
  writeDoc(ctx, {"FC", 3304, kLocal, 8, kPurchaseFullyPending, 1, "ORDC", 4, {{10005000, "4", "100.00", "0"}}});
  delivery(ctx, 4, 1, 10005000, first, "FC", 3304, 1, "0", "4");
  writeDoc(ctx, {"FC", 3305, kLocal, 7, kPurchaseFullyPending, 1, "ORDC", 4, {{10005000, "6", "100.00", "0"}}});
  delivery(ctx, 4, 1, 10005000, second, "FC", 3305, 1, "0", "6");
  writeDoc(ctx, {"NDRE", 31, kLocal, 1, kPurchaseNotConfirmed, 1, "ORDC", 4, {{10005000, "5", "100.00", "0"}}});
}

}  // namespace nax::purchases::confirm
