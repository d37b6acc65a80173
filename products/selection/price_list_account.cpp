#include "products/selection/price_list_account.h"

#include <set>
#include <string>
#include <utility>

#include "common/fixed_text.h"
#include "platform/core/messages.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::products::selection {
namespace {

// The subfamily's price-list rows that carry `oldAccount`, in key order.
constexpr const char* kRowsOfTheSubfamily =
    " FROM PRODPR WHERE Lista_impu = ? AND Cod_prod IN (SELECT Cod_prod FROM PRODUC WHERE Cod_famili = ? AND "
    "SFamCod = ?)";

void tellKept(int kept) {
  if (kept <= 0) return;
  messages().info("Modifica Imputación",
                  std::to_string(kept) +
                      (kept == 1 ? " fila de Listas de Precios no se pudo modificar y conserva"
                                 : " filas de Listas de Precios no se pudieron modificar y conservan") +
                      " la Imputación anterior");
}

}  // namespace

void PImpuPr(int family, int subfamily, const Decimal& oldAccount, const Decimal& newAccount) {
  auto& db = db::Default();
  // Whatever is pending is committed first, whatever the answer: the
  // question is read with nothing held, so no other station waits on the
  // subfamily while it is up.
  if (db.commit() != db::kOk) return;
  if (messages().askYesNoCancel("Modifica Imputación", "Modifica Imputación en Listas de Precios") !=
      Messages::Choice::Yes)
    return;
  // The rows are walked first, without a lock, with the status line and the
  // Esc check after each: "¿Cancela el programa? (S/N)" comes with nothing
  // held, and Sí keeps the rows reached so far. Only then are they locked,
  // in one locking read (holding nothing, a row another station holds is
  // waited for as long as it is held; Esc stops that wait), and changed in
  // one short transaction; a row changed meanwhile to another account is
  // left alone.
  auto& listed = db.stmt("PImpuPr:4", std::string("SELECT Cod_prod, Cod_lista") + kRowsOfTheSubfamily +
                                          " ORDER BY Cod_prod, Cod_lista");
  std::set<std::pair<std::string, int>> reached;
  for (int r = listed.exec(oldAccount, family, subfamily); r == db::kOk; r = listed.next()) {
    const Decimal product = listed.d(0);
    const int list = listed.num(1);
    messages().status("Modifica Producto " + common::rightAligned(product.str(), 15) + " Lista " +
                      common::rightAligned(list, 6));
    reached.insert({product.str(), list});
    if (messages().cancelRequested()) break;
  }
  listed.close();
  auto& rows = db.stmt("PImpuPr:1", std::string("SELECT Cod_prod, Cod_lista") + kRowsOfTheSubfamily +
                                        " ORDER BY Cod_prod, Cod_lista FOR UPDATE");
  auto& update = db.stmt("PImpuPr:2",
                         "UPDATE PRODPR SET Lista_impu = ? WHERE Cod_lista = ? AND Cod_prod = ? AND Lista_impu = ?");
  int kept = 0, changed = 0;
  int r = reached.empty() ? db::kNoMoreRows : rows.exec(oldAccount, family, subfamily);
  if (r == db::kLocked) {
    // The wait was stopped: every row keeps the old account.
    db.rollback();
    auto& count = db.stmt("PImpuPr:3", std::string("SELECT COUNT(*)") + kRowsOfTheSubfamily);
    if (count.exec(oldAccount, family, subfamily) == db::kOk) kept = count.num(0);
  }
  for (; r == db::kOk; r = rows.next()) {
    const Decimal product = rows.d(0);
    const int list = rows.num(1);
    if (!reached.count({product.str(), list})) continue;
    if (update.exec(newAccount, list, product, oldAccount) == db::kOk)
      ++changed;
    else
      ++kept;
  }
  rows.close();
  messages().status("");
  // A commit refused (the work given up on the way) keeps every change of
  // the run out as well.
  if (db.commit() != db::kOk) kept += changed;
  tellKept(kept);
}

}  // namespace nax::products::selection
