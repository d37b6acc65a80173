// The purchase viewer's demo rows: the sizes and colours, a pair of jeans
// with six size and colour variants (one whose colour has no row), a
// receipt of the open order's supplier against order 1, with header
// discounts, texts on its lines, one variant on two lines, stock movements
// (one storing no national average) and the lots of a pharmacy product; a
// dollar invoice dated before any known rate; and an addenda of 2500
// characters. Deterministic around ctx.today.
#include <string>
#include <vector>

#include "common/fixed_text.h"
#include "platform/db/demo.h"

namespace nax::purchases::viewer {

namespace {

// Supplier numbers, written to Nro_acreed: the first for the receipt in currency 1, the second for
// the invoice in currency 2.
constexpr int kLocal = 502, kDollar = 503;
// Master code of the jeans. The variants take the next six codes and point back to it through
// ProdMastCo.
constexpr long long kJeans = 60002000;
constexpr long long kVaccine = 70005000;
constexpr int kReceipt = 7020;
constexpr int kUndatedInvoice = 89;

// One receipt line. Quantities and prices are kept as text and turned into Decimal when used, so
// they never pass through binary floating point. The texts are stored in the order given, numbered
// from 1.
struct Line {
  long long product;
  const char* qty;
  const char* price;
  const char* invoiced;
  std::vector<const char*> texts;
};

// Builds a text of exactly 2500 characters, the most addendaShown lets through. The sentence has
// 109 characters, so 23 copies reach 2507 and the cut drops the last 7. Length is counted in
// characters, not bytes, because the accented letters take more than one byte in UTF-8.
std::string addendaText() {
  const std::string sentence =
      "Recepción de la orden 1 en el depósito central: mercadería revisada, embalaje en buen estado, "
      "sin faltantes. ";
  std::string text;
  while (common::charCount(text) < 2500) text += sentence;
  return common::cutChars(text, 2500);
}

void movement(demo::Context& ctx, int line, long long product, const Date& on, const char* qty,
              const char* average, const char* cost) {
  ctx.insert("demo17:6",
             "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, "
             "StkMLogCan, StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, "
             "StkMCUSPon, StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr, DCMV_COD_M, DMSK_ORDEN) "
             "VALUES ('COM', 'REMI', ?, ?, ?, 1, ?, ?, ?, 0, ?, 1, ?, ?, ?, ?, ?, ?, '', ?, ' ', 0, ' ', 0, 0)",
             kReceipt, kLocal, line, on, Decimal(product), Decimal(qty), Decimal(cost), Decimal(cost), Decimal(cost),
             (Decimal(cost) / Decimal("41.5")).round(4), Decimal(average), Decimal(cost),
             (Decimal(cost) / Decimal("41.5")).round(4), Decimal(qty));
}

}  // namespace

void demo(demo::Context& ctx) {
  ctx.say("compras: talles, colores y comprobante de recepción");
  struct Size { int number; const char* code; const char* name; };
  for (const Size& s : {Size{1, "S", "CHICO"}, Size{2, "M", "MEDIANO"}, Size{3, "L", "GRANDE"}})
    ctx.insert("demo17:1", "INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (?, ?, ?)", s.number, s.code,
               s.name);
  struct Colour { int code; const char* abbrev; const char* name; };
  for (const Colour& c : {Colour{1, "AZUL", "AZUL INDIGO"}, Colour{2, "NEGR", "NEGRO"}})
    ctx.insert("demo17:2", "INSERT INTO COLOR (ColrCod, ColrAbrv, ColrDes) VALUES (?, ?, ?)", c.code, c.abbrev,
               c.name);

  // The jeans' variants; the last one's colour 9 has no row.
  struct Variant { long long code; const char* name; int size; int colour; };
  // The last digit of the code also forms DSTK_COD_P, from JEAN-1 to JEAN-6, so a seventh variant
  // keeps the pattern but an eleventh would repeat JEAN-1.
  for (const Variant& v : {Variant{kJeans + 1, "PANTALON DE JEAN S AZUL", 1, 1},
                           Variant{kJeans + 2, "PANTALON DE JEAN S NEGRO", 1, 2},
                           Variant{kJeans + 3, "PANTALON DE JEAN M AZUL", 2, 1},
                           Variant{kJeans + 4, "PANTALON DE JEAN M NEGRO", 2, 2},
                           Variant{kJeans + 5, "PANTALON DE JEAN L AZUL", 3, 1},
                           Variant{kJeans + 6, "PANTALON DE JEAN L GRIS", 3, 9}})
    ctx.insert("demo17:3",
               "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, ProdFactor, ProdMastCo, "
               "TalleNro, ColrCod, DSTK_COD_P) VALUES (?, ?, '', 60, 1, 1, ?, ?, ?, ?)",
               Decimal(v.code), v.name, Decimal(kJeans), v.size, v.colour, "JEAN-" + std::to_string(v.code % 10));
  // The vaccine has no master, size or colour. Its family 70 and subfamily 1 matter to the line
  // report, which reads lots only when that subfamily has 'S' in LoteActua or PiezActua.
  ctx.insert("demo17:4",
             "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, ProdFactor, ProdMastCo, "
             "TalleNro, ColrCod, DSTK_COD_P) VALUES (?, 'VACUNA ANTIGRIPAL 0.5 ML', 'VAC05', 70, 1, 1, 0, 0, 0, '')",
             Decimal(kVaccine));

  // The receipt against order 1: discounts 10 and 5 on its header, the
  // first variant on two lines, a quantity partly invoiced, and the
  // vaccine's lots. Each line text fits its 60 characters whole.
  const Date received = ctx.today.addDays(-4);
  const std::vector<Line> lines = {
      {kJeans + 1, "10", "250", "0",
       {"Entrega parcial de la orden 1, talle S azul, cajas de diez",
        "Etiquetas de precio colocadas por el proveedor", "Revisado por recepción"}},
      {kJeans + 1, "5", "250", "0", {"Segunda caja del talle S azul"}},
      {kJeans + 3, "4", "250", "3", {}},
      {kVaccine, "24", "150", "0", {"Cadena de frío verificada al recibir"}},
  };
  Decimal net = 0;
  int n = 0;
  for (const Line& l : lines) {
    const Decimal lineNet = (Decimal(l.qty) * Decimal(l.price)).round(2);
    net += lineNet;
    ++n;
    // The counter n serves as both CDocuNroLi and OrdcLin, so receipt line n fulfils line n of
    // order 1. CLogCantid takes the full quantity, which makes the line report look for a
    // movement, and cLinMModo 'O' makes it name the order as the source of the margin.
    ctx.insert("demo17:5",
               "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CDocuCantB, "
               "CPrecio, CDocuDescL, CDocuBoniL, CDocuNetoL, CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CLogFecha, "
               "CLogCantid, CLogCriter, CDocuCantF, OrdcTip, OrdcNro, OrdcLin, cLinMModo, cLinMargen, cLinPerfil) "
               "VALUES ('REMI', ?, ?, ?, ?, ?, 0, ?, 0, 0, ?, 3, ?, 1, -1, ?, ?, 'POND', ?, 'ORDC', 1, ?, 'O', ?, 0)",
               kReceipt, kLocal, n, Decimal(l.product), Decimal(l.qty), Decimal(l.price), lineNet, Decimal(22),
               received, Decimal(l.qty), Decimal(l.invoiced), n, Decimal(30));
    // Text numbers restart at 1 on each line, and the report prints the texts in this order.
    int t = 0;
    for (const char* text : l.texts)
      ctx.insert("demo17:7",
                 "INSERT INTO CLTX (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CLinTNro, CLinTexto) "
                 "VALUES ('REMI', ?, ?, ?, ?, ?)",
                 kReceipt, kLocal, n, ++t, text);
  }
  // Discounts of 10 and 5 in cascade leave 0.90 * 0.95 = 0.855 of the net: 8350 becomes 7139.25.
  // The tax is 22 percent of that, 1570.635 before rounding. Change the factor together with the
  // two discounts stored in the header.
  const Decimal merca = (net * Decimal("0.855")).round(2);
  const Decimal vat = (merca * Decimal("0.22")).round(2);
  // The header follows the lines because its net, its totals and its last line number, CDocuUltLi,
  // come from the loop. Nothing is paid yet, so CDocuPend equals the total. Status 0 reads as
  // CONFIRMADA in the report.
  ctx.insert("demo17:8",
             "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuFlag, CDocuAfcTi, "
             "CDocuAfcNr, CDocuAfcFc, CDocuMoned, CDocuNeto, CDocuDto1, CDocuDto2, CDocuMerca, CDocuCodIv, "
             "CDocuPorIv, CDocuIva, CDocuComet, CDocuTotal, CDocuPend, SucuCod, CDocuDepos, Cod_sector, Cod_seccio, "
             "CarpTipo, CarpNro, CDocuComen, CDocuCom2, cDocuAdend, CDocuUltLi, CDocuCrUsu, CDocuCrFec, CDocuCoUsu, "
             "CDocuCoFec, CDocuApUsu, C_NCRF_Nro, cDocuNCNro, cOrdMModo, cOrdMargen, CDocuVale) "
             "VALUES ('REMI', ?, ?, ?, 0, 1, 'ORDC', 1, ?, 1, ?, ?, ?, ?, 3, ?, ?, 0, ?, ?, 1, 1, 0, 0, '', 0, ?, ?, ?, "
             "?, 1, ?, 1, ?, 0, 0, 0, 'O', ?, '')",
             kReceipt, kLocal, received, ctx.today.addDays(-25), net, Decimal(10), Decimal(5), merca, Decimal(22),
             vat, merca + vat, merca + vat, "Recepción parcial de la orden 1", "Entregado en el depósito central",
             db::Text{addendaText()}, n, DateTime{received, 9, 15, 30}, DateTime{received, 11, 40, 0}, Decimal(30));

  // Its stock movements: the second variant's stores no national average.
  movement(ctx, 1, kJeans + 1, received, "10", "213.75", "213.75");
  movement(ctx, 3, kJeans + 3, received, "4", "0", "213.75");
  // Here 150 * 0.855 = 128.25 is stored as the average too, so no replay is needed.
  movement(ctx, 4, kVaccine, received, "24", "128.25", "128.25");
  for (const char* lot : {"VAC-2611", "VAC-2612"})
    ctx.insert("demo17:9",
               "INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, "
               "LoteProd, LoteMovFec, StkLCant, StkLBlts, StkLStat) "
               "VALUES ('COM', 'REMI', ?, ?, 4, 1, ?, 0, ?, ?, 12, 1, 0)",
               kReceipt, kLocal, lot, Decimal(kVaccine), received);

  // A dollar invoice older than every rate the site knows: its line's cost
  // has no national reference.
  const Date undated = ctx.today.addDays(-500);
  // CLogCantid is 0, so the report skips the movement query for this line. Two units at 30.5 give
  // the net of 61.
  ctx.insert("demo17:10",
             "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti, CDocuCantB, "
             "CPrecio, CDocuDescL, CDocuBoniL, CDocuNetoL, CDocuIvaLi, CPor_iva, Cod_deposi, CLinFlag, CLogCantid, "
             "CDocuCantF, OrdcTip, OrdcNro, OrdcLin, cLinMModo, cLinMargen, cLinPerfil) "
             "VALUES ('FC', ?, ?, 1, ?, 2, 0, ?, 0, 0, ?, 3, ?, 1, -1, 0, 0, '', 0, 0, ' ', 0, 0)",
             kUndatedInvoice, kDollar, Decimal(kJeans + 5), Decimal("30.5"), Decimal("61"), Decimal(22));
  // CDocuFcCot is not among the columns, as the issue date is the one meant to find no rate. The
  // amounts are fixed: 22 percent of 61 is 13.42, which makes 74.42.
  ctx.insert("demo17:11",
             "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuStatu, CDocuFlag, CDocuMoned, "
             "CDocuNeto, CDocuDto1, CDocuDto2, CDocuMerca, CDocuCodIv, CDocuPorIv, CDocuIva, CDocuComet, CDocuTotal, "
             "CDocuPend, SucuCod, CDocuDepos, CDocuUltLi, CDocuCrUsu, CDocuCrFec, cOrdMModo, cOrdMargen) "
             "VALUES ('FC', ?, ?, ?, 2, 1, 2, ?, 0, 0, ?, 3, ?, ?, 0, ?, 0, 1, 1, 1, 1, ?, ' ', 0)",
             kUndatedInvoice, kDollar, undated, Decimal("61"), Decimal("61"), Decimal(22), Decimal("13.42"),
             Decimal("74.42"), DateTime{undated, 10, 0, 0});
}

}  // namespace nax::purchases::viewer
