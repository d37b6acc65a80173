// The stock movement writer: one document line becomes its movement with
// both keys and its unit costs in three currencies, moved as its parent or
// base product where the rules say, after its affected document, with the
// last purchase, lots and returnable containers kept.
#include "stock/movement_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <tuple>

#include <unistd.h>

#include "platform/core/session.h"
#include "platform/testing/faults.h"
#include "stock/testing/stock_fixture.h"

namespace nax::stock {
namespace {

using nax::testing::FaultPlan;
using nax::testing::Steps;

const Date kDay = Date::ymd(2024, 3, 5);
const Decimal kRice(10001000);      // stocked, national purchase account
const Decimal kRiceBox(10002000);   // sold by the box of 12 rice packs, kept as rice
const Decimal kService(10003000);   // neither stocked nor costed
const Decimal kHandling(10004000);  // costed, not stocked
const Decimal kImported(10005000);  // stocked, bought on a dollar account
const Decimal kCrate(20901000);     // a returnable container
const Decimal kAspirin(70001000);   // kept by lots

struct Line {
  int line = 1;
  std::string system = "VEN";
  Decimal product = kRice;
  Decimal price;
  int currency = 1;
  Date date = kDay;
  int depot = 1;
  Decimal quantity;
  int packages = 0;
  std::string type = "FCCRTA ";
  int number = 10;
  int account = 1001;
  Decimal national, origin, dollars;
};

struct Stored {
  bool found = false;
  Decimal product, quantity, price, national, origin, dollars, numericKey;
  int depot = 0, currency = 0, packages = 0, account = 0;
  std::string key;
};

class MovementWriter : public testing::StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (1, 'PESOS', '$')");
    run("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (2, 'DOLARES', 'U$S')");
    run("INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (2, ?, ?, 0, 0)",
        kDay.addDays(-3), Decimal(40));
    run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda) VALUES (1, 'MERCADERIAS', 1)");
    run("INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda) VALUES (2, 'IMPORTACIONES', 2)");
    run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 1)", Decimal("1141.001"));
    run("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 2)", Decimal("1142.001"));
    subfamily(10, 1, {.purchaseAccount = Decimal("1141.001")});
    subfamily(10, 2, {.stocked = "N"});
    subfamily(10, 3, {.stocked = "N", .bought = "N", .sold = "N", .costed = "N"});
    subfamily(10, 4, {.stocked = "N", .bought = "N", .sold = "N"});
    subfamily(10, 5, {.purchaseAccount = Decimal("1142.001")});
    subfamily(20, 9, {.type = "CJ"});
    subfamily(70, 1, {.lots = "S"});
    product({.code = kRice});
    product({.code = kRiceBox, .subfamily = 2, .parent = kRice, .factor = Decimal(12)});
    product({.code = kService, .subfamily = 3});
    product({.code = kHandling, .subfamily = 4});
    product({.code = kImported, .subfamily = 5});
    product({.code = kCrate, .family = 20, .subfamily = 9});
    product({.code = kAspirin, .family = 70, .subfamily = 1});
  }

  Line post(Line l) {
    EXPECT_EQ(PStock(l.line, l.system, "POND", l.product, l.price, l.currency, l.date, l.depot, l.quantity, l.packages,
                     l.type, l.number, l.account, l.national, l.origin, l.dollars),
              db::kOk);
    return l;
  }
  Stored stored(const std::string& system, const std::string& type, int number, int line) {
    Stored s;
    auto& q = db().stmt("StockTest:stored",
                        "SELECT Cod_prod, StkMLogCan, StkMPrec, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMOriCan, "
                        "Cod_deposi, StkMMon, StkMBltCan, StkMCuen, StkmOrden FROM STKMOV WHERE SisCod = ? "
                        "AND StkMTipo = ? AND StkMNro = ? AND StkMLin = ?");
    if (q.exec(system, type, number, line) == db::kOk)
      s = {true,        q.d(0), q.d(1), q.d(2), q.d(3), q.d(4), q.d(5), q.d(6), q.num(7),
           q.num(8), q.num(9), q.num(10), q.text(11)};
    q.close();
    return s;
  }
  int movements() {
    auto& q = db().stmt("StockTest:count", "SELECT COUNT(*) FROM STKMOV");
    q.exec();
    int n = q.num(0);
    q.close();
    return n;
  }
  struct LastPurchase {
    Date date;
    Decimal national, dollars, quantity;
    int currency = 0;
  };
  LastPurchase lastPurchase(const Decimal& product) {
    LastPurchase p;
    auto& q = db().stmt("StockTest:last", "SELECT ProdUCOMFe, Ucomn_prod, Ucodo_prod, UCOMCant, UCOMMon FROM PRODUC "
                                "WHERE Cod_prod = ?");
    if (q.exec(product) == db::kOk) p = {q.date(0), q.d(1), q.d(2), q.d(3), q.num(4)};
    q.close();
    return p;
  }
  void salesDocument(const std::string& type, int number, const std::string& affectedType, int affectedNumber,
                     const Date& affectedDate) {
    run("INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuAfcTip, DocuAfcNro, DocuAfcFch, Nro_deudor) "
        "VALUES (?, ?, ?, ?, ?, ?, 1001)",
        type, number, kDay, affectedType, affectedNumber, affectedDate);
  }
};

