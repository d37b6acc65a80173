/*
 * Generates a demo world of cooperative members, one account at a time, and hands each to a writer
 * callback. For each account a plan is chosen, its invoices are laid out, and a month-by-month
 * simulation of returns, cash-desk payments and payroll runs settles them before the result is
 * turned into table rows. Random choices are seeded from the account number, but document numbers
 * come from counters shared by the whole world, so accounts have to be generated in ascending
 * order. Generation runs on its own thread and passes batches through a bounded queue to the
 * calling thread, which writes and commits.
 */
#include "terminal/testing/road_world.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "terminal/testing/road_catalog.h"

namespace nax::road {

using namespace catalog;

namespace {

// --- The people -----------------------------------------------------------

struct Person {
  // `name` is surname first and is shortened when it passes 30 characters; `longName` has the
  // given names first and is often empty.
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
  // finish() sets the credit limit to the debt plus 5 and the window to 8.50, whatever the
  // simulation produced.
  bool lowWindow = false;
  // finish() puts the credit limit at about nine tenths of the debt, provided that the debt is
  // above 1000.
  bool exceeded = false;
  // Runs from four months back onwards collect half of what they ask.
  bool partialRuns = false;
  bool subClients = false;
  bool bigPurchase = false;  // the first purchase is an appliance on twelve instalments
  bool cashDesk = false;     // pays its purchases at the cash desk, not by payroll
  // "S" takes the value from the grade or area tables. For the ceiling, "H" and "C" use the
  // percentage of the habilitation or of the closing code; another letter means an amount of its
  // own.
  std::string creditBasis, ceilingBasis;
  int keyLevel = 0;
};

// --- Generation of one account -------------------------------------------

struct Inst {
  Date due;
  std::string type;
  Decimal amount, paid;
  int profile = 0;
  // Asked for in the latest run, whose money has not come in yet; finish() then writes the type in
  // its dollar form.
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

// Refers to debits by index, not by pointer, because late-interest notes are appended to the
// vector during the simulation and may move its elements.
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

}  // namespace

// --- DollarRates -----------------------------------------------------------

void DollarRates::add(Date day, const Decimal& rate) {
  // Keeps the days sorted and unique, which the binary search in at() relies on. A second rate for
  // the same day replaces the first.
  auto it = std::lower_bound(days_.begin(), days_.end(), day,
                             [](const std::pair<Date, Decimal>& a, const Date& d) { return a.first < d; });
  if (it != days_.end() && it->first == day)
    it->second = rate;
  else
    days_.insert(it, {day, rate});
}

// Finds the latest positive rate on or before the day, at most 60 days back, and skips zero rates.
// With 40 on 1 March and 0 on 5 March, 30 April still gives 40 and 1 May gives zero.
Decimal DollarRates::at(const Date& day) const {
  if (day.empty()) return Decimal();
  auto it = std::upper_bound(days_.begin(), days_.end(), day,
                             [](const Date& d, const std::pair<Date, Decimal>& a) { return d < a.first; });
  const Date from = day.addDays(-60);
  while (it != days_.begin()) {
    --it;
    if (it->first < from) break;
    if (it->second > Decimal(0)) return it->second;
  }
  return Decimal();
}

DollarRates DollarRates::load(db::Connection& db) {
  DollarRates r;
  auto& q = db.stmt("RoadWorld:rates", "SELECT Fecha_coti, Imp_cotiz FROM COTIZA WHERE Cod_moneda = ?");
  // If the query does not deliver a first row the table stays empty, and at() then returns zero
  // for any day.
  for (int rc = q.tryExec(2); rc == db::kOk; rc = q.next()) r.add(q.date(0), q.d(1));
  q.close();
  return r;
}

// --- The world -------------------------------------------------------------

struct DemoWorld::State {
  Date today;
  int members = 0;
  DollarRates rates;
  // The next account to generate; numbering starts at 1001.
  int next = 1001;
  std::vector<Ciefch> exceptions;
  // The last number used per document type. take() raises it before returning it, so each type
  // starts at 1 and runs on across accounts.
  std::map<std::string, int> numbers;
  int chequeNo = 4810000, cardNo = 120000, transferNo = 77000, depositNo = 5100;
  int contributionNo = 0, capitalReturnNo = 0;
  std::optional<Plan> second;  // the second account of a person with two

  int take(const std::string& type) { return ++numbers[type]; }
};

namespace {

// Equal draws for the two given names or the two surnames are dropped instead of repeated. A name
// that is too long loses the second given name first and the second surname after that.
Person randomPerson(demo::Random& rng, long long identity) {
  Person p;
  p.female = rng.chance(55);
  std::string first = p.female ? rng.pick(kFemale) : rng.pick(kMale);
  std::string second = rng.chance(40) ? std::string(p.female ? rng.pick(kFemale) : rng.pick(kMale)) : "";
  if (second == first) second.clear();
  std::string s1 = rng.pick(kSurnames), s2 = rng.pick(kSurnames);
  if (s2 == s1) s2.clear();
  std::string given = second.empty() ? first : first + " " + second;
  std::string surname = s2.empty() ? s1 : s1 + " " + s2;
  p.name = surname + ", " + given;
  if (p.name.size() > 30) p.name = surname + ", " + first;
  if (p.name.size() > 30) p.name = s1 + ", " + first;
  p.longName = rng.chance(10) ? given + " " + surname : "";
  p.identity = std::to_string(identity);
  return p;
}

Person fixedPerson(const char* name, const char* identity, bool female) {
  Person p;
  p.name = name;
  p.identity = identity;
  p.female = female;
  return p;
}

// The weights add up to 1000 and are subtracted in turn. A draw of 835 leaves 35 after the empty
// status, then 5 after "A", which falls within the 40 of "S".
std::string pickStatus(demo::Random& rng) {
  struct W {
    const char* s;
    int w;
  };
  static const std::vector<W> ws = {{"", 800}, {"A", 30}, {"S", 40}, {"R", 20}, {"T", 20}, {"I", 20},
                                    {"B", 20}, {"L", 10}, {"X", 10}, {"F", 10}, {"D", 10}, {"E", 5},
                                    {"U", 3},  {"2", 1},  {"3", 1}};
  int r = static_cast<int>(rng.between(1, 1000));
  for (const auto& w : ws) {
    if (r <= w.w) return w.s;
    r -= w.w;
  }
  return "";
}

// The weights add up to 100: a draw of 50 leaves 28, then 10, which falls within the 14 of
// habilitation 103.
int pickHabilitation(demo::Random& rng) {
  static const std::vector<std::pair<int, int>> ws = {{101, 22}, {102, 18}, {103, 14}, {104, 10}, {105, 8},
                                                      {201, 10}, {202, 8},  {401, 6},  {301, 2},  {302, 2}};
  int r = static_cast<int>(rng.between(1, 100));
  for (const auto& [h, w] : ws) {
    if (r <= w) return h;
    r -= w;
  }
  return 101;
}

// Statuses after which the account takes no new credit, and those after
// which the payroll unit no longer retains.
void applyStatusDates(Plan& p, demo::Random& rng, const Date& today) {
  const std::string& s = p.status;
  // Evaluated only under a matching status, so an account with another status consumes no random
  // number here.
  auto back = [&](int lo, int hi) { return today.addDays(-rng.between(lo, hi)); };
  if (s == "S") p.stop = back(30, 150);
  if (s == "B") p.stop = back(60, 240), p.payrollStops = true;
  if (s == "F") p.stop = back(90, 300), p.payrollStops = true;
  if (s == "D") p.stop = back(60, 180), p.payrollStops = true;
  if (s == "L") p.stop = back(60, 120), p.payrollStops = true;
  if (s == "E") p.stop = back(200, 400), p.payrollStops = true;
  if (s == "I") p.partialRuns = true;
  if (s == "T") p.exceeded = true;
}

// Fields that a case does not set keep the defaults of Plan. Accounts 1002 and 1003, and likewise
// 1004 and 1005, carry the same identity number, which makes each pair one person.
Plan showcase(int account, const Date& today, demo::Random& rng) {
  Plan p;
  p.account = account;
  p.memberSince = today.addDays(-365 * 8);
  p.creditBasis = "S";
  p.ceilingBasis = "S";
  switch (account) {
    case 1001:  // active, with every kind of debt
      p.person = fixedPerson("PEREZ, MARIA", "1234567", true);
      p.habilitation = 101, p.grade = 3, p.invoices = 5;
      p.forceDollars = p.creditNote = p.overdue = p.cheque = p.deletableMovement = p.dgiVariety = true;
      p.audit = p.contribution = p.subClients = true;
      p.memberSince = today.addDays(-365 * 12);
      break;
    case 1002:  // two employers, two accounts
      p.person = fixedPerson("GONZALEZ, JOSE", "2345678", false);
      p.habilitation = 102, p.grade = 2, p.invoices = 3;
      break;
    case 1003:
      p.person = fixedPerson("GONZALEZ, JOSE", "2345678", false);
      p.habilitation = 201, p.grade = 2, p.invoices = 2;
      break;
    case 1004:  // mother account of 1005
      p.person = fixedPerson("FERNANDEZ, ANA", "3456789", true);
      p.habilitation = 101, p.grade = 3, p.invoices = 3;
      break;
    case 1005:  // dependant account: retains through 1004
      p.person = fixedPerson("FERNANDEZ, ANA", "3456789", true);
      p.habilitation = 301, p.grade = 2, p.invoices = 2;
      break;
    case 1006:
      p.person = fixedPerson("RODRIGUEZ, CARLOS", "4567890", false);
      p.habilitation = 104, p.grade = 2, p.invoices = 4, p.status = "S";
      break;
    case 1007:
      p.person = fixedPerson("MARTINEZ, LAURA", "5678901", true);
      p.habilitation = 102, p.grade = 2, p.invoices = 2, p.noDebts = true;
      break;
    case 1008:
      p.person = fixedPerson("LOPEZ, PEDRO", "1876543", false);
      p.habilitation = 201, p.grade = 1, p.invoices = 3, p.status = "B";
      break;
    case 1009:
      p.person = fixedPerson("SILVA, ROSA", "2987654", true);
      p.habilitation = 105, p.grade = 2, p.invoices = 5, p.status = "T", p.bigPurchase = true;
      break;
    case 1010:
      p.person = fixedPerson("SOSA, MIGUEL", "3198765", false);
      p.habilitation = 401, p.grade = 1, p.invoices = 4, p.late = true;
      break;
    case 1011:
      p.person = fixedPerson("GOMEZ, LUCIA", "4321098", true);
      p.habilitation = 104, p.grade = 3, p.invoices = 3, p.forceDollars = p.cheque = p.cashDesk = true;
      break;
    case 1012:
      p.person = fixedPerson("DIAZ, JORGE", "5432109", false);
      p.habilitation = 202, p.grade = 1, p.invoices = 3, p.lowWindow = p.bigPurchase = true;
      p.creditBasis = "N";
      break;
    case 1013:
      p.person = fixedPerson("ACOSTA, ELENA", "1357913", true);
      p.habilitation = 102, p.grade = 2, p.invoices = 4, p.status = "I";
      break;
    case 1014:
      p.person = fixedPerson("BENITEZ, RAUL", "2468024", false);
      p.habilitation = 104, p.grade = 2, p.invoices = 3, p.status = "L";
      break;
    case 1015:
      p.person = fixedPerson("CABRERA, SUSANA", "1122334", true);
      p.habilitation = 103, p.grade = 5, p.invoices = 3;
      p.ceilingBasis = "H";
      break;
  }
  // Has to follow the switch, because it derives the stop date and the flags from the status set
  // there; "T" for account 1009 turns on `exceeded`.
  applyStatusDates(p, rng, today);
  return p;
}
constexpr int kLastShowcase = 1015;

}  // namespace

namespace {

// Builds one account into the MemberWorld it is given. Debits and credits are kept in working form
// while the simulation changes them, and become table rows only in finish().
class AccountBuilder {
 public:
  // The seed depends on the account number alone, so changes to the draws of one account do not
  // shift those of the next.
  AccountBuilder(DemoWorld::State& s, const Plan& plan, MemberWorld& w)
      : s_(s), p_(plan), w_(w), rng_(0x5EEDF00DULL ^ (static_cast<uint64_t>(plan.account) * 0x9E3779B97F4A7C15ULL)) {
    for (int i = 0; i < 4; ++i) rng_.next();
    const Habilitation& h = habilitation(p_.habilitation);
    const ClosingCode& c = closingCode(h.closing);
    closing_ = c.code;
    monthOffset_ = c.monthOffset;
    today_ = s_.today;
    // The history covers 540 days. With today 15 May, the latest run is 30 April and the oldest
    // run whose rows are stored is 31 May of the year before.
    start_ = today_.addDays(-540);
    lastRun_ = today_.addMonths(-1).monthEnd();
    firstStoredRun_ = today_.addMonths(-12).monthEnd();
  }

