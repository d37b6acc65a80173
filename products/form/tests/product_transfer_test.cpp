// The product transfer to the external system: a variant is told with its
// base product's data, stock and costs and its own scale code; the
// supplier falls back on the cost lists.
#include "products/form/product_transfer.h"

#include <string>

#include "stock/testing/stock_fixture.h"

namespace nax::products::form {
namespace {

// Queues transfers with PIntPro9aCobol and checks the two fixed-width texts stored in COBOL,
// cutting them at known offsets. SetUp gives the base product and its variant different families,
// suppliers and scale codes, so each value sent tells whose row it came from. task() reads the
// queue and expects a single row, so a test calls it after one transfer. The clock is fixed
// because the second text ends in a time stamp.
const Decimal kBase("1234567000000");
const Decimal kVariant("1234567000005");
const Date kToday = Date::ymd(2024, 5, 20);

// Lists 100000 to 299999 give their last five digits, as 200077 gives 77. Outside that range the
// answer is 0, the same as for list 100000 itself.
TEST(CostListSupplier, TheListNumberCarriesTheSupplier) {
  struct Case {
    int list, supplier;
  } cases[] = {{99999, 0},  {100000, 0}, {100123, 123}, {199999, 99999}, {200000, 0},
               {200077, 77}, {299999, 99999}, {300000, 0}, {1, 0}};
  for (const auto& c : cases) EXPECT_EQ(costListSupplier(c.list), c.supplier) << c.list;
}

class ProductTransfer : public stock::testing::StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    // A skipped or failed base SetUp returns here normally, so the inserts must be held back by
    // hand.
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed(DateTime{kToday, 10, 30, 15});
    subfamily(7, 45);
    run("UPDATE SUBFAM SET SFamDesc = 'Lácteos', ProdIva = 2 WHERE Cod_famili = 7 AND SFamCod = 45");
    // Supplier 0 is what sends the search to the cost lists.
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, DSTK_PROVE, DSTK_CANT_) "
        "VALUES (?, 'Leche entera 1 L', 7, 45, 0, 3)",
        kBase);
    // Family 9, subfamily 1 and supplier 555 must not turn up in the text sent, which takes these
    // from the base.
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, DSTK_PROVE) VALUES (?, 'Variante', 9, 1, 555)",
        kVariant);
    run("INSERT INTO BLZPRD (Cod_prod, BalaCod, BalaProd) VALUES (?, 1, 999)", kBase);
    run("INSERT INTO BLZPRD (Cod_prod, BalaCod, BalaProd) VALUES (?, 1, 321)", kVariant);
    // 50000 is a cost list below the suppliers' range, so 100123 is the first that qualifies and
    // gives supplier 123.
    for (const auto& [list, type] : {std::pair{50000, "C"}, std::pair{100123, "C"}, std::pair{200077, "V"}}) {
      run("INSERT INTO LISTA (Cod_lista, ListaTipo, Cod_moneda, CodListAso) VALUES (?, ?, 1, 0)", list, type);
      run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva) VALUES (?, ?, 1, 3)", list, kBase);
    }
    movement({.number = 1, .depot = 1, .date = Date::ymd(2024, 5, 2), .product = kBase,
              .quantity = Decimal("12.5"), .national = Decimal("45.678"), .dollars = Decimal(1)});
    movement({.system = "VEN", .type = "FCCRTA ", .number = 2, .depot = 2, .date = Date::ymd(2024, 5, 3),
              .product = kBase, .quantity = Decimal("-2.7")});
  }
  void TearDown() override {
    Clock::reset();
    StockTest::TearDown();
  }
  // CoboParm1 and CoboParm2 of the one task queued.
  std::pair<std::string, std::string> task() {
    auto& q = db().stmt("test:task", "SELECT CoboParm1, CoboParm2 FROM COBOL");
    std::pair<std::string, std::string> out;
    if (q.exec() == db::kOk) out = {q.s(0), q.s(1)};
    EXPECT_EQ(q.next(), db::kNoMoreRows);
    q.close();
    return out;
  }
};

