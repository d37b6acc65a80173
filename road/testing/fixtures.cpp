/*
 * Builds member road test data through the row inserts and then checks that the tables still agree
 * with each other. Members and habilitations come first, then sales with their instalments, then
 * payments or credit notes that are applied to those instalments, and retention runs whose
 * collection ends in the same application step. The shared state is in the database: a document's
 * pending amount, its instalment rows and the member's running debt are written by different
 * functions and must move together. The Sale and DocKey values returned by the posting functions
 * carry what later steps need. Misuse by a test throws std::logic_error, a failed statement
 * std::runtime_error.
 */
#include "road/testing/fixtures.h"

#include "road/catalog.h"

#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace nax::road {
namespace {

// Runs a read and leaves the statement on its first row, if there is one. An empty result is not a
// failure, so callers must test onRow() before reading a column. The reference is to the
// connection's statement, so values needed later are copied out before the same id runs again.
template <class... A>
db::Statement& query(db::Connection& db, std::string_view id, std::string_view sql, const A&... args) {
  db::Statement& st = db.stmt(id, sql);
  int rc = st.tryExec(args...);
  if (rc != db::kOk && rc != db::kNoMoreRows)
    throw std::runtime_error(std::string(id) + " failed (" + std::to_string(rc) + "): " + st.lastError());
  return st;
}

// Stricter than query: any result other than kOk throws, kNoMoreRows included.
template <class... A>
void change(db::Connection& db, std::string_view id, std::string_view sql, const A&... args) {
  db::Statement& st = db.stmt(id, sql);
  int rc = st.tryExec(args...);
  if (rc != db::kOk) throw std::runtime_error(std::string(id) + " failed (" + std::to_string(rc) + "): " + st.lastError());
}

// Reads the single number of a MAX or COUNT query and gives 0 when there is no row, so that adding
// 1 starts a numbering at 1.
long long maxOf(db::Statement& st) { return st.onRow() ? st.i(0) : 0; }

// Only the first two characters decide, so a longer type belongs to the family of its prefix. A
// type shorter than that is compared whole and matches nothing.
bool debitFamily(const std::string& type) {
  std::string f = type.substr(0, 2);
  return f == "FC" || f == "DC" || f == "DE";
}
// Documents of these families lower the member's debt. A type in neither family leaves the debt
// alone, both when posted and in the consistency check.
bool creditFamily(const std::string& type) {
  std::string f = type.substr(0, 2);
  return f == "CC" || f == "PA" || f == "SE" || f == "NC";
}

// Each document type has its own sequence: with 1 to 7 stored for a type the result is 8, and the
// first document of a type gets 1.
int nextNumber(db::Connection& db, const std::string& type) {
  auto& st = query(db, "RoadFix:next", "SELECT MAX(DocuNro) FROM DOCUME WHERE DocuTip = ?", type);
  return static_cast<int>(maxOf(st)) + 1;
}

// Adds `amount` (national currency) to what the member owes.
void addOwed(db::Connection& db, int account, const Decimal& amount) {
  // An account without a DEUDOR row is passed over silently; the document itself is still posted.
  auto& st = query(db, "RoadFix:owed", "SELECT DeudAdeuda FROM DEUDOR WHERE Nro_deudor = ?", account);
  if (!st.onRow()) return;
  // A negative amount lowers the debt, which is how postPayment uses this. The sum is taken before
  // the update and stored with two decimals, the precision the consistency check compares at.
  Decimal owed = st.d(0) + amount;
  change(db, "RoadFix:owed2", "UPDATE DEUDOR SET DeudAdeuda = ? WHERE Nro_deudor = ?", owed.round(2), account);
}

// The part of a DOCUME row that applying a payment needs. It holds copies, so a second header()
// call, which runs the same statement, does not disturb the first result.
struct Header {
  Decimal pend, total;
  int status = 0, account = 0;
};
Header header(db::Connection& db, const DocKey& k) {
  auto& st = query(db, "RoadFix:head",
                   "SELECT DocuPend, DocuTotal, DocuStatus, Nro_deudor FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?",
                   k.type, k.number);
  if (!st.onRow()) throw std::logic_error("no document " + k.type + " " + std::to_string(k.number));
  return {st.d(0), st.d(1), st.num(2), st.num(3)};
}

// Pending amount and status go in one update because they depend on each other: a document with
// status 2 must have nothing pending.
void setPending(db::Connection& db, const DocKey& k, const Decimal& pend, int status) {
  change(db, "RoadFix:pend", "UPDATE DOCUME SET DocuPend = ?, DocuStatus = ? WHERE DocuTip = ? AND DocuNro = ?", pend,
         status, k.type, k.number);
}

// What is not set here keeps the record's defaults, among them status 0, which means open, and no
// VAT.
Docume baseHeader(const std::string& type, int number, const Date& date, int account, int currency) {
  Docume d;
  d.DocuTip = type;
  d.DocuNro = number;
  d.DocuFchEmi = date;
  d.Nro_deudor = account;
  d.DocuMoneda = currency;
  return d;
}

}  // namespace

// --- Closing calendar --------------------------------------------------------

