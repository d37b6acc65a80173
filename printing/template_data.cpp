// The document data of the character-printer templates. The statements are
// this system's own, fixed here; the channel binds their parameters and the
// expressions only read what the sets hold.
#include "printing/template_data.h"

#include <algorithm>

#include "common/currency.h"
#include "common/vat_rates.h"
#include "kernel/amount_words.h"
#include "kernel/basics.h"
#include "kernel/number_format.h"
#include "kernel/text.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "printing/print_lookups.h"

namespace nax::printing {
namespace {

const FixedStatement kHeader{"OpnTbls:1",
    "SELECT D.DocuTip, D.DocuNro, D.DocuFchEmi, D.DocuAfcFch, D.DocuMoneda, D.DocuTotal, D.DocuCodIva, "
    "D.DocuMerca, D.DocuDto1, D.DocuDto2, D.DocuComent, D.CarpTipo, D.CarpNro, D.Nro_deudor, D.SucuCod, "
    "D.PediNro, D.PediFch, D.DocuCorr, C.Nom_deudor, C.Dir_deudor, C.Ruc_deudor, C.Cod_loc, L.Des_loc, "
    "C.Cod_dep, P.Des_dep, M.Nom_moneda, M.Simbolo_mo, T.VDTiTip, T.VDTiDes, S.EntrDir, U.SucuNom, U.SucuDir, R.Nom_corred "
    "FROM DOCUME D LEFT JOIN DEUDOR C ON C.Nro_deudor = D.Nro_deudor "
    "LEFT JOIN LOCALI L ON L.Cod_loc = C.Cod_loc LEFT JOIN DEPART P ON P.Cod_dep = C.Cod_dep "
    "LEFT JOIN CORRED R ON R.Cod_corred = D.DocuCorr LEFT JOIN MONEDA M ON M.Cod_moneda = D.DocuMoneda "
    "LEFT JOIN VDTIPO T ON T.VDTiTip = SUBSTR(D.DocuTip, 1, 4) "
    "LEFT JOIN SPED S ON S.PediNro = D.PediNro AND S.SucuCod = D.SucuCod AND S.PediFch = D.PediFch "
    "LEFT JOIN SUCU U ON U.SucuCod = D.SucuCod WHERE D.DocuTip = ? AND D.DocuNro = ?",
    "CIDDININNNCCIIIIDICCCICICCCCCCCCC"};
// The instalments that belong to the document itself, in order of due date, which is the order
// documentFigures lists them in.
const FixedStatement kOwnInstalments{"OpnTbls:2",
    "SELECT V.DocuTip, V.DocuNro, V.DocuFchVto, V.DocuAsoTip, V.DocuAsoNro, V.VencTipo, V.DocuMonto, "
    "V.DocuPagado, V.VencOrden, V.VencPlazCo, P.PlazDesc FROM VENCIM V "
    "LEFT JOIN PERFIL P ON P.PlazCod = V.VencPlazCo WHERE V.DocuTip = ? AND V.DocuNro = ? "
    "ORDER BY V.DocuFchVto, V.DocuAsoTip, V.DocuAsoNro, V.VencTipo",
    "CIDCICNNNIC"};
// The same table read from its other side: instalments of any document that name this one as their
// associate. Both statements fill the set `vencim`, but `plazdesc` exists only in the other one,
// and `docufchemi`, `carptipo` and `carpnro` only in this one.
const FixedStatement kPaidInstalments{"OpnTbls:3",
    "SELECT V.DocuTip, V.DocuNro, V.DocuFchVto, V.DocuAsoTip, V.DocuAsoNro, V.VencTipo, V.DocuMonto, "
    "V.DocuPagado, V.VencOrden, D.DocuFchEmi, D.CarpTipo, D.CarpNro FROM VENCIM V "
    "LEFT JOIN DOCUME D ON D.DocuTip = V.DocuTip AND D.DocuNro = V.DocuNro "
    "WHERE V.DocuAsoTip = ? AND V.DocuAsoNro = ? "
    "ORDER BY V.DocuAsoTip, V.DocuAsoNro, V.DocuTip, V.DocuNro, V.DocuFchVto, V.VencTipo",
    "CIDCICNNNDCI"};
const FixedStatement kCompany{"OpnTbls:4",
    "SELECT E.Cod_empres, E.Des_empres, E.Dir_empres, E.Tel_empres, E.Ruc_empres, E.Cod_loc, L.Des_loc, "
    "E.Cod_dep, P.Des_dep FROM EMPRES E LEFT JOIN LOCALI L ON L.Cod_loc = E.Cod_loc "
    "LEFT JOIN DEPART P ON P.Cod_dep = E.Cod_dep WHERE E.Cod_empres = 0",
    "ICCCCICIC"};
const FixedStatement kDeliveries{"OpnTbls:5",
    "SELECT DocuNroLin, EntrFecha, EntrAsoTip, EntrAsoNro, EntrCantPr, EntrCantRe, EntrCantFa FROM ENTREG "
    "WHERE DocuTip = ? AND DocuNro = ? ORDER BY EntrFecha, DocuNroLin, EntrAsoTip, EntrAsoNro",
    "IDCINNN"};
// The client's number is the first parameter, ahead of the document's key, because the join to
// SINON stands before the WHERE. It picks the name that this client has for the product.
const FixedStatement kLines{"OpnTbls:6",
    "SELECT L.DocuTip, L.DocuNro, L.DocuNroLin, L.Cod_prod, L.DocuCantid, L.DocuCantBl, L.Precio, L.Precio2, "
    "L.DocuDescLi, L.DocuBoniLi, L.Por_iva, L.DocuNetoLi, L.docubrutol, L.prprflag, P.Des_prod, S.ProdSinon "
    "FROM DOCULI L LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
    "LEFT JOIN SINON S ON S.Cod_prod = L.Cod_prod AND S.DeudNro = ? "
    "WHERE L.DocuTip = ? AND L.DocuNro = ? ORDER BY L.DocuTip, L.DocuNro, L.DocuNroLin",
    "CIINNINNNNNNNCCC"};
const FixedStatement kLineTexts{"OpnTbls:7",
    "SELECT DocuNroLin, LinTNro, LinTexto FROM LINT WHERE DocuTip = ? AND DocuNro = ? "
    "ORDER BY DocuTip, DocuNro, DocuNroLin, LinTNro",
    "IIC"};
const FixedStatement kPreferences{"OpnTbls:8",
    "SELECT PrefCod, prefcantma, prefviauni, prefentreg, prefvencim FROM PREFVE WHERE PrefCod = 0", "IICCC"};
const FixedStatement kCopies{"OpnTbls:9", "SELECT prefcod, vianro, viadesc FROM VIAS ORDER BY prefcod, vianro", "IIC"};
const FixedStatement kDictionary{"OpnTbls:10",
    "SELECT codigo, code_block, descrip, largo, may_hide FROM NAXDEF ORDER BY codigo", "ITCIC"};
const FixedStatement kFolderTypes{"OpnTbls:11", "SELECT CarpTipo, CarpTipoDe FROM CARPTI ORDER BY CarpTipo", "CC"};
const FixedStatement kFolder{"OpnTbls:12",
    "SELECT CarpTipo, CarpNro, CarpDes1, CarpDes2, CarpCli, carpfmt FROM FOLDER WHERE CarpTipo = ? AND CarpNro = ?",
    "CICCIC"};

// The folder types stay loaded from one print to the next, per connection.
struct FolderTypes {
  // Compared as an identity to tell whether `set` was read through the connection now in use; null
  // until the first load.
  const db::Connection* connection = nullptr;
  DataSet set;
};
FolderTypes& folderTypes() {
  static FolderTypes f;
  return f;
}

// Gives null columns and reads off the rows a value of the column's own kind, so an expression can
// still add or join it: 0, the empty date or "".
Value emptyOf(char kind) {
  switch (kind) {
    case 'I':
    case 'N': return Value(Decimal(0));
    case 'D': return Value(Date());
    default: return Value(std::string());
  }
}

bool startsWith(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }

// A value of another kind reads as the empty one of the kind asked for.
Decimal numberOf(const Value& v) { return v.isNumber() ? v.number() : Decimal(0); }
std::string textOf(const Value& v) { return v.isText() ? v.text() : std::string(); }

// Pads with blanks or cuts, so the result has exactly n characters and the columns after it keep
// their place.
std::string fit(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

}  // namespace

// Resetting the connection to null makes the next OpnTbls read CARPTI again.
void forgetFolderTypes() { folderTypes() = FolderTypes{}; }

// Each name is padded to nine characters. Sunday comes first, so in the templates' array `dias`,
// which counts from 1, it is element 1.
const std::vector<std::string>& templateDayNames() {
  static const std::vector<std::string> days{"Domingo  ", "Lunes    ", "Martes   ", "Miercoles",
                                             "Jueves   ", "Viernes  ", "Sabado   "};
  return days;
}

// xhandler stores the names in lower case and the comparison is exact, so a name with a capital
// letter is not found.
int DataSet::column(const std::string& lowerName) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == lowerName) return static_cast<int>(i);
  return -1;
}

