// Production cost: the explosion of a formula into its raw materials, the
// value of a labour hour from last month's payroll, and the cost of a
// produced quantity with discounts, revisions, labour and the recipes
// that would cost themselves for ever.
#include "costing/production_cost.h"

#include <gtest/gtest.h>

#include "costing/labour_hour.h"
#include "costing/recipe_explosion.h"
#include "costing/tests/costing_fixture.h"

namespace nax::costing {
namespace {

using testing::d;
const Decimal kA(1000), kB(2000), kC(3000), kD(4000), kE(5000);
const Date kJan = d(2024, 1, 1), kJun = d(2024, 6, 1), kMar15 = d(2024, 3, 15);

struct Explosion {
  nax::array rows;
  int result = 99;
  Decimal at(int row, int column) const { return rows.getDecimal(row, column); }
};

Explosion explode(const Decimal& product, const Decimal& qty, const std::string& detail, const Date& date = Date()) {
  Explosion e;
  PCalcPr2(product, qty, date, e.rows, e.result, detail, kMar15);
  return e;
}

struct Cost {
  Decimal n, o, d;
  Date formula;
};

class ProductionCost : public testing::CostingTest {
 protected:
  void SetUp() override {
    CostingTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Clock::setFixed(DateTime{d(2024, 3, 10), 9, 0, 0, 0});
  }
  void TearDown() override {
    Clock::reset();
    CostingTest::TearDown();
  }
  Cost produce(const Decimal& product, const Decimal& qty, const std::string& labour = "N", Date formula = Date(),
               const std::string& fallback = "") {
    Cost c;
    c.formula = formula;
    RProCost(product, qty, c.formula, c.n, c.o, c.d, labour, kMar15, fallback);
    return c;
  }
  Material m(const char* ref, const char* qty, const char* criterion = "UCOM") {
    Material x;
    x.ref = Decimal(ref);
    x.qty = Decimal(qty);
    x.criterion = criterion;
    return x;
  }
  // An employee of `position` with an `hours`-hour timetable (0: none).
  void employee(int code, int position, const char* hours, const Date& left = Date()) {
    if (std::string(hours) != "0")
      run("INSERT INTO HORARI (Cod_horari, Hxd_horari) VALUES (?, ?)", code, Decimal(hours));
    run("INSERT INTO PERSON (Cod_per, Cod_cargo, Cod_horari, Fecegr_per) VALUES (?, ?, ?, ?)", code, position, code,
        left);
  }
  void kind(int code, int formula) { run("INSERT INTO HABYDE (Cod_hade, Form_hade) VALUES (?, ?)", code, formula); }
  void item(int employee, int kindCode, const char* total, const char* qty, const char* type = "MEN",
            const Date& date = d(2024, 2, 29)) {
    run("INSERT INTO SUEUNI (Cod_per, Fech_liq, Liq_tipo, Cod_hade, Liq_total, Liq_cantid) VALUES (?, ?, ?, ?, ?, ?)",
        employee, date, type, kindCode, Decimal(total), Decimal(qty));
  }
  std::vector<std::string> audit() {
    std::vector<std::string> lines;
    auto& q = db().stmt("T:audit", "SELECT AudiTexto, UsuaCod FROM AUDITO ORDER BY AudiFecha, AudiHora");
    for (int rc = q.exec(); rc == db::kOk; rc = q.next()) lines.push_back(q.s(0) + "|" + std::to_string(q.num(1)));
    q.close();
    return lines;
  }
};

// The first level scaled to the quantity asked; a product without a
// formula, or listed in its own, refused; repeated materials merged.
TEST_P(ProductionCost, TheFirstLevelIsScaledAndChecked) {
  revision(kA, kJan);
  material(kA, kJan, kB, m("4", "2"));
  material(kA, kJan, kC, m("0", "2"));
  revision(kD, kJan);
  material(kD, kJan, kD, m("1", "1"));
  Explosion e = explode(kA, Decimal(10), "N");
  ASSERT_EQ(e.result, 2);
  EXPECT_EQ(e.at(1, kExpMaterial), kB);
  EXPECT_EQ(e.at(1, kExpParent), kA);
  EXPECT_EQ(e.at(1, kExpRequired), Decimal(5));
  EXPECT_EQ(e.at(2, kExpRequired), Decimal(2));
  EXPECT_EQ(explode(kE, Decimal(1), "N").result, -4);
  EXPECT_EQ(explode(kD, Decimal(1), "N").result, -2);
  EXPECT_EQ(explode(kD, Decimal(1), "S").result, -1);
  // One audit line per explosion that found a revision.
  const auto lines = audit();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "CalcPr2            1000   /  /|0");  // read without its trailing blanks
}

// Detail mode expands every produced material: its own row keeps its
// quantity in column 6, its materials are scaled by it, and a material
// met twice is merged into its first row.
TEST_P(ProductionCost, DetailModeExpandsTheTree) {
  revision(kA, kJan);
  material(kA, kJan, kB, m("1", "2"));
  revision(kB, kJan);
  material(kB, kJan, kC, m("1", "3"));
  Explosion e = explode(kA, Decimal(1), "S");
  ASSERT_EQ(e.result, 2);
  EXPECT_EQ(e.at(1, kExpMaterial), kB);
  EXPECT_EQ(e.at(1, kExpRequired), Decimal(0));
  EXPECT_EQ(e.at(1, kExpExpanded), Decimal(2));
  EXPECT_EQ(e.at(2, kExpMaterial), kC);
  EXPECT_EQ(e.at(2, kExpParent), kB);
  EXPECT_EQ(e.at(2, kExpRequired), Decimal(6));

  revision(kE, kJan);
  material(kE, kJan, kB, m("1", "1"));
  material(kE, kJan, kD, m("1", "1"));
  revision(kD, kJan);
  material(kD, kJan, kC, m("1", "3"));
  run("UPDATE PRMP SET PrPrMPCant = 2 WHERE PrPrProd = ? AND PrPrMatP = ?", kB, kC);
  e = explode(kE, Decimal(1), "S");
  ASSERT_EQ(e.result, 4);
  struct Cell { int row; const char *required, *expanded; };
  for (const Cell& c : {Cell{1, "0", "1"}, Cell{2, "0", "1"}, Cell{3, "5", "0"}, Cell{4, "-1", "0"}}) {
    EXPECT_EQ(e.at(c.row, kExpRequired), Decimal(c.required)) << c.row;
    EXPECT_EQ(e.at(c.row, kExpExpanded), Decimal(c.expanded)) << c.row;
  }
}

// Materials that use each other below the product end the call with -2
// instead of expanding for ever; a product within its own tree gives -1.
TEST_P(ProductionCost, CyclesBelowTheProductEnd) {
  revision(kA, kJan);
  material(kA, kJan, kB, m("1", "1"));
  revision(kB, kJan);
  material(kB, kJan, kC, m("1", "1"));
  revision(kC, kJan);
  material(kC, kJan, kB, m("1", "1"));
  EXPECT_EQ(explode(kA, Decimal(1), "S").result, -2);
  revision(kD, kJan);
  material(kD, kJan, kE, m("1", "1"));
  revision(kE, kJan);
  material(kE, kJan, kD, m("1", "1"));
  EXPECT_EQ(explode(kD, Decimal(1), "S").result, -1);
  EXPECT_EQ(explode(kD, Decimal(1), "N").result, 1);
}

// One employee with an 8-hour day paid 960.00 for a month is worth 4.00
// an hour; deductions, extra items, leaving dates, "R" settlements and
// the kinds that count for nothing each change what they should.
TEST_P(ProductionCost, TheLabourHourComesFromLastMonthsPayroll) {
  kind(1, 1);
  kind(2, 2);
  kind(3, 3);
  kind(10, 10);
  kind(40, 40);
  kind(21, 21);
  kind(50, 0);
  struct Case {
    int position;
    const char* value;
  };
  // Position 1: the plain month. 2: plus 8 hours missed. 3: plus a bonus.
  int e = 0;
  for (int position : {1, 2, 3}) {
    employee(++e, position, "8");
    item(e, 1, "960", "1");
  }
  item(2, 40, "32", "8");
  item(3, 10, "96", "0");
  // 4: hours by the day (20 days of 8) and by the hour (20), 100 + 20 paid.
  employee(++e, 4, "8");
  item(e, 2, "1600", "20");
  item(e, 3, "200", "20");
  item(e, 1, "999", "1", "RET");      // a settlement of type R counts for nothing
  item(e, 21, "999", "9");            // nor kinds 0 and 21
  item(e, 50, "999", "9");
  item(e, 1, "999", "1", "MEN", d(2024, 1, 31));  // outside the month
  // 5: no timetable: amounts without hours; a second employee of the
  // position gives them.
  employee(++e, 5, "0");
  item(e, 1, "960", "1");
  employee(++e, 5, "8");
  item(e, 3, "100", "10");
  // 6: one left the day before the month (passed over), one on its first day.
  employee(++e, 6, "8", d(2024, 1, 31));
  item(e, 1, "9999", "1");
  employee(++e, 6, "8", d(2024, 2, 1));
  item(e, 1, "960", "1");
  // 7: only kinds that add amounts without hours.
  employee(++e, 7, "8");
  item(e, 10, "500", "1");
  for (const Case& c : {Case{1, "4"}, Case{2, "4"}, Case{3, "4.4"}, Case{4, "10"}, Case{5, "106"}, Case{6, "4"},
                        Case{7, "0"}, Case{99, "0"}}) {
    for (int section : {0, 7}) {
      Decimal value(-1);
      PValHora(section, c.position, value);
      EXPECT_EQ(value, Decimal(c.value)) << c.position << " section " << section;
    }
  }
}

// A: 2 of material B at 10.00 for 1, 3 of material C at 4.00 for 2.
TEST_P(ProductionCost, MaterialsAreCostedByTheirCriteria) {
  bought(kB, d(2024, 2, 1), 1, Decimal(100), Decimal(10));
  bought(kC, d(2024, 2, 1), 2, Decimal(100), Decimal(4));
  revision(kA, kJan);
  material(kA, kJan, kB, m("1", "2"));
  material(kA, kJan, kC, m("2", "3"));
  EXPECT_EQ(produce(kA, Decimal(1)).n, Decimal(26));
  EXPECT_EQ(produce(kA, Decimal(10)).n, Decimal(260));
  EXPECT_EQ(produce(kA, Decimal(0)).n, Decimal(0));

  // Discounts and surcharge: 10 and 5 off give 0.85; a second discount
  // alone nothing; 5 off and 3 on 0.98.
  struct Case {
    const char *dto1, *dto2, *surcharge, *cost;
  };
  for (const Case& c : {Case{"10", "5", "0", "8.5"}, Case{"0", "5", "0", "10"}, Case{"0", "5", "3", "9.8"}}) {
    run("DELETE FROM PRMP WHERE PrPrProd = ?", kD);
    run("DELETE FROM PRPROM WHERE PrPrProd = ?", kD);
    revision(kD, kJan);
    Material x = m("1", "1");
    x.dto1 = Decimal(c.dto1);
    x.dto2 = Decimal(c.dto2);
    x.surcharge = Decimal(c.surcharge);
    material(kD, kJan, kB, x);
    EXPECT_EQ(produce(kD, Decimal(1)).n, Decimal(c.cost)) << c.dto1 << "/" << c.dto2 << "/" << c.surcharge;
  }
}

// The revision in force at the cost date gives the materials (and comes
// back), an older one asked for by its date stays; the labour always
// comes from the latest: 2 performances of 1:30:36 at 100.00 + 10%.
TEST_P(ProductionCost, RevisionsAndLabour) {
  bought(kB, d(2024, 2, 1), 1, Decimal(100), Decimal(10));
  bought(kC, d(2024, 2, 1), 2, Decimal(100), Decimal(4));
  revision(kA, kJan);
  revision(kA, kJun);
  material(kA, kJan, kB, m("1", "1"));
  material(kA, kJun, kC, m("1", "1"));
  run("INSERT INTO ACTIVI (ActiCod, ActiHs, ActiMin, ActiSeg, Cod_cargo) VALUES (1, 1, 30, 36, 10)");
  run("INSERT INTO ACTIVI (ActiCod, ActiHs, ActiMin, ActiSeg, Cod_cargo) VALUES (2, 5, 0, 0, 11)");  // nobody paid
  run("INSERT INTO ZHORAS (PrPrProd, PrPrTipo, PrPrInicio, ActiCod, PrPrHabRef, PrPrHabCan, PrPrHabPct) "
      "VALUES (?, 'X', ?, 1, 0, 2, 10)", kA, kJun);
  run("INSERT INTO ZHORAS (PrPrProd, PrPrTipo, PrPrInicio, ActiCod, PrPrHabRef, PrPrHabCan, PrPrHabPct) "
      "VALUES (?, 'X', ?, 2, 0, 2, 10)", kA, kJun);
  kind(1, 1);
  employee(1, 10, "8");
  item(1, 1, "24000", "1");  // 240 hours: 100.00 an hour

  Cost c = produce(kA, Decimal(1));
  EXPECT_EQ(c.n, Decimal(10));
  EXPECT_EQ(c.formula, kJan);
  c = produce(kA, Decimal(1), "S");
  EXPECT_EQ(c.n, Decimal("342.2"));  // 10.00 + 3.02 h x 110.00
  c = produce(kA, Decimal(1), "N", kJun);
  EXPECT_EQ(c.n, Decimal(4));
  EXPECT_EQ(c.formula, kJun);
  c = produce(kA, Decimal(1), "N", d(2024, 2, 2));  // no revision starts then
  EXPECT_EQ(c.formula, kJan);
}

// A confirmed Esc stops each loop after the row in hand and the cost runs
// on to its end with what it read: cancelled at the first row (the
// explosion, which sees the Esc too, scales no material), the first labour
// row still counts (3.02 h x 110.00) and the second does not.
TEST_P(ProductionCost, ACancelStillCountsTheLabourReached) {
  replacement(kB, d(2024, 1, 1), 1, Decimal(30));
  replacement(kC, d(2024, 1, 1), 1, Decimal(40));
  revision(kA, kJan);
  material(kA, kJan, kB, m("1", "1", "VREP"));
  material(kA, kJan, kC, m("1", "1", "VREP"));
  run("INSERT INTO ACTIVI (ActiCod, ActiHs, ActiMin, ActiSeg, Cod_cargo) VALUES (1, 1, 30, 36, 10)");
  run("INSERT INTO ACTIVI (ActiCod, ActiHs, ActiMin, ActiSeg, Cod_cargo) VALUES (2, 1, 0, 0, 10)");
  for (int activity : {1, 2})
    run("INSERT INTO ZHORAS (PrPrProd, PrPrTipo, PrPrInicio, ActiCod, PrPrHabRef, PrPrHabCan, PrPrHabPct) "
        "VALUES (?, 'X', ?, ?, 0, ?, 10)", kA, kJan, activity, activity == 1 ? 2 : 1);
  kind(1, 1);
  employee(1, 10, "8");
  item(1, 1, "24000", "1");  // 100.00 an hour
  EXPECT_EQ(produce(kA, Decimal(1), "S").n, Decimal("512.2"));  // 70.00 + 332.20 + 110.00
  messages().cancelAfter(0);
  EXPECT_EQ(produce(kA, Decimal(1), "S").n, Decimal("332.2"));
}

// A product without formula, or in its own, costs -1; products made of
// each other, both costed from their formula, answer at once with the
// other counted as nothing; a material costing -1 adds nothing.
TEST_P(ProductionCost, RecipesThatCannotBeCostedGiveMinusOne) {
  bought(kC, d(2024, 2, 1), 1, Decimal(100), Decimal(5));
  revision(kD, kJan);
  material(kD, kJan, kD, m("1", "1"));
  revision(kA, kJan);
  material(kA, kJan, kB, m("1", "1", "PROD"));
  material(kA, kJan, kC, m("1", "2"));
  revision(kB, kJan);
  material(kB, kJan, kA, m("1", "1", "PROD"));
  material(kB, kJan, kC, m("1", "1"));
  revision(kE, kJan);
  material(kE, kJan, kE, m("1", "1", "PROD"));
  struct Case {
    Decimal product;
    const char* n;
  };
  for (const Case& c : {Case{Decimal(9000), "-1"}, Case{kD, "-1"}, Case{kA, "15"}, Case{kB, "15"}}) {
    const Cost got = produce(c.product, Decimal(1));
    EXPECT_EQ(got.n, Decimal(c.n)) << c.product;
  }
  // A: B costs its C, 5 (A inside it counted as nothing), then 2 C 10.
  // B: A costs its 2 C, 10 (B inside it counted as nothing), then C 5.
}

// Two audit lines per material, user 666, the code right-aligned in ten
// and the revision date; the second with the unit cost rounded to units.
TEST_P(ProductionCost, EachMaterialLeavesTwoAuditLines) {
  const Decimal material1234(1234);
  bought(material1234, d(2024, 2, 1), 1, Decimal(10), Decimal("12.6"));
  revision(kA, kJan);
  material(kA, kJan, material1234, m("1", "1"));
  produce(kA, Decimal(1));
  const auto lines = audit();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "<GetCosZ:       1234 01/01/24|666");
  EXPECT_EQ(lines[2], ">GetCosZ:       1234 01/01/24         13|666");
}

// With "VREP" as fallback every material tries its replacement value
// first, its own criterion when there is none.
TEST_P(ProductionCost, AReplacementFallbackGoesToTheMaterials) {
  bought(kB, d(2024, 2, 1), 1, Decimal(100), Decimal(10));
  bought(kC, d(2024, 2, 1), 2, Decimal(100), Decimal(4));
  replacement(kB, d(2024, 1, 1), 1, Decimal(30));
  revision(kA, kJan);
  material(kA, kJan, kB, m("1", "1"));
  material(kA, kJan, kC, m("1", "1"));
  EXPECT_EQ(produce(kA, Decimal(1), "N", Date(), "VREP").n, Decimal(34));
  EXPECT_EQ(produce(kA, Decimal(1), "N", Date(), "UCOM").n, Decimal(14));
}

NAX_DB_TEST_SUITE(ProductionCost);

}  // namespace
}  // namespace nax::costing
