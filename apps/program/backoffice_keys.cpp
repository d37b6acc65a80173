/*
 * Answers whether a typed key names a stored row, and reads the few values that go with it, over
 * the default connection. Plain existence checks share one helper that binds the key, tests the
 * result and closes the statement; lookups that must tell a null or a zero from a missing row run
 * the statement themselves. Any result other than kOk counts as not found. The message builders at
 * the end turn a failed lookup into text.
 */
#include "apps/program/backoffice_keys.h"

#include "kernel/text.h"
#include "platform/db/connection.h"

namespace nax::program {
namespace {

// One row read with bound values: whether it is there, its first column
// kept in `first` when asked for.
template <typename... A>
bool rowFound(const char* id, const char* sql, std::string* first, const A&... args) {
  auto& q = db::Default().stmt(id, sql);
  const bool found = q.exec(args...) == db::kOk;
  // Copied before the statement is closed; without a row, the caller's string keeps what it held.
  if (found && first) *first = q.text(0);
  q.close();
  return found;
}

// Types come padded with blanks, so "FC     " goes into a message as "FC".
std::string shown(const std::string& type) { return std::string(rtrimBlanks(type)); }

}  // namespace

bool salesDocumentFound(const std::string& type, int number) {
  return rowFound("bo:docume", "SELECT DocuNro FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?", nullptr, type,
                  number);
}

std::optional<int> purchaseDocumentStatus(const std::string& type, int number, int supplier) {
  auto& q = db::Default().stmt(
      "bo:cdocum", "SELECT CDocuStatu FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?");
  std::optional<int> status;
  // Set only when a row came back, so a stored status of 0 stays distinct from a missing document.
  if (q.exec(type, number, supplier) == db::kOk) status = q.num(0);
  q.close();
  return status;
}

// The supplier is part of the key, so several rows can share type and number; one is enough to
// answer.
bool purchaseDocumentNumberFound(const std::string& type, int number) {
  return rowFound("bo:cdocum-nro", "SELECT CDocuNro FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? LIMIT 1", nullptr,
                  type, number);
}

// A missing document and a blank mark both give an empty string, so existence has to be checked
// separately.
std::string purchaseDocumentValue(const std::string& type, int number, int supplier) {
  std::string value;
  rowFound("bo:cdocum-vale", "SELECT CDocuVale FROM CDOCUM WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ?",
           &value, type, number, supplier);
  return shown(value);
}

bool purchaseDocumentHasLines(const std::string& type, int number, int supplier) {
  return rowFound("bo:cdocul",
                  "SELECT CDocuNroLi FROM CDOCUL WHERE CDocuTip = ? AND CDocuNro = ? AND Nro_acreed = ? LIMIT 1",
                  nullptr, type, number, supplier);
}

bool supplierFound(int supplier) {
  return rowFound("bo:acreed", "SELECT Nro_acreed FROM ACREED WHERE Nro_acreed = ?", nullptr, supplier);
}

bool productFound(const Decimal& product) {
  return rowFound("bo:produc", "SELECT Cod_prod FROM PRODUC WHERE Cod_prod = ?", nullptr, product);
}

Decimal productMaster(const Decimal& product) {
  auto& q = db::Default().stmt("bo:produc-mast", "SELECT ProdMastCo FROM PRODUC WHERE Cod_prod = ?");
  Decimal master;
  // A null master and an unknown product both leave the default value; productFound tells them
  // apart.
  if (q.exec(product) == db::kOk && !q.isNull(0)) master = q.d(0);
  q.close();
  return master;
}

bool priceListFound(int list) {
  return rowFound("bo:lista", "SELECT Cod_lista FROM LISTA WHERE Cod_lista = ?", nullptr, list);
}

bool familyFound(int family) {
  return rowFound("bo:famili", "SELECT Cod_famili FROM FAMILI WHERE Cod_famili = ?", nullptr, family);
}

bool selectionCodeFound(const products::selection::SelectionList& list, int code) {
  bool found = false;
  products::selection::readSelectionRows(list, code, "", [&](const products::selection::SelectionRow& row) {
    // The callback returns false at the first row, so that row alone decides: asked for 5 and
    // handed 7 first, the answer is false, as it is when no row comes.
    found = row.code == code;
    return false;
  });
  return found;
}

bool accountFound(const Decimal& account) {
  return rowFound("bo:imputa", "SELECT Cod_imputa FROM IMPUTA WHERE Cod_imputa = ?", nullptr, account);
}

std::optional<int> eventLastInstance(const std::string& code) {
  auto& q = db::Default().stmt("bo:eventos", "SELECT EvenUlt FROM EVENTOS WHERE EvenCod = ?");
  std::optional<int> last;
  // An event whose last instance is null gives 0, while an unknown code gives no value.
  if (q.exec(code) == db::kOk) last = q.isNull(0) ? 0 : q.num(0);
  q.close();
  return last;
}

std::string notFoundDocument(const std::string& type, int number) {
  return "No se encontró el Comprobante " + shown(type) + " " + std::to_string(number);
}

std::string notFoundPurchaseDocument(const std::string& type, int number, int supplier) {
  // The supplier is looked up first, so a mistyped one is named instead of the document. Building
  // this message therefore runs a query.
  if (!supplierFound(supplier)) return "No se encontró el Proveedor " + std::to_string(supplier);
  return "No se encontró el Comprobante " + shown(type) + " " + std::to_string(number) + " del Proveedor " +
         std::to_string(supplier);
}

}  // namespace nax::program