// An unknown column gives a default Value, while a known one that is null or read off the rows
// gives the empty value of its kind. Code that must tell null from 0 has to look into `rows`
// itself, as procesarLineas does.
Value DataSet::get(int col) const {
  if (col < 0 || col >= static_cast<int>(names.size())) return Value();
  if (!onRow()) return emptyOf(kinds[static_cast<size_t>(col)]);
  const Value& v = rows[static_cast<size_t>(at)][static_cast<size_t>(col)];
  return v.isNull() ? emptyOf(kinds[static_cast<size_t>(col)]) : v;
}

Value DataSet::get(const std::string& lowerName) const { return get(column(lowerName)); }

Decimal DataSet::num(const std::string& n) const { return numberOf(get(n)); }
std::string DataSet::text(const std::string& n) const { return textOf(get(n)); }
Date DataSet::date(const std::string& n) const {
  const Value v = get(n);
  return v.isDate() ? v.date() : Date();
}

// Runs one statement and stores its whole result under `name`. No rows is a success with an empty
// set. On -1 the map is untouched, so a caller may simply try again.
int xhandler(std::map<std::string, DataSet>& sets, const std::string& name, const FixedStatement& statement,
             const std::vector<db::Value>& params) {
  auto& st = db::Default().stmt(statement.id, statement.sql);
  const int rc = st.execValues(params, db::Policy::Raw);
  // A statement whose columns are not the kinds it declares is a fault of
  // this file: it fails rather than read a column as another kind.
  if ((rc != db::kOk && rc != db::kNoMoreRows) || st.columns() != static_cast<int>(std::string(statement.kinds).size()))
    return -1;
  DataSet set;
  set.kinds = statement.kinds;
  const int cols = static_cast<int>(set.kinds.size());
  for (int c = 0; c < cols; ++c) set.names.push_back(toLower(st.columnName(c)));
  // A return of kOk means the first row is already there, so the loop reads before it calls
  // next(). With kNoMoreRows the body never runs.
  for (int r = rc; r == db::kOk; r = st.next()) {
    std::vector<Value> row;
    row.reserve(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) {
      if (st.isNull(c)) {
        row.push_back(Value::null());
        continue;
      }
      switch (set.kinds[static_cast<size_t>(c)]) {
        case 'I': row.emplace_back(Value(st.i(c))); break;
        case 'N': row.emplace_back(Value(st.d(c))); break;
        case 'D': row.emplace_back(Value(st.date(c))); break;
        case 'T': row.emplace_back(Value(st.text(c))); break;
        default: row.emplace_back(Value(st.s(c))); break;
      }
    }
    set.rows.push_back(std::move(row));
  }
  st.close();
  // T matters only for choosing the getter above. Once read, the value is text like any other and
  // the set records it as C.
  for (char& k : set.kinds)
    if (k == 'T') k = 'C';
  sets[name] = std::move(set);
  return 0;
}

