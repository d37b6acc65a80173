// The prompt's decision on a typed invoice number. The credit notes that
// name the FCRE are read whole before anything is deleted: a confirmed one
// keeps the number taken (deleting the FCRE would leave it naming another
// invoice later), and an Esc while they are listed deletes nothing.
#include "purchases/assembly/invoice_number.h"

#include <string>
#include <utility>
#include <vector>

#include "documents/lifecycle.h"
#include "platform/core/esc_check.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"
#include "purchases/assembly/invoice_assembly.h"
#include "purchases/assembly/purchase_deletion.h"
#include "purchases/confirm/purchase_conventions.h"

namespace nax::purchases::assembly {

bool confirmInvoiceNumber(int supplier, int number, int& ok) {
  ok = 1;
  if (number == 0) {
    messages().exclaim(kNumberMissingText);
    return false;
  }
  auto& conn = db::Default();
  auto& fcre = conn.stmt("WpideNroFCRE:1",
                         "SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  if (fcre.exec(kInvoiceType, number, supplier) != db::kOk) return true;
  ok = 0;
  if (fcre.num(0) != documents::kPurchaseNotConfirmed) {
    messages().exclaim(kNumberTakenText);
    return false;
  }
  auto& named = conn.stmt("WpideNroFCRE:2",
                          "SELECT CDocuTip, CDocuNro, CDocuStatu FROM CDOCUM WHERE CDocuAfcTi = ? AND CDocuAfcNr = ? "
                          "AND Nro_acreed = ? ORDER BY CDocuAfcTi, CDocuAfcNr, CDocuTip, CDocuNro");
  std::vector<std::pair<std::string, int>> notes;
  for (int rc = named.exec(kInvoiceType, number, supplier); rc == db::kOk; rc = named.next()) {
    if (!confirm::typeIs(named.s(0), "NCRE")) continue;
    if (named.num(2) >= 0) {
      messages().exclaim(kNumberTakenText);
      return false;
    }
    if (named.num(2) == documents::kPurchaseNotConfirmed) notes.emplace_back(named.s(0), named.num(1));
  }
  if (!messages().ask("Nax Compras", std::string(kNumberTakenText) + "\rDesea Eliminarla ?")) return false;
  EscCheck esc;
  for (size_t i = 0; i < notes.size(); ++i)
    if (esc.afterRow()) return false;
  // A deletion that fails (the layer has told the person) keeps the rest:
  // the invoice goes only after all its credit notes went. One gone
  // meanwhile (101) is no failure.
  auto deleted = [&](const std::string& type, int n) {
    const int rc = PDelORDC(type, n, supplier, "E");
    return rc == db::kOk || rc == db::kNoMoreRows;
  };
  for (const auto& [type, noteNumber] : notes)
    if (!deleted(type, noteNumber)) return false;
  // The number is free again once the invoice is gone; the prompt asks for
  // it once more either way.
  if (!deleted(kInvoiceType, number)) return false;
  return false;
}

}  // namespace nax::purchases::assembly
