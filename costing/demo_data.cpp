// Demo rows of the costing: replacement values of the sunflower oil, a
// cheese produced from milk and butter (the butter itself produced from
// milk) with its elaboration activity, the dairy staff who do it, their
// timetable and last month's payroll.
#include "platform/db/demo.h"

namespace nax::costing {

void demo(demo::Context& ctx) {
  ctx.say("costeo: fórmulas y valores de reposición");
  constexpr long long kOil = 10003000, kMilk = 10101000, kCheese = 10102000, kButter = 10103000;
  const Date formula = ctx.today.addMonths(-12).monthStart();

  const char* vrepo = "INSERT INTO VREPO (Cod_prod, VRepoFech, VRepoMone, VRepoImpo) VALUES (?, ?, ?, ?)";
  ctx.insert("CostingDemo:1", vrepo, Decimal(kOil), ctx.today.addMonths(-6).monthStart(), 1, Decimal("95.5000"));
  ctx.insert("CostingDemo:1", vrepo, Decimal(kOil), ctx.today.addMonths(-1).monthStart(), 1, Decimal("101.2500"));

  ctx.insert("CostingDemo:2", "INSERT INTO PRPROM (PrPrProd, PrPrTipo, PrPrInicio) VALUES (?, 'X', ?)",
             Decimal(kCheese), formula);
  ctx.insert("CostingDemo:2", "INSERT INTO PRPROM (PrPrProd, PrPrTipo, PrPrInicio) VALUES (?, 'X', ?)",
             Decimal(kButter), formula);
  const char* prmp =
      "INSERT INTO PRMP (PrPrProd, PrPrTipo, PrPrInicio, PrPrMatP, PrPrMPRef, PrPrMPCant, PrMPRevisi, PrPrMPCrit, "
      "PrPrMPList, PrPrMPDto1, PrPrMPDto2, PrPrMPReca) VALUES (?, 'X', ?, ?, ?, ?, ?, ?, 0, ?, 0, 0)";
  // One kilo of cheese: ten litres of milk and a tenth of a butter pack.
  ctx.insert("CostingDemo:3", prmp, Decimal(kCheese), formula, Decimal(kMilk), Decimal(1), Decimal(10), Date(),
             "UCOM", Decimal(0));
  ctx.insert("CostingDemo:3", prmp, Decimal(kCheese), formula, Decimal(kButter), Decimal(10), Decimal(1), Date(),
             "PROD", Decimal(0));
  // A butter pack: four litres of milk, bought with a 5% discount.
  ctx.insert("CostingDemo:3", prmp, Decimal(kButter), formula, Decimal(kMilk), Decimal(1), Decimal(4), Date(),
             "UCOM", Decimal(5));

  // The curdling: 45 minutes of a dairy worker for every ten kilos.
  ctx.insert("CostingDemo:4",
             "INSERT INTO ACTIVI (ActiCod, ActiHs, ActiMin, ActiSeg, Cod_cargo) VALUES (1, 0, 45, 0, 10)");
  ctx.insert("CostingDemo:5",
             "INSERT INTO ZHORAS (PrPrProd, PrPrTipo, PrPrInicio, ActiCod, PrPrHabRef, PrPrHabCan, PrPrHabPct) "
             "VALUES (?, 'X', ?, 1, ?, ?, ?)",
             Decimal(kCheese), formula, Decimal(10), Decimal(1), Decimal(20));

  ctx.insert("CostingDemo:6", "INSERT INTO HORARI (Cod_horari, Hxd_horari) VALUES (1, ?)", Decimal(8));
  const char* person = "INSERT INTO PERSON (Cod_per, Cod_cargo, Cod_horari, Fecegr_per) VALUES (?, 10, 1, ?)";
  ctx.insert("CostingDemo:7", person, 101, Date());
  ctx.insert("CostingDemo:7", person, 102, Date());
  const char* kind = "INSERT INTO HABYDE (Cod_hade, Form_hade) VALUES (?, ?)";
  ctx.insert("CostingDemo:8", kind, 1, 1);   // the monthly wage
  ctx.insert("CostingDemo:8", kind, 10, 10); // seniority
  ctx.insert("CostingDemo:8", kind, 40, 40); // hours missed
  const Date paid = ctx.today.addMonths(-1).monthEnd();
  const char* item = "INSERT INTO SUEUNI (Cod_per, Fech_liq, Liq_tipo, Cod_hade, Liq_total, Liq_cantid) "
                     "VALUES (?, ?, 'MEN', ?, ?, ?)";
  ctx.insert("CostingDemo:9", item, 101, paid, 1, Decimal("38400.00"), Decimal(1));
  ctx.insert("CostingDemo:9", item, 101, paid, 10, Decimal("2320.00"), Decimal(0));
  ctx.insert("CostingDemo:9", item, 102, paid, 1, Decimal("36000.00"), Decimal(1));
  ctx.insert("CostingDemo:9", item, 102, paid, 40, Decimal("1200.00"), Decimal(8));
  ctx.insert("CostingDemo:10", "UPDATE SUBFAM SET ElabCod = 1 WHERE Cod_famili = 10 AND SFamCod = 2");
}

}  // namespace nax::costing
