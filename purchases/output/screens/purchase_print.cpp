#include "purchases/output/screens/purchase_print.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "cfe/emission/fiscal_helpers.h"
#include "common/currency.h"
#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "common/small_lookups.h"
#include "common/station_context.h"
#include "kernel/amount_words.h"
#include "kernel/text.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/money/date.h"
#include "platform/print/document.h"
#include "platform/print/units.h"
#include "printing/print_lookups.h"
#include "purchases/output/markup.h"

namespace nax::purchases::output::screens {

namespace {

constexpr int kMaxCopies = 9;
constexpr double kLeft = 40;   // page units from the left edge
constexpr double kRow = 15;    // one line of text
constexpr int kMemoChars = 100;
constexpr int kMemoRows = 10;  // the memo box is 150 units high

const print::Font kValue{"Courier New", 8, false};
const print::Font kLabel{"Courier New", 8, true};
const print::Font kTitle{"Courier New", 11, true};
const print::Font kWords{"Courier New", 7, false};  // 120 characters across the page

// The fonts are of fixed pitch, a character six tenths of the size wide:
// every text has a place of so many characters, and places are counted in
// characters of the 8-point fonts from the left margin. The narrower page,
// A4, holds 111 of them between the margins.
constexpr double pitch(const print::Font& f) { return f.size * 0.6 * 96 / 72; }
constexpr double kChar = 8 * 0.6 * 96 / 72;
constexpr double col(double n) { return kLeft + n * kChar; }
// A line of a font is 1.133 of its size high: a text's place is its line.
constexpr double lineHeight(const print::Font& f) { return f.size * 1.133 * 96 / 72; }
constexpr size_t kAcross = 110;  // a row across the page

std::string rightIn(const std::string& s, size_t w) {
  size_t n = common::charCount(s);
  return n >= w ? s : std::string(w - n, ' ') + s;
}
std::string num(long long v, size_t w) { return rightIn(std::to_string(v), w); }
std::string dec(const Decimal& v, int places, size_t w) { return rightIn(v.round(places).str(places), w); }
std::string amount(const Decimal& v) { return dec(v, 2, 12); }

// "999999999 999 999": the code in 15 places grouped 9, 3, 3.
std::string productCode(const Decimal& code) {
  std::string s = rightIn(code.trunc(0).str(0), 15);
  return s.substr(0, 9) + " " + s.substr(9, 3) + " " + s.substr(12, 3);
}

std::string dmyhm(const DateTime& t) {
  if (t.date.empty()) return "";
  char b[32];
  std::snprintf(b, sizeof b, "%s %02d:%02d", t.date.dmy2().c_str(), t.hour, t.minute);
  return b;
}

// The day's name in nine characters; the date counts Sunday as day 1.
std::string weekday(const Date& d) {
  static const char* names[] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sabado"};
  if (d.empty()) return std::string(9, ' ');
  return common::fixedWidth(names[d.dayOfWeek() - 1], 9);
}

// Words wrapped to lines of at most `width` characters.
std::vector<std::string> wrapWords(const std::string& text, size_t width) {
  std::vector<std::string> out;
  std::string para;
  auto flush = [&](const std::string& p) {
    std::string line;
    size_t at = 0;
    while (at <= p.size()) {
      size_t sp = p.find(' ', at);
      std::string word = p.substr(at, sp == std::string::npos ? std::string::npos : sp - at);
      if (!line.empty() && common::charCount(line) + 1 + common::charCount(word) > width) {
        out.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
      if (sp == std::string::npos) break;
      at = sp + 1;
    }
    out.push_back(line);
  };
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      flush(para);
      para.clear();
    } else {
      para += c;
    }
  }
  flush(para);
  return out;
}

// The conditions text in rows of at most `width` characters: a list of
// due dates breaks before a " - ", so that every row reads as the first;
// anything else where the row is full. At most `most` rows: the rest is not
// printed.
std::vector<std::string> conditionRows(const std::string& text, size_t width, size_t most) {
  std::vector<std::string> rows;
  std::string rest = text;
  while (!rest.empty() && rows.size() < most) {
    if (common::charCount(rest) <= width) {
      rows.push_back(rest);
      break;
    }
    size_t at = common::cutChars(rest, width + 1).rfind(" - ");
    if (at == std::string::npos || at == 0) at = common::cutChars(rest, width).size();
    rows.push_back(rest.substr(0, at));
    rest = rest.substr(at);
  }
  return rows;
}

struct Prefs {
  std::string venci, entre, texto, memo;
  int decim = 0;
};

// The values read once for the run.
struct RunValues {
  std::string userName;
  bool pilu = false;
  int branch = 0;
  std::string branchName, branchAddress, branchPhone;
  std::string folderType, folderName;
  int folderNumber = 0;
  int sector = 0;
  std::string sectorName;
  int section = 0;
  int profile = 0;
  int currency = 0;
  std::string currencyName;
  std::string ruc;
  std::string kind;
  bool hidden = false;
  bool logo = false;
  std::string logoFile;
  DateTime printTime;
  Prefs prefs;
  std::vector<std::string> copies;
  int copyCount = 1;
};

// The document print record of one copy.
struct Record {
  std::string type;
  int number = 0, supplier = 0, status = 0;
  Date afcFc, afFcC, fcCot, fchEm;
  Decimal dto1, dto2;
  int currency = 0;
  std::string comen, com2, afcTi;
  int afcNr = 0, depot = 0;
  std::string mModo;
  Decimal margen, iva, merca, total;
  std::string adend;
  Date notAf, entre;
  int meses = 0;
  DateTime coFec, apFec;
  std::string ruc, name, address, phone, fax, email;
  int plaz1 = 0, plaz2 = 0, plaz3 = 0;
  std::string currencyName, symbol, typeName, department, locality, confirmer, approver;
};

// Worked out on copy 1, reused by the later ones.
struct Shared {
  bool done = false;
  Decimal rate;
  std::string finalMark, paymentText, thirdRow;
};

class Run {
 public:
  Run(print::Document& doc, const PrintProfile& p) : doc_(doc), p_(p) {
    pageLength_ = std::floor(print::toPageUnits(doc.height()) + 1e-6) - 90;
    position_ = pageLength_ + 3;
  }
  std::string id(int n) const { return p_.object + ":" + std::to_string(n); }
  const PrintProfile& profile() const { return p_; }

