// The invoice panel's demo rows: an unconfirmed FCRE of the local supplier
// whose lines run in "Seq" order 3, 1, 2, with texts, a line of the jeans
// (a master product with its sizes) and a freight line without product;
// an unconfirmed credit note of a supplier that is owed nothing; a
// confirmed FCDO with its due date; an invoice of a product counted by a
// physical inventory after its date; and one of a closed import folder.
// Deterministic around ctx.today.
#include <string>
#include <vector>

#include "platform/db/demo.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::invoicepanel {

namespace {

constexpr int kLocal = 502, kDollar = 503, kNoCredit = 505, kCounted = 506;
constexpr long long kJeansS = 60002001, kJeansM = 60002003, kSweater = 60004000;

struct Line {
  long long product;
  const char* qty;
  const char* price;
  const char* seq;
  std::vector<const char*> texts;
};

void document(demo::Context& ctx, const char* type, int number, int supplier, const Date& issued, int status,
              const std::vector<Line>& lines, const char* folderType = "", int folder = 0,
              const char* associatedType = "", int associated = 0) {
  Decimal net = 0;
  int n = 0, t = 0;
  for (const Line& l : lines) {
    const Decimal lineNet = (Decimal(l.qty) * Decimal(l.price)).round(2);
    net += lineNet;
    ctx.insert("demo22:1",
               "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CDocuCantB, "
               "CPrecio, CDocuDescL, CDocuBoniL, CDocuNetoL, CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CLogFecha, "
               "CLogCantid, CLogCriter, CDocuCantF, OrdcTip, OrdcNro, OrdcLin, cLinMModo, cLinMargen, cLinPerfil) "
               "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, ?, 3, ?, 1, -1, ?, 0, '', ?, '', 0, 0, ' ', 0, 0)",
               type, number, supplier, ++n, Decimal(l.product), Decimal(l.qty), Decimal(l.price), lineNet,
               Decimal(22), Date(), Decimal(l.seq));
    for (const char* text : l.texts)
      ctx.insert("demo22:2",
                 "INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 type, number, supplier, n, ++t, text);
  }
  const Decimal vat = (net * Decimal("0.22")).round(2);
  const Decimal total = net + vat;
  ctx.insert("demo22:3",
             "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuFlag, CDocuAfcTi, "
             "CDocuAfcNr, CDocuAfcFc, CDocuMoned, CDocuNeto, CDocuDto1, CDocuDto2, CDocuMerca, CDocuCodIv, "
             "CDocuPorIv, CDocuIva, CDocuComet, CDocuTotal, CDocuPend, SucuCod, CDocuDepos, Cod_sector, Cod_seccio, "
             "CarpTipo, CarpNro, CDocuComen, CDocuCom2, CDocuUltLi, CLinTUltNr, CDocuCrUsu, CDocuCrFec, CDocuVale, "
             "cOrdPerfil, cOrdMModo, cOrdMargen) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 0, 0, ?, 3, 22, ?, 0, ?, ?, 1, 1, 0, 0, ?, ?, ?, '', ?, ?, 1, ?, ?, "
             "0, ' ', 0)",
             type, number, supplier, issued, status, status >= 0 ? 1 : 0, associatedType, associated,
             associated ? issued.addDays(-2) : Date(), net, net, vat, total, total, folderType, folder,
             "Demo del panel de facturas", n, t, DateTime{issued, 9, 0, 0},
             confirm::family(type) == "NC" ? "A" : "");
  if (status >= 0)
    ctx.insert("demo22:4",
               "INSERT INTO CVENCI (CDocuTip, CDocuNro, Nro_acreed, CDocuFchVt, CDocuAsoTi, CDocuAsoNr, CVencTipo, "
               "CDocuMonto, CDocuPagad, CVencPlazC, CVencAPaga, CVencDocum, CVencEfect) "
               "VALUES (?, ?, ?, ?, ?, ?, 'CRE', ?, 0, 0, 0, 0, 0)",
               type, number, supplier, issued.addMonths(1), type, number, total);
}

}  // namespace

void demo(demo::Context& ctx) {
  ctx.say("compras: facturas y notas de crédito del panel");
  struct Supplier { int number; const char* name; };
  for (const Supplier& s : {Supplier{kNoCredit, "CONFECCIONES DEL ESTE"}, Supplier{kCounted, "TEJIDOS DEL LITORAL"}})
    ctx.insert("demo22:7",
               "INSERT INTO ACREED (Nro_acreed, Nom_acreed, Cod_imputa, PrTrIVA, AcreRzSoc, Ruc_acreed, Dir_acreed, "
               "Tel_fax_ac, ProeMail, ProvEMail2, PlazCod, ProvApLst, ProvLst1, ProvLst2, Acr_ult_li) "
               "VALUES (?, ?, ?, 0, ?, '210000000019', 'AV. ITALIA 1234', '2600 0000', '', '', 0, 'N', 0, 0, 0)",
               s.number, s.name, Decimal("2111.001"), s.name);
  ctx.insert("demo22:8",
             "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, ProdFactor, ProdMastCo, "
             "TalleNro, ColrCod, DSTK_COD_P, ProdMargen) VALUES (?, 'BUZO DE ALGODON', '', 60, 1, 1, 0, 0, 0, '', ?)",
             Decimal(kSweater), Decimal(35));

  // The invoice of the receipt, to be worked on: "Seq" 3, 1, 2; the jeans
  // open the size grid (F11); the freight line has no product, so the
  // invoice is refused until it goes (F3).
  document(ctx, "FCRE", 4501, kLocal, ctx.today.addDays(-2), -1,
           {{kJeansS, "6", "250", "3", {"Talle S azul de la remesa de diciembre", "Precio de lista del proveedor"}},
            {kJeansM, "4", "250", "1", {"Talle M azul"}},
            {0, "1", "500", "2", {"Flete de la remesa"}}},
           "", 0, "REMI", 7020);
  // A credit note of a supplier owed nothing: its confirmation warns.
  document(ctx, "NCRE", 4511, kNoCredit, ctx.today.addDays(-1), -1, {{kJeansS, "1", "250", "0", {}}});
  // A confirmed invoice: F8 shows its due date.
  document(ctx, "FCDO", 4521, kCounted, ctx.today.addDays(-10), 0, {{kSweater, "10", "600", "0", {}}});
  // A physical inventory counted the sweater after this invoice's date.
  document(ctx, "FCRE", 4502, kCounted, ctx.today.addDays(-30), -1, {{kSweater, "5", "600", "0", {}}});
  ctx.insert("demo22:9",
             "INSERT INTO INVFIS (InvFFch, Cod_deposi, Cod_prod, InvFCant, InvFBlts, InvFPondMN, InvFPondMC, "
             "InvFUComMN, InvFUComMC, InvFUComFc) VALUES (?, 0, ?, ?, 0, ?, ?, ?, ?, ?)",
             ctx.today.addDays(-20), Decimal(kSweater), Decimal(15), Decimal(600), Decimal(600), Decimal(600),
             Decimal(600), ctx.today.addDays(-30));
  // An import whose folder is closed.
  ctx.insert("demo22:10",
             "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1, CarpStat) VALUES ('CIMP', 4590, 'IMPORTACION CERRADA', 2)");
  document(ctx, "FCRE", 4503, kDollar, ctx.today.addDays(-5), -1, {{kJeansS, "2", "250", "0", {}}}, "CIMP", 4590);
}

}  // namespace nax::purchases::invoicepanel
