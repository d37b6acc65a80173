// The product lookups: each answers from its first row and keeps the
// caller's value when there is none, as its contract says.
#include "catalog/product_lookups.h"

#include "common/tests/common_fixture.h"

using namespace nax;
using namespace nax::catalog;

namespace {

Decimal dec(const char* s) { return Decimal(s); }

class ProductLookups : public nax::common::testing::CommonTest {};

// The description of a product with all fifteen digits; an unknown code
// keeps the caller's text.
TEST_P(ProductLookups, DescriptionOfAProduct) {
  run("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, ?)", dec("123456789012345"), "ARROZ 1 KG");
  ASSERT_EQ(db().commit(), db::kOk);
  std::string desc = "keep";
  PGetDePr(dec("999"), desc);
  EXPECT_EQ(desc, "keep");
  PGetDePr(dec("123456789012345"), desc);
  EXPECT_EQ(desc, "ARROZ 1 KG");
}

// "S" when some family names the product as its interest product; product
// 0 matches every family that has none.
TEST_P(ProductLookups, InterestProductOfAFamily) {
  run("INSERT INTO FAMILI (Cod_famili, FamiProdIn) VALUES (?, ?)", 1, dec("500100"));
  ASSERT_EQ(db().commit(), db::kOk);
  struct Case { const char* product; const char* flag; };
  for (const Case& c : {Case{"500100", "S"}, Case{"500101", "N"}, Case{"0", "N"}}) {
    std::string flag = " ";
    PProFiVe(dec(c.product), flag);
    EXPECT_EQ(flag, c.flag) << c.product;
  }
  run("INSERT INTO FAMILI (Cod_famili, FamiProdIn) VALUES (?, ?)", 2, dec("0"));
  ASSERT_EQ(db().commit(), db::kOk);
  std::string flag;
  PProFiVe(dec("0"), flag);
  EXPECT_EQ(flag, "S");
}

NAX_DB_TEST_SUITE(ProductLookups);

}  // namespace