TEST_P(ProductTransfer, AVariantSendsItsBaseWithItsOwnScaleCode) {
  Decimal code = kVariant;
  PIntPro9aCobol(code, "M", Decimal("123.45"), 0);
  EXPECT_EQ(code, kVariant) << "the caller keeps its code";
  const auto [first, second] = task();
  // The length is asserted first because substr throws when its offset lies past the end, as it
  // would on the empty text task() returns without a row.
  ASSERT_EQ(first.size(), 94u) << first;
  EXPECT_EQ(first.substr(0, 13), "1234567000000");
  // The name is put in capitals, and blanks and the unused width become @: 16 characters and 14 of
  // filling make 30.
  EXPECT_EQ(first.substr(13, 30), "LECHE@ENTERA@1@L@@@@@@@@@@@@@@");
  EXPECT_EQ(first.substr(43, 6), "000123") << "supplier of the first cost list 1xxxxx";
  EXPECT_EQ(first.substr(49, 6), "000045");
  // The accented letter becomes a single @, which keeps the field at 30 characters.
  EXPECT_EQ(first.substr(55, 30), "L@CTEOS@@@@@@@@@@@@@@@@@@@@@@@");
  EXPECT_EQ(first.substr(85, 9), "007N2NN03");
  ASSERT_EQ(second.size(), 100u) << second;
  EXPECT_EQ(second.substr(0, 14), "1234567000000N");
  EXPECT_EQ(second.substr(14, 15), "000000000012345") << "the cash price the caller gave";
  // Each quantity takes a sign and seven digits, and decimals are cut, not rounded: 12.5 gives 12
  // and -2.7 gives -2.
  EXPECT_EQ(second.substr(29, 24), "+0000012-0000002+0000000") << "stock -2.7 in depot 2";
  // The cost goes in hundredths, also cut: 45.678 becomes 4567, not 4568.
  EXPECT_EQ(second.substr(53, 15), "000000000004567") << "last purchase cost 45.678";
  EXPECT_EQ(second.substr(83, 4), "0321") << "the variant's own scale code";
  // Z is followed by the fixed clock as year, month, day, hour, minute and second, two digits
  // each.
  EXPECT_EQ(second.substr(87), "Z240520103015");
  EXPECT_EQ(messages().lastStatus(), "");
  EXPECT_TRUE(messages().saw("Preparando Paquete para Enviar a Cobol 1234567 000 000 Leche entera 1 L"));
}

TEST_P(ProductTransfer, TheSupplierOfTheProductWinsOverTheCostLists) {
  run("UPDATE PRODUC SET DSTK_PROVE = 42 WHERE Cod_prod = ?", kBase);
  Decimal code = kBase;
  PIntPro9aCobol(code, "M", 0, 0);
  EXPECT_EQ(task().first.substr(43, 6), "000042");
}

// List 100000 lies in the suppliers' range and names supplier 0: it is the
// first that qualifies, so the search ends there with no supplier, and the
// later list 100123 is never read.
TEST_P(ProductTransfer, TheFirstListInTheSuppliersRangeEndsTheSearchEvenWithSupplierZero) {
  run("INSERT INTO LISTA (Cod_lista, ListaTipo, Cod_moneda, CodListAso) VALUES (100000, 'C', 1, 0)");
  run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva) VALUES (100000, ?, 1, 3)", kBase);
  Decimal code = kBase;
  PIntPro9aCobol(code, "M", 0, 0);
  EXPECT_EQ(task().first.substr(43, 6), "000000");
}

TEST_P(ProductTransfer, NothingIsSentWithoutABaseRowOrWhenSwitchedOff) {
  // This product has a row of its own, but none exists for its base, and that alone stops the
  // transfer.
  Decimal lone("7770000001");
  run("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, 'SIN BASE')", lone);
  PIntPro9aCobol(lone, "M", 0, 0);
  EXPECT_EQ(lone, Decimal("7770000001"));
  Decimal code = kBase;
  PIntPro9aCobol(code, "P", 0, 0);
  PIntPro9aCobol(code, "M", 0, 1);
  PIntPro9aCobol(code, "M", 0);  // the switch of this build is off
  auto& q = db().stmt("test:none", "SELECT COUNT(*) FROM COBOL");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.num(0), 0);
  q.close();
  // The notice is absent too, so these calls end before the packet is announced.
  EXPECT_FALSE(messages().saw("Preparando"));
}

NAX_DB_TEST_SUITE(ProductTransfer);

}  // namespace
}  // namespace nax::products::form
