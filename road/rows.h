// The rows of the member road's tables as plain records, one struct per
// table with the table's own column names, and one insert per table. The
// demo steps and the test fixtures write through these, so a table's column
// list lives in one place.
//
// Every insert runs as a prepared statement of its own id and throws
// std::runtime_error naming the table when the row is refused.
#pragma once

#include <string>

#include "platform/db/connection.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::road {

// --- Member accounts and the closing calendar -----------------------------

struct Deudor {
  // Other tables name a member by this number, as Nro_deudor in DOCUME and as CliNro in the
  // retention tables. makeMember replaces a 0 with the next number above both 1000 and the highest
  // in use.
  int Nro_deudor = 0;
  std::string Nom_deudor, ClieNom2, DeuRazSoc, Ruc_deudor;
  int DeudChDNro = 0, DeudChDCed = 0, CateTip = 2;
  std::string Dir_deudor, DeudDir2, Cod_postal;
  int Cod_dep = 1, Cod_loc = 1, Cod_pais = 1, Cod_corred = 0, CodCobrad = 0;
  Decimal Cod_imputa;
  int Cod_lista = 1, HabiCod = 0, GradCod = 0;
  Decimal DeudCobNro;
  int DeudKey = 0;
  std::string DeudSusp;
  // DeudAdeuda is a running balance in national currency: addOwed raises it for an open debit
  // document and lowers it for a credit one. checkRoadConsistency expects it to equal the signed
  // pending amounts of the status 0 documents, rounded to two decimals.
  Decimal DeudWindMN, DeudWindow, DeudCredMN, DeudAdeuda, DeudAdeuCa;
  std::string DeudCredxG = "N", DeudTRetxG = "N";
  DateTime DeudTimeSt;
  Decimal DeudCapSus, DeudCapInt, DeudCuoCap;
  int Deu_ult_li = 0;
};

struct Deulin {
  int Nro_deudor = 0, Deu_linea = 0;
  std::string Deu_texto;
  Date DeudFecMov;
  std::string DeudFunc;
  int DeudStat = 2;
};

struct Grados {
  int GradCod = 0;
  std::string GradDes;
  int GradCredFa = 0, GradCredMi = 0, GradCredMa = 0;
};

struct Agrado {
  int AreaCod = 0, GradCod = 0;
  Decimal GradTope;
};

struct Prefve {
  int PrefCod = 0;
  Decimal PrefCrMen, PrefCrGlo;
  std::string PrefEmiCCC = "N", PrefAcuCCC = "N";
  Decimal PrefPRCapi, PrefPrInte, PrefPrRedo;
  std::string PrefCPNoA = "S", PrefDevoSa = "S", PrefSepDes = "N", PrefCstVta = "S", PrefAsient = "R";
};

// CierCod points to a closing calendar that several habilitations may share, so a change to that
// calendar reaches each of them.
struct Habili {
  int HabiCod = 0;
  std::string HabiDes;
  int CierCod = 0, AreaCod = 0;
  Decimal HabiTopeRe;
  std::string HabiTipo = "1";
};

// makeHabilitation fills this by position: code, day, month offset, ceiling percentage. All four
// are int, so a changed order would still compile and send values to the wrong columns.
struct Cierres {
  int CierCod = 0, CierDay = 0, CierMVen = 0, CierTopePc = 0;
};

// The closing day of one particular month. makeClosingException stores the month's last day in
// CierFch, whichever day of the month it was given.
struct Ciefch {
  int CierCod = 0;
  Date CierFch;
  int CierFDay = 0;
};

struct Login {
  std::string LogiWkSt, WkStDesc;
  int WkstUsua = 0, SucuCod = 1;
  std::string WKstModulo, WkstDTip;
  int WkstDNro = 0, RollNro = 0;
  std::string RollSer, WksSeNr;
  int ResPedi = 0;
  std::string WkstRemoto;
  int Cod_sector = 0, Cod_seccio = 0;
  std::string WkStFPerPa, WkStFProPa, WkstDGIPat;
};

// --- Retention ------------------------------------------------------------

struct Retenc {
  // The issue date and HabiCod together identify a run; the member, instalment and document rows
  // of the run repeat both.
  Date ReteFEmi;
  int HabiCod = 0;
  Decimal ReteCoti;
  // Empty means not collected: collectRetention refuses such a run, and otherwise dates the
  // payment with this day.
  Date ReteFCob;
};

// One member's totals in a run. ReteMonto includes interest, so it must equal the sum of VenRMonto
// plus VenRIntere over the member's RETVEN rows, and RetePagado the sum of their VenRPagado.
struct Retcli {
  Date ReteFEmi;
  int HabiCod = 0, CliNro = 0;
  Decimal ReteMonto, RetePagado;
};

// One retained instalment. VDocTip, VDocNro, VenRFVto, VenrATip, VenrANro and VenRVTip together
// must lead back to a VENCIM row.
struct Retven {
  Date ReteFEmi;
  int HabiCod = 0, CliNro = 0;
  std::string VDocTip;
  int VDocNro = 0;
  Date VenRFVto;
  std::string VenrATip;
  int VenrANro = 0;
  std::string VenRVTip;
  Decimal VenRMonto, VenRPagado, VenRIntere, VenROrig;
  int VenRMone = 1;
  std::string VenRCTip;
  int VenRCNro = 0, VenRPlaz = 0;
};

