/*
 * Turns new credit limits into one update of the account row plus its audit lines. PvrkCreCl locks
 * and reads the row, looks up the percentages and the grade's figures, and hands them as plain
 * values to workOutCreditChange, which reads and writes no table and returns the amounts and texts
 * to store. The order counts: reads, the check for refused reads, the update, and the audit lines
 * last, since writing one can end the transaction and with it the row lock.
 */
#include "terminal/credit_change.h"

#include <cstdio>
#include <tuple>

#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "terminal/grade_credit.h"
#include "terminal/member_audit.h"

namespace nax::terminal {

// 1500 gives 1500.00 behind five blanks; an amount longer than 12 characters is kept whole rather
// than cut.
std::string auditAmount(const Decimal& amount) {
  std::string s = amount.str(2);
  if (s.size() < 12) s.insert(0, 12 - s.size(), ' ');
  return s;
}

Decimal retentionCeiling(const std::string& basis, const Decimal& given, const Decimal& gradeCeiling,
                         const Decimal& habilitationPct, int closingPct, const Decimal& monthlyCredit,
                         const Decimal& previousCeiling, bool pilu) {
  // With pilu the ceiling comes back as it was, so basis S then counts as no change and adds no
  // audit line.
  if (basis == "S") return pilu ? previousCeiling : gradeCeiling;
  // Percentages are held as whole hundredths: 30 on a monthly credit of 1500 gives 450.
  if (basis == "H") return habilitationPct * monthlyCredit / Decimal(100);
  if (basis == "C") return Decimal(closingPct) * monthlyCredit / Decimal(100);
  return given;
}

CreditChangeResult workOutCreditChange(const CreditAccount& acc, const CreditChangeInput& in, bool pilu,
                                       const Decimal& gradeCreditValue, const std::string& time) {
  CreditChangeResult r;
  const bool monthlyChanged = in.monthlyCredit != acc.monthlyCredit;
  // Raising the monthly credit from 1000 to 1500 gives 500 and moves a window of 200 to 700. The
  // update adds this difference; the resulting window serves the audit texts.
  r.windowDifference = in.monthlyCredit - acc.monthlyCredit;
  r.window = acc.window + r.windowDifference;

  if (monthlyChanged)
    r.auditLines.push_back("Cambio de Crédito Mensual " + auditAmount(acc.monthlyCredit) + " por " +
                           auditAmount(in.monthlyCredit));
  // Both windows must be nonzero: 200 to -100 changes sign, while a window that reaches or leaves
  // exactly 0 gets the adjustment text instead.
  const bool signChanged = (r.window.sign() < 0 && acc.window.sign() > 0) ||
                           (r.window.sign() > 0 && acc.window.sign() < 0);
  if (signChanged)
    r.auditLines.push_back("CAPM (U) " + auditAmount(r.window) + " Cambio de Crédito " + time + "  (" +
                           auditAmount(acc.window) + ")");
  else if (r.window != acc.window)
    r.auditLines.push_back("CAPM (U) " + auditAmount(r.window) + " Ajuste: " + time + "  (" +
                           auditAmount(acc.window) + ")");

  r.globalCredit = in.globalCredit;
  // PvrkCreCl fetches gradeCreditValue under this same condition. The two must stay in step, or a
  // figure that was never fetched would replace the global credit.
  if (monthlyChanged && (in.creditBasis == "S" || pilu)) {
    r.gradeRecomputed = true;
    r.globalCredit = gradeCreditValue;
    if (gradeCreditValue != acc.globalCredit) r.auditLines.push_back(gradeCreditAuditText(acc.globalCredit));
  }

  r.ceiling = retentionCeiling(in.ceilingBasis, in.ownCeiling, acc.gradeCeiling, acc.habilitationPct,
                               acc.closingPct, in.monthlyCredit, acc.ceiling, pilu);
  // Compared before rounding: a ceiling of 185.184 stored as 185.18 counts
  // as a change again the next time.
  r.ceilingChanged = r.ceiling != acc.ceiling;
  if (r.ceilingChanged)
    r.auditLines.push_back("Tope de Retención de: " + auditAmount(acc.ceiling) + " a " + auditAmount(r.ceiling));
  return r;
}

void PvrkCreCl(int account, const Decimal& monthlyCredit, const Decimal& globalCredit,
               const std::string& creditBasis, const std::string& ceilingBasis, Decimal& ceiling) {
  auto& db = db::Default();
  const DateTime now = Clock::now();

  // What the change is worked out from: a read the engine refused (105,
  // 500) is no row, and nothing is stored from it.
  const long long refused = db.refusals();
  auto& row = db.stmt("PvrkCreCl:1",
                      "SELECT DeudWindow, DeudWindMN, DeudCredMN, DeudAdeuCa, DeudTimeSt, HabiCod, GradCod "
                      "FROM DEUDOR WHERE Nro_deudor = ? FOR UPDATE");
  // A refused read ends here too, not just a missing account. The commit closes the transaction
  // that the locking read belongs to.
  if (row.exec(account) != db::kOk) {
    row.close();
    db.commit();
    return;
  }
  CreditAccount acc;
  acc.window = row.d(0);
  acc.monthlyCredit = row.d(1);
  acc.globalCredit = row.d(2);
  acc.ceiling = row.d(3);
  const DateTime stamped = row.timestamp(4);
  const long long habilitation = row.i(5);
  acc.grade = row.num(6);
  row.close();

  // A missing habilitation, closing code or area ceiling gives 0.
  long long area = 0;
  auto& habi = db.stmt("PvrkCreCl:2",
                       "SELECT H.AreaCod, H.HabiTopeRe, C.CierTopePc FROM HABILI H "
                       "LEFT JOIN CIERRES C ON C.CierCod = H.CierCod WHERE H.HabiCod = ?");
  if (habi.exec(habilitation) == db::kOk) {
    area = habi.i(0);
    acc.habilitationPct = habi.d(1);
    acc.closingPct = habi.num(2);
  }
  habi.close();
  auto& tope = db.stmt("PvrkCreCl:3", "SELECT GradTope FROM AGRADO WHERE AreaCod = ? AND GradCod = ?");
  if (tope.exec(area, acc.grade) == db::kOk) acc.gradeCeiling = tope.d(0);
  tope.close();

  int pilu = 0;
  common::PesPilun(pilu);

  // Only the first character of each basis code counts and is stored. The ceiling passed in serves
  // as the amount for basis N before it is overwritten at the end.
  CreditChangeInput in{monthlyCredit, globalCredit, common::cutChars(creditBasis, 1),
                       common::cutChars(ceilingBasis, 1), ceiling};
  Decimal fromGrade;
  // The empty kind keeps PCalcDeuCrdMN from writing its own audit line, which could commit and
  // release the lock before the update; workOutCreditChange adds that text instead.
  if (monthlyCredit != acc.monthlyCredit && (in.creditBasis == "S" || pilu == 1))
    PCalcDeuCrdMN(acc.grade, monthlyCredit, acc.globalCredit, account, "", fromGrade);
  // A refused lookup would otherwise pass for a missing row, and its zeros would be stored as real
  // percentages or credit.
  if (db.refusals() != refused) {
    db.rollback();
    return;
  }
  const CreditChangeResult r = workOutCreditChange(acc, in, pilu == 1, fromGrade, now.hms());

  // Written while the lock still holds, before any audit line commits; the
  // window moves relative to what is stored.
  auto& upd = db.stmt("PvrkCreCl:4",
                      "UPDATE DEUDOR SET DeudWindow = DeudWindow + ?, DeudWindMN = ?, DeudCredMN = ?, "
                      "DeudAdeuCa = ?, DeudTimeSt = ?, DeudCredxG = ?, DeudTRetxG = ? WHERE Nro_deudor = ?");
  // The later of the two timestamps is kept, so the stored one never moves back. An unchanged
  // ceiling is written back exactly as read.
  const bool stored = upd.exec(r.windowDifference.round(2), monthlyCredit.round(2), r.globalCredit.round(2),
                               r.ceilingChanged ? r.ceiling.round(2) : acc.ceiling,
                               stamped > now ? stamped : now, in.creditBasis, in.ceilingBasis,
                               account) == db::kOk &&
                      upd.affected() == 1;
  // The audit trail tells of changes made: a change that was not stored
  // leaves no line, and the ceiling given stays.
  if (!stored) {
    db.commit();
    return;
  }

  for (const std::string& line : r.auditLines) PAudiDeu(account, line);
  db.commit();
  // The caller gets the unrounded figure: 185.184 comes back where 185.18 was stored.
  ceiling = r.ceiling;
}

}  // namespace nax::terminal
