#include "ledger/journal_line.h"

#include <stdexcept>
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

// The balance of the account in the month at the branch grows by the
// amounts. A row another station created after this one found none is
// grown too. Answers 0, or the code of the write that failed.
int addToMonthlyBalance(const Decimal& account, const Date& monthEnd, int branch, const Decimal& mnD,
                        const Decimal& mnC, const Decimal& meD, const Decimal& meC, const Decimal& daD,
                        const Decimal& daC) {
  auto& db = db::Default();
  auto& grow = db.stmt("PGrLiNew:8",
                       "UPDATE COSAME SET RubMnD = RubMnD + ?, RubMnC = RubMnC + ?, RubMeD = RubMeD + ?, "
                       "RubMeC = RubMeC + ?, RubDaD = RubDaD + ?, RubDaC = RubDaC + ? "
                       "WHERE Cod_imputa = ? AND RubFecha = ? AND SucuCod = ?");
  auto& create = db.stmt("PGrLiNew:9",
                         "INSERT INTO COSAME (Cod_imputa, RubFecha, SucuCod, RubMnD, RubMnC, RubMeD, RubMeC, RubDaD, "
                         "RubDaC, RubIPMD, RubIPMC, RubIPMH, RubMhD, RubMhC) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)");
  // A duplicate key means the row is there now, and the next update finds
  // it; the tries are bounded all the same.
  for (int tries = 0; tries < 50; ++tries) {
    if (const int rc = grow.exec(mnD, mnC, meD, meC, daD, daC, account, monthEnd, branch); rc != db::kOk) return rc;
    if (grow.affected() > 0) return db::kOk;
    const int rc = create.exec(account, monthEnd, branch, mnD, mnC, meD, meC, daD, daC);
    if (rc != db::kDuplicate) return rc;
  }
  return db::kDuplicate;
}

JournalPosting* openPosting = nullptr;