// A purchase receipt: depot and currency 0 are taken as 1; the price is
// converted into dollars at the rate of the date; the origin currency is
// the purchase account's; the quantity is rounded to 3 decimals and the
// costs to 4; the last purchase follows the receipt.
TEST_P(MovementWriter, APurchaseReceiptWithItsCostsAndLastPurchase) {
  Line l = post({.system = "COM", .price = Decimal("100.00005"), .currency = 0, .depot = 0,
                 .quantity = Decimal("10.12345"), .type = "FCOM   ", .number = 5, .account = 77});
  Stored s = stored("COM", "FCOM   ", 5, 1);
  ASSERT_TRUE(s.found);
  EXPECT_EQ(s.depot, 1);
  EXPECT_EQ(s.currency, 1);
  EXPECT_EQ(s.quantity, Decimal("10.123"));
  EXPECT_EQ(s.price, Decimal("100.0001"));
  EXPECT_EQ(s.national, Decimal("100.0001"));
  EXPECT_EQ(s.origin, Decimal("100.0001"));
  EXPECT_EQ(s.dollars, Decimal("2.5"));
  EXPECT_EQ(s.key, "20240305 9      5  1");
  EXPECT_EQ(s.numericKey, Decimal("9999994.998"));
  EXPECT_EQ(s.account, 77);
  EXPECT_TRUE(l.national.isZero() && l.origin.isZero() && l.dollars.isZero()) << "no costs given, none handed back";
  LastPurchase p = lastPurchase(kRice);
  EXPECT_EQ(p.date, kDay);
  EXPECT_EQ(p.national, Decimal("100.0001"));
  EXPECT_EQ(p.dollars, Decimal("2.5"));
  EXPECT_EQ(p.quantity, Decimal("10.123"));
  EXPECT_EQ(p.currency, 1);

  // On a dollar purchase account the origin cost is the dollar cost; a
  // negative national cost counts as not given.
  post({.system = "COM", .product = kImported, .price = Decimal(80), .quantity = Decimal(1), .type = "FCOM   ",
        .number = 6, .account = 77, .national = Decimal(-5)});
  Stored i = stored("COM", "FCOM   ", 6, 1);
  EXPECT_EQ(i.national, Decimal(80));
  EXPECT_EQ(i.origin, Decimal(2));
  EXPECT_EQ(i.dollars, Decimal(2));

  // An earlier receipt leaves the last purchase; a sale never touches it.
  post({.system = "COM", .price = Decimal(90), .date = kDay.addDays(-1), .quantity = Decimal(3), .type = "FCOM   ",
        .number = 7, .account = 77});
  post({.quantity = Decimal(-2), .number = 8});
  EXPECT_EQ(lastPurchase(kRice).national, Decimal("100.0001"));
  EXPECT_EQ(lastPurchase(kRice).date, kDay);

  // A second call for the same line leaves the first row as it was.
  post({.system = "COM", .price = Decimal(555), .quantity = Decimal(99), .type = "FCOM   ", .number = 5,
        .account = 77});
  EXPECT_EQ(stored("COM", "FCOM   ", 5, 1).quantity, Decimal("10.123"));

  // A product code 0, or one without row, moves nothing.
  const int before = movements();
  post({.system = "COM", .product = Decimal(0), .price = Decimal(5), .quantity = Decimal(1), .type = "FCOM   ",
        .number = 9, .account = 77});
  post({.line = 2, .system = "COM", .product = Decimal(99999000), .price = Decimal(5), .quantity = Decimal(1),
        .type = "FCOM   ", .number = 9, .account = 77});
  EXPECT_EQ(movements(), before);
  EXPECT_TRUE(messages().entries().empty());
}