TemplateData::TemplateData(std::string tip, int nro, int ctrl, std::string fmt, std::string emula) {
  set("_tip", Value(tip));
  set("_nro", Value(nro));
  set("_ctrl", Value(ctrl));
  set("_fmt", Value(fmt));
  set("_emula", Value(emula));
  set("_t4", Value(tip.substr(0, 4)));
  set("fin", Value(78));
  set("xlin", Value(0));
  set("_dtopct", Value(-2));
  set("_ivapct", Value(-2));
  // Every variable gets a starting value because variable() reports an unset name as unknown,
  // whereas num() would quietly read it as 0.
  for (const char* n : {"_cli", "_maxlin", "_totvia", "_vult", "xctx0", "_topegce", "_topeg", "_totcant", "_totbrut",
                        "_fob", "_totneto", "_totdto", "_totrec", "_totprccnt", "_totdtoinc", "_totrecinc"})
    set(n, Value(0));
  for (const char* n : {"_hide", "_cexp", "_cif", "_impgastos", "_agrupar", "_double", "_novencim"}) set(n, Value(false));
  for (const char* n : {"_fanfold", "_parte", "_ctx", "_strvenfch", "_strvenpor"}) set(n, Value(std::string()));
  set("_fechactx", Value(Date()));
  // These arrays start at their full size and filled with blanks, so a template that prints an
  // unused slot, such as the tenth instalment of a sale with two, gets blanks of the right width.
  arr("_vencim").assign(24, {Value(std::string(60, ' '))});
  arr("_avias").assign(9, {Value(std::string(20, ' '))});
  arr("_letra").assign(3, {Value(std::string(60, ' '))});
  arr("_ivas").assign(6, std::vector<Value>(4, Value(Decimal(0))));
  // These rows start as default Values instead, which element() reports as holding nothing until
  // lineFigures fills them.
  arr("_gastos").assign(kExpenseRows, std::vector<Value>(2, Value()));
  auto& dias = arr("dias");
  for (const std::string& d : templateDayNames()) dias.push_back({Value(d)});
}

