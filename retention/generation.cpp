/*
 * Works out which open instalments of one member go into a retention and with how much late
 * interest. PRetF1Ind drives it: it settles the run rate, asks for confirmation when generating,
 * checks the member, loads the list through loadMemberDebts and walks its rows. Each unpaid row
 * goes through gate; a taken row gets its interest from interestDays and compoundInterest, and
 * under a result of 2 the earlier requests found by requested are subtracted. That helper reads
 * the DebtRecords cache, while PSolicitado applies the same rule through its own query, so the two
 * must change together.
 */
#include "retention/generation.h"

#include <optional>

#include "common/fixed_text.h"
#include "common/site_flags.h"
#include "common/small_lookups.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "terminal/closing_pattern.h"
#include "retention/debt_records.h"
#include "platform/core/esc_check.h"
#include "retention/instalment_list.h"
#include "retention/late_interest.h"
#include "retention/member_debts.h"
#include "retention/member_row.h"
#include "retention/run_rate.h"
#include "retention/retention_links.h"
#include "retention/sent_to_retention.h"

namespace nax::retention {
namespace {

// What earlier runs asked of one instalment, from the document's retained
// rows.
void requested(DebtRecords& records, const Date& retentionDate, const std::string& docType, int docNumber,
               const Date& due, const std::string& type, Decimal& amount, Decimal& interest) {
  amount = Decimal(0);
  interest = Decimal(0);
  for (const RetainedRecord& r : records.retained(docType, docNumber)) {
    // Only runs strictly before the retention date count, so rows stored for the date itself do
    // not reduce its own amounts.
    if (r.due != due || !(r.runDate < retentionDate) || !requestCounts(r.type, type)) continue;
    // An uncollected run still claims all it asked, with interest kept apart. Once collected, only
    // the paid sum counts, all of it as principal: 100 asked plus 5 interest with 60 paid gives
    // amount 60 and interest 0.
    if (r.collected.empty()) {
      amount += r.asked;
      interest += r.interest;
    } else {
      amount += r.paid;
    }
  }
}

// Whether a run already holds the instalment, as PVtoEnviado answers it.
bool alreadySent(DebtRecords& records, const std::string& docType, int docNumber, const Date& due,
                 const std::string& type) {
  // The associated document must be the document itself; a row retained against a different one
  // does not make the instalment sent.
  for (const RetainedRecord& r : records.retained(docType, docNumber))
    if (r.due == due && r.asoType == docType && r.asoNumber == docNumber &&
        countsAsSent(r.runDate, r.collected, VencTipo(r.type).kind(), VencTipo(type).kind()))
      return true;
  return false;
}

// The take result of the first pattern line that takes the row: 0 none,
// 1 taken, 2 taken net of earlier requests.
int gate(DebtRecords& records, const array& pattern, int patternRows, const array& list, int row,
         const Date& previousCollection) {
  const int currency = static_cast<int>(list.getInt(row, col::Currency));
  const std::string type = list.getText(row, col::InstType);
  const Date due = list.getDate(row, col::DueDate);
  // A failed test moves on to the next line, so the order of the pattern decides under which kind
  // a row is taken.
  for (int p = 1; p <= patternRows; ++p) {
    // Currency 0 in a line accepts every currency.
    const long long lineCurrency = pattern.getInt(p, terminal::pat::Currency);
    if (lineCurrency != 0 && lineCurrency != currency) continue;
    if (!matchesClosingPattern(pattern.getText(p, terminal::pat::Mask), VencTipo(type))) continue;
    // Both limits are inclusive: a due date equal to From or To passes.
    if (due < pattern.getDate(p, terminal::pat::From) || due > pattern.getDate(p, terminal::pat::To)) continue;
    const std::string kind = pattern.getText(p, terminal::pat::Kind);
    // Kind "N" sets two more conditions for "$" types: due no later than the previous collection,
    // when there is one, and not yet sent. A refusal here does not end the search; a later line,
    // for instance of kind "X", can still take the row.
    if (kind == "N" && VencTipo(type).position3() == '$') {
      if (!previousCollection.empty() && due > previousCollection) continue;
      if (alreadySent(records, list.getText(row, col::DocType), static_cast<int>(list.getInt(row, col::DocNumber)),
                      due, type))
        continue;
      return 1;
    }
    return kind == "X" ? 2 : 1;
  }
  return 0;
}

}  // namespace

// The second test finds the same letter one place further on: stored "J R" has its R third and
// asked "JR$" has it second, so the row counts. The other way round compares "$" with a blank and
// fails.
bool requestCounts(const std::string& stored, const std::string& asked) {
  const std::string s = VencTipo(stored).str(), a = VencTipo(asked).str();
  return s == a || (s[0] == a[0] && s[2] == a[1]);
}

// A retention date of 15 March gives 30 April.
Date interestHorizon(const Date& retentionDate) { return retentionDate.addMonths(1).monthEnd(); }

// With due date 10 March, horizon 30 April and grace 10, "$" finds 51 days and returns 30, "N"
// starts on 20 March and returns 41, and any other letter returns 51. The grace plays no part
// outside "N". A due date past the horizon gives a negative count in the other branches, so the
// caller must test for more than 0.
long long interestDays(const std::string& type, const Date& due, const Date& horizon, int grace) {
  const char letter = VencTipo(type).position3();
  if (letter == '$') {
    long long days = horizon.daysSince(due);
    return days > 30 ? 30 : days;
  }
  if (letter == 'N') {
    const Date start = due.addDays(grace);
    if (!(horizon > start)) return -1;
    return horizon.daysSince(start);
  }
  return horizon.daysSince(due);
}

void PHayOtra(int account, const Date& retentionDate, int habilitation, std::string& flag) {
  flag = "N";
  // The member's runs from the December before the date's year to the
  // January after it, so that the dates of one computation (inside a
  // ReadOnce scope) share one read; the date's own rows decide.
  if (retentionDate.empty()) return;  // no run has an empty date
  const Date from = Date::ymd(retentionDate.year() - 1, 12, 1), to = Date::ymd(retentionDate.year() + 1, 1, 31);
  auto& st = db::Default().stmt("PHayOtra:1",
                                "SELECT HabiCod, ReteFEmi FROM RETCLI WHERE CliNro = ? AND ReteFEmi >= ? "
                                "AND ReteFEmi <= ?");
  EscCheck esc;
  for (int rc = st.exec(account, from, to); rc == db::kOk; rc = st.next()) {
    if (st.date(1) != retentionDate) continue;
    // One row under another habilitation settles the answer; rows under the same one are passed
    // over.
    if (st.i(0) != habilitation) {
      flag = "S";
      break;
    }
    if (esc.afterRow()) break;
  }
  st.close();
}

// The records live for this call only. Code that values many instalments should ask a cache it
// keeps, as PRetF1Ind does.
void PGetMora(int currency, int profile, int& graceDays, Decimal& ratePct) {
  DebtRecords records;
  const auto& p = records.profile(profile);
  if (!p) return;
  graceDays = p->grace;
  ratePct = currency == 1 ? p->nationalRate : p->otherRate;
}

void PSolicitado(const Date& retentionDate, const std::string& docType, int docNumber, const Date& dueDate,
                 const std::string& instalmentType, Decimal& amount, Decimal& interest) {
  amount = Decimal(0);
  interest = Decimal(0);
  // The collection date belongs to the run in RETENC, so the join brings it to each retained row;
  // a row without its run there drops out.
  auto& st = db::Default().stmt(
      "PSolicitado:1",
      "SELECT R.VenRVTip, R.ReteFEmi, E.ReteFCob, R.VenRMonto, R.VenRIntere, R.VenRPagado FROM RETVEN R "
      "JOIN RETENC E ON E.ReteFEmi = R.ReteFEmi AND E.HabiCod = R.HabiCod "
      "WHERE R.VDocTip = ? AND R.VDocNro = ? AND R.VenRFVto = ?");
  EscCheck esc;
  for (int rc = st.exec(docType, docNumber, dueDate); rc == db::kOk; rc = st.next()) {
    // requestCounts accepts more than the equal type, so an equality on VenRVTip in the query
    // would lose the "J R" rows that count for "JR$".
    if (st.date(1) < retentionDate && requestCounts(st.text(0), instalmentType)) {
      if (st.date(2).empty()) {
        amount += st.d(3);
        interest += st.d(4);
      } else {
        amount += st.d(5);
      }
    }
    if (esc.afterRow()) break;
  }
  st.close();
}

void PRetF1Ind(const Date& retentionDate, int habilitation, int account, const array& pattern, int patternRows,
               const std::string& operation, array& list, int& rows) {
  GenerationOutcome outcome;
  PRetF1Ind(retentionDate, habilitation, account, pattern, patternRows, operation, list, rows, outcome);
}

void PRetF1Ind(const Date& retentionDate, int habilitation, int account, const array& pattern, int patternRows,
               const std::string& operation, array& list, int& rows, GenerationOutcome& outcome,
               DebtRecords* shared) {
  DebtRecords own;
  // With a shared cache, what one call reads can serve the next; otherwise the records end with
  // this call.
  DebtRecords& records = shared ? *shared : own;
  // Only a single blank generates; an empty string does not.
  const bool generate = operation == " ";

  int pilu = 0;
  common::PesPilun(pilu);
  Decimal rate;
  RateOutcome rateOutcome;
  PReteCoti(retentionDate, operation, rate, rateOutcome);
  // The run rate is a condition for going on, not a factor in the amounts below, which use the
  // yearly rate of each profile. Stopping here leaves list and rows as passed.
  if (rate <= Decimal(0)) {
    outcome = rateOutcome == RateOutcome::PromptClosed ? GenerationOutcome::RatePromptClosed : GenerationOutcome::NoRate;
    if (generate) PAudiRet(retentionDate, habilitation, "Generación Abortada. No hay Cotización");
    return;
  }

  if (generate) {
    const std::string text = "Generando Retención " + retentionDate.dmy2() + " para Habilitación " +
                             common::rightAligned(habilitation, 3) + " con Cotización " +
                             common::rightAligned(rate.str(2), 10) + " ESC para cancelar...";
    const auto& window = retentionLinks().confirmWindow;
    bool goOn;
    // A linked window gives the answer itself. Without one the text goes to the status line and a
    // cancel request already made counts as a no.
    if (window) {
      goOn = window(text, 10);
    } else {
      messages().status(text);
      goOn = !messages().cancelRequested();
    }
    if (!goOn) {
      messages().status("");
      PAudiRet(retentionDate, habilitation, "Generación Abortada por el Usuario");
      outcome = GenerationOutcome::Aborted;
      return;
    }
  }

  const Date today = Clock::today();
  const Date horizon = interestHorizon(retentionDate);
  Date previousCollection;
  common::PGetLastCobF(account, previousCollection);

  const MemberRow member = readMemberRow(account);
  outcome = GenerationOutcome::Computed;
  if (!member.found) {
    outcome = GenerationOutcome::NoMember;
  } else {
    const std::string name = member.name;
    const int ownHabilitation = member.habilitation;
    const Decimal ceiling = member.ceiling;
    messages().status(common::rightAligned(account, 6) + "  " + name);
    std::string other;
    // The check compares with the habilitation in the member's row, not with the one passed in.
    PHayOtra(account, retentionDate, ownHabilitation, other);
    // The ceiling is tested first, so a member who fails both tests is reported as NoCeiling.
    // Operation "R" goes on despite a retention through another habilitation.
    if (ceiling <= Decimal(0)) {
      outcome = GenerationOutcome::NoCeiling;
    } else if (other == "S" && operation != "R") {
      outcome = GenerationOutcome::OtherHabilitation;
    }
  }

  // Under any other outcome nothing is loaded, and list and rows keep what the caller passed.
  if (outcome == GenerationOutcome::Computed) {
    loadMemberDebts(records, account, retentionDate, list, rows);
    auto& insert = db::Default().stmt(
        "PRetF1Ind:2",
        "INSERT INTO RETVEN (ReteFEmi, HabiCod, CliNro, VDocTip, VDocNro, VenRFVto, VenrATip, VenrANro, VenRVTip, "
        "VenRMonto, VenRPagado, VenRIntere, VenROrig, VenRMone, VenRCTip, VenRCNro, VenRPlaz) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 1; i <= rows; ++i) {
      // Cleared before the tests, so a row skipped further down shows 0 and not an earlier amount.
      xset(list, i, col::ToRetain, 0);
      Decimal pending = pendingOf(list, i);
      if (pending <= Decimal(0)) continue;
      const int take = gate(records, pattern, patternRows, list, i, previousCollection);
      if (take == 0) continue;

      const std::string type = list.getText(i, col::InstType);
      const std::string docType = list.getText(i, col::DocType);
      const int docNumber = static_cast<int>(list.getInt(i, col::DocNumber));
      const int currency = static_cast<int>(list.getInt(i, col::Currency));
      const Date due = list.getDate(i, col::DueDate);
      Decimal interest;
      if (due < retentionDate && VencTipo(type).position3() != 'R' && type != "ER$") {
        if (const auto& profile = records.profile(static_cast<int>(list.getInt(i, col::Profile)))) {
          // A flag of 1 drops the grace from both the overdue test and the day count.
          const int grace = pilu == 1 ? 0 : profile->grace;
          const Decimal yearly = currency == 1 ? profile->nationalRate : profile->otherRate;
          // Lateness is measured from today, not from the retention date: with grace 10 on 20
          // March, only instalments due before 10 March bear interest. Once past this test, the
          // days run to the horizon.
          if (due < today.addDays(-grace) && yearly > Decimal(0)) {
            const long long days = interestDays(type, due, horizon, grace);
            // A count of 0 or less, including the -1 of "N", leaves the interest at 0. The base is
            // the whole pending amount, before earlier requests come off: 1000 at 20 % over 365
            // days gives 200.
            if (days > 0) interest = compoundInterest(pending, yearly, days);
          }
        }
      }
      if (take == 2) {
        Decimal askedAmount, askedInterest;
        requested(records, retentionDate, docType, docNumber, due, type, askedAmount, askedInterest);
        // Earlier principal and interest together are held against the pending principal alone.
        // With 1000 pending, 900 + 100 asked leaves nothing to retain; 300 + 20 asked leaves 700,
        // and a new interest of 15 becomes -5, which the next check raises to 0.
        if (askedAmount + askedInterest >= pending) {
          pending = Decimal(0);
        } else {
          pending -= askedAmount;
          interest -= askedInterest;
        }
      }
      if (interest < Decimal(0)) interest = Decimal(0);
      if (pending <= Decimal(0)) continue;
      // The list gets the unrounded sum of both parts.
      xset(list, i, col::ToRetain, pending + interest);
      // Principal and interest are rounded to cents separately and stored in their own columns,
      // with the paid amount starting at 0. The values must follow the order of the 17 columns
      // named in the insert.
      if (generate) {
        // A row already stored for this run keeps its first values.
        insert.exec(retentionDate, habilitation, account, docType, docNumber, due, list.getText(i, col::AsoType),
                    static_cast<int>(list.getInt(i, col::AsoNumber)), type, pending.round(2), Decimal(0),
                    interest.round(2), list.getDecimal(i, col::Amount), currency, list.getText(i, col::FolderType),
                    static_cast<int>(list.getInt(i, col::FolderNumber)),
                    static_cast<int>(list.getInt(i, col::Profile)));
      }
    }
    // The commit follows the loop, so it covers all the rows inserted for the member.
    db::Default().commit();
  }

  if (operation == "R") {
    // The review works on copies of the date, habilitation, account and rate, but on the caller's
    // own list and row count. It is also called when the outcome is not Computed.
    if (const auto& review = retentionLinks().review) {
      Date d = retentionDate;
      int h = habilitation, a = account;
      Decimal r = rate;
      review(d, h, a, r, list, rows);
    }
  } else if (generate) {
    // Written for every outcome that gets past the confirmation, so this entry alone does not tell
    // that instalments were stored.
    PAudiRet(retentionDate, habilitation,
             "Retención Fase 1 Individual para cuenta " + common::rightAligned(account, 6));
  }
}

}  // namespace nax::retention