  // The order matters: member() sets the quota and the seller that the invoices use, simulate()
  // needs the debits, and finish() needs the paid amounts that simulate() leaves.
  void build() {
    member();
    capitalInvoices();
    invoices();
    simulate();
    finish();
  }

 private:
  // The month end of the run that takes a document's first instalments:
  // the closing of the issue month (its exception day, else the month's
  // end), moved by the closing code's month offset, one month more when the
  // document comes after that closing.
  Date firstRetention(const Date& e) const {
    // With exception day 20 and offset 0, a purchase of 15 May is first retained on 31 May and one
    // of 25 May on 30 June. Exception days from 28 on count as the month's end.
    Date e1 = e.monthEnd();
    int d = exceptionDay(s_.exceptions, closing_, e1);
    Date c = (d == 0 || d >= 28) ? e1 : Date::ymd(e.year(), e.month(), d);
    return e1.addMonths(e <= c ? monthOffset_ : monthOffset_ + 1).monthEnd();
  }

  // A run on the stop date itself still takes place; a later one does not.
  bool payrollActive(const Date& run) const {
    if (!payroll(p_.habilitation)) return false;
    return !(p_.payrollStops && run > p_.stop);
  }
  // The stop date is already excluded, unlike in payrollActive().
  bool mayBuy(const Date& d) const { return p_.stop.empty() || d < p_.stop; }

  void member() {
    Deudor& m = w_.member;
    const Habilitation& h = habilitation(p_.habilitation);
    const Grade& g = grade(p_.grade);
    m.Nro_deudor = p_.account;
    m.Nom_deudor = p_.person.name;
    m.ClieNom2 = p_.person.longName;
    m.Ruc_deudor = p_.person.identity;
    m.DeudChDNro = checkDigit(p_.account);
    m.DeudChDCed = checkDigit(std::stoll(p_.person.identity));
    m.CateTip = 2;
    m.Dir_deudor = std::string(rng_.pick(kStreets)) + " " + std::to_string(rng_.between(100, 4999));
    if (rng_.chance(30)) m.DeudDir2 = "APTO " + std::to_string(rng_.between(1, 12) * 100 + rng_.between(1, 8));
    const Place& place = kPlaces[static_cast<size_t>(rng_.between(0, static_cast<long long>(kPlaces.size()) - 1))];
    m.Cod_dep = place.dep, m.Cod_loc = place.loc, m.Cod_pais = 1;
    m.Cod_postal = place.postal;
    m.Cod_corred = static_cast<int>(rng_.between(2, 5));
    m.Cod_imputa = dec("1121.001");
    m.Cod_lista = 1;
    m.HabiCod = p_.habilitation;
    m.GradCod = p_.grade;
    m.DeudCobNro = payroll(p_.habilitation) ? Decimal(rng_.between(10000, 999999)) : Decimal();
    m.DeudKey = p_.keyLevel;
    m.DeudSusp = p_.status;
    // Gives a multiple of 500 above the grade's lower bound: bounds of 5000 and 8000 leave 6
    // steps, so both ends can be drawn.
    long long steps = (g.creditHi - g.creditLo) / 500;
    m.DeudWindMN = Decimal(g.creditLo + 500 * rng_.between(0, steps));
    m.DeudCredxG = p_.creditBasis;
    // Under "S" the limit is the monthly credit times the grade's factor, held between the grade's
    // minimum and maximum. Otherwise the factor varies by up to one and no bounds apply.
    if (p_.creditBasis == "S") {
      Decimal c = m.DeudWindMN * g.factor;
      if (c < Decimal(g.min)) c = g.min;
      else if (c > Decimal(g.max)) c = g.max;
      m.DeudCredMN = c;
    } else {
      m.DeudCredMN = m.DeudWindMN * (g.factor + static_cast<int>(rng_.between(-1, 1)));
    }
    m.DeudTRetxG = payroll(p_.habilitation) ? p_.ceilingBasis : "N";
    const std::string& b = m.DeudTRetxG;
    // Accounts outside payroll have been given basis "N" and get no ceiling. A payroll account
    // with basis "N" gets three tenths of its monthly credit in round hundreds: 9000 gives 2700.
    if (!payroll(p_.habilitation))
      m.DeudAdeuCa = Decimal();
    else if (b == "S")
      m.DeudAdeuCa = areaCeiling(h.area, p_.grade);
    else if (b == "H")
      m.DeudAdeuCa = r2(dec(h.ceilingPct) * m.DeudWindMN / 100);
    else if (b == "C")
      m.DeudAdeuCa = r2(Decimal(closingCode(h.closing).ceilingPct) * m.DeudWindMN / 100);
    else
      m.DeudAdeuCa = (m.DeudWindMN * 3 / 10).round(-2);
    m.DeudCapSus = pensioner(p_.habilitation) ? Decimal(12000) : Decimal(20000);
    m.DeudCuoCap = Decimal(g.cuota);
    cuota_ = m.DeudCuoCap;
  }

