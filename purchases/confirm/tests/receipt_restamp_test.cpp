// The re-stamping of receipt costs from a changed purchase order: the new
// net unit cost C scales the recent receipts' movement costs by C over the
// old cost, older receipts are only audited, and every change is audited.
#include "purchases/confirm/receipt_restamp.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/db_fixture.h"

namespace nax::purchases::confirm {
namespace {

// Runs PRemachar on a real database and checks which stock movements change, by what factor, and
// what is audited. A test stores the order with its product, then the receipt record, then the
// movements, and calls restamp(), which keeps the returned list in rows for later checks. costs()
// and audit() read the outcome back. The builders share one order, supplier and product, so a test
// that loops over cases must empty the tables between them. Today is fixed by the clock, since the
// age of a receipt decides its treatment.
const Date kToday = Date::ymd(2024, 5, 20);
const Decimal kProduct(1000);
constexpr int kSupplier = 40, kOrder = 5;

// The member order matches the columns written by movement() and read by costs(), so {100, 100, 3}
// means national 100, origin 100, dollars 3.
struct Costs {
  Decimal national, origin, dollars;
};

class ReceiptRestamp : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // Ages count from kToday: 10 May is ten days back and 9 May eleven, whatever day the tests
    // run.
    Clock::setFixed(DateTime{kToday, 9, 0, 0});
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (2, ?)", "DOLARES");
    // The rate of 40 predates the order of 2 May, so it is in force for it: 110 national is 2.75
    // dollars, and 2.75 dollars is 110 national.
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz) VALUES (2, ?, 40)", Date::ymd(2024, 5, 1));
  }
  void TearDown() override {
    // Without the reset the fixed time would carry over into later tests of the same process.
    Clock::reset();
    DbTest::TearDown();
  }
  // Header and line discounts are 0, so the net unit cost C is simply the price. The product's
  // last purchase is set to 1 April, before the order's 2 May, so that the order may replace it.
  void order(int currency, const char* price, const char* quantity = "10", const char* labels = "N") {
    run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuMoned, CDocuDto1, CDocuDto2, CDocuVale, "
        "CDocuFchEm) VALUES (?, ?, ?, ?, 0, 0, ?, ?)",
        "ORDC", kOrder, kSupplier, currency, labels, Date::ymd(2024, 5, 2));
    run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CPrecio, CDocuCanti, CDocuDescL, "
        "CDocuBoniL, Cod_deposi) VALUES (?, ?, ?, 1, ?, ?, ?, 0, 0, 1)",
        "ORDC", kOrder, kSupplier, kProduct, Decimal(price), Decimal(quantity));
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdUCOMFe, Ucomn_prod, ProdMargen) VALUES (?, ?, ?, 1, 30)",
        kProduct, "ARROZ", Date::ymd(2024, 4, 1));
  }
  // The defaults REMI 100 are the document that movement() writes; another type or number would
  // leave the record without a matching movement.
  void record(const Date& on, const char* type = "REMI", int number = 100, const char* received = "10") {
    run("INSERT INTO CENTRELE (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CEntrFecha, CEntrAsoTi, CEntrAsoNr, "
        "CEntrAsoLi, CEntrRemit) VALUES (?, ?, ?, 1, ?, ?, ?, 1, ?)",
        "ORDC", kOrder, kSupplier, on, type, number, Decimal(received));
  }
  // Movements of a test differ by line, depot, quantity, price and costs; document, date and
  // product stay the same. The date is not the one the age test uses: the eleven-day case changes
  // only the record's date.
  void movement(int line, const char* price, const Costs& c, const char* quantity = "10", int depot = 1) {
    run("INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, "
        "StkMLogCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo) VALUES ('COM', ?, 100, ?, ?, ?, ?, ?, ?, "
        "?, 1, ?, ?, ?)",
        "REMI", kSupplier, line, depot, Date::ymd(2024, 5, 10), kProduct, Decimal(quantity), Decimal(price),
        c.national, c.origin, c.dollars);
  }
  Costs costs(int line = 1) {
    Costs c;
    auto& q = db().stmt("test:costs",
                        "SELECT StkMCMNUCo, StkMCMOUCo, StkMCUSUCo FROM STKMOV WHERE StkMTipo = ? AND StkMLin = ?");
    if (q.exec("REMI", line) == db::kOk) c = {q.d(0), q.d(1), q.d(2)};
    q.close();
    return c;
  }
  std::vector<std::string> audit() {
    std::vector<std::string> out;
    auto& q = db().stmt("test:audit", "SELECT AudiTexto FROM AUDITO ORDER BY AudiHora");
    for (int rc = q.exec(); rc == db::kOk; rc = q.next()) out.push_back(q.s(0));
    q.close();
    return out;
  }
  // The count starts at 0 here because PRemachar leaves it alone when the order is missing, as a
  // later test checks.
  int restamp() {
    nax::array list(1, 4);
    int count = 0;
    PRemachar("ORDC", kOrder, kSupplier, list, count);
    rows = list;
    return count;
  }
  nax::array rows;
};

