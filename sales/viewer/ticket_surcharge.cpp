#include "sales/viewer/ticket_surcharge.h"

#include "platform/db/connection.h"

namespace nax::sales::viewer {

void ptraerrecargo(const std::string& ticketType, int ticketNumber, const Decimal& product, int profile,
                   Decimal& percentage) {
  // A ticket may sell one product twice under one profile; the first line
  // speaks for the sales line.
  auto& q = db::Default().stmt(
      "ptraerrecargo:1",
      "SELECT kvenreclin, klinFpor_i FROM KVENTA1 WHERE kventip = ? AND kvennro = ? AND Cod_prod = ? "
      "AND kvenplazo = ? ORDER BY kvennrolin LIMIT 1");
  if (q.exec(ticketType, ticketNumber, product, profile) == db::kOk) {
    const Decimal surcharge = q.d(0);
    percentage = surcharge.isZero() ? q.d(1) : surcharge;
  }
  q.close();
}

}  // namespace nax::sales::viewer
