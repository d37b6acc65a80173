/*
 * Turns an account's open instalments into a twelve-month table, three retention totals and the
 * balance of its last collected run. openAccountFlow drives the work: the closing calendar gives
 * the period dates, pvcarga2022 loads and settles the instalment rows, flowMonthEnds sets the
 * month limits and distributeFlow shares the rows out among them. Loader and distributor meet in
 * one array addressed by column number (3 amount, 4 settled, 7 instalment type, 9 due date), so a
 * column moved in one must move in the other. flowMonths needs the buckets distributeFlow has
 * filled.
 */
#include "terminal/account_flow.h"

#include <cctype>
#include <cstdio>

#include "common/vat_rates.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "terminal/closing_dates.h"
#include "terminal/member_status.h"
#include "terminal/venc_tipo.h"

namespace nax::terminal {
namespace {

// A search held to position 0 can match only at the start, so this is a prefix test: "FCCRTA "
// passes by its "FC".
bool isDebitType(const std::string& type) {
  return type.rfind("DEVO", 0) == 0 || type.rfind("FC", 0) == 0 || type.rfind("DC", 0) == 0;
}

// An instalment while its document is being settled: settled starts as the part paid on its own
// row and grows as apply() adds payments; amount stays as read.
struct Instalment {
  std::string docType;
  int docNumber = 0;
  Date issued, due;
  std::string type, assocType;
  int assocNumber = 0, profile = 0;
  Decimal amount, settled;
};

// Applies one payment to the document's instalments: first the one it
// names, then the oldest still owed. What is left over reaches no other
// document.
void apply(std::vector<Instalment>& inst, const Date& due, const std::string& type, Decimal amount) {
  // Takes what the instalment can still absorb and lowers the shared amount, so the next call sees
  // only the remainder. With 100 owed, 30 settled and a payment of 90, it settles 70 and leaves
  // 20.
  auto take = [&](Instalment& i) {
    Decimal pending = i.amount - i.settled;
    if (pending.sign() <= 0 || amount.sign() <= 0) return;
    Decimal part = pending < amount ? pending : amount;
    i.settled += part;
    amount -= part;
  };
  // "BR$" and "B R" are two forms of one type.
  const VencTipo key(type);
  for (Instalment& i : inst)
    if (i.due == due && key.sameType(VencTipo(i.type))) take(i);
  // Oldest first holds because the caller's query orders a document's rows by due date. An
  // instalment already filled by the first pass has nothing pending and is passed over.
  for (Instalment& i : inst) take(i);
}

}  // namespace

void pvcarga2022(int account, int currency, const std::string& filter, const Date& /*upTo*/,
                 const Date& /*split*/, const Date& /*interestTo*/, array& rows, int& count,
                 const Decimal& /*vatFactor*/) {
  rows = xarray(100, 17);
  count = 0;
  const char letter = filter.empty() ? ' ' : filter[0];
  auto& q = db::Default().stmt(
      "pvcarga2022:1",
      "SELECT D.DocuTip, D.DocuNro, D.DocuFchEmi, V.DocuFchVto, V.VencTipo, V.DocuMonto, V.DocuPagado, "
      "V.VencPlazCo, V.DocuAsoTip, V.DocuAsoNro FROM DOCUME D "
      "JOIN VENCIM V ON V.DocuTip = D.DocuTip AND V.DocuNro = D.DocuNro "
      "WHERE D.Nro_deudor = ? AND D.DocuStatus = 0 AND D.DocuMoneda = ? "
      "ORDER BY D.DocuFchEmi, D.DocuTip, D.DocuNro, V.DocuFchVto");

  bool full = false;
  int rc = q.exec(account, currency);
  // The inner loop moves the cursor through one document and stops on the first row of the next,
  // so this loop must not advance it again.
  while (rc == db::kOk && !full) {
    const std::string docType = q.s(0);
    const int docNumber = q.num(1);
    const Date issued = q.date(2);
    std::vector<Instalment> inst;
    struct Payment {
      Date due;
      std::string type;
      Decimal amount;
    };
    std::vector<Payment> payments;
    for (; rc == db::kOk && q.s(0) == docType && q.i(1) == docNumber; rc = q.next()) {
      const std::string type = VencTipo(q.text(4)).str();
      // The filter drops payments as well as instalments, so a payment of another letter settles
      // nothing here.
      if (letter != ' ' && type[2] != letter) continue;
      const Decimal amount = q.d(5), paid = q.d(6);
      // A row with an amount is an instalment; a row of zero amount with something paid is a
      // payment. Payments wait until the whole document is read, since the instalment they name
      // may come later.
      if (!amount.isZero()) {
        inst.push_back({docType, docNumber, issued, q.date(3), type, q.s(8), q.num(9),
                        q.num(7), amount, paid});
      } else if (paid.sign() > 0) {
        payments.push_back({q.date(3), type, paid});
      }
    }
    if (!isDebitType(docType)) continue;
    for (const Payment& p : payments) apply(inst, p.due, p.type, p.amount);
    for (const Instalment& i : inst) {
      // The message appears only when a row beyond the limit turns up; exactly 4500 rows load
      // without it. Rows come by issue date, so the latest issued documents are the ones cut.
      if (count >= kFlowRowLimit) {
        messages().exclaim("Los Vencimientos de esta Cuenta exceden la capacidad de Memoria del Sistema\nCarga Parcial");
        full = true;
        break;
      }
      ++count;
      xassign(rows, count, i.docNumber, i.profile, i.amount, i.settled, i.docType, Value(), i.type, i.issued,
              i.due);
      xset(rows, count, 14, i.assocType);
      xset(rows, count, 15, i.assocNumber);
    }
    // Asked between documents, so a cancelled load keeps whole documents with their payments
    // applied.
    if (messages().cancelRequested()) break;
  }
  q.close();
  if (count > 0) xsort(rows, 9, count);
}

std::string monthLabel(const Date& monthEnd) {
  std::string name = monthName(monthEnd.month()).substr(0, 3);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  char year[8];
  std::snprintf(year, sizeof year, "%5d", monthEnd.year());
  return name + year;
}

std::vector<Date> flowMonthEnds(const Date& nextClosing) {
  std::vector<Date> ends;
  const Date first = nextClosing.monthEnd();
  // The second monthEnd is needed after a short month: 30 June plus one month is 30 July, which
  // must become 31 July.
  for (int k = 0; k < 12; ++k) ends.push_back(first.addMonths(k).monthEnd());
  return ends;
}

void distributeFlow(const array& rows, int count, const Date& today, const std::vector<Date>& monthEnds,
                    const Date& currentPeriodEnd, FlowBuckets& b) {
  b.months = xarray(12, 5);
  for (int k = 1; k <= 12; ++k) {
    // The checked access throws if fewer than twelve month ends are given, before the unchecked
    // indexing below can run.
    const Date& end = monthEnds.at(static_cast<size_t>(k - 1));
    xassign(b.months, k, Decimal(0), Decimal(0), monthLabel(end), end.year(), end.month());
  }
  b.overdue = b.current = b.upcoming = Decimal(0);
  for (int j = 1; j <= count; ++j) {
    const Date due = rows.getDate(j, 9);
    const Decimal amount = rows.getDecimal(j, 3), settled = rows.getDecimal(j, 4);
    const std::string type = VencTipo(rows.getText(j, 7)).str();
    const char letter = type[2];
    for (int k = 1; k <= 12; ++k) {
      // Month 1 opens at today, not at the start of its month. With today 10 September and month
      // end 1 on 31 October, it takes rows due from 11 September to 31 October.
      const Date from = k == 1 ? today : monthEnds[static_cast<size_t>(k - 2)];
      if (from < due && due <= monthEnds[static_cast<size_t>(k - 1)]) {
        xaddto(b.months, k, 1, amount);
        xaddto(b.months, k, 2, settled);
        break;
      }
    }
    // Settled rows add zero. With a period end of 30 September, an "R" row of 100 with 40 settled
    // adds 60 to overdue if due on the 29th and to upcoming if due on the 30th.
    const Decimal owed = amount - settled;
    if (letter == 'R' && due >= currentPeriodEnd) b.upcoming += owed;
    if (letter == 'R' && due < currentPeriodEnd) b.overdue += owed;
    if (letter == '$' && due < currentPeriodEnd) b.current += owed;
  }
}

namespace {

// The flow screen's account columns, as a refresh reads them.
void fillFlowAccount(const db::Statement& q, FlowAccount& a) {
  // The positions follow the SELECT list in loadFlowAccount; reorder both together.
  a.account = q.num(0);
  a.name = q.s(1);
  a.availableMonth = q.d(2);
  a.monthlyCredit = q.d(3);
  a.globalCredit = q.d(4);
  a.owed = q.d(5);
  a.availableGlobal = a.globalCredit - a.owed;
  a.habilitation = q.num(6);
  a.habilitationName = q.s(7);
}

}  // namespace

void openAccountFlow(int account, const Date& today, AccountFlow& f) {
  f = AccountFlow{};
  common::DecimalGrid vat(3, 2);
  common::PCargar(vat, today);
  f.vatFactor = Decimal(1) + vat(common::kVatBasicRow, 2) / Decimal(100);

  // The account's row, for its situation (as PSitCli reads it) and for the
  // screen's first showing (as loadFlowAccount reads it), comes with the
  // closing calendar.
  CalendarAccount row;
  const ClosingCalendar calendar = accountCalendar(account, today, row);
  // An account without a row keeps the blank row and situation, and the flow is still computed.
  if (row.found) {
    f.found = true;
    f.row.account = account;
    f.row.name = row.name;
    f.row.availableMonth = row.availableMonth;
    f.row.monthlyCredit = row.monthlyCredit;
    f.row.globalCredit = row.globalCredit;
    f.row.owed = row.owed;
    f.row.availableGlobal = row.globalCredit - row.owed;
    f.row.habilitation = row.habilitation;
    f.row.habilitationName = row.habilitationName;
    std::string usable = "N";
    situationOf(row.status, row.closingDay, f.situation, usable);
  }
  // With closing day 15 and no exceptions, 10 September gives a next closing of 15 October and a
  // current one of 15 September; on 20 September both fall a month later.
  f.nextClosing = closingDate(calendar, today, "CP");
  f.firstMonthEnd = f.nextClosing.monthEnd();
  f.currentClosing = closingDate(calendar, today, "CA");
  f.currentPeriodEnd = f.currentClosing.monthEnd();

  char number[16];
  std::snprintf(number, sizeof number, "%6d", account);
  messages().status(std::string("Cargando Flujo de Cuenta de ") + number + " ...");

  array rows;
  pvcarga2022(account, 1, " ", today, f.nextClosing, today, rows, f.loaded, f.vatFactor);
  // The month ends must be set before the rows are distributed over them.
  f.monthEnds = flowMonthEnds(f.nextClosing);
  distributeFlow(rows, f.loaded, today, f.monthEnds, f.currentPeriodEnd, f.buckets);

  // The rows of the member's last collected run (the run PGetLastCob
  // names, by its rule) in one read. Each row replaces the one before: the
  // row read last counts.
  auto& q = db::Default().stmt(
      "WAnioCuenta:1",
      "SELECT R.ReteFEmi, R.RetePagado, R.ReteMonto FROM RETCLI R WHERE R.CliNro = ? AND R.ReteFEmi = "
      "(SELECT L.ReteFEmi FROM RETCLI L JOIN RETENC E ON E.ReteFEmi = L.ReteFEmi AND E.HabiCod = L.HabiCod "
      "WHERE L.CliNro = ? AND E.ReteFCob IS NOT NULL AND E.ReteFCob > ? "
      "ORDER BY L.CliNro, L.ReteFEmi DESC LIMIT 1) "
      "ORDER BY R.CliNro, R.ReteFEmi DESC");
  for (int rc = q.exec(account, account, Date()); rc == db::kOk; rc = q.next()) {
    f.lastCollected = q.date(0);
    // Column 2 is the amount and column 1 the part paid: 80 with 50 paid leaves 30. Without a
    // collected run the loop never runs and both fields stay as reset.
    f.unpaid = q.d(2) - q.d(1);
    if (messages().cancelRequested()) break;
  }
  q.close();
}

bool loadFlowAccount(int account, FlowAccount& a) {
  a = FlowAccount{};
  auto& q = db::Default().stmt("WAnioCuenta:2",
                               "SELECT D.Nro_deudor, D.Nom_deudor, D.DeudWindow, D.DeudWindMN, D.DeudCredMN, "
                               "D.DeudAdeuda, D.HabiCod, H.HabiDes FROM DEUDOR D "
                               "LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod WHERE D.Nro_deudor = ?");
  const bool found = q.exec(account) == db::kOk;
  if (found) fillFlowAccount(q, a);
  q.close();
  return found;
}

std::vector<FlowMonth> flowMonths(const FlowBuckets& b, const Decimal& monthlyCredit) {
  std::vector<FlowMonth> out;
  for (int k = 1; k <= 12; ++k) {
    FlowMonth m;
    m.label = b.months.getText(k, 3);
    m.sales = b.months.getDecimal(k, 1);
    m.returns = b.months.getDecimal(k, 2);
    // Each month starts from the full monthly credit, with nothing carried over: a credit of 500,
    // sales of 100 and returns of 40 leave 440.
    m.available = monthlyCredit - m.sales + m.returns;
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace nax::terminal