TEST_P(ReceiptRestamp, ARecentReceiptIsRestampedAndAnOlderOneOnlyAudited) {
  struct Case {
    const char* what;
    Date recordOn;
    bool pilu;
    int count;
    const char* national;
    const char* prefix;
  };
  for (const Case& c : {Case{"ten days back", Date::ymd(2024, 5, 10), false, 1, "110", "REMACHA"},
                        Case{"eleven days back", Date::ymd(2024, 5, 9), false, 0, "100", "NO REMACHA"},
                        Case{"eleven days back at the PILU site", Date::ymd(2024, 5, 9), true, 1, "110", "REMACHA"}}) {
    SCOPED_TRACE(c.what);
    // The cases write the same keys, so the rows of the previous one must go first. FOLDER is
    // included because its rows decide the site.
    for (const char* t : {"CDOCUM", "CDOCUL", "CENTRELE", "STKMOV", "PRODUC", "AUDITO", "FOLDER"})
      run(std::string("DELETE FROM ") + t);
    if (c.pilu) run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)", "PILU", 1);
    order(1, "110");
    record(c.recordOn);
    // C is 110 against an old national cost of 100, a factor of 1.1, which takes the dollar cost
    // from 2.5 to 2.75.
    movement(1, "100", {100, 100, Decimal("2.5")});
    EXPECT_EQ(restamp(), c.count);
    EXPECT_EQ(costs().national, Decimal(c.national));
    const auto lines = audit();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 matches only at the start, so "NO REMACHA" cannot pass for "REMACHA".
    EXPECT_EQ(lines[0].rfind(std::string(c.prefix) + ": [", 0), 0u) << lines[0];
  }
  // The last run re-stamped all three costs by 1.1 and the product's last
  // purchase, dated before the order, follows it.
  EXPECT_EQ(costs().origin, Decimal(110));
  EXPECT_EQ(costs().dollars, Decimal("2.75"));
  auto& p = db().stmt("test:last", "SELECT ProdUCOMFe, Ucomn_prod, Ucodo_prod, UCOMCant, UCOMMon FROM PRODUC");
  ASSERT_EQ(p.exec(), db::kOk);
  // The product takes the order's date, 2 May, and not the receipt's or the movement's.
  EXPECT_EQ(p.date(0), Date::ymd(2024, 5, 2));
  EXPECT_EQ(p.d(1), Decimal(110));
  EXPECT_EQ(p.d(2), Decimal("2.75"));
  EXPECT_EQ(p.d(3), Decimal(10));
  EXPECT_EQ(p.num(4), 1);
  p.close();
  EXPECT_EQ(xget(rows, 1, 1), Value(kProduct));
  // The document type comes back padded with blanks to seven characters.
  EXPECT_EQ(xget(rows, 1, 2), Value("REMI   "));
  EXPECT_EQ(xget(rows, 1, 3), Value(100));
  EXPECT_EQ(xget(rows, 1, 4), Value(Decimal("1.1")));
}

