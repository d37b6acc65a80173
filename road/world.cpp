/*
 * Generates the demo member accounts in order and streams them to a writer callback that commits
 * as it goes. DemoWorld keeps a State holding the next account number, a second account waiting
 * for its turn, the rates and the closing exceptions; next() settles a Plan for the account and
 * AccountBuilder turns it into rows. Since one account's state leads to the next, forEachMember
 * notes that state at intervals during a first full walk, and later bulk walks restart from those
 * notes on several threads. The callback runs on the calling thread and sees the accounts in
 * ascending order either way.
 */
#include "road/world.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "road/account_builder.h"
#include "road/catalog.h"

namespace nax::road {

using namespace catalog;
using namespace detail;

// --- DollarRates -----------------------------------------------------------

void DollarRates::add(Date day, const Decimal& rate) {
  // Inserting at the lower bound keeps days_ ascending, which at() needs for its own binary
  // search; load() reads its rows without an ORDER BY. A day added twice keeps the later rate.
  auto it = std::lower_bound(days_.begin(), days_.end(), day,
                             [](const std::pair<Date, Decimal>& a, const Date& d) { return a.first < d; });
  if (it != days_.end() && it->first == day)
    it->second = rate;
  else
    days_.insert(it, {day, rate});
}

// The upper bound is the first rate after `day`, so stepping back starts with a rate of the day
// itself. For 2024-04-15 the window opens on 2024-02-15, and a rate of 2024-04-01 is found. A rate
// of 0 or less is passed over and the search goes on to older days.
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
  // A statement that fails just ends the loop, so the result holds whatever was read until then,
  // possibly nothing, and at() answers 0 for it.
  for (int rc = q.tryExec(2); rc == db::kOk; rc = q.next()) r.add(q.date(0), q.d(1));
  q.close();
  return r;
}

// --- The world -------------------------------------------------------------

namespace {

// The draws from rng form one sequence per account: adding, dropping or reordering one changes
// everything drawn after it for that account.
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
  // Names are held to 30 characters by dropping the second given name first and the second surname
  // next. "RODRIGUEZ FERNANDEZ, MARIA ELENA" has 32, so it becomes "RODRIGUEZ FERNANDEZ, MARIA"
  // with 26.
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

// Weighted choice: the weights add up to 1000, the range of the draw, so the final return is
// reached only if an edit makes them add up to less. A draw of 845 leaves 45 after the blank
// status and 15 after "A", which falls within the 40 of "S".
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

// Same walk as pickStatus, with weights that add up to 100. A draw of 45 leaves 23 after 101 and 5
// after 102, which selects 103.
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
  // A date between lo and hi days before today. It is drawn only for the statuses that need one,
  // so the status also decides how far rng advances.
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

// The fixed accounts, the same people in every world; only the dates their status brings are
// drawn. The bases set before the switch are defaults that 1012 and 1015 override, so they have to
// come first.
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
  applyStatusDates(p, rng, today);
  return p;
}
// Must equal the last case of showcase(): a higher value would yield accounts without a person or
// habilitation, a lower one would turn fixed accounts into random ones.
constexpr int kLastShowcase = 1015;

}  // namespace

DemoWorld::DemoWorld(const Date& today, int members, DollarRates rates) : s_(new State) {
  s_->today = today;
  s_->members = members;
  s_->rates = std::move(rates);
  s_->exceptions = closingExceptions(today);
}

// Copies the position and then fills in the rates and closing exceptions, which where() leaves
// out.
DemoWorld::DemoWorld(const State& at, const Date& today, DollarRates rates) : s_(new State(at)) {
  s_->today = today;
  s_->rates = std::move(rates);
  s_->exceptions = closingExceptions(today);
}

// The copy includes a second account still waiting, so a pair that straddles two chunks continues
// correctly from the snapshot.
DemoWorld::State DemoWorld::where() const {
  State at = *s_;
  at.rates = {};
  at.exceptions.clear();
  return at;
}

DemoWorld::~DemoWorld() { delete s_; }

int DemoWorld::members() const { return s_->members; }