  // The page-break check before a block of `height` units; the block is then
  // drawn at top().
  void block(double height) {
    if (position_ + height > pageLength_) {
      // The document starts its first page by itself.
      if (pages_ > 0) doc_.startPage();
      position_ = 0;
      ++pages_;
    }
    top_ = position_;
    position_ += height;
  }
  void endCopy() { position_ = pageLength_ + 1; }
  int pages() const { return pages_; }
  double pageLength() const { return pageLength_; }

  // The cancel check after a row read. The document may not be open yet:
  // a printout drawn now is sent later (DrawnPrintout).
  bool cancelCheck() {
    if (cancelled_) return true;
    if (!p_.rendering && doc_.cancelled()) cancelled_ = true;
    else if (messages().cancelRequested()) cancelled_ = true;
    return cancelled_;
  }
  bool cancelled() const { return cancelled_; }

  // A text in its place, `chars` characters of its font wide from x.
  void text(double x, double dy, size_t chars, const std::string& s, const print::Font& f = kValue) {
    if (s.empty()) return;
    doc_.text(print::Rect{print::pageUnits(x), print::pageUnits(top_ + dy),
                          print::pageUnits(static_cast<double>(chars) * pitch(f)), print::pageUnits(lineHeight(f))},
              s, f);
  }
  void rule(double dy) {
    double y = print::pageUnits(top_ + dy);
    doc_.line(print::pageUnits(kLeft), y, print::pageUnits(right()), y);
  }
  void frame(double x, double dy, double w, double h) {
    doc_.rect({print::pageUnits(x), print::pageUnits(top_ + dy), print::pageUnits(w), print::pageUnits(h)});
  }
  void vline(double x, double dy, double h) {
    doc_.line(print::pageUnits(x), print::pageUnits(top_ + dy), print::pageUnits(x), print::pageUnits(top_ + dy + h));
  }
  void image(const std::string& file) {
    doc_.image({print::pageUnits(kLeft), print::pageUnits(top_), print::pageUnits(180), print::pageUnits(90)}, file,
               true);
  }
  double right() const { return print::toPageUnits(doc_.width()) - 40; }

