#include "prices/dated_prices.h"

#include <string>
#include <vector>

#include "common/site_flags.h"
#include "platform/db/bulk_load.h"
#include "platform/db/connection.h"
#include "platform/money/date.h"
#include "prices/wholesale_freeze.h"

namespace nax::prices {
namespace {

// Inserts the dated price with an empty freeze end, or replaces the price
// of the row that already holds that date and leaves its freeze end.
// Answers 0, or the code of the write that failed.
int storeDated(const char* insertId, const char* updateId, int list, const Decimal& product, const Date& on,
               const Decimal& price) {
  auto& ins = db::Default().stmt(insertId,
                                 "INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis, VigHFMai) "
                                 "VALUES (?, ?, ?, ?, ?)");
  if (const int rc = ins.exec(list, product, on, price, Date()); rc != db::kDuplicate) return rc;
  auto& upd = db::Default().stmt(
      updateId, "UPDATE FECHAP SET Precio_lis = ? WHERE Cod_lista = ? AND Cod_prod = ? AND Fecha_prec = ?");
  return upd.exec(price, list, product, on);
}

// A price is stored whole or not at all: what is pending goes.
int stop(int rc) {
  db::Default().rollback();
  return rc;
}

}  // namespace

int Pnewprc(int list, const Decimal& product, const Date& validFrom, const Decimal& price) {
  auto& db = db::Default();
  // A subfamily or a freeze the engine refused to read (105, 500) is no
  // subfamily and no freeze: nothing is stored from it.
  const long long refused = db.refusals();
  int vatCode = 0;
  auto& sub = db.stmt("Pnewprc:1",
                      "SELECT S.ProdIva FROM PRODUC P "
                      "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
                      "WHERE P.Cod_prod = ?");
  if (sub.exec(product) == db::kOk) vatCode = sub.num(0);
  sub.close();
  if (db.refusals() != refused) return stop(db::kNoTable);

  // An existing row is used as it stands.
  auto& entry = db.stmt("Pnewprc:2",
                        "INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva, PromAble, Precio_vig, "
                        "VigFecha, VigPromo, PromoPct, Lista_impu, CodCaPro, Cod_imesi, Upre_imesi, PrecioMapa) "
                        "VALUES (?, ?, 1, ?, 'N', 0, ?, 0, 0, 0, 0, 0, 0, 0)");
  if (const int rc = entry.exec(list, product, vatCode, Date()); rc != db::kOk && rc != db::kDuplicate) return stop(rc);

  Date stored = validFrom;
  Date freezeEnd;
  std::string frozen;
  PPrecBloq(product, validFrom, freezeEnd, frozen);
  if (frozen == "S" && freezeEnd >= validFrom) stored = freezeEnd.addDays(1);
  if (db.refusals() != refused) return stop(db::kNoTable);
  if (const int rc = storeDated("Pnewprc:3", "Pnewprc:4", list, product, stored, price); rc != db::kOk)
    return stop(rc);
  // A run that holds its commits (the purchase confirmation) stores the
  // price with the rest of its work.
  if (const int rc = db::commitWork(db); rc != db::kOk) return stop(rc);
  return PFixPriz(list, product);
}

int PFixPriz(int list, const Decimal& product) {
  auto& db = db::Default();
  const Date today = Clock::today();
  // The site, the dates, the subfamily and a freeze the engine refused to
  // read (105, 500) are not the product's: nothing is written from them.
  const long long refused = db.refusals();
  int vrk = 0;
  common::PesVurak(vrk);

  std::vector<Date> dates;
  auto& walk = db.stmt("PFixPriz:1",
                       "SELECT Fecha_prec FROM FECHAP WHERE Cod_lista = ? AND Cod_prod = ? ORDER BY Fecha_prec DESC");
  for (int rc = walk.exec(list, product); rc == db::kOk; rc = walk.next()) dates.push_back(walk.date(0));
  walk.close();

  Date nextScheduled;
  for (const Date& on : dates) {
    auto& row = db.stmt("PFixPriz:2",
                        "SELECT Precio_lis FROM FECHAP WHERE Cod_lista = ? AND Cod_prod = ? AND Fecha_prec = ? "
                        "FOR UPDATE");
    if (const int rc = row.exec(list, product, on); rc != db::kOk) {
      row.close();
      // A lock not granted is no deleted date.
      if (rc != db::kNoMoreRows) return stop(rc);
      continue;  // deleted meanwhile by another station
    }
    const Decimal listPrice = row.d(0);
    row.close();

    Decimal account;
    int subfamilyVat = 0;
    auto& sub = db.stmt("PFixPriz:3",
                        "SELECT S.Ven_Imputa, S.ProdIva FROM PRODUC P "
                        "LEFT JOIN SUBFAM S ON S.Cod_famili = P.Cod_famili AND S.SFamCod = P.SFamCod "
                        "WHERE P.Cod_prod = ?");
    if (sub.exec(product) == db::kOk) {
      account = sub.d(0);
      subfamilyVat = sub.num(1);
    }
    sub.close();

    Decimal units, salesAccount;
    int vat = 0;
    auto& entry = db.stmt("PFixPriz:4",
                          "SELECT Upre_venta, Lista_impu, Pcod_iva FROM PRODPR WHERE Cod_lista = ? AND Cod_prod = ? "
                          "FOR UPDATE");
    const int entryRc = entry.exec(list, product);
    if (entryRc == db::kOk) {
      units = entry.d(0);
      salesAccount = entry.d(1);
      vat = entry.num(2);
    }
    entry.close();
    if (entryRc != db::kOk && entryRc != db::kNoMoreRows) return stop(entryRc);
    if (db.refusals() != refused) return stop(db::kNoTable);
    if (units <= Decimal(0)) units = 1;
    if (salesAccount <= Decimal(0)) salesAccount = account;
    if (vat <= 0) vat = subfamilyVat;

    auto writeDefaults = [&] {
      auto& upd = db.stmt("PFixPriz:5",
                          "UPDATE PRODPR SET Upre_venta = ?, Lista_impu = ?, Pcod_iva = ? "
                          "WHERE Cod_lista = ? AND Cod_prod = ?");
      return upd.exec(units, salesAccount, vat, list, product);
    };

    if (on > today) {
      nextScheduled = on;
      if (const int rc = writeDefaults(); rc != db::kOk) return stop(rc);
      continue;
    }
    if (vrk == 1) {
      const WholesaleFreeze f = wholesaleFreezeAt(product, on);
      // The wholesale price that declares a freeze stands inside its own
      // freeze: moving it would drop its freeze end and could overwrite the
      // price stored for the day after.
      const bool declaresIt = f.list == list && f.declaredOn == on;
      if (db.refusals() != refused) return stop(db::kNoTable);
      if (f.frozen && !declaresIt) {
        auto& del = db.stmt("PFixPriz:6", "DELETE FROM FECHAP WHERE Cod_lista = ? AND Cod_prod = ? AND Fecha_prec = ?");
        int rc = del.exec(list, product, on);
        if (rc == db::kOk) rc = storeDated("PFixPriz:7", "PFixPriz:8", list, product, f.end.addDays(1), listPrice);
        if (rc == db::kOk) rc = writeDefaults();
        if (rc != db::kOk) return stop(rc);
        break;
      }
    }
    auto& upd = db.stmt("PFixPriz:9",
                        "UPDATE PRODPR SET Upre_venta = ?, Lista_impu = ?, Pcod_iva = ?, Precio_vig = ?, VigFecha = ? "
                        "WHERE Cod_lista = ? AND Cod_prod = ?");
    if (const int rc = upd.exec(units, salesAccount, vat, listPrice, nextScheduled, list, product); rc != db::kOk)
      return stop(rc);
    break;
  }
  if (const int rc = db::commitWork(db); rc != db::kOk) return stop(rc);
  return db::kOk;
}

}  // namespace nax::prices
