// Demo rows of the ledger, and the demo's postings. The postings run as
// the cash desk DEMO02 on the reference date, so the entries are the same
// for the same date.
#include "ledger/demo_data.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ledger/capital_posting.h"
#include "ledger/purchase_entry.h"
#include "platform/core/session.h"
#include "prices/vat_rate.h"

namespace nax::ledger {
namespace {

Decimal dec(const char* s) { return Decimal(s); }

// Inserts the groups first, then the accounts that name them, then the automatic accounts that
// point to those accounts, and last the preferences. An account added here needs its group in the
// first list.
void chart(demo::Context& ctx) {
  // Currency 2 marks the dollar groups, 112 and 212; the other groups are in currency 1. An empty
  // folderType means the group names no folder type.
  struct Group { int code; const char* name; int currency; const char* folderType; };
  for (const Group& g : std::vector<Group>{{111, "CAJA Y BANCOS", 1, ""},
                                           {112, "BANCOS EN DOLARES", 2, ""},
                                           {113, "DEUDORES POR VENTAS", 1, "CLIE"},
                                           {114, "MERCADERIAS", 1, ""},
                                           {115, "CREDITOS FISCALES", 1, ""},
                                           {211, "PROVEEDORES PLAZA", 1, "PROV"},
                                           {212, "PROVEEDORES DEL EXTERIOR", 2, "PROV"},
                                           {214, "IVA VENTAS", 1, ""},
                                           {311, "CAPITAL SOCIAL", 1, ""},
                                           {411, "VENTAS", 1, ""},
                                           {511, "COSTOS Y GASTOS", 1, ""},
                                           {619, "RESULTADOS DIVERSOS", 1, ""}})
    ctx.insert("demo08:1", "INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda, CarpTip) VALUES (?, ?, ?, ?)", g.code,
               g.name, g.currency, g.folderType);
  // The code is kept as text and turned into a Decimal by dec, so 1111.001 never passes through a
  // binary floating-point number.
  struct Account { const char* code; int group; };
  std::vector<Account> accounts = {
      {"1111.001", 111}, {"1112.001", 112}, {"1122.001", 113}, {"1125.001", 113}, {"1131.001", 113},
      {"1141.001", 114}, {"1142.001", 114}, {"11511", 115},    {"11512", 115},    {"1153.001", 115},
      {"1154.001", 115}, {"2111.001", 211}, {"2112.001", 212}, {"21411", 214},    {"21412", 214},
      {"3111.001", 311}, {"5111.001", 511}, {"5121.001", 511}, {"5131.001", 511}, {"5132.001", 511},
      {"6199.001", 619}};
  for (const Account& a : accounts)
    ctx.insert("demo08:2", "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, ?)", dec(a.code), a.group);
  // The sales account of each family (4111.010 ... 4111.090).
  for (int family = 10; family <= 90; family += 10)
    ctx.insert("demo08:2", "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, ?)",
               Decimal(4111) + Decimal(family) / Decimal(1000), 411);

  // The purpose is the ConNroPant that the postings look up; PJAsiCuCa reads 5, 6 and 39. Purpose
  // 7 points to 4111.080, which the family loop above creates for family 80 as 4111 + 80/1000.
  struct Automatic { int purpose; const char* account; };
  for (const Automatic& a : std::vector<Automatic>{{5, "1131.001"},  {6, "1111.001"},  {7, "4111.080"},
                                                   {8, "5132.001"},  {9, "5131.001"},  {10, "5132.001"},
                                                   {11, "6199.001"}, {29, "5121.001"}, {30, "1142.001"},
                                                   {31, "1153.001"}, {39, "3111.001"}, {45, "1154.001"}})
    ctx.insert("demo08:3",
               "INSERT INTO CONAUT (Con_pre, ConNroPant, Cod_imputa, Cod_sector, Cod_seccio) VALUES (0, ?, ?, 0, 0)",
               a.purpose, dec(a.account));
  // Postings dated before last month are recorded in the audit trail.
  ctx.insert("demo08:4", "INSERT INTO CONPRE (Con_pre, DeFecAS) VALUES (0, ?)", ctx.today.monthStart().addMonths(-1));
  ctx.insert("demo08:5",
             "INSERT INTO PREFCO (CPrefCod, CPrefAsien, CPrefDepoA, CPrefFCSin, CPrefVenci, CPrefEntre, CPrefTexto, "
             "CPrefDecim, CPrefViaUn, CPrefPEnva, CPrefPNSol, CPrefProdD, CPrefListM) "
             "VALUES (0, ?, 'N', 'N', 'S', 'S', 'N', 2, ?, 0, 0, 0, 0)",
             "D", "ORIGINAL");
  ctx.insert("demo08:6", "INSERT INTO SPRF (SPrfCod, PrefCriter, SPrfAbrDsc, SPrfAsient) VALUES (0, ?, ?, ?)", "POND",
             "", "D");
}

// The net is the line's amount before the document's discount, as text. The vat is a VAT code, not
// a rate, and must lie between 1 and 20 to be taxed by purchase.
struct DemoLine { long long product; const char* net; int vat; };

// A purchase document with its lines; the totals are worked out as the
// purchase confirmation would: lines after the discount, VAT per code
// rounded to cents, the total rounded to whole pesos.
void purchase(demo::Context& ctx, const std::string& type, int number, const Date& issued, const Date& affected,
              const Decimal& discount, const std::vector<DemoLine>& lines) {
  // A discount of 5 gives the factor 0.95.
  const Decimal factor = Decimal(1) - discount / Decimal(100);
  Decimal merchandise = 0, vat = 0;
  // Has 21 slots so that a code from 1 to 20 is its own index; slot 0 is never taxed. A code above
  // 20 would write past the end, because the index is not checked.
  std::vector<Decimal> bases(21, Decimal(0));
  for (const DemoLine& l : lines) {
    merchandise += Decimal(l.net) * factor;
    bases[static_cast<size_t>(l.vat)] += Decimal(l.net) * factor;
  }
  // VAT is rounded once per code on the summed base, not per line. In invoice 1201, code 2 has
  // (2290 + 1390) * 0.95 = 3496.00 and code 3 has 1795.50; at 10 and 22 percent that makes 349.60
  // + 395.01 = 744.61.
  for (int code = 1; code <= 20; ++code) {
    if (bases[static_cast<size_t>(code)].isZero()) continue;
    Decimal pct;
    prices::PGetIva(code, issued, issued, pct);
    vat += (bases[static_cast<size_t>(code)] * pct / Decimal(100)).round(2);
  }
  // Merchandise is rounded before the total is formed, so the difference stored in CDocuComet is
  // exactly what rounding to whole pesos added or took. With 5291.50 and 744.61 the total is 6036
  // and the difference -0.11.
  merchandise = merchandise.round(2);
  const Decimal total = (merchandise + vat).round(0);
  ctx.insert("demo08:7",
             "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuMoned, CDocuFchEm, SucuCod, CDocuDto1, CDocuDto2, "
             "CDocuAfcFc, CDocuAfFcC, CDocuFcCot, CarpTipo, CarpNro, CDocuMerca, CDocuIva, CDocuTotal, CDocuComet, "
             "CDocuCodIv, Cod_sector, Cod_seccio, cDocuDeven, C_NCRF_Nro, DREL_Inver, CDocuFcCon) "
             "VALUES (?, ?, ?, 1, ?, 1, ?, 0, ?, ?, ?, '', 0, ?, ?, ?, ?, 0, 0, 0, '', 0, 0, ?)",
             type, number, kDemoSupplier, issued, discount, affected, affected, issued, merchandise, vat, total,
             total - merchandise - vat, Date());
  // Lines are numbered from 1 and keep their net before the discount, while the header's
  // merchandise is already discounted; the percentage itself stands in CDocuDto1.
  int n = 0;
  for (const DemoLine& l : lines) {
    // Each line carries the rate of its code at the document's date.
    Decimal pct;
    prices::PGetIva(l.vat, issued, issued, pct);
    ctx.insert("demo08:8",
               "INSERT INTO CDOCUL (CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, Cod_prod, CDocuNetoL, CDocuIvaLi, "
               "CPor_iva) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               type, number, kDemoSupplier, ++n, Decimal(l.product), dec(l.net), l.vat, pct);
  }
}

// The station's clock on the reference date while the postings run, and as
// it was afterwards.
class ReferenceClock {
 public:
  // Two readings 2 ms apart that come out equal are taken to mean that the clock was already
  // fixed. Both must be read before setFixed, which would make them equal in any case.
  explicit ReferenceClock(const Date& day) {
    const DateTime a = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const DateTime b = Clock::now();
    wasFixed_ = a == b;
    before_ = a;
    Clock::setFixed({day, 9, 30, 0});
  }
  // Runs also when a posting throws, so the 09:30 reference time does not outlast the demo step. A
  // clock that was fixed gets its earlier time back; otherwise it is reset.
  ~ReferenceClock() {
    if (wasFixed_)
      Clock::setFixed(before_);
    else
      Clock::reset();
  }

 private:
  bool wasFixed_ = false;
  // Used only when wasFixed_ is true.
  DateTime before_;
};

}  // namespace

// Seeds first and posts afterwards: the postings read the accounts, the supplier and the documents
// inserted here. The product, VAT rate, folder and member rows are not inserted by this step, so
// they must exist already.
void demo(demo::Context& ctx) {
  ctx.say("plan de cuentas, cuentas automáticas y preferencias contables");
  chart(ctx);
  ctx.insert("demo08:9", "INSERT INTO ACREED (Nro_acreed, Nom_acreed, Cod_imputa, PrTrIVA) VALUES (?, ?, ?, 0)",
             kDemoSupplier, "DISTRIBUIDORA DEL ESTE S.A.", dec("2111.001"));
  // Its dollar documents go to the foreign suppliers' account.
  ctx.insert("demo08:10", "INSERT INTO AUXRUB (AuxRTipo, AuxRNro, Cod_moneda, AuxRImputa) VALUES ('AXC', ?, 2, ?)",
             kDemoSupplier, dec("2112.001"));

  // The credit note below passes this day as its affected date, which ties it to the invoice; the
  // invoice itself passes an empty date.
  const Date invoiceDay = ctx.today.addDays(-3);
  purchase(ctx, "FCCR", 1201, invoiceDay, Date(), Decimal(5),
           {{10005000, "2290", 2}, {10003000, "1390", 2}, {10007000, "1890", 3}});
  // The net of 278 is a fifth of the invoice's 1390 line for the same product. After the discount
  // it is 264.10; at 10 percent VAT the sum is 290.51, so the total is 291 and the rounding 0.49.
  purchase(ctx, "NCRE", 88, ctx.today.addDays(-1), invoiceDay, Decimal(5), {{10003000, "278", 2}});

  ctx.say("asientos de compras y de caja");
  // Shares the connection of ctx, so the postings see the rows just inserted. The session, its
  // messages and the settings are complete before ScopedSession takes it over, and they are
  // declared earlier so that they outlive it.
  Session cashDesk;
  cashDesk.connection = &ctx.db;
  HeadlessMessages told;
  cashDesk.messages = &told;
  cashDesk.settings.set("station", "DEMO02");
  ScopedSession scope(cashDesk);
  ReferenceClock clock(ctx.today);
  PAsiCom2("FCCR", 1201, kDemoSupplier);
  PAsiCom2("NCRE", 88, kDemoSupplier);
  // The second argument is a folder number, not a member: PJAsiCuCa reads the member from that
  // folder's CarpCli. Being positive, 1500 takes the path that posts the four lines.
  PJAsiCuCa("GECT", kDemoCapitalMember, Decimal(1500), ctx.today, "APOR", 9001);
}

}  // namespace nax::ledger