int makeHabilitation(db::Connection& db, const NewHabilitation& what) {
  int code = what.code;
  // Generated codes start at 9001: a highest stored code of 120 gives 9001, and one of 9001 gives
  // 9002.
  if (code == 0) code = static_cast<int>(std::max<long long>(9000, maxOf(query(db, "RoadFix:habi", "SELECT MAX(HabiCod) FROM HABILI")))) + 1;
  int closing = what.closingCode;
  // With a closing code given, the habilitation joins that calendar and no CIERRES row is written,
  // so the closing day, month offset and closing ceiling in the request have no effect.
  if (closing == 0) {
    closing = static_cast<int>(std::max<long long>(900, maxOf(query(db, "RoadFix:cier", "SELECT MAX(CierCod) FROM CIERRES")))) + 1;
    insert(db, Cierres{closing, what.closingDay, what.monthOffset, what.closingCeilingPct});
  }
  Habili h;
  h.HabiCod = code;
  h.HabiDes = what.name.empty() ? "HABILITACION " + std::to_string(code) : what.name;
  h.CierCod = closing;
  h.AreaCod = what.area;
  h.HabiTopeRe = what.ceilingPct;
  h.HabiTipo = what.kind;
  insert(db, h);
  return code;
}

int closingCodeOf(db::Connection& db, int habilitation) {
  auto& st = query(db, "RoadFix:cierof", "SELECT CierCod FROM HABILI WHERE HabiCod = ?", habilitation);
  if (!st.onRow()) throw std::logic_error("no habilitation " + std::to_string(habilitation));
  return st.num(0);
}

// The exception belongs to the closing code, not to the habilitation, so it also holds for other
// habilitations on the same calendar.
void makeClosingException(db::Connection& db, int habilitation, const Date& anyDayOfMonth, int day) {
  insert(db, Ciefch{closingCodeOf(db, habilitation), anyDayOfMonth.monthEnd(), day});
}

void addPatternLine(db::Connection& db, int habilitation, const PatternLine& p) {
  int closing = closingCodeOf(db, habilitation);
  int line = p.line;
  // Lines are numbered from 1 within their closing code; a line number given by the caller is used
  // as it is.
  if (line == 0)
    line = static_cast<int>(maxOf(query(db, "RoadFix:pau", "SELECT MAX(CiePCod) FROM CIEPAU WHERE CierCod = ?", closing))) + 1;
  insert(db, Ciepau{closing, line, p.currency, p.kind, p.mask, p.fromMode, p.fromNumber, p.toMode, p.toNumber});
}

// The link runs one way, from the first code to the second; a mutual link takes a second call with
// the codes swapped.
void linkHabilitation(db::Connection& db, int habilitation, int linked, const std::string& kind) {
  insert(db, Habisin{habilitation, linked, kind});
}

// --- Members -------------------------------------------------------------------

int makeMember(db::Connection& db, const NewMember& what) {
  int account = what.account;
  if (account == 0)
    account = static_cast<int>(std::max<long long>(1000, maxOf(query(db, "RoadFix:acct", "SELECT MAX(Nro_deudor) FROM DEUDOR")))) + 1;
  // DeudAdeuda is not set and starts at zero; from then on the posting functions maintain it.
  Deudor m;
  m.Nro_deudor = account;
  m.Nom_deudor = what.name.empty() ? "SOCIO " + std::to_string(account) : what.name;
  // The default identity is derived from the account so that members differ: account 1001 gets
  // 41001.
  m.Ruc_deudor = what.identity.empty() ? "4" + std::to_string(account) : what.identity;
  m.CateTip = what.category;
  m.HabiCod = what.habilitation;
  m.GradCod = what.grade;
  m.DeudKey = what.keyLevel;
  m.DeudSusp = what.status;
  m.DeudWindMN = what.monthlyCredit;
  // An absent value means the whole monthly credit is available, while an explicit 0 stays 0 and
  // describes a member with nothing left.
  m.DeudWindow = what.available.value_or(what.monthlyCredit);
  m.DeudCredMN = what.globalCredit;
  m.DeudAdeuCa = what.retentionCeiling;
  m.DeudCredxG = what.creditBasis;
  m.DeudTRetxG = what.ceilingBasis;
  insert(db, m);
  return account;
}

void makeGrade(db::Connection& db, int grade, int factor, int minimum, int maximum) {
  insert(db, Grados{grade, "GRADO " + std::to_string(grade), factor, minimum, maximum});
}

void makeAreaCeiling(db::Connection& db, int area, int grade, const Decimal& ceiling) {
  insert(db, Agrado{area, grade, ceiling});
}

void makeStation(db::Connection& db, const std::string& name, int user, int branch) {
  Login l;
  l.LogiWkSt = name;
  l.WkStDesc = "PUESTO DE PRUEBA";
  l.WkstUsua = user;
  l.SucuCod = branch;
  insert(db, l);
}

// --- Sales documents -----------------------------------------------------------