  // Takes a number from the shared sequence on each call, so it should be called only for a
  // document that will be kept, or the numbering shows a gap. The seller comes from the member,
  // who must be filled in first.
  Docume header(const std::string& type, const Date& e, int currency) {
    Docume d;
    d.DocuTip = type;
    d.DocuNro = s_.take(type);
    d.DocuFchEmi = e;
    d.DocuMoneda = currency;
    d.Nro_deudor = p_.account;
    d.SucuCod = rng_.chance(80) ? 1 : 2;
    d.DocuDeposi = d.SucuCod;
    d.DocuCorr = rng_.chance(75) ? w_.member.Cod_corred : (d.SucuCod == 2 ? 7 : 1);
    return d;
  }

  // CFE fields of an electronic document: signed and accepted, or only
  // signed when it is of today.
  void signedFields(Docume& d, int cfeType) {
    // Types whose fifth character is missing or blank stay unsigned.
    if (d.DocuTip.size() < 5 || d.DocuTip[4] == ' ') return;
    d.DocuStatDG = d.DocuFchEmi >= today_ ? 1 : 2;
    d.DocuFirmaF = d.DocuFchEmi;
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%sT%02d:%02d:%02d-03:00", d.DocuFchEmi.iso().c_str(),
                  static_cast<int>(rng_.between(9, 19)), static_cast<int>(rng_.between(0, 59)),
                  static_cast<int>(rng_.between(0, 59)));
    d.DocuFirmaT = stamp;
    // The CFE type goes in front of a seven-digit number: type 101 with document 57 gives
    // 1010000057. The ids stay distinct while the numbers remain below ten million.
    d.DocuIdResp = Decimal(static_cast<long long>(cfeType) * 10000000LL + d.DocuNro);
  }

  Doculi line(const Docume& d, int number, const Product& pr, const Decimal& qty, const Decimal& priceWithVat,
              int profile) {
    Doculi l;
    l.DocuTip = d.DocuTip;
    l.DocuNro = d.DocuNro;
    l.DocuNroLin = number;
    l.Cod_prod = Decimal(pr.code);
    l.Cod_deposi = d.DocuDeposi;
    l.DocuCantid = qty;
    l.Por_iva = vatRate(pr.vat);
    // Takes the VAT out of the shelf price: 122 at 22% becomes 100. The line keeps five decimals
    // here, and rounding to money follows on the line's net amount.
    l.Precio = (priceWithVat / (Decimal(1) + l.Por_iva / 100)).round(5);
    // Families from 80 up get no random discount, and further down no stock quantity either. The
    // family is tested first, so those lines do not consume the draw.
    if (pr.family < 80 && rng_.chance(10)) l.DocuDescLi = rng_.chance(50) ? Decimal(5) : Decimal(10);
    l.DocuNetoLi = r2(qty * l.Precio * (Decimal(1) - l.DocuDescLi / 100));
    l.DLinIndFac = billingIndicator(pr.vat);
    l.DLinPlazo = profile;
    l.DLinVend = d.DocuCorr;
    if (pr.family < 80) {
      l.LogCantida = qty.round(3);
      l.LogCriteri = "POND";
    }
    return l;
  }

  // Totals of a header from its lines: lines net, the header discount, VAT.
  void totals(Docume& d, const std::vector<size_t>& lines) {
    Decimal net, vat;
    int vatCode = 1;
    // The header carries the code of the highest rate present: one line at 22% gives 3 whatever
    // else there is, and 2 needs a line at 10% with none at 22%.
    for (size_t i : lines) {
      const Doculi& l = w_.lines[i];
      net += l.DocuNetoLi;
      vat += l.DocuNetoLi * l.Por_iva / 100;
      if (l.Por_iva == Decimal(22)) vatCode = 3;
      else if (l.Por_iva == Decimal(10) && vatCode == 1) vatCode = 2;
    }
    Decimal d1 = d.DocuDto1, d2 = d.DocuDto2;
    // Applies the second discount to what the first one leaves: 5 and 10 give 1 - 0.15 + 0.005 =
    // 0.855, the same as 0.95 times 0.90.
    Decimal factor = Decimal(1) - (d1 + d2) / 100 + d1 * d2 / 10000;
    d.DocuNeto = net;
    d.DocuMerca = r2(net * factor);
    d.DocuIva = r2(vat * factor);
    // Adds the two rounded parts instead of rounding the sum anew, so the header always balances
    // to the cent.
    d.DocuTotal = d.DocuMerca + d.DocuIva;
    d.DocuCodIva = vatCode;
    d.DocuPorIva = vatRate(vatCode);
  }

  // The last instalment takes up the cents lost in truncation: 100 in three gives 33.33, 33.33 and
  // 33.34. Each due date is counted from `first` and moved to its month end, so a first date in
  // mid-month moves as well.
  std::vector<Inst> schedule(const Decimal& total, int count, const std::string& type, int profile, Date first) {
    std::vector<Inst> v;
    Decimal part = (total / count).trunc(2);
    for (int i = 0; i < count; ++i) {
      Inst in;
      in.due = first.addMonths(i).monthEnd();
      in.type = type;
      in.amount = i + 1 < count ? part : total - part * (count - 1);
      in.profile = profile;
      v.push_back(in);
    }
    return v;
  }

  // One social-quota invoice a year, on the member's capital folder, with
  // one "B" instalment a month from its first retention to December.
  void capitalInvoices() {
    Date since = p_.memberSince;
    for (int y = start_.year(); y <= today_.year(); ++y) {
      Date issue = Date::ymd(y, 1, 5);
      // In the year of joining, the invoice is dated on the day the member joined if that is later
      // than 5 January.
      if (since > issue) issue = since;
      // Only documents of the history window: an older quota invoice is as
      // far back as the older invoices, which the world does not hold.
      if (issue < start_ || issue > today_ || issue.year() != y || !mayBuy(issue)) continue;
      Date first = payroll(p_.habilitation) ? firstRetention(issue) : issue.monthEnd();
      // An invoice whose first retention would slip into the next year is left out, as no month of
      // its own year remains to be charged.
      if (first.year() != y) continue;
      // A first retention in March leaves ten instalments, March to December.
      int months = 12 - first.month() + 1;
      Debit deb;
      deb.doc = header(kCapitalInvoice, issue, 1);
      deb.doc.DocuCorr = 1;
      deb.doc.SucuCod = 1;
      deb.doc.DocuDeposi = 1;
      deb.doc.CarpTipo = "GECT";
      deb.doc.CarpNro = p_.account;
      deb.doc.DocuComent = "CUOTA SOCIAL " + std::to_string(y);
      w_.lines.push_back(line(deb.doc, 1, product(kQuotaProduct), Decimal(months), cuota_, 12));
      deb.lines.push_back(w_.lines.size() - 1);
      totals(deb.doc, deb.lines);
      std::string type = payroll(p_.habilitation) ? "B R" : "B N";
      deb.inst = schedule(deb.doc.DocuTotal, months, type, 12, first);
      // Replaces the even split with the exact monthly quota, so rounding in the line's price
      // cannot make one month differ from another.
      for (auto& in : deb.inst) in.amount = cuota_;
      deb.prepaid = p_.noDebts;
      // The opening balance is dated one day before the first quota invoice, and capital() counts
      // the earlier quotas up to that day.
      if (capitalStart_.empty()) capitalStart_ = issue.addDays(-1);
      capitalInvoiced_ += deb.doc.DocuMerca;
      debits_.push_back(std::move(deb));
    }
  }

  void invoices() {
    Date from = std::max(start_, p_.memberSince);
    // The last possible purchase falls on the day before the stop date. For an account without
    // debts purchases end five months back, which leaves time for its short plans to be paid off.
    Date to = p_.stop.empty() ? today_ : std::min(today_, p_.stop.addDays(-1));
    if (p_.noDebts) to = std::min(to, today_.addMonths(-5));
    if (to < from) return;
    int count = p_.invoices;
    std::vector<Date> dates;
    long long span = to.dayNumber() - from.dayNumber();
    for (int i = 0; i < count; ++i) dates.push_back(from.addDays(rng_.between(0, span)));
    // The choices below depend on this order: the first date is the oldest purchase, where an
    // appliance may be forced, and the last is the newest, where the dollar purchase may be.
    std::sort(dates.begin(), dates.end());
    bool dollarsDone = false, overdueDone = false, returnDone = false;
    for (size_t i = 0; i < dates.size(); ++i) {
      const Date e = dates[i];
      bool dollarsOk = e >= today_.addDays(-360);
      int kind;  // 0 grocery, 1 textiles, 2 pharmacy, 3 appliances, 4 appliances in dollars
      if (p_.forceDollars && !dollarsDone && dollarsOk && i + 1 == dates.size()) {
        kind = 4;
      } else {
        int r = static_cast<int>(rng_.between(1, 100));
        kind = r <= 45 ? 0 : r <= 60 ? 1 : r <= 70 ? 2 : r <= 92 ? 3 : 4;
        if (kind == 4 && (!dollarsOk || p_.noDebts)) kind = 0;
      }
      if ((p_.dgiVariety || p_.bigPurchase) && i == 0) kind = 3;
      if (p_.noDebts) kind = rng_.chance(50) ? 0 : 2;
      if (kind == 4) dollarsDone = true;
      // Purchases in dollars have to be negotiable, since run() handles currency 1 only and a
      // payroll instalment in dollars would never be collected.
      bool negotiable = !payroll(p_.habilitation) || kind == 4 || p_.cashDesk;
      bool overdue = false;
      // Takes a purchase more than six months old, so that the later instalments of the six-month
      // plan forced in invoice() are overdue by now.
      if (p_.overdue && !overdueDone && !negotiable && kind != 3 && e < today_.addMonths(-6)) {
        negotiable = overdue = overdueDone = true;
      }
      // The assignment inside the argument makes the first suitable purchase the forced return and
      // keeps later ones from being forced; those have a 6% chance. invoice() still drops the
      // return if the document has fewer than two lines or a header discount.
      invoice(e, kind, negotiable, overdue, p_.creditNote && !returnDone && kind != 4 && kind != 3
                                                 ? (returnDone = true)
                                                 : rng_.chance(6));
    }
  }

