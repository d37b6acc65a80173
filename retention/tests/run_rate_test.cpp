// The run rate of a retention date: the first run of the date that holds
// one, the 'VRK' site's setting, or a future rate asked at a month end and
// accepted within 20 % of today's rate, which a generation fixes in every
// run of the date with one event per run.
#include "retention/run_rate.h"

#include "platform/testing/scoped_links.h"
#include "retention/retention_links.h"
#include "retention/tests/retention_fixture.h"

using namespace nax;
using namespace nax::retention;
using namespace nax::retention::testing;

namespace {

class RunRate : public RetentionTest {
 protected:
  void SetUp() override {
    RetentionTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (?, ?, ?)", 2, "DOLAR", "U$S");
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (?, ?, ?)", 2, kToday, Decimal(40));
    commit();
  }
  // The operator answers `answer` (confirmed) or leaves the prompt.
  void answer(std::optional<Decimal> a) {
    asked_ = 0;
    *links_ = RetentionLinks{.askAmount = [this, a](std::string& description, Decimal& amount) {
      ++asked_;
      EXPECT_EQ(description, " de cotización futura");
      EXPECT_EQ(amount, Decimal(0));
      amount = a.value_or(Decimal(0));
      return a.has_value();
    }};
  }
  Decimal stored(const Date& date, int habi) {
    auto& st = db().stmt("t:coti", "SELECT ReteCoti FROM RETENC WHERE ReteFEmi = ? AND HabiCod = ?");
    return st.exec(date, habi) == db::kOk ? st.d(0) : Decimal(-1);
  }
  std::vector<std::pair<int, std::string>> events() {
    std::vector<std::pair<int, std::string>> out;
    auto& st = db().stmt("t:ev", "SELECT HabiCod, RetAEvento, RetAUsua FROM RETAUD ORDER BY HabiCod");
    for (int rc = st.exec(); rc == db::kOk; rc = st.next()) out.emplace_back(st.i(0), st.s(1));
    return out;
  }
  int asked_ = 0;
};

// One rate serves every habilitation of a date: the first run with one.
TEST_P(RunRate, TakesTheFirstRunOfTheDateThatHoldsARate) {
  road::makeRetentionRun(db(), {10, d(31, 5, 2024), Decimal(0), Date()});
  road::makeRetentionRun(db(), {20, d(31, 5, 2024), Decimal("40.5"), Date()});
  road::makeRetentionRun(db(), {30, d(31, 5, 2024), Decimal("41"), Date()});
  commit();
  answer(Decimal(41));
  Decimal rate(7);
  RateOutcome outcome;
  PReteCoti(d(31, 5, 2024), " ", rate, outcome);
  EXPECT_EQ(rate, Decimal("40.5"));
  EXPECT_EQ(outcome, RateOutcome::Stored);
  EXPECT_EQ(asked_, 0);
  EXPECT_EQ(stored(d(31, 5, 2024), 10), Decimal(0));
}

// The 'VRK' site uses its fixed rate (a setting, 43 by default) whatever
// the runs hold; with the 'PILU' row too the rule does not apply.
TEST_P(RunRate, VrkSiteUsesItsSettingUnlessAlsoPilu) {
  road::makeRetentionRun(db(), {10, d(31, 5, 2024), Decimal("39"), Date()});
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)", "VRK", 1);
  commit();
  Decimal rate;
  PReteCoti(d(31, 5, 2024), " ", rate);
  EXPECT_EQ(rate, Decimal(43));
  session().settings.set("retention.vrk_rate", "44.75");
  PReteCoti(d(15, 5, 2024), "D", rate);
  EXPECT_EQ(rate, Decimal("44.75"));
  EXPECT_EQ(stored(d(31, 5, 2024), 10), Decimal("39"));
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)", "PILU", 1);
  commit();
  PReteCoti(d(31, 5, 2024), " ", rate);
  EXPECT_EQ(rate, Decimal("39"));
}

// The answer is checked against today's rate of 40.00: below 20 % away is
// accepted (47.99 and 32.01 are 0.19975 away), 20 % or more refused.
TEST_P(RunRate, ChecksTheAnswerWithinTwentyPercentOfTodaysRate) {
  struct Case {
    std::optional<Decimal> answer;
    Decimal rate;
    RateOutcome outcome;
    const char* message;
  };
  const Case cases[] = {
      {Decimal("47.99"), Decimal("47.99"), RateOutcome::Accepted, nullptr},
      {Decimal("32.01"), Decimal("32.01"), RateOutcome::Accepted, nullptr},
      {Decimal("48.01"), Decimal(0), RateOutcome::Refused, "Variación con respecto a cotización actual es inválida"},
      {Decimal("31.99"), Decimal(0), RateOutcome::Refused, "Variación con respecto a cotización actual es inválida"},
      {Decimal("48"), Decimal(0), RateOutcome::Refused, "Variación con respecto a cotización actual es inválida"},
      {Decimal(0), Decimal(0), RateOutcome::NotGiven, "Debe ingresarse cotización futura"},
      {std::nullopt, Decimal(0), RateOutcome::PromptClosed, "Debe ingresarse cotización futura"},
  };
  for (const Case& c : cases) {
    messages().clear();
    answer(c.answer);
    Decimal rate;
    RateOutcome outcome;
    PReteCoti(d(30, 4, 2024), "D", rate, outcome);
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(rate, c.rate);
    EXPECT_EQ(outcome, c.outcome);
    if (c.message) {
      EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{c.message});
    }
  }
  EXPECT_TRUE(rateWithinRange(Decimal("47.99"), Decimal(40)));
  EXPECT_FALSE(rateWithinRange(Decimal("40"), Decimal(0)));

  // Not a month end: no question.
  messages().clear();
  answer(Decimal(40));
  Decimal rate;
  RateOutcome outcome;
  PReteCoti(d(15, 4, 2024), "D", rate, outcome);
  EXPECT_EQ(asked_, 0);
  EXPECT_EQ(outcome, RateOutcome::NotMonthEnd);
  EXPECT_EQ(messages().texts("exclaim"), std::vector<std::string>{"La fecha debe ser fin de mes"});

  // Today without a rate refuses every answer.
  run("DELETE FROM COTIZA");
  commit();
  answer(Decimal(40));
  PReteCoti(d(30, 4, 2024), "D", rate, outcome);
  EXPECT_EQ(outcome, RateOutcome::Refused);
}

