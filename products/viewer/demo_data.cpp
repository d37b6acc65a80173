// Demo rows of the product viewer: the names a product's codes refer to, a
// family of twenty subfamilies of mixed flags, one product with every
// lookup filled (three barcodes, two scale codes, a photo drawn here under
// its master code), and one whose subfamily row is missing.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/db/demo.h"
#include "products/viewer/photo_lookup.h"

namespace nax::products::viewer {
namespace {

constexpr int kFamily = 65;
constexpr long long kMaster = 6501;
const Decimal kFull("6501001000"), kOrphan("6599001000");

// A small 24-bit picture of a jug: a blue body and handle on a light
// ground, written as a BMP file.
void drawJug(const std::string& path) {
  constexpr int w = 96, h = 96, row = w * 3;
  std::string pixels;
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const bool body = x >= 24 && x < 64 && y >= 16 && y < 84;
      const bool handle = x >= 64 && x < 80 && y >= 30 && y < 66 && !(x >= 68 && x < 76 && y >= 36 && y < 60);
      const bool lip = y >= 12 && y < 16 && x >= 20 && x < 68;
      const bool blue = body || handle || lip;
      pixels += static_cast<char>(blue ? 0xC0 : 0xF0);
      pixels += static_cast<char>(blue ? 0x60 : 0xF0);
      pixels += static_cast<char>(blue ? 0x20 : 0xF0);
    }
  auto le = [](std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  std::string file = "BM";
  le(file, 54 + static_cast<uint32_t>(pixels.size()), 4);
  le(file, 0, 4);
  le(file, 54, 4);
  le(file, 40, 4);
  le(file, w, 4);
  le(file, h, 4);
  le(file, 1, 2);
  le(file, 24, 2);
  le(file, 0, 4);
  le(file, static_cast<uint32_t>(row * h), 4);
  le(file, 2835, 4);
  le(file, 2835, 4);
  le(file, 0, 4);
  le(file, 0, 4);
  // Written aside and renamed into place, so a station reading the folder
  // meanwhile (another demo load, a test beside this one) never sees half a
  // picture.
  const std::string aside = path + "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream out(aside, std::ios::binary);
    out << file << pixels;
    if (!out) return;
  }
  std::error_code ec;
  std::filesystem::rename(aside, path, ec);
  if (ec) std::filesystem::remove(aside, ec);
}

}  // namespace

