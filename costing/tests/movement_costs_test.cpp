// Unit costs from the stored movements: a sales line's cost, the newest
// inflows that cover a quantity or the stock, and the history scan with
// its windows and caps or the replay the preferences ask for.
#include "costing/movement_costs.h"

#include <gtest/gtest.h>

#include "costing/tests/costing_fixture.h"
#include "platform/testing/faults.h"
#include "platform/testing/statement_tally.h"

namespace nax::costing {
namespace {

using testing::d;
const Decimal kOil(10003000), kParent(20000000), kFlour(10006000);

struct Costs {
  Decimal n, o, d;
};

class MovementCosts : public testing::CostingTest {
 protected:
  void line(const std::string& type, int number, int line, const Decimal& product, int depot, const Decimal& moved) {
    run("INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, Cod_deposi, LogCantida) VALUES (?, ?, ?, ?, ?, ?)",
        type, number, line, product, depot, moved);
  }
  void header(const std::string& type, int number, int account) {
    run("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor) VALUES (?, ?, ?)", type, number, account);
  }
  void sold(const std::string& type, int number, int line, int depot, const Decimal& product, const Decimal& qty,
            const Costs& c) {
    movement({.system = "VEN", .type = type, .number = number, .account = 1001, .line = line, .depot = depot,
              .date = d(2024, 2, 1), .product = product, .quantity = qty, .national = c.n, .dollars = c.d,
              .origin = c.o});
  }
  Costs cosY(const Decimal& product, const std::string& criterion, const Date& date,
             const std::string& skipSystem = "XXX", const Date& skipDate = Date()) {
    Costs c{Decimal(-99), Decimal(-99), Decimal(-99)};
    PGetCosY(product, criterion, date, c.n, c.o, c.d, skipSystem, skipDate);
    return c;
  }
  // A movement with its averages after it, of a sale on `date`.
  void saleWithAverage(const Decimal& product, const Date& date, int number, const Decimal& avg) {
    averaged({.system = "VEN", .type = "FCCRTA ", .number = number, .account = 1001, .date = date, .product = product,
              .quantity = Decimal(-1)},
             avg, avg * 2, avg / 4);
  }
  // `count` sales of one unit on `date`, each at a unit cost but, as the
  // sales stock writer leaves them, without an average after it.
  void salesWithoutAverage(const Decimal& product, const Date& date, int count) {
    for (int i = 0; i < count; ++i)
      movement({.system = "VEN", .type = "FCCRTA ", .number = ++salesNumber_, .account = 1001, .date = date,
                .product = product, .quantity = Decimal(-1), .national = Decimal(60), .dollars = Decimal("1.5"),
                .origin = Decimal(60)});
  }

