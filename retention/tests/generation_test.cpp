// The retention of one member: which instalments the closing pattern takes,
// their compound late interest up to the end of the next month, the netting
// of kind "X" against earlier runs' requests, and what each operation
// writes or shows.
#include "retention/generation.h"

#include "platform/testing/scoped_links.h"
#include "retention/retention_links.h"
#include "retention/tests/retention_fixture.h"
#include "terminal/closing_pattern.h"

using namespace nax;
using namespace nax::retention;
using namespace nax::retention::testing;

namespace {

const Date kRetention = d(31, 5, 2024);  // interest runs to 30/06/2024

class Generation : public RetentionTest {
 protected:
  void SetUp() override {
    RetentionTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    habi_ = road::makeHabilitation(db());
    account_ = road::makeMember(db(), {.habilitation = habi_, .retentionCeiling = Decimal(3000)});
    road::makeRetentionRun(db(), {habi_, kRetention, Decimal(40), Date()});
  }
  void profile(int code, const Decimal& rate, int grace, const Decimal& dollarRate = Decimal(0)) {
    run("INSERT INTO PERFIL (PlazCod, PlazDesc, PlazTip, PlazMoraPc, PlazMoraDo, PlazGracia) VALUES (?, ?, ?, ?, ?, ?)",
        code, "PLAN " + std::to_string(code), "", rate, dollarRate, grace);
  }
  road::Sale sale(const std::string& type, const Date& due, const Decimal& amount, int profileCode, int currency = 1,
                  int account = 0) {
    return road::postSale(db(), {.account = account ? account : account_, .date = d(1, 1, 2023), .total = amount,
                                 .instalmentType = type, .profile = profileCode, .firstDue = due, .currency = currency});
  }
  void line(const road::PatternLine& l) { road::addPatternLine(db(), habi_, l); }
  // Runs the generation; answers the amount to retain by document number.
  std::map<int, Decimal> generate(const std::string& op, GenerationOutcome* outcome = nullptr) {
    commit();
    array pattern;
    int patternRows = 0;
    terminal::PcieInfo(road::closingCodeOf(db(), habi_), kRetention, "R", pattern, patternRows);
    array list;
    int rows = 0;
    GenerationOutcome o;
    PRetF1Ind(kRetention, habi_, account_, pattern, patternRows, op, list, rows, o);
    if (outcome) *outcome = o;
    std::map<int, Decimal> out;
    for (int i = 1; i <= rows; ++i)
      out[static_cast<int>(list.getInt(i, col::DocNumber))] += list.getDecimal(i, col::ToRetain);
    return out;
  }
  int habi_ = 0, account_ = 0;
};

void expectNear(const Decimal& got, const Decimal& want, const std::string& what) {
  EXPECT_LT((got - want).abs(), Decimal("0.000000001")) << what << ": " << got << " vs " << want;
}

// Interest days by the type's letter: "$" capped at 30, "N" after the grace,
// the rest from the due date; the horizon is the next month's end.
TEST(GenerationRules, CountsInterestDaysByTheTypeLetter) {
  const Date horizon = interestHorizon(d(31, 5, 2024));
  EXPECT_EQ(horizon, d(30, 6, 2024));
  EXPECT_EQ(interestHorizon(d(31, 1, 2024)), d(29, 2, 2024));
  struct Case {
    const char* type;
    Date due;
    int grace;
    long long days;
  };
  for (const Case& c : {Case{"BR$", d(1, 5, 2024), 0, 30}, Case{"BR$", d(31, 5, 2024), 0, 30},
                        Case{"BR$", d(30, 5, 2024), 0, 30}, Case{"BR$", d(1, 6, 2024), 0, 29},
                        Case{"J N", d(16, 5, 2024), 10, 35}, Case{"J N", d(16, 5, 2024), 0, 45},
                        Case{"J N", d(16, 5, 2024), 45, -1}, Case{"J N", d(16, 5, 2024), 50, -1},
                        Case{"J P", d(1, 7, 2023), 5, 365}, Case{"J ", d(20, 6, 2024), 0, 10}}) {
    EXPECT_EQ(interestDays(c.type, c.due, horizon, c.grace), c.days) << c.type << " " << c.due << " " << c.grace;
  }
  // A row stored under "J R" counts for "JR$", not the other way round.
  EXPECT_TRUE(requestCounts("J R", "JR$"));
  EXPECT_TRUE(requestCounts("JR$", "JR$"));
  EXPECT_FALSE(requestCounts("JR$", "J R"));
  EXPECT_FALSE(requestCounts("K R", "JR$"));
}

// Mode "D" on a member whose instalments meet each interest rule.
TEST_P(Generation, AddsCompoundLateInterestByRule) {
  profile(1, Decimal(24), 0);
  profile(2, Decimal(24), 10);
  profile(3, Decimal(12), 0);
  profile(4, Decimal(24), 20);
  line({.kind = "T", .mask = "???", .fromMode = "0", .toMode = "R"});
  auto dollar = sale("BR$", d(1, 5, 2024), Decimal(1000), 1);     // 60 days: capped at 30
  auto grace = sale("J N", d(16, 5, 2024), Decimal(1000), 2);     // 45 days less 10 of grace
  auto year = sale("J P", d(1, 7, 2023), Decimal(1000), 3);       // exactly a year at 12 %
  auto noInterest = sale("J R", d(1, 4, 2024), Decimal(1000), 1); // letter "R"
  auto onDate = sale("J P", kRetention, Decimal(1000), 1);         // due on the retention date
  auto notOverdue = sale("J P", d(28, 5, 2024), Decimal(1000), 4); // within 20 grace days of today
  auto er = sale("ER$", d(1, 4, 2024), Decimal(1000), 1);
  auto noProfile = sale("J P", d(1, 4, 2024), Decimal(1000), 999);
  GenerationOutcome outcome;
  auto got = generate("D", &outcome);
  EXPECT_EQ(outcome, GenerationOutcome::Computed);
  expectNear(got[dollar.key.number], Decimal("1017.837610637113205845"), "BR$ capped");
  expectNear(got[grace.key.number], Decimal("1020.841327909279960368"), "J N after grace");
  EXPECT_EQ(got[year.key.number], Decimal("1120"));
  for (const auto* s : {&noInterest, &onDate, &notOverdue, &er, &noProfile})
    EXPECT_EQ(got[s->key.number], Decimal(1000)) << s->key.number;
  // Nothing is written in mode "D".
  auto& st = db().stmt("t:count", "SELECT COUNT(*) FROM RETVEN");
  ASSERT_EQ(st.exec(), db::kOk);
  EXPECT_EQ(st.i(0), 0);
}

// On the 'PILU' site the grace days are 0, for the test against today as
// for the day count.
TEST_P(Generation, PiluSiteCountsNoGraceDays) {
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)", "PILU", 1);
  profile(2, Decimal(24), 10);
  profile(4, Decimal(24), 20);
  line({.kind = "T", .mask = "???", .fromMode = "0", .toMode = "R"});
  auto grace = sale("J N", d(16, 5, 2024), Decimal(1000), 2);
  auto recent = sale("J P", d(28, 5, 2024), Decimal(1000), 4);
  auto got = generate("D");
  expectNear(got[grace.key.number], Decimal("1026.875381216395155591"), "J N 45 days");
  expectNear(got[recent.key.number], Decimal("1019.638778758571745698"), "J P 33 days");
}