TEST_P(ReceiptRestamp, TheAuditLineLaysOutItsFields) {
  // The product is grouped 7, 3 and 3 digits, with leading zeros blanked. Document and order
  // numbers are right-aligned in eight places and the factor has four decimals, which gives 77
  // characters for the longer prefix.
  EXPECT_EQ(restampAuditText(false, Decimal("1234567890123"), "REMI", 100, Decimal("1.1"), 5),
            "NO REMACHA: [1234567 890 123 ] REMI        100 Factor:   1.1000 ORDC        5");
  EXPECT_EQ(restampAuditText(false, Decimal("1234567890123"), "REMI", 100, Decimal("1.1"), 5).size(), 77u);
  EXPECT_EQ(restampAuditText(true, Decimal(1000), "NDRE", 12345678, Decimal(0), 99999999),
            "REMACHA: [          1 000 ] NDRE   12345678 Factor:   0.0000 ORDC 99999999");
}

// Which movements change and by what factor, in national, dollar and other
// currencies, with and without a cost on the movement.
TEST_P(ReceiptRestamp, TheFactorByCurrencyAndCost) {
  struct Case {
    const char* what;
    int currency;
    const char* orderPrice;
    const char* movementPrice;
    Costs before, after;
    int count;
  };
  // Scaling uses the old cost in the order's currency: 2.75 over 2.5 is 1.1, so national 100
  // becomes 110. Without a usable cost the values are set from C, with 40 converting between
  // dollars and national. In the last case 100 over 3 gives dollars 33.3333 but national exactly
  // 100, not 99.9999, so the factor is not cut to four decimals before multiplying.
  for (const Case& c : {
           Case{"the movement's price equals C", 1, "110", "110", {100, 100, 3}, {100, 100, 3}, 0},
           Case{"the national cost equals C", 1, "110", "100", {110, 110, 3}, {110, 110, 3}, 0},
           Case{"a dollar order scales by the dollar cost", 2, "2.75", "2.5", {100, 100, Decimal("2.5")},
                {110, 110, Decimal("2.75")}, 1},
           Case{"no national cost: set from C, the dollars at the rate", 1, "110", "100", {0, 0, 0},
                {110, 110, Decimal("2.75")}, 1},
           Case{"a dollar order without dollar cost: as one without cost", 2, "2.75", "2.5", {100, 100, 0},
                {110, Decimal("2.75"), Decimal("2.75")}, 1},
           Case{"a third currency with a national cost: nothing", 7, "3", "2", {100, 100, 3}, {100, 100, 3}, 0},
           Case{"a third currency without one: as dollars", 7, "2.75", "2", {0, 0, 0},
                {110, Decimal("2.75"), Decimal("2.75")}, 1},
           Case{"costs are kept with four decimals", 1, "100", "99", {3, 3, 1}, {100, 100, Decimal("33.3333")}, 1},
       }) {
    SCOPED_TRACE(c.what);
    for (const char* t : {"CDOCUM", "CDOCUL", "CENTRELE", "STKMOV", "PRODUC", "AUDITO"})
      run(std::string("DELETE FROM ") + t);
    order(c.currency, c.orderPrice);
    record(Date::ymd(2024, 5, 15));
    movement(1, c.movementPrice, c.before);
    EXPECT_EQ(restamp(), c.count);
    const Costs after = costs();
    EXPECT_EQ(after.national, c.after.national);
    EXPECT_EQ(after.origin, c.after.origin);
    EXPECT_EQ(after.dollars, c.after.dollars);
    // An unchanged movement leaves no audit line here, unlike a receipt that is too old, which is
    // audited with a count of 0.
    EXPECT_EQ(audit().size(), static_cast<size_t>(c.count));
  }
}

