// The wholesale freeze, the new dated price and the price in force: a
// price falling inside a freeze moves to the day after it, a date holds one
// price, and PRODPR follows the newest price on or before today.
#include "prices/dated_prices.h"

#include <chrono>
#include <string>
#include <thread>

#include "platform/testing/db_fixture.h"
#include "platform/testing/faults.h"
#include "prices/wholesale_freeze.h"

namespace nax::prices {
namespace {

const Decimal kProduct(1000);
constexpr int kWholesale = 50;
Date d(int month, int day) { return Date::ymd(2024, month, day); }

class DatedPrices : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    run("INSERT INTO SUBFAM (Cod_famili, SFamCod, Ven_Imputa, ProdIva) VALUES (3, 7, ?, 2)", Decimal("41.101"));
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, ?, 3, 7)", kProduct, "ARROZ");
    run("INSERT INTO PREFCO (CPrefCod, CPrefListM) VALUES (0, ?)", kWholesale);
    Clock::setFixed(DateTime{d(3, 20), 10, 0, 0});
  }
  void TearDown() override {
    Clock::reset();
    DbTest::TearDown();
  }
  void vrk() { run("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)", "VRK", 1); }
  void dated(int list, const Date& on, const Decimal& price, const Date& freezeEnd = Date()) {
    run("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis, VigHFMai) VALUES (?, ?, ?, ?, ?)", list,
        kProduct, on, price, freezeEnd);
  }
  void entry(int list) {
    run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva, Precio_vig, VigFecha, Lista_impu) "
        "VALUES (?, ?, 1, 4, ?, ?, ?)",
        list, kProduct, Decimal(9), Date(), Decimal("1.5"));
  }
  // The list's dated prices as "dd/mm=price[|freeze end]" joined by blanks.
  std::string history(int list) {
    std::string out;
    auto& q = db().stmt("test:history",
                        "SELECT Fecha_prec, Precio_lis, VigHFMai FROM FECHAP WHERE Cod_lista = ? AND Cod_prod = ? "
                        "ORDER BY Fecha_prec");
    for (int rc = q.exec(list, kProduct); rc == db::kOk; rc = q.next()) {
      if (!out.empty()) out += " ";
      out += q.date(0).dmy().substr(0, 5) + "=" + q.d(1).str(2);
      if (!q.date(2).empty()) out += "|" + q.date(2).dmy().substr(0, 5);
    }
    q.close();
    return out;
  }
  struct Entry {
    Decimal units, account, inForce;
    int vat = -1;
    Date next;
  };
  Entry entryOf(int list) {
    Entry e;
    auto& q = db().stmt("test:entry",
                        "SELECT Upre_venta, Lista_impu, Pcod_iva, Precio_vig, VigFecha FROM PRODPR "
                        "WHERE Cod_lista = ? AND Cod_prod = ?");
    if (q.exec(list, kProduct) == db::kOk) e = {q.d(0), q.d(1), q.d(3), q.num(2), q.date(4)};
    q.close();
    return e;
  }
};

TEST_P(DatedPrices, TheWholesaleRowInForceDeclaresTheFreeze) {
  dated(kWholesale, d(3, 1), 10, d(3, 31));
  struct Case {
    Date on;
    const char* frozen;
  };
  for (const Case& c : {Case{d(3, 1), "S"}, Case{d(3, 31), "S"}, Case{d(2, 28), "N"}, Case{d(4, 1), "N"}}) {
    Date end = d(12, 31);
    std::string flag = "?";
    PPrecBloq(kProduct, c.on, end, flag);
    EXPECT_EQ(flag, c.frozen) << c.on;
    EXPECT_EQ(end, flag == "S" ? d(3, 31) : d(12, 31)) << "a free date leaves the caller's end as it was";
  }
  dated(kWholesale, d(3, 10), 11);
  dated(kWholesale, d(5, 10), 12, d(5, 1));  // its end lies before its own date
  for (const Case& c : {Case{d(3, 15), "N"}, Case{d(3, 5), "S"}, Case{d(5, 10), "N"}}) {
    Date end;
    std::string flag;
    PPrecBloq(kProduct, c.on, end, flag);
    EXPECT_EQ(flag, c.frozen) << c.on;
  }
  run("UPDATE PREFCO SET CPrefListM = 0");
  Date end;
  std::string flag;
  PPrecBloq(kProduct, d(3, 5), end, flag);
  EXPECT_EQ(flag, "N") << "a site without a wholesale list freezes nothing";
}