  void invoice(const Date& e, int kind, bool negotiable, bool overdue, bool withReturn) {
    int currency = kind == 4 ? 2 : 1;
    std::string type = rng_.chance(90) ? kInvoice : kPaperInvoice;
    Debit deb;
    deb.doc = header(type, e, currency);
    int profile;
    auto pickProfile = [&](std::initializer_list<std::pair<int, int>> ws) {
      int r = static_cast<int>(rng_.between(1, 100));
      for (auto [p, w] : ws) {
        if (r <= w) return p;
        r -= w;
      }
      return 3;
    };
    std::vector<std::pair<const Product*, Decimal>> items;  // product, quantity
    auto fromFamilies = [&](std::initializer_list<int> fams, bool dollars) {
      std::vector<const Product*> v;
      for (const auto& pr : products())
        if ((pr.currency == 2) == dollars && std::find(fams.begin(), fams.end(), pr.family) != fams.end())
          v.push_back(&pr);
      return v;
    };
    // A product drawn twice is skipped, not drawn again, so the count can fall below `lo`. The
    // first draw cannot collide, hence a document has at least one line.
    auto addItems = [&](const std::vector<const Product*>& pool, int lo, int hi, int qtyHi) {
      int n = static_cast<int>(rng_.between(lo, hi));
      for (int k = 0; k < n; ++k) {
        const Product* pr = rng_.pick(pool);
        bool dup = false;
        for (auto& it : items) dup = dup || it.first == pr;
        if (dup) continue;
        // Weighed goods get 400 to 3500 thousandths of a unit, the others a whole number up to
        // `qtyHi`.
        Decimal qty = pr->weighed ? Decimal::fromMantissa(rng_.between(400, 3500), 3)
                                  : Decimal(rng_.between(1, qtyHi));
        items.push_back({pr, qty});
      }
    };
    std::string note;
    switch (kind) {
      case 0:
        addItems(fromFamilies({10, 20, 30, 40}, false), 3, 8, 4);
        profile = pickProfile({{2, 50}, {3, 50}});
        note = "COMPRA DE ALMACEN";
        if (rng_.chance(20)) deb.doc.DocuRango = "CANAST";
        if (rng_.chance(6)) deb.doc.DocuDto1 = Decimal(5);
        break;
      case 1:
        addItems(fromFamilies({60}, false), 1, 3, 2);
        profile = pickProfile({{3, 50}, {6, 50}});
        note = "COMPRA DE TEXTILES";
        if (e.month() == 2 || e.month() == 3) deb.doc.DocuRango = "ESCOLA";
        break;
      case 2:
        addItems(fromFamilies({70}, false), 1, 3, 2);
        profile = pickProfile({{2, 60}, {3, 40}});
        note = "COMPRA EN FARMACIA";
        break;
      case 3:
        addItems(fromFamilies({50}, false), 1, 2, 1);
        profile = pickProfile({{6, 40}, {12, 60}});
        note = "PLAN ELECTRO " + std::to_string(profile) + " CUOTAS";
        if (profile == 12) deb.doc.DocuRango = "ELEC12";
        break;
      default:
        addItems(fromFamilies({50}, true), 1, 1, 1);
        profile = pickProfile({{3, 50}, {6, 50}});
        note = "COMPRA EN DOLARES";
        break;
    }
    // Comes after the switch to override the drawn profile: six instalments leave five unpaid
    // after the first.
    if (overdue) profile = 6;
    if (p_.noDebts) profile = std::min(profile, 3);
    deb.doc.DocuComent = note;
    if (p_.subClients && kind == 2) deb.doc.DocuSCli = 1;

    int number = 0;
    Decimal merchandise;
    for (auto& [pr, qty] : items) {
      Doculi l = line(deb.doc, ++number, *pr, qty, dec(pr->price), profile);
      if (pr->family == 70 && rng_.chance(50)) {
        // A document for the sub-client names that person as the patient, otherwise the member.
        l.DLinPacien = deb.doc.DocuSCli == 1 ? 4987654 : static_cast<int>(std::stoll(p_.person.identity));
        l.MediCod = static_cast<int>(rng_.between(1001, 1008));
        w_.lineTexts.push_back({l.DocuTip, l.DocuNro, l.DocuNroLin, 1,
                                "[RECETA NRO " + std::to_string(rng_.between(100000, 999999))});
      }
      if (pr->family == 50) {
        w_.lineTexts.push_back({l.DocuTip, l.DocuNro, l.DocuNroLin, 1, "GARANTIA OFICIAL 12 MESES"});
        w_.lineTexts.push_back({l.DocuTip, l.DocuNro, l.DocuNroLin, 2,
                                "N/S " + std::to_string(rng_.between(10000000, 99999999))});
        Entreg en;
        en.DocuTip = l.DocuTip, en.DocuNro = l.DocuNro, en.DocuNroLin = l.DocuNroLin;
        // Delivery comes up to three days after the purchase, but not later than today.
        en.EntrFecha = std::min(today_, e.addDays(rng_.between(0, 3)));
        en.EntrAsoTip = l.DocuTip, en.EntrAsoNro = l.DocuNro;
        en.EntrCantPr = en.EntrCantRe = en.EntrCantFa = qty.round(3);
        w_.deliveries.push_back(en);
      }
      merchandise += l.DocuNetoLi;
      w_.lines.push_back(l);
      deb.lines.push_back(w_.lines.size() - 1);
    }
    // The surcharge is 12% of the net merchandise in whole units, raised by 1.22 because line()
    // expects a price with VAT: 10000 gives 1200 and then 1464.
    if (kind == 3 && profile == 12) {
      // Financing of the twelve-month plan, as a line of the family's
      // interest product.
      Decimal interest = (merchandise * Decimal(12) / 100).round(0) * Decimal(dec("1.22"));
      w_.lines.push_back(line(deb.doc, ++number, product(kInterestProduct), Decimal(1), interest, profile));
      deb.lines.push_back(w_.lines.size() - 1);
    }
    totals(deb.doc, deb.lines);

    int cfe = type == kInvoice ? 101 : 0;
    signedFields(deb.doc, cfe);

    // This letter becomes the third character of the instalment type and decides who collects it.
    // cashVisit() takes 'N', while run() takes 'R' from its due date on and 'P' only in the run of
    // its due date.
    char cls = negotiable ? 'N' : 'R';
    if (!negotiable && rng_.chance(8)) cls = 'P';
    std::string itype = std::string(1, kind >= 3 ? 'E' : 'J') + " " + cls;
    // Profile 2 is a single payment; for the other profiles used here the number is also the count
    // of instalments.
    int count = profile == 2 ? 1 : profile;
    Date first = negotiable ? (profile == 2 ? e.addDays(30) : e.addMonths(1).monthEnd()) : firstRetention(e);
    deb.inst = schedule(deb.doc.DocuTotal, count, itype, profile, first);
    deb.neverPaid = overdue;
    deb.withReturn = withReturn && deb.lines.size() >= 2 && deb.doc.DocuDto1.isZero();
    debits_.push_back(std::move(deb));
  }

  Decimal pending(const Inst& in) const { return in.amount - in.paid; }

  // The run a collection receipt remits: the month end before its date.
  static Date run_(const Docume& receipt) { return receipt.DocuFchEmi.monthStart().addDays(-1); }

  // Raises the paid amount and records where the money went in one step, so the two stay equal. A
  // second payment by the same credit on the same instalment is merged, which gives one row per
  // pair in finish().
  void apply(Credit& c, size_t d, size_t i, const Decimal& amount) {
    Inst& in = debits_[d].inst[i];
    in.paid += amount;
    for (auto& a : c.apps)
      if (a.debit == d && a.inst == i) {
        a.amount += amount;
        return;
      }
    c.apps.push_back({d, i, amount, in.type});
  }

  Credit& newPayment(const Date& date, int currency, const std::string& note) {
    Credit c;
    c.doc = header(kPayment, date, currency);
    c.doc.DocuComent = note;
    c.doc.DocuCorr = 0;
    // `credits_` is a deque, so the reference returned here stays valid when further credits are
    // appended at the end.
    credits_.push_back(std::move(c));
    return credits_.back();
  }

