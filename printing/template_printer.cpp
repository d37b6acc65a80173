// The template walk. The template's bytes pass unchanged; the texts this
// file adds are written in code page 850 ("\xa0" is á, "\xa1" í), and every
// row, border and empty line ends with CR LF.
#include "printing/template_printer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "kernel/basics.h"
#include "kernel/text.h"
#include "printing/template_data.h"
#include "printing/template_lines.h"

namespace nax::printing {
namespace {

namespace fs = std::filesystem;

// Builds the printed document as one string of printer bytes. `xinterprBuild` opens the data,
// loads and checks the template, then walks its lines from the one after "[cabezal]", setting
// variables in `TemplateData` and appending output to a `Walk`. The lines section is expanded
// once, by `itemBlock` or `paymentBlock`, and padded to the page's height. The finished page is
// doubled if the template asks for it and repeated for the copies, with their names put where the
// placeholder stands. Variables and row cursors live in the shared `TemplateData`, so one template
// line can change what later ones give.
const std::string kCrLf = "\r\n";
// Marks where a copy's name goes. The names are fitted to the same 20 bytes, so replacing it moves
// nothing else on the page.
const std::string kPlaceholder(20, '#');
constexpr char kBar = '\xb3';

bool startsWith(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }

// Pads with blanks or cuts, so the result is exactly `n` bytes. In a single-byte code page that is
// also `n` columns.
std::string fit(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

std::string rule(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), '\xc4'); }

// A number right-aligned in its width with its decimals; asterisks when it
// does not fit.
std::string numField(const Decimal& n, int width, int places) {
  // Rounds before measuring, so the width test sees the text as printed, sign and decimal point
  // included.
  const std::string t = n.round(places).str(places);
  if (static_cast<int>(t.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - t.size(), ' ') + t;
}

std::string dateField(const Date& d) { return d.empty() ? std::string("  /  /  ") : d.dmy2(); }

// The template file: a name without a folder lies in the working folder,
// found whatever its letter case.
std::optional<fs::path> findTemplate(const std::string& name) {
  const fs::path p(name);
  std::error_code ec;
  // An exact name wins over one that differs in letter case; the folder is searched only when this
  // fails.
  if (fs::is_regular_file(p, ec)) return p;
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::current_path(ec);
  const std::string wanted = toLower(p.filename().string());
  // The error-code forms make a missing or unreadable folder end the search with no result instead
  // of an exception.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (toLower(it->path().filename().string()) == wanted && it->is_regular_file(ec)) return it->path();
  return std::nullopt;
}

// Holds the output, the frame width and the dictionary that `decod` consults. The callbacks in
// `ctx_` capture `this`, so a `Walk` must stay where it was built: a copy's callbacks would still
// read the first object's fields. `d_` is a reference and must outlive it.
class Walk {
 public:
  Walk(TemplateData& d, bool blank, bool hide) : d_(d), blank_(blank) {
    ctx_.blankPaper = blank;
    ctx_.hide = hide;
    const DataSet& dict = d_.data("naxdef");
    const int codigo = dict.column("codigo"), code = dict.column("code_block"), largo = dict.column("largo"),
              hideCol = dict.column("may_hide");
    auto cell = [&](const std::vector<Value>& r, int c) { return r[static_cast<size_t>(c)]; };
    for (const auto& r : dict.rows) {
      Entry e;
      const Value n = cell(r, largo), h = cell(r, hideCol), c = cell(r, code), k = cell(r, codigo);
      // A width that is not a number becomes 0, so such a field takes no columns when it is
      // hidden, blank or failed.
      e.field.largo = n.isNumber() ? static_cast<int>(n.number().toInteger()) : 0;
      e.field.mayHide = h.isText() && h.text() == "T";
      e.codeBlock = c.isText() ? c.text() : std::string();
      // Rows without a numeric code are left out, and of two rows with the same code the later one
      // stays.
      if (k.isNumber()) fields_[static_cast<int>(k.number().toInteger())] = e;
    }
    ctx_.field = [this](int fieldCode) -> std::optional<TemplateField> {
      auto it = fields_.find(fieldCode);
      if (it == fields_.end()) return std::nullopt;
      return it->second.field;
    };
    // `at` finds its entry because `decod` evaluates a code only after `ctx_.field` has returned a
    // row for it.
    ctx_.evaluate = [this](int fieldCode) -> FieldValue { return d_.evaluate(fields_.at(fieldCode).codeBlock); };
  }

  std::string decoded(const std::string& v) { return decod(v, ctx_); }
  bool blank() const { return blank_; }

  // A row of the lines block: framed to the frame width on blank paper.
  void row(const std::string& text) {
    // The two bars take 2 columns of the frame: with a width of 80 the text is padded or cut to
    // 78. On the pre-printed form the text goes out at its own length.
    if (blank_) out += kBar + fit(text, static_cast<size_t>(std::max(width_ - 2, 0))) + kBar + kCrLf;
    else out += text + kCrLf;
  }
  // A row of the payment layout: 7 blanks in the frame, 8 on the form.
  void paymentRow(const std::string& text) {
    // The frame width is kept here too: for 80 columns, a bar, 77 bytes of indented text, a blank
    // and a bar.
    if (blank_) out += kBar + fit(std::string(7, ' ') + text, static_cast<size_t>(std::max(width_ - 3, 0))) + " " + kBar + kCrLf;
    else out += std::string(8, ' ') + text + kCrLf;
  }
  void filler() { out += fillerRow_ + kCrLf; }

  void frame(const std::string& v) {
    // The frame is as wide as the text of the "T=" line, leading blanks included. Later rows,
    // fillers and the bottom border use this width, so the line has to come before them in the
    // template; until then 78 applies.
    width_ = static_cast<int>(v.size());
    d_.set("fin", Value(width_));
    if (blank_) {
      fillerRow_ = kBar + std::string(static_cast<size_t>(std::max(width_ - 2, 0)), ' ') + kBar;
      out += '\xda' + rule(width_ - 2) + '\xbf' + kCrLf;
      out += kBar + fit(v.substr(0, static_cast<size_t>(std::max(width_ - 2, 0))), static_cast<size_t>(std::max(width_ - 2, 0))) + kBar + kCrLf;
      out += '\xc3' + rule(width_ - 2) + '\xb4' + kCrLf;
    } else {
      fillerRow_.clear();
      // Three line ends stand for the three rows of the drawn frame, so both papers advance
      // equally. `bottom` does the same with its single row.
      out += kCrLf + kCrLf + kCrLf;
    }
  }
  void bottom() {
    if (blank_) out += '\xc0' + rule(width_ - 2) + '\xd9' + kCrLf;
    else out += kCrLf;
  }

  std::string out;
  int width_ = 78;
  std::string fillerRow_;

 private:
  struct Entry {
    TemplateField field;
    std::string codeBlock;
  };
  TemplateData& d_;
  bool blank_;
  DecodContext ctx_;
  std::map<int, Entry> fields_;
};

bool paymentKind(const std::string& t4) {
  return startsWith(t4, "D") || startsWith(t4, "SE") || t4 == "PAGO" || t4 == "NCRF" || t4 == "CCDO" || t4 == "OCOB";
}

bool printLine(const std::string& key) { return !key.empty() && key[0] >= '0' && key[0] <= '9'; }

// Replays the template lines from `from` up to, but not including, `to` for the rows of "doculi".
// Line numbers count from 1, hence the `k - 1`. `rows` counts what was printed, for the caller to
// pad.
void itemBlock(TemplateData& d, Walk& w, const std::vector<std::string>& lines, int from, int to, int& rows) {
  DataSet& l = d.data("doculi");
  // The loop moves the data set's own cursor, so the calls on `d` run with this row as the current
  // one. It stops once the output passes the bound, and the caller then refuses the whole print.
  for (l.at = 0; l.onRow() && w.out.size() <= kTemplateMaxOutput; ++l.at) {
    // Called before the flag is tested, so it also runs for rows whose template lines are not
    // printed.
    const bool apart = d.lineFigures();
    const std::string flag = l.text("prprflag");
    if (flag != "B" && flag != "C" && !apart) {
      for (int k = from; k < to; ++k) {
        const std::string& line = lines[static_cast<size_t>(k - 1)];
        const std::string key = item(line);
        if (startsWith(key, "prncmd")) {
          w.out += prncmd(value(line));
        } else if (printLine(key)) {
          // Set before the line is decoded, so `xlin` holds the number of rows already printed: 0
          // for the first.
          d.set("xlin", Value(rows));
          w.row(w.decoded(value(line)));
          ++rows;
        }
      }
    }
    const Decimal nroLin = l.num("docunrolin");
    // The extra texts of a line are matched by its number and cut or padded to 40 characters. They
    // are outside the flag test, so a row whose template lines are skipped still prints its texts.
    for (const auto& t : d.data("lint").rows) {
      if (!(t[0].isNumber() && t[0].number() == nroLin)) continue;
      const std::string texto = fit(t[2].isText() ? t[2].text() : std::string(), 40);
      // The bar and 19 blanks put the text in the same column as the 20 blanks on the form.
      if (w.blank()) w.row(std::string(19, ' ') + texto);
      else w.out += std::string(20, ' ') + texto + kCrLf;
      ++rows;
    }
    d.lineVatBase();
  }
}

// Prints the fixed layout used for payment documents in place of the template's own print lines:
// the amount in words and the comment, then the due dates the document affects.
void paymentBlock(TemplateData& d, Walk& w, int height, int& rows) {
  const std::string tip = d.text("_tip");
  const std::string t4 = tip.substr(0, 4);
  const DataSet& h = d.data("docume");
  const std::string prefix = t4 == "PAGO" || startsWith(t4, "SE") ? "Recibimos la Suma de " : "Son ";
  d.set("_prefix", Value(prefix));
  d.set("_nom_moneda", Value(h.text("nom_moneda")));
  w.filler();
  auto& letra = d.arr("_letra");
  // A missing or non-text entry gives an empty string, so the three rows below are printed
  // whatever the array holds.
  auto letraText = [&](size_t i) { return i < letra.size() && letra[i][0].isText() ? letra[i][0].text() : std::string(); };
  w.paymentRow(prefix + h.text("nom_moneda"));
  for (size_t i = 0; i < 3; ++i) w.paymentRow(letraText(i));
  w.paymentRow(h.text("docucoment"));
  // One filler, the currency row, three rows of words and the comment make 6.
  rows = 6;
  if (d.flag("_novencim") || startsWith(t4, "DC")) return;
  DataSet& v = d.data("vencim");
  const DataSet& folders = d.data("carpti");
  const long long nro = d.num("_nro").toInteger();
  // The bound is `<=` so that the notice gets its turn. With a height of 10, rows 7 to 10 take
  // four due dates, and a fifth is replaced by the notice, which makes 11 rows.
  for (v.at = 0; v.onRow() && rows <= height; ++v.at) {
    // Stops at the first row of another document; rows after it are not looked at, so this
    // document's rows must come first and together.
    if (v.text("docuasotip") != std::string(rtrimBlanks(tip)) || v.num("docuasonro") != Decimal(nro)) break;
    if (rows == height) {
      w.paymentRow("Hay m\xa0s Vencimientos Afectados por este Comprobante");
      ++rows;
      break;
    }
    std::string folderName;
    for (const auto& f : folders.rows)
      if (f[0].isText() && f[0].text() == v.text("carptipo")) folderName = f[1].isText() ? f[1].text() : "";
    const std::string text = fit(v.text("docutip"), 7) + numField(v.num("docunro"), 7, 0) + " " +
                             dateField(v.date("docufchemi")) + " " + fit(v.text("venctipo"), 3) +
                             numField(v.num("vencorden"), 13, 2) + " " + dateField(v.date("docufchvto")) + " " +
                             fit(folderName, 17) + " " + numField(v.num("carpnro"), 9, 0);
    // The amount in words is already printed, so its first slot can be overwritten; after the loop
    // it holds the last row listed.
    if (!letra.empty()) letra[0][0] = Value(text);
    w.paymentRow(text);
    ++rows;
  }
}

// Adds the delivery and payment details after an order's page. Two preferences switch the sections
// independently, and the signature line above them is written in either case.
void orderAppendix(TemplateData& d, Walk& w) {
  const std::string authorised = "Autorizado  por                                  Revisado por";
  const DataSet& prefs = d.data("prefve");
  const DataSet& h = d.data("docume");
  const std::string tip = d.text("_tip");
  const std::string header = "     Pedido " + fit(tip, 7) + numField(d.num("_nro"), 7, 0);
  d.set("_nom_moneda", Value(h.text("nom_moneda")));
  auto blankLines = [&](int n) {
    for (int i = 0; i < n; ++i) w.out += kCrLf;
  };
  auto bar = [&](const std::string& t) { w.out += kBar + t + kBar + kCrLf; };
  const auto& days = templateDayNames();
  auto dayName = [&](const Date& dt) { return dt.empty() ? std::string(9, ' ') : days[static_cast<size_t>(dt.dayOfWeek() - 1) % 7]; };
  blankLines(3);
  w.out += authorised + kCrLf;
  if (prefs.text("prefentreg") == "S") {
    w.out += header + "   Detalle de Entregas" + kCrLf;
    w.out += '\xda' + rule(77) + '\xbf' + kCrLf;
    bar("   Fecha           L\xa1n Producto Referencia     Entregar  Remitido  Facturado ");
    w.out += '\xc3' + rule(77) + '\xb4' + kCrLf;
    const DataSet& lines = d.data("doculi");
    for (const auto& r : d.data("entreg").rows) {
      const Decimal nroLin = r[0].isNumber() ? r[0].number() : Decimal(0);
      std::string prod;
      const int linCol = lines.column("docunrolin"), prodCol = lines.column("cod_prod");
      // Looks up the delivery's product through its line number. With no match the column is
      // filled with 13 blanks, so the columns after it do not shift.
      for (const auto& l : lines.rows)
        if (l[static_cast<size_t>(linCol)].isNumber() && l[static_cast<size_t>(linCol)].number() == nroLin)
          prod = l[static_cast<size_t>(prodCol)].isNumber() ? numField(l[static_cast<size_t>(prodCol)].number(), 13, 0) : std::string(13, ' ');
      if (prod.empty()) prod = std::string(13, ' ');
      const Date fecha = r[1].isDate() ? r[1].date() : Date();
      auto n = [&](size_t c) { return r[c].isNumber() ? r[c].number() : Decimal(0); };
      bar(" " + dayName(fecha) + " " + dateField(fecha) + " " + numField(nroLin, 2, 0) + " " + prod + " " +
          fit(r[2].isText() ? r[2].text() : "", 7) + " " + numField(n(3), 7, 0) + " " + numField(n(4), 9, 3) + " " +
          numField(n(5), 9, 2) + " " + numField(n(6), 9, 3) + "    ");
    }
    w.out += '\xc0' + rule(77) + '\xd9' + kCrLf;
    blankLines(4);
    w.out += authorised + kCrLf;
    blankLines(3);
  }
  if (prefs.text("prefvencim") == "S") {
    w.out += header + "    Detalle de Pagos  (" + h.text("nom_moneda") + ")" + kCrLf;
    w.out += '\xda' + rule(70) + '\xbf' + kCrLf;
    bar("        Fecha            Referencia      A Pagar        Pagado        ");
    w.out += '\xc3' + rule(70) + '\xb4' + kCrLf;
    for (const auto& r : d.data("vencim").rows) {
      // A copy narrowed to this one row gives access to its columns by name without moving the
      // cursor of the shared "vencim" set.
      DataSet one = d.data("vencim");
      one.rows = {r};
      one.at = 0;
      bar("  " + dayName(one.date("docufchvto")) + "  " + dateField(one.date("docufchvto")) + "    " +
          fit(one.text("docuasotip"), 7) + " " + numField(one.num("docuasonro"), 7, 0) + "    " +
          numField(one.num("documonto"), 9, 2) + "    " + numField(one.num("docupagado"), 11, 2) + "    ");
    }
    w.out += '\xc0' + rule(70) + '\xd9' + kCrLf;
    blankLines(4);
    w.out += authorised + kCrLf;
  }
}

// Splits at LF and drops a CR before it. Empty lines in the middle are kept, so positions match
// the template's line numbers, while a final line end adds no empty line: "a\r\n\r\nb\r\n" gives
// "a", "" and "b".
std::vector<std::string> splitLines(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = s.find('\n', start);
    std::string line = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (end == std::string::npos) {
      if (!line.empty()) out.push_back(line);
      return out;
    }
    out.push_back(line);
    start = end + 1;
  }
}

}  // namespace