TEST_P(DatedPrices, TheFirstPriceCreatesTheEntryAndStandsInForce) {
  const Date from = d(3, 20);
  Pnewprc(1, kProduct, from, Decimal("12.5"));
  EXPECT_EQ(history(1), "20/03=12.50");
  auto& q = db().stmt("test:created",
                      "SELECT Upre_venta, Pcod_iva, PromAble, Precio_vig, VigPromo, PromoPct, CodCaPro, Cod_imesi, "
                      "Upre_imesi, PrecioMapa FROM PRODPR WHERE Cod_lista = 1 AND Cod_prod = ?");
  ASSERT_EQ(q.exec(kProduct), db::kOk);
  EXPECT_EQ(q.d(0), Decimal(1));
  EXPECT_EQ(q.num(1), 2) << "the subfamily's VAT code";
  EXPECT_EQ(q.s(2), "N");
  EXPECT_EQ(q.d(3), Decimal("12.5")) << "dated today: in force at once";
  for (int col = 4; col < 10; ++col) EXPECT_EQ(q.d(col), Decimal(0)) << col;
  q.close();
  EXPECT_EQ(entryOf(1).account, Decimal("41.101")) << "the default account of an unset row";

  Pnewprc(1, kProduct, from, Decimal(13));
  EXPECT_EQ(history(1), "20/03=13.00") << "one price per date";
  EXPECT_EQ(entryOf(1).inForce, Decimal(13));
  EXPECT_EQ(from, d(3, 20));
}

// The engine refusing a read, lock or write of a new price (105, 500) at
// each statement in turn: a subfamily refused wrote VAT code 0 and no
// sales account into the list's row, a freeze refused stored the price
// inside the freeze. The price and the row are stored as a clean run
// stores them or not at all: the new price by its own commit, the price in
// force and the defaults by theirs, never from a refused read; nothing is
// left held and the refusal is told once, after the rollback or commit.
TEST_P(DatedPrices, ARefusalStoresNothingFromWhatItLeftOut) {
  dated(kWholesale, d(3, 10), 10, d(3, 31));
  nax::testing::EachStepFailing chain = nax::testing::refusingEachStatement();
  chain.prepare = [&] {
    run("DELETE FROM FECHAP WHERE Cod_lista = 1");
    run("DELETE FROM PRODPR WHERE Cod_lista = 1");
    ASSERT_EQ(db().commit(), db::kOk);
  };
  chain.run = [&] {
    (void)Pnewprc(1, kProduct, d(3, 15), 20);
    EXPECT_FALSE(db::Default().inTransaction()) << "the new price left work pending";
  };
  chain.check = [&](const nax::testing::FaultRound& round) {
    SCOPED_TRACE(round.what());
    const std::string h = history(1);
    EXPECT_TRUE(h.empty() || h == "01/04=20.00") << h;
    const Entry e = entryOf(1);
    EXPECT_TRUE(e.vat == -1 || e.vat == 2) << "VAT code " << e.vat;
    if (round.step == 0) {
      EXPECT_EQ(h, "01/04=20.00");
      EXPECT_EQ(e.account, Decimal("41.101"));
      return;
    }
    EXPECT_EQ(nax::testing::refusalsTold(round), 1) << "the refusal told once";
  };
  failEachStepInTurn(chain);
}

TEST_P(DatedPrices, AProductWithoutSubfamilyGetsVatCodeZero) {
  run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (2000, ?, 9, 9)", "SIN SUBFAMILIA");
  Pnewprc(1, Decimal(2000), d(5, 1), 5);
  auto& q = db().stmt("test:vat", "SELECT Pcod_iva, Precio_vig FROM PRODPR WHERE Cod_lista = 1 AND Cod_prod = 2000");
  ASSERT_EQ(q.exec(), db::kOk);
  EXPECT_EQ(q.num(0), 0);
  EXPECT_EQ(q.d(1), Decimal(0)) << "a future price is not yet in force";
  q.close();
}