// Any answer of a write but done is a failure; a read's 101 is no row.
bool failed(int rc) { return rc != db::kOk && rc != db::kNoMoreRows; }

}  // namespace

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

  int user = 0;
  std::string userName;
  common::PGetUsua(user, userName);
  Date lockDate;
  PFecBloq(lockDate);

  std::string accrual;
  if (otherCurrency == kAccruedLine) {
    accrual = "A";
    otherCurrency = 0;
  }
  Decimal a = amount, kn = knownNational, kd = knownDollar, ko = knownOther;
  if (a.isZero() && kn.isZero() && kd.isZero() && ko.isZero()) return db::kOk;

  int k = 1;
  common::PGetMone(account, k);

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
  auto stop = [&](int rc) {
    if (posting) return posting->fail(rc);
    db.rollback();
    return rc;
  };
  // The audit lines commit on their own, after what they tell of; inside a
  // posting they wait for its commit.
  auto audit = [&](const std::string& line) {
    if (posting)
      posting->audits_.emplace_back(user, line);
    else
      common::PAudit(user, line);
  };

  // The header's lock is held to the end of the call: its totals, its
  // counter, the line and the balance are committed together. A lock not
  // granted is no missing header: the line is not written and the caller
  // hears of it.
  auto& head = db.stmt("PGrLiNew:1", "SELECT Fecha_asie, Asto_actua FROM CABAST WHERE Nro_asient = ? FOR UPDATE");
  const int headRc = head.exec(entryNumber);
  if (failed(headRc)) {
    head.close();
    return stop(headRc);
  }
  const bool hasHeader = headRc == db::kOk;
  const Date entryDate = hasHeader ? head.date(0) : Date();
  const std::string entryKind = hasHeader ? head.s(1) : std::string();
  head.close();
  if (!hasHeader) {
    // A line outside any entry would be orphaned: it is only recorded.
    if (!posting) {
      if (const int rc = db.commit(); rc != db::kOk) return stop(rc);
    }
    audit(nullAccountText(entryNumber, account, entryDate, branch));
    return db::kNoMoreRows;
  }
  auto& totals = db.stmt("PGrLiNew:2",
                         "UPDATE CABAST SET Tmn_debe = Tmn_debe + ?, Tmn_haber = Tmn_haber + ?, "
                         "Tda_debe = Tda_debe + ?, Tda_haber = Tda_haber + ? WHERE Nro_asient = ?");
  const Decimal z = 0;
  if (const int rc = totals.exec(debit ? am.national : z, debit ? z : am.national, debit ? am.dollar : z,
                                 debit ? z : am.dollar, entryNumber);
      rc != db::kOk)
    return stop(rc);

  Date lineRateDate = rateDate;
  if (entryKind != "D" &&
      (rateDate.month() != entryDate.month() || rateDate.year() != entryDate.year()))
    lineRateDate = entryDate;

  const std::string folder = common::cutChars(folderType, 4);
  int lineNumber = 0;
  bool merged = false;
  if (entryForm == "R" && !account.isZero() && !entryDate.empty() && branch != 0) {
    auto& equal = db.stmt("PGrLiNew:3",
                          "SELECT Nro_renglo FROM LINAST WHERE Nro_asient = ? AND Debe_haber = ? AND Cod_imputa = ? "
                          "AND Fec_cotiza = ? AND RengSucu = ? AND CarpNro = ? AND (CarpTipo = ? OR 1 = ?) "
                          "AND Cod_sector = ? AND Cod_seccio = ? ORDER BY Nro_renglo LIMIT 1 FOR UPDATE");
    const int anyFolder = folder.find_first_not_of(' ') == std::string::npos ? 1 : 0;
    const int rc = equal.exec(entryNumber, lineSide, account, lineRateDate, branch, folderNumber, folder, anyFolder,
                              sector, section);
    if (rc == db::kOk) {
      lineNumber = equal.num(0);
      merged = true;
    }
    equal.close();
    if (failed(rc)) return stop(rc);
    if (merged) {
      auto& grow = db.stmt("PGrLiNew:4",
                           "UPDATE LINAST SET Imp_mn = Imp_mn + ?, Imp_me = Imp_me + ?, Dol_ajusta = Dol_ajusta + ?, "
                           "Line_conce = ?, Asto_compr = ? WHERE Nro_asient = ? AND Nro_renglo = ?");
      if (const int g = grow.exec(am.national, am.account, am.dollar, std::string(), std::string(), entryNumber,
                                  lineNumber);
          g != db::kOk)
        return stop(g);
    }
  }
  if (!merged) {
    if (const int rc = PSumRAs(entryNumber, lineNumber); rc != db::kOk) return stop(rc);
    auto& ins = db.stmt("PGrLiNew:5",
                        "INSERT INTO LINAST (Nro_asient, Nro_renglo, Cod_imputa, Imp_mn, Imp_me, Dol_ajusta, "
                        "Debe_haber, Fec_cotiza, Asto_compr, Line_conce, RengSucu, FechaAsien, CarpTipo, CarpNro, "
                        "Cod_sector, Cod_seccio, SinCotAuto, AstoDeveng, Imp_mh, LNroAsAn) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 0, 0)");
    if (const int rc = ins.exec(entryNumber, lineNumber, account, am.national, am.account, am.dollar, lineSide,
                                lineRateDate, common::cutChars(voucher, kVoucherWidth),
                                common::cutChars(text, kTextWidth), branch, entryDate, folder, folderNumber, sector,
                                section, accrual);
        rc != db::kOk)
      return stop(rc);
  }

  const bool balanced = !account.isZero() && !entryDate.empty() && branch != 0;
  if (balanced) {
    const Decimal& mnD = debit ? am.national : z;
    const Decimal& mnC = debit ? z : am.national;
    const Decimal& meD = debit ? am.account : z;
    const Decimal& meC = debit ? z : am.account;
    const Decimal& daD = debit ? am.dollar : z;
    const Decimal& daC = debit ? z : am.dollar;
    if (posting) {
      JournalPosting::BalanceSums& b = posting->balances_[{account, entryDate.monthEnd(), branch}];
      b.mnD += mnD, b.mnC += mnC, b.meD += meD, b.meC += meC, b.usD += daD, b.usC += daC;
    } else if (const int rc = addToMonthlyBalance(account, entryDate.monthEnd(), branch, mnD, mnC, meD, meC, daD, daC);
               rc != db::kOk) {
      return stop(rc);
    }
  }
  // A commit that answers 103 stored nothing: the work had been given up.
  if (!posting) {
    if (const int rc = db.commit(); rc != db::kOk) return stop(rc);
  }

  if (!lockDate.empty() && entryDate < lockDate)
    audit("Violación de Bloqueo Asto. " + strx(Decimal(entryNumber), 10) + " Lin. " + strx(Decimal(lineNumber), 10));
  if (!balanced) audit(nullAccountText(entryNumber, account, entryDate, branch));
  return db::kOk;
}

JournalPosting::JournalPosting() {
  if (openPosting)
    outer_ = openPosting;
  else
    openPosting = this;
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
  // The balances in key order: two postings that share balance rows take
  // them one after the other.
  for (const auto& [key, b] : balances_) {
    const auto& [account, monthEnd, branch] = key;
    if (const int rc = addToMonthlyBalance(account, monthEnd, branch, b.mnD, b.mnC, b.meD, b.meC, b.usD, b.usC);
        rc != db::kOk) {
      db.rollback();
      return failure_ = rc;
    }
  }
  if (const int rc = db.commit(); rc != db::kOk) {
    db.rollback();
    return failure_ = rc;
  }
  for (const auto& [user, text] : audits_) common::PAudit(user, text);
  return db::kOk;
}

}  // namespace nax::ledger
