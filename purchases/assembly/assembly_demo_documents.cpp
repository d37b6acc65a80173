// The demo's documents of the invoice assembly, all of the southern
// supplier 504: an open order 21 with a delivery note waiting to be
// confirmed (2101) and a confirmed one (2102) whose order-linked line is
// partly invoiced, beside two free lines and due dates on profiles "T",
// "P" and none; a second confirmed delivery note (2103); an unconfirmed
// FCRE 452 with its unconfirmed NCRE; a confirmed FCRE 453; and a
// confirmed order 22 with instalments and payment movements 1 and 2, one
// on a paper that another voucher's movement shares. Deterministic
// around ctx.today.
#include <string>
#include <vector>

#include "paydocs/payment_documents.h"
#include "platform/db/demo.h"

namespace nax::purchases::assembly {
namespace {

constexpr int kSupplier = 504;
constexpr int kProfileP = 40;  // the supplier's agreed dates: never moved
constexpr int kProfileT = 3;
constexpr int kNoProfile = 0;

struct Line {
  int number;
  long long product;
  const char* quantity;
  const char* price;
  int orderLine;
};

void document(demo::Context& ctx, const char* type, int number, int daysAgo, int status, const char* affectedType,
              int affectedNumber, const std::vector<Line>& lines) {
  const Date issued = ctx.today.addDays(-daysAgo);
  Decimal net = 0;
  for (const Line& l : lines) {
    const Decimal lineNet = (Decimal(l.quantity) * Decimal(l.price)).round(2);
    net += lineNet;
    ctx.insert("demo21a:1",
               "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CDocuCantB, "
               "CPrecio, CDocuDescL, CDocuBoniL, CDocuNetoL, CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CLogFecha, "
               "CLogCantid, CDocuCantF, OrdcTip, OrdcNro, OrdcLin, cLinMModo, cLinMargen, cLinPerfil) "
               "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, ?, 3, 22, 1, ?, ?, ?, 0, ?, ?, ?, ' ', 0, 0)",
               type, number, kSupplier, l.number, Decimal(l.product), Decimal(l.quantity), Decimal(l.price), lineNet,
               std::string(type) == "ORDC" && status >= 0 ? 0 : -1, status >= 0 ? issued : Date(),
               status >= 0 ? Decimal(l.quantity) : Decimal(0), l.orderLine > 0 ? "ORDC" : "",
               l.orderLine > 0 ? 21 : 0, l.orderLine);
  }
  const Decimal vat = (net * Decimal("0.22")).round(2), total = net + vat;
  ctx.insert("demo21a:2",
             "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuFlag, CDocuAfcTi, "
             "CDocuAfcNr, CDocuAfcFc, CDocuMoned, CDocuNeto, CDocuDto1, CDocuDto2, CDocuMerca, CDocuCodIv, "
             "CDocuPorIv, CDocuIva, CDocuComet, CDocuTotal, CDocuPend, SucuCod, CDocuDepos, Cod_sector, Cod_seccio, "
             "CarpTipo, CarpNro, CDocuComen, CDocuUltLi, CLinTUltNr, CDocuCrUsu, CDocuCrFec, CDocuVale, cOrdPerfil) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 0, 0, ?, 3, 22, ?, 0, ?, ?, 1, 1, 0, 0, '', 0, '', ?, 0, 1, ?, '', "
             "0)",
             type, number, kSupplier, issued, status, status >= 0 ? 1 : 0, affectedType, affectedNumber,
             affectedNumber ? issued : Date(), net, net, vat, total, status == 2 ? Decimal(0) : total,
             static_cast<int>(lines.size()), DateTime{issued, 9, 0, 0});
}

void instalment(demo::Context& ctx, const char* type, int number, const Date& due, const char* amount,
                int profile) {
  ctx.insert("demo21a:3",
             "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
             "CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) "
             "VALUES (?, ?, ?, ?, ?, ?, 'CRE', ?, 0, ?, 0, 0, 0)",
             type, number, kSupplier, due, type, number, Decimal(amount), profile);
}

void delivery(demo::Context& ctx, int line, int note, const char* received, const char* invoiced, int daysAgo) {
  ctx.insert("demo21a:4",
             "INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
             "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, CEntrStatu) "
             "VALUES ('ORDC', 21, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, 0, ' ')",
             kSupplier, line, ctx.today.addDays(-daysAgo), std::string(invoiced) == "0" ? "REMI" : "FC", note, line,
             Decimal(received), Decimal(invoiced));
}

// What an order line expects: its own record, on the order's date.
void expects(demo::Context& ctx, int line, const char* quantity, int daysAgo) {
  ctx.insert("demo21a:8",
             "INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
             "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, CEntrStatu) "
             "VALUES ('ORDC', 21, ?, ?, ?, 'ORDC', 21, ?, ?, 0, 0, 0, 0, ' ')",
             kSupplier, line, ctx.today.addDays(-daysAgo), line, Decimal(quantity));
}

void movement(demo::Context& ctx, const char* paper, int movementNumber, const char* voucherType, int voucher,
              const char* amount) {
  ctx.insert("demo21a:5",
             "INSERT INTO OFMOV (OpFiTipo, OpFiNro, OpFiEmitNr, OpFiMovimi, OpFiMoviFe, OpFiStatus, SisCod, "
             "OpFiAsocTi, OpFiAsocNr, OpFiAsocEm, OFMvImport, Cod_imputa) "
             "VALUES ('CHEQUE', ?, 0, ?, ?, 1, 'COM', ?, ?, ?, ?, ?)",
             paper, movementNumber, ctx.today.addDays(-3), voucherType, paydocs::voucherNumber12(voucher), kSupplier,
             Decimal(amount), Decimal("2111.001"));
}

}  // namespace

void invoiceAssemblyDemo(demo::Context& ctx) {
  ctx.say("compras: remitos para armar facturas, facturas y una orden para cerrar");
  ctx.insert("demo21a:6",
             "INSERT INTO PERFIL (PlazCod, PlazDesc, PlazObs, PlazTip, PlazMoraPc, PlazMoraDo, PlazGracia, "
             "PlazDesFvs, MPagCod, MPagCuot) VALUES (?, 'Fecha pactada', 'Vencimientos pactados con el proveedor', "
             "'P', 0, 0, 0, 'N', 0, 1)",
             kProfileP);

  // The open order and its two delivery notes: 2102 confirmed (its order
  // line received 10 over two notes, 4 of them invoiced: 6 pending), 2101
  // waiting for its confirmation.
  document(ctx, "ORDC", 21, 15, 0, "", 0, {{1, 10005000, "20", "95.00", 0}, {2, 10003000, "12", "40.00", 0}});
  document(ctx, "REMI", 2102, 5, 0, "ORDC", 21,
           {{1, 10005000, "6", "95.00", 1}, {2, 10003000, "5", "40.00", 0}, {3, 10007000, "3", "190.00", 0}});
  expects(ctx, 1, "20", 15);
  expects(ctx, 2, "12", 15);
  delivery(ctx, 1, 2090, "4", "0", 9);
  delivery(ctx, 1, 3390, "0", "4", 8);
  delivery(ctx, 1, 2102, "6", "0", 5);
  instalment(ctx, "REMI", 2102, ctx.today.addDays(25), "600.00", kProfileT);
  instalment(ctx, "REMI", 2102, ctx.today.addDays(40), "500.00", kProfileP);
  instalment(ctx, "REMI", 2102, ctx.today.addDays(55), "343.40", kNoProfile);
  document(ctx, "REMI", 2101, 1, -1, "ORDC", 21, {{1, 10005000, "4", "95.00", 1}});
  document(ctx, "REMI", 2103, 3, 0, "", 0, {{1, 10007000, "2", "190.00", 0}});

  // An invoice of the supplier not yet confirmed, with its credit note, and
  // a confirmed one: typing 452 offers to delete it, 453 is refused.
  document(ctx, "FCRE", 452, 2, -1, "REMI", 2090, {{1, 10005000, "4", "95.00", 0}});
  document(ctx, "NCRE", 2104, 1, -1, "FCRE", 452, {{1, 10005000, "1", "95.00", 0}});
  document(ctx, "FCRE", 453, 6, 0, "REMI", 2090, {{1, 10003000, "2", "40.00", 0}});

  // A confirmed order to close: instalments, and a cheque whose movement 1
  // is the order's and movement 2 another voucher's; a second cheque holds
  // the order's movement 2.
  document(ctx, "ORDC", 22, 12, 0, "", 0, {{1, 10003000, "10", "40.00", 0}, {2, 10007000, "1", "190.00", 0}});
  instalment(ctx, "ORDC", 22, ctx.today.addDays(18), "300.00", kProfileT);
  instalment(ctx, "ORDC", 22, ctx.today.addDays(48), "419.80", kProfileT);
  for (const char* paper : {"9201", "9202"})
    ctx.insert("demo21a:7",
               "INSERT INTO OPFI (OpFiTipo, OpFiNro, OpFiEmitNr, OpFiEmitNo, OpFiImport, Cod_moneda, OpFiLibrad, "
               "OpFiBCta, OpFiLibrFe, OpFiVencFe, OpFiEfectF, OpFiAcrNom, OpfiUltSta) "
               "VALUES ('CHEQUE', ?, 0, 'COOPERATIVA', 200, 1, 'COOPERATIVA', '0012345678', ?, ?, ?, "
               "'FRIGORIFICO DEL SUR S.A.', 1)",
               std::string(paper), ctx.today.addDays(-3), ctx.today.addDays(27), Date());
  movement(ctx, "9201", 1, "ORDC", 22, "120.00");
  movement(ctx, "9201", 2, "FCRE", 453, "80.00");
  movement(ctx, "9202", 2, "ORDC", 22, "200.00");
}

}  // namespace nax::purchases::assembly