// A wholesale price of 10 March frozen until 31 March moves every new price
// dated inside the freeze, in any list, to 1 April.
TEST_P(DatedPrices, ANewPriceInsideTheFreezeMovesToTheDayAfter) {
  dated(kWholesale, d(3, 10), 10, d(3, 31));
  struct Case {
    Date asked;
    const char* storedOn;
  };
  for (const Case& c : {Case{d(3, 15), "01/04"}, Case{d(3, 31), "01/04"}, Case{d(3, 9), "09/03"},
                        Case{d(4, 1), "01/04"}, Case{d(2, 1), "01/02"}}) {
    run("DELETE FROM FECHAP WHERE Cod_lista = 1");
    Date asked = c.asked;
    Pnewprc(1, kProduct, asked, 20);
    EXPECT_EQ(history(1), std::string(c.storedOn) + "=20.00") << c.asked;
    EXPECT_EQ(asked, c.asked) << "the caller's date stays";
  }
  run("UPDATE PREFCO SET CPrefListM = 0");
  run("DELETE FROM FECHAP WHERE Cod_lista = 1");
  Pnewprc(1, kProduct, d(3, 15), 20);
  EXPECT_EQ(history(1), "15/03=20.00") << "no wholesale list, no move";
}

TEST_P(DatedPrices, ThePriceInForceAndTheNextScheduledDate) {
  entry(1);
  dated(1, d(1, 1), 10);
  dated(1, d(3, 1), 12);
  dated(1, d(5, 1), 15);
  Clock::setFixed(DateTime{d(3, 15), 9, 0, 0});
  PFixPriz(1, kProduct);
  EXPECT_EQ(entryOf(1).inForce, Decimal(12));
  EXPECT_EQ(entryOf(1).next, d(5, 1));
  Clock::setFixed(DateTime{d(5, 1), 9, 0, 0});
  PFixPriz(1, kProduct);
  EXPECT_EQ(entryOf(1).inForce, Decimal(15));
  EXPECT_EQ(entryOf(1).next, Date());
}

TEST_P(DatedPrices, OnlyFutureRowsWriteTheDefaultsAlone) {
  run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva, Precio_vig, VigFecha, Lista_impu) "
      "VALUES (1, ?, 0, 0, 7, ?, 0)",
      kProduct, d(1, 1));
  dated(1, d(6, 1), 15);
  PFixPriz(1, kProduct);
  const Entry e = entryOf(1);
  EXPECT_EQ(e.units, Decimal(1));
  EXPECT_EQ(e.account, Decimal("41.101"));
  EXPECT_EQ(e.vat, 2);
  EXPECT_EQ(e.inForce, Decimal(7)) << "unchanged";
  EXPECT_EQ(e.next, d(1, 1)) << "unchanged";

  entry(2);  // values above 0 are left alone
  dated(2, d(1, 1), 3);
  PFixPriz(2, kProduct);
  EXPECT_EQ(entryOf(2).vat, 4);
  EXPECT_EQ(entryOf(2).account, Decimal("1.5"));
}

// At the VRK site a price coming into force inside a wholesale freeze is
// stored again after it and not promoted; any other site promotes it.
TEST_P(DatedPrices, AtVrkAFrozenPriceInForceMovesPastTheFreeze) {
  struct Case {
    bool vrk, freeze;
    const char* history;
    const char* inForce;
  };
  for (const Case& c : {Case{true, true, "01/02=11.00 01/04=12.00", "9"},
                        Case{false, true, "01/02=11.00 15/03=12.00", "12"},
                        Case{true, false, "01/02=11.00 15/03=12.00", "12"}}) {
    run("DELETE FROM FECHAP");
    run("DELETE FROM PRODPR");
    run("DELETE FROM FOLDER");
    if (c.vrk) vrk();
    dated(kWholesale, d(3, 10), 10, c.freeze ? d(3, 31) : Date());
    entry(1);
    dated(1, d(2, 1), 11);
    dated(1, d(3, 15), 12);
    PFixPriz(1, kProduct);
    EXPECT_EQ(history(1), c.history) << c.vrk << c.freeze;
    EXPECT_EQ(entryOf(1).inForce, Decimal(c.inForce)) << c.vrk << c.freeze;
    EXPECT_EQ(entryOf(1).next, Date());
  }
}