 private:
  int salesNumber_ = 100000;
};

// The first line of the product that moved stock gives the movement; a
// movement under the parent is spread over the line's own quantity, with
// the line's sign.
TEST_P(MovementCosts, ASoldLineTakesItsMovementsCost) {
  const std::string fc = "FCCRTA ";
  for (int n : {10, 11, 12, 13}) header(fc, n, 1001);
  line(fc, 10, 1, kOil, 1, Decimal(0));
  line(fc, 10, 2, kOil, 1, Decimal(12));
  line(fc, 10, 3, kOil, 1, Decimal(6));
  sold(fc, 10, 2, 1, kParent, Decimal(-1), {Decimal(120), Decimal(24), Decimal(3)});
  sold(fc, 10, 3, 1, kOil, Decimal(-6), {Decimal(7), Decimal(7), Decimal(7)});
  line(fc, 11, 1, kOil, 1, Decimal(-12));
  sold(fc, 11, 1, 1, kParent, Decimal(-1), {Decimal(120), Decimal(24), Decimal(3)});
  line(fc, 12, 1, kOil, 1, Decimal(3));
  sold(fc, 12, 1, 1, kOil, Decimal(-3), {Decimal("7.5"), Decimal("7.1"), Decimal("0.2")});
  line(fc, 13, 1, kOil, 1, Decimal(3));
  sold(fc, 13, 1, 2, kOil, Decimal(-3), {Decimal(7), Decimal(7), Decimal(7)});  // another depot
  line(fc, 14, 1, kOil, 1, Decimal(3));                                           // no header
  struct Case {
    int number;
    Decimal product;
    const char *n, *o, *d;
  };
  for (const Case& c : {Case{10, kOil, "10", "2", "0.25"}, Case{11, kOil, "-10", "-2", "-0.25"},
                        Case{12, kOil, "7.5", "7.1", "0.2"}, Case{13, kOil, "0", "0", "0"},
                        Case{14, kOil, "0", "0", "0"}, Case{10, kFlour, "0", "0", "0"}}) {
    Costs got{Decimal(5), Decimal(5), Decimal(5)};
    PGetCost(fc, c.number, c.product, got.n, got.o, got.d);
    EXPECT_EQ(got.n, Decimal(c.n)) << c.number;
    EXPECT_EQ(got.o, Decimal(c.o)) << c.number;
    EXPECT_EQ(got.d, Decimal(c.d)) << c.number;
  }
}

// A quantity is taken from the newest inflows, purchases and intakes of
// any depot, passing over sales and transfers; what no inflow covers
// counts at 0; no quantity gives the last purchase.
TEST_P(MovementCosts, AQuantityIsCoveredByTheNewestInflows) {
  bought(kOil, d(2024, 3, 1), 1, Decimal(8), Decimal(6));
  movement({.system = "VEN", .type = "FCCRTA ", .number = 2, .date = d(2024, 3, 5), .product = kOil,
            .quantity = Decimal(-3), .national = Decimal(1)});
  movement({.system = "STK", .type = "TMOV   ", .number = 3, .depot = 2, .date = d(2024, 3, 6), .product = kOil,
            .quantity = Decimal(3), .national = Decimal(1)});
  movement({.system = "STK", .type = "TING   ", .number = 4, .depot = 3, .date = d(2024, 3, 10), .product = kOil,
            .quantity = Decimal(4), .national = Decimal(5), .dollars = Decimal(1), .origin = Decimal(5)});
  bought(kOil, d(2024, 3, 20), 5, Decimal(50), Decimal(99));  // after the date
  bought(kFlour, d(2024, 3, 1), 6, Decimal(4), Decimal(5));
  struct Case {
    Decimal product;
    const char* qty;
    const char* n;
  };
  for (const Case& c : {Case{kOil, "10", "5.6"}, Case{kOil, "3", "5"}, Case{kFlour, "10", "2"},
                        Case{kOil, "0", "5"}, Case{kOil, "-2", "5"}, Case{kParent, "4", "0"}}) {
    Costs got;
    PGetFifK(c.product, d(2024, 3, 15), Decimal(c.qty), got.n, got.o, got.d);
    EXPECT_EQ(got.n, Decimal(c.n)) << c.product << " " << c.qty;
  }
  Costs got;
  PGetFifK(kOil, d(2024, 3, 15), Decimal(10), got.n, got.o, got.d);
  EXPECT_EQ(got.d, Decimal(4));  // (4 x 1 + 6 x 6) / 10
  EXPECT_EQ(got.o, Decimal("5.6"));
}

// The stock on hand valued at the newest inflows that make it up; the part
// no inflow covers at 0; no stock gives the last purchase.
TEST_P(MovementCosts, TheStockIsValuedAtTheNewestInflows) {
  bought(kOil, d(2024, 2, 1), 1, Decimal(10), Decimal(12));
  bought(kOil, d(2024, 2, 10), 2, Decimal(5), Decimal(10));
  movement({.system = "VEN", .type = "FCCRTA ", .number = 3, .date = d(2024, 2, 12), .product = kOil,
            .quantity = Decimal(-7)});
  bought(kFlour, d(2024, 2, 1), 4, Decimal(6), Decimal(5));
  movement({.system = "STK", .type = "AJUSTE ", .number = 5, .date = d(2024, 2, 2), .product = kFlour,
            .quantity = Decimal(4), .national = Decimal(50)});
  bought(kParent, d(2024, 2, 1), 6, Decimal(2), Decimal(8));
  movement({.system = "VEN", .type = "FCCRTA ", .number = 7, .date = d(2024, 2, 2), .product = kParent,
            .quantity = Decimal(-2)});
  movement({.system = "STK", .type = "AJUSTE ", .number = 8, .date = d(2024, 2, 2), .product = Decimal(30001000),
            .quantity = Decimal(4), .national = Decimal(50)});
  struct Case {
    Decimal product;
    const char* n;
  };
  for (const Case& c : {Case{kOil, "10.75"}, Case{kFlour, "3"}, Case{kParent, "8"}, Case{Decimal(30001000), "0"}}) {
    Costs got;
    PGetCosFifo(c.product, d(2024, 2, 29), got.n, got.o, got.d);
    EXPECT_EQ(got.n, Decimal(c.n)) << c.product;
    EXPECT_EQ(got.n, cosY(c.product, "FIFO", d(2024, 2, 29)).n) << c.product;
  }
}

// The history scan, newest first: the average after the newest movement
// that has one, or the unit cost of the newest inflow at a cost; an
// intake before a purchase of the same day, the higher document first;
// under "URUT" an intake only from an import folder.
TEST_P(MovementCosts, TheHistoryGivesTheNewestCost) {
  const Decimal pond(1), zeros(2), ucom(3), sameDay(4), urut(5), purchases(6), old(7), skip(8);
  const Date date = d(2024, 3, 31);
  saleWithAverage(pond, d(2024, 3, 1), 101, Decimal(9));
  saleWithAverage(pond, d(2024, 3, 20), 102, Decimal("12.5"));
  saleWithAverage(pond, d(2024, 4, 1), 103, Decimal(99));  // after the date
  saleWithAverage(zeros, d(2024, 3, 1), 201, Decimal(4));
  saleWithAverage(zeros, d(2024, 3, 2), 202, Decimal(0));
  saleWithAverage(zeros, d(2024, 3, 31), 203, Decimal(0));
  bought(ucom, d(2024, 2, 1), 301, Decimal(5), Decimal(7));
  bought(ucom, d(2024, 3, 1), 302, Decimal(5), Decimal(0));
  movement({.system = "VEN", .type = "FCCRTA ", .number = 303, .date = d(2024, 3, 2), .product = ucom,
            .quantity = Decimal(-1), .national = Decimal(50)});
  bought(sameDay, d(2024, 3, 10), 401, Decimal(1), Decimal(6));
  movement({.system = "STK", .type = "TING   ", .number = 402, .date = d(2024, 3, 10), .product = sameDay,
            .quantity = Decimal(1), .national = Decimal(8)});
  bought(purchases, d(2024, 3, 10), 601, Decimal(1), Decimal(6));
  bought(purchases, d(2024, 3, 10), 602, Decimal(1), Decimal(11));
  bought(urut, d(2024, 3, 1), 501, Decimal(1), Decimal(3));
  movement({.system = "STK", .type = "TING   ", .number = 20, .date = d(2024, 3, 5), .product = urut,
            .quantity = Decimal(1), .national = Decimal(4)});
  movement({.system = "STK", .type = "TING   ", .number = 21, .date = d(2024, 3, 9), .product = urut,
            .quantity = Decimal(1), .national = Decimal(5)});
  run("INSERT INTO TRASIE (RasiTip, RasiNro, CarpTipo) VALUES (?, ?, ?)", "TING   ", 20, "CIMP");
  run("INSERT INTO TRASIE (RasiTip, RasiNro, CarpTipo) VALUES (?, ?, ?)", "TING   ", 21, "NAC ");
  bought(old, d(2023, 8, 31), 701, Decimal(1), Decimal("3.5"));  // seven months back: the third window
  bought(skip, d(2024, 3, 30), 801, Decimal(1), Decimal(8));
  bought(skip, d(2024, 3, 1), 802, Decimal(1), Decimal(2));
  struct Case {
    Decimal product;
    const char* criterion;
    const char *n, *o, *d;
  };
  for (const Case& c : {Case{pond, "POND", "12.5", "25", "3.125"}, Case{pond, "HIST", "12.5", "25", "3.125"},
                        Case{zeros, "POND", "4", "8", "1"}, Case{ucom, "UCOM", "7", "7", "7"},
                        Case{sameDay, "UCOM", "8", "0", "0"}, Case{purchases, "UCOM", "11", "11", "11"},
                        Case{urut, "UCOM", "5", "0", "0"}, Case{urut, "URUT", "4", "0", "0"},
                        Case{old, "UCOM", "3.5", "3.5", "3.5"}, Case{Decimal(99), "UCOM", "0", "0", "0"}}) {
    const Costs got = cosY(c.product, c.criterion, date);
    EXPECT_EQ(got.n, Decimal(c.n)) << c.product << " " << c.criterion;
    EXPECT_EQ(got.o, Decimal(c.o)) << c.product << " " << c.criterion;
    EXPECT_EQ(got.d, Decimal(c.d)) << c.product << " " << c.criterion;
  }
  // A movement of the system passed over on the date passed over gives nothing.
  EXPECT_EQ(cosY(skip, "UCOM", date, "COM", d(2024, 3, 30)).n, Decimal(2));
  EXPECT_EQ(cosY(skip, "UCOM", date, "VEN", d(2024, 3, 30)).n, Decimal(8));
}

// More than 150 rows without a cost in the first month close the search
// before the second window; fewer let it find the older average.
TEST_P(MovementCosts, TheRowCapsBoundTheHistory) {
  struct Case {
    int rows;
    const char* n;
  };
  for (const Case& c : {Case{200, "0"}, Case{100, "9"}}) {
    const Decimal product(100 + c.rows);
    const int base = c.rows * 10;
    saleWithAverage(product, d(2024, 1, 10), base, Decimal(9));  // the second window
    for (int i = 0; i < c.rows; ++i)
      saleWithAverage(product, d(2024, 3, 1).addDays(i % 28), base + i + 1, Decimal(0));
    EXPECT_EQ(cosY(product, "POND", d(2024, 3, 31)).n, Decimal(c.n)) << c.rows;
  }
}

// From the replay when the preferences ask for it: the average or the
// last purchase, the origin cost by the product's origin currency.
TEST_P(MovementCosts, ThePreferencesCanAskForTheReplay) {
  preferences("POND", "X");
  productOfOrigin(kOil, 1);
  productOfOrigin(kFlour, 2);
  int number = 0;
  for (const Decimal& p : {kOil, kFlour}) {
    movement({.number = ++number, .date = d(2024, 3, 1), .product = p, .quantity = Decimal(2), .national = Decimal(10),
              .dollars = Decimal(1)});
    movement({.number = ++number, .date = d(2024, 3, 2), .product = p, .quantity = Decimal(2), .national = Decimal(20),
              .dollars = Decimal(2)});
  }
  struct Case {
    Decimal product;
    const char* criterion;
    const char *n, *o, *d;
  };
  for (const Case& c : {Case{kOil, "POND", "15", "15", "1.5"}, Case{kOil, "UCOM", "20", "20", "2"},
                        Case{kFlour, "POND", "15", "1.5", "1.5"}, Case{kFlour, "URUT", "20", "2", "2"}}) {
    const Costs got = cosY(c.product, c.criterion, d(2024, 3, 31));
    EXPECT_EQ(got.n, Decimal(c.n)) << c.product << " " << c.criterion;
    EXPECT_EQ(got.o, Decimal(c.o)) << c.product << " " << c.criterion;
    EXPECT_EQ(got.d, Decimal(c.d)) << c.product << " " << c.criterion;
  }
}

// The windows of 31 March start on 29 February and on 30 September: a
// cost on those very days is found within the window they close, although
// enough rows without a cost come first to keep the next window shut.
TEST_P(MovementCosts, TheWindowsEndOnTheClampedDays) {
  struct Case {
    Decimal product;
    Date costed;
    Date firstEmpty;
    int empty;
  };
  for (const Case& c : {Case{Decimal(901), d(2024, 2, 29), d(2024, 3, 1), 200},
                        Case{Decimal(902), d(2023, 9, 30), d(2023, 10, 1), 310}}) {
    const int base = c.product.toInteger() * 1000;
    saleWithAverage(c.product, c.costed, base, Decimal(7));
    for (int i = 0; i < c.empty; ++i)
      saleWithAverage(c.product, c.firstEmpty.addDays(i % 28), base + i + 1, Decimal(0));
    EXPECT_EQ(cosY(c.product, "POND", d(2024, 3, 31)).n, Decimal(7)) << c.costed;
  }
}

// A document's products read their costs once: inside the reads each
// criterion gives what it gives alone, for a history longer than a page
// whose page ends inside a day, tied inflows, a product without movements
// or row, a skipped movement, and a date or product the reads were not
// opened with; the origin currency too.
TEST_P(MovementCosts, ReadOnceForADocumentCostsAsAlone) {
  productOfOrigin(kFlour, 2);
  const Decimal longer(31), tied(32), none(33), unknown(34), other(35);
  // Forty movements over ten days, the cost only on the oldest: the first
  // page ends inside a day and the walk goes on beyond it.
  saleWithAverage(longer, d(2024, 3, 1), 3100, Decimal(6));
  for (int i = 0; i < 40; ++i) saleWithAverage(longer, d(2024, 3, 10).addDays(i / 4), 3101 + i, Decimal(0));
  for (int i = 0; i < 3; ++i)
    movement({.system = "COM", .type = "FCCOM  ", .number = 3200, .account = 10 + i, .date = d(2024, 3, 15),
              .product = tied, .quantity = Decimal(1), .national = Decimal(20 + i)});
  bought(kFlour, d(2024, 3, 2), 3300, Decimal(2), Decimal(9));
  bought(kFlour, d(2024, 3, 20), 3301, Decimal(2), Decimal(4));
  bought(other, d(2024, 3, 3), 3500, Decimal(1), Decimal(5));
  const Date date = d(2024, 3, 31), earlier = d(2024, 3, 10);
  struct Case {
    Decimal product;
    const char* criterion;
    Date date;
    std::string skipSystem = "XXX";
    Date skipDate;
  };
  std::vector<Case> cases;
  for (const Decimal& p : {longer, tied, none, unknown, kFlour, other})
    for (const char* criterion : {"POND", "UCOM", "URUT"})
      for (const Date& at : {date, earlier}) cases.push_back({p, criterion, at});
  cases.push_back({kFlour, "UCOM", date, "COM", d(2024, 3, 20)});
  std::vector<Costs> alone;
  std::vector<int> currencies;
  for (const Case& c : cases) alone.push_back(cosY(c.product, c.criterion, c.date, c.skipSystem, c.skipDate));
  for (const Decimal& p : {longer, unknown, kFlour, other}) currencies.push_back(originCurrency(p));

  ProductCostReads reads({longer, tied, none, unknown, kFlour, longer}, date);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Costs got = cosY(c.product, c.criterion, c.date, c.skipSystem, c.skipDate);
    EXPECT_EQ(got.n, alone[i].n) << c.product << " " << c.criterion << " " << c.date;
    EXPECT_EQ(got.o, alone[i].o) << c.product << " " << c.criterion << " " << c.date;
    EXPECT_EQ(got.d, alone[i].d) << c.product << " " << c.criterion << " " << c.date;
  }
  int i = 0;
  for (const Decimal& p : {longer, unknown, kFlour, other}) EXPECT_EQ(originCurrency(p), currencies[i++]) << p;
  EXPECT_EQ(currencies[2], 2);