// An unknown name is no error here: num(), text() and flag() turn the default Value into 0, "" and
// false.
Value TemplateData::var(const std::string& name) const {
  auto it = vars_.find(name);
  return it == vars_.end() ? Value() : it->second;
}
Decimal TemplateData::num(const std::string& name) const { return numberOf(var(name)); }
std::string TemplateData::text(const std::string& name) const { return textOf(var(name)); }
bool TemplateData::flag(const std::string& name) const {
  const Value v = var(name);
  return v.isLogical() && v.logical();
}

// Repeats the statement for as long as the user answers yes. On a no it drops the sets already
// loaded, so callers have only to return false.
bool TemplateData::load(const std::string& name, const FixedStatement& statement,
                        const std::vector<db::Value>& params, const char* question) {
  while (xhandler(sets_, name, statement, params) < 0) {
    if (!messages().ask("Pregunta", question)) {
      ClosTbls();
      return false;
    }
  }
  return true;
}

// Loads the sets the other methods read, and so must succeed before any of them. The header goes
// first because the lines are asked for with the client number taken from it.
bool TemplateData::OpnTbls() {
  const std::string tip = text("_tip");
  const long long nro = num("_nro").toInteger();
  const std::string t4 = tip.substr(0, 4);
  const std::vector<db::Value> key{tip, nro};
  if (!load("docume", kHeader, key,
            "Hubo un error al traer la información del cabezal de la venta, ¿desea reintentar?"))
    return false;
  set("_cli", Value(data("docume").num("nro_deudor")));
  const bool own = startsWith(tip, "FC") || startsWith(tip, "DC") || t4 == "PEDI" || t4 == "DEVO";
  // The chain stops at the first set the user gives up on, and nothing after it is queried.
  if (!load("vencim", own ? kOwnInstalments : kPaidInstalments, key,
            "Hubo un error al traer la información de vencimientos, ¿desea reintentar?") ||
      !load("empres", kCompany, {}, "Hubo un error al traer la información de la empresa, ¿desea reintentar?") ||
      !load("entreg", kDeliveries, key, "Hubo un error al traer la información de las entregas, ¿desea reintentar?") ||
      !load("doculi", kLines, {num("_cli").toInteger(), tip, nro},
            "Hubo un error al traer la información de las líneas, ¿desea reintentar?") ||
      !load("lint", kLineTexts, key,
            "Hubo un error al traer la información de detalle de líneas, ¿desea reintentar?") ||
      !load("prefve", kPreferences, {}, "Hubo un error al traer las preferencias de ventas, ¿desea reintentar?") ||
      !load("vias", kCopies, {}, "Hubo un error al traer las vías, ¿desea reintentar?"))
    return false;
  // The dictionary is kept if this object already holds it; ClosTbls drops it with the rest.
  if (!has("naxdef") && !load("naxdef", kDictionary, {}, "Hubo un error al traer naxdef, ¿desea reintentar?"))
    return false;
  FolderTypes& ft = folderTypes();
  if (ft.connection != &db::Default()) {
    // Read into a local map first, so a failed attempt leaves the shared copy alone. The
    // connection is recorded last, once the set is in place.
    std::map<std::string, DataSet> got;
    while (xhandler(got, "carpti", kFolderTypes, {}) < 0) {
      if (!messages().ask("Pregunta", "Hubo un error al traer Carpti, ¿desea reintentar?")) {
        ClosTbls();
        return false;
      }
    }
    ft.set = std::move(got["carpti"]);
    ft.connection = &db::Default();
  }
  // A copy, so this object moves its own cursor and not the shared one.
  sets_["carpti"] = ft.set;
  return true;
}