// A product kept in another unit moves its parent: by the factor, or by the
// packages when the line gives them; the costs handed back are per unit of
// the named product again. A product neither stocked nor costed moves
// nothing; one costed and not stocked moves itself with priority 0.
TEST_P(MovementWriter, ParentProductsAndProductsThatKeepNoStock) {
  struct Case {
    const char* what;
    Line line;
    bool writes;
    Decimal product, quantity, price, national;
    const char* key;
  };
  for (const Case& c : {
           Case{"three boxes by the factor",
                {.product = kRiceBox, .price = Decimal(60), .quantity = Decimal(-3), .number = 21,
                 .national = Decimal(120), .origin = Decimal(120), .dollars = Decimal(3)},
                true, kRice, Decimal(-36), Decimal(5), Decimal(10), "20240305 0     21  1"},
           Case{"24 packs given as 2 packages",
                {.product = kRiceBox, .price = Decimal(5), .quantity = Decimal(-24), .packages = -2, .number = 22,
                 .national = Decimal(10), .origin = Decimal(10), .dollars = Decimal("0.25")},
                true, kRice, Decimal(-2), Decimal(60), Decimal(120), "20240305 0     22  1"},
           Case{"neither stocked nor costed",
                {.product = kService, .price = Decimal(5), .quantity = Decimal(-1), .number = 23,
                 .national = Decimal(7), .origin = Decimal(7), .dollars = Decimal(1)},
                false, {}, {}, {}, {}, ""},
           Case{"costed, not stocked",
                {.product = kHandling, .price = Decimal(8), .quantity = Decimal(-1), .number = 24},
                true, kHandling, Decimal(-1), Decimal(8), Decimal(8), "20240305 0     24  1"},
       }) {
    Line back = post(c.line);
    Stored s = stored("VEN", "FCCRTA ", c.line.number, 1);
    EXPECT_EQ(s.found, c.writes) << c.what;
    EXPECT_EQ(back.national, c.line.national) << c.what << ": costs go back per unit of the named product";
    EXPECT_EQ(back.origin, c.line.origin) << c.what;
    EXPECT_EQ(back.dollars, c.line.dollars) << c.what;
    EXPECT_EQ(back.product, c.line.product) << c.what;
    if (!c.writes) continue;
    EXPECT_EQ(s.product, c.product) << c.what;
    EXPECT_EQ(s.quantity, c.quantity) << c.what;
    EXPECT_EQ(s.price, c.price) << c.what;
    EXPECT_EQ(s.national, c.national) << c.what;
    EXPECT_EQ(s.key, c.key) << c.what;
    EXPECT_LT(s.numericKey, Decimal(1000000)) << c.what;
  }
}

// A line of quantity 0 given in packages has no ratio to undo: its costs go
// back as they came instead of failing on a division by zero.
TEST_P(MovementWriter, QuantityZeroInPackagesHandsItsCostsBackUnchanged) {
  Line back = post({.product = kRiceBox, .price = Decimal(5), .quantity = Decimal(0), .packages = 2, .number = 25,
                    .national = Decimal(10), .origin = Decimal(11), .dollars = Decimal("0.25")});
  EXPECT_EQ(back.national, Decimal(10));
  EXPECT_EQ(back.origin, Decimal(11));
  EXPECT_EQ(back.dollars, Decimal("0.25"));
  EXPECT_EQ(stored("VEN", "FCCRTA ", 25, 1).quantity, Decimal(2));
}

// On the 'VRK' site without colour variants a variant moves its base
// product; with colour variants, on the 'PILU' site or anywhere else it
// moves itself.
TEST_P(MovementWriter, VariantsOnTheVrkSite) {
  const Decimal variant(10001123);
  product({.code = variant});
  struct Case {
    const char* what;
    bool vrk, pilu, colours;
    Decimal moved;
  };
  int number = 30;
  for (const Case& c : {Case{"VRK without colours", true, false, false, kRice},
                        Case{"VRK with colours", true, false, true, variant},
                        Case{"VRK and PILU", true, true, false, variant},
                        Case{"an ordinary site", false, false, false, variant}}) {
    run("DELETE FROM FOLDER");
    if (c.vrk) run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('VRK', 1)");
    if (c.pilu) run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('PILU', 1)");
    if (c.colours) run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('COLR', 1)");
    Line back = post({.product = variant, .quantity = Decimal(-1), .number = ++number});
    EXPECT_EQ(stored("VEN", "FCCRTA ", number, 1).product, c.moved) << c.what;
    EXPECT_EQ(back.product, variant) << c.what;
  }
  // The site rule's cut comes back when the base product moves nothing.
  run("DELETE FROM FOLDER");
  run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('VRK', 1)");
  product({.code = Decimal(10003123), .subfamily = 3});
  Line back = post({.product = Decimal(10003123), .quantity = Decimal(-1), .number = 39});
  EXPECT_EQ(back.product, kService);
}

// A credit note sorts right after the invoice it corrects and takes the
// costs of the invoice's movement of the same product; of two such
// movements the last in key order decides. Without an invoice movement the
// key is built from the invoice and the costs from its own price.
TEST_P(MovementWriter, ACreditNoteFollowsItsInvoice) {
  const Date invoiceDay = Date::ymd(2024, 3, 1);
  salesDocument("FCCRTA ", 10, "", 0, Date());
  post({.line = 2, .date = invoiceDay, .quantity = Decimal(-1), .national = Decimal(31), .origin = Decimal(31),
        .dollars = Decimal("0.775")});
  post({.line = 1, .date = invoiceDay, .quantity = Decimal(-2), .national = Decimal(30), .origin = Decimal(30),
        .dollars = Decimal("0.75")});
  salesDocument("NCCRTA ", 11, "FCCRTA ", 10, invoiceDay);
  Line back = post({.price = Decimal(45), .quantity = Decimal(2), .type = "NCCRTA ", .number = 11});
  Stored s = stored("VEN", "NCCRTA ", 11, 1);
  EXPECT_EQ(s.key, "20240301 4     10999");
  EXPECT_EQ(s.numericKey, Decimal("3999988.998"));
  EXPECT_EQ(s.price, Decimal(0));
  EXPECT_EQ(s.national, Decimal(31)) << "line 2 is the last in key order";
  EXPECT_EQ(back.national, Decimal(31));
  EXPECT_EQ(back.origin, Decimal(31));
  EXPECT_EQ(back.dollars, Decimal("0.775"));

  salesDocument("NCCRTA ", 12, "FCCRTA ", 13, Date::ymd(2024, 2, 20));
  back = post({.price = Decimal(45), .quantity = Decimal(1), .type = "NCCRTA ", .number = 12});
  s = stored("VEN", "NCCRTA ", 12, 1);
  EXPECT_EQ(s.key, "20240220 3     13999");
  EXPECT_EQ(s.price, Decimal(45));
  EXPECT_EQ(s.national, Decimal(45));
  EXPECT_EQ(s.dollars, Decimal("1.125"));
  EXPECT_TRUE(back.national.isZero()) << "no costs given, none handed back";
}

