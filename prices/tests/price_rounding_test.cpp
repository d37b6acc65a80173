// Price-list amounts round to their currency's unit: plain rounding to a
// "1" place, half-step rounding to the nearest multiple of a "5" unit,
// halves away from zero on the magnitude, in exact decimals.
#include "prices/price_rounding.h"

#include "platform/testing/db_fixture.h"

namespace nax::prices {
namespace {

TEST(PriceRounding, TheUnitsDigitRuleOnExactDecimals) {
  struct Case {
    const char* unit;
    const char* amount;
    const char* expected;
  };
  for (const Case& c : {
           Case{"0.01", "1.2344", "1.23"}, Case{"0.01", "1.2375", "1.24"}, Case{"0.01", "12.5", "12.5"},
           Case{"0.01", "1.005", "1.01"},  // an exact half, never just below it
           Case{"1", "12.5", "13"}, Case{"1", "17.49", "17"}, Case{"1", "-12.5", "-13"},
           Case{"0.05", "1.2344", "1.25"}, Case{"0.05", "0.024", "0"}, Case{"0.05", "0.025", "0.05"},
           Case{"0.05", "0.0249", "0.05"}, Case{"5", "12.34", "10"}, Case{"5", "12.5", "15"},
           Case{"5", "17.5", "20"}, Case{"5", "22.5", "25"}, Case{"50", "124.9", "150"},
           Case{"50", "124.4", "100"}, Case{"50", "175", "200"}, Case{"50", "17.5", "0"},
           Case{"0.5", "1.2375", "1"}, Case{"0.5", "1.25", "1.5"}, Case{"2", "1.23456", "1.2346"},
           Case{"0.02", "1.23456", "1.2346"}, Case{"15", "14", "10"}, Case{"0.25", "0.024", "0"},
           Case{"0.0005", "1.2345", "1.235"}, Case{"10", "-15", "-20"}, Case{"0.005", "1.0026", "1.005"},
           // A unit of 100 or more follows the same rule on a wider text.
           Case{"100", "149.99", "100"}, Case{"100", "150", "200"}, Case{"500", "740", "500"},
           Case{"500", "750", "1000"},
       })
    EXPECT_EQ(roundToListUnit(Decimal(c.amount), Decimal(c.unit)), Decimal(c.expected))
        << c.amount << " at the unit " << c.unit;
}

class PriceRoundingByCurrency : public nax::testing::DbTest {};

TEST_P(PriceRoundingByCurrency, TheCurrencysUnitOrHundredths) {
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, ListaPreRe) VALUES (1, ?, ?)", "PESOS", Decimal(5));
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, ListaPreRe) VALUES (2, ?, ?)", "DOLARES", Decimal(0));
  struct Case {
    const char* amount;
    int currency;
    const char* expected;
  };
  for (const Case& c : {Case{"12.34", 1, "10"}, Case{"1.2375", 2, "1.24"}, Case{"1.2375", 7, "1.24"},
                        Case{"0", 1, "0"}, Case{"12.34", 0, "0"}}) {
    Decimal result = 99;
    PRoundLP(Decimal(c.amount), c.currency, result);
    EXPECT_EQ(result, Decimal(c.expected)) << c.amount << " in currency " << c.currency;
  }
}

NAX_DB_TEST_SUITE(PriceRoundingByCurrency);

}  // namespace
}  // namespace nax::prices
