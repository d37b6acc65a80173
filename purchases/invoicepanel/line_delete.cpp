#include "purchases/invoicepanel/line_delete.h"

#include "common/fixed_text.h"
#include "documents/lifecycle.h"
#include "kernel/number_format.h"
#include "platform/core/esc_check.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::invoicepanel {

namespace {

struct LineFacts {
  bool found = false;
  bool granted = true;  // false: the line's lock was not granted
  Decimal product, quantity;
  std::string description;
  int status = documents::kPurchaseNotConfirmed;
};

// The line, its product's name and its header's status; with `lock` the
// line's row is taken first, so that what is read stands until the commit.
LineFacts readLine(const std::string& type, int number, int supplier, int line, bool lock) {
  auto& db = db::Default();
  LineFacts f;
  auto& plain = db.stmt("PcDelLin:1",
                        "SELECT Cod_prod, CDocuCanti FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND "
                        "Nro_acreed = ? AND CDocuNroLi = ?");
  auto& locked = db.stmt("PcDelLin:2",
                         "SELECT Cod_prod, CDocuCanti FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND "
                         "Nro_acreed = ? AND CDocuNroLi = ? FOR UPDATE");
  auto& q = lock ? locked : plain;
  const int rc = q.exec(type, number, supplier, line);
  if (rc == db::kOk) {
    f.found = true;
    f.product = q.d(0);
    f.quantity = q.d(1);
  }
  q.close();
  // A lock not granted is no deleted line.
  f.granted = rc == db::kOk || rc == db::kNoMoreRows;
  if (!f.found) return f;
  auto& header = db.stmt("PcDelLin:3",
                         "SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (header.exec(type, number, supplier) == db::kOk) f.status = header.num(0);
  header.close();
  auto& product = db.stmt("PcDelLin:4", "SELECT Des_prod FROM PRODUC WHERE Cod_prod = ?");
  if (product.exec(f.product) == db::kOk) f.description = product.s(0);
  product.close();
  return f;
}

}  // namespace

std::string deleteLineQuestion(const Decimal& product, const std::string& description, const Decimal& quantity) {
  return std::string("Confirma Eliminación de Línea ?") + "\r" + formatPicture(product, "999999 999 999") + " " +
         common::fixedWidth(description, 40) + "\r" + "Cantidad: " + formatField(quantity, 11, 3);
}

void PcDelLin(const std::string& type, int number, int supplier, int line, std::string& ask) {
  auto& db = db::Default();
  // The question waits without holding anything: another station may work
  // on the line meanwhile, and what it did is read again under the lock.
  const LineFacts seen = readLine(type, number, supplier, line, false);
  bool go = seen.found;
  if (go && seen.status != documents::kPurchaseNotConfirmed) {
    messages().exclaim(kConfirmedLineText);
    go = false;
  }
  if (go && ask == "S")
    go = messages().ask(kDeleteLineTitle, deleteLineQuestion(seen.product, seen.description, seen.quantity));
  bool deleted = false;
  if (go) {
    const LineFacts now = readLine(type, number, supplier, line, true);
    if (!now.granted) {
      // Another station holds the line (the wait ended, or Esc): nothing
      // is deleted, nothing stays pending, and the person is told.
      db.rollback();
      messages().exclaim(kLineNotGrantedText);
      return;
    }
    if (now.found && now.status != documents::kPurchaseNotConfirmed) messages().exclaim(kConfirmedLineText);
    if (now.found && now.status == documents::kPurchaseNotConfirmed) {
      auto& texts = db.stmt("PcDelLin:5",
                            "DELETE FROM CLTX WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND "
                            "CDocuNroLi = ?");
      auto& deliveries = db.stmt("PcDelLin:6",
                                 "DELETE FROM CENTRELE WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND "
                                 "CDocuNroLi = ?");
      auto& row = db.stmt("PcDelLin:7",
                          "DELETE FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? AND "
                          "CDocuNroLi = ?");
      const bool done = texts.exec(type, number, supplier, line) == db::kOk &&
                        deliveries.exec(type, number, supplier, line) == db::kOk &&
                        row.exec(type, number, supplier, line) == db::kOk;
      deleted = done;
      if (!done) db.rollback();  // the three stand or fall together
    }
  }
  EscCheck esc;
  esc.afterRow();
  // A commit that fails has stored nothing of the deletion; nothing of it
  // stays pending, and the line is not said deleted.
  if (db.commit() != db::kOk) {
    db.rollback();
    deleted = false;
  }
  if (deleted) ask = "N";
}

}  // namespace nax::purchases::invoicepanel
