// The VAT rate in force: the latest row starting on or before the date (the
// second date when it is set), 0 before the first one.
#include "prices/vat_rate.h"

#include "platform/testing/db_fixture.h"

namespace nax::prices {
namespace {

class VatRate : public nax::testing::DbTest {};

TEST_P(VatRate, TheRateOfTheLatestRowOnOrBeforeTheDate) {
  run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (12, ?, ?)", Date::ymd(2020, 1, 1), Decimal(10));
  run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (12, ?, ?)", Date::ymd(2020, 7, 1), Decimal("22.5"));
  struct Case { Date first, second; const char* expected; };
  for (const Case& c : {Case{Date::ymd(2020, 6, 30), Date(), "10"}, Case{Date::ymd(2020, 7, 1), Date(), "22.5"},
                        Case{Date::ymd(2019, 12, 31), Date(), "0"},
                        Case{Date::ymd(2020, 7, 1), Date::ymd(2020, 6, 30), "10"},
                        Case{Date::ymd(2020, 1, 1), Date::ymd(2021, 1, 1), "22.5"}, Case{Date(), Date(), "0"}}) {
    Decimal pct = 99;
    PGetIva(12, c.first, c.second, pct);
    EXPECT_EQ(pct, Decimal(c.expected)) << c.first << " " << c.second;
  }
  Decimal omitted = 99;
  PGetIva(12, Date::ymd(2020, 7, 1), omitted);
  EXPECT_EQ(omitted, Decimal("22.5")) << "the second date omitted";
  Decimal pct = 99;
  PGetIva(13, Date::ymd(2020, 7, 1), Date(), pct);
  EXPECT_EQ(pct, Decimal(0)) << "a code without rows";
}

NAX_DB_TEST_SUITE(VatRate);

}  // namespace
}  // namespace nax::prices