// Kind "X" takes an instalment net of what earlier runs asked: principal
// and interest of runs not collected, only what collected runs paid.
TEST_P(Generation, NetsKindXAgainstEarlierRequests) {
  profile(3, Decimal(3), 0);
  profile(5, Decimal(0), 0);
  line({.kind = "X", .mask = "???", .fromMode = "0", .toMode = "R"});
  auto worked = sale("J P", d(1, 7, 2023), Decimal(1000), 3);  // 30.00 of interest
  auto covered = sale("J P", d(1, 7, 2023), Decimal(1000), 3);
  auto dollarForm = sale("JR$", d(30, 4, 2024), Decimal(500), 5);
  auto blankForm = sale("J R", d(30, 4, 2024), Decimal(500), 5);
  const int other = road::makeHabilitation(db());
  const road::RetentionRun april{other, d(30, 4, 2024), Decimal(40), Date()};
  const road::RetentionRun march{habi_, d(31, 3, 2024), Decimal(40), Date()};
  const road::RetentionRun february{habi_, d(29, 2, 2024), Decimal(40), d(31, 3, 2024)};
  const road::RetentionRun later{habi_, d(30, 6, 2024), Decimal(40), Date()};
  for (const auto& r : {april, march, february, later}) road::makeRetentionRun(db(), r);
  road::retainInstalment(db(), april, worked, 0, Decimal(400), Decimal(0), Decimal(15));
  road::retainInstalment(db(), march, worked, 0, Decimal(200), Decimal(0), Decimal(5));
  road::retainInstalment(db(), february, worked, 0, Decimal(500), Decimal(0), Decimal(50));  // paid nothing
  road::retainInstalment(db(), later, worked, 0, Decimal(900));                              // not earlier
  road::retainInstalment(db(), april, covered, 0, Decimal(990), Decimal(0), Decimal(10));
  road::retainInstalment(db(), march, dollarForm, 0, Decimal(200), Decimal(0), Decimal(0), "J R");
  road::retainInstalment(db(), march, blankForm, 0, Decimal(200), Decimal(0), Decimal(0), "JR$");
  auto got = generate("D");
  EXPECT_EQ(got[worked.key.number], Decimal("410"));
  EXPECT_EQ(got[covered.key.number], Decimal(0));
  EXPECT_EQ(got[dollarForm.key.number], Decimal(300));
  EXPECT_EQ(got[blankForm.key.number], Decimal(500));
}