 private:
  print::Document& doc_;
  const PrintProfile& p_;
  double pageLength_ = 0;
  double position_ = 0;
  double top_ = 0;
  int pages_ = 0;
  bool cancelled_ = false;
};

void readRunValues(Run& run, const std::string& type, int number, int supplier, int controlCode, int withoutAmounts,
                   RunValues& v) {
  auto& db = db::Default();
  int user = 0;
  common::PGetUsua(user, v.userName);
  if (!run.profile().rendering) {
    int flag = 0;
    common::PesPilun(flag);
    v.pilu = flag == 1;
  }
  auto& h = db.stmt(run.id(1),
                    "SELECT D.SucuCod, S.SucuNom, S.SucuDir, S.SucuTel, D.CarpTipo, D.CarpNro, F.CarpDes1, "
                    "D.Cod_sector, X.Des_sector, D.Cod_seccio, D.CDocuMoned, D.cOrdPerfil, A.PlazCod "
                    "FROM CDOCUM D JOIN ACREED A ON A.Nro_acreed = D.Nro_acreed "
                    "LEFT JOIN SUCU S ON S.SucuCod = D.SucuCod "
                    "LEFT JOIN FOLDER F ON F.CarpTipo = D.CarpTipo AND F.CarpNro = D.CarpNro "
                    "LEFT JOIN SECTOR X ON X.Cod_sector = D.Cod_sector "
                    "WHERE D.CDocuTip = ? AND D.CDocuNro = ? AND D.Nro_acreed = ?");
  if (h.exec(type, number, supplier) == db::kOk) {
    v.branch = h.num(0);
    v.branchName = h.s(1);
    v.branchAddress = h.s(2);
    v.branchPhone = h.s(3);
    v.folderType = h.s(4);
    v.folderNumber = h.num(5);
    v.folderName = h.s(6);
    v.sector = h.num(7);
    v.sectorName = h.s(8);
    v.section = h.num(9);
    v.currency = h.num(10);
    v.profile = h.num(11) > 0 ? h.num(11) : h.num(12);
    run.cancelCheck();
  }
  auto& m = db.stmt(run.id(2), "SELECT Nom_moneda FROM MONEDA WHERE Cod_moneda = ?");
  if (m.exec(v.currency) == db::kOk) {
    v.currencyName = m.s(0);
    run.cancelCheck();
  }
  cfe::emission::PGetRuc(v.branch, v.ruc);
  v.kind = type.substr(0, 4);
  v.hidden = v.kind == "REMI" || v.kind == "NDRE" || v.kind == "ENVI" || withoutAmounts == 1;
  if (v.kind == "ORDC") {
    std::string found = "N";
    printing::PBscoFS(v.branch, found, v.logoFile);
    v.logo = found == "S";
    v.printTime = Clock::now();
  }
  // The copies rule.
  v.copies.assign(kMaxCopies, std::string(20, ' '));
  v.copyCount = 1;
  auto& prefs = db.stmt(run.id(3),
                        "SELECT CPrefCod, CPrefVenci, CPrefEntre, CPrefTexto, CPrefMemo, CPrefDecim, CPrefViaUn "
                        "FROM PREFCO ORDER BY CPrefCod");
  auto& vias = db.stmt(run.id(4), "SELECT CViaDesc FROM CVIAS WHERE CPrefCod = ? ORDER BY CViaNro");
  auto& cdsuc = db.stmt(run.id(5), "SELECT CDSuVias FROM CDSUC WHERE CDocuTip = ? AND SucuCod = ?");
  for (int rc = prefs.exec(); rc == db::kOk; rc = prefs.next()) {
    v.prefs = {prefs.s(1), prefs.s(2), prefs.s(3), prefs.text(4), prefs.num(5)};
    if (controlCode == 0) {
      for (int r = vias.exec(prefs.num(0)); r == db::kOk; r = vias.next()) {
        // Copies past the ninth keep their names all the same.
        if (v.copyCount > static_cast<int>(v.copies.size())) v.copies.resize(v.copyCount, std::string(20, ' '));
        v.copies[v.copyCount - 1] = vias.s(0);
        ++v.copyCount;
        if (run.cancelCheck()) break;
      }
      --v.copyCount;
    } else {
      if (cdsuc.exec(type, v.branch) == db::kOk) v.copyCount = cdsuc.num(0);
      if (v.copyCount > static_cast<int>(v.copies.size())) v.copies.resize(v.copyCount);
      for (int c = 0; c < v.copyCount; ++c) v.copies[c] = prefs.s(6);
    }
    if (run.cancelCheck()) break;
  }
}

bool readRecord(Run& run, const std::string& type, int number, int supplier, Record& r) {
  auto& q = db::Default().stmt(
      run.id(6),
      "SELECT D.CDocuStatu, D.CDocuAfcFc, D.CDocuAfFcC, D.CDocuFcCot, D.CDocuFchEm, D.CDocuDto1, D.CDocuDto2, "
      "D.CDocuMoned, D.CDocuComen, D.CDocuCom2, D.CDocuAfcTi, D.CDocuAfcNr, D.CDocuDepos, D.cOrdMModo, "
      "D.cOrdMargen, D.CDocuIva, D.CDocuMerca, D.CDocuTotal, D.cDocuAdend, D.cDocuNotAf, D.DORD_MESES, "
      "D.DORD_ENTRE, D.CDocuCoFec, D.CDocuApFec, A.Ruc_acreed, A.Nom_acreed, A.Dir_acreed, A.Tel_fax_ac, "
      "A.ProFax, A.ProeMail, A.PlazValor1, A.PlazValor2, A.PlazValor3, M.Nom_moneda, M.Simbolo_mo, T.CDocuDes, "
      "P.Des_dep, L.Des_loc, UC.UsuaNom, UA.UsuaNom "
      "FROM CDOCUM D JOIN CDOCUT T ON T.CDocuTip = D.CDocuTip JOIN ACREED A ON A.Nro_acreed = D.Nro_acreed "
      "LEFT JOIN MONEDA M ON M.Cod_moneda = D.CDocuMoned LEFT JOIN DEPART P ON P.Cod_dep = A.Cod_dep "
      "LEFT JOIN LOCALI L ON L.Cod_loc = A.Cod_loc LEFT JOIN USUARI UC ON UC.UsuaCod = D.CDocuCoUsu "
      "LEFT JOIN USUARI UA ON UA.UsuaCod = D.CDocuApUsu "
      "WHERE D.CDocuTip = ? AND D.CDocuNro = ? AND D.Nro_acreed = ?");
  if (q.exec(type, number, supplier) != db::kOk) return false;
  r.type = type;
  r.number = number;
  r.supplier = supplier;
  r.status = q.num(0);
  r.afcFc = q.date(1);
  r.afFcC = q.date(2);
  r.fcCot = q.date(3);
  r.fchEm = q.date(4);
  r.dto1 = q.d(5);
  r.dto2 = q.d(6);
  r.currency = q.num(7);
  r.comen = q.s(8);
  r.com2 = q.s(9);
  r.afcTi = q.s(10);
  r.afcNr = q.num(11);
  r.depot = q.num(12);
  r.mModo = q.s(13);
  r.margen = q.d(14);
  r.iva = q.d(15);
  r.merca = q.d(16);
  r.total = q.d(17);
  r.adend = q.text(18);
  r.notAf = q.date(19);
  r.meses = q.num(20);
  r.entre = q.date(21);
  r.coFec = q.timestamp(22);
  r.apFec = q.timestamp(23);
  r.ruc = q.s(24);
  r.name = q.s(25);
  r.address = q.s(26);
  r.phone = q.s(27);
  r.fax = q.s(28);
  r.email = q.s(29);
  r.plaz1 = q.num(30);
  r.plaz2 = q.num(31);
  r.plaz3 = q.num(32);
  r.currencyName = q.s(33);
  r.symbol = q.s(34);
  r.typeName = q.s(35);
  r.department = q.s(36);
  r.locality = q.s(37);
  r.confirmer = q.s(38);
  r.approver = q.s(39);
  return true;
}

void workShared(const RunValues& v, const Record& r, Shared& s) {
  if (s.done) return;
  s.done = true;
  Date rateDate;
  if (r.type.substr(0, 1) == "N" && !r.afcFc.empty())
    rateDate = !r.afFcC.empty() ? r.afFcC : r.afcFc;
  else
    rateDate = !r.fcCot.empty() ? r.fcCot : r.fchEm;
  s.rate = Decimal(0);
  if (r.currency != 1) common::PXchange(Decimal(1), 2, 1, rateDate, "=", s.rate);
  s.finalMark = trimBlanks(r.ruc).empty() ? "X" : " ";
  common::Pplazobs(v.profile, s.paymentText);
  std::string plazTip;
  common::PgetPlazTip(v.profile, plazTip);
  s.thirdRow = trimBlanks(plazTip) == "V" ? std::to_string(r.plaz1) + " " + std::to_string(r.plaz2) + " " +
                                                std::to_string(r.plaz3) + " " + trimBlanks(r.com2)
                                          : trimBlanks(r.com2);
}

struct Instalment {
  Date due;
  Decimal amount;
};

std::vector<Instalment> readInstalments(Run& run, const Record& r) {
  std::vector<Instalment> out;
  auto& q = db::Default().stmt(run.id(7),
                               "SELECT CDocuFchVt, CDocuMonto FROM CVENCI WHERE CDocuTip = ? AND CDocuNro = ? "
                               "AND Nro_acreed = ? ORDER BY CDocuFchVt");
  for (int rc = q.exec(r.type, r.number, r.supplier); rc == db::kOk; rc = q.next()) {
    out.push_back({q.date(0), q.d(1)});
    if (run.cancelCheck()) break;
  }
  return out;
}

void drawMemo(Run& run, const std::string& text) {
  run.block(186);
  run.text(kLeft, 0, 6, "Adenda", kLabel);
  std::vector<std::string> lines = wrapWords(text, kMemoChars);
  for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(kMemoRows); ++i)
    run.text(kLeft + 10, 30 + kRow * static_cast<double>(i), kMemoChars, lines[i]);
}