Sale postSale(db::Connection& db, const NewSale& what) {
  // Checked before anything is written, because the instalment amount is found by dividing by this
  // count.
  if (what.instalments < 1) throw std::logic_error("a sale needs an instalment");
  Sale s;
  s.key = {what.type, what.number ? what.number : nextNumber(db, what.type)};
  s.account = what.account;
  s.currency = what.currency;
  s.instalmentType = what.instalmentType;
  s.profile = what.profile;

  Docume d = baseHeader(s.key.type, s.key.number, what.date, what.account, what.currency);
  d.DocuStatus = what.status;
  // The whole total counts as merchandise, net and pending. DocuIva stays zero, so merchandise
  // plus VAT still gives the total, as the consistency check demands.
  d.DocuTotal = d.DocuMerca = d.DocuNeto = d.DocuPend = what.total;
  d.CarpTipo = what.folderType;
  d.CarpNro = what.folderNumber;
  d.DocuAfcTip = what.affectedType;
  d.DocuAfcNro = what.affectedNumber;
  d.DocuAfcFch = what.affectedDate;
  insert(db, d);

  std::vector<SaleLine> lines = what.lines;
  // A sale without lines gets one default line. If that line has no net of its own, it takes the
  // whole total.
  if (lines.empty()) lines.push_back({});
  Decimal spread = what.total, given;
  int open = 0;
  // A line with a net of zero asks for a share of the remainder. This pass adds up the fixed nets
  // and counts the lines that will share what is left.
  for (const auto& l : lines) given += l.net, open += l.net.isZero() ? 1 : 0;
  spread -= given;
  int number = 0, seen = 0;
  for (const auto& l : lines) {
    Doculi r;
    r.DocuTip = s.key.type;
    r.DocuNro = s.key.number;
    r.DocuNroLin = ++number;
    r.Cod_prod = l.product;
    r.DocuCantid = l.quantity;
    r.Por_iva = l.vat;
    // A negative profile inherits the sale's; 0 is a value of its own and is kept.
    r.DLinPlazo = l.profile < 0 ? what.profile : l.profile;
    if (l.net.isZero()) {
      ++seen;
      Decimal part = (spread / open).trunc(2);
      // The last sharing line takes what truncation leaves over, so the nets add up exactly: 100
      // over three lines gives 33.33, 33.33 and 33.34. The division is reached only for a sharing
      // line, so open is at least 1 here.
      r.DocuNetoLi = seen < open ? part : spread - part * (open - 1);
    } else {
      r.DocuNetoLi = l.net;
    }
    // The unit price follows from the net: 100 for a quantity of 3 gives 33.33333. A zero quantity
    // is divided by 1 instead.
    r.Precio = (r.DocuNetoLi / (l.quantity.isZero() ? Decimal(1) : l.quantity)).round(5);
    insert(db, r);
  }

  Date first = what.firstDue.empty() ? what.date.monthEnd() : what.firstDue;
  // Truncated rather than rounded, so that with a positive total the last instalment is never
  // below the others: 200 in three gives 66.66, 66.66 and 66.68.
  Decimal part = (what.total / what.instalments).trunc(2);
  for (int i = 0; i < what.instalments; ++i) {
    Vencim v;
    v.DocuTip = s.key.type;
    v.DocuNro = s.key.number;
    // A first date at month end keeps later instalments at month end: 30 April is followed by 31
    // May and 30 June.
    v.DocuFchVto = i == 0 ? first : first.addMonths(i).monthEnd();
    // Any other first date keeps its day instead: 10 April is followed by 10 May.
    if (i > 0 && first != first.monthEnd()) v.DocuFchVto = first.addMonths(i);
    // Naming the document itself marks this as the instalment's own row, as opposed to the rows
    // that payments add under the same due date.
    v.DocuAsoTip = s.key.type;
    v.DocuAsoNro = s.key.number;
    v.VencTipo = what.instalmentType;
    v.DocuMonto = i + 1 < what.instalments ? part : what.total - part * (what.instalments - 1);
    v.VencPlazCo = what.profile;
    insert(db, v);
    // Dates and amounts are pushed together and share an index, which is the instalment number
    // later functions take, counted from 0.
    s.dueDates.push_back(v.DocuFchVto);
    s.amounts.push_back(v.DocuMonto);
  }
  // Same condition as in the consistency check: only an open debit document counts as debt. Dollar
  // totals, currency 2, are converted at the rate given with the sale.
  if (what.status == 0 && debitFamily(what.type))
    addOwed(db, what.account, what.currency == 2 ? what.total * what.rate : what.total);
  return s;
}

// Posts a payment or credit note with its full total still pending and applied to nothing. The
// member's debt falls here already, not when the amount is later assigned to instalments.
DocKey postPayment(db::Connection& db, const NewPayment& what) {
  DocKey k{what.type, what.number ? what.number : nextNumber(db, what.type)};
  Docume d = baseHeader(k.type, k.number, what.date, what.account, what.currency);
  d.DocuTotal = d.DocuMerca = d.DocuNeto = d.DocuPend = what.total;
  d.DocuAfcTip = what.affectedType;
  d.DocuAfcNro = what.affectedNumber;
  d.DocuAfcFch = what.affectedDate;
  insert(db, d);
  if (creditFamily(what.type)) addOwed(db, what.account, -(what.currency == 2 ? what.total * what.rate : what.total));
  return k;
}

// Adds up the rows under the due date, the instalment's own and those of payments: 100/0 and 0/40
// give 60. An index outside the sale's dates throws through at().
Decimal instalmentOwed(db::Connection& db, const Sale& sale, size_t i) {
  auto& st = query(db, "RoadFix:instowed",
                   "SELECT DocuMonto, DocuPagado FROM VENCIM WHERE DocuTip = ? AND DocuNro = ? AND DocuFchVto = ?",
                   sale.key.type, sale.key.number, sale.dueDates.at(i));
  Decimal owed;
  // The statement already stands on the first row after it has run, so the loop reads that row
  // before calling next(); an empty result skips the body.
  for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) owed += st.d(0) - st.d(1);
  return owed;
}