// Derives the figures that depend on the document as a whole: date, exchange rate, instalments,
// VAT table and total in words. It also clears the VAT bases, so it has to run before lineVatBase
// starts adding to them.
void TemplateData::documentFigures() {
  const DataSet& h = data("docume");
  const std::string tip = text("_tip");
  const Date afc = h.date("docuafcfch");
  // Types starting with N take the date in `docuafcfch` when there is one. The exchange rate and
  // the VAT rates are both looked up by the date chosen here.
  const Date fecha = startsWith(tip, "N") && !afc.empty() ? afc : h.date("docufchemi");
  set("_fechactx", Value(fecha));
  // Currency 1 needs no rate, so `xctx0` is 1. `_ctx` is then 11 blanks, the width of "T.C." plus
  // the seven characters of a rate.
  if (h.num("documoneda") != 1) {
    Decimal rate;
    common::PXchange(Decimal(1), 2, 1, fecha, "=", rate);
    set("xctx0", Value(rate));
    set("_ctx", Value("T.C." + formatField(rate, 7, 2)));
  } else {
    set("_ctx", Value(std::string(11, ' ')));
    set("xctx0", Value(1));
  }

  const std::string t4 = tip.substr(0, 4);
  DataSet& v = data("vencim");
  v.at = 0;
  if (startsWith(tip, "FC") || startsWith(tip, "DC") || t4 == "PEDI" || t4 == "DEVO") {
    const Decimal total = h.num("docutotal");
    std::string fchs, pors;
    int count = 0;
    auto& vencim = arr("_vencim");
    // The first instalment without a positive amount ends the list, even if others follow. Past
    // the 24th they still count in `_vult` and in both strings but have no slot in `_vencim`.
    for (; v.onRow(); ++v.at) {
      const Decimal monto = v.num("documonto");
      if (!(monto > 0)) break;
      ++count;
      if (count <= 24)
        vencim[static_cast<size_t>(count - 1)][0] =
            Value(v.text("venctipo") + " " + v.date("docufchvto").dmy2() + " " + formatField(monto, 12, 2));
      fchs += " - " + v.date("docufchvto").dmy2();
      // A document of total 0 has no shares: each counts 0.
      const Decimal share = total.isZero() ? Decimal(0) : monto / total;
      pors += " - " + trimBlanks(formatField(share, 2, 0));
    }
    set("_vult", Value(count));
    set("_strvenfch", Value(fchs));
    set("_strvenpor", Value(pors));
  }

  // Each row holds a VAT code, its rate, the taxable base and the tax. The first two come from the
  // table of rates below, the base from the header or lineVatBase, and the tax from footFigures.
  auto& ivas = arr("_ivas");
  for (auto& row : ivas) std::fill(row.begin(), row.end(), Value(Decimal(0)));
  common::DecimalGrid table(3, 2);
  table.fill(Decimal(0));
  common::PCargar(table, fecha);
  for (int r = 1; r <= 3; ++r) {
    ivas[static_cast<size_t>(r - 1)][0] = Value(table(r, 1));
    ivas[static_cast<size_t>(r - 1)][1] = Value(table(r, 2));
  }
  // For these types the goods amount of the header goes whole into the row of the header's VAT
  // code.
  if (t4 == "NCRF" || startsWith(tip, "DC")) {
    for (auto& row : ivas)
      if (row[0].number() == h.num("docucodiva")) {
        row[2] = Value(h.num("documerca"));
        break;
      }
  }

  std::string words;
  xLetter(h.num("docutotal"), words);
  std::vector<std::string> lines(3, std::string(60, ' '));
  applyWordWrap(words, 60, lines);
  auto& letra = arr("_letra");
  letra.clear();
  for (const std::string& l : lines) letra.push_back({Value(l)});
}

// Decides whether this is an export document and, if so, loads its folder and expense products.
// True means printing can go on, also for a document that is no export; false comes only from a
// load the user gave up on.
bool TemplateData::exportFolder() {
  const std::string tip = text("_tip");
  const DataSet& h = data("docume");
  const bool cexp = (startsWith(tip, "FC") || startsWith(tip, "NC")) && startsWith(h.text("carptipo"), "CE");
  set("_cexp", Value(cexp));
  if (!cexp) return true;
  const std::string carpTipo = h.text("carptipo");
  const long long carpNro = h.num("carpnro").toInteger();
  if (!load("folder", kFolder, {carpTipo, carpNro},
            "Hubo un error al traer la información de la carpeta, ¿desea reintentar?"))
    return false;
  int count = 0;
  // `gce_` is what expenseLine searches; `_gce` below is a copy of its first two columns for the
  // expressions.
  PgetGtoP(carpTipo, static_cast<int>(carpNro), gce_, count);
  set("_topegce", Value(count));
  auto& gce = arr("_gce");
  gce.clear();
  for (int r = 1; r <= count; ++r) gce.push_back({gce_.get(r, 1), gce_.get(r, 2)});
  return true;
}