  // The total may exceed what was applied; finish() leaves the difference pending on the payment.
  void closePayment(Credit& c, const Decimal& total) {
    c.doc.DocuTotal = c.doc.DocuMerca = c.doc.DocuNeto = total;
  }

  // A return of one line of the invoice, applied to its last instalments.
  void creditNote(size_t d, const Date& date) {
    Debit& deb = debits_[d];
    // A copy, not a reference: adding the credit note's line to the same vector may move its
    // elements.
    const Doculi src = w_.lines[deb.lines.front()];
    std::string type = deb.doc.DocuTip == kInvoice ? kCreditNote : kPaperCreditNote;
    Credit c;
    c.doc = header(type, date, deb.doc.DocuMoneda);
    c.doc.DocuAfcTip = deb.doc.DocuTip;
    c.doc.DocuAfcNro = deb.doc.DocuNro;
    c.doc.DocuAfcFch = deb.doc.DocuFchEmi;
    c.doc.DocuComent = "DEVOLUCION DE MERCADERIA";
    c.doc.DocuCorr = deb.doc.DocuCorr;
    Doculi l = src;
    l.DocuTip = c.doc.DocuTip;
    l.DocuNro = c.doc.DocuNro;
    l.DocuNroLin = 1;
    w_.lines.push_back(l);
    // The whole quantity is marked as returned on the invoice line, matching the full line copied
    // to the credit note.
    w_.lines[deb.lines.front()].DLinDevoPr = src.DocuCantid;
    w_.lines[deb.lines.front()].DLinDevoRe = src.DocuCantid;
    totals(c.doc, {w_.lines.size() - 1});
    signedFields(c.doc, type == kCreditNote ? 102 : 0);
    Decimal left = c.doc.DocuTotal;
    // Works backwards from the last instalment: with three of 100 and a credit of 150, the third
    // is settled and the second keeps 50. What finds no instalment stays pending on the credit
    // note.
    for (size_t i = deb.inst.size(); i-- > 0 && left > Decimal(0);) {
      Decimal p = pending(deb.inst[i]);
      if (p <= Decimal(0)) continue;
      Decimal a = std::min(p, left);
      apply(c, d, i, a);
      left -= a;
    }
    credits_.push_back(std::move(c));
  }

  // The paper a cash-desk payment came with, if any.
  void paper(const Credit& c) {
    // Draws of 1 to 4 give a deferred cheque, 5 to 22 a cheque, 23 to 32 a card and 33 to 36 a
    // transfer; above that there is no paper. An account planned with a cheque gets one for its
    // first payment in currency 1 that reaches this point, whatever the draw.
    int r = static_cast<int>(rng_.between(1, 100));
    bool cheque = p_.cheque && !chequeDone_ && c.doc.DocuMoneda == 1;
    if (!cheque && r > 36) return;
    Opfi o;
    o.OpFiImport = c.doc.DocuTotal;
    o.Cod_moneda = c.doc.DocuMoneda;
    o.OpFiLibrad = p_.person.name;
    o.OpFiLibrFe = c.doc.DocuFchEmi;
    o.OpFiVencFe = c.doc.DocuFchEmi;
    int bank = static_cast<int>(rng_.between(1, 6));
    static const char* banks[] = {"", "BANCO REPUBLICA (BROU)", "BANCO SANTANDER", "BANCO ITAU", "BBVA URUGUAY",
                                  "SCOTIABANK", "BANCO HIPOTECARIO"};
    bool deposit = false;
    if (cheque || r <= 22) {
      chequeDone_ = chequeDone_ || cheque;
      bool deferred = !cheque && r <= 4;
      o.OpFiTipo = deferred ? "CHEQDIF" : "CHEQUE ";
      char nro[16];
      std::snprintf(nro, sizeof nro, "%08d", ++s_.chequeNo);
      o.OpFiNro = nro;
      o.OpFiEmitNr = bank;
      o.OpFiEmitNo = banks[bank];
      o.OpFiBCta = "CC " + std::to_string(rng_.between(100000, 9999999));
      if (deferred) o.OpFiVencFe = c.doc.DocuFchEmi.addDays(30);
      Date cash = o.OpFiVencFe.addDays(rng_.between(1, 3));
      // A cheque is banked one to three days after its due date. If that day lies ahead, it keeps
      // status 1 and gets no deposit movement.
      deposit = cash <= today_;
      if (deposit) o.OpFiEfectF = cash;
      o.OpfiUltSta = deposit ? 9 : 1;
    } else if (r <= 32) {
      o.OpFiTipo = "TARJETA";
      o.OpFiNro = std::to_string(++s_.cardNo);
      o.OpFiEmitNr = static_cast<int>(rng_.between(11, 13));
      o.OpFiEmitNo = o.OpFiEmitNr == 11 ? "OCA" : o.OpFiEmitNr == 12 ? "VISA" : "MASTERCARD";
      o.OpfiUltSta = 1;
    } else {
      o.OpFiTipo = "TRANSF ";
      o.OpFiNro = std::to_string(++s_.transferNo);
      o.OpFiEmitNr = bank;
      o.OpFiEmitNo = banks[bank];
      o.OpFiEfectF = c.doc.DocuFchEmi;
      o.OpfiUltSta = 1;
    }
    bool deletable = p_.deletableMovement && !deletableDone_ && cheque;
    Ofmov m;
    m.OpFiTipo = o.OpFiTipo, m.OpFiNro = o.OpFiNro, m.OpFiEmitNr = o.OpFiEmitNr, m.OpFiMovimi = 1;
    m.OpFiMoviFe = c.doc.DocuFchEmi;
    m.OpFiStatus = deletable ? 77 : 1;
    m.SisCod = "VEN";
    m.OpFiAsocTi = c.doc.DocuTip;
    m.OpFiAsocNr = voucherNumber14(c.doc.DocuNro);
    m.OpFiAsocEm = p_.account;
    m.OFMvImport = c.doc.DocuTotal;
    m.Cod_imputa = dec("1112.001");
    w_.movements.push_back(m);
    // The deletable movement has to stay the paper's only one, so the deposit is left out and the
    // paper's status and cash date are set back below.
    if (deposit && !deletable) {
      Ofmov dep = m;
      // The deposit is the second movement of the same paper: it keeps the amount and key of the
      // first and changes the date, status, voucher and account.
      dep.OpFiMovimi = 2;
      dep.OpFiMoviFe = o.OpFiEfectF;
      dep.OpFiStatus = 9;
      dep.SisCod = "CON";
      dep.OpFiAsocTi = "DEPOSIT";
      dep.OpFiAsocNr = voucherNumber14(++s_.depositNo);
      dep.OpFiAsocEm = o.OpFiEmitNr;
      dep.Cod_imputa = dec("1113.001");
      w_.movements.push_back(dep);
    }
    if (deletable) {
      // The receipt was registered as an order issued for the member too:
      // the movement booked against it may be deleted from the voucher's
      // panel, which takes its amount off that order.
      deletableDone_ = true;
      o.OpfiUltSta = 1;
      o.OpFiEfectF = Date();
      Opfi order;
      order.OpFiTipo = kPayment;
      order.OpFiNro = voucherNumber14(c.doc.DocuNro);
      order.OpFiEmitNr = p_.account;
      order.OpFiEmitNo = p_.person.name;
      order.OpFiImport = c.doc.DocuTotal;
      order.Cod_moneda = 1;
      order.OpFiLibrad = "COOPERATIVA NAX DE CONSUMO";
      order.OpFiLibrFe = c.doc.DocuFchEmi;
      order.OpFiVencFe = c.doc.DocuFchEmi;
      order.OpFiAcrNom = p_.person.name;
      order.OpfiUltSta = 4;
      w_.papers.push_back(order);
    }
    w_.papers.push_back(o);
  }