// A kind "N" line takes a "$" instalment only when it is due by the last
// collected retention (or there is none) and no run holds it; the next
// line may then take it.
TEST_P(Generation, KindNWaitsForTheCollectionAndForRunsNotYetSent) {
  profile(5, Decimal(0), 0);
  line({.kind = "N", .mask = "??$", .fromMode = "0", .toMode = "R"});
  line({.currency = 0, .kind = "X", .mask = "B?$", .fromMode = "0", .toMode = "R"});
  line({.currency = 2, .kind = "T", .mask = "???", .fromMode = "0", .toMode = "R"});
  auto sent = sale("BR$", d(28, 2, 2024), Decimal(1000), 5);
  auto free = sale("JR$", d(28, 2, 2024), Decimal(800), 5);
  auto late = sale("JR$", d(15, 4, 2024), Decimal(700), 5);
  auto national = sale("J P", d(15, 4, 2024), Decimal(600), 5);
  auto foreign = sale("J P", d(15, 4, 2024), Decimal(100), 5, 2);
  const road::RetentionRun open{road::makeHabilitation(db()), d(29, 2, 2024), Decimal(40), Date()};
  const road::RetentionRun collected{habi_, d(31, 3, 2024), Decimal(40), d(30, 4, 2024)};
  road::makeRetentionRun(db(), open);
  road::makeRetentionRun(db(), collected);
  road::retainInstalment(db(), open, sent, 0, Decimal(300));
  // The member's last collected retention is 31/03/2024.
  road::insert(db(), road::Retcli{collected.date, habi_, account_, Decimal(0), Decimal(0)});
  auto got = generate("D");
  EXPECT_EQ(got[sent.key.number], Decimal(700));   // refused by "N", netted by "X"
  EXPECT_EQ(got[free.key.number], Decimal(800));   // "N" takes it whole
  EXPECT_EQ(got[late.key.number], Decimal(0));     // due after 31/03: "N" refuses, "B?$" does not fit
  EXPECT_EQ(got[national.key.number], Decimal(0)); // the dollar line skips it
  EXPECT_EQ(got[foreign.key.number], Decimal(100));
}

