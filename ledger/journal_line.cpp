#include "ledger/journal_line.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "common/account_currency.h"
#include "common/audit.h"
#include "common/currency.h"
#include "common/fixed_text.h"
#include "common/station_context.h"
#include "kernel/basics.h"
#include "ledger/voucher_reference.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/held_commits.h"
#include "platform/db/multi_row.h"

namespace nax::ledger {
namespace {

constexpr std::size_t kTextWidth = 30;
constexpr std::size_t kVoucherWidth = 22;

Decimal convert(const Decimal& amount, int from, int to, const Date& at) {
  Decimal out;
  common::PXchange(amount, from, to, at, "<", out);
  return out;
}

struct Amounts {
  Decimal national, account, dollar;
};

// The three amounts from the document amount A in currency C, for an
// account in currency K.
Amounts fromDocumentAmount(const Decimal& a, int c, int k, const Date& at) {
  Amounts r;
  if (k == common::kNationalCurrency) {
    r.national = c == common::kNationalCurrency ? a : convert(a, c, 1, at);
    r.account = 0;
    r.dollar = convert(a, c, 2, at);
  } else if (k == common::kDollar) {
    r.account = c == common::kDollar ? a : convert(a, c, 2, at);
    r.national = convert(a, c, 1, at);
    r.dollar = r.account;
  } else {
    r.account = k == c ? a : convert(a, c, k, at);
    r.national = convert(a, c, 1, at);
    r.dollar = convert(a, c, 2, at);
  }
  return r;
}

std::string nullAccountText(int entry, const Decimal& account, const Date& entryDate, int branch) {
  std::string acc = account.round(2).str(2);
  if (acc.size() < 7) acc.insert(0, 7 - acc.size(), ' ');
  return "Null A:" + strx(Decimal(entry), 10) + " I:" + acc + " F:" +
         (entryDate.empty() ? std::string("  /  /  ") : entryDate.dmy2()) + " S:" + strx(Decimal(branch), 10);
}

JournalPosting* openPosting = nullptr;

// Any answer of a write but done is a failure; a read's 101 is no row.
bool failed(int rc) { return rc != db::kOk && rc != db::kNoMoreRows; }

// A line as it is stored.
struct Line {
  int number = 0;
  Decimal account, mn, me, us;
  std::string side;
  Date rateDate;
  std::string voucher, text;
  int branch = 0;
  std::string folder;
  int folderNumber = 0, sector = 0, section = 0;
  std::string accrual;
};

// What a line of a summarised entry ("R") merges by: the stored line equal
// in these (a blank folder type matches any) takes its amounts.
struct MergeKey {
  std::string side;
  Decimal account;
  Date rateDate;
  int branch = 0, folderNumber = 0;
  std::string folder;
  int anyFolder = 0, sector = 0, section = 0;
  auto tie() const { return std::tie(side, account, rateDate, branch, folderNumber, folder, anyFolder, sector, section); }
  bool operator<(const MergeKey& o) const { return tie() < o.tie(); }
  // Whether `line` is equal in them, as the engine compares the columns.
  bool matches(const Line& line) const {
    return db::charValue(line.side) == db::charValue(side) && line.account.round(3) == account &&
           line.rateDate == rateDate && line.branch == branch && line.folderNumber == folderNumber &&
           (anyFolder == 1 || db::charValue(line.folder) == db::charValue(folder)) && line.sector == sector &&
           line.section == section;
  }
};

// One entry as a posting holds it: its header as read under lock, the
// number of its next line, the amounts its totals grow by, its new lines
// and what merges add to lines stored before.
struct Entry {
  Date date;
  std::string kind;
  Date lockDate;
  long long next = 1;
  bool numbered = false;  // a new line took a number: the counter moves
  Decimal mnD, mnC, usD, usC;
  std::vector<Line> lines;
  std::map<int, Amounts> grown;   // stored line -> amounts added
  std::map<MergeKey, int> stored;  // the stored line a key merges into, 0: none
};

using BalanceKey = std::tuple<Decimal, Date, int>;  // account, month end, branch
struct BalanceSums {
  Decimal mnD, mnC, meD, meC, usD, usC;
};

// The statement that writes `rows` rows at once: `head`, the rows, `tail`.
// One text per number of rows, each under an id of its own.
db::Statement& rowsStatement(const std::string& id, const char* head, const char* row, const char* tail,
                             std::size_t rows) {
  std::string sql = head;
  for (std::size_t i = 0; i < rows; ++i) {
    if (i) sql += ", ";
    sql += row;
  }
  sql += tail;
  return db::Default().stmt(rows == 1 ? id : id + "/" + std::to_string(rows), sql);
}

// The header of the entry under lock, with the posting lock date and the
// number of the entry's next line (past its counter and past any line
// stored beyond it, which is never overwritten) in the same read. Answers
// 0, 101 without header, or the code of the lock that failed.
int readHeader(int entryNumber, Entry& e) {
  auto& head = db::Default().stmt(
      "PGrLiNew:1",
      "SELECT Fecha_asie, Asto_actua, Cult_numer, "
      "(SELECT MAX(L.Nro_renglo) FROM LINAST L WHERE L.Nro_asient = CABAST.Nro_asient "
      "AND L.Nro_renglo > COALESCE(CABAST.Cult_numer, 0)), "
      "(SELECT P.DeFecAS FROM CONPRE P WHERE P.Con_pre = 0) "
      "FROM CABAST WHERE Nro_asient = ? FOR UPDATE");
  const int rc = head.exec(entryNumber);
  if (rc == db::kOk) {
    e.date = head.date(0);
    e.kind = head.s(1);
    e.next = head.i(2) + 1;
    if (!head.isNull(3)) e.next = head.i(3) + 1;
    e.lockDate = head.date(4);
  }
  head.close();
  return rc;
}

}  // namespace

struct JournalPosting::Pending {
  // The rates of every conversion of the posting, read once.
  common::RatesReadOnce rates;
  std::map<int, Entry> entries;
  std::map<BalanceKey, BalanceSums> balances;
  common::AccountCurrencies currencies;
  std::vector<std::string> audits;

