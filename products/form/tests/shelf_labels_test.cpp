// Shelf labels: mode "D" queues one task with one line; the printing modes
// give a labelled product its internal alternate code, work out the price
// and the number of labels and draw them through the label reports.
#include "products/form/shelf_labels.h"

#include <chrono>
#include <string>
#include <vector>

#include "platform/testing/db_fixture.h"
#include "platform/testing/faults.h"

namespace nax::products::form {
namespace {

const Date kToday = Date::ymd(2024, 5, 20);

class ShelfLabels : public nax::testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed(DateTime{kToday, 10, 30, 15});
    run("INSERT INTO LISTA (Cod_lista, ListaTipo, Cod_moneda, CodListAso) VALUES (1, ' ', 1, 0)");
    run("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (3, ?, 22)", Date::ymd(2020, 1, 1));
    // Every report records its call and goes on, unless told to stop.
    LabelLinks& l = labelLinks();
    l.retiquetagondola = [this](const Decimal& p, const std::string&, const Decimal& price) {
      return drawn("G " + p.str() + " " + price.str(2));
    };
    l.retiquetasuper = [this](const Decimal& p, const std::string& alt, const std::string&, int family) {
      return drawn("S " + p.str() + " " + alt + " " + std::to_string(family));
    };
    l.retiqprecscr = [this](const Decimal& p, const std::string& alt, const std::string&, int, const Decimal& price,
                            const Decimal&, const Decimal&) { return drawn("J " + p.str() + " " + alt + " " + price.str(2)); };
    l.retiquetamarcado = [this](const Decimal& p, const std::string& alt, const std::string&, int,
                                const Decimal& price, const Decimal&, const Decimal&) {
      return drawn("M " + p.str() + " " + alt + " " + price.str(2));
    };
  }
  void TearDown() override {
    labelLinks() = {};
    Clock::reset();
    DbTest::TearDown();
  }
  bool drawn(const std::string& label) {
    labels.push_back(label);
    return static_cast<int>(labels.size()) != stopAfter;
  }
  void product(long long code, const char* kind, int family = 2, const char* alt = "") {
    run("INSERT INTO PRODUC (Cod_prod, Des_prod, DSTK_TIPET, Cod_famili, ProdCodAlt) VALUES (?, ?, ?, ?, ?)",
        Decimal(code), "PRODUCTO", kind, family, alt);
  }
  void price(long long code, const Decimal& listPrice, const Date& on = kToday.addDays(-40)) {
    run("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva) VALUES (1, ?, 1, 3)", Decimal(code));
    run("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (1, ?, ?, ?)", Decimal(code), on,
        listPrice);
  }
  std::string alternate(long long code) {
    std::string out;
    auto& q = db().stmt("test:alt", "SELECT ProdCodAlt FROM PRODUC WHERE Cod_prod = ?");
    if (q.exec(Decimal(code)) == db::kOk) out = q.s(0);
    q.close();
    return out;
  }
  std::vector<std::string> labels;
  int stopAfter = -1;
};

TEST_P(ShelfLabels, TheInternalAlternateCode) {
  product(1001, "P");
  product(1002, "P");
  product(1234567890123LL, "E");
  product(1003, "P", 2, "7790001");
  product(1004, "N");
  for (long long code : {1001LL, 1002LL, 1234567890123LL, 1003LL, 1004LL}) {
    Decimal q = 0;
    PEtiq9_2020("J", "", 0, 0, Decimal(code), q, 0);
  }
  EXPECT_EQ(alternate(1001), "2000000000015");
  EXPECT_EQ(alternate(1002), "2000000000015") << "the variants of one base product share it";
  EXPECT_EQ(alternate(1234567890123LL), "I1234567890123");
  EXPECT_EQ(alternate(1003), "7790001") << "a stored code stays";
  EXPECT_EQ(alternate(1004), "") << "a product without labels gets none";
}