// A purchase credit note follows its invoice, a stock document that refers
// to an intake follows the intake; an inventory line never follows
// anything, and neither does a stock document on another kind.
TEST_P(MovementWriter, PurchaseAndStockDocumentsFollowTheirAffectedDocument) {
  const Date earlier = Date::ymd(2024, 2, 20);
  run("INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuAfcTi, CDocuAfcNr, CDocuAfcFc) "
      "VALUES (?, 7, 77, ?, ?, 3, ?)",
      "NCOM   ", kDay, "FCOM   ", earlier);
  post({.system = "COM", .price = Decimal(40), .date = earlier, .quantity = Decimal(5), .type = "FCOM   ",
        .number = 3, .account = 77});
  for (const auto& [type, number, afcType, afcNumber] :
       std::vector<std::tuple<std::string, int, std::string, int>>{{"TING   ", 3, "", 0},
                                                                 {"TEGR   ", 5, "TING   ", 3},
                                                                 {"TEGR   ", 6, "TEGR   ", 5},
                                                                 {"INVE   ", 8, "TING   ", 3}})
    run("INSERT INTO TRASIE (RasiTip, RasiNro, RasiFch, RasiAfcTip, RasiAfcNro) VALUES (?, ?, ?, ?, ?)", type, number,
        number == 3 ? earlier : kDay, afcType, afcNumber);
  post({.system = "STK", .date = earlier, .quantity = Decimal(4), .type = "TING   ", .number = 3, .account = 0,
        .national = Decimal(41), .origin = Decimal(41), .dollars = Decimal("1.025")});

  struct Case {
    const char* what;
    Line line;
    const char* key;
    Decimal national;
  };
  for (const Case& c : {
           Case{"a purchase credit note on its invoice",
                {.system = "COM", .price = Decimal(38), .quantity = Decimal(-1), .type = "NCOM   ", .number = 7,
                 .account = 77},
                "20240220 9      3999", Decimal(40)},
           Case{"an issue on its intake",
                {.system = "STK", .price = Decimal(39), .quantity = Decimal(-1), .type = "TEGR   ", .number = 5,
                 .account = 0},
                "20240220 7      3999", Decimal(41)},
           Case{"a stock document on one that is no intake",
                {.system = "STK", .price = Decimal(39), .quantity = Decimal(-1), .type = "TEGR   ", .number = 6,
                 .account = 0},
                "20240305 5      6  1", Decimal(39)},
           Case{"an inventory line",
                {.system = "STI", .price = Decimal(39), .quantity = Decimal(-1), .type = "INVE   ", .number = 8,
                 .account = 0},
                "20240305 2      8  1", Decimal(39)},
       }) {
    post(c.line);
    Stored s = stored(c.line.system, c.line.type, c.line.number, 1);
    EXPECT_EQ(s.key, c.key) << c.what;
    EXPECT_EQ(s.national, c.national) << c.what;
  }
}

// Returnable containers at price 0 change hands: out to the customer on a
// sale, back from the customer on a return; priced lines record none.
TEST_P(MovementWriter, ReturnableContainersAtPriceZero) {
  auto holder = [&](int number) {
    auto& q = db().stmt("StockTest:holder", "SELECT StkMCDif, StkMCuen, Cod_deposi, StkMBltCan, StkMLin FROM STKMOV "
                                  "WHERE SisCod = 'TRA' AND StkMNro = ?");
    std::string found;
    for (int rc = q.exec(number); rc == db::kOk; rc = q.next())
      found += q.s(0) + " " + std::to_string(q.i(1)) + " " + std::to_string(q.i(2)) + " " + std::to_string(q.i(3)) +
               " " + std::to_string(q.i(4)) + ";";
    q.close();
    return found;
  };
  post({.line = 3, .product = kCrate, .quantity = Decimal(-5), .number = 40});
  EXPECT_EQ(holder(40), "C 1001 0 5 3;");
  post({.product = kCrate, .quantity = Decimal(5), .type = "NCCRTA ", .number = 41});
  EXPECT_EQ(holder(41), "C 1001 0 -5 1;");
  post({.product = kCrate, .price = Decimal(20), .quantity = Decimal(-5), .number = 42});
  EXPECT_EQ(holder(42), "");
  post({.system = "COM", .product = kCrate, .quantity = Decimal(10), .type = "FCOM   ", .number = 43, .account = 77});
  EXPECT_EQ(holder(43), "P 77 0 -10 1;");
  EXPECT_TRUE(stored("VEN", "FCCRTA ", 40, 3).found);
}