  // Everything held, written: per entry its new lines, the stored lines
  // merges grew and its totals and counter, then the balances in key
  // order. Does not commit. Answers 0, or the code of the write that
  // failed.
  int write();
  // The audit lines, after the commit of what they tell of.
  void writeAudits();
};

namespace {

int insertLines(int entryNumber, const Date& entryDate, const std::vector<Line>& lines) {
  for (std::size_t from = 0; from < lines.size(); from += db::kRowsPerStatement) {
    const std::size_t n = std::min(db::kRowsPerStatement, lines.size() - from);
    auto& ins = rowsStatement("PGrLiNew:5",
                              "INSERT INTO LINAST (Nro_asient, Nro_renglo, Cod_imputa, Imp_mn, Imp_me, Dol_ajusta, "
                              "Debe_haber, Fec_cotiza, Asto_compr, Line_conce, RengSucu, FechaAsien, CarpTipo, CarpNro, "
                              "Cod_sector, Cod_seccio, SinCotAuto, AstoDeveng, Imp_mh, LNroAsAn) VALUES ",
                              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 0, 0)", "", n);
    std::vector<db::Value> values;
    values.reserve(n * 17);
    for (std::size_t i = from; i < from + n; ++i) {
      const Line& l = lines[i];
      for (db::Value v : {db::toValue(entryNumber), db::toValue(l.number), db::toValue(l.account), db::toValue(l.mn),
                          db::toValue(l.me), db::toValue(l.us), db::toValue(l.side), db::toValue(l.rateDate),
                          db::toValue(l.voucher), db::toValue(l.text), db::toValue(l.branch), db::toValue(entryDate),
                          db::toValue(l.folder), db::toValue(l.folderNumber), db::toValue(l.sector),
                          db::toValue(l.section), db::toValue(l.accrual)})
        values.push_back(std::move(v));
    }
    if (const int rc = ins.execValues(values); rc != db::kOk) return rc;
  }
  return db::kOk;
}

// The balances grow by the sums, each row created when the month has none
// at the branch yet (or grown when another station created it meanwhile),
// in one statement for up to db::kRowsPerStatement rows, in key order.
int addToMonthlyBalances(const std::map<BalanceKey, BalanceSums>& balances) {
  auto it = balances.begin();
  while (it != balances.end()) {
    const std::size_t n = std::min<std::size_t>(db::kRowsPerStatement, std::distance(it, balances.end()));
    auto& upsert = rowsStatement(
        "PGrLiNew:9",
        "INSERT INTO COSAME (Cod_imputa, RubFecha, SucuCod, RubMnD, RubMnC, RubMeD, RubMeC, RubDaD, RubDaC, RubIPMD, "
        "RubIPMC, RubIPMH, RubMhD, RubMhC) VALUES ",
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)",
        " ON CONFLICT (Cod_imputa, RubFecha, SucuCod) DO UPDATE SET RubMnD = COSAME.RubMnD + excluded.RubMnD, "
        "RubMnC = COSAME.RubMnC + excluded.RubMnC, RubMeD = COSAME.RubMeD + excluded.RubMeD, "
        "RubMeC = COSAME.RubMeC + excluded.RubMeC, RubDaD = COSAME.RubDaD + excluded.RubDaD, "
        "RubDaC = COSAME.RubDaC + excluded.RubDaC",
        n);
    std::vector<db::Value> values;
    values.reserve(n * 9);
    for (std::size_t i = 0; i < n; ++i, ++it) {
      const auto& [key, b] = *it;
      const auto& [account, monthEnd, branch] = key;
      for (db::Value v : {db::toValue(account), db::toValue(monthEnd), db::toValue(branch), db::toValue(b.mnD),
                          db::toValue(b.mnC), db::toValue(b.meD), db::toValue(b.meC), db::toValue(b.usD),
                          db::toValue(b.usC)})
        values.push_back(std::move(v));
    }
    if (const int rc = upsert.execValues(values); rc != db::kOk) return rc;
  }
  return db::kOk;
}

}  // namespace

