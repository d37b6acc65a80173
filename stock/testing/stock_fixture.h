// Test support for the stock subsystem: products with their subfamily's
// stock behaviour, movements as the writers store them, physical
// inventories and lot rows, each in one line of a test.
#pragma once

#include <string>

#include "platform/testing/db_fixture.h"
#include "stock/order_keys.h"

namespace nax::stock::testing {

struct Behaviour {
  std::string stocked = "S", bought = "S", sold = "S", costed = "S";
  std::string lots = "N", pieces = "N", type;
  Decimal purchaseAccount;
};

struct ProductRow {
  Decimal code;
  int family = 10, subfamily = 1;
  Decimal parent, factor;
  Decimal master;
  int size = 0;
};

// One movement as a writer stores it; the keys follow from date, system,
// type, quantity, number and line unless given.
struct Movement {
  std::string system = "COM";
  std::string type = "FCOM   ";
  int number = 1, account = 77, line = 1, depot = 1;
  Date date;
  Decimal product;
  Decimal quantity;
  int packages = 0;
  int currency = 1;
  Decimal national, dollars, origin;
  std::string key;  // "" computes it; "-" stores a blank key
};

class StockTest : public nax::testing::DbTest {
 protected:
  void subfamily(int family, int sub, const Behaviour& b = {});
  void product(const ProductRow& p);
  void movement(const Movement& m);
  void inventory(const Date& date, int depot = 0);
  void counted(const Date& date, int depot, const Decimal& product, const Decimal& quantity, int packages = 0);
};

}  // namespace nax::stock::testing
