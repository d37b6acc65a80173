// The unit cost by criterion: the replacement values with their fallback,
// the dispatch of every criterion, and what a bad criterion costs.
#include "costing/unit_cost.h"

#include <gtest/gtest.h>

#include "costing/tests/costing_fixture.h"
#include "prices/price_resolution.h"

namespace nax::costing {
namespace {

using testing::d;

struct Costs {
  Decimal n, o, d;
};

class UnitCost : public testing::CostingTest {
 protected:
  Costs cosZ(const Decimal& product, const std::string& criterion, const Date& date, int list = 0,
             const Decimal& before = Decimal(-99)) {
    Costs c{before, before, before};
    PGetCosZ(product, criterion, list, date, c.n, c.o, c.d, "N", Date());
    return c;
  }
  // The three costs as "national origin dollars".
  static std::string text(const Costs& c) { return c.n.str() + " " + c.o.str() + " " + c.d.str(); }
};

// Product 1: replacement values 10.00 from 1 March and 12.00 from 1 May,
// last purchase 7.00, average 6.00. Product 2: a value of 0 from 1 March.
// Product 3: a negative value. Product 4: no value at all.
TEST_P(UnitCost, EachCriterionGoesToItsRule) {
  dollarRate(d(2024, 4, 10), Decimal(40));
  const Date april = d(2024, 4, 15);
  for (int p = 1; p <= 4; ++p) {
    bought(Decimal(p), d(2024, 2, 1), p * 10, Decimal(4), Decimal(7));
    averaged({.system = "VEN", .type = "FCCRTA ", .number = p * 10 + 1, .account = 1001, .date = d(2024, 3, 1),
              .product = Decimal(p), .quantity = Decimal(-1)},
             Decimal(6), Decimal(6), Decimal("0.15"));
  }
  replacement(Decimal(1), d(2024, 3, 1), 1, Decimal(10));
  replacement(Decimal(1), d(2024, 5, 1), 1, Decimal(12));
  replacement(Decimal(2), d(2024, 3, 1), 1, Decimal(0));
  replacement(Decimal(3), d(2024, 3, 1), 1, Decimal(-5));
  struct Case {
    int product;
    const char* criterion;
    Date date;
    const char *n, *d;
  };
  for (const Case& c : {
           Case{1, "VREPUCOM", april, "10", "0.25"},
           Case{1, "VREP", april, "10", "0.25"},
           Case{1, "VREP", d(2024, 2, 15), "0", "0"},   // before the first value, no fallback
           Case{1, "VREPUCOM", d(2024, 2, 15), "7", "7"},  // no value yet: the fallback
           Case{2, "VREP", april, "7", "7"},            // a value of 0: the last purchase
           Case{2, "VREPPOND", april, "6", "0.15"},
           Case{2, "VREPURUT", april, "7", "7"},
           Case{2, "VREPFIFO", april, "7", "7"},        // 4 bought and 1 sold, at the inflow's cost
           Case{2, "VREPVREP", april, "0", "0"},
           Case{3, "VREP", april, "0", "0"},
           Case{3, "VREPUCOM", april, "0", "0"},
           Case{4, "VREP", april, "0", "0"},
           Case{1, "  POND ", april, "6", "0.15"},
           Case{1, "HIST", april, "6", "0.15"},
           Case{1, "PONDUCOM", april, "6", "0.15"},
           Case{1, "UCOM", april, "7", "7"},
           Case{1, "URUT", april, "7", "7"},
           Case{1, "FIFO", april, "7", "7"},
           Case{1, "pond", april, "0", "0"},
           Case{1, "", april, "0", "0"},
           Case{1, "ABCD", april, "0", "0"},
           Case{1, "PROD", april, "-1", "-1"},  // no formula
       }) {
    const Costs got = cosZ(Decimal(c.product), c.criterion, c.date);
    EXPECT_EQ(got.n, Decimal(c.n)) << c.product << " '" << c.criterion << "' " << c.date;
    EXPECT_EQ(got.d, Decimal(c.d)) << c.product << " '" << c.criterion << "' " << c.date;
  }
}

// The origin-currency cost of a replacement value follows the product's
// origin currency: the national amount for 1, the dollars for 2.
TEST_P(UnitCost, TheOriginCostFollowsTheOriginCurrency) {
  dollarRate(d(2024, 4, 10), Decimal(40));
  productOfOrigin(Decimal(1), 1);
  productOfOrigin(Decimal(2), 2);
  replacement(Decimal(1), d(2024, 3, 1), 2, Decimal(3));
  replacement(Decimal(2), d(2024, 3, 1), 1, Decimal(80));
  EXPECT_EQ(text(cosZ(Decimal(1), "VREP", d(2024, 4, 15))), "120 120 3");
  EXPECT_EQ(text(cosZ(Decimal(2), "VREP", d(2024, 4, 15))), "80 2 2");
}

// "PREC": the price of the cost list, asked once per currency needed, each
// converted at the rate of the cost date itself: two lookups for a product
// whose origin currency is 2 (the origin and dollar costs both the
// currency-2 price), three for one of another currency.
TEST_P(UnitCost, ThePriceListIsAskedOncePerCurrency) {
  run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo, MonEquDGI, ListaPreRe) VALUES (3, 'EURO', 'EUR', "
      "'EUR', 0)");
  dollarRate(d(2024, 4, 15), Decimal(40));
  run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (3, ?, ?, 0, 0)",
      d(2024, 4, 15), Decimal(50));
  productOfOrigin(Decimal(2), 2);
  productOfOrigin(Decimal(3), 3);
  productOfOrigin(Decimal(9), 2);  // no price in the list
  run("INSERT INTO LISTA (Cod_lista, ListaTipo, Cod_moneda, CodListAso) VALUES (7, '', 1, 0)");
  for (int p : {2, 3}) {
    run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta) VALUES (7, ?, 0)", Decimal(p));
    run("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis, VigHFMai) VALUES (7, ?, ?, ?, ?)",
        Decimal(p), d(2024, 1, 1), Decimal(200), Date());
  }
  std::vector<int> asked;
  prices::priceLinks().WNewPriz = [&](int&, Decimal&, Date&, int&, Decimal&, int& wanted) {
    asked.push_back(wanted);
  };
  struct Case {
    int product;
    Date date;
    const char* costs;
  };
  for (const Case& c : {Case{2, d(2024, 4, 15), "200 5 5"}, Case{3, d(2024, 4, 15), "200 4 5"},
                        Case{2, d(2024, 4, 16), "200 0 0"}})  // no rate on the day itself
    EXPECT_EQ(text(cosZ(Decimal(c.product), "PREC", c.date, 7, Decimal(-1))), c.costs) << c.product << " " << c.date;
  EXPECT_TRUE(asked.empty());
  const Costs got = cosZ(Decimal(9), " PREC", d(2024, 4, 15), 7, Decimal(0));
  prices::priceLinks() = {};
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
  EXPECT_EQ(got.n, Decimal(0));
}

NAX_DB_TEST_SUITE(UnitCost);

}  // namespace
}  // namespace nax::costing
