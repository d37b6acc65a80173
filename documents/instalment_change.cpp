/*
 * Checks a typed change of an instalment's due date and splits an amount over the one or two lines
 * that replace it. changeProblem wraps shapeProblem with the tests that need the issue date and
 * the amount.
 */
#include "documents/instalment_change.h"

#include <cstdio>

namespace nax::documents {

std::string shapeProblem(const Date& currentDue, const NewInstalments& in, const TypeCheck& types) {
  const bool second = !in.date2.empty();
  if (in.date1.empty() || in.date1 == currentDue) return kNotModifiedText;
  if (in.amount1 <= Decimal(0)) return kPositiveAmountText;
  if (second && in.amount2 <= Decimal(0)) return kPositiveAmountText;
  if (!second && !in.amount2.isZero()) return kSecondDateMissingText;
  if (types) return types(in);
  return "";
}

std::string changeProblem(const Date& currentDue, const Decimal& amount, const Date& issueDate,
                          const NewInstalments& in, const TypeCheck& types) {
  const bool second = !in.date2.empty();
  // Tested here as well as in shapeProblem, so that an unchanged date is reported before any
  // comparison with the issue date.
  if (in.date1.empty() || in.date1 == currentDue) return kNotModifiedText;
  if (in.date1 < issueDate) return kBeforeDocumentText;
  if (second && in.date2 < issueDate) return kBeforeDocumentText;
  if (std::string p = shapeProblem(currentDue, in, types); !p.empty()) return p;
  if (in.amount1 + in.amount2 != amount) return kAmountsDifferText;
  return "";
}

Shares spreadInDueDateOrder(const Decimal& total, const NewInstalments& in) {
  if (in.date2.empty()) return {total, Decimal(0)};
  const bool secondEarlier = in.date2 < in.date1;
  const Decimal& earlierAmount = secondEarlier ? in.amount2 : in.amount1;
  // A total of 50 over 30 due in March and 40 due in February gives February 40 and March 10;
  // equal dates count the first line as earlier.
  Decimal earlier = total > earlierAmount ? earlierAmount : total;
  Decimal later = total - earlier;
  return secondEarlier ? Shares{later, earlier} : Shares{earlier, later};
}

std::string voucherNumberText(int number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%14d", number);
  return buf;
}

}  // namespace nax::documents
