/*
 * Reads a product and its lookups into a map of typed values keyed by column name, and turns
 * stored codes into check box and list states. One table of names and kinds drives both the reset
 * and the load, so a column keeps the same variant type whether or not a product was found. The
 * load leaves the supplier's and master's names alone unless it finds no product. Two other
 * functions read those names, one from the product code alone, the other from the codes a load
 * left in the sheet.
 */
#include "products/viewer/product_sheet.h"

#include <string_view>

#include "kernel/text.h"
#include "platform/core/esc_check.h"
#include "products/form/code_checks.h"
#include "products/form/product_codes.h"

namespace nax::products::viewer {
namespace {

// How each column is fetched: T text, L long text, I integer, D decimal,
// A date.
struct Column {
  const char* name;
  char kind;
};

// Same order as the SELECT list of kSheetSql, because the load pairs the two by position: entry 0
// is P.Cod_prod and entry 11, Cmo_NRubro, is RM.Nom_rubro. Add, move or remove a column in both
// places at once; a wrong kind letter calls the wrong getter for that column.
constexpr Column kColumns[] = {
    {"Cod_prod", 'D'},   {"Des_prod", 'T'},   {"ProdCodAlt", 'T'}, {"DSTK_PROVE", 'I'}, {"DSTK_COLEC", 'T'},
    {"DSTK_FEMPA", 'I'}, {"DSTK_FECUL", 'A'}, {"DSTK_DECIM", 'T'}, {"DSTK_TIPET", 'T'}, {"DSTK_COD_P", 'T'},
    {"DSTK_CORTA", 'T'}, {"Cmo_NRubro", 'T'}, {"Cmo_Rubro", 'I'},  {"Cmo_imputa", 'D'}, {"Cst_NRubro", 'T'},
    {"Cst_Rubro", 'I'},  {"Cst_Imputa", 'D'}, {"Ven_NRubro", 'T'}, {"Ven_Rubro", 'I'},  {"Ven_Imputa", 'D'},
    {"Com_NRubro", 'T'}, {"Com_Rubro", 'I'},  {"Com_imputa", 'D'}, {"PiezActua", 'T'},  {"LoteActua", 'T'},
    {"EmpaDes", 'T'},    {"ElabDes", 'T'},    {"VenActua", 'T'},   {"StkActua", 'T'},   {"CstActua", 'T'},
    {"PdxActua", 'T'},   {"ComActua", 'T'},   {"ProdIva", 'I'},    {"EmpaCod", 'I'},    {"ElabCod", 'I'},
    {"Des_medida", 'T'}, {"Cod_medida", 'I'}, {"ProdComent", 'L'}, {"ProdTR", 'I'},     {"ProdMult", 'D'},
    {"ProdFactor", 'D'}, {"ProdStkMed", 'D'}, {"Stkmin_pro", 'D'}, {"Stkmax_pro", 'D'}, {"ProdReUT", 'T'},
    {"ProdReinE", 'D'},  {"PridUPre", 'D'},   {"ProdVol", 'D'},    {"ProdMargen", 'D'}, {"PesoMaDes", 'T'},
    {"PartiCod", 'I'},   {"OrigDes", 'T'},    {"OrigNro", 'I'},    {"ColrDes", 'T'},    {"ColrCod", 'I'},
    {"VariNro", 'I'},    {"VariDes", 'T'},    {"VariCod", 'T'},    {"TalleNro", 'I'},   {"TalleDes", 'T'},
    {"TalleCod", 'T'},   {"PesoMapa", 'I'},   {"ProdPeso", 'D'},   {"ProdIMEBA", 'D'},  {"ProdDetAbr", 'T'},
    {"ProdMastCo", 'D'}, {"Prod_fecha", 'A'}, {"ProdGrupDe", 'T'}, {"ProdGrupCo", 'I'}, {"SFamDesc", 'T'},
    {"SFamCod", 'I'},    {"Des_famili", 'T'}, {"Cod_famili", 'I'},
};
// Counts the table only; the number of columns in the SELECT is not checked here.
static_assert(std::size(kColumns) == 73);

// RUBROS is joined four times through IMPUTA, once for each account of the subfamily, which is why
// the sheet has its own names for those columns. S is found by family and subfamily together, and
// the joins on the accounts, E, SE and M use its columns, so they must stay after it; a product
// without a SUBFAM row gets nulls in all of them.
constexpr const char* kSheetSql =
    "SELECT P.Cod_prod, P.Des_prod, P.ProdCodAlt, P.DSTK_PROVE, P.DSTK_COLEC, P.DSTK_FEMPA, P.DSTK_FECUL, "
    "P.DSTK_DECIM, P.DSTK_TIPET, P.DSTK_COD_P, P.DSTK_CORTA, "
    "RM.Nom_rubro, IM.Cod_rubro, S.Cmo_imputa, RT.Nom_rubro, IT.Cod_rubro, S.Cst_Imputa, "
    "RV.Nom_rubro, IV.Cod_rubro, S.Ven_Imputa, RC.Nom_rubro, IC.Cod_rubro, S.Com_imputa, "
    "S.PiezActua, S.LoteActua, E.EmpaDes, SE.Des_seccio, S.VenActua, S.StkActua, S.CstActua, S.PdxActua, "
    "S.ComActua, S.ProdIva, S.EmpaCod, S.ElabCod, M.Des_medida, S.Cod_medida, "
    "P.ProdComent, P.ProdTR, P.ProdMult, P.ProdFactor, P.ProdStkMed, P.Stkmin_pro, P.Stkmax_pro, P.ProdReUT, "
    "P.ProdReinE, P.PridUPre, P.ProdVol, P.ProdMargen, MP.MapaDes, P.PartiCod, O.OrigDes, P.OrigNro, "
    "C.ColrDes, P.ColrCod, P.VariNro, V.VariDes, V.VariCod, P.TalleNro, T.TalleDes, T.TalleCod, P.PesoMapa, "
    "P.ProdPeso, P.ProdIMEBA, P.ProdDetAbr, P.ProdMastCo, P.Prod_fecha, G.ProdGrupDe, P.ProdGrupCo, "
    "S.SFamDesc, P.SFamCod, F.Des_famili, P.Cod_famili "
    "FROM PRODUC P "
    "LEFT JOIN ORIGEN O ON O.OrigNro = P.OrigNro "
    "LEFT JOIN COLOR C ON C.ColrCod = P.ColrCod "
    "LEFT JOIN VARIAN V ON V.VariNro = P.VariNro "
    "LEFT JOIN TALLES T ON T.TalleNro = P.TalleNro "
    "LEFT JOIN MAPA MP ON MP.MapaCod = P.PesoMapa "
    "LEFT JOIN GRUPOS G ON G.ProdGrupCo = P.ProdGrupCo "
    "LEFT JOIN FAMILI F ON F.Cod_famili = P.Cod_famili "
    "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
    "LEFT JOIN IMPUTA IC ON IC.Cod_imputa = S.Com_imputa LEFT JOIN RUBROS RC ON RC.Cod_rubro = IC.Cod_rubro "
    "LEFT JOIN IMPUTA IV ON IV.Cod_imputa = S.Ven_Imputa LEFT JOIN RUBROS RV ON RV.Cod_rubro = IV.Cod_rubro "
    "LEFT JOIN IMPUTA IT ON IT.Cod_imputa = S.Cst_Imputa LEFT JOIN RUBROS RT ON RT.Cod_rubro = IT.Cod_rubro "
    "LEFT JOIN IMPUTA IM ON IM.Cod_imputa = S.Cmo_imputa LEFT JOIN RUBROS RM ON RM.Cod_rubro = IM.Cod_rubro "
    "LEFT JOIN EMPAQU E ON E.EmpaCod = S.EmpaCod "
    "LEFT JOIN SECCIO SE ON SE.Cod_seccio = S.ElabCod "
    "LEFT JOIN MEDIDA M ON M.Cod_medida = S.Cod_medida "
    "WHERE P.Cod_prod = ? ORDER BY P.Cod_prod LIMIT 1";

// Gives each kind its empty value in the type that readers ask for: 0LL, not 0, keeps an integer
// column a long long, which readShownNames fetches with std::get. T and L share the string
// default.
db::Value emptyOf(char kind) {
  switch (kind) {
    case 'I': return 0LL;
    case 'D': return Decimal(0);
    case 'A': return Date();
    default: return std::string();
  }
}

// Pairs each code with the text that the given function returns for it. The order of the codes
// becomes the order of the entries, and so the index that comboEntry returns.
CodeList listOf(std::initializer_list<const char*> codes, std::string (*text)(const std::string&)) {
  CodeList out;
  for (const char* c : codes) out.emplace_back(c, text(c));
  return out;
}

std::string rtrimmed(const std::string& s) { return std::string(rtrimBlanks(s)); }

std::string masterName(const Decimal& master) {
  auto& q = db::Default().stmt("WVerProd:3", "SELECT MastCod, MastDes FROM MASTER WHERE MastCod = ? ORDER BY MastCod");
  std::string name;
  if (q.exec(master) == db::kOk) name = q.s(1);
  q.close();
  return name;
}

}  // namespace

// A column of another kind gives an empty string, but a name that is not in the map makes at throw
// std::out_of_range.
std::string ProductSheet::text(const std::string& column) const {
  const auto* s = std::get_if<std::string>(&at(column));
  return s ? *s : std::string();
}

Decimal ProductSheet::number(const std::string& column) const {
  const db::Value& v = at(column);
  if (const auto* i = std::get_if<long long>(&v)) return Decimal(*i);
  if (const auto* d = std::get_if<Decimal>(&v)) return *d;
  return Decimal(0);
}

void resetProductSheet(ProductSheet& sheet) {
  // Every column is blanked first and the coded ones are set afterwards; the other way round, the
  // defaults would be wiped again.
  for (const Column& c : kColumns) sheet.values[c.name] = emptyOf(c.kind);
  for (const char* flag : {"LoteActua", "VenActua", "StkActua", "CstActua", "PdxActua", "ComActua"})
    sheet.values[flag] = std::string("N");
  sheet.values["DSTK_COLEC"] = std::string("G");
  sheet.values["DSTK_DECIM"] = std::string("S");
  sheet.values["DSTK_TIPET"] = std::string("N");
  sheet.values["ProdReUT"] = std::string("S");
  sheet.supplierName.clear();
  sheet.masterName.clear();
  sheet.found = false;
}

// A product that is not found and a read that fails both end in the reset, which clears the names
// too. When the product is found the names stay as they were, so the caller has to read them
// itself.
void loadProductSheet(const Decimal& product, ProductSheet& sheet) {
  auto& q = db::Default().stmt("WVerProd:1", kSheetSql);
  if (q.exec(product) != db::kOk) {
    q.close();
    resetProductSheet(sheet);
    return;
  }
  int col = 0;
  for (const Column& c : kColumns) {
    db::Value& v = sheet.values[c.name];
    switch (c.kind) {
      case 'I': v = q.i(col); break;
      case 'D': v = q.d(col); break;
      case 'A': v = q.date(col); break;
      case 'L': {
        const std::string text = q.text(col);
        // Without a NUL, find returns npos and substr keeps the whole text; with one, "abc", NUL,
        // "def" is kept as "abc".
        v = text.substr(0, text.find('\0'));
        break;
      }
      default: v = q.s(col);
    }
    ++col;
  }
  q.close();
  sheet.found = true;
}

// Neither uses nor changes the loaded values, so it can run before loadProductSheet; a load that
// then finds nothing clears both names again.
void readOpeningNames(const Decimal& product, ProductSheet& sheet) {
  form::PGetProvNom(product, sheet.supplierName);
  auto& q = db::Default().stmt("WVerProd:2", "SELECT Cod_prod, ProdMastCo FROM PRODUC WHERE Cod_prod = ? ORDER BY Cod_prod");
  EscCheck esc;
  Decimal master(0);
  if (q.exec(product) == db::kOk) {
    master = q.d(1);
    esc.afterRow();  // the answer changes nothing: the sheet loads in full
  }
  q.close();
  sheet.masterName = masterName(master);
}

// Must follow a load, since found, DSTK_PROVE and ProdMastCo are taken from the sheet. The names
// are cleared first so that a code without a row shows a blank, not the previous name.
void readShownNames(ProductSheet& sheet) {
  sheet.supplierName.clear();
  sheet.masterName.clear();
  if (!sheet.found) return;
  const long long supplier = std::get<long long>(sheet.at("DSTK_PROVE"));
  if (supplier > 0) {
    auto& a = db::Default().stmt("PGetProvNom:2",
                                 "SELECT Nro_acreed, Nom_acreed FROM ACREED WHERE Nro_acreed = ? ORDER BY Nro_acreed");
    if (a.exec(supplier) == db::kOk) sheet.supplierName = a.s(1);
    a.close();
  }
  sheet.masterName = masterName(sheet.number("ProdMastCo"));
}

// Both sides are trimmed: "S  " ticks a box whose checked code is "S", while "s" and "N" do not.
bool checkBoxTicked(const std::string& value, const std::string& checkedCode) {
  return rtrimmed(value) == rtrimmed(checkedCode);
}

// Returns an index, not a code: with the entries S and N, the value "N " gives 1, and "X" gives
// back shown unchanged, even when that is -1 for no selection.
int comboEntry(const CodeList& list, const std::string& value, int shown) {
  const std::string v = rtrimmed(value);
  for (size_t i = 0; i < list.size(); ++i)
    if (rtrimmed(list[i].first) == v) return static_cast<int>(i);
  return shown;
}

// The texts are the product record's own (products/form), in list order.
const CodeList& labelKindList() {
  // Built on the first call and kept until the program ends, so the references and pointers that
  // callers hold to a list stay valid. The same goes for the three lists below.
  static const CodeList l = listOf({"N", "P", "E"}, form::labelKindText);
  return l;
}
const CodeList& decimalsList() {
  static const CodeList l = listOf({"S", "N"}, form::decimalsText);
  return l;
}
const CodeList& collectionList() {
  static const CodeList l = listOf({"G", "I", "V", "E", ""}, form::collectionText);
  return l;
}
const CodeList& prodReUTList() {
  static const CodeList l = listOf({"S", "N"}, form::prodReUTText);
  return l;
}

}  // namespace nax::products::viewer