int JournalPosting::Pending::write() {
  auto& db = db::Default();
  for (auto& [number, e] : entries) {
    if (const int rc = insertLines(number, e.date, e.lines); rc != db::kOk) return rc;
    auto& grow = db.stmt("PGrLiNew:4",
                         "UPDATE LINAST SET Imp_mn = Imp_mn + ?, Imp_me = Imp_me + ?, Dol_ajusta = Dol_ajusta + ?, "
                         "Line_conce = ?, Asto_compr = ? WHERE Nro_asient = ? AND Nro_renglo = ?");
    for (const auto& [line, g] : e.grown)
      if (const int rc = grow.exec(g.national, g.account, g.dollar, std::string(), std::string(), number, line);
          rc != db::kOk)
        return rc;
    int rc;
    if (e.numbered) {
      rc = db.stmt("PGrLiNew:10",
                   "UPDATE CABAST SET Tmn_debe = Tmn_debe + ?, Tmn_haber = Tmn_haber + ?, Tda_debe = Tda_debe + ?, "
                   "Tda_haber = Tda_haber + ?, Cult_numer = ? WHERE Nro_asient = ?")
               .exec(e.mnD, e.mnC, e.usD, e.usC, e.next - 1, number);
    } else {
      rc = db.stmt("PGrLiNew:2",
                   "UPDATE CABAST SET Tmn_debe = Tmn_debe + ?, Tmn_haber = Tmn_haber + ?, "
                   "Tda_debe = Tda_debe + ?, Tda_haber = Tda_haber + ? WHERE Nro_asient = ?")
               .exec(e.mnD, e.mnC, e.usD, e.usC, number);
    }
    if (rc != db::kOk) return rc;
  }
  return addToMonthlyBalances(balances);
}

void JournalPosting::Pending::writeAudits() {
  if (audits.empty()) return;
  int user = 0;
  std::string userName;
  common::PGetUsua(user, userName);
  for (const std::string& text : audits) common::PAudit(user, text);
  audits.clear();
}

void PFecBloq(Date& lockDate) {
  auto& q = db::Default().stmt("PFecBloq:1", "SELECT DeFecAS FROM CONPRE WHERE Con_pre = 0");
  if (q.exec() == db::kOk) lockDate = q.date(0);
  q.close();
  messages().cancelRequested();
}

int PSumRAs(int entryNumber, int& lineNumber) {
  auto& db = db::Default();
  auto& head = db.stmt("PSumRAs:1", "SELECT Cult_numer FROM CABAST WHERE Nro_asient = ? FOR UPDATE");
  if (const int rc = head.exec(entryNumber); rc != db::kOk) {
    head.close();
    return rc;
  }
  long long next = head.i(0) + 1;
  head.close();
  // Lines beyond the counter (written by hand, or before the counter was
  // kept) are never overwritten: numbering goes on after the highest.
  auto& beyond = db.stmt("PSumRAs:2", "SELECT MAX(Nro_renglo) FROM LINAST WHERE Nro_asient = ? AND Nro_renglo >= ?");
  if (beyond.exec(entryNumber, next) == db::kOk && !beyond.isNull(0)) next = beyond.i(0) + 1;
  beyond.close();
  auto& write = db.stmt("PSumRAs:3", "UPDATE CABAST SET Cult_numer = ? WHERE Nro_asient = ?");
  if (const int rc = write.exec(next, entryNumber); rc != db::kOk) return rc;
  lineNumber = static_cast<int>(next);
  return db::kOk;
}