void demo(demo::Context& ctx) {
  ctx.say("visor de productos: maestros, grupos, atributos y fotos");
  ctx.insert("ViewerDemo:1", "INSERT INTO MASTER (MastCod, MastDes, MastDes1, Cod_famili) VALUES (?, ?, ?, ?)",
             Decimal(kMaster), "JARRA VIDRIO", "JARRA DE VIDRIO CON ASA", kFamily);
  ctx.insert("ViewerDemo:2", "INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (?, ?)", 12, "VAJILLA Y CRISTALERIA");
  ctx.insert("ViewerDemo:3", "INSERT INTO MAPA (MapaCod, MapaDes) VALUES (?, ?)", 3, "LIVIANO HASTA 2 KG");
  ctx.insert("ViewerDemo:4", "INSERT INTO ORIGEN (OrigNro, OrigDes) VALUES (?, ?)", 4, "BRASIL");
  ctx.insert("ViewerDemo:5", "INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (?, ?, ?)", 2, "TAL", "Tallada a Mano");
  ctx.insert("ViewerDemo:6", "INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (?, ?, ?)", 241, "1LT", "UN LITRO");
  ctx.insert("ViewerDemo:7", "INSERT INTO COLOR (ColrCod, ColrAbrv, ColrDes) VALUES (?, ?, ?)", 2401, "AZUL", "AZUL COBALTO");
  ctx.insert("ViewerDemo:8", "INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (?, ?)", 1, "CAJA DE CARTON");
  ctx.insert("ViewerDemo:8", "INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (?, ?)", 2, "BLISTER");
  ctx.insert("ViewerDemo:9", "INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (?, ?)", 1, "SOPLADO DE VIDRIO");
  ctx.insert("ViewerDemo:10", "INSERT INTO ELABOR (ElabCod) VALUES (?)", 1);

  ctx.insert("ViewerDemo:11", "INSERT INTO FAMILI (Cod_famili, Des_famili, FamiProdIn) VALUES (?, ?, ?)", kFamily,
             "BAZAR", Decimal(0));
  const char* names[] = {"JARRAS",   "VASOS",     "COPAS",    "PLATOS",      "FUENTES",  "CUBIERTOS", "OLLAS",
                         "SARTENES", "TERMOS",    "MATES",    "BOMBILLAS",   "TABLAS",   "CUCHILLOS", "TAZAS",
                         "BOLS",     "ESPATULAS", "COLADORES", "MANTELERIA", "VELAS",    "SERVICIO DE ARMADO"};
  for (int i = 0; i < 20; ++i) {
    const int sub = i + 1;
    // The flags change from row to row: most goods are bought, sold,
    // stocked and costed, some are produced, the last is a service.
    const char* com = sub == 20 ? "N" : "S";
    const char* ven = sub % 7 == 0 ? "N" : "S";
    const char* stk = sub % 5 == 0 || sub == 20 ? "N" : "S";
    const char* pdx = sub % 4 == 0 ? "S" : "N";
    const char* cst = sub % 3 == 0 ? "N" : "S";
    ctx.insert("ViewerDemo:12",
               "INSERT INTO SUBFAM (Cod_famili, SFamCod, LoteActua, PiezActua, Cod_medida, Com_imputa, Ven_Imputa, "
               "Cst_Imputa, Cmo_imputa, ProdIva, StkActua, ComActua, VenActua, CstActua, SFamTipo, SFamDesc, "
               "PdxActua, EmpaCod, ElabCod, SFamAbrv) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, 3, ?, ?, ?, ?, 'OT', ?, ?, ?, ?, ?)",
               kFamily, sub, sub == 1 ? "S" : "N", sub == 1 ? "S" : "", Decimal("1141.001"), Decimal("4111.060"),
               Decimal("5111.001"), Decimal("5121.001"), stk, com, ven, cst, names[i], pdx, sub == 1 ? 1 : 2,
               sub == 1 ? 1 : 0, std::string(names[i]).substr(0, 6));
  }

  ctx.insert("ViewerDemo:13",
             "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, ProdFactor, ProdMult, ProdMastCo, "
             "TalleNro, Stkmin_pro, DSTK_TIPET, ProdMargen, DSTK_COD_P, DSTK_FEMPA, ProdDetAbr, DSTK_PROVE, ProdComent, "
             "ProdGrupCo, Prod_fecha, ProdIMEBA, PridUPre, ProdPeso, PesoMapa, ProdVol, ColrCod, VariNro, OrigNro, "
             "PartiCod, ProdTR, Stkmax_pro, ProdStkMed, ProdReinE, ProdReUT, DSTK_CORTA, DSTK_DECIM, DSTK_FECUL, "
             "DSTK_COLEC) VALUES (?, ?, ?, ?, 1, ?, ?, ?, 241, ?, 'P', ?, ?, 6, 'JARRA 1L', 502, ?, 12, ?, ?, ?, ?, "
             "3, ?, 2401, 2, 4, 7013, 15, ?, ?, ?, 'N', 'JARRA AZUL 1L', 'N', ?, 'I')",
             kFull, "JARRA VIDRIO AZUL 1 LITRO", "7891234500017", kFamily, Decimal(1), Decimal(0), Decimal(kMaster),
             Decimal(24), Decimal("35.50"), "A-6501-AZ", db::Text{"Vidrio soplado, apto lavavajillas.\n"
                                                                   "No apto para microondas.\n"
                                                                   "Se vende con caja individual."},
             ctx.today.addDays(-200), Decimal("1.200"), Decimal(1), Decimal("0.8500"), Decimal("1.2500"),
             Decimal(120), Decimal(6), Decimal("4.500"), ctx.today.addDays(-30));
  for (const char* code : {"7891234500017", "7891234500024", "7891234500031"})
    ctx.insert("ViewerDemo:14", "INSERT INTO LOTES (Cod_prod, LoteCod, LoteCant, LoteStkP) VALUES (?, ?, ?, ?)", kFull,
               code, Decimal(0), Decimal(0));
  ctx.insert("ViewerDemo:15", "INSERT INTO BLZPRD (Cod_prod, BalaCod, BalaProd) VALUES (?, ?, ?)", kFull, 1, 6501);
  ctx.insert("ViewerDemo:15", "INSERT INTO BLZPRD (Cod_prod, BalaCod, BalaProd) VALUES (?, ?, ?)", kFull, 2, 16501);
  // A product whose subfamily was deleted: the sheet shows its own values
  // and nothing of a subfamily.
  ctx.insert("ViewerDemo:16",
             "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, ProdFactor, DSTK_TIPET, "
             "DSTK_PROVE, ProdMastCo) VALUES (?, ?, '', ?, 99, ?, 'N', 0, ?)",
             kOrphan, "FUENTE DE LOZA DISCONTINUADA", kFamily, Decimal(1), Decimal(0));

  // The picture goes where the demo station finds it; a folder that cannot
  // be written leaves the demo without a photo.
  std::error_code ec;
  const std::string folder = productPhotoFolder();
  std::filesystem::create_directories(folder, ec);
  if (!ec) drawJug(folder + std::to_string(kMaster) + ".bmp");
}

}  // namespace nax::products::viewer