TEST_P(DatedPrices, AMovedPriceReplacesThePriceOfTheDayAfter) {
  vrk();
  dated(kWholesale, d(3, 10), 10, d(3, 31));
  entry(1);
  dated(1, d(3, 15), 12);
  dated(1, d(4, 1), 14, d(4, 30));
  PFixPriz(1, kProduct);
  EXPECT_EQ(history(1), "01/04=12.00|30/04");
}

// The wholesale price that declares the freeze is promoted in its own list;
// moving it out of its own freeze would lose the freeze and overwrite the
// price stored for the day after.
TEST_P(DatedPrices, TheDeclaringWholesalePriceStandsInItsOwnFreeze) {
  vrk();
  entry(kWholesale);
  dated(kWholesale, d(3, 10), 10, d(3, 31));
  dated(kWholesale, d(4, 1), 14);
  PFixPriz(kWholesale, kProduct);
  EXPECT_EQ(history(kWholesale), "10/03=10.00|31/03 01/04=14.00");
  EXPECT_EQ(entryOf(kWholesale).inForce, Decimal(10));
  EXPECT_EQ(entryOf(kWholesale).next, d(4, 1));
}

TEST_P(DatedPrices, NoDatedPriceWritesNothing) {
  run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva, Precio_vig, Lista_impu) "
      "VALUES (1, ?, 0, 0, 7, 0)",
      kProduct);
  PFixPriz(1, kProduct);
  EXPECT_EQ(entryOf(1).units, Decimal(0));
}

// Two stations store a price for one list, product and date at once: one
// inserts, the other waits for it and updates, and the later write stands.
TEST_P(DatedPrices, TwoStationsStoringOneDateBothSucceed) {
  ASSERT_EQ(db().commit(), db::kOk);
  auto other = openStation("CAJA2");
  auto& ins = other->conn->stmt("test:other",
                                "INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis, VigHFMai) "
                                "VALUES (?, ?, ?, ?, ?)");
  ASSERT_EQ(ins.tryExec(1, kProduct, d(3, 20), Decimal(20), Date()), db::kOk);
  std::thread desk([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    other->conn->commit();
  });
  Pnewprc(1, kProduct, d(3, 20), 21);
  desk.join();
  EXPECT_EQ(history(1), "20/03=21.00");
  EXPECT_EQ(entryOf(1).inForce, Decimal(21));
}

// The price in force is written under the row lock of the list's row: a
// station holding it is waited for, and what it stored stays.
TEST_P(DatedPrices, ThePriceInForceWaitsForTheRowsLock) {
  entry(1);
  dated(1, d(3, 1), 12);
  ASSERT_EQ(db().commit(), db::kOk);
  auto other = openStation("CAJA2");
  auto& lock = other->conn->stmt("test:lock", "SELECT Upre_venta FROM PRODPR WHERE Cod_lista = 1 AND Cod_prod = ? "
                                              "FOR UPDATE");
  auto& units = other->conn->stmt("test:units", "UPDATE PRODPR SET Upre_venta = 12 WHERE Cod_lista = 1 AND Cod_prod = ?");
  ASSERT_EQ(lock.tryExec(kProduct), db::kOk);
  ASSERT_EQ(units.tryExec(kProduct), db::kOk);
  std::thread desk([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    other->conn->commit();
  });
  PFixPriz(1, kProduct);
  desk.join();
  EXPECT_EQ(entryOf(1).units, Decimal(12));
  EXPECT_EQ(entryOf(1).inForce, Decimal(12));
}

NAX_DB_TEST_SUITE(DatedPrices);

}  // namespace
}  // namespace nax::prices