// Tells whether the current row of `doculi` is an expense, by finding its product in the list
// exportFolder loaded. The answer depends on the cursor, so loops that call this move `at` and do
// not just index the rows.
bool TemplateData::expenseLine() const {
  if (!flag("_cexp")) return false;
  const Value prod = sets_.at("doculi").get("cod_prod");
  const int top = static_cast<int>(num("_topegce").toInteger());
  for (int r = 1; r <= top; ++r) {
    const Value& c = gce_.get(r, 1);
    if (c.isNumber() && prod.isNumber() && c.number() == prod.number()) return true;
  }
  return false;
}

// Rebuilds `doculi` with one more column, `sinon`, and joins equal lines when `_agrupar` is set.
// It is meant for a freshly loaded set: a second run would append the column again.
void TemplateData::procesarLineas() {
  DataSet& lines = data("doculi");
  DataSet out;
  out.names = lines.names;
  out.names.push_back("sinon");
  out.kinds = lines.kinds + "C";
  const bool merging = flag("_agrupar");
  const int sinonCol = static_cast<int>(out.names.size()) - 1;
  const std::vector<std::string> same{"docubonili", "docudescli", "por_iva", "precio", "prprflag"};
  const int precio2 = lines.column("precio2");
  for (lines.at = 0; lines.onRow(); ++lines.at) {
    std::vector<Value> row = lines.rows[static_cast<size_t>(lines.at)];
    // Expense lines are never joined and always go under the product's own description.
    const bool expense = expenseLine();
    const std::string key = merging && !expense ? prodSinon() : lines.text("des_prod");
    if (merging && !expense) {
      const std::string k30 = key.substr(0, 30);
      bool merged = false;
      for (size_t r = 0; r < out.rows.size() && !merged; ++r) {
        // Moving the cursor of `out` makes its text(), get() and num() read the candidate row.
        out.at = static_cast<int>(r);
        bool equal = out.text("sinon").substr(0, 30) == rtrimBlanks(k30);
        for (const std::string& c : same) equal = equal && out.get(c) == lines.get(c);
        const Value& p2a = out.rows[r][static_cast<size_t>(precio2)];
        const Value& p2b = row[static_cast<size_t>(precio2)];
        // The raw values are compared because get() would turn a null into 0. A null second price
        // on either side does not keep two lines apart.
        equal = equal && (p2a.isNull() || p2b.isNull() || p2a == p2b);
        if (!equal) continue;
        // Quantities and amounts add up while the rest stays as in the first line: 3 units and 2
        // units of the same product at the same price become one line of 5.
        for (const char* c : {"docucantid", "docucantbl", "docubrutol", "docunetoli"}) {
          const int col = lines.column(c);
          out.rows[r][static_cast<size_t>(col)] = Value(out.num(c) + lines.num(c));
        }
        merged = true;
      }
      if (merged) continue;
    }
    // The extra cell has to be the last of the row, matching the name and the kind appended to
    // `out` above.
    row.emplace_back(std::string(rtrimBlanks(key.substr(0, 30))));
    out.rows.push_back(std::move(row));
  }
  (void)sinonCol;
  out.at = 0;
  lines = std::move(out);
}