// Accounts run from 1001 to 1000 + members; 20 members end at 1020. Past the end `out` is left
// untouched, otherwise it is cleared before being filled.
bool DemoWorld::next(MemberWorld& out) {
  const int last = 1000 + s_->members;
  if (s_->next > last) return false;
  const int account = s_->next++;
  out = MemberWorld{};
  // The seed depends on the account number alone, so these draws do not depend on how many the
  // previous accounts made. What passes between accounts goes through State.
  demo::Random rng(0xACC0C0FFEEULL ^ (static_cast<uint64_t>(account) * 0xD1B54A32D192ED03ULL));
  for (int i = 0; i < 4; ++i) rng.next();
  Plan plan;
  if (account <= kLastShowcase) {
    plan = showcase(account, s_->today, rng);
    // A pair cut short by the number of members keeps its first account.
  } else if (s_->second) {
    // The waiting plan takes this account number as it is, with the first account's person.
    // Clearing it limits the person to two accounts.
    plan = *s_->second;
    plan.account = account;
    s_->second.reset();
  } else {
    plan.account = account;
    // Each account owns a block of 29 identities, so no two random people share one: account 1016
    // draws from 6000464 to 6000492 and 1017 starts at 6000493. The fixed accounts all lie below
    // 6000000.
    plan.person = randomPerson(rng, 6000000 + static_cast<long long>(account - 1000) * 29 + rng.between(0, 28));
    plan.habilitation = pickHabilitation(rng);
    plan.status = pickStatus(rng);
    int g = static_cast<int>(rng.between(1, 100));
    // g is drawn for pensioners too, although their grade is always 5, so the later draws do not
    // shift with the habilitation. The others get grades 1 to 4 at 30, 35, 25 and 10 percent.
    plan.grade = pensioner(plan.habilitation) ? 5 : g <= 30 ? 1 : g <= 65 ? 2 : g <= 90 ? 3 : 4;
    plan.memberSince = s_->today.addDays(-(rng.chance(8) ? rng.between(30, 300) : rng.between(365, 7300)));
    // Twenty equally likely entries, so repeating a value gives it weight: 3 invoices come up five
    // times in twenty, none and 6 once each.
    static const int counts[] = {0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6};
    plan.invoices = counts[rng.between(0, 19)];
    plan.late = rng.chance(10);
    plan.creditBasis = rng.chance(80) ? "S" : "N";
    int b = static_cast<int>(rng.between(1, 100));
    plan.ceilingBasis = b <= 40 ? "S" : b <= 65 ? "H" : b <= 90 ? "C" : "N";
    int k = static_cast<int>(rng.between(1, 100));
    plan.keyLevel = k <= 85 ? 0 : k <= 98 ? static_cast<int>(rng.between(1, 5)) : 9;
    applyStatusDates(plan, rng, s_->today);
    // One person in twenty-five holds a second account: in a habilitation
    // that retains through this one, or with a second employer.
    if (account < last && plan.status.empty() && payroll(plan.habilitation) && rng.chance(4)) {
      Plan second = plan;
      // The second account has at least one invoice, even when the first has none.
      second.invoices = std::max(1, plan.invoices - 1);
      if (plan.habilitation == 101 && rng.chance(60)) {
        second.habilitation = 301;
      } else if (plan.habilitation == 103) {
        second.habilitation = 302;
      } else {
        // Draws again until the habilitation differs from the first, is on payroll and has a kind
        // starting with '1'. The table in pickHabilitation must offer such an alternative, or this
        // loop never ends.
        do second.habilitation = pickHabilitation(rng);
        while (second.habilitation == plan.habilitation || !payroll(second.habilitation) ||
               habilitation(second.habilitation).kind[0] != '1');
      }
      second.grade = pensioner(second.habilitation) ? 5 : plan.grade;
      s_->second = second;
    }
  }
  // The builder works on the shared State, from which document numbers run on, so accounts have to
  // be built in ascending order.
  AccountBuilder(*s_, plan, out).build();
  return true;
}

namespace {

// Where the generator of a world stood every kChunk accounts, kept from a
// walk of the whole world: a later walk generates its chunks on several
// threads, each from the state its chunk starts at.
constexpr int kChunk = 64;

// One walked world and its snapshots, unchanged once kept, so several threads may read it without
// a lock. 130 members give three states: before 1001, 1065 and 1129.
struct Checkpoints {
  Date today;
  int members = 0;
  DollarRates rates;
  std::vector<DemoWorld::State> at;  // at[c]: before account 1001 + c * kChunk
};

// Guards both the kept checkpoints and the walk counter.
std::mutex checkpointsMutex;
std::deque<std::shared_ptr<const Checkpoints>> checkpointsKept;  // of the last few worlds walked
long long parallelWalkCount = 0;

// The number of members is part of the key because next() allows a second account only before the
// last one. The returned pointer keeps the snapshots alive even if they are pushed out meanwhile.
std::shared_ptr<const Checkpoints> checkpointsOf(const Date& today, int members, const DollarRates& rates) {
  std::lock_guard<std::mutex> lock(checkpointsMutex);
  for (const auto& c : checkpointsKept)
    if (c->today == today && c->members == members && c->rates == rates) return c;
  return nullptr;
}

void keepCheckpoints(std::shared_ptr<const Checkpoints> c) {
  std::lock_guard<std::mutex> lock(checkpointsMutex);
  checkpointsKept.push_back(std::move(c));
  while (checkpointsKept.size() > 4) checkpointsKept.pop_front();
}

}  // namespace