// CiePCod numbers the lines within one CierCod, so the same line number may appear under different
// closing codes. addPatternLine fills the record by position.
struct Ciepau {
  int CierCod = 0, CiePCod = 0, CiePMone = 0;
  std::string CiePTipo, CiePVTip, CiePDMod;
  int CiePDNro = 0;
  std::string CiePHMod;
  int CiePHNro = 0;
};

struct Habisin {
  int HabiCod = 0, HabiSino = 0;
  std::string SinoTipo;
};

struct Pagos {
  std::string PagoTip;
  int PagoNro = 0;
  Date PagoFch;
  int PagoStat = 0;
};

struct Pagoli {
  std::string PagoTip;
  int PagoNro = 0, PagoNroLin = 1;
  std::string CarpTipo;
  int CarpNro = 0, CRubCod = 1;
  Decimal PagoImport;
};

struct Rangos {
  std::string RangCod, RangDes;
};

struct Carpti {
  std::string CarpTipo, CarpTipoDe;
  Decimal CTiPrC1, CTipImputa;
};

// --- Sales documents ------------------------------------------------------

struct Docume {
  std::string DocuTip;
  int DocuNro = 0;
  Date DocuFchEmi;
  // The document that this one affects, as a credit note does its sale. For types starting with N,
  // the affected date also selects the dollar rate in the consistency check.
  std::string DocuAfcTip;
  int DocuAfcNro = 0;
  Date DocuAfcFch;
  int DocuMoneda = 1, Nro_deudor = 0, DocuStatus = 0;
  std::string DocuComent;
  int SucuCod = 1;
  // DocuPend is what is still open: for a debit document what its instalments owe, for a credit
  // one the total less what it has applied.
  Decimal DocuMerca, DocuPend, DocuTotal;
  int DocuCorr = 0;
  std::string DocuXML;
  int DocuDeposi = 1, DocuForm = 0;
  // On a document with lines, DocuMerca plus DocuIva must give DocuTotal, and DocuNeto must equal
  // the sum of the lines' DocuNetoLi.
  Decimal DocuDto1, DocuDto2, DocuNeto, DocuIva, DocuRecarg;
  int DocuSCli = 0;
  std::string CarpTipo;
  int CarpNro = 0;
  std::string DocuRango, DocuDUA, DocuBROU;
  int DocuNAsie = 0, DocuStatDG = 0;
  std::string DocuFirmaT;
  Date DocuFirmaF;
  Decimal DocuIdResp;
  int DocuCodIva = 0;
  Decimal DocuPorIva;
};

struct Doculi {
  std::string DocuTip;
  int DocuNro = 0, DocuNroLin = 0;
  Decimal Cod_prod;
  int Cod_deposi = 1;
  Decimal DocuCantid;
  int DocuCantBl = 0;
  Decimal Precio, Precio2, DocuDescLi, DocuBoniLi, DocuNetoLi, Por_iva;
  int DLinIndFac = 0, DLinList = 0, DLinPlazo = 0, DocuORDEN = 0, DLinVend = 0;
  Decimal DLinDevoPr, DLinDevoRe;
  int DLinPacien = 0, MediCod = 0;
  Decimal LogCantida;
  std::string LogCriteri;
};

struct Entreg {
  std::string DocuTip;
  int DocuNro = 0, DocuNroLin = 0;
  Date EntrFecha;
  std::string EntrAsoTip;
  int EntrAsoNro = 0;
  Decimal EntrCantPr, EntrCantRe, EntrCantFa;
};

// Holds two kinds of row. An instalment's own row names its document in both pairs and carries
// DocuMonto; a payment's row names the payment in DocuAsoTip and DocuAsoNro and carries
// DocuPagado. Owed is the sum of DocuMonto less DocuPagado: rows of 100/0 and 0/40 leave 60.
struct Vencim {
  std::string DocuTip;
  int DocuNro = 0;
  Date DocuFchVto;
  std::string DocuAsoTip;
  int DocuAsoNro = 0;
  std::string VencTipo;
  Decimal DocuMonto, DocuPagado;
  int VencPlazCo = 0;
  Decimal VencOrden, VencDocum, VencEfect;
};

// RetDMonto and RetDPagado stay in the document's currency, while retainInstalment puts the paid
// part converted to national currency in RetDOrig.
struct Retdoc {
  Date ReteFEmi;
  int HabiCod = 0, CliNro = 0;
  std::string VDocTip;
  int VDocNro = 0;
  Decimal RetDMonto, RetDPagado, RetDOrig;
  std::string RetDPrior;
};

struct Folder {
  std::string CarpTipo;
  int CarpNro = 0;
  std::string CarpDes1, CarpDes2;
  int CarpCli = 0, CarpDepo = 0, CarpStat = 0, CarpDNro = 0;
  std::string CarpDTipo;
  Date CarpFchIni;
  Decimal CarpImpCum;
  Date CarpFch2, CarpFch4;
  Decimal Carpimputa;
  std::string AsoCarpTip;
  int AsoCarpNro = 0;
};