  void cashVisit(const Date& monthStart) {
    Date v = Date::ymd(monthStart.year(), monthStart.month(), static_cast<int>(rng_.between(3, 26)));
    // In the current month the drawn day may still lie ahead; the visit is then moved to today.
    if (v > today_) v = today_;
    if (v < monthStart) return;
    if (p_.payrollStops && v > p_.stop) return;
    const Date monthEnd = monthStart.monthEnd();
    // Prepaid documents: everything at once, on the issue date.
    for (size_t d = 0; d < debits_.size(); ++d) {
      Debit& deb = debits_[d];
      if (!deb.prepaid || deb.doc.DocuFchEmi < monthStart || deb.doc.DocuFchEmi > monthEnd) continue;
      Credit& c = newPayment(deb.doc.DocuFchEmi, deb.doc.DocuMoneda, "PAGO ADELANTADO CUOTA SOCIAL");
      Decimal total;
      for (size_t i = 0; i < deb.inst.size(); ++i)
        if (pending(deb.inst[i]) > Decimal(0)) {
          total += pending(deb.inst[i]);
          apply(c, d, i, pending(deb.inst[i]));
        }
      closePayment(c, total);
    }
    // A payment has a single currency, so a visit can produce up to two payments.
    for (int currency = 1; currency <= 2; ++currency) {
      std::vector<std::pair<size_t, size_t>> pay;
      // SIZE_MAX means that nothing was late. If several instalments were more than 30 days late,
      // the last one found bears the interest.
      size_t lateItem = SIZE_MAX, lateDebit = SIZE_MAX;
      for (size_t d = 0; d < debits_.size(); ++d) {
        Debit& deb = debits_[d];
        if (deb.doc.DocuMoneda != currency || deb.doc.DocuFchEmi > v || deb.prepaid) continue;
        for (size_t i = 0; i < deb.inst.size(); ++i) {
          const Inst& in = deb.inst[i];
          // The limit is the end of the month, not the day of the visit, so an instalment due
          // later in the month can be paid ahead.
          if (in.type[2] != 'N' || pending(in) <= Decimal(0) || in.due > monthEnd) continue;
          if (deb.neverPaid && i > 0) continue;
          bool thisMonth = in.due >= monthStart;
          // Regular members pay an instalment of this month in 88 of 100 visits and an older one
          // in 50; late payers do so in 55 and 25. What is skipped comes up again the next month.
          int chance = p_.noDebts ? 100 : thisMonth ? (p_.late ? 55 : 88) : (p_.late ? 25 : 50);
          if (deb.neverPaid && i == 0) chance = 100;
          if (!rng_.chance(chance)) continue;
          pay.push_back({d, i});
          if (currency == 1 && v.daysSince(in.due) > 30) lateItem = i, lateDebit = d;
        }
      }
      if (pay.empty()) continue;
      Credit& c = newPayment(v, currency, "PAGO EN CAJA");
      Decimal total;
      for (auto [d, i] : pay) {
        Decimal a = pending(debits_[d].inst[i]);
        total += a;
        apply(c, d, i, a);
      }
      if (currency == 1 && !p_.noDebts && v >= today_.addDays(-90) && rng_.chance(8)) {
        // Rounds up to the next hundred: 1234.50 gives 1300, while 1200 stays as it is.
        Decimal up = (total / 100).round(0, Rounding::Truncate) * 100;
        if (up < total) up += 100;
        total = up;  // the change stays on the account as a credit
      }
      closePayment(c, total);
      paper(credits_.back());
      // Called after the payment is complete, because the new note is appended to `debits_` and
      // references into that vector would not survive it.
      if (lateDebit != SIZE_MAX && rng_.chance(35)) lateInterest(lateDebit, lateItem, v);
    }
  }

  // A debit note charging late interest on an instalment paid late.
  void lateInterest(size_t d, size_t i, const Date& v) {
    const Debit& src = debits_[d];
    Decimal base = src.inst[i].amount;
    Debit deb;
    deb.doc = header(kDebitNote, v, 1);
    deb.doc.DocuAfcTip = src.doc.DocuTip;
    deb.doc.DocuAfcNro = src.doc.DocuNro;
    deb.doc.DocuAfcFch = src.doc.DocuFchEmi;
    deb.doc.DocuComent = "INTERESES POR MORA";
    // Charges 3% with a minimum of 30: an instalment of 500 would give 15 and is charged 30, one
    // of 2000 is charged 60.
    Decimal charge = std::max(Decimal(30), r2(base * 3 / 100));
    w_.lines.push_back(line(deb.doc, 1, product(kLateInterestProduct), Decimal(1), charge, 2));
    deb.lines.push_back(w_.lines.size() - 1);
    totals(deb.doc, deb.lines);
    signedFields(deb.doc, 103);
    // The note is itself a negotiable instalment, so later visits of the simulation can collect
    // it.
    deb.inst = schedule(deb.doc.DocuTotal, 1, "J N", 2, v.addMonths(1).monthEnd());
    debits_.push_back(std::move(deb));
  }

  void run(const Date& run) {
    if (!payrollActive(run)) return;
    struct Item {
      size_t d, i;
      Decimal asked, paid;
    };
    std::vector<Item> items;
    for (size_t d = 0; d < debits_.size(); ++d) {
      const Debit& deb = debits_[d];
      if (deb.doc.DocuMoneda != 1 || deb.doc.DocuFchEmi > run || deb.prepaid) continue;
      for (size_t i = 0; i < deb.inst.size(); ++i) {
        const Inst& in = deb.inst[i];
        char cls = in.type[2];
        if (pending(in) <= Decimal(0)) continue;
        // An unpaid 'R' instalment is asked for again in each following run. A 'P' instalment gets
        // one chance, in the run of its own due date.
        if ((cls == 'R' && in.due <= run) || (cls == 'P' && in.due == run)) items.push_back({d, i, pending(in), {}});
      }
    }
    if (items.empty()) return;
    // Oldest due date first, then the order of the debits. When the money falls short, the oldest
    // instalments are settled before the newer ones.
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
      const Date& x = debits_[a.d].inst[a.i].due;
      const Date& y = debits_[b.d].inst[b.i].due;
      return x != y ? x < y : a.d < b.d;
    });
    Decimal asked;
    for (const auto& it : items) asked += it.asked;
    // The latest run has been sent but not paid yet: its instalments are marked `sent` and no
    // receipt is made.
    const bool collected = run < lastRun_;
    Decimal paid;
    if (collected) {
      Decimal can = asked;
      // The amount collected may be less than the amount asked: half for accounts with partial
      // runs, or in 2 of 100 other cases 60%, so 1000 brings in 600.
      if (p_.partialRuns && run >= today_.addMonths(-4).monthEnd()) can = r2(asked / 2);
      else if (!p_.noDebts && rng_.chance(2)) can = r2(asked * 6 / 10);
      for (auto& it : items) {
        // Hands out the money in sorted order: with 300, 300 and 400 asked and 500 collected, the
        // items get 300, 200 and nothing.
        Decimal a = std::min(it.asked, can - paid);
        if (a <= Decimal(0)) break;
        it.paid = a;
        paid += a;
      }
      if (paid > Decimal(0)) {
        Credit c;
        c.collection = true;
        // The receipt belongs to the payroll unit and covers several members, so the total passed
        // is zero; finish() reports this member's share separately.
        c.doc = collectionReceipt(run, p_.habilitation, Decimal());
        for (const auto& it : items)
          if (it.paid > Decimal(0)) apply(c, it.d, it.i, it.paid);
        credits_.push_back(std::move(c));
      }
    } else {
      for (const auto& it : items) debits_[it.d].inst[it.i].sent = true;
    }
    // Older runs have already reduced the instalments above; only their retention rows are left
    // out.
    if (run < firstStoredRun_) return;
    w_.retentions.push_back({run, p_.habilitation, p_.account, asked, paid});
    // Sums the items per document. The key is the debit's index, so the rows come out in the order
    // of the debits.
    std::map<size_t, Retdoc> perDoc;
    for (const auto& it : items) {
      const Debit& deb = debits_[it.d];
      const Inst& in = deb.inst[it.i];
      Retven r;
      r.ReteFEmi = run;
      r.HabiCod = p_.habilitation;
      r.CliNro = p_.account;
      r.VDocTip = deb.doc.DocuTip;
      r.VDocNro = deb.doc.DocuNro;
      r.VenRFVto = in.due;
      r.VenrATip = deb.doc.DocuTip;
      r.VenrANro = deb.doc.DocuNro;
      r.VenRVTip = in.type;
      r.VenRMonto = it.asked;
      r.VenRPagado = it.paid;
      r.VenROrig = in.amount;
      r.VenRMone = 1;
      r.VenRCTip = deb.doc.CarpTipo;
      r.VenRCNro = deb.doc.CarpNro;
      r.VenRPlaz = in.profile;
      w_.retained.push_back(r);
      Retdoc& rd = perDoc[it.d];
      rd.ReteFEmi = run;
      rd.HabiCod = p_.habilitation;
      rd.CliNro = p_.account;
      rd.VDocTip = deb.doc.DocuTip;
      rd.VDocNro = deb.doc.DocuNro;
      rd.RetDMonto += it.asked;
      rd.RetDPagado += it.paid;
      rd.RetDOrig += it.paid;
      if (it.paid > Decimal(0)) rd.RetDPrior = in.type;
    }
    for (auto& [d, rd] : perDoc) w_.retainedDocuments.push_back(rd);
  }

  // Month by month from the oldest document: the returns of the month, the
  // cash-desk visit, then the month end's retention run.
  void simulate() {
    if (debits_.empty()) return;
    Date first = debits_.front().doc.DocuFchEmi;
    // The debits are not in date order, since the quota invoices were added before the purchases.
    for (const auto& d : debits_) first = std::min(first, d.doc.DocuFchEmi);
    std::vector<std::pair<Date, size_t>> returns;
    for (size_t d = 0; d < debits_.size(); ++d)
      if (debits_[d].withReturn) {
        Date r = debits_[d].doc.DocuFchEmi.addDays(rng_.between(2, 20));
        // A return that would fall after today is dropped, and the purchase simply keeps its
        // instalments.
        if (r <= today_) returns.push_back({r, d});
      }
    std::sort(returns.begin(), returns.end());
    // The order within a month decides who pays: the return lowers the instalments first, the
    // visit pays what it can, and the run asks only for what is left. Interest notes created on
    // the way are seen by the months that follow.
    for (Date m = first.monthStart(); m <= today_; m = m.addMonths(1)) {
      for (auto [date, d] : returns)
        if (date >= m && date <= m.monthEnd()) creditNote(d, date);
      cashVisit(m);
      // The current month has no run yet, because its end lies after `lastRun_`.
      if (m.monthEnd() <= lastRun_) run(m.monthEnd());
    }
  }

