#include "sales/posting/customer_balance.h"

#include <cstdio>

#include "common/currency.h"
#include "common/fixed_text.h"
#include "platform/db/connection.h"
#include "platform/money/date.h"
#include "sales/confirm/sales_records.h"
#include "sales/posting/posting_text.h"
#include "terminal/member_audit.h"
#include "terminal/statement_window.h"

namespace nax::sales::posting {

// The sales documents' records and conventions.
using confirm::rightAligned;
using confirm::typeIs;

namespace {

constexpr long long kDayMs = 24LL * 3600 * 1000;

long long msOfDay(const DateTime& t) {
  return ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

// A moment to the millisecond, as the trace note's key keeps it.
std::string momentText(const Date& day, long long ms) {
  char buf[48];  // room for any hour count, not only a day's
  std::snprintf(buf, sizeof buf, " %02d:%02d:%02d.%03d", static_cast<int>(ms / 3600000),
                static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
  return day.iso() + buf;
}

Decimal toNational(const Decimal& amount, int currency, const Date& date) {
  Decimal out;
  common::PXchange(amount, currency, common::kNationalCurrency, date, "<", out);
  return out;
}

}  // namespace

std::string balanceTraceNote(int customer, const std::string& docType, int docNumber, const Decimal& balanceBefore,
                             const Decimal& balanceAfter, const Decimal& windowBefore, const Decimal& windowAfter) {
  return rightAligned(customer, 6) + " " + common::fixedWidth(docType, 7) + rightAligned(docNumber, 8) + " G: " +
         rightAmount(balanceBefore, 12) + " -> " + rightAmount(balanceAfter, 12) + "  W: " +
         rightAmount(windowBefore, 12) + " -> " + rightAmount(windowAfter, 12);
}

std::string windowSignLine(const Decimal& windowAfter, const std::string& docType, int docNumber,
                           const std::string& timeOfDay, const Decimal& windowBefore) {
  return "CAPM " + rightAmount(windowAfter, 12) + "  " + common::fixedWidth(docType, 7) + " " +
         rightAligned(docNumber, 7) + "  " + common::fixedWidth(timeOfDay, 8) + "  (" + rightAmount(windowBefore, 12) +
         ")";
}

int PSaldos(const std::string& docType, int docNumber) {
  auto& db = db::Default();
  const std::string type = common::cutChars(docType, 7);
  const DateTime started = Clock::now();
  // A lock not granted, a write given up or refused: neither the note nor
  // the balance stays pending, so a run again moves the customer once.
  auto stop = [&db](int rc) {
    db.rollback();
    return rc;
  };

  // The customer under its lock first, then the header: a station that
  // comes second waits on the customer holding nothing, and one carrying
  // the same document then finds its note. The customer is the header's
  // (none as 0), and the terminal switch ("POS") comes in the same read.
  auto& acct = db.stmt("PSaldos:4",
                       "SELECT DeudAdeuda, DeudWindow, DeudTimeSt, DeudWindMN, Nro_deudor, "
                       "(SELECT S.SisCod FROM SISIMP S WHERE S.Global = 0 AND S.SisCod = ?) FROM DEUDOR "
                       "WHERE Nro_deudor = (SELECT COALESCE(D.Nro_deudor, 0) FROM DOCUME D "
                       "WHERE D.DocuTip = ? AND D.DocuNro = ?) FOR UPDATE");
  const int customerRead = acct.exec("POS", type, docNumber);
  if (customerRead != db::kOk && customerRead != db::kNoMoreRows) {
    acct.close();
    return stop(customerRead);
  }
  const bool found = customerRead == db::kOk;
  int customer = 0;
  bool auditSwitch = false;
  Decimal balance, window, ceiling;
  DateTime stamp;
  if (found) {
    balance = acct.d(0);
    window = acct.d(1);
    stamp = acct.timestamp(2);
    ceiling = acct.d(3);
    customer = acct.num(4);
    auditSwitch = !acct.isNull(5);
  }
  acct.close();
  if (!found) {
    // No customer row: the document's own, if there is a document. The
    // switch only tells about the customer's audit line, which then is
    // not written.
    auto& whose = db.stmt("PSaldos:7", "SELECT Nro_deudor FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?");
    if (whose.exec(type, docNumber) != db::kOk) {
      whose.close();
      return db::kOk;
    }
    customer = whose.num(0);
    whose.close();
  }

  // The header under its lock, and whether its trace note (which marks it
  // carried) is there, in one read.
  auto& head = db.stmt("PSaldos:2",
                       "SELECT DocuTotal, DocuAfcFch, DocuFchEmi, DocuMoneda, "
                       "(SELECT 1 FROM VMEMO V WHERE V.DocuTip = ? AND V.DocuNro = ? LIMIT 1) "
                       "FROM DOCUME WHERE DocuTip = ? AND DocuNro = ? FOR UPDATE");
  if (const int rc = head.exec(type, docNumber, type, docNumber); rc != db::kOk) {
    head.close();
    return rc == db::kNoMoreRows ? db::kOk : stop(rc);
  }
  const Decimal total = head.d(0);
  const Date affectedDate = head.date(1);
  const Date issued = head.date(2);
  const int currency = head.num(3);
  const bool carried = !head.isNull(4);
  head.close();
  if (carried) return db::kOk;

  Decimal debit, credit;
  const bool debitSide = typeIs(type, "FC") || typeIs(type, "DC") || typeIs(type, "DEV");
  const bool creditSide = !debitSide && (typeIs(type, "N") || typeIs(type, "PAG") ||
                                         typeIs(type, "SEÑ") || typeIs(type, "CCD"));
  if (debitSide) debit = total;
  if (creditSide) credit = total;
  const Date rateDate = typeIs(type, "N") && !affectedDate.empty() ? affectedDate : issued;

  const Decimal balanceBefore = balance;
  if (currency > 1) {
    debit = toNational(debit, currency, rateDate);
    credit = toNational(credit, currency, rateDate);
  }
  balance += debit - credit;

  Decimal windowDebit, windowCredit;
  Date windowDate = issued;
  if (debitSide) {
    terminal::PWinDebe(type, docNumber, windowDebit);
  } else if (creditSide) {
    windowCredit = total;
    terminal::PWinCred(type, docNumber, windowDate, windowCredit);
  }
  if (currency > 1) {
    windowDebit = toNational(windowDebit, currency, windowDate);
    windowCredit = toNational(windowCredit, currency, windowDate);
  }
  const Decimal windowBefore = window;
  window += windowCredit - windowDebit;

  bool signChanged = false;
  if (window > ceiling) {
    window = ceiling;
  } else if (auditSwitch) {
    signChanged = (window.sign() < 0 && windowBefore.sign() > 0) || (window.sign() > 0 && windowBefore.sign() < 0);
  }
  if (stamp < started) stamp = started;

  const std::string note = balanceTraceNote(customer, type, docNumber, balanceBefore, balance, windowBefore, window);
  auto& memo = db.stmt("PSaldos:5",
                       "INSERT INTO VMEMO (DocuTip, DocuNro, vMemoTS, vMemoTexto, vMemoUsua, vMemoStat) "
                       "VALUES (?, ?, ?, ?, 0, 0)");
  // A moment already taken takes the clock again (the next millisecond when
  // the clock has not moved), so the note is always written.
  const Date day = started.date;
  long long tried = -1;
  int noteWritten = db::kDuplicate;
  for (long long tries = 0; tries < kDayMs && noteWritten == db::kDuplicate; ++tries) {
    long long ms = msOfDay(Clock::now());
    if (tried >= 0 && ms <= tried) ms = (tried + 1) % kDayMs;
    tried = ms;
    noteWritten = memo.exec(type, docNumber, momentText(day, ms), note);
  }
  if (noteWritten != db::kOk) return stop(noteWritten);

  if (found) {
    auto& put = db.stmt("PSaldos:6",
                        "UPDATE DEUDOR SET DeudAdeuda = ?, DeudWindow = ?, DeudTimeSt = ? WHERE Nro_deudor = ?");
    if (const int rc = put.exec(balance.round(2), window.round(2), stamp, customer); rc != db::kOk) return stop(rc);
  }
  // The audit line commits: it comes after the customer row is written, so
  // the read, the change and the write stay under one lock.
  if (found && signChanged)
    terminal::PAudiDeu(customer, windowSignLine(window, type, docNumber, started.hms(), windowBefore));
  return db::kOk;
}

}  // namespace nax::sales::posting
