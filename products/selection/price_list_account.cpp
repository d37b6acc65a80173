#include "products/selection/price_list_account.h"

#include <string>

#include "common/fixed_text.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::products::selection {
void PImpuPr(int family, int subfamily, const Decimal& oldAccount, const Decimal& newAccount) {
  auto& db = db::Default();
  int failed = 0;
  if (messages().askYesNoCancel("Modifica Imputación", "Modifica Imputación en Listas de Precios") ==
      Messages::Choice::Yes) {
    auto& products = db.stmt("PImpuPr:1", "SELECT Cod_prod FROM PRODUC WHERE Cod_famili = ? AND SFamCod = ?");
    auto& rows = db.stmt("PImpuPr:2",
                         "SELECT Cod_lista FROM PRODPR WHERE Cod_prod = ? AND Lista_impu = ? ORDER BY Cod_prod");
    // The old account in the condition: a row another station changed since
    // it was listed keeps what that station wrote.
    auto& update = db.stmt("PImpuPr:3",
                           "UPDATE PRODPR SET Lista_impu = ? WHERE Cod_lista = ? AND Cod_prod = ? AND Lista_impu = ?");
    bool stop = false;
    for (int p = products.exec(family, subfamily); p == db::kOk && !stop; p = products.next()) {
      const Decimal product = products.d(0);
      for (int r = rows.exec(product, oldAccount); r == db::kOk && !stop; r = rows.next()) {
        const int list = rows.num(0);
        messages().status("Modifica Producto " + common::rightAligned(product.str(), 15) + " Lista " +
                          common::rightAligned(list, 6));
        if (update.exec(newAccount, list, product, oldAccount) != db::kOk) ++failed;
        stop = messages().cancelRequested();
      }
      rows.close();
      if (!stop) stop = messages().cancelRequested();
    }
    products.close();
  }
  messages().status("");
  if (failed > 0)
    messages().info("Modifica Imputación",
                    std::to_string(failed) +
                        (failed == 1 ? " fila de Listas de Precios no se pudo modificar y conserva"
                                     : " filas de Listas de Precios no se pudieron modificar y conservan") +
                        " la Imputación anterior");
  db.commit();
}

}  // namespace nax::products::selection
