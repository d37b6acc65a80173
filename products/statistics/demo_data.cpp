// The demo's statistics: a second size of the jug bought and sold for
// fourteen months, a third in another subfamily, and a transfer line of
// the jug with its texts, lots and a movement whose weighted cost was
// never written.
#include <algorithm>

#include "platform/db/demo.h"
#include "stock/order_keys.h"

namespace nax::products::statistics {

namespace {

const Decimal kMaster(6501), kJug("6501001000"), kSmallJug("6501002000"), kOtherJug("6501003000");

struct Move {
  std::string system, type;
  int number, account;
  Date date;
  Decimal product, quantity;
  int currency;
  Decimal national, dollars, weighted;
  std::string key;  // "" from the date, the system and the quantity
};

// The demo's sales and purchases carry their weighted cost as the writers
// store it; only the transfer's was never written.
void insert(demo::Context& ctx, const Move& m) {
  const int priority = stock::movementPriority(m.system, m.type, m.quantity);
  const std::string key = m.key.empty() ? stock::textOrderKey(m.date, priority, m.number, 1) : m.key;
  ctx.insert("StatisticsDemo:1",
             "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, "
             "StkMLogCan, StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, "
             "StkMCUSPon, StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr, DCMV_COD_M, DMSK_ORDEN, DMSK_FEC_P) "
             "VALUES (?, ?, ?, ?, 1, 1, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, '', 0, 0, ?)",
             m.system, m.type, m.number, m.account, m.date, m.product, m.quantity, m.currency, m.national,
             m.currency == 2 ? m.dollars : m.national, m.dollars, m.weighted, m.weighted, m.weighted, key,
             stock::numericOrderKey(priority, m.number, 1), Date());
}

}  // namespace

void demo(demo::Context& ctx) {
  ctx.say("estadísticas de productos: flujo del maestro y un trasiego");
  const char* variants =
      "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, Cod_famili, SFamCod, ProdFactor, DSTK_TIPET, DSTK_PROVE, "
      "ProdMastCo, TalleNro, Ucomn_prod, Ucodo_prod, ProdUCOMFe, UCOMCant) VALUES (?, ?, '', 65, ?, ?, 'N', 0, ?, ?, "
      "?, ?, ?, ?)";
  ctx.insert("StatisticsDemo:2", variants, kSmallJug, "JARRA VIDRIO AZUL 1/2 LITRO", 1, Decimal(1), kMaster, 242,
             Decimal("180"), Decimal("4.5"), ctx.today.addMonths(-20), Decimal(6));
  ctx.insert("StatisticsDemo:2", variants, kOtherJug, "JARRA VIDRIO AZUL 2 LITROS", 2, Decimal(1), kMaster, 243,
             Decimal("300"), Decimal("7.5"), ctx.today.addMonths(-20), Decimal(6));

  int number = 7000;
  const Date thisMonth = ctx.today.monthStart();
  for (int back = 13; back >= 0; --back) {
    const Date month = thisMonth.addMonths(-back);
    const Date day = month.addDays(std::min(4, ctx.today.day() - 1 + (back > 0 ? 27 : 0)));
    if (back == 9) insert(ctx, {"COM", "NCOM   ", ++number, 502, month, kSmallJug, Decimal(-2), 1, Decimal(170),
                                Decimal("4.25"), Decimal(180), ""});  // a month that starts with a return
    // Every fourth month is bought in dollars.
    const int currency = back % 4 == 0 ? 2 : 1;
    insert(ctx, {"COM", "FCOM   ", ++number, 502, day, kSmallJug, Decimal(12 + back), currency,
                 Decimal(175 + 2 * (13 - back)), Decimal("4.4"), Decimal(180), ""});
    insert(ctx, {"VEN", "FCRE   ", ++number, 1001, day, kSmallJug, Decimal(-(3 + back % 3)), 1, Decimal(0),
                 Decimal(0), Decimal(180), ""});
    insert(ctx, {"COM", "FCOM   ", ++number, 502, day, kOtherJug, Decimal(5), 1, Decimal(290), Decimal("7.25"),
                 Decimal(290), ""});
  }
  // A customer credit note of this month keyed to a sale three months back,
  // and one keyed before the flow's window.
  insert(ctx, {"VEN", "NCRE   ", ++number, 1001, ctx.today, kSmallJug, Decimal(1), 1, Decimal(0), Decimal(0),
               Decimal(180), stock::dateDigits(thisMonth.addMonths(-3).addDays(4)) + " 3   7010 99"});
  insert(ctx, {"VEN", "NCRE   ", ++number, 1001, ctx.today, kSmallJug, Decimal(1), 1, Decimal(0), Decimal(0),
               Decimal(180), stock::dateDigits(thisMonth.addMonths(-15)) + " 3   6990 99"});
  // A container transfer, written with a blank key.
  insert(ctx, {"TRA", "TRA    ", ++number, 1001, ctx.today, kSmallJug, Decimal(-1), 1, Decimal(0), Decimal(0),
               Decimal(180), std::string(20, ' ')});

  // A transfer of jugs between depots: its movement out of depot 1 was
  // written without a weighted cost, which the line report replays.
  const int transfer = 880;
  const Date moved = thisMonth.addMonths(-1).addDays(9);
  ctx.insert("StatisticsDemo:3",
             "INSERT INTO TRASIE (RasiTip, RasiNro, RasiFch, RasiAfcTip, RasiAfcNro, CarpTipo, CarpNro, RasiDepoOr, "
             "RasiDepoDe) VALUES ('TRAS', ?, ?, '', 0, '', 0, 1, 2)",
             transfer, moved);
  ctx.insert("StatisticsDemo:4",
             "INSERT INTO RASILI (RasiTip, RasiNro, RasiNroLin, Cod_prod, RasiCantid, RasiPrecio, RLogCrit, RLogCosMN, "
             "RLogCosMO, RLogCosUS, RLinDoc, RasiORDP) VALUES ('TRAS', ?, 1, ?, ?, ?, 'PPP', ?, ?, ?, ' ', 0)",
             transfer, kJug, Decimal(4), Decimal("185.5"), Decimal("185.5"), Decimal("185.5"), Decimal("4.6375"));
  insert(ctx, {"STK", "TRAS   ", transfer, 0, moved, kJug, Decimal(-4), 1, Decimal("185.5"), Decimal("4.6375"),
               Decimal(0), ""});
  for (int n = 1; n <= 2; ++n)
    ctx.insert("StatisticsDemo:5",
               "INSERT INTO RLINTX (RasiTip, RasiNro, RasiNroLin, rLinNro, rLinTexto) VALUES ('TRAS', ?, 1, ?, ?)",
               transfer, n, n == 1 ? "Reposición de la sucursal Centro" : "Cajas individuales revisadas");
  ctx.insert("StatisticsDemo:6",
             "INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, LoteProd, "
             "LoteMovFec, StkLCant, StkLBlts, StkLStat) VALUES ('STK', 'TRAS', ?, 0, 1, 1, ?, 3, ?, ?, ?, 1, 0)",
             transfer, "7891234500017", kJug, moved, Decimal(4));
}

}  // namespace nax::products::statistics