// Operation " " writes one row per retained instalment and its closing
// event; a second generation adds only new rows and changes none.
TEST_P(Generation, GenerateWritesEachRetainedInstalmentOnce) {
  profile(3, Decimal(3), 0);
  line({.kind = "X", .mask = "???", .fromMode = "0", .toMode = "R"});
  auto first = sale("J P", d(1, 7, 2023), Decimal(1000), 3);
  generate(" ");
  auto& rows = db().stmt("t:retven",
                         "SELECT VDocNro, VenRMonto, VenRPagado, VenRIntere, VenROrig, VenRMone, VenRPlaz, VenRVTip, "
                         "HabiCod, CliNro FROM RETVEN ORDER BY VDocNro");
  ASSERT_EQ(rows.exec(), db::kOk);
  EXPECT_EQ(rows.i(0), first.key.number);
  EXPECT_EQ(rows.d(1), Decimal(1000));
  EXPECT_EQ(rows.d(2), Decimal(0));
  EXPECT_EQ(rows.d(3), Decimal(30));
  EXPECT_EQ(rows.d(4), Decimal(1000));
  EXPECT_EQ(rows.i(5), 1);
  EXPECT_EQ(rows.i(6), 3);
  EXPECT_EQ(rows.s(7), "J P");
  EXPECT_EQ(rows.i(8), habi_);
  EXPECT_EQ(rows.i(9), account_);
  EXPECT_EQ(rows.next(), db::kNoMoreRows);

  // The instalment grows and a new one comes: only the new one is added.
  run("UPDATE VENCIM SET DocuMonto = ? WHERE DocuTip = ? AND DocuNro = ?", Decimal(1500), first.key.type,
      first.key.number);
  auto second = sale("J P", d(1, 7, 2023), Decimal(200), 3);
  generate(" ");
  ASSERT_EQ(rows.exec(), db::kOk);
  EXPECT_EQ(rows.d(1), Decimal(1000));
  ASSERT_EQ(rows.next(), db::kOk);
  EXPECT_EQ(rows.i(0), second.key.number);
  EXPECT_EQ(rows.d(3), Decimal(6));
  EXPECT_EQ(rows.next(), db::kNoMoreRows);
  auto& events = db().stmt("t:events", "SELECT RetAEvento FROM RETAUD WHERE ReteFEmi = ? AND HabiCod = ?");
  ASSERT_EQ(events.exec(kRetention, habi_), db::kOk);
  EXPECT_EQ(events.s(0), "Retención Fase 1 Individual para cuenta " + std::string(6 - std::to_string(account_).size(), ' ') +
                             std::to_string(account_));
}

// Esc in the confirmation window and a missing rate stop before anything
// is read or written, each with its event; the list stays as passed.
TEST_P(Generation, StopsWithoutRateOrOnEscAndSaysWhy) {
  line({.kind = "T", .mask = "???", .fromMode = "0", .toMode = "R"});
  sale("J P", d(1, 4, 2024), Decimal(1000), 3);
  commit();
  std::string shown;
  *links_ = RetentionLinks{.confirmWindow = [&](const std::string& text, int seconds) {
    shown = text;
    EXPECT_EQ(seconds, 10);
    return false;
  }};
  GenerationOutcome outcome;
  EXPECT_TRUE(generate(" ", &outcome).empty());
  EXPECT_EQ(outcome, GenerationOutcome::Aborted);
  EXPECT_EQ(shown, "Generando Retención 31/05/24 para Habilitación " + std::to_string(habi_) +
                       " con Cotización      40.00 ESC para cancelar...");

  // No rate for the date: the prompt is left unanswered.
  Clock::advance(1000);
  run("UPDATE RETENC SET ReteCoti = ? WHERE ReteFEmi = ?", Decimal(0), kRetention);
  *links_ = RetentionLinks{.askAmount = [](std::string&, Decimal& amount) {
    amount = Decimal(0);
    return false;
  }};
  EXPECT_TRUE(generate(" ", &outcome).empty());
  EXPECT_EQ(outcome, GenerationOutcome::RatePromptClosed);
  EXPECT_TRUE(messages().saw("Debe ingresarse cotización futura"));

  std::vector<std::string> texts;
  auto& events = db().stmt("t:events2", "SELECT RetAEvento FROM RETAUD ORDER BY RetATStamp");
  for (int rc = events.exec(); rc == db::kOk; rc = events.next()) texts.push_back(events.s(0));
  EXPECT_EQ(texts, (std::vector<std::string>{"Generación Abortada por el Usuario", "Generación Abortada. No hay Cotización"}));
  auto& count = db().stmt("t:count2", "SELECT COUNT(*) FROM RETVEN");
  ASSERT_EQ(count.exec(), db::kOk);
  EXPECT_EQ(count.i(0), 0);
}