// Works out the current line and adds it to the running totals, so it must run exactly once per
// line. The result tells the caller whether to treat the line as an expense.
bool TemplateData::lineFigures() {
  const DataSet& l = data("doculi");
  const bool cexp = flag("_cexp");
  bool gasto = expenseLine();
  if (gasto) {
    const int top = static_cast<int>(num("_topeg").toInteger()) + 1;
    set("_topeg", Value(top));
    // Expense lines beyond the room of `_gastos` are counted only.
    if (top <= kExpenseRows)
      arr("_gastos")[static_cast<size_t>(top - 1)] = {Value(l.text("des_prod")), Value(l.num("docunetoli"))};
  }
  Decimal precio = l.num("precio");
  // With `_cif` the second price takes the place of the first and expense lines are worth 0.
  if (cexp && flag("_cif")) precio = gasto ? Decimal(0) : l.num("precio2");
  const Decimal d = l.num("docudescli"), b = l.num("docubonili"), cant = l.num("docucantid");
  // The two discounts apply one after the other, not as a sum: 10 and 5 give 0.15 - 0.005 = 0.145,
  // the same as 1 - 0.90 * 0.95. Two units at 100 are then 171.00 net.
  const Decimal rate = (d + b) / 100 - d * b / 10000;
  set("_gasto", Value(gasto));
  set("_precio", Value(precio));
  const Decimal neto = (precio * cant * (Decimal(1) - rate)).round(2);
  set("_neto", Value(neto));

  // Splits the line's adjustment into discount and surcharge, of which at least one is 0. A rate
  // of -0.10 on 100 makes -10, recorded as a surcharge of 10.
  auto split = [&](const Decimal& gross, const char* dto, const char* rec, const char* totDto, const char* totRec) {
    Decimal dtoi = gross * rate, reci = 0;
    if (dtoi < 0) {
      reci = -dtoi;  // a surcharge
      dtoi = 0;
    }
    set(dto, Value(dtoi));
    set(rec, Value(reci));
    set(totDto, Value(num(totDto) + dtoi));
    set(totRec, Value(num(totRec) + reci));
  };
  // Uses the first price even with `_cif`, so this gross amount may differ from the one behind
  // `_neto`.
  const Decimal prccnti = l.num("precio") * cant;
  set("_prccnti", Value(prccnti));
  split(prccnti, "_dtoi", "_reci", "_totdto", "_totrec");
  set("_totprccnt", Value(num("_totprccnt") + prccnti));
  const Decimal inc = prccnti * (Decimal(1) + l.num("por_iva") / 100);
  set("_prccntiinc", Value(inc));
  split(inc, "_dtoiinc", "_reciinc", "_totdtoinc", "_totrecinc");

  set("_ivapcti", Value(l.num("por_iva")));
  set("_dtopcti", Value(b));
  // Keeps the percentage the lines share: -2 means no line yet and -1 that they differ. Lines of
  // 5, 5 and 10 take it from -2 to 5, leave it at 5, then set -1, which no later line changes.
  auto follow = [&](const char* total, const Decimal& line) {
    const Decimal now = num(total);
    if (now == -2) set(total, Value(line));
    else if (now != -1 && now != line) set(total, Value(-1));
  };
  follow("_dtopct", b);
  follow("_ivapct", l.num("por_iva"));
  if (!gasto) {
    set("_totcant", Value(num("_totcant") + cant));
    set("_totbrut", Value(num("_totbrut") + l.num("docubrutol")));
    set("_fob", Value(num("_fob") + l.num("docunetoli")));
  }
  set("_totneto", Value(num("_totneto") + neto));
  // Cleared only after the sums above, so the line is handed back as an ordinary one although
  // `_totcant`, `_totbrut` and `_fob` left it out.
  if (cexp && flag("_impgastos") && !flag("_cif")) gasto = false;
  set("_gasto", Value(gasto));
  return gasto;
}

// Adds the line's net amount to the first row with its rate. Unfilled rows have rate 0, so an
// untaxed line can land in one of them; a rate found in no row is added nowhere.
void TemplateData::lineVatBase() {
  const DataSet& l = data("doculi");
  for (auto& row : arr("_ivas"))
    if (row[1].number() == l.num("por_iva")) {
      row[2] = Value(row[2].number() + l.num("docunetoli"));
      return;
    }
}

// Applies the document's two discounts to the bases and computes the tax. With 10 and 5 the factor
// is 0.855, so a base of 1000 becomes 855.00 and at 22% gives 188.10. The base is overwritten, so
// this runs once, after the last line; a second call would discount it again.
void TemplateData::footFigures() {
  const DataSet& h = data("docume");
  const Decimal g1 = h.num("docudto1"), g2 = h.num("docudto2");
  const Decimal factor = Decimal(1) - (g1 + g2) / 100 + g1 * g2 / 10000;
  set("_factor", Value(factor));
  for (auto& row : arr("_ivas")) {
    const Decimal base = (row[2].number() * factor).round(2);
    row[2] = Value(base);
    row[3] = Value((base * row[1].number() / 100).round(2));
  }
}

// An expression that fails gives nullopt, which differs from one that prints as "". Exceptions
// other than ExprError pass through to the caller.
std::optional<std::string> TemplateData::evaluate(const std::string& codeBlock) {
  try {
    return exprPrint(evaluateExpr(codeBlock, *this));
  } catch (const ExprError&) {
    return std::nullopt;
  }
}

// Variables and arrays outlive this; only the sets go, and references obtained to them are no
// longer valid. Erasing a name that was never loaded does nothing.
void TemplateData::ClosTbls() {
  for (const char* s : {"docume", "vencim", "entreg", "doculi", "lint", "deudor", "moneda", "depart", "locali",
                        "produc", "empres", "prefve", "vias", "vdtipo", "sped", "sucu", "naxdef", "folder", "sinon",
                        "subfam", "medida", "paises", "perfil"})
    sets_.erase(s);
}

std::optional<Value> TemplateData::variable(const std::string& name) const {
  auto it = vars_.find(name);
  if (it == vars_.end()) return std::nullopt;
  return it->second;
}

