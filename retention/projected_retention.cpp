/*
 * Computes the data of a member's projected retention printout: header figures, then up to three
 * blocks of instalments. PRetPrevData loads one list for the retention date and one for the next
 * month end, each read back from a stored run or computed afresh. On the site where the `vrk` flag
 * is set, consolidateList merges quota and sale rows, and listBlock then turns the retained rows
 * into printed lines and totals. Blocks 2 and 3 are cut from the same second list, so what is done
 * to it for one is seen by the other. One EscCheck runs through all steps and carries a cancel to
 * the end.
 */
#include "retention/projected_retention.h"

#include <map>
#include <tuple>

#include "common/currency.h"
#include "common/site_flags.h"
#include "common/station_context.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "platform/db/read_once.h"
#include "terminal/closing_pattern.h"
#include "retention/debt_records.h"
#include "platform/core/esc_check.h"
#include "retention/generation.h"
#include "retention/instalment_list.h"
#include "retention/instalment_reference.h"
#include "retention/member_row.h"
#include "retention/reference_text.h"
#include "terminal/member_status.h"

namespace nax::retention {
namespace {

// Why a list stands empty, as the printout says it.
std::string noteFor(GenerationOutcome outcome) {
  // An empty text does double duty: PRetPrevData reads it as a list that was computed and prints
  // the column heads.
  switch (outcome) {
    case GenerationOutcome::NoRate:
      return "No hay cotización para la fecha: la retención no se calculó";
    case GenerationOutcome::RatePromptClosed:
      return "Se canceló el ingreso de la cotización: la retención no se calculó";
    case GenerationOutcome::NoCeiling:
      return "El tope de retención de la cuenta es 0: la retención no se calculó";
    case GenerationOutcome::NoMember:
      return "La cuenta no existe: la retención no se calculó";
    case GenerationOutcome::OtherHabilitation:
      return "La cuenta tiene retención por otra habilitación en esta fecha";
    default:
      return "";
  }
}

// A list for one date with the rate that belongs to it. Zero rows with a blank note mean there is
// nothing to print, while a note makes the block appear without lines.
struct DatedList {
  array list = newInstalmentList();
  int rows = 0;
  Decimal rate;       // national currency per dollar for its dollar rows
  std::string note;   // why it is empty, when it could not be computed
};

// The list of date X: its stored run read back, else computed.
DatedList loadList(DebtRecords& records, const ProjectedRetention& r, const Date& x, EscCheck& esc) {
  DatedList out;
  // What is stored for both dates of the computation, in a read the other
  // date's list shares inside the computation's ReadOnce scope.
  auto& sum = db::Default().stmt("RRetPrev:2",
                                 "SELECT ReteFEmi, SUM(VenRMonto) FROM RETVEN WHERE CliNro = ? "
                                 "AND (ReteFEmi = ? OR ReteFEmi = ?) GROUP BY ReteFEmi");
  Decimal stored;
  // The query returns both dates, so the row of the other date must be skipped here; without a row
  // for `x` the sum stays 0 and the list is computed.
  for (int rc = sum.exec(r.account, r.retentionDate, r.nextDate); rc == db::kOk; rc = sum.next())
    if (sum.date(0) == x) stored = sum.d(1);
  sum.close();

  if (stored.isZero()) {
    // A computed list converts its dollars at the latest rate up to today, a stored run at the
    // latest rate up to its own date.
    common::PXchange(Decimal(1), common::kDollar, common::kNationalCurrency, Clock::today(), "<=", out.rate);
    array pattern;
    int patternRows = 0;
    terminal::PcieInfo(r.closingCode, x, "R", pattern, patternRows);
    if (patternRows == 0) {
      // The message box says it; no block is printed for the date.
      messages().exclaim("No se encontraron Pautas de Cierre");
      return out;
    }
    GenerationOutcome outcome = GenerationOutcome::Computed;
    array list = newInstalmentList();
    int rows = 0;
    PRetF1Ind(x, r.habilitation, r.account, pattern, patternRows, "D", list, rows, outcome, &records);
    // The run fills a local list that is handed over only on success, so rows left by an outcome
    // that stopped midway do not reach the printout.
    if (outcome == GenerationOutcome::Computed) {
      out.list = std::move(list);
      out.rows = rows;
    } else {
      out.note = noteFor(outcome);
    }
    return out;
  }

  common::PXchange(Decimal(1), common::kDollar, common::kNationalCurrency, x, "<=", out.rate);
  auto& st = db::Default().stmt(
      "RRetPrev:3",
      "SELECT VDocNro, VenRPlaz, VenRMonto, VDocTip, VenRMone, VenRVTip, VenRFVto, VenRIntere, VenrATip, VenrANro, "
      "VenRCTip, VenRCNro FROM RETVEN WHERE CliNro = ? AND ReteFEmi = ? "
      "ORDER BY CliNro, ReteFEmi, VenRVTip, VDocTip, VDocNro, VenRFVto");
  for (int rc = st.exec(r.account, x); rc == db::kOk; rc = st.next()) {
    const int i = ++out.rows;
    // A stored row has nothing paid, so its pending amount is the stored amount; the interest goes
    // only into column 13. With 100 and interest 5, column 3 holds 100 and column 13 holds 105.
    // Issue date and affected document stay blank until listBlock fills them from the document.
    xassign(out.list, i, st.i(0), st.i(1), st.d(2), 0, st.s(3), st.i(4), VencTipo(st.text(5)).str(), Date(), st.date(6),
            std::string(), 0, Value(), st.d(2) + st.d(7), st.s(8), st.i(9), st.s(10), st.i(11));
    if (esc.afterRow()) break;
  }
  st.close();
  return out;
}

bool beginsWithAny(const std::string& type, const char* letters) {
  const char c = VencTipo(type).kind();
  for (const char* p = letters; *p; ++p)
    if (c == *p) return true;
  return false;
}

// Lists one block from its list.
void listBlock(DebtRecords& records, ProjectedBlock& block, DatedList& dl, EscCheck& esc,
               std::map<int, std::string>& symbols) {
  array& list = dl.list;
  for (int i = 1; i <= dl.rows; ++i) {
    // Column 13 only decides whether the row is printed; the amount shown is what is pending,
    // without interest.
    const bool retained = list.getDecimal(i, col::ToRetain) > Decimal(0);
    Decimal amount = retained ? pendingOf(list, i) : Decimal(0);
    if (amount <= Decimal(0)) continue;
    const std::string type = list.getText(i, col::InstType);
    // Merged rows have lost their own type letter, so they pass in every block. Otherwise block 1
    // takes all types, block 2 those with third letter "P" and block 3 those with "N".
    const bool merged = type == "CUO" || type == "VTA";
    const char third = VencTipo(type).position3();
    if (!(merged || block.number == 1 || (block.number == 2 && third == 'P') || (block.number == 3 && third == 'N')))
      continue;

    ProjectedLine line;
    line.type = type;
    line.docType = list.getText(i, col::DocType);
    line.docNumber = static_cast<int>(list.getInt(i, col::DocNumber));
    line.due = list.getDate(i, col::DueDate);
    const DocumentRecord* doc = records.document(line.docType, line.docNumber);
    // The balance is what falls due on the document after this line: for a line due 31 March,
    // instalments of 100 in April and in May give 200. Other types are left out unless they are
    // the other form of this type; a merged line counts every type. Without a document record it
    // stays 0.
    Decimal balance;
    if (doc) {
      xset(list, i, col::IssueDate, doc->issued);
      xset(list, i, col::AffType, doc->affectedType);
      xset(list, i, col::AffNumber, doc->affectedNumber);
      const std::optional<VencTipo> other = VencTipo(type).otherForm();
      for (const InstalmentRecord& v : doc->rows)
        if (v.due > line.due && (merged || v.type == type || (other && v.type == other->str()))) balance += v.amount;
    }
    line.issued = list.getDate(i, col::IssueDate);
    line.affectedType = list.getText(i, col::AffType);
    line.affectedNumber = static_cast<int>(list.getInt(i, col::AffNumber));

    const int profile = static_cast<int>(list.getInt(i, col::Profile));
    if (type == "CUO") {
      line.reference = line.due == Date::ymd(2022, 3, 31) ? "Cuota Social y Complemento Febrero-Marzo" : "Cuota Social";
    } else {
      referenceOf(records, line.docType, line.docNumber, profile, line.reference);
    }
    xset(list, i, col::Reference, line.reference);

    const int currency = static_cast<int>(list.getInt(i, col::Currency));
    auto sym = symbols.find(currency);
    if (sym == symbols.end()) {
      std::string s;
      common::PgetSim(currency, s);
      sym = symbols.emplace(currency, s).first;
    }
    line.symbol = sym->second;
    if (currency == 2) {
      // Both figures are converted before they are added, so the block totals are in national
      // currency: 10 dollars at a rate of 40 add 400.
      amount = amount * dl.rate;
      balance = balance * dl.rate;
    }
    line.amount = amount;
    line.balance = balance;
    instalmentReference(doc, line.docType, line.docNumber, list.getText(i, col::AsoType),
                        static_cast<int>(list.getInt(i, col::AsoNumber)), profile, type, line.due, line.instalmentRef);
    line.budgetMonth = budgetMonthOf(line.due);
    block.total += line.amount;
    block.balanceTotal += line.balance;
    block.lines.push_back(std::move(line));
    // The check comes after the line is stored, so on a cancel the totals still match the lines in
    // the block.
    if (esc.afterRow()) break;
  }
}

bool anyOfLetter(const DatedList& dl, char letter) {
  for (int i = 1; i <= dl.rows; ++i)
    if (VencTipo(dl.list.getText(i, col::InstType)).position3() == letter) return true;
  return false;
}

}  // namespace

// The budget month is the one after the due date: an instalment due in December 2023 gives
// January's first three letters and "/2024". An empty date gives an empty text.
std::string budgetMonthOf(const Date& due) {
  if (due.empty()) return "";
  const Date next = due.addMonths(1);
  return monthName(next.month()).substr(0, 3) + "/" + std::to_string(next.year());
}

// Merges rows in place in two passes, first social quota into one "CUO" row, then sale instalments
// into "VTA" rows. Merged rows stay in the list with amount 0, which listBlock skips, so row
// numbers hold throughout. It can run again on its own result without changing the amounts, which
// blocks 2 and 3 rely on.
void consolidateList(array& list, int rows) {
  // Social quota: one row carries the retained members' pending amounts.
  int carrier = 0;
  Decimal sum;
  bool anyRetained = false;
  for (int i = 1; i <= rows; ++i) {
    const std::string type = list.getText(i, col::InstType);
    // Kind "B" belongs to the quota only when its folder is "GECT"; the second pass takes the
    // other "B" rows as sales.
    const bool member = (VencTipo(type).kind() == 'B' && list.getText(i, col::FolderType) == "GECT") ||
                        beginsWithAny(type, "CDFG");
    if (!member) continue;
    // Only retained rows count: retained rows of 100 and 50 with an unretained one of 30 give a
    // carrier of 150, and the 30 is no longer shown.
    if (list.getDecimal(i, col::ToRetain) > Decimal(0)) {
      sum += pendingOf(list, i);
      anyRetained = true;
    }
    // The first quota row carries the group, retained or not, so the printed line takes its
    // document and due date. Its own amount is left alone until the loop ends, when the sum
    // replaces it.
    if (carrier == 0) {
      carrier = i;
    } else {
      xset(list, i, col::Amount, 0);
      xset(list, i, col::Paid, 0);
    }
  }
  if (carrier > 0) {
    xset(list, carrier, col::Amount, sum);
    xset(list, carrier, col::Paid, 0);
    xset(list, carrier, col::InstType, std::string("CUO"));
    // The group prints under its carrier even when the carrier itself was
    // not retained.
    if (anyRetained && !(list.getDecimal(carrier, col::ToRetain) > Decimal(0))) xset(list, carrier, col::ToRetain, sum);
  }

  // Sale instalments: one row per document and due date.
  using Group = std::tuple<std::string, long long, Date>;
  std::map<Group, int> groups;
  std::map<Group, bool> retainedIn;
  // Rows already merged by an earlier call are registered first. Their sources now have 0 pending
  // and add nothing; without this step those sources would start new groups of their own.
  for (int i = 1; i <= rows; ++i)
    if (list.getText(i, col::InstType) == "VTA")
      groups[{list.getText(i, col::DocType), list.getInt(i, col::DocNumber), list.getDate(i, col::DueDate)}] = i;
  for (int i = 1; i <= rows; ++i) {
    const std::string type = list.getText(i, col::InstType);
    const bool member = (VencTipo(type).kind() == 'B' && list.getText(i, col::FolderType) != "GECT") ||
                        beginsWithAny(type, "JE");
    if (!member) continue;
    const Group g{list.getText(i, col::DocType), list.getInt(i, col::DocNumber), list.getDate(i, col::DueDate)};
    const bool retained = list.getDecimal(i, col::ToRetain) > Decimal(0);
    // Unlike the quota, a sale group adds up all its pending amounts, retained or not. Pending
    // amounts of 40 and 60 on one document and due date leave 100 in the first row and 0 in the
    // other. The amount is read before the row is cleared.
    const Decimal pending = pendingOf(list, i);
    auto found = groups.find(g);
    if (found != groups.end()) {
      const int row = found->second;
      xset(list, row, col::Amount, list.getDecimal(row, col::Amount) + pending);
      xset(list, i, col::Amount, 0);
      xset(list, i, col::Paid, 0);
    } else {
      groups[g] = i;
      xset(list, i, col::Amount, pending);
      xset(list, i, col::Paid, 0);
      xset(list, i, col::InstType, std::string("VTA"));
    }
    retainedIn[g] = retainedIn[g] || retained;
  }
  // One retained member is enough to print the whole group; a carrier that was not retained itself
  // needs a positive column 13, or listBlock would skip it.
  for (const auto& [g, row] : groups)
    if (retainedIn[g] && !(list.getDecimal(row, col::ToRetain) > Decimal(0)))
      xset(list, row, col::ToRetain, list.getDecimal(row, col::Amount));
}

// Fills `r` from scratch: dates, member and budget figures first, since loadList reads the
// account, both dates, the habilitation and the closing code from it, then the blocks. An unknown
// account does not stop the work; its member fields keep their defaults. When `shared` is given,
// its cached documents are used, otherwise a cache that lives for this call.
void PRetPrevData(int account, const Date& retentionDate, const std::string& includeScheduled,
                  const std::string& includeNegotiable, ProjectedRetention& r, DebtRecords* shared) {
  DebtRecords own;
  DebtRecords& records = shared ? *shared : own;
  // The site flags, the closing patterns, the rates and the profiles each
  // step asks for again are read once for this computation; the next one
  // reads them afresh.
  db::ReadOnce once(db::Default());
  r = ProjectedRetention();
  r.started = Clock::now();
  r.account = account;
  r.retentionDate = retentionDate;
  common::PGetNemp(r.company);
  r.company = std::string(rtrimBlanks(r.company));
  int vrk = 0;
  common::PesVurak(vrk);

  // Both neighbouring dates are month ends whatever the day given: 15 March gives 30 April and 28
  // or 29 February. The budget month runs one month ahead of the retention, so March is deducted
  // in the April budget.
  r.nextDate = retentionDate.addMonths(1).monthEnd();
  r.previousDate = retentionDate.addMonths(-1).monthEnd();
  r.budgetMonth = monthName(retentionDate.addMonths(1).month());
  r.previousBudgetMonth = monthName(retentionDate.month());

  EscCheck esc;
  const MemberRow member = readMemberRow(account);
  if (member.found) {
    r.name = member.secondName.empty() ? member.name : member.secondName;
    r.collectionNumber = member.collectionNumber;
    r.habilitation = member.habilitation;
    r.habilitationText = member.habilitationText;
    r.closingCode = member.closingCode;
    r.monthlyCredit = member.monthlyCredit;
    r.creditAvailable = member.creditAvailable;
    // The situation as PSitCli gives it, from the same row.
    std::string usable;
    terminal::situationOf(member.status, member.closingDay, r.statusText, usable);
    messages().cancelRequested();  // a single row: nothing left to stop
  }
  esc.afterRow();

  auto& budget = db::Default().stmt(
      "RRetPrev:4", "SELECT SUM(RetDMonto), SUM(RetDPagado) FROM RETDOC WHERE CliNro = ? AND ReteFEmi = ?");
  // These figures belong to the previous month end, not to the retention date: 500 requested and
  // 420 retained leave 80 pending.
  if (budget.exec(account, r.previousDate) == db::kOk) {
    r.requested = budget.d(0);
    r.retained = budget.d(1);
  }
  budget.close();
  r.pending = r.requested - r.retained;

  std::map<int, std::string> symbols;

  // Block 1: the run of the retention date.
  DatedList first = loadList(records, r, retentionDate, esc);
  // An empty list with no note gives no block at all; a note gives a block with its title and the
  // reason, but no column heads.
  if (first.rows > 0 || !first.note.empty()) {
    ProjectedBlock b;
    b.number = 1;
    b.title = "Retenciones a Descontar en el Presupuesto " + r.budgetMonth;
    b.note = first.note;
    b.heads = first.note.empty();
    if (vrk == 1) consolidateList(first.list, first.rows);
    listBlock(records, b, first, esc, symbols);
    r.blocks.push_back(std::move(b));
  }
  // A cancel during block 1 keeps what was listed so far and skips loading the second list.
  if (esc.cancelled()) {
    r.cancelled = true;
  } else {
    // Blocks 2 and 3 share the list of the next month end, which is
    // loaded even when neither is asked for.
    DatedList next = loadList(records, r, r.nextDate, esc);
    const bool scheduled = !includeScheduled.empty() && includeScheduled[0] == 'S';
    const bool negotiable = !includeNegotiable.empty() && includeNegotiable[0] == 'S';
    // Which blocks have instalments of their letter is seen before the
    // first block merges rows into "CUO" and "VTA".
    struct Ask {
      bool asked;
      int number;
      bool present;
      const char* title;
    };
    const Ask asks[] = {{scheduled, 2, anyOfLetter(next, 'P'), "Vencimientos Pautados"},
                        {negotiable, 3, anyOfLetter(next, 'N'), "Vencimientos Negociables"}};
    for (const Ask& a : asks) {
      if (!a.asked || esc.cancelled()) continue;
      ProjectedBlock b;
      b.number = a.number;
      b.title = a.title;
      // The reason concerns the shared list, so each block asked for repeats it.
      if (!next.note.empty()) {
        b.note = next.note;
        b.heads = false;
        r.blocks.push_back(std::move(b));
        continue;
      }
      // Presence was taken from the unmerged list; without an instalment of its letter the block
      // is left out, even if merged rows could be printed in it.
      if (!a.present) continue;
      // When both blocks are asked for, this runs twice on the same list; the second run finds the
      // "CUO" and "VTA" rows and arrives at the same amounts.
      if (vrk == 1) consolidateList(next.list, next.rows);
      listBlock(records, b, next, esc, symbols);
      r.blocks.push_back(std::move(b));
    }
    r.cancelled = esc.cancelled();
  }

  int user = 0;
  common::PGetUsua(user, r.user);
  r.user = std::string(rtrimBlanks(r.user));
}

}  // namespace nax::retention