  // The newest pages of the named products in one read: the history of
  // each after it costs no read of its own.
  const long long before = db().statementCount();
  for (const Decimal& p : {tied, none, unknown, kFlour}) cosY(p, "POND", date);
  const long long inside = db().statementCount() - before;
  for (const Decimal& p : {tied, none, unknown, kFlour}) {
    const long long one = db().statementCount();
    cosY(p, "POND", d(2024, 3, 30));  // another date: read alone
    EXPECT_GT(db().statementCount() - one, inside / 4) << p;
  }
}

// Three hundred inflows of one unit on one day under one key (one line of
// one document, a depot each), each at its own cost: the walk takes each
// once (the pages were once re-run at growing offsets over an order that
// ties them, and the server handed 32 of them twice and 32 never).
TEST_P(MovementCosts, TiedInflowsAreEachTakenOnce) {
  for (int depot = 1; depot <= 300; ++depot)
    movement({.number = 7, .depot = depot, .date = d(2024, 3, 1), .product = kOil, .quantity = Decimal(1),
              .national = Decimal(depot), .dollars = Decimal(depot), .origin = Decimal(depot)});
  for (int i = 0; i < 20; ++i)  // sales between them take nothing
    movement({.system = "VEN", .type = "FCCRTA ", .number = 7, .depot = i + 1, .date = d(2024, 3, 1),
              .product = kOil, .quantity = Decimal(-1), .national = Decimal(999)});
  Costs got;
  PGetFifK(kOil, d(2024, 3, 31), Decimal(300), got.n, got.o, got.d);
  EXPECT_EQ(got.n, Decimal("150.5"));  // (1 + ... + 300) / 300
  PGetFifK(kOil, d(2024, 3, 31), Decimal(400), got.n, got.o, got.d);
  EXPECT_EQ(got.n, Decimal(45150) / Decimal(400)) << "nothing beyond the three hundred";
}

// Another station commits a newer movement while a walk is between its
// pages: what was walked is not walked again (it was once, one place
// further on), nor is anything skipped. The FIFO walk over forty inflows,
// and the history scan whose first window holds exactly its 150 rows
// without a cost (one counted twice closed the second window).
TEST_P(MovementCosts, AMovementCommittedBetweenPagesNeitherShiftsNorRepeatsTheWalk) {
  auto other = openStation("OTRO01");
  // A movement of another station, newer than any walked.
  auto newer = [&](const Decimal& product, int number, const Date& date, const Decimal& qty) {
    return [&, product, number, date, qty] {
      auto& ins = other->conn->stmt(
          "t:newer",
          "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, "
          "StkMLogCan, StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, "
          "StkMCUSPon, StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr, DCMV_COD_M, DMSK_ORDEN, DMSK_FEC_P) "
          "VALUES ('COM', 'FCOM   ', ?, 77, 1, 1, ?, ?, ?, 0, 0, 1, ?, ?, ?, ?, ?, ?, '', 0, '', 0, '', 0, 0, ?)");
      ASSERT_EQ(ins.tryExec(number, date, product, qty, Decimal(1000), Decimal(1000), Decimal(1000), Decimal(0),
                            Decimal(0), Decimal(0), Date()),
                db::kOk);
      ASSERT_EQ(other->conn->commit(), db::kOk);
    };
  };
  for (int day = 1; day <= 40; ++day) bought(kOil, d(2024, 1, 1).addDays(day), day, Decimal(1), Decimal(day));
  saleWithAverage(kFlour, d(2024, 1, 10), 500, Decimal(7));  // the second window
  for (int i = 0; i < 150; ++i) saleWithAverage(kFlour, d(2024, 3, 5).addDays(i % 20), 501 + i, Decimal(0));
  ASSERT_EQ(db().commit(), db::kOk);

  nax::testing::FaultPlan plan;
  plan.before(2, newer(kOil, 900, d(2024, 2, 20), Decimal(1)),
              {.kinds = nax::testing::Steps::kReads, .id = "PGetCosFifo:1"})
      .before(2, newer(kFlour, 901, d(2024, 3, 30), Decimal(-1)),
              {.kinds = nax::testing::Steps::kReads, .id = "PGetCosY:2"});
  db().setStepHook(&plan);
  Costs got;
  PGetFifK(kOil, d(2024, 2, 28), Decimal(40), got.n, got.o, got.d);
  const Costs history = cosY(kFlour, "POND", d(2024, 3, 31));
  db().setStepHook(nullptr);
  EXPECT_TRUE(plan.allFired()) << "both walks went past their first page";
  EXPECT_EQ(got.n, Decimal("20.5"));  // (1 + ... + 40) / 40
  EXPECT_EQ(history.n, Decimal(7));
}

// The cost date's own movements that can give no cost (the day's sales,
// however many) are counted, not walked: the answers at the caps and
// around them are those of a walk over every row, alone and inside a
// document's reads. Windows of 31 March: from 29 February, from 30
// September, then the rest; the counter closes the second window above
// 150, the third above 300, and the third stops above 450.
TEST_P(MovementCosts, TheCostDatesOwnSalesCountWithoutBeingWalked) {
  const Date date = d(2024, 3, 31);
  struct Case {
    const char* what;
    int today;        // sales without an average on the cost date
    int month;        // ... on 10 March (the first window)
    int halfYear;     // ... on 1 December (the second window)
    int older;        // ... on 1 June (the third window)
    Date costed;      // the one average (9), or none
    const char* pond;
  };
  const std::vector<Case> cases = {
      {"more than a page, the average this month", 100, 0, 0, 0, d(2024, 3, 1), "9"},
      {"the first window holds 150", 100, 50, 0, 0, d(2024, 1, 10), "9"},
      {"the first window holds 151", 100, 51, 0, 0, d(2024, 1, 10), "0"},
      {"all on the day, more than the cap", 151, 0, 0, 0, d(2024, 1, 10), "0"},
      {"the second window ends at 300", 100, 0, 200, 0, d(2023, 6, 10), "9"},
      {"the second window ends at 301", 100, 1, 200, 0, d(2023, 6, 10), "0"},
      {"the third stops after 450", 100, 0, 200, 150, d(2023, 5, 1), "9"},
      {"the third stops at 451", 100, 0, 200, 151, d(2023, 5, 1), "0"},
      {"nothing but the day", 200, 0, 0, 0, Date(), "0"},
  };
  std::vector<Decimal> products;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Decimal product(7000 + static_cast<int>(i));
    products.push_back(product);
    if (!c.costed.empty()) saleWithAverage(product, c.costed, 7000 + static_cast<int>(i), Decimal(9));
    salesWithoutAverage(product, date, c.today);
    salesWithoutAverage(product, d(2024, 3, 10), c.month);
    salesWithoutAverage(product, d(2023, 12, 1), c.halfYear);
    salesWithoutAverage(product, d(2023, 6, 1), c.older);
  }
  // The day holding a movement that can give a cost is walked as it is:
  // a sale with an average, a purchase (an inflow, last within its day),
  // a negative average that keeps the next window shut.
  const Decimal averaged(7100), purchased(7101), negative(7102);
  salesWithoutAverage(averaged, date, 40);
  saleWithAverage(averaged, date, 7100, Decimal(12));
  saleWithAverage(averaged, d(2024, 3, 1), 7101, Decimal(9));
  salesWithoutAverage(purchased, date, 40);
  bought(purchased, date, 7102, Decimal(1), Decimal(8));
  saleWithAverage(purchased, d(2024, 3, 1), 7103, Decimal(9));
  salesWithoutAverage(negative, date, 200);
  saleWithAverage(negative, d(2024, 3, 20), 7104, Decimal(-4));
  saleWithAverage(negative, d(2024, 1, 10), 7105, Decimal(9));

