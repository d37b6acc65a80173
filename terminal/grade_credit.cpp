/*
 * Multiplies and bounds the monthly credit in gradeCredit, while PCalcDeuCrdMN supplies the
 * grade's bounds from the database and, on request, records the replaced value.
 */
#include "terminal/grade_credit.h"

#include "common/fixed_text.h"
#include "platform/db/connection.h"
#include "terminal/member_audit.h"

namespace nax::terminal {

// With factor 3 and bounds 1000 to 5000, a credit of 1500 gives 4500, 2000 gives 5000 and 200
// gives 1000.
Decimal gradeCredit(const GradeBounds& grade, const Decimal& monthlyCredit) {
  Decimal result = monthlyCredit * Decimal(grade.factor);
  if (result < Decimal(grade.minimum))
    result = Decimal(grade.minimum);
  else if (result > Decimal(grade.maximum))
    result = Decimal(grade.maximum);
  return result;
}

std::string gradeCreditAuditText(const Decimal& previousGlobalCredit) {
  return "Cambio de Credito Global Anterior " + previousGlobalCredit.str(2);
}

void PCalcDeuCrdMN(int grade, const Decimal& monthlyCredit, const Decimal& previousGlobalCredit, int account,
                   const std::string& kind, Decimal& globalCredit) {
  globalCredit = Decimal(0);
  // A grade outside the smallint range is not looked up and keeps the result 0, like one without a
  // row.
  if (common::fitsSmallint(grade)) {
    auto& q = db::Default().stmt("PCalcDeuCrdMN:1",
                                 "SELECT GradCredFa, GradCredMi, GradCredMa FROM GRADOS WHERE GradCod = ?");
    if (q.exec(grade) == db::kOk)
      globalCredit = gradeCredit({q.num(0), q.num(1), q.num(2)},
                                 monthlyCredit);
    q.close();
  }
  if (kind == "M" && globalCredit != previousGlobalCredit) PAudiDeu(account, gradeCreditAuditText(previousGlobalCredit));
}

}  // namespace nax::terminal