int PGrLiNew(int entryNumber, const Decimal& account, const Decimal& amount, const Date& rateDate,
             int currency, const std::string& side, const std::string& text, const std::string& voucher,
             int branch, const std::string& folderType, int folderNumber, int sector, int section,
             const std::string& entryForm, const Decimal& knownNational, const Decimal& knownDollar,
             const Decimal& knownOther, int otherCurrency) {
  auto& db = db::Default();
  JournalPosting* const posting = openPosting;
  // A posting whose line failed writes no further line: what it wrote is
  // gone, and a later line alone would stand for it.
  if (posting && posting->failure_ != db::kOk) return posting->failure_;
  if (branch >= 100) branch = kLineBranchCap;

  std::string accrual;
  if (otherCurrency == kAccruedLine) {
    accrual = "A";
    otherCurrency = 0;
  }
  Decimal a = amount, kn = knownNational, kd = knownDollar, ko = knownOther;
  if (a.isZero() && kn.isZero() && kd.isZero() && ko.isZero()) return db::kOk;
  // A pending Esc asks whether to cancel; the answer changes nothing.
  messages().cancelRequested();

  // Outside a posting the call is a posting of one line, written and
  // committed at its end.
  JournalPosting::Pending single;
  JournalPosting::Pending& work = posting ? *posting->pending_ : single;
  const int k = work.currencies.of(account);

  std::string lineSide = common::cutChars(side, 1);
  if (a.sign() < 0 || kn.sign() < 0 || kd.sign() < 0 || ko.sign() < 0) {
    a = a.abs();
    kn = kn.abs();
    kd = kd.abs();
    ko = ko.abs();
    lineSide = lineSide == "D" ? "H" : "D";
  }
  const bool debit = lineSide == "D";

  Amounts am;
  if (otherCurrency == 0 || kn.isZero()) {
    am = fromDocumentAmount(a, currency, k, rateDate);
  } else {
    am.national = kn;
    am.dollar = kd;
    if (k == common::kNationalCurrency)
      am.account = 0;
    else if (k == common::kDollar && ko.isZero() && kd.sign() > 0)
      am.account = kd;
    else if (k == otherCurrency && ko.sign() > 0)
      am.account = ko;
    else
      am.account = convert(kn, 1, k, rateDate);
  }
  am.national = am.national.round(2);
  am.account = am.account.round(2);
  am.dollar = am.dollar.round(2);

  // Nothing of a line stands without the rest of it: a failure drops the
  // line's writes (and whatever else is pending, which this call would have
  // committed with it) and ends any posting it belongs to.
  auto stop = [&](int rc) -> int {
    if (posting) return posting->fail(rc);
    db.rollback();
    return rc;
  };
  // Outside a posting: the line, its totals, number and balance written
  // and committed together, then the audit lines, which commit on their
  // own, after what they tell of.
  auto finish = [&]() -> int {
    if (const int rc = work.write(); rc != db::kOk) return stop(rc);
    if (const int rc = db::commitPoint(db); rc != db::kOk) return stop(rc);
    work.writeAudits();
    return db::kOk;
  };

  // The header's lock is held to the end of the call (of the posting): its
  // totals, its counter, the lines and the balances are committed together.
  // A lock not granted is no missing header: the line is not written and
  // the caller hears of it. A posting reads each header once.
  auto held = work.entries.find(entryNumber);
  if (held == work.entries.end()) {
    Entry e;
    const int headRc = readHeader(entryNumber, e);
    if (failed(headRc)) return stop(headRc);
    if (headRc == db::kNoMoreRows) {
      // A line outside any entry would be orphaned: it is only recorded.
      work.audits.push_back(nullAccountText(entryNumber, account, Date(), branch));
      if (posting) return db::kNoMoreRows;
      const int rc = finish();
      return rc == db::kOk ? db::kNoMoreRows : rc;
    }
    held = work.entries.emplace(entryNumber, std::move(e)).first;
  }
  Entry& e = held->second;

  Date lineRateDate = rateDate;
  if (e.kind != "D" && (rateDate.month() != e.date.month() || rateDate.year() != e.date.year()))
    lineRateDate = e.date;

  const std::string folder = common::cutChars(folderType, 4);
  const bool balanced = !account.isZero() && !e.date.empty() && branch != 0;
  int lineNumber = 0;
  bool merged = false;
  if (entryForm == "R" && balanced) {
    const MergeKey key{lineSide, account, lineRateDate, branch, folderNumber, folder,
                       folder.find_first_not_of(' ') == std::string::npos ? 1 : 0, sector, section};
    // The lines stored before stay as they are while the header is held
    // (every line of an entry is written under its header's lock), so one
    // look per key serves the posting; those stored come before its new
    // ones.
    auto found = e.stored.find(key);
    if (found == e.stored.end()) {
      auto& equal = db.stmt("PGrLiNew:3",
                            "SELECT Nro_renglo FROM LINAST WHERE Nro_asient = ? AND Debe_haber = ? AND Cod_imputa = ? "
                            "AND Fec_cotiza = ? AND RengSucu = ? AND CarpNro = ? AND (CarpTipo = ? OR 1 = ?) "
                            "AND Cod_sector = ? AND Cod_seccio = ? ORDER BY Nro_renglo LIMIT 1 FOR UPDATE");
      const int rc = equal.exec(entryNumber, lineSide, account, lineRateDate, branch, folderNumber, folder,
                                key.anyFolder, sector, section);
      const int number = rc == db::kOk ? equal.num(0) : 0;
      equal.close();
      if (failed(rc)) return stop(rc);
      found = e.stored.emplace(key, number).first;
    }
    if (found->second != 0) {
      lineNumber = found->second;
      Amounts& g = e.grown[lineNumber];
      g.national += am.national;
      g.account += am.account;
      g.dollar += am.dollar;
      merged = true;
    } else {
      for (Line& l : e.lines) {
        if (!key.matches(l)) continue;
        l.mn += am.national;
        l.me += am.account;
        l.us += am.dollar;
        l.text.clear();
        l.voucher.clear();
        lineNumber = l.number;
        merged = true;
        break;
      }
    }
  }
  if (!merged) {
    lineNumber = static_cast<int>(e.next++);
    e.numbered = true;
    Line l;
    l.number = lineNumber;
    l.account = account;
    l.mn = am.national;
    l.me = am.account;
    l.us = am.dollar;
    l.side = lineSide;
    l.rateDate = lineRateDate;
    l.voucher = common::cutChars(voucher, kVoucherWidth);
    l.text = common::cutChars(text, kTextWidth);
    l.branch = branch;
    l.folder = folder;
    l.folderNumber = folderNumber;
    l.sector = sector;
    l.section = section;
    l.accrual = accrual;
    e.lines.push_back(std::move(l));
  }
  (debit ? e.mnD : e.mnC) += am.national;
  (debit ? e.usD : e.usC) += am.dollar;
  if (balanced) {
    // The key as the engine keeps it: the account in its 3 places.
    BalanceSums& b = work.balances[{account.round(3), e.date.monthEnd(), branch}];
    (debit ? b.mnD : b.mnC) += am.national;
    (debit ? b.meD : b.meC) += am.account;
    (debit ? b.usD : b.usC) += am.dollar;
  }

  if (!e.lockDate.empty() && e.date < e.lockDate)
    work.audits.push_back("Violación de Bloqueo Asto. " + strx(Decimal(entryNumber), 10) + " Lin. " +
                          strx(Decimal(lineNumber), 10));
  if (!balanced) work.audits.push_back(nullAccountText(entryNumber, account, e.date, branch));
  return posting ? db::kOk : finish();
}