// Moves part of a payment's pending amount onto one instalment. The amount is checked against the
// payment and the instalment before the first write, so a refused application changes nothing.
void applyPaymentTo(db::Connection& db, const DocKey& payment, const DocKey& document, const Date& dueDate,
                    const std::string& instalmentType, int profile, const Decimal& amount) {
  if (amount <= Decimal(0)) throw std::logic_error("a payment applies a positive amount");
  Header pay = header(db, payment), doc = header(db, document);
  if (amount > pay.pend) throw std::logic_error("the payment has not that much left");
  auto& st = query(db, "RoadFix:instowed2",
                   "SELECT DocuMonto, DocuPagado FROM VENCIM WHERE DocuTip = ? AND DocuNro = ? AND DocuFchVto = ?",
                   document.type, document.number, dueDate);
  Decimal owed;
  // Tells a due date with no rows from one that is fully paid; both sum to zero, but they are
  // different mistakes in a test.
  bool any = false;
  for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) owed += st.d(0) - st.d(1), any = true;
  if (!any) throw std::logic_error("no instalment of " + document.type + " due " + dueDate.dmy());
  if (amount > owed) throw std::logic_error("the instalment does not owe that much");

  auto& ex = query(db, "RoadFix:payrow",
                   "SELECT DocuPagado FROM VENCIM WHERE DocuTip = ? AND DocuNro = ? AND DocuFchVto = ? AND "
                   "DocuAsoTip = ? AND DocuAsoNro = ? AND VencTipo = ?",
                   document.type, document.number, dueDate, payment.type, payment.number, instalmentType);
  // Applying the same payment to the same instalment again adds to its row: 40 and then 10 leave
  // one row with 50 paid.
  if (ex.onRow()) {
    Decimal paid = ex.d(0) + amount;
    change(db, "RoadFix:payrow2",
           "UPDATE VENCIM SET DocuPagado = ? WHERE DocuTip = ? AND DocuNro = ? AND DocuFchVto = ? AND DocuAsoTip = ? "
           "AND DocuAsoNro = ? AND VencTipo = ?",
           paid, document.type, document.number, dueDate, payment.type, payment.number, instalmentType);
  } else {
    // DocuMonto stays zero in a payment's row; a value there would raise what the instalment owes.
    Vencim v;
    v.DocuTip = document.type;
    v.DocuNro = document.number;
    v.DocuFchVto = dueDate;
    v.DocuAsoTip = payment.type;
    v.DocuAsoNro = payment.number;
    v.VencTipo = instalmentType;
    v.DocuPagado = amount;
    v.VencPlazCo = profile;
    insert(db, v);
  }
  // Both sides fall by the same amount, so the member's debt needs no update. A sale of 100 and a
  // payment of 40 net to 60 before; afterwards the sale has 60 pending and the payment 0, still
  // 60.
  Decimal docPend = doc.pend - amount, payPend = pay.pend - amount;
  // Reaching zero closes a document with status 2; a partial application keeps the status it had.
  setPending(db, document, docPend, docPend.isZero() ? 2 : doc.status);
  setPending(db, payment, payPend, payPend.isZero() ? 2 : pay.status);
}

void applyPayment(db::Connection& db, const DocKey& payment, const Sale& sale, size_t i, const Decimal& amount) {
  applyPaymentTo(db, payment, sale.key, sale.dueDates.at(i), sale.instalmentType, sale.profile, amount);
}

// Pays from the first instalment onwards. With 30 owed on each of two instalments, 45 pays the
// first and puts 15 on the second; anything beyond the sale's debt stays pending on the payment.
DocKey payInstalments(db::Connection& db, const Sale& sale, const Decimal& amount, const Date& date) {
  DocKey pay = postPayment(db, {.account = sale.account, .date = date, .total = amount, .currency = sale.currency});
  Decimal left = amount;
  for (size_t i = 0; i < sale.dueDates.size() && left > Decimal(0); ++i) {
    Decimal owed = instalmentOwed(db, sale, i);
    // Paid instalments are skipped because applyPaymentTo rejects an amount of zero.
    if (owed <= Decimal(0)) continue;
    Decimal a = std::min(owed, left);
    applyPayment(db, pay, sale, i, a);
    left -= a;
  }
  return pay;
}

DocKey postCreditNote(db::Connection& db, const Sale& sale, const Decimal& amount, const Date& date) {
  auto& st = query(db, "RoadFix:afc", "SELECT DocuFchEmi FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?", sale.key.type,
                   sale.key.number);
  // Stored with the note as the affected date, from which the consistency check takes the dollar
  // rate for types starting with N. It is empty if the sale is not stored.
  Date issued = st.onRow() ? st.date(0) : Date();
  DocKey nc = postPayment(db, {.account = sale.account,
                               .type = kCreditNote,
                               .date = date,
                               .total = amount,
                               .currency = sale.currency,
                               .affectedType = sale.key.type,
                               .affectedNumber = sale.key.number,
                               .affectedDate = issued});
  Decimal left = amount;
  // Runs from the last instalment back to the first, the reverse of payInstalments. The test comes
  // before the decrement, so three instalments give 2, 1, 0 and the unsigned index is never used
  // after wrapping.
  for (size_t i = sale.dueDates.size(); i-- > 0 && left > Decimal(0);) {
    Decimal owed = instalmentOwed(db, sale, i);
    if (owed <= Decimal(0)) continue;
    Decimal a = std::min(owed, left);
    applyPayment(db, nc, sale, i, a);
    left -= a;
  }
  return nc;
}

