// The twelve-month flow of a member account: the instalments of its open
// debit documents spread over the twelve month ends from the month of its
// next closing, the retention totals by instalment letter, and what the
// member's last collected retention left unpaid. Only reads.
#pragma once

#include <string>
#include <vector>

#include "kernel/array.h"
#include "platform/money/date.h"
#include "platform/money/decimal.h"

namespace nax::terminal {

// Rows a flow load holds at most.
inline constexpr int kFlowRowLimit = 4500;

// The instalments of the account's open debit documents (types beginning
// "DEVO", "FC" or "DC", status 0) in `currency`, settled or not, into a new
// array of 17 columns sorted by due date: 1 document number, 2 payment
// profile, 3 amount, 4 the part settled by the instalment's own payment and
// the payments and credits applied to it, 5 document type, 7 instalment
// type, 8 issue date, 9 due date, 14 and 15 the associated document. A
// payment is applied first to the instalment it names (same due date and
// type, in either form of the type), then to the document's oldest
// instalments still owed. `filter` " " takes every instalment type, a
// letter those with that third letter. The dates and the VAT factor are
// not read.
void pvcarga2022(int account, int currency, const std::string& filter, const Date& upTo, const Date& split,
                 const Date& interestTo, array& rows, int& count, const Decimal& vatFactor);

// "SET 2025": the first three letters of the month's Spanish name in
// capitals and the year right-aligned in five characters.
std::string monthLabel(const Date& monthEnd);

// Month end 1 is the last day of the next closing's month; month end k the
// last day of the month k - 1 months later.
std::vector<Date> flowMonthEnds(const Date& nextClosing);

// The month table (12 rows: Ventas, Devoluciones, label, year, month) and
// the retention totals, from the loaded rows.
struct FlowBuckets {
  array months{12, 5};
  Decimal overdue;   // "Retención Vencida": "R" due before the current period end
  Decimal current;   // "Retención en Curso": "$" due before the current period end
  Decimal upcoming;  // "Retención a Vencer": "R" due on or after it
};
// A row due after today and up to month end 1 goes to month 1, one due
// after month end k - 1 and up to month end k to month k; a row due today
// or earlier, or after month end 12, to none. The totals take every row by
// the third letter of its instalment type.
void distributeFlow(const array& rows, int count, const Date& today, const std::vector<Date>& monthEnds,
                    const Date& currentPeriodEnd, FlowBuckets& buckets);

// The account's row as the flow screen shows it.
struct FlowAccount {
  int account = 0;
  std::string name;
  Decimal availableMonth, monthlyCredit, globalCredit, owed, availableGlobal;
  int habilitation = 0;
  std::string habilitationName;
};
bool loadFlowAccount(int account, FlowAccount& row);

// What the flow screen computes once, when it opens. The account's row is
// read once for the situation and the screen's first showing.
struct AccountFlow {
  std::string situation;     // PSitCli
  bool found = false;        // the account has a row
  FlowAccount row;           // as loadFlowAccount() reads it
  Decimal vatFactor;
  Date nextClosing, firstMonthEnd, currentClosing, currentPeriodEnd;
  std::vector<Date> monthEnds;
  int loaded = 0;            // instalment rows read
  FlowBuckets buckets;
  Date lastCollected;        // empty when the member has no collected run
  Decimal unpaid;            // "Impagos": the last retention row of that run
};
void openAccountFlow(int account, const Date& today, AccountFlow& flow);


// One month row of the flow grid.
struct FlowMonth {
  std::string label;
  Decimal sales;      // "Ventas"
  Decimal returns;    // "Devoluciones"
  Decimal available;  // "Disponible": monthly credit - Ventas + Devoluciones
};
std::vector<FlowMonth> flowMonths(const FlowBuckets& buckets, const Decimal& monthlyCredit);

}  // namespace nax::terminal