  void finish() {
    Deudor& m = w_.member;
    // Documents, instalments and payments.
    for (auto& deb : debits_) {
      Decimal owed;
      for (const auto& in : deb.inst) owed += in.amount - in.paid;
      // What is pending is recomputed from the instalments, and status 2 marks a debit on which
      // nothing is owed.
      deb.doc.DocuPend = owed;
      deb.doc.DocuStatus = owed.isZero() ? 2 : 0;
      for (const auto& in : deb.inst) {
        Vencim v;
        v.DocuTip = deb.doc.DocuTip;
        v.DocuNro = deb.doc.DocuNro;
        v.DocuFchVto = in.due;
        // An instalment's own row names its document as the associated one and carries the amount.
        // A payment row keeps the debit's key and due date, names the credit as associated and
        // carries only the paid amount.
        v.DocuAsoTip = deb.doc.DocuTip;
        v.DocuAsoNro = deb.doc.DocuNro;
        v.VencTipo = in.sent ? dollarForm(in.type) : in.type;
        v.DocuMonto = in.amount;
        v.VencPlazCo = in.profile;
        w_.instalments.push_back(v);
      }
    }
    for (auto& c : credits_) {
      Decimal applied;
      for (const auto& a : c.apps) {
        applied += a.amount;
        const Debit& deb = debits_[a.debit];
        const Inst& in = deb.inst[a.inst];
        Vencim v;
        v.DocuTip = deb.doc.DocuTip;
        v.DocuNro = deb.doc.DocuNro;
        v.DocuFchVto = in.due;
        v.DocuAsoTip = c.doc.DocuTip;
        v.DocuAsoNro = c.doc.DocuNro;
        v.VencTipo = a.type;
        v.DocuPagado = a.amount;
        v.VencPlazCo = in.profile;
        w_.instalments.push_back(v);
      }
      // A collection receipt is not written as a document of this member. The writer gets the
      // member's share per receipt instead, from which the shared total can be added up.
      if (c.collection) {
        w_.collections.push_back({c.doc.DocuNro, run_(c.doc), p_.habilitation, applied});
        continue;
      }
      c.doc.DocuPend = c.doc.DocuTotal - applied;
      c.doc.DocuStatus = c.doc.DocuPend.isZero() ? 2 : 0;
    }
    // Has to happen before the documents are copied out below, as the pointers change the working
    // headers.
    if (p_.dgiVariety) {
      // The newest e-Tickets of this account show the other DGI states.
      std::vector<Docume*> etickets;
      for (auto& deb : debits_)
        if (deb.doc.DocuTip == kInvoice) etickets.push_back(&deb.doc);
      std::sort(etickets.begin(), etickets.end(),
                [](const Docume* a, const Docume* b) { return a->DocuFchEmi > b->DocuFchEmi; });
      if (etickets.size() >= 1) {
        etickets[0]->DocuStatDG = 1;
        etickets[0]->DocuXML = "<Token>DEMO" + std::to_string(etickets[0]->DocuNro) + "</Token>";
      }
      if (etickets.size() >= 2) {
        Docume& d = *etickets[1];
        d.DocuStatDG = 0;
        d.DocuFirmaF = Date();
        d.DocuFirmaT.clear();
        d.DocuIdResp = Decimal();
        d.DocuXML = "<Motivos>Faltan Datos del Cliente</Motivos>";
      }
    }
    for (auto& deb : debits_) w_.documents.push_back(deb.doc);
    for (auto& c : credits_)
      if (!c.collection) w_.documents.push_back(c.doc);

    // What the open documents owe, in national currency: debits add and
    // credits take off what they have pending, dollars at the rate of the
    // document's rate date.
    Decimal owed, dueThisMonth;
    DateTime last;
    for (const auto& d : w_.documents) {
      if (last.date < d.DocuFchEmi) last = DateTime{d.DocuFchEmi, 10, 30};
      // Closed documents and those with nothing pending do not count towards the debt.
      if (d.DocuStatus != 0 || d.DocuPend <= Decimal(0)) continue;
      std::string family = d.DocuTip.substr(0, 2);
      int sign = (family == "FC" || family == "DC" || family == "DE")   ? 1
                 : (family == "CC" || family == "PA" || family == "SE" || family == "NC") ? -1
                                                                                          : 0;
      Decimal amount = d.DocuPend;
      if (d.DocuMoneda == 2) {
        // A credit note in dollars uses the rate of the invoice it corrects, so both are valued
        // alike. Where no rate is found, the amount counts as zero.
        Date rateDate = d.DocuTip[0] == 'N' && !d.DocuAfcFch.empty() ? d.DocuAfcFch : d.DocuFchEmi;
        amount = amount * s_.rates.at(rateDate);
      }
      owed += amount * sign;
    }
    for (const auto& deb : debits_)
      if (deb.doc.DocuMoneda == 1)
        for (const auto& in : deb.inst)
          if (in.due >= today_.monthStart() && in.due <= today_.monthEnd()) dueThisMonth += in.amount - in.paid;
    m.DeudAdeuda = r2(owed);
    // The window is the monthly credit less what is still unpaid of this month's instalments in
    // currency 1; instalments already paid free it again.
    m.DeudWindow = m.DeudWindMN - dueThisMonth;
    m.DeudTimeSt = last.date.empty() ? DateTime{p_.memberSince, 10, 30} : last;
    // A debt of 5000 gives a limit of 4500. At 1000 or less the limit from member() stays.
    if (p_.exceeded && m.DeudAdeuda > Decimal(1000)) {
      m.DeudCredxG = "N";
      m.DeudCredMN = (m.DeudAdeuda * 9 / 10).round(-2);
    }
    if (p_.lowWindow) {
      m.DeudCredxG = "N";
      m.DeudCredMN = m.DeudAdeuda + 5;
      m.DeudWindow = dec("8.50");
    }

    // capital() goes first, because the folders show the opening balance and the number of the
    // capital return that it determines.
    capital();
    folders();
    auditLines();
  }

  void capital() {
    Deudor& m = w_.member;
    Date since = p_.memberSince;
    if (capitalStart_.empty()) capitalStart_ = std::max(since, start_);
    int months = static_cast<int>(capitalStart_.daysSince(since) / 30);
    // The opening balance stands for the quotas paid before the history begins, counted in months
    // of 30 days and capped at the subscribed capital: 24 months at 200 give 4800.
    Decimal opening = std::min(m.DeudCapSus, cuota_ * std::max(0, months));
    capitalOpening_ = opening;
    Decimal total = opening + capitalInvoiced_;
    if (p_.contribution || rng_.chance(5)) {
      Pagos pg{"APOR", ++s_.contributionNo, capitalStart_.addDays(rng_.between(30, 300)), 0};
      if (pg.PagoFch > today_) pg.PagoFch = today_;
      Decimal amount = Decimal(rng_.between(5, 30) * 100);
      w_.capitalPayments.push_back(pg);
      w_.capitalPaymentLines.push_back({"APOR", pg.PagoNro, 1, "GECT", p_.account, 1, amount});
      total += amount;
    }
    if (p_.status == "B" && rng_.chance(p_.account == 1008 ? 100 : 60)) {
      // The withdrawal was completed: the member's capital was paid back.
      Pagos pg{"PAGO", ++s_.capitalReturnNo, std::min(today_, p_.stop.addDays(20)), 0};
      w_.capitalPayments.push_back(pg);
      w_.capitalPaymentLines.push_back({"PAGO", pg.PagoNro, 1, "GECT", p_.account, 1, total});
      capitalReturn_ = pg.PagoNro;
      // After the capital has been paid back, nothing remains integrated.
      total = Decimal();
    }
    m.DeudCapInt = total;
  }

  void folders() {
    Folder f;
    f.CarpTipo = "GECT";
    // The capital folder has the account's number, which is how the quota invoices and capital
    // payments refer to it. The withdrawal folder further down is numbered by the identity
    // instead.
    f.CarpNro = p_.account;
    f.CarpDes1 = padRight("CAPITAL " + p_.person.name, 30);
    f.CarpCli = p_.account;
    f.CarpFchIni = capitalStart_;
    f.CarpImpCum = capitalOpening_;
    w_.folders.push_back(f);
    if (p_.status == "B") {
      Folder b;
      b.CarpTipo = "BAJA";
      b.CarpNro = static_cast<int>(std::stoll(p_.person.identity));
      b.CarpDes1 = padRight("BAJA " + p_.person.name, 30);
      b.CarpCli = p_.account;
      b.CarpFchIni = p_.stop;
      b.CarpFch4 = p_.stop;
      // The withdrawal folder is closed with a reference to the payment only if the capital was
      // returned; otherwise it stays open.
      if (capitalReturn_ > 0) {
        b.CarpStat = 2;
        b.CarpDTipo = "PAGO";
        b.CarpDNro = capitalReturn_;
      }
      w_.folders.push_back(b);
    }
  }