// Indexes count from 1, and a single one reads the first column, so `_letra` with index 2 is its
// second line. An index out of range gives nullopt, not a blank.
std::optional<Value> TemplateData::element(const std::string& name, const std::vector<int>& index) const {
  auto it = arrays_.find(name);
  if (it == arrays_.end()) return std::nullopt;
  const int r = index[0], c = index.size() > 1 ? index[1] : 1;
  if (r < 1 || r > static_cast<int>(it->second.size())) return std::nullopt;
  const auto& row = it->second[static_cast<size_t>(r - 1)];
  if (c < 1 || c > static_cast<int>(row.size())) return std::nullopt;
  const Value& v = row[static_cast<size_t>(c - 1)];
  if (v.isFalse() && name == "_gastos") return std::nullopt;  // a row not filled yet holds nothing
  return v;
}

// Nullopt is for an unknown set or column. A null cell, or a set with no current row, still
// answers with the empty value of its kind.
std::optional<Value> TemplateData::column(const std::string& set, const std::string& col) const {
  auto it = sets_.find(set);
  if (it == sets_.end()) return std::nullopt;
  const int c = it->second.column(col);
  if (c < 0) return std::nullopt;
  return it->second.get(c);
}

std::optional<Value> TemplateData::call(const std::string& name, const std::vector<Value>& args) {
  // Functions that take one argument go through this check, including those below that ignore its
  // value and return blanks of a fixed width.
  auto one = [&]() -> const Value& {
    if (args.size() != 1) throw ExprError("cantidad de argumentos de " + name);
    return args[0];
  };
  if (name == "prodsinon") return Value(prodSinon());
  if (name == "docudes") {
    if (!one().isText()) throw ExprError("se esperaba un texto");
    return Value(docudes(args[0].text()));
  }
  if (name == "locali") return Value(locali(one()));
  if (name == "departa") return Value(departa(one()));
  if (name == "gettotcant") return Value(getTotCant());
  if (name == "getplazdesc" || name == "getpais") return (void)one(), Value(std::string(30, ' '));
  if (name == "medides") return (void)one(), Value(std::string(10, ' '));
  // Tells the evaluator that the name is none of the functions known here.
  return std::nullopt;
}

// The client's own name for the product on the current line, or the product's description when
// that is missing or blank.
std::string TemplateData::prodSinon() const {
  auto it = sets_.find("doculi");
  if (it == sets_.end()) return "";
  const std::string sinon = it->second.text("prodsinon");
  return trimBlanks(sinon).empty() ? it->second.text("des_prod") : sinon;
}

// Answers from the type row joined to the header, so a type whose first four letters are not this
// document's gets 20 blanks.
std::string TemplateData::docudes(const std::string& docuTip) const {
  const DataSet& h = sets_.at("docume");
  const std::string k = docuTip.substr(0, 4);
  const std::string t = h.text("vditip");
  return !t.empty() && t.rfind(k, 0) == 0 ? fit(h.text("vdtides"), 20) : std::string(20, ' ');
}

// No table is queried: the code is compared with the company's town and then the client's, and any
// other gives 30 blanks. onRow() is tested because off the rows `cod_loc` reads as 0 and would
// match code 0.
std::string TemplateData::locali(const Value& code) const {
  if (!code.isNumber()) return std::string(30, ' ');
  const DataSet& e = sets_.at("empres");
  const DataSet& h = sets_.at("docume");
  if (e.onRow() && e.num("cod_loc") == code.number()) return fit(e.text("des_loc"), 30);
  if (h.onRow() && h.num("cod_loc") == code.number()) return fit(h.text("des_loc"), 30);
  return std::string(30, ' ');
}

std::string TemplateData::departa(const Value& code) const {
  if (!code.isNumber()) return std::string(30, ' ');
  const DataSet& e = sets_.at("empres");
  const DataSet& h = sets_.at("docume");
  if (e.onRow() && e.num("cod_dep") == code.number()) return fit(e.text("des_dep"), 30);
  if (h.onRow() && h.num("cod_dep") == code.number()) return fit(h.text("des_dep"), 30);
  return std::string(30, ' ');
}

// Can be called from an expression while the lines are being printed, so the cursor is put back
// afterwards. If it stood past the last row, it returns to the first.
Decimal TemplateData::getTotCant() {
  DataSet& l = data("doculi");
  const int was = l.at;
  Decimal total = 0;
  for (l.at = 0; l.onRow(); ++l.at)
    if (!expenseLine()) total += l.num("docucantid");
  l.at = was < static_cast<int>(l.rows.size()) ? was : 0;
  return total;
}

}  // namespace nax::printing
