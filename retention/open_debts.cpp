/*
 * Builds the open debts list of one account and currency in two stages. Document by document it
 * lists the open instalments the criterion takes, applies the document's payments to them, turns
 * an unused remainder into a credit row and drops the document when its net is not positive. Then
 * it prices the rows that are left, with late interest where it applies, and sorts them. Payments
 * and the net test work on the contiguous rows from `first` to `rows`, so the sort has to come
 * last.
 */
#include "retention/open_debts.h"

#include <map>

#include "common/currency.h"
#include "common/small_lookups.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "retention/debt_records.h"
#include "platform/core/esc_check.h"
#include "retention/instalment_list.h"
#include "retention/instalment_reference.h"
#include "retention/late_interest.h"
#include "retention/member_debts.h"

namespace nax::retention {
namespace {

// The open debts list reuses the instalment list's columns, with these
// differences: 6 the currency symbol, 12 the profile text of a credit row,
// 16 the instalment number, 17 the profile summary.

std::string normalised(const std::string& t) {
  std::string s = VencTipo(t).str();
  // "ER$" becomes "E R", so both forms share one instalment counter; other types pass unchanged.
  return s[2] == '$' ? std::string{s[0], ' ', s[1]} : s;
}

bool takenBy(char criterion, const std::string& type, const Date& due, const Date& f2, bool payment) {
  const std::string t = VencTipo(type).str();
  if (t[2] == criterion) return true;
  switch (criterion) {
    case ' ':
      return true;
    case 'X':
      return t[1] == 'N' && t[2] == 'P';
    case 'V':
      // Under "V" an instalment due before `f2` is left out, but a payment is taken whatever its
      // date: PvCarga weighs the early ones against the early debts itself.
      return t[2] == 'R' && (payment || !(due < f2));
    default:
      return t[2] == criterion;
  }
}

bool priced(char criterion, const std::string& type, const Date& due, const Date& f0) {
  const char third = VencTipo(type).position3();
  if (criterion == ' ') {
    if (third == 'N' || third == 'P' || third == 'R') return true;
    return third == '$' && !f0.empty() && !(due > f0);
  }
  // Under a criterion other than blank, type letter "R" is listed but not priced, so its amount to
  // retain is 0.
  return third == 'N' || third == 'P';
}

}  // namespace

int nextProfileSummary(int summary, int profile) {
  if (summary >= 999) return summary;
  if (summary == 0) return profile;
  // Profiles 5, 0 and 7 give 5, 5 and then 1001, which later rows cannot change.
  if (profile != summary && profile > 0 && profile < 999) return 1001;
  if (profile != summary && profile == 999) return 1002;
  return summary;
}

void PvCarga(int account, int currency, const std::string& criterionText, const Date& f1, const Date& f2,
             const Date& f3, array& list, int& rows, const Decimal& /*vatRate*/) {
  const char criterion = criterionText.empty() ? ' ' : criterionText[0];
  Date f0;
  if (criterion == ' ') common::PGetLastCobF(account, f0);
  list = newInstalmentList();
  rows = 0;
  bool partial = false;
  DebtRecords records;
  EscCheck esc;
  std::map<int, std::string> symbols;
  std::map<int, std::string> profileTexts;  // PlazDesc by PlazCod

  for (const DocumentRecord& d : records.openDocuments(account)) {
    if (d.currency != currency || !isDebitType(d.type)) continue;
    auto sym = symbols.find(d.currency);
    if (sym == symbols.end()) {
      std::string s;
      common::PgetSim(d.currency, s);
      sym = symbols.emplace(d.currency, s).first;
    }
    const int first = rows + 1;

    // The summary needs its own pass: it counts paid instalments too and must be final before the
    // first row is listed with it.
    int summary = 0;
    for (const InstalmentRecord& r : d.rows) {
      summary = nextProfileSummary(summary, r.profile);
      if (esc.afterRow()) break;
    }

    std::map<std::string, int> counters;
    for (const InstalmentRecord& r : d.rows) {
      if (takenBy(criterion, r.type, r.due, f2, false) && r.amount - r.paid > Decimal(0)) {
        const std::string norm = normalised(r.type);
        int number = 0;
        auto c = counters.find(norm);
        if (c == counters.end()) c = counters.find(r.type);
        if (c != counters.end()) {
          // Only the first listed instalment of a type asks for its number; the next ones count on
          // from it, so 3 is followed by 4 and 5.
          number = ++c->second;
        } else {
          instalmentNumber(&d, r.due, norm, number);
          counters[norm] = number;
        }
        if (rows < kOpenDebtsLimit) {
          ++rows;
          xassign(list, rows, d.number, r.profile, r.amount, r.paid, d.type, sym->second, r.type, d.issued, r.due,
                  d.affectedType, d.affectedNumber, Value(), Value(), r.asoType, r.asoNumber, number, summary);
        } else if (!partial) {
          partial = true;
          messages().exclaim("Los Vencimientos de esta Cuenta exceden la capacidad de Memoria del Sistema\nCarga Parcial");
        }
      }
      if (esc.afterRow()) break;
    }

    Decimal balance;
    for (const InstalmentRecord& p : d.rows) {
      // Under "V" this nets the "R" rows due before `f2`, which are not listed. With an early
      // instalment of 100 and an early payment of 130 the balance is -30: the early payment is
      // then dropped below, and a later payment of 50 applies 50 + 30 = 80. The row must enter the
      // balance before its own payment is tested.
      if (criterion == 'V' && p.due < f2 && VencTipo(p.type).position3() == 'R') balance += p.amount - p.paid;
      // An instalment row's own paid amount already stands in its column 4.
      Decimal remain = p.amount > Decimal(0) ? (p.paid > p.amount ? p.paid - p.amount : Decimal(0)) : p.paid;
      if (remain > Decimal(0) && takenBy(criterion, p.type, p.due, f2, true)) {
        if (criterion == 'V' && balance < Decimal(0)) {
          if (p.due < f2) {
            remain = Decimal(0);
          } else {
            remain -= balance;
            balance = Decimal(0);
          }
        }
        auto take = [&](int i) {
          const Decimal amount = list.getDecimal(i, col::Amount), paid = list.getDecimal(i, col::Paid);
          const Decimal pending = amount - paid;
          // Credit rows appended for earlier payments lie in the same range; a pure payment's
          // credit row has amount 0 and a positive paid column, and this test keeps later payments
          // from being taken into it.
          if (pending <= Decimal(0)) return;
          if (pending >= remain) {
            xset(list, i, col::Paid, paid + remain);
            remain = Decimal(0);
          } else {
            xset(list, i, col::Paid, amount);
            remain -= pending;
          }
        };
        const std::string pt = VencTipo(p.type).str();
        for (int i = first; i <= rows && remain > Decimal(0); ++i) {
          const std::string t = list.getText(i, col::InstType);
          // The first pass pays rows with the same second and third letters whose due month had
          // not ended at the payment's date: a payment of 20 March can pay an instalment due 5
          // March, not one due 28 February. The second pass ignores both conditions.
          const bool sameType = criterion == 'R' || (VencTipo(t).position2() == pt[1] && VencTipo(t).position3() == pt[2]);
          if (sameType && !(p.due > list.getDate(i, col::DueDate).monthEnd())) take(i);
        }
        for (int i = first; i <= rows && remain > Decimal(0); ++i) take(i);
        if (remain > Decimal(0)) {
          // Each payment profile's description is read once per call.
          auto known = profileTexts.find(p.profile);
          if (known == profileTexts.end()) {
            std::string read;
            auto& st = db::Default().stmt("PvCarga:1", "SELECT PlazDesc FROM PERFIL WHERE PlazCod = ?");
            if (st.exec(p.profile) == db::kOk) read = st.s(0);
            st.close();
            known = profileTexts.emplace(p.profile, std::move(read)).first;
          }
          const std::string& text = known->second;
          ++rows;
          xassign(list, rows, d.number, p.profile, p.amount, remain, d.type, sym->second, p.type, d.issued, p.due,
                  d.affectedType, d.affectedNumber, text, Value(), p.asoType, p.asoNumber, 0, 0);
        }
      }
      if (esc.afterRow()) break;
    }

    Decimal net;
    for (int i = first; i <= rows; ++i) net += pendingOf(list, i);
    // A document that is settled on balance gives its rows back, so the next one starts again at
    // `first`.
    if (net <= Decimal(0)) {
      for (int i = first; i <= rows; ++i) clearListRow(list, i);
      rows = first - 1;
    }
    if (partial || esc.afterRow()) break;
  }

  for (int i = 1; i <= rows; ++i) {
    const Decimal pending = pendingOf(list, i);
    const std::string type = list.getText(i, col::InstType);
    const Date due = list.getDate(i, col::DueDate);
    Decimal amount;
    if (priced(criterion, type, due, f0) && !(due > f1)) {
      amount = pending;
      if (type != "ER$" && type != "AR$") {
        // A profile without its PERFIL row charges no interest.
        if (const auto& prof = records.profile(static_cast<int>(list.getInt(i, col::Profile)))) {
          const Decimal rate = currency == 1 ? prof->nationalRate : prof->otherRate;
          // Grace only decides whether interest is charged; the days still run from the due date.
          // With `f1` on 31 March and 10 days of grace, an instalment due 20 March bears interest
          // and one due 21 March does not.
          if (due < f1.addDays(-prof->grace) && rate > Decimal(0))
            amount = pending * growthFactor(rate, f3.daysSince(due));
        }
      }
    }
    xset(list, i, col::ToRetain, amount);
    if (esc.afterRow()) {
      // After a cancel the rows not yet reached get an explicit 0 to retain.
      for (int j = i + 1; j <= rows; ++j) xset(list, j, col::ToRetain, 0);
      break;
    }
  }
  if (rows > 0) xsort(list, col::DueDate, rows);
}

}  // namespace nax::retention