// What every block of one copy draws from: the run, the copy's record and
// the values shared by the copies, and the class of the document.
struct Copy {
  Run& run;
  const RunValues& v;
  const Record& r;
  const Shared& s;
  const std::string& copyName;
  int withoutAmounts;
  const std::string& marginDetail;
  bool order, invoice, delivery, credit;
  double R;  // the right margin
};

// 1. The logo of a purchase order.
void drawLogo(const Copy& c) {
  c.run.block(94);
  c.run.image(c.v.logoFile);
}

// 2. The issuer: the branch, the document and the document it affects.
void drawIssuer(const Copy& c) {
  Run& run = c.run;
  run.block(78);
  run.text(col(0), 0, 25, c.v.branchName, kTitle);
  run.text(c.R - 28 * pitch(kTitle), 0, 28, rightIn(c.r.typeName + " " + num(c.r.number, 7), 28), kTitle);
  run.text(col(0), 18, 40, c.v.branchAddress);
  run.text(col(0), 36, 3, "Tel", kLabel);
  run.text(col(4), 36, 25, c.v.branchPhone);
  run.text(col(31), 36, 6, "R.U.T.", kLabel);
  run.text(col(38), 36, 14, c.v.ruc);
  run.text(col(0), 54, 20, "Comprobante Asociado", kLabel);
  run.text(col(21), 54, 15, common::fixedWidth(c.r.afcTi, 7) + " " + num(c.r.afcNr, 7));
}

// 3. The supplier, the copy's name, and in a frame below its first rows
// the currency with its rate and the issue date.
void drawSupplier(const Copy& c) {
  Run& run = c.run;
  const Record& r = c.r;
  const double R = c.R;
  run.block(114);
  run.text(col(0), 0, 9, "Proveedor", kLabel);
  run.text(col(10), 0, 7, rightIn(Decimal(r.supplier).formatted(0), 7));
  run.text(col(19), 0, 3, "VIA", kLabel);
  run.text(col(23), 0, 30, c.copyName);
  run.text(col(55), 0, 12, "RUT Acreedor", kLabel);
  run.text(col(68), 0, 16, r.ruc + " " + c.s.finalMark);
  run.text(col(0), 16, 30, r.name);
  run.text(col(0), 32, 40, r.address);
  run.text(col(42), 32, 50, r.email);
  run.text(col(0), 48, 30, r.locality);
  run.text(col(32), 48, 30, r.phone);
  run.text(col(0), 64, 30, r.department);
  run.text(col(32), 64, 15, r.fax);
  run.frame(R - 240, 48, 240, 52);
  run.vline(R - 120, 48, 52);
  run.text(R - 235, 53, 15, r.currencyName);
  run.text(R - 235, 78, 10, dec(c.s.rate, 4, 10));
  run.text(R - 115, 53, 13, "FECHA EMISION", kLabel);
  run.text(R - 115, 78, 10, r.fchEm.empty() ? "" : r.fchEm.dmy());
}

// 4. The greeting of a confirmed order; the conditions text that block 7
// prints: an unconfirmed order's margin source, another document's due
// dates (read here, and kept for block 8).
std::string greetingAndConditions(const Copy& c, std::vector<Instalment>& instalments) {
  std::string conditions;
  if (c.order && c.r.status >= 0) {
    c.run.block(31);
    c.run.text(col(0), 0, 18, "Estimados Señores:");
    c.run.text(col(0), 15, 98,
               "Solicitamos el suministro que a continuación se detalla, en los términos y condiciones indicados:");
  } else if (c.order) {
    const std::string& mm = c.r.mModo;
    conditions = mm == "O"   ? "De la ORDEN Utilidad: " + dec(c.r.margen, 2, 6)
                 : mm == "P" ? "De la Política"
                 : mm == "N" ? "No Calcular"
                             : "Del Producto";
  }
  if (!c.order) {
    instalments = readInstalments(c.run, c.r);
    // Only the trailing blanks go before each date: the list begins " - ".
    for (const Instalment& i : instalments) conditions = std::string(rtrimBlanks(conditions)) + " - " + i.due.dmy2();
  }
  return conditions;
}

