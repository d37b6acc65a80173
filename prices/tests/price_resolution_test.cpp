// The price of a product in a list at a date: the newest dated row on or
// before the reference date, per units of price, in the list or else its
// associated list, then the prompt; converted at the rate of that very day
// and raised by the surcharge, in that order.
#include "prices/price_resolution.h"

#include <vector>

#include "platform/testing/db_fixture.h"

namespace nax::prices {
namespace {

// The tests build lists, product entries, dated prices and dollar rates with the fixture's
// helpers, then ask PGetPriz for a price at kDay, mostly through resolve(). The prompt is reached
// through the hook in priceLinks(), which is state shared beyond a single test, so the fixture
// empties it before and after each one. A test that cares about the prompt installs its own lambda
// there.
const Date kDay = Date::ymd(2024, 5, 20);
const Decimal kProduct(1000);

class PriceResolution : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, ?)", kProduct, "YERBA 1 KG");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (1, ?)", "PESOS");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (2, ?)", "DOLARES");
    // With no hook installed, a product without a price resolves to 0 with no prompt to answer.
    priceLinks() = {};
  }
  void TearDown() override {
    // The lambdas capture locals of the test body by reference, so a hook left behind would point
    // at variables that are gone.
    priceLinks() = {};
    DbTest::TearDown();
  }
  // An associated number of 0 means the list has no other to fall back on.
  void list(int number, const char* type, int currency, int associated) {
    run("INSERT INTO LISTA (Cod_lista, ListaTipo, Cod_moneda, CodListAso) VALUES (?, ?, ?, ?)", number, type,
        currency, associated);
  }
  // Puts the product in the list without any price; units is the number the dated price is divided
  // by.
  void entry(int number, const Decimal& units) {
    run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta) VALUES (?, ?, ?)", number, kProduct, units);
  }
  void dated(int number, const Date& from, const Decimal& price) {
    run("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis, VigHFMai) VALUES (?, ?, ?, ?, ?)", number,
        kProduct, from, price, Date());
  }
  void dollarRate(const Date& on, const Decimal& rate) {
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (2, ?, ?)", on, rate);
  }
  // Resolves with the prompt counting its openings and the marker it got.
  Decimal resolve(int asked, int currency = 1, const char* docType = "FCRE", const Date& affected = Date(),
                  const Decimal& surcharge = 0) {
    // Starting at 0 means a result of 0 does not tell "set to 0" from "left alone"; the test that
    // needs the difference calls PGetPriz itself with 77.
    Decimal price = 0;
    PGetPriz(asked, kProduct, currency, kDay, docType, affected, surcharge, price);
    return price;
  }
};

TEST_P(PriceResolution, TheNewestRowOnOrBeforeTheDateInTheListOrItsAssociatedList) {
  list(1, " ", 1, 2);
  list(2, " ", 1, 0);
  list(5, "C", 1, 2);
  entry(1, 1);
  // The 12 units make an answer from list 2 recognisable: 120 comes back as 10 and 24 as 2, while
  // lists 1 and 5 divide by 1.
  entry(2, 12);
  entry(5, 1);
  struct Case {
    const char* what;
    // Each row pairs by index with the price at the same place in prices, so both vectors need the
    // same length.
    std::vector<std::pair<int, Date>> rows;  // list, date, price from `prices`
    std::vector<Decimal> prices;
    int asked;
    const char* expected;
  };
  const Date before = kDay.addDays(-30), after = kDay.addDays(1);
  for (const Case& c : {
           Case{"a row dated on the reference date applies", {{1, kDay}}, {Decimal(50)}, 1, "50"},
           Case{"only later rows: the associated list answers, 120 for 12 units",
                {{1, after}, {2, before}},
                {Decimal(50), Decimal(120)},
                1,
                "10"},
           Case{"a 0 row hides an older 100", {{1, before.addDays(-5)}, {1, before}}, {Decimal(100), Decimal(0)}, 1, "0"},
           Case{"behind a 0 row the associated list answers",
                {{1, before.addDays(-5)}, {1, before}, {2, before}},
                {Decimal(100), Decimal(0), Decimal(24)},
                1,
                "2"},
           Case{"a negative price is no price", {{1, before}}, {Decimal(-5)}, 1, "0"},
           Case{"a cost list's price is not used; its associated list is tried",
                {{5, before}, {2, before}},
                {Decimal(70), Decimal(24)},
                5,
                "2"},
           Case{"a list without LISTA row gives nothing", {{9, before}}, {Decimal(70)}, 9, "0"},
       }) {
    // Only the dated prices are cleared; the lists and the product's entries serve all cases.
    run("DELETE FROM FECHAP");
    for (size_t i = 0; i < c.rows.size(); ++i) dated(c.rows[i].first, c.rows[i].second, c.prices[i]);
    EXPECT_EQ(resolve(c.asked), Decimal(c.expected)) << c.what;
  }
}

TEST_P(PriceResolution, UnitsPerPriceOfZeroTakeTheListPriceAsItIs) {
  list(1, " ", 1, 0);
  // Units of 0 cannot divide, so 120 stays 120; with 3 units the same row gives 40.
  entry(1, 0);
  dated(1, kDay, 120);
  EXPECT_EQ(resolve(1), Decimal(120));
  run("UPDATE PRODPR SET Upre_venta = 3");
  EXPECT_EQ(resolve(1), Decimal(40));
  run("UPDATE FECHAP SET Precio_lis = 100");
  // The expected value is the same Decimal division, so a result cut to 33.33 would fail.
  EXPECT_EQ(resolve(1), Decimal(100) / Decimal(3)) << "not rounded";
}