long long parallelWalks() {
  std::lock_guard<std::mutex> lock(checkpointsMutex);
  return parallelWalkCount;
}

// Commits happen only between accounts, once the counted rows reach ctx.commitRows; rows written
// after the last commit are still uncommitted on return. An exception from `write` or from a
// generating thread reaches the caller after all threads have been joined.
void forEachMember(demo::Context& ctx, const DollarRates& rates, const std::string& what,
                   const std::function<size_t(const MemberWorld&)>& write) {
  // The world is generated on threads of their own, a few accounts ahead
  // of the writer: generating touches nothing but the generators' own
  // state. Accounts travel in batches, so that the threads meet once per
  // batch rather than once per account. A written batch goes back to the
  // thread that made it, to be freed there: memory freed on another thread
  // waits for the allocator's lock while its maker allocates, a wait per
  // block.
  //
  // The first walk of a world is one generator, which notes where it stood
  // every kChunk accounts. A bulk load walks that world again on several
  // generators, each making whole chunks from the states noted, handed on
  // in the order of the accounts.
  struct Batch {
    std::vector<MemberWorld> worlds;
    // Index into `spent`, telling the writer which thread gets the memory back.
    size_t maker = 0;
  };
  const int members = ctx.members;
  const size_t chunks = static_cast<size_t>((members + kChunk - 1) / kChunk);
  std::shared_ptr<const Checkpoints> known = ctx.bulk ? checkpointsOf(ctx.today, members, rates) : nullptr;
  if (known && (chunks == 0 || known->at.size() != chunks)) known = nullptr;
  // Half the hardware threads, at most 6 and at most one per chunk: 16 threads give 6 makers for
  // 40 chunks but 3 for 3 chunks. An unknown thread count reads as 0 and becomes 1. The check
  // above guarantees at least one chunk, which clamp needs for valid bounds.
  const size_t makers =
      known ? std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, std::min<size_t>(6, chunks)) : 1;
  if (makers > 1) {
    std::lock_guard<std::mutex> lock(checkpointsMutex);
    ++parallelWalkCount;
  }

  // Guards all the state declared below that the threads share. Makers and writer wait on the same
  // condition variable for different things, hence notify_all throughout.
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Batch> ready;
  std::vector<std::deque<std::vector<MemberWorld>>> spent(makers);
  bool finished = false, stop = false;
  std::exception_ptr failure;
  size_t taken = 0;   // chunks the writer has taken (parallel walks)
  size_t posted = 0;  // chunks handed on in order (parallel walks)
  std::map<size_t, std::vector<MemberWorld>> made;  // chunks made ahead of their turn

  // Call only from a catch block, since it takes the current exception. The first failure wins;
  // `finished` wakes the writer and `stop` the makers.
  auto fail = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    if (!failure) failure = std::current_exception();
    finished = stop = true;
    changed.notify_all();
  };
  // The batches written since a maker last looked, freed by that maker.
  auto freeSpent = [&](size_t maker, std::unique_lock<std::mutex>& /* held */) {
    // Only the swap happens under the lock; the caller must let the result die after releasing it,
    // so that freeing blocks nobody.
    std::deque<std::vector<MemberWorld>> freed;
    freed.swap(spent[maker]);
    return freed;
  };

  std::vector<std::thread> producers;
  if (makers == 1) {
    producers.emplace_back([&, today = ctx.today] {
      constexpr size_t kBatch = 32, kBatchesAhead = 4;
      try {
        DemoWorld world(today, members, rates);
        auto noted = std::make_shared<Checkpoints>();
        noted->today = today;
        noted->members = members;
        noted->rates = rates;
        std::vector<MemberWorld> batch;
        auto hand = [&] {
          // Declared outside the locked scope so that it is destroyed after the lock is released.
          std::deque<std::vector<MemberWorld>> freed;
          {
            std::unique_lock<std::mutex> lock(mutex);
            // At most four batches of 32, or 128 accounts, wait for the writer, which bounds the
            // memory however slow the writes are.
            changed.wait(lock, [&] { return stop || ready.size() < kBatchesAhead; });
            if (stop) return false;
            ready.push_back({std::move(batch), 0});
            batch = {};
            freed = freeSpent(0, lock);
            changed.notify_all();
          }
          return true;
        };
        MemberWorld w;
        bool going = true;
        for (int count = 0; going; ++count) {
          // Noted before next(), so that at[c] stands before its chunk's first account. Without
          // the test against members, 128 members would note a third state at the end, and the
          // count would no longer match the two chunks a later walk expects.
          if (count % kChunk == 0 && count < members) noted->at.push_back(world.where());
          if (!world.next(w)) break;
          batch.push_back(std::move(w));
          if (batch.size() == kBatch) going = hand();
        }
        if (going && !batch.empty()) going = hand();
        // A walk that was stopped early keeps nothing, because its list of states would be
        // incomplete.
        if (going) keepCheckpoints(std::move(noted));
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        changed.notify_all();
      } catch (...) {
        fail();
      }
    });
  } else {
    // Chunk c is made by maker c % makers, at most kAhead chunks ahead of
    // the writer; chunks made out of turn wait in `made` for their turn.
    const size_t kAhead = 2 * makers;
    for (size_t m = 0; m < makers; ++m) {
      producers.emplace_back([&, m, kAhead, today = ctx.today] {
        try {
          for (size_t c = m; c < chunks; c += makers) {
            std::deque<std::vector<MemberWorld>> freed;
            {
              std::unique_lock<std::mutex> lock(mutex);
              // `taken` counts chunks here, as each batch is one chunk. With 3 makers, chunk 6
              // waits until the writer has taken chunk 0. The chunk next in turn always lies
              // inside the window, so the wait cannot lock up the walk.
              changed.wait(lock, [&] { return stop || c < taken + kAhead; });
              if (stop) return;
              freed = freeSpent(m, lock);
            }
            freed.clear();
            DemoWorld world(known->at[c], today, rates);
            std::vector<MemberWorld> chunk;
            chunk.reserve(kChunk);
            MemberWorld w;
            // The last chunk may be shorter: next() ends it at the last member.
            for (int i = 0; i < kChunk && world.next(w); ++i) chunk.push_back(std::move(w));
            std::lock_guard<std::mutex> lock(mutex);
            made[c] = std::move(chunk);
            // Hands on the unbroken run starting at `posted`. If chunk 1 is done before chunk 0 it
            // waits in `made`, and when 0 arrives both go out in order. The maker follows from the
            // chunk number, so it is not stored.
            while (!made.empty() && made.begin()->first == posted) {
              ready.push_back({std::move(made.begin()->second), posted % makers});
              made.erase(made.begin());
              ++posted;
            }
            if (posted == chunks) finished = true;
            changed.notify_all();
          }
        } catch (...) {
          fail();
        }
      });
    }
  }
  // Must run on every way out: the threads refer to locals of this function, and destroying a
  // thread that is still joinable ends the program. Setting `stop` under the lock keeps a maker
  // about to wait from missing it.
  auto halt = [&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    changed.notify_all();
    for (std::thread& t : producers) t.join();
  };

  size_t pending = 0;
  int done = 0;
  // Progress about a thousand times per walk, but at least every 100 accounts: every account for
  // 500 members, every 50th for 50000.
  const int every = std::clamp(ctx.members / 1000, 1, 100);
  ctx.tell(what, 0, ctx.members);
  try {
    while (true) {
      Batch batch;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return finished || !ready.empty(); });
        // After a normal finish the batches still queued are written first; after a failure they
        // are dropped.
        if (ready.empty() || failure) break;
        batch = std::move(ready.front());
        ready.pop_front();
        ++taken;
        changed.notify_all();
      }
      // Writing happens without the lock, so the makers go on generating meanwhile.
      for (const MemberWorld& w : batch.worlds) {
        pending += write(w);
        ++done;
        if (pending >= ctx.commitRows) {
          ctx.commit(what);
          pending = 0;
        }
        if (done % every == 0 || done == ctx.members) ctx.tell(what, done, ctx.members);
      }
      std::lock_guard<std::mutex> lock(mutex);
      spent[batch.maker].push_back(std::move(batch.worlds));
    }
  } catch (...) {
    halt();
    throw;
  }
  halt();
  // Read without the lock because halt() has joined every thread that could set it.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace nax::road
