// The costing criterion as stored or "POND", and an account's currency from
// its group, 1 only when no group row is found.
#include "common/account_currency.h"

#include "platform/testing/db_fixture.h"

namespace nax::common {
namespace {

class AccountCurrency : public nax::testing::DbTest {};

TEST_P(AccountCurrency, TheCriterionIsTakenAsStoredOrPond) {
  struct Case { const char* stored; const char* passed; const char* expected; };
  // nullptr: no SPRF row.
  for (const Case& c : {Case{"FIFO", "    ", "FIFO"}, Case{"    ", "    ", "POND"}, Case{"fifo", "    ", "fifo"},
                        Case{"ABCD", "    ", "ABCD"}, Case{nullptr, "    ", "POND"}, Case{nullptr, "UCOM", "UCOM"}}) {
    run("DELETE FROM SPRF");
    if (c.stored) run("INSERT INTO SPRF (SPrfCod, PrefCriter) VALUES (0, ?)", std::string(c.stored));
    std::string criterion = c.passed;
    PGetCrit(criterion);
    EXPECT_EQ(criterion, c.expected) << (c.stored ? c.stored : "no row") << " / " << c.passed;
  }
}

TEST_P(AccountCurrency, TheGroupDecidesTheAccountsCurrency) {
  run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda) VALUES (10, 'DOLARES', 2)");
  run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda) VALUES (11, 'SIN MONEDA', 0)");
  run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 10)", Decimal("11210.001"));
  run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 11)", Decimal("11210.002"));
  run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 99)", Decimal("11210.003"));
  struct Case { const char* account; int expected; };
  for (const Case& c : {Case{"11210.001", 2}, Case{"11210.002", 0}, Case{"11210.003", 1}, Case{"55555", 1}}) {
    int currency = 7;
    PGetMone(Decimal(c.account), currency);
    EXPECT_EQ(currency, c.expected) << c.account;
  }
  // An account without a row reads group 0, which decides when it exists.
  run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda) VALUES (0, 'CERO', 3)");
  int currency = 0;
  PGetMone(Decimal("55555"), currency);
  EXPECT_EQ(currency, 3);
}

NAX_DB_TEST_SUITE(AccountCurrency);

}  // namespace
}  // namespace nax::common
