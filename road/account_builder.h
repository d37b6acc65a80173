// The generator of one demo account, shared by the files that write its
// parts: the member row, its folders, capital and audit lines and the
// closing totals (account_member.cpp); the documents, their lines and
// instalments (account_documents.cpp); the cash-desk payments and their
// papers (account_payments.cpp); and the month-end retention runs
// (account_retention.cpp). Internal to the demo world.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "road/catalog.h"
#include "road/world.h"

namespace nax::road {
namespace detail {

// --- The people -----------------------------------------------------------

struct Person {
  std::string name, longName, identity;
  bool female = false;
};

// What one account is to be: chosen at random, or fixed for the accounts
// that the newcomer's guide names.
struct Plan {
  int account = 0;
  Person person;
  int habilitation = 101;
  std::string status;  // DeudSusp
  int grade = 2;
  Date memberSince;
  Date stop;             // no new credit (and for some statuses no payroll) after it
  bool payrollStops = false;
  int invoices = 3;
  bool forceDollars = false;
  bool creditNote = false;
  bool overdue = false;   // one negotiable invoice never paid after its first instalment
  bool late = false;      // pays the cash desk late
  bool noDebts = false;
  bool cheque = false;
  bool deletableMovement = false;
  bool dgiVariety = false;
  bool audit = false;
  bool contribution = false;
  bool lowWindow = false;
  bool exceeded = false;
  bool partialRuns = false;
  bool subClients = false;
  bool bigPurchase = false;  // the first purchase is an appliance on twelve instalments
  bool cashDesk = false;     // pays its purchases at the cash desk, not by payroll
  std::string creditBasis, ceilingBasis;
  int keyLevel = 0;
};

// --- Generation of one account -------------------------------------------

struct Inst {
  Date due;
  std::string type;
  Decimal amount, paid;
  int profile = 0;
  bool sent = false;
};

struct Debit {
  Docume doc;
  std::vector<Inst> inst;
  std::vector<size_t> lines;  // indexes into the world's lines
  bool neverPaid = false;     // the overdue plan: nothing after the first instalment
  bool prepaid = false;       // paid whole at the cash desk on its issue date
  bool withReturn = false;
};

struct App {
  size_t debit, inst;
  Decimal amount;
  std::string type;
};

struct Credit {
  Docume doc;
  std::vector<App> apps;
  bool collection = false;  // a payroll unit's remittance, shared by its members
};

}  // namespace detail

struct DemoWorld::State {
  Date today;
  int members = 0;
  DollarRates rates;
  int next = 1001;
  std::vector<Ciefch> exceptions;
  std::map<std::string, int> numbers;
  int chequeNo = 4810000, cardNo = 120000, transferNo = 77000, depositNo = 5100;
  int contributionNo = 0, capitalReturnNo = 0;
  std::optional<detail::Plan> second;  // the second account of a person with two

  int take(const std::string& type) { return ++numbers[type]; }
};

namespace detail {

using namespace catalog;

class AccountBuilder {
 public:
  AccountBuilder(DemoWorld::State& s, const Plan& plan, MemberWorld& w)
      : s_(s), p_(plan), w_(w), rng_(0x5EEDF00DULL ^ (static_cast<uint64_t>(plan.account) * 0x9E3779B97F4A7C15ULL)) {
    for (int i = 0; i < 4; ++i) rng_.next();
    const Habilitation& h = habilitation(p_.habilitation);
    const ClosingCode& c = closingCode(h.closing);
    closing_ = c.code;
    monthOffset_ = c.monthOffset;
    today_ = s_.today;
    start_ = today_.addDays(-540);
    lastRun_ = today_.addMonths(-1).monthEnd();
    firstStoredRun_ = today_.addMonths(-12).monthEnd();
  }

  void build() {
    member();
    capitalInvoices();
    invoices();
    simulate();
    finish();
  }

 private:
  // The retention runs (account_retention.cpp).

  // The month end of the run that takes a document's first instalments:
  // the closing of the issue month (its exception day, else the month's
  // end), moved by the closing code's month offset, one month more when the
  // document comes after that closing.
  Date firstRetention(const Date& e) const;
  bool payrollActive(const Date& run) const;
  void run(const Date& run);
  // Month by month from the oldest document: the returns of the month, the
  // cash-desk visit, then the month end's retention run.
  void simulate();

  // The member, its capital, folders and audit lines, and the closing
  // write of documents and totals (account_member.cpp).
  void member();
  void finish();
  void capital();
  void folders();
  void auditLines();

  // The documents (account_documents.cpp).
  bool mayBuy(const Date& d) const { return p_.stop.empty() || d < p_.stop; }
  Docume header(const std::string& type, const Date& e, int currency);
  // CFE fields of an electronic document: signed and accepted, or only
  // signed when it is of today.
  void signedFields(Docume& d, int cfeType);
  Doculi line(const Docume& d, int number, const Product& pr, const Decimal& qty, const Decimal& priceWithVat,
              int profile);
  // Totals of a header from its lines: lines net, the header discount, VAT.
  void totals(Docume& d, const std::vector<size_t>& lines);
  std::vector<Inst> schedule(const Decimal& total, int count, const std::string& type, int profile, Date first);
  // One social-quota invoice a year, on the member's capital folder, with
  // one "B" instalment a month from its first retention to December.
  void capitalInvoices();
  void invoices();
  void invoice(const Date& e, int kind, bool negotiable, bool overdue, bool withReturn);
  // A return of one line of the invoice, applied to its last instalments.
  void creditNote(size_t d, const Date& date);
  // A debit note charging late interest on an instalment paid late.
  void lateInterest(size_t d, size_t i, const Date& v);

  // The payments and their papers (account_payments.cpp).
  Decimal pending(const Inst& in) const { return in.amount - in.paid; }
  // The run a collection receipt remits: the month end before its date.
  static Date run_(const Docume& receipt) { return receipt.DocuFchEmi.monthStart().addDays(-1); }
  void apply(Credit& c, size_t d, size_t i, const Decimal& amount);
  Credit& newPayment(const Date& date, int currency, const std::string& note);
  void closePayment(Credit& c, const Decimal& total);
  // The paper a cash-desk payment came with, if any.
  void paper(const Credit& c);
  void cashVisit(const Date& monthStart);

  DemoWorld::State& s_;
  Plan p_;
  MemberWorld& w_;
  demo::Random rng_;
  int closing_ = 0, monthOffset_ = 0;
  Date today_, start_, lastRun_, firstStoredRun_;
  Decimal cuota_;
  Date capitalStart_;
  Decimal capitalInvoiced_, capitalOpening_;
  int capitalReturn_ = 0;
  std::vector<Debit> debits_;
  std::deque<Credit> credits_;
  // The delivery notes of the goods sent home, each with its one line;
  // stored once the account's figures are worked out (they owe nothing).
  std::vector<std::pair<Docume, Doculi>> deliveryNotes_;
  bool chequeDone_ = false, deletableDone_ = false;
};

}  // namespace detail
}  // namespace nax::road