// --- Retention -----------------------------------------------------------------

void makeRetentionRun(db::Connection& db, const RetentionRun& run) {
  insert(db, Retenc{run.date, run.habilitation, run.rate, run.collected});
}

// Records one instalment at three levels: its own RETVEN row, then the member's and the document's
// totals, which are created on first use and added to afterwards. The levels have to change
// together because checkRoadConsistency sums the instalments again.
void retainInstalment(db::Connection& db, const RetentionRun& run, const Sale& sale, size_t i, const Decimal& asked,
                      const Decimal& paid, const Decimal& interest, const std::string& type) {
  auto& doc = query(db, "RoadFix:retdoc0",
                    "SELECT CarpTipo, CarpNro FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?", sale.key.type,
                    sale.key.number);
  // Copied out at once for the RETVEN row; without a stored document the folder is left blank with
  // number 0.
  std::string folderType = doc.onRow() ? doc.s(0) : "";
  int folderNumber = doc.onRow() ? doc.num(1) : 0;
  Retven r;
  r.ReteFEmi = run.date;
  r.HabiCod = run.habilitation;
  r.CliNro = sale.account;
  r.VDocTip = sale.key.type;
  r.VDocNro = sale.key.number;
  r.VenRFVto = sale.dueDates.at(i);
  r.VenrATip = sale.key.type;
  r.VenrANro = sale.key.number;
  // A caller may record a type other than the sale's. It must still lead to an instalment,
  // directly or through the dollar form the consistency check tries.
  r.VenRVTip = type.empty() ? sale.instalmentType : type;
  r.VenRMonto = asked;
  r.VenRPagado = paid;
  r.VenRIntere = interest;
  r.VenROrig = sale.amounts.at(i);
  r.VenRMone = sale.currency;
  r.VenRCTip = folderType;
  r.VenRCNro = folderNumber;
  r.VenRPlaz = sale.profile;
  insert(db, r);

  auto& cli = query(db, "RoadFix:retcli",
                    "SELECT ReteMonto, RetePagado FROM RETCLI WHERE ReteFEmi = ? AND HabiCod = ? AND CliNro = ?", run.date,
                    run.habilitation, sale.account);
  if (cli.onRow()) {
    // Interest counts as asked but is kept apart in RETVEN: 100 asked with 5 interest and 80 paid,
    // then 50 asked and 50 paid, bring the member to 155 and 130.
    Decimal m = cli.d(0) + asked + interest, p = cli.d(1) + paid;
    change(db, "RoadFix:retcli2",
           "UPDATE RETCLI SET ReteMonto = ?, RetePagado = ? WHERE ReteFEmi = ? AND HabiCod = ? AND CliNro = ?", m, p,
           run.date, run.habilitation, sale.account);
  } else {
    insert(db, Retcli{run.date, run.habilitation, sale.account, asked + interest, paid});
  }

  auto& rd = query(db, "RoadFix:retdoc",
                   "SELECT RetDMonto, RetDPagado, RetDOrig FROM RETDOC WHERE ReteFEmi = ? AND HabiCod = ? AND CliNro = ? "
                   "AND VDocTip = ? AND VDocNro = ?",
                   run.date, run.habilitation, sale.account, sale.key.type, sale.key.number);
  // Only the RetDOrig total uses this converted figure: 10 paid in currency 2 at a run rate of 40
  // adds 400 there, but 10 to RetDPagado.
  Decimal national = sale.currency == 2 ? paid * run.rate : paid;
  if (rd.onRow()) {
    Decimal m = rd.d(0) + asked + interest, p = rd.d(1) + paid, o = rd.d(2) + national;
    change(db, "RoadFix:retdoc2",
           "UPDATE RETDOC SET RetDMonto = ?, RetDPagado = ?, RetDOrig = ?, RetDPrior = ? WHERE ReteFEmi = ? AND "
           "HabiCod = ? AND CliNro = ? AND VDocTip = ? AND VDocNro = ?",
           m, p, o.round(2), paid.isZero() ? std::string() : r.VenRVTip, run.date, run.habilitation, sale.account,
           sale.key.type, sale.key.number);
  } else {
    insert(db, Retdoc{run.date, run.habilitation, sale.account, sale.key.type, sale.key.number, asked + interest, paid,
                      national.round(2), paid.isZero() ? std::string() : r.VenRVTip});
  }
}

// Turns what a run retained from one member into a single payment and spreads it over the
// instalments it was retained for. Needs the rows written by retainInstalment; an empty key comes
// back, and nothing is posted, when none of them has a paid amount.
DocKey collectRetention(db::Connection& db, const RetentionRun& run, int account) {
  if (run.collected.empty()) throw std::logic_error("the run is not collected");
  struct Paid {
    DocKey doc;
    Date due;
    std::string type;
    int profile;
    Decimal amount;
  };
  // The rows are gathered first because the payment is posted with their total, which is known
  // only after the last one.
  std::vector<Paid> paid;
  auto& st = query(db, "RoadFix:collect",
                   "SELECT VDocTip, VDocNro, VenRFVto, VenRVTip, VenRPlaz, VenRPagado FROM RETVEN WHERE ReteFEmi = ? "
                   "AND HabiCod = ? AND CliNro = ? ORDER BY VenRFVto",
                   run.date, run.habilitation, account);
  Decimal total;
  for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) {
    if (st.d(5) <= Decimal(0)) continue;
    paid.push_back({{st.s(0), st.num(1)}, st.date(2), st.s(3), st.num(4), st.d(5)});
    total += st.d(5);
  }
  if (paid.empty()) return {};
  DocKey pay = postPayment(db, {.account = account, .date = run.collected, .total = total});
  // The amounts add up to the payment's total, so once the last is applied the payment has nothing
  // pending and is closed.
  for (const auto& p : paid) applyPaymentTo(db, pay, p.doc, p.due, p.type, p.profile, p.amount);
  return pay;
}