  struct Expected {
    Decimal product;
    const char* criterion;
    const char *n, *o, *d;
  };
  std::vector<Expected> expected;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Decimal n(cases[i].pond);
    expected.push_back({products[i], "POND", cases[i].pond, "", ""});
    expected.back().o = n.isZero() ? "0" : "18";
    expected.back().d = n.isZero() ? "0" : "2.25";
    expected.push_back({products[i], "UCOM", "0", "0", "0"});  // a sale is no inflow
  }
  expected.push_back({averaged, "POND", "12", "24", "3"});
  expected.push_back({purchased, "POND", "9", "18", "2.25"});
  expected.push_back({purchased, "UCOM", "8", "8", "8"});
  expected.push_back({negative, "POND", "-4", "-8", "-1"});
  auto check = [&](const char* where) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Expected& e = expected[i];
      const std::string what = i / 2 < cases.size() ? cases[i / 2].what : e.product.str();
      const Costs got = cosY(e.product, e.criterion, date);
      EXPECT_EQ(got.n, Decimal(e.n)) << where << ": " << what << " " << e.criterion;
      EXPECT_EQ(got.o, Decimal(e.o)) << where << ": " << what << " " << e.criterion;
      EXPECT_EQ(got.d, Decimal(e.d)) << where << ": " << what << " " << e.criterion;
    }
  };
  check("alone");
  products.insert(products.end(), {averaged, purchased, negative});
  ProductCostReads reads(products, date);
  check("inside the reads");
}