JournalPosting::JournalPosting() {
  if (openPosting) {
    outer_ = openPosting;
  } else {
    pending_ = std::make_unique<Pending>();
    openPosting = this;
  }
}

JournalPosting::~JournalPosting() {
  if (outer_) return;
  openPosting = nullptr;
  // Not committed: nothing of it stands. (A program ended by an engine
  // error has dropped it already, and closed the connection.)
  if (!done_ && hasSession() && session().connection && session().connection->isOpen())
    session().connection->rollback();
}

JournalPosting* JournalPosting::open() { return openPosting; }

int JournalPosting::fail(int rc) {
  db::Default().rollback();
  JournalPosting& root = outer_ ? *outer_ : *this;
  if (root.failure_ == db::kOk) root.failure_ = rc;
  return rc;
}

int JournalPosting::commit() {
  auto& db = db::Default();
  if (outer_) return outer_->failure_;
  done_ = true;
  openPosting = nullptr;
  if (failure_ != db::kOk) {
    db.rollback();
    return failure_;
  }
  if (const int rc = pending_->write(); rc != db::kOk) {
    db.rollback();
    return failure_ = rc;
  }
  if (const int rc = db::commitPoint(db); rc != db::kOk) {
    db.rollback();
    return failure_ = rc;
  }
  pending_->writeAudits();
  return db::kOk;
}

}  // namespace nax::ledger
