#include "ledger/journal_line.h"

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

// The balance of the account in the month at the branch grows by the line.
// A row another station created after this one found none is grown too.
void addToMonthlyBalance(const Decimal& account, const Date& monthEnd, int branch, bool debit, const Amounts& a) {
  auto& db = db::Default();
  const Decimal z = 0;
  const Decimal& mnD = debit ? a.national : z;
  const Decimal& mnC = debit ? z : a.national;
  const Decimal& meD = debit ? a.account : z;
  const Decimal& meC = debit ? z : a.account;
  const Decimal& daD = debit ? a.dollar : z;
  const Decimal& daC = debit ? z : a.dollar;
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
    if (grow.exec(mnD, mnC, meD, meC, daD, daC, account, monthEnd, branch) != db::kOk) return;
    if (grow.affected() > 0) return;
    if (create.exec(account, monthEnd, branch, mnD, mnC, meD, meC, daD, daC) != db::kDuplicate) return;
  }
}

}  // namespace

void PFecBloq(Date& lockDate) {
  auto& q = db::Default().stmt("PFecBloq:1", "SELECT DeFecAS FROM CONPRE WHERE Con_pre = 0");
  if (q.exec() == db::kOk) lockDate = q.date(0);
  q.close();
  messages().cancelRequested();
}

void PSumRAs(int entryNumber, int& lineNumber) {
  auto& db = db::Default();
  auto& head = db.stmt("PSumRAs:1", "SELECT Cult_numer FROM CABAST WHERE Nro_asient = ? FOR UPDATE");
  if (head.exec(entryNumber) != db::kOk) {
    head.close();
    return;
  }
  long long next = head.i(0) + 1;
  head.close();
  // Lines beyond the counter (written by hand, or before the counter was
  // kept) are never overwritten: numbering goes on after the highest.
  auto& beyond = db.stmt("PSumRAs:2", "SELECT MAX(Nro_renglo) FROM LINAST WHERE Nro_asient = ? AND Nro_renglo >= ?");
  if (beyond.exec(entryNumber, next) == db::kOk && !beyond.isNull(0)) next = beyond.i(0) + 1;
  beyond.close();
  auto& write = db.stmt("PSumRAs:3", "UPDATE CABAST SET Cult_numer = ? WHERE Nro_asient = ?");
  write.exec(next, entryNumber);
  lineNumber = static_cast<int>(next);
}

void PGrLiNew(int entryNumber, const Decimal& account, const Decimal& amount, const Date& rateDate,
              int currency, const std::string& side, const std::string& text, const std::string& voucher,
              int branch, const std::string& folderType, int folderNumber, int sector, int section,
              const std::string& entryForm, const Decimal& knownNational, const Decimal& knownDollar,
              const Decimal& knownOther, int otherCurrency) {
  auto& db = db::Default();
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
  if (a.isZero() && kn.isZero() && kd.isZero() && ko.isZero()) return;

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

  // The header's lock is held to the end of the call: its totals, its
  // counter, the line and the balance are committed together.
  auto& head = db.stmt("PGrLiNew:1", "SELECT Fecha_asie, Asto_actua FROM CABAST WHERE Nro_asient = ? FOR UPDATE");
  const bool hasHeader = head.exec(entryNumber) == db::kOk;
  const Date entryDate = hasHeader ? head.date(0) : Date();
  const std::string entryKind = hasHeader ? head.s(1) : std::string();
  head.close();
  if (!hasHeader) {
    // A line outside any entry would be orphaned: it is only recorded.
    db.commit();
    common::PAudit(user, nullAccountText(entryNumber, account, entryDate, branch));
    return;
  }
  auto& totals = db.stmt("PGrLiNew:2",
                         "UPDATE CABAST SET Tmn_debe = Tmn_debe + ?, Tmn_haber = Tmn_haber + ?, "
                         "Tda_debe = Tda_debe + ?, Tda_haber = Tda_haber + ? WHERE Nro_asient = ?");
  const Decimal z = 0;
  totals.exec(debit ? am.national : z, debit ? z : am.national, debit ? am.dollar : z, debit ? z : am.dollar,
              entryNumber);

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
    if (equal.exec(entryNumber, lineSide, account, lineRateDate, branch, folderNumber, folder, anyFolder, sector,
                   section) == db::kOk) {
      lineNumber = equal.num(0);
      merged = true;
    }
    equal.close();
    if (merged) {
      auto& grow = db.stmt("PGrLiNew:4",
                           "UPDATE LINAST SET Imp_mn = Imp_mn + ?, Imp_me = Imp_me + ?, Dol_ajusta = Dol_ajusta + ?, "
                           "Line_conce = ?, Asto_compr = ? WHERE Nro_asient = ? AND Nro_renglo = ?");
      grow.exec(am.national, am.account, am.dollar, std::string(), std::string(), entryNumber, lineNumber);
    }
  }
  if (!merged) {
    PSumRAs(entryNumber, lineNumber);
    auto& ins = db.stmt("PGrLiNew:5",
                        "INSERT INTO LINAST (Nro_asient, Nro_renglo, Cod_imputa, Imp_mn, Imp_me, Dol_ajusta, "
                        "Debe_haber, Fec_cotiza, Asto_compr, Line_conce, RengSucu, FechaAsien, CarpTipo, CarpNro, "
                        "Cod_sector, Cod_seccio, SinCotAuto, AstoDeveng, Imp_mh, LNroAsAn) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 0, 0)");
    ins.exec(entryNumber, lineNumber, account, am.national, am.account, am.dollar, lineSide, lineRateDate,
             common::cutChars(voucher, kVoucherWidth), common::cutChars(text, kTextWidth), branch, entryDate, folder,
             folderNumber, sector, section, accrual);
  }

  const bool balanced = !account.isZero() && !entryDate.empty() && branch != 0;
  if (balanced) addToMonthlyBalance(account, entryDate.monthEnd(), branch, debit, am);
  db.commit();

  // The audit lines commit on their own, after the line they tell of.
  if (!lockDate.empty() && entryDate < lockDate)
    common::PAudit(user, "Violación de Bloqueo Asto. " + strx(Decimal(entryNumber), 10) + " Lin. " +
                             strx(Decimal(lineNumber), 10));
  if (!balanced) common::PAudit(user, nullAccountText(entryNumber, account, entryDate, branch));
}

}  // namespace nax::ledger
