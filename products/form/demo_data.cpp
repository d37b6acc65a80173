// Demo rows of the product master: the products the demo world sells, and
// what the short product form shows on them: the yerba's three further
// barcodes (one with a piece, one with lot stock in a depot, one free to
// delete) and its alternate code ready to be filed, a flour whose
// alternate code is one of the yerba's barcodes, a variant of the yerba
// with its scale codes and a cost list of its base, and who may edit.
#include "platform/db/demo.h"
#include "road/world.h"

namespace nax::products::form {
namespace {

const Decimal kYerba(10005000);
const Decimal kYerbaVariant(10005001);
const Decimal kFlour(10006000);

}  // namespace

void demo(demo::Context& ctx) {
  ctx.say("productos");
  demo::insertRows(ctx, road::demoMasters(ctx.today).products);

  ctx.say("códigos de barra de los productos");
  ctx.insert("demo23:1", "UPDATE PRODUC SET ProdCodAlt = ?, ProdDetAbr = ?, DSTK_TIPET = ? WHERE Cod_prod = ?",
             "7731005000042", "YERBA 1KG", "P", kYerba);
  for (const char* barcode : {"7731005000011", "7731005000028", "7731005000035"})
    ctx.insert("demo23:2",
               "INSERT INTO LOTES (Cod_prod, LoteCod, LoteDes, LoteMemo, LoteFchIni, LoteFchVto, LoteCant, LoteBlts, "
               "LoteStkP, LoteStkB, LoteCarT, LoteCarN, LoteTipo, CrAmCod) "
               "VALUES (?, ?, '', '', ?, ?, 0, 0, 0, 0, '', 0, 0, 0)",
               kYerba, barcode, Date(), Date());
  ctx.insert("demo23:3", "INSERT INTO PIEZAS (Cod_prod, LoteCod, PiezCod) VALUES (?, ?, ?)", kYerba,
             "7731005000011", "PIEZA 1");
  ctx.insert("demo23:4",
             "INSERT INTO LOTDEP (Cod_prod, LoteCod, Cod_deposi, LoteStkD, LoteStBD) VALUES (?, ?, ?, ?, ?)", kYerba,
             "7731005000028", 1, Decimal(0), 0);
  ctx.insert("demo23:1", "UPDATE PRODUC SET ProdCodAlt = ?, ProdDetAbr = ?, DSTK_TIPET = ? WHERE Cod_prod = ?",
             "7731005000011", "HARINA", "N", kFlour);

  // A variant of the yerba: the external system hears of it with its
  // base's data and costs and its own scale codes.
  ctx.insert("demo23:5",
             "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, DSTK_COD_P, ProdMargen, DSTK_FEMPA, ProdDetAbr, "
             "DSTK_TIPET, DSTK_PROVE, Cod_famili, SFamCod, ProdComent) VALUES (?, ?, '', '', ?, 0, ?, ?, 0, ?, ?, '')",
             kYerbaVariant, "YERBA MATE 1 KG SUELTA", Decimal(0), "YERBA SUEL", "N", 10, 1);
  for (auto [scale, plu] : {std::pair{1, 501}, std::pair{2, 502}})
    ctx.insert("demo23:6", "INSERT INTO BLZPRD (Cod_prod, BalaCod, BalaProd) VALUES (?, ?, ?)", kYerbaVariant,
               scale, plu);
  ctx.insert("demo23:7", "INSERT INTO LISTA (Cod_lista, ListaTipo, Cod_moneda, CodListAso) VALUES (?, ?, ?, ?)",
             105001, "C", 1, 0);
  ctx.insert("demo23:8", "INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva) VALUES (?, ?, ?, ?)", 105001,
             kYerba, Decimal("95.00"), 2);

  // SUPERVISOR edits products without the protected fields; ADMIN holds
  // both rights, CAJERA neither (common's rights).
  ctx.insert("demo23:9", "INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (?, ?, ?)", 2150, 3, 20);
}

}  // namespace nax::products::form
