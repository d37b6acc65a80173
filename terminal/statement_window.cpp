/*
 * Works out how much of a debit or credit document falls inside the statement window, by reading
 * the header, the instalments and, where needed, a closing pattern. Both calculations collect the
 * VENCIM rows in memory, close the cursor and only then judge the rows. Without closing-calendar
 * rows plain date limits decide; with them the pattern is loaded for the period retention date and
 * its lines are tried in order. The pattern comes from a process-wide loader that has to be
 * installed beforehand, or from one passed in by the caller.
 */
#include "terminal/statement_window.h"

#include <vector>

#include "common/site_flags.h"
#include "common/small_lookups.h"
#include "platform/db/connection.h"
#include "terminal/closing_dates.h"
#include "terminal/last_collection.h"

namespace nax::terminal {
namespace {

// The local static is built on the first call, so the setter does not depend on the initialisation
// order of other units. It starts empty, and loadPattern answers an empty loader with no lines.
ClosingPatternLoader& installed() {
  static ClosingPatternLoader loader;
  return loader;
}

// Forces exactly three characters, so that positions 0 to 2 can be indexed without a length check:
// "B" becomes "B" and two blanks.
std::string type3(std::string t) {
  t.resize(3, ' ');
  return t;
}

struct Header {
  bool found = false;
  int account = 0, closingCode = 0, monthOffset = 0, currency = 0;
  Date issued;
};

// The outer joins keep a document whose member, habilitation or closing row is absent; without a
// DOCUME row `found` stays false and the other fields keep their zero and empty defaults.
Header readHeader(const char* id, const std::string& type, int number) {
  Header h;
  auto& q = db::Default().stmt(id,
                               "SELECT D.Nro_deudor, H.CierCod, C.CierMVen, D.DocuMoneda, D.DocuFchEmi FROM DOCUME D "
                               "LEFT JOIN DEUDOR M ON M.Nro_deudor = D.Nro_deudor "
                               "LEFT JOIN HABILI H ON H.HabiCod = M.HabiCod "
                               "LEFT JOIN CIERRES C ON C.CierCod = H.CierCod "
                               "WHERE D.DocuTip = ? AND D.DocuNro = ?");
  if (q.exec(type, number) == db::kOk) {
    h.found = true;
    h.account = q.num(0);
    h.closingCode = q.num(1);
    h.monthOffset = q.num(2);
    h.currency = q.num(3);
    h.issued = q.date(4);
  }
  q.close();
  return h;
}

int exceptionDayOf(const char* id, int closingCode, const Date& monthEnd) {
  auto& q = db::Default().stmt(id, "SELECT CierFDay FROM CIEFCH WHERE CierCod = ? AND CierFch = ?");
  int day = 0;
  if (q.exec(closingCode, monthEnd) == db::kOk) day = q.num(0);
  q.close();
  return day;
}

bool closingCalendarPlan(int profile) {
  std::string type = " ";
  common::PgetPlazTip(profile, type);
  return type == "T";
}

struct PatternLine {
  int currency = 0;
  std::string kind, mask;
  Date from, to;
};

// The loader fills rows 1 to `count`, of which columns 1, 2, 3, 8 and 9 are used. With no lines at
// all, PWinDebe counts no calendar instalment and PWinCred takes off each row not due on the issue
// date.
std::vector<PatternLine> loadPattern(const ClosingPatternLoader& loader, int closingCode, const Date& retention) {
  std::vector<PatternLine> lines;
  if (!loader) return lines;
  array pattern(10, 10);
  int count = 0;
  loader(closingCode, retention, "R", pattern, count);
  for (int i = 1; i <= count; ++i)
    lines.push_back({static_cast<int>(pattern.getInt(i, 1)), pattern.getText(i, 2), pattern.getText(i, 3),
                     pattern.getDate(i, 8), pattern.getDate(i, 9)});
  return lines;
}

}  // namespace

void setClosingPatternLoader(ClosingPatternLoader loader) { installed() = std::move(loader); }
const ClosingPatternLoader& closingPatternLoader() { return installed(); }

// "?" accepts any character, and a blank in the mask must meet a blank. "B ?" fits "B R" and "B N"
// but not "J R".
bool maskFits(const std::string& mask, const std::string& instalmentType) {
  const std::string m = type3(mask), t = type3(instalmentType);
  for (int i = 0; i < 3; ++i)
    if (m[i] != '?' && m[i] != t[i]) return false;
  return true;
}

// With a closing on 20 March and offset 1, a document of 10 March gives 30 April and one of 25
// March gives 31 May. The last monthEnd() is needed because adding months to a short month's end
// need not land on the end of a longer one.
Date periodRetentionDate(const Date& issued, int exceptionDay, int monthOffset) {
  const Date monthEnd = issued.monthEnd();
  const Date closing = closingOfMonth(exceptionDay, monthEnd, issued);
  return monthEnd.addMonths(issued <= closing ? monthOffset : monthOffset + 1).monthEnd();
}

void PWinDebe(const std::string& documentType, int documentNumber, Decimal& debit) {
  PWinDebe(documentType, documentNumber, debit, closingPatternLoader());
}

void PWinDebe(const std::string& documentType, int documentNumber, Decimal& debit,
              const ClosingPatternLoader& loader) {
  debit = Decimal(0);
  const Header h = readHeader("PWinDebe:1", documentType, documentNumber);
  if (!h.found) return;
  const Date windowEnd = h.issued.addMonths(1);

  struct Row {
    bool calendar;
    Decimal contribution;
    Date due;
    std::string type;
  };
  std::vector<Row> rows;
  auto& q = db::Default().stmt("PWinDebe:2",
                               "SELECT VencPlazCo, DocuMonto, DocuPagado, DocuFchVto, VencTipo FROM VENCIM "
                               "WHERE DocuTip = ? AND DocuNro = ? ORDER BY DocuTip, DocuNro, DocuFchVto");
  for (int rc = q.exec(documentType, documentNumber); rc == db::kOk; rc = q.next()) {
    Decimal contribution = q.d(1);
    const Decimal paid = q.d(2);
    // A negative paid amount raises the contribution: an amount of 100 with -20 paid counts 120. A
    // positive one does not reduce it.
    if (paid.sign() < 0) contribution -= paid;
    rows.push_back({false, contribution, q.date(3), type3(q.text(4))});
    rows.back().calendar = closingCalendarPlan(q.num(0));
  }
  q.close();

  bool anyCalendar = false;
  for (const Row& r : rows) {
    if (r.calendar)
      anyCalendar = true;
    else if (h.issued <= r.due && r.due <= windowEnd)
      debit += r.contribution;
  }
  if (!anyCalendar) return;

  const int day = exceptionDayOf("PWinDebe:3", h.closingCode, h.issued.monthEnd());
  const std::vector<PatternLine> pattern =
      loadPattern(loader, h.closingCode, periodRetentionDate(h.issued, day, h.monthOffset));
  for (const Row& r : rows) {
    if (!r.calendar) continue;
    for (const PatternLine& l : pattern) {
      // Currency 0 in a pattern line applies to documents of any currency.
      if (l.currency != 0 && l.currency != h.currency) continue;
      Date from = l.from, to = l.to;
      if (l.kind == "@") {
        from = h.issued;
        to = windowEnd;
      } else {
        // A window that reaches into a later month counts only that month.
        if (from.monthEnd() < to) from = to.monthStart();
        // Must come after the cut to one month: 15 January to 28 February first becomes 1 to 28
        // February, and a "G" line then starts on 31 January.
        if (l.kind == "G") from = from.addDays(-1);
      }
      if (from <= r.due && r.due <= to && maskFits(l.mask, r.type)) {
        debit += r.contribution;
        // The first fitting line ends the search, so overlapping lines cannot count an instalment
        // twice.
        break;
      }
    }
  }
}

void PWinCred(const std::string& documentType, int documentNumber, Date& date, Decimal& credit) {
  PWinCred(documentType, documentNumber, date, credit, closingPatternLoader());
}

void PWinCred(const std::string& documentType, int documentNumber, Date& date, Decimal& credit,
              const ClosingPatternLoader& loader) {
  int vrk = 0;
  common::PesVurak(vrk);
  const Header h = readHeader("PWinCred:1", documentType, documentNumber);
  // When the document is not found, the date the caller passed in stands as the issue date for the
  // rest of the calculation.
  if (h.found) date = h.issued;
  const Date issued = date;

  Date lastCollected;
  PGetLastCob(h.account, lastCollected);

  Date windowEnd;
  if (vrk == 1)
    PgetApeCli(h.account, issued, "1V", windowEnd);
  else
    windowEnd = issued.addMonths(1).addDays(1);

  struct Row {
    Decimal applied;
    Date due;
    std::string type;
    bool calendar;
  };
  std::vector<Row> rows;
  bool anyCalendar = false;
  auto& q = db::Default().stmt("PWinCred:2",
                               "SELECT DocuPagado, DocuFchVto, VencPlazCo, VencTipo FROM VENCIM "
                               "WHERE DocuAsoTip = ? AND DocuAsoNro = ? ORDER BY DocuAsoTip, DocuAsoNro, DocuFchVto");
  for (int rc = q.exec(documentType, documentNumber); rc == db::kOk; rc = q.next()) {
    Row r{q.d(0), q.date(1), type3(q.text(3)), false};
    // Profiles are looked up until the first closing-calendar row decides
    // the rule; the rows after it need no type.
    if (!anyCalendar) r.calendar = closingCalendarPlan(q.num(2));
    anyCalendar = anyCalendar || r.calendar;
    rows.push_back(std::move(r));
  }
  q.close();

  // `windowEnd` is the first day outside. With the default rule a credit of 10 March has 11 April
  // there, so an instalment due on 10 April stays in and one due on 11 April is taken off.
  if (!anyCalendar) {
    for (const Row& r : rows)
      if (r.due >= windowEnd) credit -= r.applied;
    if (credit.sign() < 0) credit = Decimal(0);
    return;
  }
  if (credit.sign() <= 0) {
    credit = Decimal(0);
    return;
  }

  const int day = exceptionDayOf("PWinCred:3", h.closingCode, issued.monthEnd());
  const std::vector<PatternLine> pattern =
      loadPattern(loader, h.closingCode, periodRetentionDate(issued, day, h.monthOffset));
  for (const Row& r : rows) {
    if (r.due == issued) continue;  // applied on the credit's own day: always inside
    bool taken = false;
    for (const PatternLine& l : pattern) {
      if (l.currency != 0 && l.currency != h.currency) continue;
      Date from = l.from, to = l.to;
      if (l.kind == "@") {
        from = issued;
        to = issued.addMonths(1);
      }
      if (!(from <= r.due && r.due <= to && maskFits(l.mask, r.type))) continue;
      if (l.kind == "N" && r.type[2] == '$') {
        // Taken only when the last collected retention lies in the line's
        // last month and the instalment fell due by then.
        const Date from1 = from.monthEnd() < to ? to.monthStart() : from;
        // For a line from 15 April to 31 May, `from1` is 1 May: a last collection on 31 May takes
        // an instalment due on 20 May, while one on 30 April does not.
        if (lastCollected.empty() || r.due > lastCollected || lastCollected < from1 || lastCollected > to)
          continue;
      }
      taken = true;
      break;
    }
    if (!taken) credit -= r.applied;
  }
}

}  // namespace nax::terminal
