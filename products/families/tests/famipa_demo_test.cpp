// The family transaction on the demo world, as a newcomer meets it: a family
// of products with its subfamilies, a new subfamily with unit, flags and
// accounts, a subfamily the products hold refused, a changed sales account
// carried into the price lists, and the rows each deletion check finds.
#include <gtest/gtest.h>

#include "platform/testing/db_fixture.h"
#include "products/families/tests/famipa_test.h"
#include "products/families/family_transaction.h"

namespace nax::products::families {
namespace {

using namespace famipa;

class FamipaDemo : public testing::FamipaTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    loadDemo(20, Date::ymd(2024, 5, 20));
    messages().clear();
  }
  int rowsWith(const Decimal& account) {
    auto& q = db().stmt("t:rows", "SELECT COUNT(*) FROM PRODPR P JOIN PRODUC R ON R.Cod_prod = P.Cod_prod "
                                  "WHERE R.Cod_famili = 10 AND R.SFamCod = 1 AND P.Lista_impu = ?");
    const int n = q.exec(account) == db::kOk ? q.num(0) : -1;
    q.close();
    return n;
  }
  std::vector<std::string> exclaims() { return messages().texts("exclaim"); }
};

TEST_P(FamipaDemo, ANewcomersRoadThroughAlmacen) {
  const Decimal before("4111.010"), after("4111.020");
  const int carrying = rowsWith(before);
  ASSERT_GT(carrying, 0);
  auto f = open(10);
  EXPECT_EQ(f->family().Des_famili, "ALMACEN");
  EXPECT_EQ(f->family().FamiPct, Decimal("1.50"));
  // A new subfamily, bought and sold.
  ASSERT_EQ(typeCode(*f, 7), MoveResult::Moved);
  Subfamily& s = f->subfamily();
  s.SFamDesc = "CONSERVAS";
  s.Cod_medida = 1;
  s.ProdIva = 3;
  s.EmpaCod = 1;
  s.ComActua = s.VenActua = "S";
  s.Com_imputa = Decimal("1141.001");
  s.Ven_Imputa = Decimal("4111.010");
  s.Cst_Imputa = Decimal("5111.001");
  for (const char* c : {kDescription, kUnit, kVat, kPackaging, "ComActua", "VenActua", kPurchases, kSales, kCost})
    f->changed(c);
  ASSERT_EQ(f->confirm(), MoveResult::Moved) << ::testing::PrintToString(exclaims());
  // 10/1 is held by its products.
  ASSERT_EQ(typeCode(*f, 1), MoveResult::Moved);
  f->remove();
  EXPECT_EQ(exclaims(), std::vector<std::string>{"Eliminación no válida, hay información en  Producto "});
  // Its sales account changes, and its price-list rows are offered it.
  f->subfamily().Ven_Imputa = after;
  f->changed(kSales);
  messages().queueChoice(Messages::Choice::Yes);
  ASSERT_EQ(f->confirm(), MoveResult::Moved) << ::testing::PrintToString(exclaims());
  EXPECT_EQ(messages().texts("ask").back(), "Modifica Imputación en Listas de Precios");
  EXPECT_EQ(rowsWith(before), 0);
  EXPECT_GE(rowsWith(after), carrying);
  f->close();
}

TEST_P(FamipaDemo, EveryDeletionCheckHasItsRows) {
  struct Case {
    int family, subfamily;  // -1: the family
    const char* word;       // nullptr: deleted
  } cases[] = {{65, -1, " Maestro "},   {30, -1, " Presupuesto ded Compras "},
               {40, -1, " SubFamilia "}, {95, -1, nullptr},
               {40, 3, " Imputación en Sector/Subfam "}, {40, 4, " Segmentos "},
               {40, 5, " Subfamilia en Política "},      {40, 2, nullptr}};
  for (const Case& c : cases) {
    messages().clear();
    messages().queueAnswer(true);
    auto f = open(c.family);
    if (c.subfamily >= 0) {
      ASSERT_EQ(typeCode(*f, c.subfamily), MoveResult::Moved) << c.family << "/" << c.subfamily;
    }
    f->remove();
    if (c.word)
      EXPECT_EQ(exclaims(), std::vector<std::string>{std::string("Eliminación no válida, hay información en ") + c.word});
    else
      EXPECT_TRUE(exclaims().empty()) << ::testing::PrintToString(exclaims());
    f->close();
  }
  // 60/2 was stored with Ubicación "N": told once, and shown blank.
  messages().clear();
  auto f = open(60);
  ASSERT_EQ(typeCode(*f, 2), MoveResult::Moved);
  EXPECT_EQ(exclaims(), std::vector<std::string>{"Seriado fuera de rango"});
  EXPECT_EQ(f->subfamily().PiezActua, "");
  f->close();
}

NAX_DB_TEST_SUITE(FamipaDemo);

}  // namespace
}  // namespace nax::products::families