// 5. The cost centre and the stored totals, also with amounts hidden: the
// totals in a column at the right margin, each value eighteen characters
// wide (the currency's symbol and the amount).
void drawTotalsBox(const Copy& c) {
  Run& run = c.run;
  const RunValues& v = c.v;
  const Record& r = c.r;
  const double label = c.R - 29 * kChar, value = c.R - 18 * kChar;
  auto money = [&](const Decimal& a) { return rightIn(r.symbol + " " + amount(a), 18); };
  std::string depotName;
  common::PGetDepo(r.depot, depotName);
  run.block(113);
  run.rule(2);
  run.text(col(0), 10, 16, "Centro de Costos", kLabel);
  run.text(col(17), 10, 45, v.folderType + " " + num(v.folderNumber, 9) + " " + v.folderName);
  run.text(label, 10, 10, "Descuentos", kLabel);
  run.text(value, 10, 18, rightIn(dec(r.dto1, 2, 5) + "%  +" + dec(r.dto2, 2, 5) + "%", 18));
  run.text(col(0), 40, 6, "Sector", kLabel);
  run.text(col(9), 40, 24, num(v.sector, 3) + " " + v.sectorName);
  run.text(col(46), 40, 7, "Sección", kLabel);
  run.text(col(54), 40, 3, num(v.section, 3));
  run.text(label, 40, 4, "Neto", kLabel);
  run.text(value, 40, 18, money(r.merca));
  run.text(col(0), 70, 8, "Depósito", kLabel);
  run.text(col(9), 70, 34, num(r.depot, 3) + " " + depotName);
  run.text(col(46), 70, 6, "I.V.A.", kLabel);
  run.text(col(54), 70, 18, money(r.iva));
  run.text(label, 70, 5, "TOTAL", kLabel);
  run.text(value, 70, 18, money(r.total));
  run.rule(100);
}

// The columns of the line grid, in characters from the left margin, each
// as wide as its heading or its picture: code 17, description 40, unit
// ("Medida") 6, quantity 11, price 13, VAT rate 5, line amount 12.
constexpr double kCode = 0, kDesc = 18, kUnit = 59, kQty = 66, kPrice = 78, kVat = 92, kTotal = 98;

// 6.1 The heading row: seven headings, or four with the without-amounts
// flag; a number's heading stands at the right of its column.
void drawGridHeading(const Copy& c) {
  Run& run = c.run;
  const bool seven = run.profile().rendering || c.withoutAmounts != 1;
  run.block(seven ? 36 : 29);
  run.frame(kLeft, 2, c.R - kLeft, seven ? 30 : 24);
  run.text(col(kCode) + 4, 8, 6, "Código", kLabel);
  run.text(col(kDesc), 8, 11, "Descripción", kLabel);
  run.text(col(kUnit), 8, 6, "Medida", kLabel);
  run.text(col(kQty), 8, 11, rightIn("Cantidad", 11), kLabel);
  if (seven) {
    run.text(col(kPrice), 8, 13, rightIn("Precio", 13), kLabel);
    run.text(col(kVat), 8, 5, rightIn("IVA", 5), kLabel);
    run.text(col(kTotal), 8, 12, rightIn("TOTAL", 12), kLabel);
  }
}

// 6.2 A line with its amounts and its detail row (the discount, the bonus,
// the assigned code, the markup where it applies).
void drawPricedLine(const Copy& c, db::Statement& lines) {
  Run& run = c.run;
  const PrintProfile& p = run.profile();
  const std::string assigned = lines.s(4);
  const Decimal disc = lines.d(10), bonus = lines.d(11);
  run.block(22);
  run.text(col(kCode), 3, 17, productCode(lines.d(2)));
  run.text(col(kDesc), 3, 40, lines.s(3));
  run.text(col(kUnit), 3, 3, common::cutChars(lines.s(5), 3));
  run.text(col(kQty), 3, 11, quantityText(lines.d(6)));
  run.text(col(kPrice), 3, 13, priceText(lines.d(7), c.v.prefs.decim));
  run.text(col(kVat), 3, 5, dec(lines.d(8), 2, 5));
  run.text(col(kTotal), 3, 12, amount(lines.d(9)));
  const bool unconfirmedOrder = c.order && c.r.status == -1;
  const bool markupApplies = p.rendering ? unconfirmedOrder : c.order && (c.r.status == -1 || c.marginDetail == "S");
  // The detail row's two figures: the first ends where the price does, the
  // second stands under the VAT rate.
  if (!p.rendering && c.v.pilu) {
    if (bonus > Decimal(0) || disc > Decimal(0)) {
      run.block(19);
      run.text(col(kPrice), 2, 13, dec(bonus, 2, 13));
      run.text(col(kVat), 2, 5, dec(disc, 2, 5));
    }
  } else if (!assigned.empty() || bonus > Decimal(0) || disc > Decimal(0) || markupApplies) {
    std::string markupText;
    if (markupApplies) {
      Decimal mk = Decimal(0);
      PgetMarkon(lines.d(12), lines.d(8), mk);
      markupText = "Marcado: " + lines.s(13) + " Ut: " + dec(lines.d(12), 2, 6) + " Mk: " + dec(mk, 2, 6);
    }
    run.block(20);
    run.text(col(kCode), 2, 16, assigned);
    run.text(col(kDesc), 2, 40, markupText);
    run.text(col(kPrice), 2, 13, dec(disc, 2, 13));
    if (p.rendering)
      run.text(col(kVat), 2, 5, dec(bonus, 2, 5));
    else
      run.text(col(kVat), 2, 6, dec(bonus, 2, 6));
  }
}