// The next line of a product sold a hundred times on the day costs the
// statements of one never sold: alone, and inside a document's reads.
TEST_P(MovementCosts, ADaysSalesCostNoStatements) {
  const Date date = d(2024, 3, 31);
  const Decimal busy(7200), quiet(7201);
  for (const Decimal& p : {busy, quiet}) bought(p, d(2024, 3, 21), p.toInteger(), Decimal(500), Decimal(60));
  salesWithoutAverage(busy, date, 100);
  // The statements of one history scan, by id.
  auto statements = [&](const Decimal& product, const char* criterion) {
    nax::testing::StatementTally tally;
    db().setStepHook(&tally);
    cosY(product, criterion, date);
    db().setStepHook(nullptr);
    return tally.byCount();
  };
  for (const char* criterion : {"POND", "UCOM"}) {
    EXPECT_EQ(statements(busy, criterion), statements(quiet, criterion)) << criterion;
    ProductCostReads reads({busy, quiet}, date);
    cosY(quiet, criterion, date);  // the document's one read
    EXPECT_EQ(statements(busy, criterion), statements(quiet, criterion)) << criterion << " inside the reads";
  }
  EXPECT_EQ(cosY(busy, "UCOM", date).n, Decimal(60));
}

NAX_DB_TEST_SUITE(MovementCosts);

}  // namespace
}  // namespace nax::costing