// --- Payment papers ------------------------------------------------------------

Paper makePaper(db::Connection& db, Paper what) {
  if (what.number.empty()) {
    auto& st = query(db, "RoadFix:paperno", "SELECT COUNT(*) FROM OPFI");
    char buf[32];
    // Numbers come from the count of stored papers, padded to eight digits: the first is 00001001,
    // the next 00001002.
    std::snprintf(buf, sizeof buf, "%08lld", 1000 + maxOf(st) + 1);
    what.number = buf;
  }
  Opfi o;
  o.OpFiTipo = what.type;
  o.OpFiNro = what.number;
  o.OpFiEmitNr = what.issuer;
  o.OpFiEmitNo = what.issuerName;
  o.OpFiImport = what.amount;
  o.Cod_moneda = what.currency;
  o.OpFiLibrad = what.drawer;
  o.OpFiBCta = what.bankAccount;
  o.OpFiLibrFe = what.drawn;
  // A paper without a due date falls due on the day it is drawn.
  o.OpFiVencFe = what.due.empty() ? what.drawn : what.due;
  o.OpFiEfectF = what.cashed;
  o.OpFiAcrNom = what.payee;
  o.OpfiUltSta = what.lastStatus;
  insert(db, o);
  // The parameter is a copy, so a generated number reaches the caller only through this return
  // value.
  return what;
}

void makePaperMovement(db::Connection& db, const Movement& m) {
  Ofmov r;
  r.OpFiTipo = m.paperType;
  r.OpFiNro = m.paperNumber;
  r.OpFiEmitNr = m.issuer;
  r.OpFiMovimi = m.movement;
  r.OpFiMoviFe = m.date;
  r.OpFiStatus = m.status;
  r.SisCod = m.system;
  r.OpFiAsocTi = m.voucherType;
  r.OpFiAsocNr = m.voucherNumber;
  r.OpFiAsocEm = m.voucherAccount;
  r.OFMvImport = m.amount;
  r.Cod_imputa = m.ledgerAccount;
  insert(db, r);
}

// Writes a paper and the movement that ties it to an already posted payment. A missing date or
// amount comes from the payment, so a bare Paper covers it in full.
Paper payWithPaper(db::Connection& db, const DocKey& payment, int account, Paper paper) {
  auto& st = query(db, "RoadFix:paydoc", "SELECT DocuFchEmi, DocuTotal, DocuMoneda FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?",
                   payment.type, payment.number);
  if (!st.onRow()) throw std::logic_error("no payment " + payment.type + " " + std::to_string(payment.number));
  if (paper.drawn.empty()) paper.drawn = st.date(0);
  if (paper.amount.isZero()) paper.amount = st.d(1);
  // Unlike date and amount, the currency is taken from the payment even if the paper names one.
  paper.currency = st.num(2);
  // The result has to be taken back, since the movement below needs the number that makePaper may
  // have generated.
  paper = makePaper(db, paper);
  makePaperMovement(db, {.paperType = paper.type,
                         .paperNumber = paper.number,
                         .issuer = paper.issuer,
                         .date = paper.drawn,
                         .voucherType = payment.type,
                         .voucherNumber = voucherNumber14(payment.number),
                         .voucherAccount = account,
                         .amount = paper.amount});
  return paper;
}

// --- Products ------------------------------------------------------------------

void makeProduct(db::Connection& db, const Decimal& code, const std::string& name, int family, int subfamily) {
  Produc p;
  p.Cod_prod = code;
  p.Des_prod = name;
  p.Cod_famili = family;
  p.SFamCod = subfamily;
  insert(db, p);
}

// --- Consistency -------------------------------------------------------------