// 6.2 A line with amounts hidden: its assigned code under its code.
void drawLineWithoutAmounts(const Copy& c, db::Statement& lines) {
  Run& run = c.run;
  run.block(27);
  run.text(col(kCode), 0, 17, productCode(lines.d(2)));
  run.text(col(kDesc), 0, 40, lines.s(3));
  run.text(col(kUnit), 0, 3, common::cutChars(lines.s(5), 3));
  run.text(col(kQty), 0, 11, quantityText(lines.d(6)));
  run.text(col(kCode), 14, 16, lines.s(4));
}

// 6. The line grid: every line that is not closed, with its free texts.
void drawLineGrid(const Copy& c) {
  Run& run = c.run;
  const Record& r = c.r;
  drawGridHeading(c);
  auto& lines = db::Default().stmt(
      run.id(8),
      "SELECT L.CDocuNroLi, L.CLinFlag, L.Cod_prod, P.Des_prod, P.DSTK_COD_P, M.Des_medida, L.CDocuCanti, "
      "L.CPrecio, L.CPor_iva, L.CDocuNetoL, L.CDocuDescL, L.CDocuBoniL, L.cLinMargen, L.cLinMModo "
      "FROM CDOCUL L LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
      "LEFT JOIN SUBFAM F ON F.Cod_famili = P.Cod_famili AND F.SFamCod = P.SFamCod "
      "LEFT JOIN MEDIDA M ON M.Cod_medida = F.Cod_medida "
      "WHERE L.CDocuTip = ? AND L.CDocuNro = ? AND L.Nro_acreed = ? ORDER BY L.CDocuNroLi");
  // The texts of every line in one read: a line's own would cost a round
  // trip a line.
  std::map<int, std::vector<std::string>> lineTexts;
  auto& texts = db::Default().stmt(run.id(9),
                                   "SELECT CDocuNroLi, CLinTexto FROM CLTX WHERE CDocuTip = ? AND CDocuNro = ? AND "
                                   "Nro_acreed = ? ORDER BY CDocuNroLi, CLinTNro");
  for (int t = texts.exec(r.type, r.number, r.supplier); t == db::kOk; t = texts.next())
    lineTexts[texts.num(0)].push_back(texts.s(1));
  for (int rc = lines.exec(r.type, r.number, r.supplier); rc == db::kOk; rc = lines.next()) {
    const bool stop = run.cancelCheck();
    if (lines.num(1) >= 1) {
      if (stop) break;
      continue;
    }
    if (!c.v.hidden)
      drawPricedLine(c, lines);
    else
      drawLineWithoutAmounts(c, lines);
    for (const std::string& t : lineTexts[lines.num(0)]) {
      run.block(15);
      run.text(col(kDesc), 0, 60, t);
      if (run.cancelCheck()) break;
    }
    if (stop) break;
  }
}

// 6. In place of the grid: the addendum and the total in words, its first
// 120 characters on one row and the next 60 on another, in the smaller
// font that holds 120 across the page.
void drawAddendumAndWords(const Copy& c) {
  Run& run = c.run;
  const Record& r = c.r;
  if (!r.adend.empty()) drawMemo(run, r.adend);
  run.block(71);
  run.text(col(0), 0, 3, "Son", kLabel);
  run.text(col(4), 0, 15, r.currencyName);
  const std::string words = xLetra(r.total);
  const std::string first = common::cutChars(words, 120);
  run.text(col(0), 20, 120, first, kWords);
  run.text(col(0), 38, 60, common::cutChars(words.substr(first.size()), 60), kWords);
}

// 7. The notes and conditions: the conditions text where amounts show (and
// always in the rendering) in up to two rows of fifty characters beside
// the notes (eight due dates), the payment term, and the third row in up
// to two rows across the page.
void drawNotes(const Copy& c, const std::string& conditions) {
  Run& run = c.run;
  const bool withConditions = run.profile().rendering || !c.v.hidden;
  run.block(withConditions ? 101 : 94);
  run.rule(2);
  run.text(col(0), 6, 11, "Condiciones", kLabel);
  run.text(col(51), 6, 13, "Observaciones", kLabel);
  if (withConditions) {
    const std::vector<std::string> rows = conditionRows(conditions, 50, 2);
    for (size_t i = 0; i < rows.size(); ++i) run.text(col(0), 21 + kRow * static_cast<double>(i), 50, rows[i]);
  }
  run.text(col(51), 21, 60, c.r.comen);
  run.text(col(0), 51, kAcross, c.s.paymentText);
  const std::vector<std::string> third = wrapWords(c.s.thirdRow, kAcross);
  for (size_t i = 0; i < third.size() && i < 2; ++i)
    run.text(col(0), 66 + kRow * static_cast<double>(i), kAcross, third[i]);
}

// 8. The due dates with their weekdays.
void drawDueDates(const Copy& c, const std::vector<Instalment>& instalments) {
  Run& run = c.run;
  const std::string heading = "Detalle de Vencimientos     (" + c.r.currencyName + ")";
  run.block(42);
  run.rule(2);
  run.text(col(0), 8, common::charCount(heading), heading, kLabel);
  run.text(col(16), 26, 5, "Fecha", kLabel);
  run.text(col(28), 26, 12, rightIn("A Pagar", 12), kLabel);
  for (const Instalment& i : instalments) {
    run.block(18);
    run.text(col(0), 2, 9, weekday(i.due));
    run.text(col(16), 2, 10, i.due.dmy());
    run.text(col(28), 2, 12, amount(i.amount));
  }
}

