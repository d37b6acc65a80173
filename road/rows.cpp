/*
 * Each insert overload turns one row struct into one parameterised INSERT for its table, picked by
 * the struct's type. It hands a fixed id, the SQL text and the fields to run, which forwards them
 * to db::loadRow. Values are matched to placeholders by position, so the column list, the question
 * marks and the argument list have to stay in the same order. The overloads keep no state and
 * compute no amounts: the caller fills in the keys that tie one table to another. The two voucher
 * formatters at the end stand apart and give numbers a fixed-width text form.
 */
#include "road/rows.h"

#include <cstdio>
#include <stdexcept>

#include "platform/db/bulk_load.h"

namespace nax::road {
namespace {

// A refused row throws db::LoadError naming its table and row; inside a
// bulk load the row is queued and answered with its batch.
template <class... A>
void run(db::Connection& db, std::string_view id, std::string_view sql, const A&... args) {
  // The pack expands in the order the caller wrote it, so the same helper serves a two-column
  // table and one with thirty-six columns. In the overloads below the id is "RoadRow:" plus the
  // table name, and one id goes with one SQL text. A temporary passed as an argument lives until
  // the calling statement ends, so it is still valid during this call.
  db::loadRow(db, id, sql, args...);
}

}  // namespace

// Thirty-five columns, placeholders and arguments have to agree here. A new field means an edit in
// all three places at the same position; two neighbouring fields of compatible types, such as
// DeudAdeuda and DeudAdeuCa, would still compile if swapped and would land in each other's column.
void insert(db::Connection& db, const Deudor& r) {
  run(db, "RoadRow:DEUDOR",
      "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, ClieNom2, DeuRazSoc, Ruc_deudor, DeudChDNro, DeudChDCed, "
      "CateTip, Dir_deudor, DeudDir2, Cod_postal, Cod_dep, Cod_loc, Cod_pais, Cod_corred, CodCobrad, Cod_imputa, "
      "Cod_lista, HabiCod, GradCod, DeudCobNro, DeudKey, DeudSusp, DeudWindMN, DeudWindow, DeudCredMN, "
      "DeudAdeuda, DeudAdeuCa, DeudCredxG, DeudTRetxG, DeudTimeSt, DeudCapSus, DeudCapInt, DeudCuoCap, "
      "Deu_ult_li) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?, ?)",
      r.Nro_deudor, r.Nom_deudor, r.ClieNom2, r.DeuRazSoc, r.Ruc_deudor, r.DeudChDNro, r.DeudChDCed, r.CateTip,
      r.Dir_deudor, r.DeudDir2, r.Cod_postal, r.Cod_dep, r.Cod_loc, r.Cod_pais, r.Cod_corred, r.CodCobrad,
      r.Cod_imputa, r.Cod_lista, r.HabiCod, r.GradCod, r.DeudCobNro, r.DeudKey, r.DeudSusp, r.DeudWindMN,
      r.DeudWindow, r.DeudCredMN, r.DeudAdeuda, r.DeudAdeuCa, r.DeudCredxG, r.DeudTRetxG,
      r.DeudTimeSt, r.DeudCapSus, r.DeudCapInt, r.DeudCuoCap, r.Deu_ult_li);
}

// Deu_texto is the one field in these overloads that is shortened before it is bound. Its first 70
// positions are kept: a text of 75 loses its last five, one of 70 or fewer goes in whole, and an
// empty one stays empty because substr from 0 is valid there. The caller's row is not changed,
// since substr returns a new string.
void insert(db::Connection& db, const Deulin& r) {
  run(db, "RoadRow:DEULIN",
      "INSERT INTO DEULIN (Nro_deudor, Deu_linea, Deu_texto, DeudFecMov, DeudFunc, DeudStat) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      r.Nro_deudor, r.Deu_linea, r.Deu_texto.substr(0, 70), r.DeudFecMov, r.DeudFunc, r.DeudStat);
}

void insert(db::Connection& db, const Grados& r) {
  run(db, "RoadRow:GRADOS",
      "INSERT INTO GRADOS (GradCod, GradDes, GradCredFa, GradCredMi, GradCredMa) VALUES (?, ?, ?, ?, ?)",
      r.GradCod, r.GradDes, r.GradCredFa, r.GradCredMi, r.GradCredMa);
}

// The ceiling belongs to the pair of area and grade, the same pair that areaCeiling in the
// catalogue takes, so one grade can have a different GradTope in each area.
void insert(db::Connection& db, const Agrado& r) {
  run(db, "RoadRow:AGRADO", "INSERT INTO AGRADO (AreaCod, GradCod, GradTope) VALUES (?, ?, ?)", r.AreaCod,
      r.GradCod, r.GradTope);
}

void insert(db::Connection& db, const Prefve& r) {
  run(db, "RoadRow:PREFVE",
      "INSERT INTO PREFVE (PrefCod, PrefCrMen, PrefCrGlo, PrefEmiCCC, PrefAcuCCC, PrefPRCapi, PrefPrInte, "
      "PrefPrRedo, PrefCPNoA, PrefDevoSa, PrefSepDes, PrefCstVta, PrefAsient) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      r.PrefCod, r.PrefCrMen, r.PrefCrGlo, r.PrefEmiCCC, r.PrefAcuCCC, r.PrefPRCapi, r.PrefPrInte, r.PrefPrRedo,
      r.PrefCPNoA, r.PrefDevoSa, r.PrefSepDes, r.PrefCstVta, r.PrefAsient);
}

// CierCod links the row to CIERRES and AreaCod to the ceilings in AGRADO; both are written as
// given, so they must already hold the codes used in those tables.
void insert(db::Connection& db, const Habili& r) {
  run(db, "RoadRow:HABILI",
      "INSERT INTO HABILI (HabiCod, HabiDes, CierCod, AreaCod, HabiTopeRe, HabiTipo) VALUES (?, ?, ?, ?, ?, ?)",
      r.HabiCod, r.HabiDes, r.CierCod, r.AreaCod, r.HabiTopeRe, r.HabiTipo);
}

void insert(db::Connection& db, const Cierres& r) {
  run(db, "RoadRow:CIERRES", "INSERT INTO CIERRES (CierCod, CierDay, CierMVen, CierTopePc) VALUES (?, ?, ?, ?)",
      r.CierCod, r.CierDay, r.CierMVen, r.CierTopePc);
}

// closingExceptions in the catalogue produces rows of this type, and exceptionDay looks them up by
// closing code and month end. Since it answers 0 when there is none, a month without an exception
// needs no row.
void insert(db::Connection& db, const Ciefch& r) {
  run(db, "RoadRow:CIEFCH", "INSERT INTO CIEFCH (CierCod, CierFch, CierFDay) VALUES (?, ?, ?)", r.CierCod,
      r.CierFch, r.CierFDay);
}

// The field names mix WkSt, Wkst, WKst and Wks. C++ tells these spellings apart, so copy them
// exactly from the struct when editing the argument list.
void insert(db::Connection& db, const Login& r) {
  run(db, "RoadRow:LOGIN",
      "INSERT INTO LOGIN (LogiWkSt, WkStDesc, WkstUsua, SucuCod, WKstModulo, WkstDTip, WkstDNro, RollNro, "
      "RollSer, WksSeNr, ResPedi, WkstRemoto, Cod_sector, Cod_seccio, WkStFPerPa, WkStFProPa, WkstDGIPat) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      r.LogiWkSt, r.WkStDesc, r.WkstUsua, r.SucuCod, r.WKstModulo, r.WkstDTip, r.WkstDNro, r.RollNro, r.RollSer,
      r.WksSeNr, r.ResPedi, r.WkstRemoto, r.Cod_sector, r.Cod_seccio, r.WkStFPerPa, r.WkStFProPa, r.WkstDGIPat);
}

void insert(db::Connection& db, const Retenc& r) {
  run(db, "RoadRow:RETENC", "INSERT INTO RETENC (ReteFEmi, HabiCod, ReteCoti, ReteFCob) VALUES (?, ?, ?, ?)",
      r.ReteFEmi, r.HabiCod, r.ReteCoti, r.ReteFCob);
}

// ReteFEmi and HabiCod repeat the values of the RETENC row, and CliNro narrows them to one client.
// RETDOC and RETVEN carry the same three columns first, so all four tables must be filled with the
// same values to join up.
void insert(db::Connection& db, const Retcli& r) {
  run(db, "RoadRow:RETCLI",
      "INSERT INTO RETCLI (ReteFEmi, HabiCod, CliNro, ReteMonto, RetePagado) VALUES (?, ?, ?, ?, ?)", r.ReteFEmi,
      r.HabiCod, r.CliNro, r.ReteMonto, r.RetePagado);
}

// This is the finest level of the RET tables: below the document, given by VDocTip and VDocNro, it
// adds the due date and further type and number pairs. Each type must stay next to its own number
// in the argument list.
void insert(db::Connection& db, const Retven& r) {
  run(db, "RoadRow:RETVEN",
      "INSERT INTO RETVEN (ReteFEmi, HabiCod, CliNro, VDocTip, VDocNro, VenRFVto, VenrATip, VenrANro, VenRVTip, "
      "VenRMonto, VenRPagado, VenRIntere, VenROrig, VenRMone, VenRCTip, VenRCNro, VenRPlaz) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      r.ReteFEmi, r.HabiCod, r.CliNro, r.VDocTip, r.VDocNro, r.VenRFVto, r.VenrATip, r.VenrANro, r.VenRVTip,
      r.VenRMonto, r.VenRPagado, r.VenRIntere, r.VenROrig, r.VenRMone, r.VenRCTip, r.VenRCNro, r.VenRPlaz);
}

void insert(db::Connection& db, const Ciepau& r) {
  run(db, "RoadRow:CIEPAU",
      "INSERT INTO CIEPAU (CierCod, CiePCod, CiePMone, CiePTipo, CiePVTip, CiePDMod, CiePDNro, CiePHMod, "
      "CiePHNro) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      r.CierCod, r.CiePCod, r.CiePMone, r.CiePTipo, r.CiePVTip, r.CiePDMod, r.CiePDNro, r.CiePHMod, r.CiePHNro);
}

void insert(db::Connection& db, const Habisin& r) {
  run(db, "RoadRow:HABISIN", "INSERT INTO HABISIN (HabiCod, HabiSino, SinoTipo) VALUES (?, ?, ?)", r.HabiCod,
      r.HabiSino, r.SinoTipo);
}

void insert(db::Connection& db, const Pagos& r) {
  run(db, "RoadRow:PAGOS", "INSERT INTO PAGOS (PagoTip, PagoNro, PagoFch, PagoStat) VALUES (?, ?, ?, ?)",
      r.PagoTip, r.PagoNro, r.PagoFch, r.PagoStat);
}

void insert(db::Connection& db, const Pagoli& r) {
  run(db, "RoadRow:PAGOLI",
      "INSERT INTO PAGOLI (PagoTip, PagoNro, PagoNroLin, CarpTipo, CarpNro, CRubCod, PagoImport) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      r.PagoTip, r.PagoNro, r.PagoNroLin, r.CarpTipo, r.CarpNro, r.CRubCod, r.PagoImport);
}

void insert(db::Connection& db, const Rangos& r) {
  run(db, "RoadRow:RANGOS", "INSERT INTO RANGOS (RangCod, RangDes) VALUES (?, ?)", r.RangCod, r.RangDes);
}

void insert(db::Connection& db, const Carpti& r) {
  run(db, "RoadRow:CARPTI", "INSERT INTO CARPTI (CarpTipo, CarpTipoDe, CTiPrC1, CTipImputa) VALUES (?, ?, ?, ?)",
      r.CarpTipo, r.CarpTipoDe, r.CTiPrC1, r.CTipImputa);
}

// DocuXML, the sixteenth value, is wrapped in db::Text, so loadRow sees that type instead of the
// field's own. Removing the wrapper would change how this value is passed on, while its position
// would stay the same. DocuTip and DocuNro are the pair that DOCULI, ENTREG, VENCIM and LINT
// repeat to point back to a document.
void insert(db::Connection& db, const Docume& r) {
  run(db, "RoadRow:DOCUME",
      "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuAfcFch, DocuMoneda, "
      "Nro_deudor, DocuStatus, DocuComent, SucuCod, DocuMerca, DocuPend, DocuTotal, DocuCorr, DocuXML, "
      "DocuDeposi, DocuForm, DocuDto1, DocuDto2, DocuNeto, DocuIva, DocuRecarg, DocuSCli, CarpTipo, CarpNro, "
      "DocuRango, DocuDUA, DocuBROU, DocuNAsie, DocuStatDG, DocuFirmaT, DocuFirmaF, DocuIdResp, DocuCodIva, "
      "DocuPorIva) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?, ?)",
      r.DocuTip, r.DocuNro, r.DocuFchEmi, r.DocuAfcTip, r.DocuAfcNro, r.DocuAfcFch, r.DocuMoneda, r.Nro_deudor,
      r.DocuStatus, r.DocuComent, r.SucuCod, r.DocuMerca, r.DocuPend, r.DocuTotal, r.DocuCorr, db::Text{r.DocuXML},
      r.DocuDeposi, r.DocuForm, r.DocuDto1, r.DocuDto2, r.DocuNeto, r.DocuIva, r.DocuRecarg, r.DocuSCli,
      r.CarpTipo, r.CarpNro, r.DocuRango, r.DocuDUA, r.DocuBROU, r.DocuNAsie, r.DocuStatDG, r.DocuFirmaT,
      r.DocuFirmaF, r.DocuIdResp, r.DocuCodIva, r.DocuPorIva);
}

void insert(db::Connection& db, const Doculi& r) {
  run(db, "RoadRow:DOCULI",
      "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, Cod_deposi, DocuCantid, DocuCantBl, Precio, "
      "Precio2, DocuDescLi, DocuBoniLi, DocuNetoLi, Por_iva, DLinIndFac, DLinList, DLinPlazo, DocuORDEN, DLinVend, "
      "DLinDevoPr, DLinDevoRe, DLinPacien, MediCod, LogCantida, LogCriteri) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      r.DocuTip, r.DocuNro, r.DocuNroLin, r.Cod_prod, r.Cod_deposi, r.DocuCantid, r.DocuCantBl, r.Precio,
      r.Precio2, r.DocuDescLi, r.DocuBoniLi, r.DocuNetoLi, r.Por_iva, r.DLinIndFac, r.DLinList, r.DLinPlazo,
      r.DocuORDEN, r.DLinVend, r.DLinDevoPr, r.DLinDevoRe, r.DLinPacien, r.MediCod, r.LogCantida, r.LogCriteri);
}

// DocuNroLin ties the row to one DOCULI line, whereas VENCIM stops at DocuTip and DocuNro and so
// refers to the document as a whole.
void insert(db::Connection& db, const Entreg& r) {
  run(db, "RoadRow:ENTREG",
      "INSERT INTO ENTREG (DocuTip, DocuNro, DocuNroLin, EntrFecha, EntrAsoTip, EntrAsoNro, EntrCantPr, "
      "EntrCantRe, EntrCantFa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      r.DocuTip, r.DocuNro, r.DocuNroLin, r.EntrFecha, r.EntrAsoTip, r.EntrAsoNro, r.EntrCantPr, r.EntrCantRe,
      r.EntrCantFa);
}

void insert(db::Connection& db, const Vencim& r) {
  run(db, "RoadRow:VENCIM",
      "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto, "
      "DocuPagado, VencPlazCo, VencOrden, VencDocum, VencEfect) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      r.DocuTip, r.DocuNro, r.DocuFchVto, r.DocuAsoTip, r.DocuAsoNro, r.VencTipo, r.DocuMonto, r.DocuPagado,
      r.VencPlazCo, r.VencOrden, r.VencDocum, r.VencEfect);
}

void insert(db::Connection& db, const Retdoc& r) {
  run(db, "RoadRow:RETDOC",
      "INSERT INTO RETDOC (ReteFEmi, HabiCod, CliNro, VDocTip, VDocNro, RetDMonto, RetDPagado, RetDOrig, "
      "RetDPrior) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      r.ReteFEmi, r.HabiCod, r.CliNro, r.VDocTip, r.VDocNro, r.RetDMonto, r.RetDPagado, r.RetDOrig, r.RetDPrior);
}

void insert(db::Connection& db, const Folder& r) {
  run(db, "RoadRow:FOLDER",
      "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1, CarpDes2, CarpCli, CarpDepo, CarpStat, CarpDNro, "
      "CarpDTipo, CarpFchIni, CarpImpCum, CarpFch2, CarpFch4, Carpimputa, AsoCarpTip, AsoCarpNro) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      r.CarpTipo, r.CarpNro, r.CarpDes1, r.CarpDes2, r.CarpCli, r.CarpDepo, r.CarpStat, r.CarpDNro, r.CarpDTipo,
      r.CarpFchIni, r.CarpImpCum, r.CarpFch2, r.CarpFch4, r.Carpimputa, r.AsoCarpTip, r.AsoCarpNro);
}

void insert(db::Connection& db, const Vdtipo& r) {
  run(db, "RoadRow:VDTIPO", "INSERT INTO VDTIPO (VDTiTip, VDTiDes, VDocuDGI) VALUES (?, ?, ?)", r.VDTiTip,
      r.VDTiDes, r.VDocuDGI);
}

void insert(db::Connection& db, const Opfi& r) {
  run(db, "RoadRow:OPFI",
      "INSERT INTO OPFI (OpFiTipo, OpFiNro, OpFiEmitNr, OpFiEmitNo, OpFiImport, Cod_moneda, OpFiLibrad, OpFiBCta, "
      "OpFiLibrFe, OpFiVencFe, OpFiEfectF, OpFiAcrNom, OpfiUltSta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      r.OpFiTipo, r.OpFiNro, r.OpFiEmitNr, r.OpFiEmitNo, r.OpFiImport, r.Cod_moneda, r.OpFiLibrad, r.OpFiBCta,
      r.OpFiLibrFe, r.OpFiVencFe, r.OpFiEfectF, r.OpFiAcrNom, r.OpfiUltSta);
}

// OpFiTipo, OpFiNro and OpFiEmitNr together repeat the identity used in OPFI. OpfiUltSta there is
// a separate field: inserting a movement does not update it, so the caller must set both
// consistently.
void insert(db::Connection& db, const Ofmov& r) {
  run(db, "RoadRow:OFMOV",
      "INSERT INTO OFMOV (OpFiTipo, OpFiNro, OpFiEmitNr, OpFiMovimi, OpFiMoviFe, OpFiStatus, SisCod, OpFiAsocTi, "
      "OpFiAsocNr, OpFiAsocEm, OFMvImport, Cod_imputa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      r.OpFiTipo, r.OpFiNro, r.OpFiEmitNr, r.OpFiMovimi, r.OpFiMoviFe, r.OpFiStatus, r.SisCod, r.OpFiAsocTi,
      r.OpFiAsocNr, r.OpFiAsocEm, r.OFMvImport, r.Cod_imputa);
}

void insert(db::Connection& db, const Oftip& r) {
  run(db, "RoadRow:OFTIP", "INSERT INTO OFTIP (OpFiTipo, OpFiDesc) VALUES (?, ?)", r.OpFiTipo, r.OpFiDesc);
}

void insert(db::Connection& db, const Ofst& r) {
  run(db, "RoadRow:OFST", "INSERT INTO OFST (OpFiStatus, OpFiStatDe) VALUES (?, ?)", r.OpFiStatus,
      r.OpFiStatDe);
}

void insert(db::Connection& db, const Dbbanc& r) {
  run(db, "RoadRow:DBBANC", "INSERT INTO DBBANC (Bco_cod, Bco_des) VALUES (?, ?)", r.Bco_cod, r.Bco_des);
}

void insert(db::Connection& db, const Corred& r) {
  run(db, "RoadRow:CORRED", "INSERT INTO CORRED (Cod_corred, Nom_corred) VALUES (?, ?)", r.Cod_corred,
      r.Nom_corred);
}

void insert(db::Connection& db, const Lint& r) {
  run(db, "RoadRow:LINT",
      "INSERT INTO LINT (DocuTip, DocuNro, DocuNroLin, LinTNro, LinTexto) VALUES (?, ?, ?, ?, ?)", r.DocuTip,
      r.DocuNro, r.DocuNroLin, r.LinTNro, r.LinTexto);
}

void insert(db::Connection& db, const Medico& r) {
  run(db, "RoadRow:MEDICO", "INSERT INTO MEDICO (MediCod, MediNom) VALUES (?, ?)", r.MediCod, r.MediNom);
}

void insert(db::Connection& db, const Produc& r) {
  run(db, "RoadRow:PRODUC",
      "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, ProdFactor) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      r.Cod_prod, r.Des_prod, r.ProdCodAlt, r.Cod_famili, r.SFamCod, r.ProdFactor);
}

void insert(db::Connection& db, const Famili& r) {
  run(db, "RoadRow:FAMILI", "INSERT INTO FAMILI (Cod_famili, Des_famili, FamiProdIn) VALUES (?, ?, ?)",
      r.Cod_famili, r.Des_famili, r.FamiProdIn);
}

void insert(db::Connection& db, const Subfam& r) {
  run(db, "RoadRow:SUBFAM",
      "INSERT INTO SUBFAM (Cod_famili, SFamCod, LoteActua, PiezActua, Cod_medida, Com_imputa, Ven_Imputa, "
      "Cst_Imputa, Cmo_imputa, ProdIva) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      r.Cod_famili, r.SFamCod, r.LoteActua, r.PiezActua, r.Cod_medida, r.Com_imputa, r.Ven_Imputa, r.Cst_Imputa,
      r.Cmo_imputa, r.ProdIva);
}

void insert(db::Connection& db, const Medida& r) {
  run(db, "RoadRow:MEDIDA", "INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (?, ?)", r.Cod_medida,
      r.Des_medida);
}

// Right-aligns the number with leading blanks: 123456 becomes eight blanks and six digits. The
// width is a minimum, so a number of fifteen digits comes out fifteen long instead of being cut.
// The longest long long takes 20 characters with its sign, which fits the buffer with its
// terminator.
std::string voucherNumber14(long long number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%14lld", number);
  return buf;
}

// Also gives 14 characters, but the number ends at position 12 and two blanks follow: 123456
// becomes six blanks, the digits and two blanks. The result therefore never equals the
// voucherNumber14 text of the same number, and trimming the trailing blanks would change the
// stored form. Above twelve digits the text grows past 14.
std::string voucherNumber12(long long number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%12lld  ", number);
  return buf;
}

}  // namespace nax::road