std::vector<std::string> checkRoadConsistency(db::Connection& db) {
  // Reads each table whole, builds totals in memory and compares them with the stored ones. An
  // empty result means no difference was found.
  std::vector<std::string> out;
  auto say = [&](const std::string& s) {
    // Messages after the fortieth are dropped, so a full list may not show everything.
    if (out.size() < 40) out.push_back(s);
  };
  using Key = std::pair<std::string, long long>;
  auto name = [](const Key& k) { return k.first + " " + std::to_string(k.second); };

  std::map<Key, Decimal> owedByRows, appliedBy;
  {
    auto& st = query(db, "RoadChk:1", "SELECT DocuTip, DocuNro, DocuAsoTip, DocuAsoNro, DocuMonto, DocuPagado FROM VENCIM");
    for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) {
      Key doc{st.s(0), st.i(1)}, aso{st.s(2), st.i(3)};
      owedByRows[doc] += st.d(4) - st.d(5);
      // An instalment's own row names its document twice and is no application. With rows of 100/0
      // for a sale itself and 0/40 for a payment, the sale owes 60 and the payment has applied 40.
      if (aso != doc) appliedBy[aso] += st.d(5);
    }
    st.close();
  }
  std::map<Key, Decimal> linesNet;
  std::set<Key> withLines;
  {
    auto& st = query(db, "RoadChk:2", "SELECT DocuTip, DocuNro, DocuNetoLi FROM DOCULI");
    for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) {
      Key k{st.s(0), st.i(1)};
      linesNet[k] += st.d(2);
      withLines.insert(k);
    }
    st.close();
  }
  const DollarRates rates = DollarRates::load(db);
  std::map<long long, Decimal> owedByDocs;
  std::set<Key> documents;
  {
    auto& st = query(db, "RoadChk:3",
                     "SELECT DocuTip, DocuNro, DocuStatus, DocuPend, DocuTotal, DocuMerca, DocuIva, DocuNeto, DocuMoneda, "
                     "DocuFchEmi, DocuAfcFch, Nro_deudor FROM DOCUME");
    for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) {
      Key k{st.s(0), st.i(1)};
      documents.insert(k);
      const std::string type = st.text(0);
      int status = st.num(2);
      Decimal pend = st.d(3), total = st.d(4);
      // Debit documents without instalment rows are not compared, and a negative status excludes a
      // document from both pending checks.
      if (debitFamily(type) && status >= 0 && owedByRows.count(k) && owedByRows[k] != pend)
        say(name(k) + ": DocuPend " + pend.str() + " but its instalments owe " + owedByRows[k].str());
      // The map yields zero for a document that has applied nothing, so its whole total must still
      // be pending.
      if (creditFamily(type) && status >= 0 && total - appliedBy[k] != pend)
        say(name(k) + ": DocuPend " + pend.str() + " but it applied " + appliedBy[k].str() + " of " + total.str());
      if (status == 2 && !pend.isZero()) say(name(k) + ": closed with " + pend.str() + " pending");
      if (withLines.count(k)) {
        if (st.d(5) + st.d(6) != total) say(name(k) + ": DocuTotal is not DocuMerca plus DocuIva");
        if (linesNet[k] != st.d(7)) say(name(k) + ": DocuNeto " + st.d(7).str() + " but its lines " + linesNet[k].str());
      }
      // Only open documents with something pending make up the debt, which is what the posting
      // functions add to DeudAdeuda.
      if (status != 0 || pend <= Decimal(0)) continue;
      int sign = debitFamily(type) ? 1 : creditFamily(type) ? -1 : 0;
      Decimal amount = pend;
      if (st.i(8) == 2) {
        // Dollar amounts are valued at the rate of the document's own date, except that a type
        // starting with N uses the affected document's date when it has one.
        Date rateDate = type[0] == 'N' && !st.date(10).empty() ? st.date(10) : st.date(9);
        amount = amount * rates.at(rateDate);
      }
      owedByDocs[st.i(11)] += amount * sign;
    }
    st.close();
  }
  {
    auto& st = query(db, "RoadChk:4", "SELECT Nro_deudor, DeudAdeuda FROM DEUDOR");
    for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) {
      // Amounts are summed unrounded and rounded once here. An account with no open documents gets
      // zero, so its DeudAdeuda must be zero as well.
      Decimal expected = owedByDocs[st.i(0)].round(2);
      if (expected != st.d(1))
        say("account " + std::to_string(st.i(0)) + ": DeudAdeuda " + st.d(1).str() + " but its documents owe " +
            expected.str());
    }
    st.close();
  }

  // The set holds the full identity of a VENCIM row, with the date as ISO text, so a retained
  // instalment can be looked up by all six parts.
  std::set<std::tuple<std::string, long long, std::string, std::string, long long, std::string>> instalments;
  {
    auto& st = query(db, "RoadChk:5", "SELECT DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo FROM VENCIM");
    for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next())
      instalments.insert({st.s(0), st.i(1), st.date(2).iso(), st.s(3), st.i(4), st.text(5)});
    st.close();
  }
  std::set<std::pair<std::string, long long>> runs;
  {
    auto& st = query(db, "RoadChk:6", "SELECT ReteFEmi, HabiCod FROM RETENC");
    for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) runs.insert({st.date(0).iso(), st.i(1)});
    st.close();
  }
  using RunMember = std::tuple<std::string, long long, long long>;
  std::map<RunMember, std::pair<Decimal, Decimal>> byMember;
  std::map<std::tuple<std::string, long long, long long, std::string, long long>, std::pair<Decimal, Decimal>> byDoc;
  {
    auto& st = query(db, "RoadChk:7",
                     "SELECT ReteFEmi, HabiCod, CliNro, VDocTip, VDocNro, VenRFVto, VenrATip, VenrANro, VenRVTip, VenRMonto, "
                     "VenRPagado, VenRIntere FROM RETVEN");
    for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) {
      std::string run = st.date(0).iso();
      Decimal asked = st.d(9) + st.d(11), paid = st.d(10);
      // A first access creates a pair of zeros, so rows can be added without testing whether the
      // member was seen before.
      auto& m = byMember[{run, st.i(1), st.i(2)}];
      m.first += asked, m.second += paid;
      auto& d = byDoc[{run, st.i(1), st.i(2), st.s(3), st.i(4)}];
      d.first += asked, d.second += paid;
      if (!runs.count({run, st.i(1)}))
        say("retained " + st.s(3) + " " + std::to_string(st.i(4)) + " of run " + run + " has no RETENC row");
      std::string type = st.text(8);
      std::string other = type;
      // A three-character type with a blank in the middle has a second form with the dollar sign
      // at the end: X, blank, Y becomes XY$. Either form may match the instalment.
      if (type.size() == 3 && type[1] == ' ') other = {type[0], type[2], '$'};
      bool found = false;
      for (const std::string& t : {type, other})
        found = found || instalments.count({st.s(3), st.i(4), st.date(5).iso(), st.s(6), st.i(7), t});
      if (!found)
        say("retained " + st.s(3) + " " + std::to_string(st.i(4)) + " due " + st.date(5).dmy() + " is no instalment");
    }
    st.close();
  }
  {
    auto& st = query(db, "RoadChk:8", "SELECT ReteFEmi, HabiCod, CliNro, ReteMonto, RetePagado FROM RETCLI");
    for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) {
      // A stored total without RETVEN rows is compared with zero. Using find keeps the lookup from
      // adding an entry to the map.
      auto it = byMember.find({st.date(0).iso(), st.i(1), st.i(2)});
      Decimal a = it == byMember.end() ? Decimal() : it->second.first;
      Decimal p = it == byMember.end() ? Decimal() : it->second.second;
      if (a != st.d(3) || p != st.d(4))
        say("retention of " + std::to_string(st.i(2)) + " at " + st.date(0).dmy() + ": " + st.d(3).str() + "/" +
            st.d(4).str() + " but its instalments " + a.str() + "/" + p.str());
    }
    st.close();
  }
  {
    auto& st = query(db, "RoadChk:9", "SELECT ReteFEmi, HabiCod, CliNro, VDocTip, VDocNro, RetDMonto, RetDPagado FROM RETDOC");
    for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) {
      // The same comparison one level down, per document. RetDOrig is left out because it holds
      // converted amounts, while these sums are in the document's currency.
      auto it = byDoc.find({st.date(0).iso(), st.i(1), st.i(2), st.s(3), st.i(4)});
      Decimal a = it == byDoc.end() ? Decimal() : it->second.first;
      Decimal p = it == byDoc.end() ? Decimal() : it->second.second;
      if (a != st.d(5) || p != st.d(6))
        say("document retention " + st.s(3) + " " + std::to_string(st.i(4)) + " at " + st.date(0).dmy() +
            " does not match its instalments");
    }
    st.close();
  }
  std::set<std::tuple<std::string, std::string, long long>> papers;
  {
    auto& st = query(db, "RoadChk:10", "SELECT OpFiTipo, OpFiNro, OpFiEmitNr FROM OPFI");
    for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next())
      papers.insert({st.s(0), st.text(1), st.i(2)});
    st.close();
  }
  {
    auto& st = query(db, "RoadChk:11", "SELECT OpFiTipo, OpFiNro, OpFiEmitNr, SisCod, OpFiAsocTi, OpFiAsocNr FROM OFMOV");
    for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) {
      if (!papers.count({st.s(0), st.text(1), st.i(2)})) say("movement of " + st.s(0) + " " + st.s(1) + " has no paper");
      if (st.s(3) == "VEN") {
        // atoll skips leading blanks and stops at trailing ones, so both voucher number layouts
        // give the same number. Text with no digits gives 0.
        long long n = std::atoll(st.s(5).c_str());
        if (!documents.count({st.s(4), n})) say("movement of " + st.s(0) + " " + st.s(1) + " names no sales document");
      }
    }
    st.close();
  }
  {
    // A delivery record names the stored document that delivered or
    // invoiced the line, never the document it belongs to: the walks over
    // these links would go round without end. Only an order's record of
    // what it foresees names the order.
    auto& st = query(db, "RoadChk:12", "SELECT DocuTip, DocuNro, DocuNroLin, EntrAsoTip, EntrAsoNro, EntrCantPr FROM ENTREG");
    for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) {
      const Key of{st.s(0), st.i(1)}, named{st.s(3), st.i(4)};
      const std::string record = "delivery record of " + name(of) + " line " + std::to_string(st.i(2));
      // The exception is an order, a type starting with P, with a positive EntrCantPr. Such a
      // record goes on to the next test, so the order it names must still exist.
      if (named == of && !(of.first[0] == 'P' && st.d(5) > Decimal(0)))
        say(record + " names its own document");
      else if (!documents.count(named))
        say(record + " names " + name(named) + ", which is no document");
    }
    st.close();
  }
  {
    // A terminal sale's line charges the VAT rate of its product, as every
    // other document's line of it does; a product no longer in the
    // catalogue has none to compare with.
    std::map<long long, Decimal> vatRates;
    for (const catalog::Product& p : catalog::products()) vatRates[p.code] = catalog::vatRate(p.vat);
    auto& st = query(db, "RoadChk:13", "SELECT kventip, kvennro, kvennrolin, Cod_prod, kPor_iva FROM KVENTA1");
    for (int rc = st.onRow() ? db::kOk : db::kNoMoreRows; rc == db::kOk; rc = st.next()) {
      // The product code is read as a Decimal and turned into an integer to match the catalogue's
      // key.
      const long long product = st.d(3).round(0).toInteger();
      const auto rate = vatRates.find(product);
      // Rates are compared as Decimals, so any difference is reported, however small.
      if (rate != vatRates.end() && st.d(4) != rate->second)
        say("terminal sale " + st.s(0) + " " + std::to_string(st.i(1)) + " line " + std::to_string(st.i(2)) + " at " +
            st.d(4).str() + " % but its product " + std::to_string(product) + " at " + rate->second.str() + " %");
    }
    st.close();
  }
  return out;
}

}  // namespace nax::road