struct Vdtipo {
  std::string VDTiTip, VDTiDes;
  int VDocuDGI = 0;
};

// --- Payment documents ----------------------------------------------------

struct Opfi {
  // A paper is identified by type, number and OpFiEmitNr together, and its movements repeat all
  // three.
  std::string OpFiTipo, OpFiNro;
  int OpFiEmitNr = 0;
  std::string OpFiEmitNo;
  Decimal OpFiImport;
  int Cod_moneda = 1;
  std::string OpFiLibrad, OpFiBCta;
  Date OpFiLibrFe, OpFiVencFe, OpFiEfectF;
  std::string OpFiAcrNom;
  int OpfiUltSta = 0;
};

struct Ofmov {
  std::string OpFiTipo, OpFiNro;
  int OpFiEmitNr = 0, OpFiMovimi = 1;
  Date OpFiMoviFe;
  int OpFiStatus = 0;
  // OpFiAsocNr is text although it holds a voucher number; with SisCod VEN the consistency check
  // parses it and looks for the sales document.
  std::string SisCod, OpFiAsocTi, OpFiAsocNr;
  int OpFiAsocEm = 0;
  Decimal OFMvImport, Cod_imputa;
};

struct Oftip {
  std::string OpFiTipo, OpFiDesc;
};

struct Ofst {
  int OpFiStatus = 0;
  std::string OpFiStatDe;
};

struct Dbbanc {
  int Bco_cod = 0;
  std::string Bco_des;
};

// --- Viewer and products --------------------------------------------------

struct Corred {
  int Cod_corred = 0;
  std::string Nom_corred;
};

struct Lint {
  std::string DocuTip;
  int DocuNro = 0, DocuNroLin = 0, LinTNro = 0;
  std::string LinTexto;
};

struct Medico {
  int MediCod = 0;
  std::string MediNom;
};

struct Produc {
  Decimal Cod_prod;
  std::string Des_prod, ProdCodAlt;
  int Cod_famili = 0, SFamCod = 0;
  Decimal ProdFactor;
};

struct Famili {
  int Cod_famili = 0;
  std::string Des_famili;
  Decimal FamiProdIn;
};

struct Subfam {
  int Cod_famili = 0, SFamCod = 0;
  std::string LoteActua = "N", PiezActua;
  int Cod_medida = 0;
  Decimal Com_imputa, Ven_Imputa, Cst_Imputa, Cmo_imputa;
  int ProdIva = 0;
};

struct Medida {
  int Cod_medida = 0;
  std::string Des_medida;
};

// The record's type selects the overload and with it the table, so a brace-initialised argument
// has to name its struct.
void insert(db::Connection& db, const Deudor& r);
void insert(db::Connection& db, const Deulin& r);
void insert(db::Connection& db, const Grados& r);
void insert(db::Connection& db, const Agrado& r);
void insert(db::Connection& db, const Prefve& r);
void insert(db::Connection& db, const Habili& r);
void insert(db::Connection& db, const Cierres& r);
void insert(db::Connection& db, const Ciefch& r);
void insert(db::Connection& db, const Login& r);
void insert(db::Connection& db, const Retenc& r);
void insert(db::Connection& db, const Retcli& r);
void insert(db::Connection& db, const Retven& r);
void insert(db::Connection& db, const Ciepau& r);
void insert(db::Connection& db, const Habisin& r);
void insert(db::Connection& db, const Pagos& r);
void insert(db::Connection& db, const Pagoli& r);
void insert(db::Connection& db, const Rangos& r);
void insert(db::Connection& db, const Carpti& r);
void insert(db::Connection& db, const Docume& r);
void insert(db::Connection& db, const Doculi& r);
void insert(db::Connection& db, const Entreg& r);
void insert(db::Connection& db, const Vencim& r);
void insert(db::Connection& db, const Retdoc& r);
void insert(db::Connection& db, const Folder& r);
void insert(db::Connection& db, const Vdtipo& r);
void insert(db::Connection& db, const Opfi& r);
void insert(db::Connection& db, const Ofmov& r);
void insert(db::Connection& db, const Oftip& r);
void insert(db::Connection& db, const Ofst& r);
void insert(db::Connection& db, const Dbbanc& r);
void insert(db::Connection& db, const Corred& r);
void insert(db::Connection& db, const Lint& r);
void insert(db::Connection& db, const Medico& r);
void insert(db::Connection& db, const Produc& r);
void insert(db::Connection& db, const Famili& r);
void insert(db::Connection& db, const Subfam& r);
void insert(db::Connection& db, const Medida& r);

// A voucher number as the payment-document movements store it: right-aligned
// in 14 characters, or right-aligned in 12 and followed by two blanks.
std::string voucherNumber14(long long number);
// The trailing blanks bring this form to 14 characters too, but its digits end two places earlier,
// so comparing the two forms as text fails even for equal numbers.
std::string voucherNumber12(long long number);

}  // namespace nax::road