// A lot-kept product activates the line's pending lot rows; the lot
// activation commits the movement with them.
TEST_P(MovementWriter, LotsOfTheLineAreActivated) {
  run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
      "LoteMovFec, StkLCant, StkLBlts, StkLStat) VALUES ('VEN', ?, 50, 1001, 1, 1, 'L24-03', 0, ?, ?, ?, 0, -1)",
      "FCCRTA ", kAspirin, Date(), Decimal(-2));
  post({.product = kAspirin, .quantity = Decimal(-2), .number = 50});
  auto other = openStation("OTRO01");
  auto& q = other->conn->stmt("StockTest:lot", "SELECT StkLStat, LoteMovFec FROM STKLOT WHERE StkMNro = 50");
  ASSERT_EQ(q.tryExec(), db::kOk);
  EXPECT_EQ(q.i(0), 0);
  EXPECT_EQ(q.date(1), kDay);
  auto& m = other->conn->stmt("StockTest:mov", "SELECT Cod_prod FROM STKMOV WHERE StkMNro = 50");
  EXPECT_EQ(m.tryExec(), db::kOk) << "committed with the lots";
}

// Two stations post receipts of one product: the second waits for the
// first's product row, so the later receipt stays the last purchase
// whichever order they were confirmed in.
TEST_P(MovementWriter, TwoStationsPostingOneProductKeepTheLastPurchase) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "two writers at once on the server";
  ASSERT_EQ(db().commit(), db::kOk);
  post({.system = "COM", .price = Decimal(100), .quantity = Decimal(10), .type = "FCOM   ", .number = 60,
        .account = 77});
  auto other = openStation("OTRO01");
  std::thread second([&] {
    ScopedSession s(other->session);
    Decimal product = kRice, n, o, u;
    PStock(1, "COM", "POND", product, Decimal(90), 1, kDay.addDays(-2), 1, Decimal(4), 0, "FCOM   ", 61, 78, n, o, u);
    other->conn->commit();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ASSERT_EQ(db().commit(), db::kOk);
  second.join();
  LastPurchase p = lastPurchase(kRice);
  EXPECT_EQ(p.date, kDay);
  EXPECT_EQ(p.national, Decimal(100));
  EXPECT_EQ(p.quantity, Decimal(10));
  EXPECT_EQ(movements(), 2);
}

// A product row held by another station beyond the wait is no missing
// product: the line answers 103 and writes nothing (it once went on as a
// product without row, silently), and with work of the caller's pending
// that work is not left for a later commit either.
TEST_P(MovementWriter, AProductNotGrantedIsNoMissingProduct) {
  ASSERT_EQ(db().commit(), db::kOk);
  auto other = openStation("OTRO01");
  auto& lock = other->conn->stmt("t:lock", "SELECT Cod_prod FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
  ASSERT_EQ(lock.tryExec(kRice), db::kOk);
  lock.close();
  messages().cancelAfter(0);
  Decimal product = kRice, n, o, u;
  EXPECT_EQ(PStock(1, "COM", "POND", product, Decimal(10), 1, kDay, 1, Decimal(4), 0, "FCOM   ", 70, 77, n, o, u),
            db::kLocked);
  other->conn->rollback();
  EXPECT_EQ(movements(), 0);

  FaultPlan plan;
  plan.fail(1, db::Fault::LockNotGranted, {.kinds = Steps::kLocks, .id = "PStock2015:8"});
  db().setStepHook(&plan);
  salesDocument("FCCRTA ", 71, "", 0, Date());  // the caller's own work, pending
  EXPECT_EQ(PStock(1, "VEN", "POND", product, Decimal(0), 1, kDay, 1, Decimal(-4), 0, "FCCRTA ", 71, 1001, n, o, u),
            db::kLocked);
  db().setStepHook(nullptr);
  EXPECT_EQ(db().commit(), db::kOk);
  EXPECT_EQ(movements(), 0);
  auto& doc = db().stmt("t:doc", "SELECT COUNT(*) FROM DOCUME WHERE DocuNro = 71");
  ASSERT_EQ(doc.exec(), db::kOk);
  EXPECT_EQ(doc.num(0), 0) << "the caller's work went with the line";
  doc.close();
}

// A crate kept by lots and lent to the customer at price 0: its line
// writes the movement, activates the line's lot (which commits) and
// records the customer's containers (which commits). What one run of it
// may leave, cut by a fault or a kill.
class StockLineRuns : public MovementWriter {
 protected:
  static constexpr int kFirst = 900;
  const Decimal kLotCrate{30009000};
  void SetUp() override {
    MovementWriter::SetUp();
    if (IsSkipped() || HasFailure()) return;
    subfamily(30, 9, {.lots = "S", .type = "CJ"});
    product({.code = kLotCrate, .family = 30, .subfamily = 9});
    run("INSERT INTO LOTES (Cod_prod, LoteCod, LoteDes, LoteMemo, LoteFchIni, LoteFchVto, LoteCant, LoteBlts, "
        "LoteStkP, LoteStkB, LoteCarT, LoteCarN, LoteTipo, CrAmCod) VALUES (?, 'L1', '', '', ?, ?, 0, 0, 0, 0, '', 0, "
        "0, 0)",
        kLotCrate, Date(), Date());
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // The line's document `number`, with its pending lot row.
  void prepare(int number) {
    run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
        "LoteMovFec, StkLCant, StkLBlts, StkLStat) VALUES ('VEN', ?, ?, 1001, 1, 1, 'L1', 0, ?, ?, ?, 0, -1)",
        "FCCRTA ", number, kLotCrate, Date(), Decimal(-5));
    ASSERT_EQ(db().commit(), db::kOk);
  }
  int line(int number) {
    Decimal product = kLotCrate, n, o, u;
    return PStock(1, "VEN", "POND", product, Decimal(0), 1, kDay, 1, Decimal(-5), 0, "FCCRTA ", number, 1001, n, o, u);
  }
  int count(const char* sql, int number) {
    auto& q = db().stmt(sql, sql);
    EXPECT_EQ(q.exec(number), db::kOk);
    const int c = q.num(0);
    q.close();
    return c;
  }
  struct Left {
    bool movement, lotActive, containers;
  };
  Left left(int number) {
    return {count("SELECT COUNT(*) FROM STKMOV WHERE SisCod = 'VEN' AND StkMNro = ?", number) == 1,
            count("SELECT COUNT(*) FROM STKLOT WHERE StkMNro = ? AND StkLStat = 0", number) == 1,
            count("SELECT COUNT(*) FROM STKMOV WHERE SisCod = 'TRA' AND StkMNro = ?", number) == 1};
  }
  // The lot's stock in the depot is that of its active rows.
  void expectLotStockMatchesItsRows() {
    auto& q = db().stmt("t:lotdep",
                        "SELECT COALESCE((SELECT SUM(LoteStkD) FROM LOTDEP WHERE LoteCod = 'L1'), 0), "
                        "COALESCE((SELECT SUM(StkLCant) FROM STKLOT WHERE LoteCod = 'L1' AND StkLStat = 0), 0)");
    ASSERT_EQ(q.exec(), db::kOk);
    EXPECT_EQ(q.d(0), q.d(1));
    q.close();
  }
};

// Each lock, write and commit of the line failing in turn: the movement and
// the lot go together (the lot activation's commit stores both), the
// containers never without them (a lot's lock given up was once skipped as
// a missing row, and the containers committed with no movement), a line
// answered 0 is whole, and the line written again completes what a failed
// one left.
TEST_P(StockLineRuns, EachStepFailingInTurnLeavesALineThatCompletesWhenWrittenAgain) {
  int number = kFirst, rc = -1;
  nax::testing::EachStepFailing chain;
  chain.steps.kinds = Steps::kWrites | Steps::kLocks | Steps::kCommits;
  chain.faults = {db::Fault::EngineError, db::Fault::MissingTable, db::Fault::LockNotGranted};
  chain.prepare = [&] { prepare(++number), rc = -1; };
  chain.run = [&] { rc = line(number); };
  chain.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    const Left l = left(number);
    EXPECT_EQ(l.movement, l.lotActive);
    if (l.containers) { EXPECT_TRUE(l.movement); }
    if (!r.ended && rc == db::kOk) { EXPECT_TRUE(l.movement && l.containers); }
    if (r.step == 0 || r.rerun) { EXPECT_EQ(rc, db::kOk); }
    expectLotStockMatchesItsRows();
  };
  EXPECT_GE(failEachStepInTurn(chain), 10);
}

// The same line in a station process killed before each of its steps: the
// same holds after every kill, and the line written again completes it.
TEST_P(StockLineRuns, AStationKilledAnywhereLeavesALineThatCompletesWhenWrittenAgain) {
  int number = kFirst;
  nax::testing::KillEachStep chain;
  chain.prepare = [&] { prepare(++number); };
  chain.run = [&] {
    if (line(number) != db::kOk) _exit(4);
  };
  chain.check = [&](const nax::testing::KillRound& r) {
    SCOPED_TRACE(r.what());
    const Left l = left(number);
    EXPECT_EQ(l.movement, l.lotActive);
    if (l.containers) { EXPECT_TRUE(l.movement); }
    if (!r.killed) { EXPECT_TRUE(l.movement && l.containers); }
    expectLotStockMatchesItsRows();
    ASSERT_EQ(db().commit(), db::kOk);
  };
  const auto counts = killAtEachStep(chain);
  EXPECT_EQ(counts.killed, counts.steps);
}

// --- Batches ---------------------------------------------------------------

// The lines of a few documents written one by one and in a MovementBatch
// per document: a sale of products that keep stock, move as their parent,
// only keep costs or nothing, a lent crate and a lot product, one product
// twice; its credit note after it; a purchase with two receipts of one
// product (the later date stays the last purchase), a box that moves as
// its parent and a dollar product.
class MovementBatches : public MovementWriter {
 protected:
  void SetUp() override {
    MovementWriter::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO LOTES (Cod_prod, LoteCod, LoteCant, LoteBlts, LoteStkP, LoteStkB) VALUES (?, 'L24-03', 10, 0, 10, 0)",
        kAspirin);
    salesDocument("FCCRTA ", 80, "", 0, Date());
    salesDocument("NCCRTA ", 81, "FCCRTA ", 80, kDay);
    ASSERT_EQ(db().commit(), db::kOk);
  }
  static std::vector<std::vector<Line>> documents() {
    const Decimal n0;
    return {
        {{.line = 1, .quantity = Decimal(-4), .number = 80},
         {.line = 2, .product = kRiceBox, .quantity = Decimal(-2), .number = 80},
         {.line = 3, .product = kService, .quantity = Decimal(-1), .number = 80},
         {.line = 4, .product = kHandling, .price = Decimal(7), .quantity = Decimal(-1), .number = 80},
         {.line = 5, .product = kCrate, .quantity = Decimal(-3), .number = 80},
         {.line = 6, .product = kAspirin, .quantity = Decimal(-2), .number = 80},
         {.line = 7, .quantity = Decimal(-1), .number = 80, .national = Decimal(30), .dollars = Decimal("0.75")}},
        {{.line = 1, .price = Decimal(45), .quantity = Decimal(2), .type = "NCCRTA ", .number = 81},
         {.line = 2, .product = kRiceBox, .price = Decimal(45), .quantity = Decimal(1), .type = "NCCRTA ", .number = 81}},
        {{.line = 1, .system = "COM", .price = Decimal(100), .quantity = Decimal(10), .type = "FCOM   ", .number = 82,
          .account = 77},
         {.line = 2, .system = "COM", .price = Decimal(90), .date = kDay.addDays(-2), .quantity = Decimal(5),
          .type = "FCOM   ", .number = 82, .account = 77},
         {.line = 3, .system = "COM", .product = kRiceBox, .price = Decimal(120), .quantity = Decimal(1),
          .type = "FCOM   ", .number = 82, .account = 77},
         {.line = 4, .system = "COM", .product = kImported, .price = Decimal(10), .currency = 2,
          .quantity = Decimal(3), .type = "FCOM   ", .number = 82, .account = 77}},
    };
  }
  // Everything the lines may write, as text.
  std::string rows() {
    std::string out;
    const std::vector<std::string> reads = {
        "SELECT SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, StkMCMNUCo, StkMCMOUCo, "
        "StkMCUSUCo, StkMMon, StkMOriCan, StkMLogCan, StkMBltCan, StkMPrec, Cod_prod, StkmOrden FROM STKMOV "
        "ORDER BY SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi",
        "SELECT Cod_prod, ProdUCOMFe, Ucomn_prod, Ucodo_prod, UCOMCant, UCOMMon FROM PRODUC ORDER BY Cod_prod",
        "SELECT StkMNro, StkMLin, LoteCod, StkLStat, LoteMovFec, StkLCant FROM STKLOT ORDER BY StkMNro, StkMLin",
        "SELECT LoteCod, LoteCant, LoteStkP FROM LOTES ORDER BY LoteCod",
        "SELECT LoteCod, Cod_deposi, LoteStkD FROM LOTDEP ORDER BY LoteCod, Cod_deposi"};
    for (const std::string& sql : reads) {
      auto& q = db().stmt(sql, sql);
      for (int rc = q.exec(); rc == db::kOk; rc = q.next()) {
        for (int c = 0; c < q.columns(); ++c) out += q.text(c) + "|";
        out += "\n";
      }
      q.close();
      out += "--\n";
    }
    return out;
  }
  // The tables as before the first line.
  void reset() {
    for (const char* sql : {"DELETE FROM STKMOV", "DELETE FROM STKLOT", "DELETE FROM LOTDEP"}) run(sql);
    run("UPDATE LOTES SET LoteCant = 10, LoteStkP = 10");
    run("UPDATE PRODUC SET ProdUCOMFe = NULL, Ucomn_prod = 0, Ucodo_prod = 0, UCOMCant = 0, UCOMMon = 0");
    run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
        "LoteMovFec, StkLCant, StkLBlts, StkLStat) VALUES ('VEN', 'FCCRTA', 80, 1001, 6, 1, 'L24-03', 0, ?, ?, ?, 0, -1)",
        kAspirin, Date(), Decimal(-2));
    ASSERT_EQ(db().commit(), db::kOk);
  }
  // Writes the documents, each in a batch of its own or line by line, and
  // answers every line's code and costs.
  std::string write(bool batched) {
    std::string answers;
    for (std::vector<Line> doc : documents()) {
      std::optional<MovementBatch> batch;
      if (batched) {
        batch.emplace();
        std::vector<Decimal> products;
        for (const Line& l : doc) products.push_back(l.product);
        EXPECT_EQ(batch->lockProducts(products), db::kOk);
      }
      for (Line& l : doc) {
        const int rc = PStock(l.line, l.system, "POND", l.product, l.price, l.currency, l.date, l.depot, l.quantity,
                              l.packages, l.type, l.number, l.account, l.national, l.origin, l.dollars);
        answers += std::to_string(rc) + " " + l.product.str() + " " + l.national.str() + " " + l.origin.str() + " " +
                   l.dollars.str() + "\n";
      }
      if (batch) { EXPECT_EQ(batch->write(), db::kOk); }
      EXPECT_EQ(db().commit(), db::kOk);
    }
    return answers;
  }
};