  void auditLines() {
    Deudor& m = w_.member;
    if (!p_.audit && !rng_.chance(6)) return;
    int n = 0;
    auto add = [&](const Date& d, const std::string& text, const char* who) {
      w_.audit.push_back({p_.account, ++n, text, d, who, 2});
    };
    // The earlier amount is 2000 lower, unless that would leave nothing, in which case the same
    // amount appears twice.
    Decimal before = m.DeudWindMN - 2000 > Decimal(0) ? m.DeudWindMN - 2000 : m.DeudWindMN;
    add(today_.addDays(-rng_.between(200, 400)),
        "Cambio de Crédito Mensual " + amount12(before) + " por " + amount12(m.DeudWindMN), "SUPERVISOR");
    // The ranges of days do not overlap, so the second line is always the more recent one and the
    // line numbers follow the dates.
    if (rng_.chance(60) || p_.audit)
      add(today_.addDays(-rng_.between(30, 199)),
          "Tope de Retención de: " + amount12(r2(m.DeudAdeuCa * 8 / 10)) + " a " + amount12(m.DeudAdeuCa), "ADMIN");
    m.Deu_ult_li = n;
  }

  DemoWorld::State& s_;
  Plan p_;
  MemberWorld& w_;
  demo::Random rng_;
  int closing_ = 0, monthOffset_ = 0;
  Date today_, start_, lastRun_, firstStoredRun_;
  Decimal cuota_;
  // Stays empty until the first quota invoice; capital() fills it in for accounts without one.
  Date capitalStart_;
  Decimal capitalInvoiced_, capitalOpening_;
  int capitalReturn_ = 0;
  std::vector<Debit> debits_;
  std::deque<Credit> credits_;
  bool chequeDone_ = false, deletableDone_ = false;
};

}  // namespace

DemoWorld::DemoWorld(const Date& today, int members, DollarRates rates) : s_(new State) {
  s_->today = today;
  s_->members = members;
  s_->rates = std::move(rates);
  s_->exceptions = closingExceptions(today);
}

// The state belongs to the world; an AccountBuilder only borrows it while next() runs.
DemoWorld::~DemoWorld() { delete s_; }

int DemoWorld::members() const { return s_->members; }

// Returns false once account 1000 plus the number of members has been delivered. A second account
// planned for a person is held in the state and used up by the following call.
bool DemoWorld::next(MemberWorld& out) {
  const int last = 1000 + s_->members;
  if (s_->next > last) return false;
  const int account = s_->next++;
  // Resets the caller's object, which may still hold the previous account or have been moved from.
  out = MemberWorld{};
  demo::Random rng(0xACC0C0FFEEULL ^ (static_cast<uint64_t>(account) * 0xD1B54A32D192ED03ULL));
  for (int i = 0; i < 4; ++i) rng.next();
  Plan plan;
  if (account <= kLastShowcase) {
    plan = showcase(account, s_->today, rng);
    // A pair cut short by the number of members keeps its first account.
  } else if (s_->second) {
    plan = *s_->second;
    plan.account = account;
    s_->second.reset();
  } else {
    plan.account = account;
    // Each account has its own block of 29 identity numbers, so two people cannot get the same
    // one: account 1016 draws from 6000464 to 6000492, and 1017 starts at 6000493.
    plan.person = randomPerson(rng, 6000000 + static_cast<long long>(account - 1000) * 29 + rng.between(0, 28));
    plan.habilitation = pickHabilitation(rng);
    plan.status = pickStatus(rng);
    int g = static_cast<int>(rng.between(1, 100));
    plan.grade = pensioner(plan.habilitation) ? 5 : g <= 30 ? 1 : g <= 65 ? 2 : g <= 90 ? 3 : 4;
    plan.memberSince = s_->today.addDays(-(rng.chance(8) ? rng.between(30, 300) : rng.between(365, 7300)));
    // Twenty equally likely entries: one account in twenty has no purchases, and three is the most
    // frequent count together with no other.
    static const int counts[] = {0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6};
    plan.invoices = counts[rng.between(0, 19)];
    plan.late = rng.chance(10);
    plan.creditBasis = rng.chance(80) ? "S" : "N";
    int b = static_cast<int>(rng.between(1, 100));
    plan.ceilingBasis = b <= 40 ? "S" : b <= 65 ? "H" : b <= 90 ? "C" : "N";
    int k = static_cast<int>(rng.between(1, 100));
    // 85 of 100 accounts get level 0, 13 a level from 1 to 5, and 2 get level 9.
    plan.keyLevel = k <= 85 ? 0 : k <= 98 ? static_cast<int>(rng.between(1, 5)) : 9;
    applyStatusDates(plan, rng, s_->today);
    // One person in twenty-five holds a second account: in a habilitation
    // that retains through this one, or with a second employer.
    if (account < last && plan.status.empty() && payroll(plan.habilitation) && rng.chance(4)) {
      Plan second = plan;
      second.invoices = std::max(1, plan.invoices - 1);
      if (plan.habilitation == 101 && rng.chance(60)) {
        second.habilitation = 301;
      } else if (plan.habilitation == 103) {
        second.habilitation = 302;
      } else {
        // Draws again until the habilitation differs from the first, is paid through payroll and
        // has a kind that begins with '1'.
        do second.habilitation = pickHabilitation(rng);
        while (second.habilitation == plan.habilitation || !payroll(second.habilitation) ||
               habilitation(second.habilitation).kind[0] != '1');
      }
      second.grade = pensioner(second.habilitation) ? 5 : plan.grade;
      s_->second = second;
    }
  }
  AccountBuilder(*s_, plan, out).build();
  return true;
}

void forEachMember(demo::Context& ctx, const DollarRates& rates, const std::string& what,
                   const std::function<size_t(const MemberWorld&)>& write) {
  // The world is generated on a thread of its own, a few accounts ahead of
  // the writer: generating touches nothing but the generator's own state.
  // Accounts travel in batches, so that the two threads meet once per batch
  // rather than once per account.
  constexpr size_t kBatch = 32, kBatchesAhead = 4;
  // Guards the queue, both flags and the stored exception; each change that the other thread may
  // be waiting for is followed by a notification.
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::vector<MemberWorld>> ready;
  bool finished = false, stop = false;
  std::exception_ptr failure;
  // The date and the number of members are copied, so the thread does not read the context while
  // the caller uses it. The rest is captured by reference, which requires the join before this
  // function returns.
  std::thread producer([&, today = ctx.today, members = ctx.members] {
    try {
      DemoWorld world(today, members, rates);
      std::vector<MemberWorld> batch;
      // Waits while four batches are queued, which limits the queue to 128 accounts. False means
      // that the writer has given up and generation should end.
      auto hand = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stop || ready.size() < kBatchesAhead; });
        if (stop) return false;
        ready.push_back(std::move(batch));
        batch = {};
        changed.notify_all();
        return true;
      };
      MemberWorld w;
      bool going = true;
      while (going && world.next(w)) {
        batch.push_back(std::move(w));
        if (batch.size() == kBatch) going = hand();
      }
      // Hands over the last, incomplete batch; with 70 members it holds 6 accounts.
      if (going && !batch.empty()) hand();
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex);
      // An exception must not leave the thread, so it is kept for the caller. `finished` is set
      // afterwards in this case too, or the writer would wait for ever.
      failure = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
    changed.notify_all();
  });
  // Wakes a producer blocked on a full queue and waits for it to end. Both ways out of the writing
  // loop need it, because destroying a thread that has not been joined ends the program.
  auto halt = [&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    changed.notify_all();
    producer.join();
  };

  size_t pending = 0;
  int done = 0;
  // Progress is reported about a thousand times: each account up to 1999 members, every 50 for
  // 50000, and at least every 100 beyond that.
  const int every = std::clamp(ctx.members / 1000, 1, 100);
  ctx.tell(what, 0, ctx.members);
  try {
    while (true) {
      std::vector<MemberWorld> batch;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return finished || !ready.empty(); });
        // An empty queue after the wait means that the producer has finished. Batches queued
        // before a failure are therefore still written.
        if (ready.empty()) break;
        batch = std::move(ready.front());
        ready.pop_front();
        changed.notify_all();
      }
      for (const MemberWorld& w : batch) {
        pending += write(w);
        ++done;
        // Commits fall between accounts, so an account is not split across two of them. Rows
        // written after the last commit are left for the caller to commit.
        if (pending >= ctx.commitRows) {
          if (ctx.db.commit() != db::kOk) throw std::runtime_error("demo " + what + ": commit failed");
          pending = 0;
        }
        if (done % every == 0 || done == ctx.members) ctx.tell(what, done, ctx.members);
      }
    }
  } catch (...) {
    halt();
    throw;
  }
  halt();
  // Rethrown only after the join, when the producer can no longer write to `failure`.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace nax::road
