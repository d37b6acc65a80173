// The reconciliation's demo rows: an order partly received on a confirmed
// delivery note and an unconfirmed invoice against it that bills 10 of the
// detergent at 6 where 8 came at 5 (its other lines agree or stay out of
// the comparison: the cheese at two weighed prices, the returnable
// container, a subfamily out of the order matching); the adjustment
// products; a second order whose delivery note an unconfirmed debit note
// takes back whole; an unconfirmed repair shipment; the fixed holidays and
// a few cards. Deterministic around ctx.today.
#include <string>
#include <vector>

#include "platform/db/demo.h"
#include "purchases/reconciliation/reconciliation_demo.h"

namespace nax::purchases::reconciliation {
namespace {

constexpr int kSouth = 504;

struct Line {
  long long product;
  const char* qty;
  const char* price;
  int orderLine;  // the line of the order it fulfils, 0 for none
};

void writeDoc(demo::Context& ctx, const char* type, int number, int supplier, int daysAgo, int status,
              const char* affectedType, int affectedNumber, int order, const std::vector<Line>& lines,
              const char* voucher = "") {
  const Date issued = ctx.today.addDays(-daysAgo);
  Decimal net = 0, vat = 0;
  int n = 0;
  const bool isOrder = std::string(type) == "ORDC";
  for (const Line& l : lines) {
    const Decimal lineNet = (Decimal(l.qty) * Decimal(l.price)).round(2);
    net += lineNet;
    vat += (lineNet * Decimal(22) / Decimal(100));
    ctx.insert("demo21:1",
               "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CDocuCantB, "
               "CPrecio, CDocuDescL, CDocuBoniL, CDocuNetoL, CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CLogFecha, "
               "CLogCantid, CDocuCantF, OrdcTip, OrdcNro, OrdcLin, cLinMModo, cLinMargen, cLinPerfil) "
               "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, ?, 3, 22, 1, ?, ?, ?, 0, ?, ?, ?, ' ', 0, 0)",
               type, number, supplier, ++n, Decimal(l.product), Decimal(l.qty), Decimal(l.price), lineNet,
               isOrder && status >= 0 ? 0 : -1, status >= 0 ? issued : Date(),
               status >= 0 && !isOrder ? Decimal(l.qty) : Decimal(0), l.orderLine > 0 ? "ORDC" : "",
               l.orderLine > 0 ? order : 0, l.orderLine);
  }
  vat = vat.round(2);
  const Decimal total = net + vat;
  ctx.insert("demo21:2",
             "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuFlag, CDocuAfcTi, "
             "CDocuAfcNr, CDocuAfcFc, CDocuAfFcC, CDocuMoned, CDocuFcCot, CDocuNeto, CDocuDto1, CDocuDto2, CDocuMerca, "
             "CDocuCodIv, CDocuPorIv, CDocuIva, CDocuComet, CDocuTotal, CDocuPend, C_NCRF_Des, SucuCod, CDocuDepos, "
             "Cod_sector, Cod_seccio, CarpTipo, CarpNro, CDocuComen, CDocuCom2, CDocuUltLi, CLinTUltNr, CDocuCrUsu, "
             "CDocuCrFec, CDocuCoUsu, CDocuCoFec, CDocuApUsu, C_NCRF_Nro, CDocuFcCon, DREL_Inver, cDocuDeven, "
             "CDocuVale, cDocuNCNro, cOrdPerfil, cOrdMModo, cOrdMargen, DORD_MESES, DORD_MINI, DORD_PERFI, "
             "CDocuStatD, cDocuPreSt, CDocuSeq) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 0, 0, ?, 3, 22, ?, 0, ?, ?, 0, 1, 1, 0, 0, '', 0, ?, '', "
             "?, 0, 1, ?, ?, ?, 0, 0, ?, 0, '', ?, 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0)",
             type, number, supplier, issued, status, status >= 0 ? 1 : 0, affectedType, affectedNumber,
             affectedNumber ? ctx.today.addDays(-daysAgo - 1) : Date(), Date(), Date(), net, net, vat, total,
             status == 2 ? Decimal(0) : total, std::string(type) + " de la conciliación de remitos", n,
             DateTime{issued, 9, 0, 0}, status >= 0 ? 1 : 0, status >= 0 ? DateTime{issued, 10, 0, 0} : DateTime{},
             Date(), voucher);
}

void delivered(demo::Context& ctx, int order, int orderLine, long long product, const Date& on, const char* type,
               int number, int line, const char* qty) {
  ctx.insert("demo21:3",
             "INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
             "CEntrAsoLi, CEntrPrevi, CEntrRemit, CEntrFactu, CEntrProd, CEntrToler, CEntrStatu) "
             "VALUES ('ORDC', ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?, 0, ' ')",
             order, kDemoSupplier, orderLine, on, type, number, line, Decimal(qty), Decimal(product));
}

}  // namespace

void reconciliationDemo(demo::Context& ctx) {
  ctx.say("compras: remitos a conciliar, nota de débito y envío a reparación");

  // The adjustment products: the cleaning subfamily's own and the
  // purchase preferences' general one.
  for (auto [code, name] : {std::pair{kCleaningAdjustment, "AJUSTE DE PRECIO LIMPIEZA"},
                            std::pair{kGeneralAdjustment, "AJUSTE DE PRECIO COMPRAS"}})
    ctx.insert("demo21:4",
               "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, ProdFactor, ProdMastCo, "
               "TalleNro, ColrCod, DSTK_COD_P) VALUES (?, ?, '', 30, 1, 1, 0, 0, 0, ?)",
               Decimal(code), name, "AJ-" + std::to_string(code % 1000));
  ctx.insert("demo21:5", "UPDATE SUBFAM SET SFamProdAj = ? WHERE Cod_famili = 30 AND SFamCod = 1",
             Decimal(kCleaningAdjustment));
  ctx.insert("demo21:6", "UPDATE SUBFAM SET ORDCActua = 'N' WHERE Cod_famili = 40 AND SFamCod = 1");
  ctx.insert("demo21:7", "UPDATE PREFCO SET CPrefPEnva = ?, CPrefPNSol = ?, CPrefProdD = ? WHERE CPrefCod = 0",
             Decimal(kContainer), Decimal(kCheese), Decimal(kGeneralAdjustment));

  // Order 21, its confirmed delivery note and the invoice against it.
  const Date received = ctx.today.addDays(-3);
  writeDoc(ctx, "ORDC", kOrder, kDemoSupplier, 10, 1, "", 0, 0,
           {{kDetergent, "10", "5", 0}, {kCheese, "5", "420", 0}, {kContainer, "12", "25", 0},
            {kToothpaste, "6", "99", 0}});
  writeDoc(ctx, "REMI", kDeliveryNote, kDemoSupplier, 3, 0, "ORDC", kOrder, kOrder,
           {{kDetergent, "8", "5", 1}, {kCheese, "2", "420", 2}, {kCheese, "3", "415.30", 2}});
  delivered(ctx, kOrder, 1, kDetergent, received, "REMI", kDeliveryNote, 1, "8");
  delivered(ctx, kOrder, 2, kCheese, received, "REMI", kDeliveryNote, 2, "2");
  delivered(ctx, kOrder, 2, kCheese, received, "REMI", kDeliveryNote, 3, "3");
  writeDoc(ctx, "FC", kInvoice, kDemoSupplier, 1, -1, "REMI", kDeliveryNote, kOrder,
           {{kDetergent, "10", "6", 1}, {kCheese, "2", "420", 2}, {kCheese, "3", "415.30", 2},
            {kContainer, "12", "25", 3}, {kToothpaste, "6", "99", 4}});

  // Order 22, wholly received on a delivery note that a debit note takes
  // back whole.
  writeDoc(ctx, "ORDC", kSecondOrder, kDemoSupplier, 9, 1, "", 0, 0, {{kCoat, "4", "3490", 0}});
  writeDoc(ctx, "REMI", kReturnedNote, kDemoSupplier, 4, 0, "ORDC", kSecondOrder, kSecondOrder,
           {{kCoat, "4", "3490", 1}});
  delivered(ctx, kSecondOrder, 1, kCoat, ctx.today.addDays(-4), "REMI", kReturnedNote, 1, "4");
  writeDoc(ctx, "NDRE", kDebitNote, kDemoSupplier, 1, -1, "REMI", kReturnedNote, kSecondOrder,
           {{kCoat, "4", "3490", 1}});

  // A fridge sent to the southern supplier for repair.
  writeDoc(ctx, "ENVI", kRepairShipment, kSouth, 0, -1, "", 0, 0, {{kFridge, "1", "0", 0}}, "R");

  for (auto [month, day] : {std::pair{1, 1}, std::pair{5, 1}, std::pair{7, 18}, std::pair{8, 25}, std::pair{12, 25}})
    ctx.insert("demo21:10", "INSERT INTO DIFEPE (PerFMes, PerFDia) VALUES (?, ?)", month, day);
  struct Card { const char* code; const char* address; int department; int locality; };
  for (const Card& c : {Card{"41234567", "Av. Italia 2345 apto 3", 1, 1}, Card{"38765432", "Ruta 5 km 34", 3, 2},
                        Card{"29876543", "Retira en el local", 1, 1}})
    ctx.insert("demo21:11", "INSERT INTO FICHA (FichaCod, FichaDir2, FichDepa2, FichLoca2) VALUES (?, ?, ?, ?)",
               c.code, c.address, c.department, c.locality);
}

}  // namespace nax::purchases::reconciliation