TEST_P(ShelfLabels, ModeDQueuesOneTaskWithOneLine) {
  Decimal q("2.5");
  PEtiq9_2020("D", "REMI", 77, 40, Decimal(5000), q, 0);  // a product without row
  auto& t = db().stmt("test:task",
                      "SELECT CoboFech, CoboTStamp, CoboStat, CoboID, TaskTipo, TaskUltLin, TaskVTipo, TaskVNro, "
                      "TaskVCuent, TaskVFEmi, TaskRealiz FROM COBOL");
  ASSERT_EQ(t.exec(), db::kOk);
  EXPECT_EQ(t.date(0), kToday);
  EXPECT_EQ(t.timestamp(1).hms(), "10:30:15");
  EXPECT_EQ(t.num(2), 0);
  EXPECT_EQ(t.s(3), "240520103015");
  EXPECT_EQ(t.s(4), "ETIQ");
  EXPECT_EQ(t.num(5), 1);
  EXPECT_EQ(t.s(6), "REMI");
  EXPECT_EQ(t.num(7), 77);
  EXPECT_EQ(t.num(8), 40);
  EXPECT_EQ(t.date(9), kToday);
  EXPECT_EQ(t.next(), db::kNoMoreRows);
  t.close();
  auto& l = db().stmt("test:line", "SELECT TaskLin, TaskLProd, TaskLCant, TaskError FROM TASKLIN");
  ASSERT_EQ(l.exec(), db::kOk);
  EXPECT_EQ(l.num(0), 1);
  EXPECT_EQ(l.d(1), Decimal(5000));
  EXPECT_EQ(l.num(2), 3) << "2.5 labels round half away from zero";
  EXPECT_EQ(l.next(), db::kNoMoreRows);
  l.close();
  EXPECT_EQ(q, Decimal("2.5"));
  EXPECT_TRUE(labels.empty());
}

// Two label jobs in one second take distinct time stamps, also from two
// stations.
TEST_P(ShelfLabels, TwoJobsInOneSecondTakeDistinctStamps) {
  Decimal q = 1;
  PEtiq9_2020("D", "", 0, 0, Decimal(1000), q, 0);
  auto other = openStation("CAJA2");
  {
    nax::ScopedSession s(other->session);
    PEtiq9_2020("D", "", 0, 0, Decimal(1000), q, 0);
  }
  PEtiq9_2020("D", "", 0, 0, Decimal(1000), q, 0);
  std::vector<std::string> ids;
  auto& t = db().stmt("test:ids", "SELECT CoboID FROM COBOL ORDER BY CoboTStamp");
  for (int rc = t.exec(); rc == db::kOk; rc = t.next()) ids.push_back(t.s(0));
  t.close();
  EXPECT_EQ(ids, (std::vector<std::string>{"240520103015", "240520103016", "240520103017"}));
}

TEST_P(ShelfLabels, KindsQuantitiesAndReports) {
  product(2000, "N");
  product(3000, "E");
  product(4000, "P", 1);
  product(6000, "P");
  price(2000, 80);
  price(6000, 100);
  struct Case {
    const char* what;
    const char* mode;
    long long code;
    const char* quantity;
    const char* priceLabels;
    std::vector<std::string> drawn;
    const char* back;
  };
  for (const Case& c : {
           Case{"kind N prints nothing", "J", 2000, "3", "0", {}, "0"},
           Case{"gondola labels of kind N with the sale price; 2.5 prints 2", "G", 2000, "2.5", "0",
                {"G 2000 80.00", "G 2000 80.00"}, "2.5"},
           Case{"kind E at 2.999 prints 3 without price", "J", 3000, "2.999", "0",
                {"J 3000 2000000000039 0.00", "J 3000 2000000000039 0.00", "J 3000 2000000000039 0.00"},
                "2.999"},
           Case{"kind E at 0.004 prints none", "M", 3000, "0.004", "0", {}, "0.004"},
           Case{"family 1 takes the supermarket label", "J", 4000, "1", "0", {"S 4000 2000000000046 1"}, "1"},
           Case{"kind P with 5 price labels", "J", 6000, "0", "5",
                std::vector<std::string>(5, "J 6000 2000000000060 100.00"), "5"},
           Case{"any other mode takes the marked label", "X", 6000, "0", "1", {"M 6000 2000000000060 100.00"}, "1"},
       }) {
    labels.clear();
    Decimal q(c.quantity);
    PEtiq9_2020(c.mode, "", 0, 0, Decimal(c.code), q, Decimal(c.priceLabels));
    EXPECT_EQ(labels, c.drawn) << c.what;
    EXPECT_EQ(q, Decimal(c.back)) << c.what;
  }
}

// A kind "P" price dated today labels the stock when the shelf's whole
// price differs from the list's with VAT; otherwise a document's quantity.
TEST_P(ShelfLabels, APriceOfTodayLabelsTheStockOrTheDocument) {
  product(6000, "P");
  price(6000, 100, kToday);  // sale 100, with VAT 122
  run("INSERT INTO INVEFI (Cod_deposi, InvFFch) VALUES (0, ?)", kToday.addDays(-30));
  run("INSERT INTO INVFIS (InvFFch, Cod_deposi, Cod_prod, InvFCant, InvFBlts) VALUES (?, 0, 6000, 12, 0)",
      kToday.addDays(-30));
  run("INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuCanti) VALUES (?, 9, 40, 1, "
      "6000, 4)",
      "REMI");
  Decimal q = 0;
  PEtiq9_2020("J", "REMI", 9, 40, Decimal(6000), q, 0);
  EXPECT_EQ(q, Decimal(12)) << "the stock";
  EXPECT_EQ(labels.size(), 12u);

  // Both prices round to one whole number: the stock is not consulted and
  // the document's quantity of the product is labelled.
  run("UPDATE IVAHIS SET IvaPor = 0");
  labels.clear();
  q = 0;
  PEtiq9_2020("J", "REMI", 9, 40, Decimal(6000), q, 0);
  EXPECT_EQ(q, Decimal(4));
  EXPECT_EQ(labels.size(), 4u);

  stopAfter = 2;
  labels.clear();
  q = 0;
  PEtiq9_2020("J", "REMI", 9, 40, Decimal(6000), q, 0);
  EXPECT_EQ(labels.size(), 2u) << "a cancelled report ends the loop";
}