TEST_P(PriceResolution, AProductOfCodeZeroOrWithoutRowLeavesThePriceAsItCame) {
  list(1, " ", 1, 0);
  int opened = 0;
  priceLinks().WNewPriz = [&](int&, Decimal&, Date&, int&, Decimal&, int&) { ++opened; };
  // Code 0 and a code with no PRODUC row take the same way out, before any prompt, although list 1
  // exists.
  for (const Decimal& product : {Decimal(0), Decimal(4242)}) {
    int currency = 1;
    // 77 is stored nowhere, so finding it afterwards shows the argument was not written.
    Decimal price = 77;
    PGetPriz(1, product, currency, kDay, "FCRE", Date(), 0, price);
    EXPECT_EQ(price, Decimal(77)) << product;
  }
  EXPECT_EQ(opened, 0);
}

// The prompt gets -1 for a product in neither list, 0 for one in a list
// without a usable price; "NO" never opens it; what it hands back is used.
TEST_P(PriceResolution, ThePromptGetsTheMarkerAndItsAnswerStands) {
  list(1, " ", 1, 3);
  list(3, " ", 2, 0);
  struct Seen {
    int list, marker, wanted;
    Decimal product;
    Date date;
  };
  std::vector<Seen> seen;
  Decimal answer = 0;
  int answerCurrency = 1;
  priceLinks().WNewPriz = [&](int& l, Decimal& p, Date& d, int& marker, Decimal& price, int& wanted) {
    // The record is taken before the assignments below, because marker is a reference that arrives
    // as the reason for the prompt and leaves as the currency of the answer.
    seen.push_back({l, marker, wanted, p, d});
    price = answer;
    marker = answerCurrency;
  };
  EXPECT_EQ(resolve(1), Decimal(0));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].marker, kNotInList);
  EXPECT_EQ(seen[0].list, 1);
  EXPECT_EQ(seen[0].product, kProduct);
  EXPECT_EQ(seen[0].date, kDay);
  EXPECT_EQ(seen[0].wanted, 1);

  // An entry in the associated list 3 is enough to change the marker, though its one price is
  // dated five days too late to be used.
  entry(3, 1);
  dated(3, kDay.addDays(5), 9);
  // The answer is in currency 1, the one wanted, so 33 needs no conversion and no rate is seeded.
  answer = 33;
  EXPECT_EQ(resolve(1), Decimal(33)) << "the prompt's price, in the currency it names";
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].marker, kNoPriceInList);

  EXPECT_EQ(resolve(1, 1, "NOTA"), Decimal(0));
  EXPECT_EQ(seen.size(), 2u) << "a type beginning NO opens no prompt";

  answer = 0;
  EXPECT_EQ(resolve(1), Decimal(0)) << "closed without a price";
}

TEST_P(PriceResolution, ACreditNoteIsPricedAtTheDateItAffects) {
  list(1, " ", 2, 0);
  entry(1, 1);
  const Date affected = kDay.addDays(-10);
  // Price and rate both differ between the two dates: 2 at 40 gives 80 and 3 at 41 gives 123.
  // Mixing the dates would show as 82 or 120.
  dated(1, affected, 2);
  dated(1, kDay, 3);
  dollarRate(affected, 40);
  dollarRate(kDay, 41);
  EXPECT_EQ(resolve(1, 1, "NCRE", affected), Decimal(80));
  EXPECT_EQ(resolve(1, 1, "NCRE", Date()), Decimal(123)) << "an empty affected date";
  EXPECT_EQ(resolve(1, 1, "FCRE", affected), Decimal(123)) << "only a credit note looks back";
}

TEST_P(PriceResolution, AnotherCurrencyNeedsTheRateOfThatVeryDay) {
  list(1, " ", 2, 0);
  entry(1, 1);
  // The price may be three days old, since the newest earlier row applies; the rate gets no such
  // allowance.
  dated(1, kDay.addDays(-3), Decimal("2.5"));
  dollarRate(kDay.addDays(-1), 39);
  int opened = 0;
  priceLinks().WNewPriz = [&](int&, Decimal&, Date&, int&, Decimal&, int&) { ++opened; };
  EXPECT_EQ(resolve(1), Decimal(0)) << "yesterday's rate does not count";
  // A price was found in the list, so the missing rate ends in 0 without asking the user.
  EXPECT_EQ(opened, 0) << "the prompt comes before the conversion";
  EXPECT_EQ(resolve(1, 2), Decimal("2.5")) << "the list's own currency reads no rate";
  dollarRate(kDay, 40);
  // 2.5 dollars at 40 are 100, now that kDay has a rate of its own.
  EXPECT_EQ(resolve(1), Decimal(100));
}

TEST_P(PriceResolution, TheSurchargeComesLast) {
  list(1, " ", 2, 0);
  // 10 for 4 units is 2.5 dollars, at 40 that is 100, and the surcharge is a percentage of this:
  // 10 gives 110, -10 gives 90.
  entry(1, 4);
  dated(1, kDay, 10);
  dollarRate(kDay, 40);
  struct Case {
    const char* surcharge;
    const char* expected;
  };
  for (const Case& c : {Case{"10", "110"}, Case{"-10", "90"}, Case{"0", "100"}})
    EXPECT_EQ(resolve(1, 1, "FCRE", Date(), Decimal(c.surcharge)), Decimal(c.expected)) << c.surcharge;
}

NAX_DB_TEST_SUITE(PriceResolution);

}  // namespace
}  // namespace nax::prices
