// Demo rows of the shared tables: the company, its branches, users and
// rights, currencies with the dollar's rates of the last 400 days, VAT codes
// with a dated rate change, payment profiles, depots and sub-clients. Built
// from the reference date and the shared generator only.
#include <algorithm>
#include <string>
#include <vector>

#include "common/demo_data.h"

namespace nax::common {
namespace {

void company(demo::Context& ctx) {
  ctx.insert("demo02:1",
             "INSERT INTO EMPRES (Cod_empres, Des_empres, Dir_empres, Tel_empres, Cod_pais, Cod_dep, Cod_loc, "
             "Ruc_empres) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             0, "Cooperativa Nax de Consumo", "Av. 18 de Julio 1234", "2900 1234", 1, 1, 1, "219999830019");
  struct Branch { int code; const char* name; const char* address; const char* phone; };
  for (const Branch& b : std::vector<Branch>{{1, "Casa Central", "Av. 18 de Julio 1234", "2900 1234"},
                                             {2, "Sucursal Norte", "Av. Millán 4321", "2308 4321"}})
    ctx.insert("demo02:2", "INSERT INTO SUCU (SucuCod, SucuNom, SucuDir, SucuTel, SucuCDGI) VALUES (?, ?, ?, ?, ?)",
               b.code, b.name, b.address, b.phone, b.code);
}

void usersAndRights(demo::Context& ctx) {
  struct User { int code; const char* name; };
  for (const User& u : std::vector<User>{{1, "ADMIN"}, {2, "CAJERA"}, {3, "SUPERVISOR"},
                                         {666, "POS"}, {667, "ERP"}, {668, "ETIQUETAS"}})
    ctx.insert("demo02:3", "INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?, ?)", u.code, u.name);

  // The options under rights control: what each guards is named by the
  // object or the document kind in MenuOptPrg.
  struct Option { int menu, option; const char* prg; };
  std::vector<Option> options = {
      {1132, 15, "WSocCred"},   {115, 99, "WVRKCredCl"}, {115, 98, "WVerVenc"},
      {98, 20, "WModiVto"},     {2150, 10, "WcVerVenc"}, {2150, 15, "TProdMini"},
      {2150, 20, "TProdMini"},
      {9020, 1, "FCRE"}, {9020, 2, "FCDO"}, {9020, 3, "NCRE"}, {9020, 4, "DEVO"},
      {9010, 1, "FCRE"}, {9010, 2, "REMI"}, {9010, 3, "NCRE"}, {9010, 4, "ORDC"}};
  for (int level = 1; level <= 9; ++level) options.push_back({1011, level, "CLAVE"});
  for (const Option& o : options)
    ctx.insert("demo02:4", "INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptPrg) VALUES (?, ?, ?)", o.menu,
               o.option, o.prg);

  auto grant = [&](int user, int menu, int option) {
    ctx.insert("demo02:5", "INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (?, ?, ?)", menu, user, option);
  };
  // ADMIN holds every option, key level 9 among them.
  for (const Option& o : options) grant(1, o.menu, o.option);
  // CAJERA confirms sales invoices, has key level 1 and may not change credit.
  grant(2, 1011, 1);
  grant(2, 9020, 1);
  grant(2, 9020, 2);
  // SUPERVISOR changes credit up to key level 5 and confirms every sale.
  for (auto [menu, option] : std::vector<std::pair<int, int>>{
           {1132, 15}, {115, 99}, {115, 98}, {98, 20}, {1011, 5}, {9020, 1}, {9020, 2}, {9020, 3}, {9020, 4}})
    grant(3, menu, option);
  // The point-of-sale daemon confirms sales, the ERP daemon purchases.
  for (int option = 1; option <= 4; ++option) {
    grant(666, 9020, option);
    grant(667, 9010, option);
  }
}

void currencies(demo::Context& ctx) {
  ctx.insert("demo02:6",
             "INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo, MonEquDGI, ListaPreRe) VALUES (?, ?, ?, ?, ?)",
             1, "Pesos", "$", "UYU", Decimal(0));
  ctx.insert("demo02:6",
             "INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo, MonEquDGI, ListaPreRe) VALUES (?, ?, ?, ?, ?)",
             2, "Dólares", "U$S", "USD", Decimal(0));

  // The dollar on every working day of the last 400 days and on the
  // reference date itself, whatever day of the week it is: a site has the
  // day's rate when its stations open. A walk in ten-thousandths of a peso
  // that stays inside 39.40-43.60, with the buying rate ("C") 0.40 below and
  // the selling rate ("V") 0.40 above.
  const Decimal spread("0.40");
  long long rate = 415000;
  for (Date d = ctx.today.addDays(-400); d <= ctx.today; d = d.addDays(1)) {
    int dow = d.dayOfWeek();
    if ((dow == 1 || dow == 7) && d != ctx.today) continue;
    rate += ctx.random.between(-1200, 1200);
    rate = std::clamp(rate, 394000LL, 436000LL);
    Decimal r = Decimal::fromMantissa(rate, 4);
    ctx.insert("demo02:7",
               "INSERT INTO COTIZA (Cod_moneda, Fecha_coti, Imp_cotiz, Arbitraje_, MoneIndice) VALUES (?, ?, ?, ?, ?)",
               2, d, r, r - spread, r + spread);
  }
}

// The site marker: the FOLDER row that switches a site's own behaviour.
void site(demo::Context& ctx) {
  if (ctx.site.empty()) return;
  ctx.insert("demo02:site", "INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES (?, ?)", ctx.site, 1);
}

void vat(demo::Context& ctx) {
  struct Code { int code; const char* desc; const char* before; const char* now; long long salesAcc, purchAcc; };
  // The rates changed on 1 January two years back: basic 23 -> 22, minimum
  // 14 -> 10; exempt stays 0.
  const Date old = Date::ymd(2000, 1, 1);
  const Date change = Date::ymd(ctx.today.year() - 2, 1, 1);
  for (const Code& c : std::vector<Code>{{1, "EXENTO", "0", "0", 0, 0},
                                         {2, "MINIMO", "14", "10", 21412, 11512},
                                         {3, "BASICO", "23", "22", 21411, 11511}}) {
    ctx.insert("demo02:8", "INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (?, ?)", c.code, c.desc);
    if (c.salesAcc) {
      ctx.insert("demo02:9", "INSERT INTO IVAS2 (Cod_iva, ItemIVA, Cod_imputa) VALUES (?, ?, ?)", c.code, "IV",
                 Decimal(c.salesAcc));
      ctx.insert("demo02:9", "INSERT INTO IVAS2 (Cod_iva, ItemIVA, Cod_imputa) VALUES (?, ?, ?)", c.code, "IC",
                 Decimal(c.purchAcc));
    }
    // IvaPct2 is the percentage that postings apply; IvaPct1 is not used here.
    for (auto [from, pct] : std::vector<std::pair<Date, const char*>>{{old, c.before}, {change, c.now}})
      ctx.insert("demo02:10",
                 "INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor, IvaPct1, IvaPct2) VALUES (?, ?, ?, ?, ?)", c.code,
                 from, Decimal(pct), Decimal(0), Decimal(pct));
  }
}

void profilesDepotsSubclients(demo::Context& ctx) {
  struct Profile { int code; const char* desc; const char* obs; const char* type; const char* moraPesos;
                   const char* moraOther; int grace; int instalments; };
  for (const Profile& p : std::vector<Profile>{
           {1, "Contado", "Pago al contado", " ", "0", "0", 0, 1},
           {2, "30 días", "Pago a 30 días de la fecha de factura", " ", "36", "12", 5, 1},
           {3, "3 cuotas", "Tres cuotas mensuales por retención de haberes", "T", "36", "12", 5, 3},
           {6, "6 cuotas", "Seis cuotas mensuales por retención de haberes", "T", "36", "12", 5, 6},
           {12, "12 cuotas", "Doce cuotas mensuales por retención de haberes", "T", "36", "12", 5, 12},
           {999, "Pago inmediato", "Se paga en el momento", " ", "0", "0", 0, 1}})
    ctx.insert("demo02:11",
               "INSERT INTO PERFIL (PlazCod, PlazDesc, PlazObs, PlazTip, PlazMoraPc, PlazMoraDo, PlazGracia, "
               "PlazDesFvs, MPagCod, MPagCuot) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               p.code, p.desc, p.obs, p.type, Decimal(p.moraPesos), Decimal(p.moraOther), p.grace, "N", 0,
               p.instalments);

  ctx.insert("demo02:12", "INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (?, ?)", 1, "Depósito Central");
  ctx.insert("demo02:12", "INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (?, ?)", 2, "Depósito Norte");

  // Dependants of the first demo member.
  ctx.insert("demo02:13", "INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom, SCliCed) VALUES (?, ?, ?, ?)", 1001, 1,
             "PEREZ, JUAN", 4987654);
  ctx.insert("demo02:13", "INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom, SCliCed) VALUES (?, ?, ?, ?)", 1001, 2,
             "GOMEZ PEREZ, LUCIA", 5876543);
}

}  // namespace

void demo(demo::Context& ctx) {
  ctx.say("empresa, sucursales, usuarios y permisos");
  company(ctx);
  usersAndRights(ctx);
  ctx.say("monedas y cotizaciones");
  currencies(ctx);
  ctx.say("IVA, perfiles de pago, depósitos y subclientes");
  vat(ctx);
  profilesDepotsSubclients(ctx);
  site(ctx);
}

}  // namespace nax::common
