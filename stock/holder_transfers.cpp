#include "stock/holder_transfers.h"

#include "platform/db/bulk_load.h"
#include "platform/db/connection.h"

namespace nax::stock {
namespace {

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

int holderRow(const std::string& docType, int docNumber, int line, const Decimal& product, const Date& date,
               const std::string& holderClass, int holder, const Decimal& quantity) {
  const bool depot = holderClass == "D";
  auto& ins = db::Default().stmt(
      "PStkTras:1",
      "INSERT INTO STKMOV (SisCod, StkMTipo, StkMNro, StkMCuen, StkMLin, Cod_deposi, StkMFech, Cod_prod, StkMLogCan, "
      "StkMBltCan, StkMPrec, StkMMon, StkMCMNUCo, StkMCMOUCo, StkMCUSUCo, StkMCMNPon, StkMCMOPon, StkMCUSPon, "
      "StkmOrden, StkMOriCan, StkMCDif, StkMDto, StkMTipoOr, DCMV_COD_M, DMSK_ORDEN, DMSK_FEC_P) "
      "VALUES ('TRA', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0, ?, 0, ?, 0, 0, ?) ON CONFLICT DO NOTHING");
  // A duplicate key leaves the stored row as it is, unreported; a load
  // queues the row.
  return ins.write(docType, docNumber, depot ? 0 : holder, line, depot ? holder : 0, date, product,
           depot ? quantity.round(3) : Decimal(0), containerCount(quantity), "", holderClass.substr(0, 1), "", Date());
}

}  // namespace

long long containerCount(const Decimal& quantity) { return quantity.round(0).toInteger(); }

int PStkTras(const std::string& docType, int docNumber, int line, const Decimal& product, const Date& date,
             const std::string& originClass, int originNumber, const std::string& destinationClass,
             int destinationNumber, const Decimal& quantity) {
  db::Connection& db = db::Default();
  int next = line;
  int rc = db::kOk;
  if (!blank(originClass)) {
    rc = holderRow(docType, docNumber, next, product, date, originClass, originNumber, quantity);
    ++next;
  }
  if (rc == db::kOk && !blank(destinationClass))
    rc = holderRow(docType, docNumber, next, product, date, destinationClass, destinationNumber, -quantity);
  // A bulk load (the demo's stock) may keep the commit for itself, and
  // inside a movement batch or a run's held commits the caller's commit
  // point stores it. A commit that answers 103 stored nothing: the work
  // had been given up.
  if (rc == db::kOk) rc = db::commitWork(db);
  if (rc != db::kOk) db.rollback();
  return rc;
}

}  // namespace nax::stock