// 9. The order's deliveries, line by line or in one row.
void drawDeliveries(const Copy& c) {
  Run& run = c.run;
  const Record& r = c.r;
  const double quantity = c.R - 11 * kChar;
  const std::string notAfter = r.notAf.empty() ? "" : "NO SE ACEPTARAN ENTREGAS POSTERIORES A " + r.notAf.dmy2();
  if (c.v.prefs.entre == "S") {
    run.block(37);
    run.rule(2);
    run.text(col(0), 8, 19, "Detalle de Entregas", kLabel);
    run.text(col(31), 8, 47, notAfter);
    run.text(col(16), 22, 5, "Fecha", kLabel);
    run.text(col(31), 22, 8, "Producto", kLabel);
    run.text(quantity, 22, 11, rightIn("A Entregar", 11), kLabel);
    auto& d = db::Default().stmt(
        run.id(10),
        "SELECT E.CEntrFecha, E.CEntrPrevi, L.Cod_prod, P.Des_prod FROM CENTRELE E "
        "JOIN CDOCUL L ON L.CDocuTip = E.CDocuTip AND L.CDocuNro = E.CDocuNro AND L.Nro_acreed = E.Nro_acreed "
        "AND L.CDocuNroLi = E.CDocuNroLi LEFT JOIN PRODUC P ON P.Cod_prod = L.Cod_prod "
        "WHERE E.CDocuTip = ? AND E.CDocuNro = ? AND E.Nro_acreed = ? ORDER BY E.CDocuNroLi, E.CEntrFecha");
    for (int rc = d.exec(r.type, r.number, r.supplier); rc == db::kOk; rc = d.next()) {
      if (d.d(1) > Decimal(0)) {
        run.block(16);
        run.text(col(0), 1, 9, weekday(d.date(0)));
        run.text(col(16), 1, 10, d.date(0).dmy());
        run.text(col(31), 1, 58, productCode(d.d(2)) + " " + d.s(3));
        run.text(quantity, 1, 11, dec(d.d(1), 3, 11));
      }
      if (run.cancelCheck()) break;
    }
  } else {
    const std::string row = !r.notAf.empty() ? notAfter
                                             : "Entrega Prevista:  " + (r.entre.empty() ? std::string() : r.entre.dmy2()) +
                                                   "   Cantidad de Entregas: " +
                                                   (r.meses > 9 ? "*" : std::to_string(r.meses));
    run.block(29);
    run.text(col(0), 8, common::charCount(row), row);
  }
}

// 10. Who issued, revised and authorised the order, with their stamps.
void drawSignatures(const Copy& c) {
  Run& run = c.run;
  const Record& r = c.r;
  run.block(83);
  const double w = (c.R - kLeft) / 3;
  run.frame(kLeft, 4, c.R - kLeft, 75);
  run.vline(kLeft + w, 4, 75);
  run.vline(kLeft + 2 * w, 4, 75);
  run.text(kLeft + 6, 12, 11, "Emitida por", kLabel);
  run.text(kLeft + 110, 12, 10, c.v.userName);
  run.text(kLeft + 6, 40, 14, dmyhm(c.v.printTime));
  run.text(kLeft + w + 6, 12, 12, "Revisada por", kLabel);
  run.text(kLeft + w + 110, 12, 10, r.approver);
  run.text(kLeft + w + 6, 40, 14, dmyhm(r.apFec));
  run.text(kLeft + 2 * w + 6, 12, 15, "Autorizada  por", kLabel);
  run.text(kLeft + 2 * w + 130, 12, 10, r.confirmer);
  run.text(kLeft + 2 * w + 6, 40, 14, dmyhm(r.coFec));
}

// 11. An order printed without amounts went to the supplier already.
void drawDeliveredMark(const Copy& c) {
  c.run.block(21);
  c.run.text(col(0), 3, 25, "Ya Entregada al Proveedor", kLabel);
}

// 12. The order's conditions: the five fixed ones, or the addendum (else
// the standard text) in the memo box.
void drawOrderConditions(const Copy& c) {
  Run& run = c.run;
  if (!trimBlanks(c.v.prefs.memo).empty() || !c.r.adend.empty()) {
    drawMemo(run, !c.r.adend.empty() ? c.r.adend : c.v.prefs.memo);
    return;
  }
  auto row = [&](double dy, const std::string& text) { run.text(col(0), dy, common::charCount(text), text); };
  run.block(119);
  row(0, "1. No se aceptarán Facturas por valores distintos a lo estipulado");
  row(18, "2. La recepción definitiva queda sujeta a nuestro control de calidad");
  row(36, "3. El Comprador se reserva el derecho de anular la Orden si no se cumplen los Plazos de Entrega indicados");
  row(54, "4. La Factura debe indicar el Número de la Orden de Compra y se deben presentar conjuntamente");
  std::vector<std::string> fifth = wrapWords(
      "5. El Vencimiento de la Factura, de acuerdo a la forma de pago, empezará a regir desde que ésta es "
      "recepcionada en la Empresa y se extenderá hasta la fecha de pago más próxima",
      kAcross);
  for (size_t i = 0; i < fifth.size() && i < 2; ++i) row(72 + kRow * static_cast<double>(i), fifth[i]);
}

