// The demo world of the member road: habilitations with their closing
// calendar, grades, members with their accounts, sales documents with lines
// and instalments, the payments applied to them, retention runs and payment
// papers, all consistent with one another and with the way the system
// computes its figures.
//
// The world is a pure function of the reference date and the number of
// member accounts: every account is generated from a seed of its own, and
// document numbers run on from account to account. Each subsystem's demo
// step walks the same world and writes only its own tables, so the steps
// agree row for row whatever order they run in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/demo.h"
#include "road/rows.h"

namespace nax::road {

// Document type codes of the demo world (7 characters, as stored).
inline const std::string kInvoice = "FCCRTA ";         // e-Ticket credit sale
inline const std::string kPaperInvoice = "FCCR   ";    // credit sale on paper
inline const std::string kCapitalInvoice = "FCCS   ";  // yearly social quota, on the member's "GECT" folder
inline const std::string kCreditNote = "NCCRTA ";      // e-Ticket credit note (a return)
inline const std::string kPaperCreditNote = "NCCR   ";
inline const std::string kDebitNote = "DCCRTA ";       // e-Ticket debit note (late interest)
inline const std::string kPayment = "PAGO   ";         // receipt: cash desk or payroll collection
inline const std::string kDeliveryNote = "REMI   ";    // delivery note of goods sent to the member's home

// The US-dollar rates of COTIZA, for the national-currency value of a
// dollar amount at a date: the latest rate above 0 dated within the 60 days
// up to and including the date, 0 when there is none.
class DollarRates {
 public:
  void add(Date day, const Decimal& rate);
  Decimal at(const Date& day) const;
  bool empty() const { return days_.empty(); }
  friend bool operator==(const DollarRates&, const DollarRates&) = default;
  // The rates of currency 2 stored in COTIZA; none when the table is empty
  // or missing.
  static DollarRates load(db::Connection& db);

 private:
  std::vector<std::pair<Date, Decimal>> days_;  // ascending
};

// A member's share of a payroll unit's remittance for one run: the unit
// pays what it retained from all its members with one receipt, on the
// unit's own customer account, and each member's instalments carry their
// payment rows under it.
struct Collection {
  int number = 0;      // the receipt's DocuNro (collectionNumber())
  Date run;            // the run's ReteFEmi
  int habilitation = 0;
  Decimal amount;
};

// Everything one member account brings: its row, its audit lines, its
// folders, its documents with lines, instalments and payments, its
// retentions and the papers of its payments.
struct MemberWorld {
  Deudor member;
  std::vector<Deulin> audit;
  std::vector<Folder> folders;
  std::vector<Docume> documents;
  std::vector<Doculi> lines;
  std::vector<Lint> lineTexts;
  std::vector<Entreg> deliveries;
  std::vector<Vencim> instalments;
  std::vector<Retcli> retentions;
  std::vector<Retven> retained;
  std::vector<Retdoc> retainedDocuments;
  std::vector<Pagos> capitalPayments;
  std::vector<Pagoli> capitalPaymentLines;
  std::vector<Opfi> papers;
  std::vector<Ofmov> movements;
  std::vector<Collection> collections;
};

// The fixed master data of the world.
struct DemoMasters {
  std::vector<Cierres> closingCodes;
  std::vector<Ciefch> closingExceptions;
  std::vector<Habili> habilitations;
  std::vector<Ciepau> patterns;
  std::vector<Habisin> links;
  std::vector<Deudor> payrollUnits;  // the habilitations' own customer accounts, numbered by HabiCod
  std::vector<Grados> grades;
  std::vector<Agrado> areaCeilings;
  Prefve preferences;
  std::vector<Login> stations;
  std::vector<Corred> salesmen;
  std::vector<Medico> doctors;
  std::vector<Famili> families;
  std::vector<Subfam> subfamilies;
  std::vector<Medida> measures;
  std::vector<Produc> products;
  std::vector<Vdtipo> salesTypes;
  std::vector<Rangos> ranges;
  std::vector<Carpti> folderTypes;
  std::vector<Oftip> paperTypes;
  std::vector<Ofst> paperStatuses;
  std::vector<Dbbanc> banks;
};

DemoMasters demoMasters(const Date& today);

// The retention runs: every payroll habilitation at each of the twelve
// month ends before the reference date's month. All are collected (at the
// end of the month after their date) but the latest, which is not yet.
std::vector<Retenc> demoRuns(const Date& today, const DollarRates& rates);

// The receipt of a payroll unit's remittance for a run: "PAGO" numbered
// 9YYMMNN (the run's year and month, NN the unit), dated at the run's
// collection, on the unit's account, fully applied.
int collectionNumber(const Date& run, int habilitation);
Docume collectionReceipt(const Date& run, int habilitation, const Decimal& total);

class DemoWorld {
 public:
  // `rates` only give the owed amounts of dollar documents; every other
  // figure of the world is the same without them.
  DemoWorld(const Date& today, int members, DollarRates rates = {});
  ~DemoWorld();
  DemoWorld(const DemoWorld&) = delete;
  DemoWorld& operator=(const DemoWorld&) = delete;

  // The next member account, from 1001 upwards, into `out`; false after the
  // last one.
  bool next(MemberWorld& out);
  int members() const;

  struct State;  // the generator's state, kept with the generator

  // Where this generator stands, before its next account (without the
  // rates and closing days, which the world's date and rates give).
  State where() const;
  // A generator standing at `at`, taken by where() from a generator of the
  // same date and rates: its accounts are those that one went on to make.
  DemoWorld(const State& at, const Date& today, DollarRates rates = {});

 private:
  State* s_;
};

// Walks every member of the world of `ctx`, hands each to `write` (which
// answers how many rows it wrote), commits every few thousand rows and
// tells progress under `what`. A bulk load walks a world walked whole once
// before on several threads, from the states its first walk passed.
void forEachMember(demo::Context& ctx, const DollarRates& rates, const std::string& what,
                   const std::function<size_t(const MemberWorld&)>& write);

// The walks generated on several threads so far, for tests.
long long parallelWalks();

}  // namespace nax::road