// A generation fixes a new rate in every run of the date, each with its
// event; a report's computation ("D") asks each time and stores nothing.
TEST_P(RunRate, FixesANewRateInEveryRunOfTheDate) {
  road::makeStation(db(), nax::testing::kTestStation, 12);
  for (int habi : {30, 10, 20}) road::makeRetentionRun(db(), {habi, d(30, 4, 2024), Decimal(0), Date()});
  road::makeRetentionRun(db(), {10, d(31, 3, 2024), Decimal(0), Date()});
  commit();
  answer(Decimal("41.5"));
  Decimal rate;
  PReteCoti(d(30, 4, 2024), "D", rate);
  PReteCoti(d(30, 4, 2024), "R", rate);
  EXPECT_EQ(asked_, 2);
  EXPECT_EQ(stored(d(30, 4, 2024), 10), Decimal(0));
  EXPECT_TRUE(events().empty());

  PReteCoti(d(30, 4, 2024), " ", rate);
  EXPECT_EQ(asked_, 3);
  EXPECT_EQ(rate, Decimal("41.5"));
  for (int habi : {10, 20, 30}) EXPECT_EQ(stored(d(30, 4, 2024), habi), Decimal("41.5")) << habi;
  EXPECT_EQ(stored(d(31, 3, 2024), 10), Decimal(0));
  const std::string text = "Se establece Tipo de Cambio en        41.50";
  EXPECT_EQ(events(), (std::vector<std::pair<int, std::string>>{{10, text}, {20, text}, {30, text}}));
  auto& user = db().stmt("t:user", "SELECT RetAUsua FROM RETAUD WHERE HabiCod = ?");
  ASSERT_EQ(user.exec(20), db::kOk);
  EXPECT_EQ(user.i(0), 12);

  // The next call finds it stored and asks nothing.
  PReteCoti(d(30, 4, 2024), " ", rate);
  EXPECT_EQ(asked_, 3);

  // A date without runs: the accepted rate serves the call only.
  PReteCoti(d(31, 5, 2024), " ", rate);
  EXPECT_EQ(rate, Decimal("41.5"));
  EXPECT_EQ(events().size(), 3u);
}

// The runs' new rate cannot be written (here a test-only trigger makes the
// engine refuse it as a missing table): no event tells of a rate that was
// not stored, though the call still answers the accepted rate.
TEST_P(RunRate, NoEventForARateThatWasNotStored) {
  for (int habi : {10, 20}) road::makeRetentionRun(db(), {habi, d(30, 4, 2024), Decimal(0), Date()});
  refuseWrites("RETENC", "UPDATE");
  commit();
  answer(Decimal("41.5"));
  Decimal rate;
  PReteCoti(d(30, 4, 2024), " ", rate);
  EXPECT_EQ(asked_, 1);
  EXPECT_EQ(rate, Decimal("41.5"));
  for (int habi : {10, 20}) EXPECT_EQ(stored(d(30, 4, 2024), habi), Decimal(0)) << habi;
  EXPECT_TRUE(events().empty());
}

// An event text is cut to 80 characters; a second event of the same run in
// the same second is dropped.
TEST_P(RunRate, AuditCutsLongTextsAndDropsASecondEventInTheSameSecond) {
  PAudiRet(d(31, 5, 2024), 10, std::string(70, 'x') + "ÁÉÍÓÚáéíóúñ");
  PAudiRet(d(31, 5, 2024), 10, "otra");
  Clock::advance(1000);
  PAudiRet(d(31, 5, 2024), 10, "después");
  std::vector<std::string> texts;
  auto& st = db().stmt("t:aud", "SELECT RetAEvento, RetAUsua FROM RETAUD ORDER BY RetATStamp");
  for (int rc = st.exec(); rc == db::kOk; rc = st.next()) {
    texts.push_back(st.s(0));
    EXPECT_EQ(st.i(1), 0);  // the station has no log-on row
  }
  EXPECT_EQ(texts, (std::vector<std::string>{std::string(70, 'x') + "ÁÉÍÓÚáéíóú", "después"}));
}

NAX_DB_TEST_SUITE(RunRate);

}  // namespace