// The label's internal code is stored and committed before any label is
// shown: while a label is up (a station's preview), another station, in a
// process of its own, reads the code stored, locks the product's row and
// writes it at once, and what it wrote stands after the labels end. In
// every mode that writes the code.
TEST_P(ShelfLabels, WhileALabelIsShownAnotherStationWritesTheProductAtOnce) {
  product(7000, "P");
  price(7000, 100);
  ASSERT_EQ(db().commit(), db::kOk);
  for (const char* mode : {"G", "J", "M"}) {
    SCOPED_TRACE(mode);
    run("UPDATE PRODUC SET ProdCodAlt = '', Des_prod = 'PRODUCTO'");
    ASSERT_EQ(db().commit(), db::kOk);
    int other = -1;
    auto shown = [&] {
      if (other >= 0) return true;
      other = exitCodeOf(runOnOtherStation("CAJA2", [](nax::testing::Station& s) {
        s.messages.cancelAfter(50);  // Esc a second after the wait shows: a wait is no hang
        const auto start = std::chrono::steady_clock::now();
        auto& lock = s.conn->stmt("test:lock", "SELECT ProdCodAlt FROM PRODUC WHERE Cod_prod = ? FOR UPDATE");
        if (lock.exec(Decimal(7000)) != db::kOk) return 1;
        const std::string code = lock.s(0);
        lock.close();
        auto& write = s.conn->stmt("test:write", "UPDATE PRODUC SET Des_prod = ? WHERE Cod_prod = ?");
        if (write.exec("OTRO PUESTO", Decimal(7000)) != db::kOk || s.conn->commit() != db::kOk) return 1;
        if (code != "2000000000077") return 2;
        return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500) ? 0 : 3;
      }));
      return true;
    };
    LabelLinks& l = labelLinks();
    l.retiquetagondola = [&](const Decimal&, const std::string&, const Decimal&) { return shown(); };
    l.retiqprecscr = [&](const Decimal&, const std::string&, const std::string&, int, const Decimal&, const Decimal&,
                         const Decimal&) { return shown(); };
    l.retiquetamarcado = l.retiqprecscr;
    Decimal q = 1;
    PEtiq9_2020(mode, "", 0, 0, Decimal(7000), q, 1);
    EXPECT_EQ(other, 0) << "1: it failed, 2: the code was not stored, 3: it waited";
    EXPECT_EQ(alternate(7000), "2000000000077");
    auto& d = db().stmt("test:des", "SELECT Des_prod FROM PRODUC WHERE Cod_prod = 7000");
    ASSERT_EQ(d.exec(), db::kOk);
    EXPECT_EQ(d.s(0), "OTRO PUESTO") << "the other station's write stands";
    d.close();
  }
}

// A code another station stored after the labels read the product blank
// stays: the labels do not write theirs over it, and print the one stored.
TEST_P(ShelfLabels, ACodeStoredMeanwhileStaysAndIsPrinted) {
  product(7000, "P");
  ASSERT_EQ(db().commit(), db::kOk);
  nax::testing::FaultPlan plan;
  plan.before(1, [&] {
    EXPECT_EQ(exitCodeOf(runOnOtherStation("CAJA2", [](nax::testing::Station& s) {
                auto& w = s.conn->stmt("test:store", "UPDATE PRODUC SET ProdCodAlt = '7791234' WHERE Cod_prod = 7000");
                return w.exec() == db::kOk && s.conn->commit() == db::kOk ? 0 : 1;
              })),
              0);
  }, nax::testing::Steps{nax::testing::Steps::kWrites, "PEtiq9_2020:5", ""});
  db().setStepHook(&plan);
  Decimal q = 0;
  PEtiq9_2020("J", "", 0, 0, Decimal(7000), q, 1);
  db().setStepHook(nullptr);
  ASSERT_TRUE(plan.allFired());
  EXPECT_EQ(alternate(7000), "7791234");
  EXPECT_EQ(labels, std::vector<std::string>{"J 7000 7791234 0.00"});
}

NAX_DB_TEST_SUITE(ShelfLabels);

}  // namespace
}  // namespace nax::products::form
