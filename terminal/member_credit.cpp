/*
 * Reads an account's credit figures and closing dates and applies the small tests made on them.
 * One loadMemberCredit queries DEUDOR itself; the other copies the row that accountCalendar hands
 * back with the calendar, so a new field must be filled in both. Each resets the struct first, so
 * a missing row leaves its defaults and never an earlier account's figures.
 */
#include "terminal/member_credit.h"

#include "platform/db/connection.h"
#include "terminal/closing_dates.h"

namespace nax::terminal {

// The bound is included: 10.00 is low, 10.01 is not, and a negative amount is low too.
bool lowAvailable(const Decimal& amount) { return amount <= Decimal(10); }

std::string creditBasisText(const std::string& code) {
  if (code == "S") return "del Grado";
  if (code == "N") return "Propio";
  if (code == "H") return "de la Habilitación";
  if (code == "C") return "del Cierre";
  return "";
}

void loadMemberCredit(int account, MemberCredit& c) {
  c = MemberCredit{};
  c.account = account;
  auto& q = db::Default().stmt("WSocCred:1",
                               "SELECT Nro_deudor, DeudSusp, DeudTRetxG, DeudAdeuCa, DeudAdeuda, DeudCredMN, "
                               "DeudWindMN, DeudWindow, Nom_deudor FROM DEUDOR WHERE Nro_deudor = ?");
  if (q.exec(account) == db::kOk) {
    c.found = true;
    c.status = q.s(1);
    c.ceilingBasis = q.s(2);
    c.ceiling = q.d(3);
    c.owed = q.d(4);
    c.globalCredit = q.d(5);
    c.monthlyCredit = q.d(6);
    c.availableMonth = q.d(7);
    c.name = q.s(8);
    // Worked out here, not read: a limit of 5000 with 5200 owed gives -200.
    c.availableGlobal = c.globalCredit - c.owed;
  }
  q.close();
}

CreditClosings creditClosings(int account, const Date& today) {
  CreditClosings c;
  const ClosingCalendar calendar = accountCalendar(account, today);
  c.next = closingDate(calendar, today, "CP");
  c.current = closingDate(calendar, today, "CA");
  return c;
}

void loadMemberCredit(int account, const Date& today, MemberCredit& c, CreditClosings& closings) {
  c = MemberCredit{};
  c.account = account;
  CalendarAccount row;
  const ClosingCalendar calendar = accountCalendar(account, today, row);
  closings = CreditClosings{};
  closings.next = closingDate(calendar, today, "CP");
  closings.current = closingDate(calendar, today, "CA");
  // The closings are set before this test, so they are filled even when the account has no row.
  if (!row.found) return;
  c.found = true;
  c.status = row.status;
  c.ceilingBasis = row.ceilingBasis;
  c.ceiling = row.ceiling;
  c.owed = row.owed;
  c.globalCredit = row.globalCredit;
  c.monthlyCredit = row.monthlyCredit;
  c.availableMonth = row.availableMonth;
  c.name = row.name;
  c.availableGlobal = c.globalCredit - c.owed;
}

// A closing on 20 May goes to 20 April and then to 30 April.
Date monthEndBefore(const Date& closing) { return closing.addMonths(-1).monthEnd(); }

Date retentionReportDate(int account, const Date& today) {
  Date previous;
  PgetApeCli(account, today, "CO", previous);
  return monthEndBefore(previous);
}

// The first failing test gives the text, so account 0 is reported before a missing right.
std::string creditChangeRefusal(int account, bool mayChangeCredit, const std::string& status) {
  if (account == 0) return "Debe Seleccionar un Socio";
  if (!mayChangeCredit) return "El usuario no tiene permiso";
  if (status.empty() || status == " " || status == "A") return "";
  return "El Socio no esta Activo";
}

}  // namespace nax::terminal