// Two movements of one receipt each get their row and audit line; at the
// VRK site the list price rises once and one label task is queued.
TEST_P(ReceiptRestamp, TwoMovementsOfOneReceiptRaiseAndLabelOnce) {
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)", "VRK", 1);
  // "S" goes into CDocuVale and asks for labels; the other tests keep "N".
  order(1, "110", "10", "S");
  record(Date::ymd(2024, 5, 15), "REMI", 100, "10");
  // The quantities 4 and 6 each fit within the 10 received; the 12 below does not, so that
  // movement keeps its cost.
  movement(1, "100", {100, 100, 3}, "4");
  movement(2, "100", {100, 100, 3}, "6");
  movement(3, "100", {100, 100, 3}, "6", 2);  // another depot: not found
  movement(4, "100", {100, 100, 3}, "12");    // more than received
  EXPECT_EQ(restamp(), 2);
  EXPECT_EQ(costs(1).national, Decimal(110));
  EXPECT_EQ(costs(2).national, Decimal(110));
  EXPECT_EQ(costs(4).national, Decimal(100));
  EXPECT_EQ(audit().size(), 2u);
  auto& price = db().stmt("test:raise", "SELECT COUNT(*), MAX(Precio_lis) FROM FECHAP WHERE Cod_lista = 1");
  ASSERT_EQ(price.exec(), db::kOk);
  // Two movements were re-stamped, yet the list price has one row: 110 plus 30 % is 143.
  EXPECT_EQ(price.num(0), 1);
  EXPECT_EQ(price.d(1), Decimal(143)) << "110 and the product's 30 %";
  price.close();
  auto& tasks = db().stmt("test:tasks", "SELECT COUNT(*) FROM COBOL");
  ASSERT_EQ(tasks.exec(), db::kOk);
  EXPECT_EQ(tasks.num(0), 1);
  tasks.close();
}

TEST_P(ReceiptRestamp, ALineOfQuantityZeroAndAMissingOrderChangeNothing) {
  order(1, "110", "0");
  record(Date::ymd(2024, 5, 15));
  movement(1, "100", {100, 100, 3});
  EXPECT_EQ(restamp(), 0);
  EXPECT_EQ(costs().national, Decimal(100));
  nax::array list(1, 4);
  // Starting from 3 tells "left untouched" apart from "set to 0", which is why PRemachar is called
  // directly instead of through restamp().
  int count = 3;
  PRemachar("ORDC", 999, kSupplier, list, count);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(audit().empty());
}

// Another station stores a newer last purchase of the product while the
// re-stamping runs: the re-stamping waits for its lock, sees the newer
// purchase and leaves it; the product never goes back to older figures.
TEST_P(ReceiptRestamp, ANewerLastPurchaseOfAnotherStationStands) {
  order(1, "110");
  record(Date::ymd(2024, 5, 15));
  movement(1, "100", {100, 100, 3});
  // The rows must be committed before the second station can see and lock them.
  ASSERT_EQ(db().commit(), db::kOk);
  auto other = openStation("CAJA2");
  auto& lock = other->conn->stmt("test:lock", "SELECT ProdUCOMFe FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
  auto& newer = other->conn->stmt("test:newer",
                                  "UPDATE PRODUC SET ProdUCOMFe = ?, Ucomn_prod = ? WHERE Cod_prod = ?");
  ASSERT_EQ(lock.tryExec(kProduct), db::kOk);
  // 18 May is later than the order's 2 May, so this purchase must win. It stays uncommitted,
  // holding the row lock, until the thread below commits.
  ASSERT_EQ(newer.tryExec(Date::ymd(2024, 5, 18), Decimal(120), kProduct), db::kOk);
  std::thread desk([&] {
    // The pause gives restamp() time to reach the locked product row before the newer purchase is
    // committed.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    other->conn->commit();
  });
  EXPECT_EQ(restamp(), 1);
  // Joined before any fatal assertion can leave the test, since destroying a running std::thread
  // ends the process, and the thread still uses other.
  desk.join();
  EXPECT_EQ(costs().national, Decimal(110)) << "the movement is re-stamped";
  auto& p = db().stmt("test:product", "SELECT ProdUCOMFe, Ucomn_prod FROM PRODUC WHERE Cod_prod = ?");
  ASSERT_EQ(p.exec(kProduct), db::kOk);
  EXPECT_EQ(p.date(0), Date::ymd(2024, 5, 18));
  EXPECT_EQ(p.d(1), Decimal(120));
  p.close();
}

NAX_DB_TEST_SUITE(ReceiptRestamp);

}  // namespace
}  // namespace nax::purchases::confirm