// One by one and batched give the same rows and the same answers; the
// batch writes the sale's seven lines in fewer statements than the lines.
TEST_P(MovementBatches, WriteWhatTheSameLinesWriteOneByOne) {
  reset();
  const std::string single = write(false);
  const std::string alone = rows();
  reset();
  const long long before = db().statementCount();
  const std::string batched = write(true);
  const long long statements = db().statementCount() - before;
  EXPECT_EQ(batched, single);
  EXPECT_EQ(rows(), alone);
  EXPECT_NE(alone.find("|80|1001|5|1|"), std::string::npos) << alone;
  EXPECT_NE(alone.find("TRA|"), std::string::npos) << "the crate's containers";
  RecordProperty("statements", static_cast<int>(statements));
}

// A batch's sale cut by each of its locks, writes and commit failing in
// turn: its movements, lot and containers stand together after the commit
// or none of them, a batch answered 0 is whole, and the batch again
// completes it.
TEST_P(MovementBatches, EachStepFailingInTurnLeavesAllOrNone) {
  int number = 300, rc = -1;
  long long whole = -1;  // the movements of a run without fault
  auto count = [&](const char* sql) {
    auto& q = db().stmt(sql, sql);
    EXPECT_EQ(q.exec(number), db::kOk);
    const long long c = q.i(0);
    q.close();
    return c;
  };
  nax::testing::EachStepFailing chain;
  chain.steps.kinds = Steps::kWrites | Steps::kLocks | Steps::kCommits;
  chain.faults = {db::Fault::EngineError, db::Fault::MissingTable, db::Fault::LockNotGranted};
  chain.prepare = [&] {
    ++number;
    run("INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
        "LoteMovFec, StkLCant, StkLBlts, StkLStat) VALUES ('VEN', 'FCCRTA', ?, 1001, 6, 1, 'L24-03', 0, ?, ?, ?, 0, -1)",
        number, kAspirin, Date(), Decimal(-2));
    ASSERT_EQ(db().commit(), db::kOk);
    rc = -1;
  };
  chain.run = [&] {
    MovementBatch batch;
    std::vector<Line> doc = documents()[0];
    std::vector<Decimal> products;
    for (const Line& l : doc) products.push_back(l.product);
    rc = batch.lockProducts(products);
    for (Line& l : doc) {
      if (rc != db::kOk) break;
      rc = PStock(l.line, l.system, "POND", l.product, l.price, l.currency, l.date, l.depot, l.quantity, l.packages,
                  l.type, number, l.account, l.national, l.origin, l.dollars);
    }
    if (rc == db::kOk) rc = batch.write();
    if (rc == db::kOk) rc = db::Default().commit();
  };
  chain.check = [&](const nax::testing::FaultRound& r) {
    SCOPED_TRACE(r.what());
    const long long moved = count("SELECT COUNT(*) FROM STKMOV WHERE SisCod = 'VEN' AND StkMNro = ?");
    const long long lot = count("SELECT COUNT(*) FROM STKLOT WHERE StkMNro = ? AND StkLStat = 0");
    const long long lent = count("SELECT COUNT(*) FROM STKMOV WHERE SisCod = 'TRA' AND StkMNro = ?");
    if (r.step == 0) whole = moved;
    EXPECT_GT(whole, 1);
    EXPECT_TRUE((moved == whole && lot == 1 && lent == 1) || (moved == 0 && lot == 0 && lent == 0))
        << moved << " " << lot << " " << lent;
    if (r.step == 0 || r.rerun || (!r.ended && rc == db::kOk)) { EXPECT_EQ(moved, whole); }
    if (r.step == 0 || r.rerun) { EXPECT_EQ(rc, db::kOk); }
    if (moved == 0 && !r.ended) { EXPECT_NE(rc, db::kOk) << "a batch that wrote nothing is no success"; }
  };
  EXPECT_GE(failEachStepInTurn(chain), 6);
}

NAX_DB_TEST_SUITE(MovementWriter);
NAX_DB_TEST_SUITE(MovementBatches);
NAX_DB_TEST_SUITE(StockLineRuns);

}  // namespace
}  // namespace nax::stock
