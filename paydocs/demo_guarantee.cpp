// Demo rows of a paper tied to a sales invoice itself: the first member
// left a deferred cheque in guarantee of his newest e-ticket credit sale
// that is still to be signed, and the cheque went on to a bank as a
// guarantee. From the invoice's instalments the papers open, and from the
// cheque the invoice's header with its DGI status, its lines and their
// report. Nothing here moves money: the invoice, its instalments and the
// member's figures stay as the sales step wrote them.
#include "paydocs/payment_documents.h"
#include "platform/db/demo.h"
#include "road/world.h"

namespace nax::paydocs {
namespace {

// The invoice the cheque stands for: the newest e-ticket invoice with lines,
// preferring one whose fiscal document still waits to be signed.
const road::Docume* guaranteedInvoice(const road::MemberWorld& w) {
  const road::Docume* best = nullptr;
  auto hasLines = [&](const road::Docume& d) {
    for (const auto& l : w.lines)
      if (l.DocuTip == d.DocuTip && l.DocuNro == d.DocuNro) return true;
    return false;
  };
  auto rank = [](const road::Docume& d) { return d.DocuStatDG == 0 ? 1 : 0; };
  for (const auto& d : w.documents) {
    if (d.DocuTip != road::kInvoice || !hasLines(d)) continue;
    if (!best || rank(d) > rank(*best) || (rank(d) == rank(*best) && d.DocuFchEmi > best->DocuFchEmi)) best = &d;
  }
  return best;
}

}  // namespace

void demoGuarantee(demo::Context& ctx) {
  ctx.say("cheque en garantía de una venta");
  road::DemoWorld world(ctx.today, ctx.members);
  road::MemberWorld w;
  if (!world.next(w)) return;
  const road::Docume* invoice = guaranteedInvoice(w);
  if (!invoice) return;

  road::Opfi cheque{.OpFiTipo = "CHEQDIF", .OpFiNro = "G0000001", .OpFiEmitNr = 2, .OpFiEmitNo = "BANCO SANTANDER",
                    .OpFiImport = invoice->DocuTotal, .Cod_moneda = invoice->DocuMoneda,
                    .OpFiLibrad = w.member.Nom_deudor, .OpFiBCta = "CC 4471120", .OpFiLibrFe = invoice->DocuFchEmi,
                    .OpFiVencFe = invoice->DocuFchEmi.addDays(60), .OpfiUltSta = kInGuarantee};
  road::insert(ctx.db, cheque);

  road::Ofmov received{.OpFiTipo = cheque.OpFiTipo, .OpFiNro = cheque.OpFiNro, .OpFiEmitNr = cheque.OpFiEmitNr,
                       .OpFiMovimi = 1, .OpFiMoviFe = invoice->DocuFchEmi, .OpFiStatus = kReceived, .SisCod = kSales,
                       .OpFiAsocTi = invoice->DocuTip, .OpFiAsocNr = voucherNumber14(invoice->DocuNro),
                       .OpFiAsocEm = w.member.Nro_deudor, .OFMvImport = invoice->DocuTotal,
                       .Cod_imputa = Decimal("1112.001")};
  road::insert(ctx.db, received);

  road::Ofmov guarantee = received;
  guarantee.OpFiMovimi = 2;
  guarantee.OpFiMoviFe = invoice->DocuFchEmi.addDays(2);
  guarantee.OpFiStatus = kInGuarantee;
  guarantee.SisCod = "CON";
  guarantee.OpFiAsocTi = "GARANT ";
  guarantee.OpFiAsocNr = voucherNumber14(1);
  guarantee.OpFiAsocEm = cheque.OpFiEmitNr;
  guarantee.Cod_imputa = Decimal("1113.002");
  road::insert(ctx.db, guarantee);
}

}  // namespace nax::paydocs
