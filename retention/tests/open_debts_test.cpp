// A member's open debts in one currency by criterion: instalments numbered
// within their document, priced with compound interest up to f3 when due
// by f1 and not within their grace, "$" types priced only when due by the
// last collected retention.
#include "retention/open_debts.h"

#include "retention/tests/retention_fixture.h"

using namespace nax;
using namespace nax::retention;
using namespace nax::retention::testing;

namespace {

TEST(OpenDebtsRules, SumsUpTheProfilesOfADocument) {
  struct Case {
    std::vector<int> profiles;
    int summary;
  };
  for (const Case& c : {Case{{3, 3, 3}, 3}, Case{{3, 5}, 1001}, Case{{3, 999}, 1002}, Case{{999, 3}, 999},
                        Case{{0, 4}, 4}, Case{{3, 0}, 3}, Case{{3, 5, 999}, 1001}, Case{{}, 0}}) {
    int s = 0;
    for (int p : c.profiles) s = nextProfileSummary(s, p);
    EXPECT_EQ(s, c.summary) << c.profiles.size();
  }
}

class OpenDebts : public RetentionMemberTest {
 protected:
  void SetUp() override {
    RetentionMemberTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO PERFIL (PlazCod, PlazDesc, PlazMoraPc, PlazMoraDo, PlazGracia) VALUES (?, ?, ?, ?, ?)", 3, "PLAN 3",
        Decimal(24), Decimal(6), 0);
    run("INSERT INTO PERFIL (PlazCod, PlazDesc, PlazMoraPc, PlazMoraDo, PlazGracia) VALUES (?, ?, ?, ?, ?)", 4, "PLAN 4",
        Decimal(24), Decimal(6), 10);
  }
  road::Sale sale(const std::string& type, const Date& due, int profile = 3, int currency = 1, int instalments = 1) {
    return road::postSale(db(), {.account = account_, .date = d(1, 1, 2023), .total = Decimal(100) * instalments,
                                 .instalments = instalments, .instalmentType = type, .profile = profile,
                                 .firstDue = due, .currency = currency});
  }
  struct Row {
    int doc;
    Date due;
    std::string type;
    Decimal toCollect;
    long long number;
  };
  std::vector<Row> load(int currency, const char* criterion) {
    commit();
    array list;
    int rows = 0;
    PvCarga(account_, currency, criterion, d(31, 5, 2024), d(1, 1, 2024), d(30, 5, 2024), list, rows, Decimal(22));
    std::vector<Row> out;
    for (int i = 1; i <= rows; ++i)
      out.push_back({static_cast<int>(list.getInt(i, col::DocNumber)), list.getDate(i, col::DueDate),
                     list.getText(i, col::InstType), list.getDecimal(i, col::ToRetain), list.getInt(i, 16)});
    return out;
  }
};

// 100 at 24 % a year gives 124 after 365 days and 107.33 after 120.
TEST_P(OpenDebts, PricesOpenInstalmentsUnderTheBlankCriterion) {
  auto year = sale("J P", d(31, 5, 2023));
  auto months = sale("J N", d(31, 1, 2024));
  auto dollarForm = sale("BR$", d(31, 3, 2024));
  auto later = sale("J R", d(30, 6, 2024));
  auto grace = sale("J P", d(25, 5, 2024), 4);  // within 10 days of grace before f1
  sale("J P", d(31, 1, 2024), 3, 2);            // another currency
  auto rows = load(1, " ");
  ASSERT_EQ(rows.size(), 5u);
  std::map<int, Decimal> byDoc;
  for (const Row& r : rows) byDoc[r.doc] = r.toCollect;
  EXPECT_EQ(byDoc[year.key.number], Decimal(124));
  EXPECT_EQ(byDoc[months.key.number].round(2), Decimal("107.33"));
  EXPECT_EQ(byDoc[dollarForm.key.number], Decimal(0));  // no collected retention yet
  EXPECT_EQ(byDoc[later.key.number], Decimal(0));
  EXPECT_EQ(byDoc[grace.key.number], Decimal(100));
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].due, rows[i].due);
  EXPECT_TRUE(load(2, "X").empty());
}

// With a collected retention the "$" instalments due by it are priced;
// "B R" and "BR$" share one counter per document.
TEST_P(OpenDebts, NumbersBothFormsOfATypeWithOneCounter) {
  const road::RetentionRun collected{habi_, d(30, 4, 2024), Decimal(40), d(15, 5, 2024)};
  road::makeRetentionRun(db(), collected);
  road::insert(db(), road::Retcli{collected.date, habi_, account_, Decimal(0), Decimal(0)});
  auto doc = sale("B R", d(31, 12, 2023), 3, 1, 4);
  road::payInstalments(db(), doc, Decimal(100), d(31, 12, 2023));  // the first is paid
  run("UPDATE VENCIM SET VencTipo = ? WHERE DocuTip = ? AND DocuNro = ? AND DocuFchVto = ? AND DocuAsoTip = ?", "BR$",
      doc.key.type, doc.key.number, doc.dueDates[2], doc.key.type);
  auto rows = load(1, " ");
  ASSERT_EQ(rows.size(), 4u);
  const char* types[] = {"B R", "B R", "BR$", "B R"};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].number, static_cast<long long>(i + 1));
    EXPECT_EQ(rows[i].type, types[i]);
  }
  EXPECT_EQ(rows[0].toCollect, Decimal(0));  // paid off by its payment
  // 29/02 is due by the collected retention of 30/04: priced over 91 days.
  EXPECT_GT(rows[2].toCollect, Decimal(100));
}

// "X" takes the types "?NP"; a letter takes its own third character.
TEST_P(OpenDebts, CriteriaSelectTheirTypes) {
  sale("JNP", d(31, 1, 2024));
  sale("J P", d(31, 1, 2024));
  sale("J R", d(29, 2, 2024));
  sale("J N", d(31, 3, 2024));
  struct Case {
    const char* criterion;
    std::vector<std::string> types;
  };
  for (const Case& c : {Case{"X", {"JNP"}}, Case{"P", {"JNP", "J P"}}, Case{"R", {"J R"}}, Case{"N", {"J N"}},
                        Case{" ", {"JNP", "J P", "J R", "J N"}}}) {
    std::vector<std::string> got;
    for (const Row& r : load(1, c.criterion)) got.push_back(r.type);
    EXPECT_EQ(got, c.types) << c.criterion;
  }
}

NAX_DB_TEST_SUITE(OpenDebts);

}  // namespace
