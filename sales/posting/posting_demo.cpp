// Demo rows of the sales posting: the accounting and member-window switches,
// a number range for the automatic cancellation documents, and three
// documents at -1 of the first member to confirm and post: invoice 990011
// (code 1: balance, window, trace note and the day's sales entry), invoice
// 990012 (code 11: the same, closed by a cancellation document) and refund
// 990013 (its own instalment row and the balance).
#include "sales/posting/posting_demo.h"

#include "platform/db/demo.h"

namespace nax::sales::posting {
namespace {

// Members are numbered from here up; lower accounts are payroll units.
constexpr int kFirstMember = 1001;
// The VAT code of the basic rate, the 22 % of the documents' lines.
constexpr int kBasicVatCode = 3;

struct DemoDoc {
  const char* type;
  int number;
};
const DemoDoc kDocs[] = {{"FCCR", kDemoPostedInvoice}, {"FCCR", kDemoCancelledInvoice}, {"DEVO", kDemoRefund}};

}  // namespace

void postingDemo(demo::Context& ctx) {
  ctx.say("asientos de ventas");
  for (const char* system : {"CON", "POS"})
    ctx.insert("demo15p:1", "INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, ?, ?)", system, "N");
  for (int branch : {1, 2, 99})
    ctx.insert("demo15p:2",
               "INSERT INTO VTIPSUC (VDTiTip, SucuCod, CAESDFch, CAESHFch, CAESNro, CAESSerie, CAESInicio, CAESFinal, "
               "CAESUltNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               "CCDO ", branch, ctx.today.addMonths(-12), ctx.today.addMonths(24), Decimal(90150001), "A", 1, 999999, 0);

  auto& first = ctx.db.stmt("demo15p:3", "SELECT MIN(Nro_deudor) FROM DEUDOR WHERE Nro_deudor >= ?");
  const int member = first.exec(kFirstMember) == db::kOk ? first.num(0) : 0;
  first.close();
  std::vector<std::pair<Decimal, std::string>> products;
  // Its lines charge the basic rate: two products whose subfamily sells at
  // the basic VAT code.
  auto& prod = ctx.db.stmt("demo15p:4",
                           "SELECT P.Cod_prod, P.Des_prod FROM PRODUC P JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili "
                           "AND S.SFamCod = P.SFamCod WHERE S.ProdIva = ? ORDER BY P.Cod_prod LIMIT 2");
  for (int rc = prod.exec(kBasicVatCode); rc == db::kOk; rc = prod.next()) products.emplace_back(prod.d(0), prod.s(1));
  prod.close();
  if (member == 0 || products.empty()) return;

  for (const DemoDoc& d : kDocs) {
    const bool refund = std::string(d.type) == "DEVO";
    Decimal net = 0;
    int lineNo = 0;
    if (!refund) {
      for (const auto& [code, name] : products) {
        const Decimal price = Decimal(250) * Decimal(++lineNo);
        net += price;
        ctx.insert("demo15p:5",
                   "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, Cod_deposi, DocuCantid, Precio, "
                   "Precio2, DocuDescLi, DocuBoniLi, DocuNetoLi, Por_iva, DLinList, DLinPlazo, LogCosMN, LogCosMO, "
                   "LogCosUS) VALUES (?, ?, ?, ?, 1, 1, ?, 0, 0, 0, ?, 22, 0, 0, 0, 0, 0)",
                   d.type, d.number, lineNo, code, price, price);
      }
    } else {
      net = Decimal(400);
    }
    const Decimal vat = refund ? Decimal(0) : (net * Decimal(22) / Decimal(100)).round(2);
    const Decimal total = net + vat;
    ctx.insert("demo15p:6",
               "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuMoneda, Nro_deudor, "
               "DocuStatus, DocuComent, SucuCod, DocuMerca, DocuPend, DocuTotal, DocuCorr, DocuDto1, DocuDto2, "
               "DocuNeto, DocuIva, DocuCodIva, DocuPorIva, DocuNAsie, CarpTipo, CarpNro, DocuUltLin, Cod_sector, "
               "Cod_seccio) VALUES (?, ?, ?, '', 0, 1, ?, -1, ?, 1, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, 0, '', 0, ?, 0, 0)",
               d.type, d.number, ctx.today, member, refund ? "DEVOLUCION A CONFIRMAR" : "FACTURA A CONFIRMAR", net,
               total, total, net, vat, refund ? 0 : 3, refund ? Decimal(0) : Decimal(22), lineNo);
    if (!refund)
      ctx.insert("demo15p:7",
                 "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, "
                 "DocuPagado, VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)",
                 d.type, d.number, ctx.today.addMonths(1), d.type, d.number, "   ", total);
  }
}

}  // namespace nax::sales::posting