// One copy, its blocks in their printed order; which blocks a document
// gets follows its class, its flags and the preferences.
void drawCopy(Run& run, const RunValues& v, const Record& r, Shared& s, const std::string& copyName,
              int withoutAmounts, const std::string& marginDetail) {
  const std::string& kind = v.kind;
  workShared(v, r, s);
  const Copy c{run,
               v,
               r,
               s,
               copyName,
               withoutAmounts,
               marginDetail,
               kind == "ORDC",
               r.type.substr(0, 2) == "FC",
               kind == "REMI" || kind == "NDRE" || kind == "ENVI",
               kind == "NCRE" || kind == "NCDO",
               run.right()};
  const bool rendering = run.profile().rendering;

  if (c.order && v.logo) drawLogo(c);
  drawIssuer(c);
  drawSupplier(c);
  std::vector<Instalment> instalments;
  const std::string conditions = greetingAndConditions(c, instalments);
  drawTotalsBox(c);
  if (c.order || c.invoice || c.delivery || c.credit)
    drawLineGrid(c);
  else
    drawAddendumAndWords(c);
  if (!(c.order && withoutAmounts == 1)) drawNotes(c, conditions);
  if ((c.order || c.invoice) && v.prefs.venci == "S" && !v.hidden) {
    if (c.order) instalments = readInstalments(run, r);
    drawDueDates(c, instalments);
  }
  if (c.order) {
    drawDeliveries(c);
    drawSignatures(c);
    if (withoutAmounts == 1 && !rendering) drawDeliveredMark(c);
    if (v.prefs.texto == "S") drawOrderConditions(c);
  }
}

}  // namespace

std::string quantityText(const Decimal& q) {
  if (q.round(3) == q.trunc(0)) return rightIn(q.trunc(0).str(0), 7) + "    ";
  return dec(q, 3, 11);
}

std::string priceText(const Decimal& price, int prefDecim) {
  // 1 or 2 give two decimals, 3 three, anything else four.
  int places = prefDecim == 1 || prefDecim == 2 ? 2 : prefDecim == 3 ? 3 : 4;
  return dec(price, places, 13);
}

bool drawPurchaseRun(print::Document& doc, const std::string& type, int number, int supplier, int controlCode,
                     int withoutAmounts, const std::string& marginDetail, const PrintProfile& profile,
                     std::string* noCopies) {
  Run run(doc, profile);
  RunValues v;
  readRunValues(run, type, number, supplier, controlCode, withoutAmounts, v);
  if (v.copyCount == 0) {
    const std::string text = "No hay Vías definidas para Modo " + num(controlCode, 2) + " TC " +
                             common::fixedWidth(type, 7) + " en Sucursal " + num(v.branch, 3);
    if (noCopies)
      *noCopies = text;
    else
      messages().info("Nax Compras", text);
    return run.cancelled();
  }
  Shared shared;
  for (int copy = 1; copy <= v.copyCount; ++copy) {
    Record r;
    if (readRecord(run, type, number, supplier, r))
      drawCopy(run, v, r, shared, v.copies[copy - 1], withoutAmounts, marginDetail);
    run.endCopy();
    if (run.cancelCheck()) break;
  }
  return run.cancelled();
}

DrawnPrintout::DrawnPrintout(const std::string& type, int number, int supplier, int controlCode, int withoutAmounts,
                             const std::string& marginDetail, const std::string& mode)
    : doc_(std::make_unique<print::Document>("Impresión Comprobante Compras",
                                             print::PageSetup::fromTwips(16838, 11906), print::outputForMode(mode))) {
  // Drawing only reads: the pages wait in the document until send().
  PrintProfile profile;
  drawPurchaseRun(*doc_, type, number, supplier, controlCode, withoutAmounts, marginDetail, profile, &noCopies_);
}

DrawnPrintout::~DrawnPrintout() = default;
DrawnPrintout::DrawnPrintout(DrawnPrintout&&) noexcept = default;
DrawnPrintout& DrawnPrintout::operator=(DrawnPrintout&&) noexcept = default;

void DrawnPrintout::send() {
  if (!doc_) return;
  const std::unique_ptr<print::Document> doc = std::move(doc_);
  // Once the job has started the status line says so, and keeps saying it
  // after the run until the caller shows its next text.
  doc->setStatusText("");
  if (!doc->open()) return;
  messages().status("Imprimiendo...");
  if (!noCopies_.empty()) messages().info("Nax Compras", noCopies_);
  if (doc->pageCount() == 0 || doc->texts().empty()) doc->cancel();
  doc->end();
}

void PCImpDoc(const std::string& type, int number, int supplier, int /*status*/, int controlCode, int withoutAmounts,
              const std::string& marginDetail, const std::string& mode) {
  DrawnPrintout(type, number, supplier, controlCode, withoutAmounts, marginDetail, mode).send();
}

void PCImpPDF(const std::string& type, int number, int supplier, int /*status*/, int controlCode, int withoutAmounts,
              const std::string& outputFile, bool& cancelled) {
  cancelled = false;
  const std::string path = trimBlanks(outputFile);
  print::Document doc(path, print::PageSetup::fromTwips(15840, 12240), print::Output::File);
  doc.setFilePath(path);
  doc.setStatusText("");
  if (!doc.open()) return;
  messages().status("Imprimiendo...");
  messages().status("Preparando Impresión en Formato PDF de " + common::fixedWidth(type, 7) + num(number, 8) +
                    " Proveedor: " + num(supplier, 6));
  PrintProfile profile{"PCImpPDF", true};
  cancelled = drawPurchaseRun(doc, type, number, supplier, controlCode, withoutAmounts, "N", profile);
  if (doc.texts().empty()) doc.cancel();
  const bool written = doc.end();
  // A station that captures its printouts keeps the file in its own folder:
  // the mail takes it from the path it asked for all the same.
  print::OutputCapture* capture = print::OutputCapture::current();
  if (written && capture && !capture->documents().empty() && capture->documents().back().name == path) {
    std::error_code ignored;
    std::filesystem::copy_file(capture->documents().back().pdf, path,
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }
}

}  // namespace nax::purchases::output::screens
