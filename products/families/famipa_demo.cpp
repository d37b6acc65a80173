// Demo rows of the family transaction: every subfamily complete in the
// columns the transaction writes, and the rows its deletion looks at: a
// family with a purchase budget, one without subfamilies, a free
// subfamily, subfamilies named by a sector account, a supplier's segment
// and a policy, and one whose Ubicación was stored "N" by another program.
#include <string>

#include "platform/db/demo.h"

namespace nax::products::families {

void famipaDemo(demo::Context& ctx) {
  ctx.say("familias parametrizadas");
  // Other steps may have set a subfamily's switches already: only what is
  // still empty is filled.
  ctx.insert("FamipaDemo:1", "UPDATE SUBFAM SET ORDCActua = 'S' WHERE ORDCActua IS NULL");
  ctx.insert("FamipaDemo:2",
             "UPDATE SUBFAM SET PPRCActua = 'N', SFamPrior = '', SFamReinE = 0, kPrmCod = 0 WHERE PPRCActua IS NULL");
  ctx.insert("FamipaDemo:3", "UPDATE SUBFAM SET PdxActua = 'N' WHERE PdxActua IS NULL");
  ctx.insert("FamipaDemo:4", "UPDATE SUBFAM SET LoteActua = 'N' WHERE LoteActua IS NULL");
  ctx.insert("FamipaDemo:5", "UPDATE SUBFAM SET EmpaCod = 1 WHERE EmpaCod IS NULL OR EmpaCod = 0");
  ctx.insert("FamipaDemo:6", "UPDATE SUBFAM SET ElabCod = 0 WHERE ElabCod IS NULL");
  // ALMACEN's subfamilies get names, so that its subfamily list shows them.
  const char* almacen[] = {"ALMACEN SECO", "DESAYUNO", "A GRANEL"};
  for (int sub = 1; sub <= 3; ++sub)
    ctx.insert("FamipaDemo:16",
               "UPDATE SUBFAM SET SFamDesc = ?, SFamAbrv = ? WHERE Cod_famili = 10 AND SFamCod = ? AND SFamDesc IS NULL",
               almacen[sub - 1], std::string(almacen[sub - 1]).substr(0, 6), sub);
  ctx.insert("FamipaDemo:7", "UPDATE FAMILI SET FamiPct = 0, FamiRango = '' WHERE FamiPct IS NULL");
  ctx.insert("FamipaDemo:8", "UPDATE FAMILI SET FamiPct = ? WHERE Cod_famili = 10", Decimal("1.50"));

  // LIMPIEZA has a purchase budget for this month; REGALOS has no subfamily.
  ctx.insert("FamipaDemo:9", "INSERT INTO VRKP (Cod_famili, VRKPYear, VRKPMes) VALUES (30, ?, ?)", ctx.today.year(),
             ctx.today.month());
  ctx.insert("FamipaDemo:10",
             "INSERT INTO FAMILI (Cod_famili, Des_famili, FamiPct, FamiRango, FamiLiFiTe, FamiMastPi, FamiMastTe, "
             "FamiPrdTes, FamiProdIn, FamiDecima) VALUES (95, 'REGALOS', 0, '', '', 0, 0, 0, 0, '')");
  // PERFUMERIA's subfamilies 40/2 to 40/5 have no product: 40/2 FRAGANCIAS
  // is free, the others are named by a sector account (sector 99, posting
  // to the subfamily's own account), a supplier's segment and a policy.
  const char* names[] = {"FRAGANCIAS", "MAQUILLAJE", "CUIDADO CAPILAR", "AFEITADO"};
  for (int sub = 2; sub <= 5; ++sub)
    ctx.insert("FamipaDemo:11",
               "INSERT INTO SUBFAM (Cod_famili, SFamCod, StkActua, ComActua, VenActua, PdxActua, ORDCActua, PPRCActua, "
               "CstActua, LoteActua, SFamTipo, SFamAbrv, SFamDesc, PiezActua, SFamPrior, SFamReinE, Cod_medida, EmpaCod, "
               "ElabCod, kPrmCod, Com_imputa, Ven_Imputa, Cst_Imputa, Cmo_imputa, ProdIva, SFamCodPro, SFamIVACta, "
               "SFamProdAj, SfamPromAb, SFamPadre, SFamD2) VALUES (40, ?, 'S', 'S', 'S', 'N', 'S', 'N', 'S', 'N', 'BC', "
               "?, ?, '', '', 0, 1, 1, 0, 0, ?, ?, ?, ?, 3, 0, 0, 0, '', 0, '')",
               sub, std::string(names[sub - 2]).substr(0, 6), names[sub - 2], Decimal("1141.001"),
               Decimal("4111.040"), Decimal("5111.001"), Decimal("5121.001"));
  ctx.insert("FamipaDemo:12",
             "INSERT INTO SECIMP (Cod_sector, Cod_famili, SFamCod, SecImputac, SecIStkAut) VALUES (99, 40, 3, ?, 'N')",
             Decimal("1141.001"));
  ctx.insert("FamipaDemo:13", "INSERT INTO SEGMENTO (SegmId, Nro_acreed, Cod_famili, SFamCod) VALUES (1, 501, 40, 4)");
  ctx.insert("FamipaDemo:14", "INSERT INTO POLMSF (PoliCod, PoliMoneda, Cod_famili, SFamCod) VALUES (1, 0, 40, 5)");
  ctx.insert("FamipaDemo:15", "UPDATE SUBFAM SET PiezActua = 'N' WHERE Cod_famili = 60 AND SFamCod = 2");
}

}  // namespace nax::products::families