// Runs in a fixed order: tables, figures, template checks, walk, copies. The template is chosen
// only after the data is read, because an export folder can name its own. `run.bytes` is filled at
// the very end, so an early return leaves it empty.
TemplateRun xinterprBuild(const std::string& tip, int nro, int ctrl, const std::string& fmtIn,
                          const std::string& emula) {
  TemplateRun run;
  const PrintMode mode = printMode(ctrl);
  TemplateData d(tip, nro, ctrl, fmtIn, emula);
  const std::string t4 = tip.substr(0, 4);
  const bool hide = deliveryType(tip) || mode.alwaysHide;
  const bool blank = mode.blankPaper;
  d.set("_hide", Value(hide));
  d.set("_fanfold", Value(std::string(blank ? "B" : "P")));
  d.set("_parte", Value(std::string("Cab")));
  if (!d.OpnTbls()) {
    run.result = -1;
    return run;
  }
  const DataSet& prefs = d.data("prefve");
  int height = static_cast<int>(prefs.num("prefcantma").toInteger());
  d.set("_maxlin", Value(height));
  std::vector<std::string> copies;
  if (mode.copiesFromVias) {
    // Takes the rows whose first column is zero, nine at most, in the order they were read.
    for (const auto& r : d.data("vias").rows)
      if (r[0].isNumber() && r[0].number().isZero() && copies.size() < 9)
        copies.push_back(fit(r[2].isText() ? r[2].text() : "", 20));
  } else {
    copies.push_back(fit(prefs.text("prefviauni").substr(0, 20), 20));
  }
  d.set("_totvia", Value(static_cast<long long>(copies.size())));
  for (size_t i = 0; i < copies.size(); ++i) d.arr("_avias")[i][0] = Value(copies[i]);
  d.set("_cli", Value(d.data("docume").num("nro_deudor")));

  d.documentFigures();
  if (!d.exportFolder()) {
    run.result = -1;
    return run;
  }
  std::string fmt = fmtIn;
  // The folder's own template replaces the requested one only if its file is found; otherwise the
  // requested name stays.
  if (d.flag("_cexp")) {
    const std::string own = trimBlanks(d.data("folder").text("carpfmt"));
    if (!own.empty())
      if (std::optional<fs::path> p = findTemplate(own + ".FMT")) fmt = p->string();
  }

  std::vector<std::string> lines;
  {
    const std::optional<fs::path> path = findTemplate(fmt);
    std::ifstream in;
    if (path) in.open(*path, std::ios::binary);
    if (!path || !in) {
      msgnw("No se encontró archivo de formato");
      d.ClosTbls();
      return run;
    }
    // Read no more than the bound allows, whatever the file says it holds.
    std::string whole(kTemplateMaxBytes + 1, '\0');
    in.read(whole.data(), static_cast<std::streamsize>(whole.size()));
    whole.resize(static_cast<size_t>(in.gcount()));
    // The buffer has room for one byte beyond the bound, which tells a file of exactly 1048576
    // bytes, accepted, from a longer one, refused.
    if (whole.size() > kTemplateMaxBytes) {
      msgnw("El archivo de formato pasa de " + std::to_string(kTemplateMaxBytes >> 20) + " MB");
      d.ClosTbls();
      return run;
    }
    if (whole.empty()) {
      msgnw("El archivo est\xc3\xa1\xc2\xa0vac\xc3\xado");
      d.ClosTbls();
      return run;
    }
    lines = splitLines(whole);
  }
  const int last = std::min<int>(kTemplateLines, static_cast<int>(lines.size()));
  // Checks the width of the lines that take part, so a long line after number 99 does not refuse
  // the template.
  for (int i = 1; i <= last; ++i)
    if (lines[static_cast<size_t>(i - 1)].size() > kTemplateMaxWidth) {
      msgnw("La l\xc3\xadnea " + std::to_string(i) + " del formato pasa de " + std::to_string(kTemplateMaxWidth) +
            " caracteres");
      d.ClosTbls();
      return run;
    }
  int cabezal = 0;
  // Line numbers start at 1, which leaves 0 to mean that the heading was not found.
  for (int i = 1; i <= static_cast<int>(lines.size()) && !cabezal; ++i)
    if (toLower(lines[static_cast<size_t>(i - 1)]).find("[cabezal]") != std::string::npos) cabezal = i;
  if (!cabezal) {
    msgnw("No se encontr\xc3\xb3 cabezal");
    d.ClosTbls();
    return run;
  }

  Walk w(d, blank, hide);
  // Whether the print passed its bound: checked as it grows, so that what
  // is held never goes far past it.
  const auto tooLarge = [&](size_t bytes) {
    if (bytes <= kTemplateMaxOutput) return false;
    msgnw("La impresi\xc3\xb3n pasa de " + std::to_string(kTemplateMaxOutput >> 20) +
          " MB: revise el formato (T= y L=)");
    d.ClosTbls();
    return true;
  };
  bool inLines = false, blockDone = false;
  for (int i = cabezal + 1; i <= last;) {
    if (tooLarge(w.out.size())) return run;
    const std::string& line = lines[static_cast<size_t>(i - 1)];
    const std::string key = item(line);
    // Keys are compared by their beginning, so the order of the tests matters: "lineas" has to be
    // tried before the bare "l", or it would be taken for the height.
    if (startsWith(key, "end")) break;
    if (startsWith(key, "prncmd")) {
      w.out += prncmd(value(line));
    } else if (startsWith(key, "imprimir_cif")) {
      d.set("_cif", Value(true));
    } else if (startsWith(key, "imprimir_gastos")) {
      d.set("_impgastos", Value(true));
    } else if (startsWith(key, "agrupar")) {
      d.set("_agrupar", Value(true));
    } else if (startsWith(key, "lineas") || startsWith(key, "l\xa1neas")) {
      inLines = true;
      d.set("_parte", Value(std::string("Lin")));
      // Reads flags set by earlier template lines, so "agrupar" has an effect here only when it
      // comes before "lineas".
      if (d.flag("_cexp") || d.flag("_agrupar")) d.procesarLineas();
    } else if (startsWith(key, "doble") || startsWith(key, "double")) {
      d.set("_double", Value(true));
    } else if (startsWith(key, "novencim")) {
      d.set("_novencim", Value(true));
    } else if (startsWith(key, "pie")) {
      inLines = false;
      d.set("_parte", Value(std::string("Pie")));
      w.bottom();
      // The foot's figures are computed before any line of the foot is decoded.
      d.footFigures();
    } else if (startsWith(key, "l")) {
      // Accepts a number above 0 and below 10000 and drops its decimals: "L=12.7" gives 12.
      // Anything else, such as "L=0" or a word, falls back to the preference.
      const std::optional<Decimal> n = Decimal::parse(trimBlanks(value(line)));
      height = n && *n > 0 && *n < 10000 ? static_cast<int>(n->trunc(0).toInteger())
                                         : static_cast<int>(prefs.num("prefcantma").toInteger());
      d.set("_maxlin", Value(height));
    } else if (startsWith(key, "t")) {
      w.frame(value(line));
    } else if (printLine(key)) {
      // The first print line of the section stands for the whole block. `end` is moved to the
      // "pie" or "end" line, or just past the last line, and the walk resumes there, so the lines
      // between are not handled a second time.
      if (inLines && !blockDone) {
        blockDone = true;
        int end = i + 1;
        while (end <= last && !startsWith(item(lines[static_cast<size_t>(end - 1)]), "pie") &&
               !startsWith(item(lines[static_cast<size_t>(end - 1)]), "end"))
          ++end;
        int rows = 0;
        if (paymentKind(t4)) paymentBlock(d, w, height, rows);
        else itemBlock(d, w, lines, i, end, rows);
        // Fills the block up to the height, so that the foot starts at the same row for short
        // documents. A block that is already longer is not cut.
        while (rows < height && w.out.size() <= kTemplateMaxOutput) {
          w.filler();
          ++rows;
        }
        d.set("xlin", Value(rows));
        // Leaves the cursor past the last line. `paymentBlock` does not move it, so it has to be
        // set here for the foot.
        d.data("doculi").at = static_cast<int>(d.data("doculi").rows.size());
        i = end;
        continue;
      }
      // Head and foot lines go out decoded but without side bars; within the section, print lines
      // are the block's business.
      if (!inLines) w.out += w.decoded(value(line)) + kCrLf;
    }
    ++i;
  }
  if (t4 == "PEDI" && blank) orderAppendix(d, w);

  std::string page = w.out;
  const bool doubled = d.flag("_double") && copies.size() > 1;
  // Prints two copies side by side: each row is padded to the widest one, 78 at most, and written
  // twice. With a widest row of 60 the page becomes 120 columns wide.
  if (doubled) {
    std::vector<std::string> rows = splitLines(page);
    size_t half = 0;
    for (const std::string& r : rows) half = std::max(half, r.size());
    half = std::min<size_t>(half, 78);
    page.clear();
    for (const std::string& r : rows) {
      if (page.size() > kTemplateMaxOutput) break;
      page += fit(r, half) + fit(r, half) + kCrLf;
    }
  }
  page += '\f';
  // Tests the size of the whole print before the copies are made. Doubled pages carry two copies,
  // so 3 copies need (3 + 1) / 2 = 2 pages.
  if (tooLarge(page.size() * std::max<size_t>(doubled ? (copies.size() + 1) / 2 : copies.size(), 1))) return run;

  const size_t at = page.find(kPlaceholder);
  if (at == std::string::npos) {
    if (!copies.empty()) msgnw("No se encontró descripción de vía");
    for (size_t c = 0; c < copies.size(); ++c) run.bytes += page;
  } else {
    for (size_t c = 0; c < copies.size();) {
      std::string p = page;
      // `at` stays valid for every copy, since each starts from a fresh `page` and the name is as
      // long as the placeholder.
      p.replace(at, kPlaceholder.size(), copies[c++]);
      if (doubled) {
        const size_t right = p.find(kPlaceholder, at + kPlaceholder.size());
        // The right half takes the next name, or blanks when the number of copies is odd. The
        // increment after it is made in both cases: with 3 copies the second pass starts at the
        // third name.
        if (right != std::string::npos) p.replace(right, kPlaceholder.size(), c < copies.size() ? copies[c] : std::string(20, ' '));
        ++c;
      }
      run.bytes += p;
    }
  }
  d.ClosTbls();
  run.result = mode.result < 0 ? static_cast<int>(copies.size()) : mode.result;
  return run;
}

std::string cp850ToUtf8(std::string_view bytes) {
  // The upper half of code page 850, from byte 128 on.
  static const char16_t kUpper[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
      0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
      0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
      0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
      0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
      0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
      0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
      0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
      0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
      0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      // Below 128 the bytes equal ASCII and pass as they are, apart from the control codes other
      // than CR, LF and form feed.
      if (b >= 0x20 || b == '\r' || b == '\n' || b == '\f') out += ch;
      continue;
    }
    const char16_t u = kUpper[b - 0x80];
    // UTF-8 needs two bytes below 0x800 and three from there on: 0x2502 becomes E2 94 82. The
    // table has no value that would need four.
    if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

}  // namespace nax::printing