// A retention through another habilitation on the date keeps " " and "D"
// from handling the member; a review still computes and shows the list.
// No account, or a ceiling of 0, handles nothing in any operation.
TEST_P(Generation, OtherHabilitationCeilingAndMissingAccount) {
  line({.kind = "T", .mask = "???", .fromMode = "0", .toMode = "R"});
  auto s = sale("J R", d(1, 4, 2024), Decimal(1000), 3);
  road::insert(db(), road::Retcli{kRetention, habi_ + 1, account_, Decimal(0), Decimal(0)});
  commit();
  array pattern;
  int patternRows = 0;
  terminal::PcieInfo(road::closingCodeOf(db(), habi_), kRetention, "R", pattern, patternRows);

  array list = xarray(2, 17);
  xset(list, 1, 1, 4242);
  int rows = 1;
  GenerationOutcome outcome;
  PRetF1Ind(kRetention, habi_, account_, pattern, patternRows, "D", list, rows, outcome);
  EXPECT_EQ(outcome, GenerationOutcome::OtherHabilitation);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(list.getInt(1, 1), 4242);

  int reviewed = -1;
  Decimal shownRate;
  *links_ = RetentionLinks{.review = [&](Date&, int&, int&, Decimal& rate, array& l, int& n) {
    reviewed = n;
    shownRate = rate;
    EXPECT_EQ(l.getDecimal(1, col::ToRetain), Decimal(1000));
  }};
  PRetF1Ind(kRetention, habi_, account_, pattern, patternRows, "R", list, rows, outcome);
  EXPECT_EQ(outcome, GenerationOutcome::Computed);
  EXPECT_EQ(reviewed, 1);
  EXPECT_EQ(shownRate, Decimal(40));
  EXPECT_EQ(list.getInt(1, col::DocNumber), s.key.number);

  run("UPDATE DEUDOR SET DeudAdeuCa = ? WHERE Nro_deudor = ?", Decimal(0), account_);
  commit();
  PRetF1Ind(kRetention, habi_, account_, pattern, patternRows, "R", list, rows, outcome);
  EXPECT_EQ(outcome, GenerationOutcome::NoCeiling);
  PRetF1Ind(kRetention, habi_, 777777, pattern, patternRows, "D", list, rows, outcome);
  EXPECT_EQ(outcome, GenerationOutcome::NoMember);
}

// PHayOtra, PGetMora and PSolicitado on their own.
TEST_P(Generation, LookupsAnswerOnTheirOwn) {
  profile(7, Decimal("18.5"), 4, Decimal("9.25"));
  road::insert(db(), road::Retcli{kRetention, habi_, account_, Decimal(0), Decimal(0)});
  commit();
  std::string flag = "?";
  PHayOtra(account_, kRetention, habi_, flag);
  EXPECT_EQ(flag, "N");
  road::insert(db(), road::Retcli{kRetention, habi_ + 5, account_, Decimal(0), Decimal(0)});
  commit();
  PHayOtra(account_, kRetention, habi_, flag);
  EXPECT_EQ(flag, "S");
  PHayOtra(account_, kRetention, habi_ + 5, flag);
  EXPECT_EQ(flag, "S");

  int grace = -1;
  Decimal rate(-1);
  PGetMora(1, 7, grace, rate);
  EXPECT_EQ(grace, 4);
  EXPECT_EQ(rate, Decimal("18.5"));
  PGetMora(2, 7, grace, rate);
  EXPECT_EQ(rate, Decimal("9.25"));
  grace = -1;
  PGetMora(1, 8, grace, rate);  // no such profile: left as passed
  EXPECT_EQ(grace, -1);

  auto s = sale("J R", d(30, 4, 2024), Decimal(500), 7);
  const road::RetentionRun open{habi_, d(30, 4, 2024), Decimal(40), Date()};
  const road::RetentionRun paid{habi_ + 9, d(31, 3, 2024), Decimal(40), d(15, 4, 2024)};
  road::makeRetentionRun(db(), open);
  road::makeRetentionRun(db(), paid);
  road::retainInstalment(db(), open, s, 0, Decimal(120), Decimal(0), Decimal(7));
  road::retainInstalment(db(), paid, s, 0, Decimal(100), Decimal(60), Decimal(9));
  commit();
  Decimal amount(-1), interest(-1);
  PSolicitado(kRetention, s.key.type, s.key.number, d(30, 4, 2024), "JR$", amount, interest);
  EXPECT_EQ(amount, Decimal(180));
  EXPECT_EQ(interest, Decimal(7));
  PSolicitado(d(30, 4, 2024), s.key.type, s.key.number, d(30, 4, 2024), "J R", amount, interest);
  EXPECT_EQ(amount, Decimal(60));
  EXPECT_EQ(interest, Decimal(0));
}

NAX_DB_TEST_SUITE(Generation);

}  // namespace
