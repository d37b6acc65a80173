// The demo's purchase world holds together: the partly paid invoice's
// pending amount and status are what its instalments give, the open
// invoice is priced from its lines, and the counters hand out the next
// numbers.
#include "platform/testing/db_fixture.h"
#include "purchases/confirm/document_creation.h"
#include "purchases/confirm/document_totals.h"

namespace nax::purchases::confirm {
namespace {

class DemoPurchases : public nax::testing::DbTest {};

TEST_P(DemoPurchases, TheInvoicesAndCountersAgreeWithTheProcedures) {
  const Date today = Date::ymd(2024, 6, 14);
  Clock::setFixed({today, 10, 0, 0});
  loadDemo(20, today);
  db().commit();
  auto& q = db().stmt("test:fc", "SELECT CDocuPend, CDocuStatu, CDocuTotal FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ?");
  ASSERT_EQ(q.tryExec("FC", 3301), db::kOk);
  const Decimal pend = q.d(0), total = q.d(2);
  EXPECT_EQ(q.num(1), 1);
  EXPECT_EQ(total - pend, Decimal("300.00"));
  Decimal net, vat, goods, rounding, newTotal;
  PCAjust("FC", 3301, 502, 0, 0, net, vat, goods, rounding, newTotal);
  ASSERT_EQ(q.tryExec("FC", 3301), db::kOk);
  EXPECT_EQ(q.d(0), pend) << "the stored pending amount is the instalments' own";
  EXPECT_EQ(q.num(1), 1);
  EXPECT_EQ(newTotal, total);
  EXPECT_TRUE(messages().entries().empty());
  // The invoice waiting for confirmation: 8 x 190.00 with its VAT.
  PCAjust("FC", 3302, 502, 0, 0, net, vat, goods, rounding, newTotal);
  EXPECT_EQ(net, Decimal("1520.00"));
  EXPECT_EQ(newTotal, net + vat);
  int number = 0;
  PCSumDNu("NCRE", 1, number);
  EXPECT_EQ(number, 41);
  number = 0;
  PCSumDNu("CCDO", 1, number);
  EXPECT_EQ(number, 1);

  // The confirmed receipt stands in stock as its confirmation leaves it:
  // each line's movement into depot 1 at its net unit cost, and on the
  // line its quantity, criterion and the costs handed back.
  auto& moved = db().stmt("test:moved",
                          "SELECT M.StkMLin, M.Cod_prod, M.StkMLogCan, M.StkMCMNUCo, M.Cod_deposi, M.StkMFech, "
                          "L.CLogCantid, L.CLogCriter, L.CLogFecha FROM STKMOV M JOIN CDOCUL L ON L.CDocuTip = "
                          "M.StkMTipo AND L.CDocuNro = M.StkMNro AND L.Nro_acreed = M.StkMCuen AND L.CDocuNroLi = "
                          "M.StkMLin WHERE M.SisCod = 'COM' AND M.StkMTipo = 'REMI' AND M.StkMNro = 7001 "
                          "ORDER BY M.StkMLin");
  struct Want {
    long long product;
    const char *quantity, *cost;
  } want[] = {{10005000, "10", "100"}, {10003000, "12", "50"}};
  int rc = moved.exec();
  for (const Want& w : want) {
    ASSERT_EQ(rc, db::kOk) << w.product;
    EXPECT_EQ(moved.d(1), Decimal(w.product));
    EXPECT_EQ(moved.d(2), Decimal(w.quantity));
    EXPECT_EQ(moved.d(3), Decimal(w.cost));
    EXPECT_EQ(moved.num(4), 1);
    EXPECT_EQ(moved.date(5), today.addDays(-20));
    EXPECT_EQ(moved.d(6), Decimal(w.quantity));
    EXPECT_EQ(moved.s(7), "POND");
    EXPECT_EQ(moved.date(8), today.addDays(-20));
    rc = moved.next();
  }
  EXPECT_EQ(rc, db::kNoMoreRows);
  moved.close();
}

NAX_DB_TEST_SUITE(DemoPurchases);

}  // namespace
}  // namespace nax::purchases::confirm
