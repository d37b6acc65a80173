#include "stock/lot_activation.h"

#include <vector>

#include "platform/db/bulk_load.h"
#include "platform/db/connection.h"

namespace nax::stock {
namespace {

struct MovedLot {
  Decimal product;
  std::string lot;
  int pallet = 0;
  Decimal quantity;
  long long packages = 0;
  int account = 0;
};

}  // namespace

int PActLotes(const std::string& system, const std::string& movementType, int number, int account, int line, int depot,
              const Decimal& quantity, const Date& date) {
  auto& db = db::Default();
  // A lock not granted is no missing row, and a refused write no success:
  // either ends the activation with nothing of it left pending.
  auto stop = [&](int rc) {
    db.rollback();
    return rc;
  };
  const bool transfer = movementType.rfind("TMOV", 0) == 0;
  std::vector<MovedLot> moved;

  auto& pending = db.stmt(
      "PActLotes:1",
      "SELECT StkMCuen, Cod_deposi, LoteCod, PallNro FROM STKLOT WHERE SisCod = ? AND StkMTipo = ? AND StkMNro = ? "
      "AND StkMLin = ? AND StkLStat < 0 AND (StkMCuen = ? OR CAST(? AS INTEGER) = 0) "
      "ORDER BY SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro");
  for (int rc = pending.exec(system, movementType, number, line, account, account); rc == db::kOk;
       rc = pending.next()) {
    const int rowAccount = pending.num(0);
    const int rowDepot = pending.num(1);
    const std::string lot = pending.s(2);
    const int pallet = pending.num(3);

    auto& row = db.stmt("PActLotes:2",
                        "SELECT StkLStat, LoteProd, StkLCant, StkLBlts FROM STKLOT WHERE SisCod = ? AND StkMTipo = ? "
                        "AND StkMNro = ? AND StkMCuen = ? AND StkMLin = ? AND Cod_deposi = ? AND LoteCod = ? "
                        "AND PallNro = ? FOR UPDATE");
    const int rowRc = row.exec(system, movementType, number, rowAccount, line, rowDepot, lot, pallet);
    if (rowRc != db::kOk && rowRc != db::kNoMoreRows) {
      row.close();
      pending.close();
      return stop(rowRc);
    }
    if (rowRc != db::kOk || row.i(0) >= 0) {
      row.close();
      continue;
    }
    const Decimal product = row.d(1);
    const Decimal lotQuantity = row.d(2);
    const long long lotPackages = row.i(3);
    row.close();
    // The other half of a transfer waits for the movement of its own sign.
    if (transfer && lotQuantity.sign() != quantity.sign()) continue;

    auto& totals = db.stmt(
        "PActLotes:3",
        "SELECT LoteCant, LoteBlts, LoteStkP, LoteStkB FROM LOTES WHERE Cod_prod = ? AND LoteCod = ? FOR UPDATE");
    const int totalsRc = totals.exec(product, lot);
    int written = db::kOk;
    if (totalsRc == db::kOk) {
      Decimal bought = totals.d(0), stockQty = totals.d(2);
      long long boughtPackages = totals.i(1), stockPackages = totals.i(3);
      totals.close();
      if (system != "VEN") {
        bought += lotQuantity;
        boughtPackages += lotPackages;
      }
      stockQty += lotQuantity;
      stockPackages += lotPackages;
      written = db.stmt("PActLotes:4",
                   "UPDATE LOTES SET LoteCant = ?, LoteBlts = ?, LoteStkP = ?, LoteStkB = ? WHERE Cod_prod = ? "
                   "AND LoteCod = ?")
               .write(bought, boughtPackages, stockQty, stockPackages, product, lot);
    } else {
      totals.close();
      if (totalsRc != db::kNoMoreRows) written = totalsRc;
    }

    if (written == db::kOk && lotQuantity > Decimal(0) && pallet != 0)
      written = db.stmt("PActLotes:5", "UPDATE PALLETS SET PallDepo = ? WHERE PallNro = ?").write(depot, pallet);

    // The lot's stock in the depot: a row of its own, or the quantity added
    // to the row already there, in one statement.
    if (written == db::kOk)
      written = db.stmt("PActLotes:6",
                   "INSERT INTO LOTDEP (Cod_prod, LoteCod, Cod_deposi, LoteStkD, LoteStBD) VALUES (?, ?, ?, ?, ?) "
                   "ON CONFLICT (Cod_prod, LoteCod, Cod_deposi) DO UPDATE SET "
                   "LoteStkD = COALESCE(LOTDEP.LoteStkD, 0) + excluded.LoteStkD, "
                   "LoteStBD = COALESCE(LOTDEP.LoteStBD, 0) + excluded.LoteStBD")
               .write(product, lot, depot, lotQuantity, lotPackages);

    if (written == db::kOk && rowDepot == depot) {
      written = db.stmt("PActLotes:8",
                   "UPDATE STKLOT SET StkLStat = 0, LoteMovFec = ? WHERE SisCod = ? AND StkMTipo = ? AND StkMNro = ? "
                   "AND StkMCuen = ? AND StkMLin = ? AND Cod_deposi = ? AND LoteCod = ? AND PallNro = ?")
               .write(date, system, movementType, number, rowAccount, line, rowDepot, lot, pallet);
    } else if (written == db::kOk) {
      moved.push_back({product, lot, pallet, lotQuantity, lotPackages, rowAccount});
      written = db.stmt("PActLotes:9",
                   "DELETE FROM STKLOT WHERE SisCod = ? AND StkMTipo = ? AND StkMNro = ? AND StkMCuen = ? AND "
                   "StkMLin = ? AND Cod_deposi = ? AND LoteCod = ? AND PallNro = ?")
               .write(system, movementType, number, rowAccount, line, rowDepot, lot, pallet);
    }
    if (written != db::kOk) {
      pending.close();
      return stop(written);
    }
  }
  pending.close();

  for (const MovedLot& m : moved) {
    auto& ins =
        db.stmt("PActLotes:10",
                "INSERT INTO STKLOT (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, LoteCod, PallNro, "
                "LoteProd, LoteMovFec, StkLCant, StkLBlts, StkLStat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    // The lot already stands in the movement's depot under the same key:
    // the moved quantity joins it rather than being lost.
    int rc = ins.exec(system, movementType, number, m.account, line, depot, m.lot, m.pallet, m.product, date,
                      m.quantity, m.packages);
    if (rc == db::kDuplicate)
      rc = db.stmt("PActLotes:11",
                   "UPDATE STKLOT SET StkLCant = COALESCE(StkLCant, 0) + ?, StkLBlts = COALESCE(StkLBlts, 0) + ? "
                   "WHERE SisCod = ? AND StkMTipo = ? AND StkMNro = ? AND StkMCuen = ? AND StkMLin = ? AND "
                   "Cod_deposi = ? AND LoteCod = ? AND PallNro = ?")
               .write(m.quantity, m.packages, system, movementType, number, m.account, line, depot, m.lot, m.pallet);
    if (rc != db::kOk) return stop(rc);
  }
  // A bulk load (the demo's stock) may keep the commit for itself, and
  // inside a movement batch or a run's held commits the caller's commit
  // point stores it. A commit that answers 103 stored nothing: the work
  // had been given up.
  if (const int rc = db::commitWork(db); rc != db::kOk) return stop(rc);
  return db::kOk;
}

}  // namespace nax::stock
