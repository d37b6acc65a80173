/*
 * Turns a status code into texts and a usable flag through one constant table. The public
 * functions that take a code go through find, so they agree on what counts as known, and each
 * picks its own answer for an unknown one. PSitCli reads an account's status and closing day and
 * leaves the decision to situationOf, which callers holding the row use directly.
 */
#include "terminal/member_status.h"

#include <array>

#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::terminal {
namespace {

struct StatusRow {
  const char* code;
  const char* text;
  bool usable;
  const char* caption;
};

// Every status code: its text, whether the account stays usable and the
// caption the terminal's list shows.
constexpr std::array<StatusRow, 15> kStatuses{{
    {"", "ACTIVA", true, "Activa"},
    {"A", "ACTIVA2", true, "Activa 2"},
    {"S", "CREDITO SUSPENDIDO", true, "Credito Suspendido"},
    {"U", "DUPLICADO", true, "Duplicado"},
    {"E", "ELIMINADO", false, "Eliminado"},
    {"F", "FALLECIDO", false, "Fallecido"},
    {"D", "SEPARADO", false, "Separado"},
    {"B", "BAJA", false, "Baja"},
    {"L", "LICENCIA", false, "Licencia"},
    {"X", "EXTRAVIO CARNE", true, "Extravio de Carne"},
    {"R", "AUTORIZADO POR LA UNIDAD", true, "Autorizado por la Unidad"},
    {"T", "SALDO EXCEDIDO", false, "Saldo Excedido"},
    {"I", "CUOTA IMPAGA", false, "Cuota Impaga"},
    {"2", "AGUINALDO", false, "Aguinaldo"},
    {"3", "ALQUILER", true, "Alquiler"},
}};

// " " is trimmed to "" and so finds "ACTIVA"; "A " finds "A". The pointer leads into the constant
// table, so it stays valid, and it is null for an unknown code, which callers must test.
const StatusRow* find(const std::string& status) {
  // A code as stored in char(1): trailing blanks do not count.
  const std::string code(rtrimBlanks(status));
  for (const StatusRow& r : kStatuses)
    if (code == r.code) return &r;
  return nullptr;
}

}  // namespace

void PDescStatus(const std::string& status, std::string& text) {
  const StatusRow* r = find(status);
  text = r ? r->text : "DESCONOCIDO";
}

std::string usableFlag(const std::string& status) {
  const StatusRow* r = find(status);
  // An unknown code counts as not usable.
  return r && r->usable ? "S" : "N";
}

std::string statusCaption(const std::string& status) {
  const StatusRow* r = find(status);
  return r ? r->caption : "";
}

void PSitCli(int account, std::string& text, std::string& usable) {
  text.clear();
  usable = "N";
  auto& q = db::Default().stmt("PSitCli:1",
                               "SELECT D.DeudSusp, C.CierDay FROM DEUDOR D "
                               "LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod "
                               "LEFT JOIN CIERRES C ON C.CierCod = H.CierCod "
                               "WHERE D.Nro_deudor = ?");
  int rc = q.exec(account);
  std::string status;
  long long closingDay = 0;
  if (rc == db::kOk) {
    status = q.s(0);
    closingDay = q.i(1);
  }
  q.close();
  messages().cancelRequested();  // a single row: nothing left to stop
  // Tested after the close, so the statement is closed on both paths; the empty text and "N" set
  // at the top stand.
  if (rc != db::kOk) return;
  situationOf(status, closingDay, text, usable);
}

void situationOf(const std::string& status, long long closingDay, std::string& text, std::string& usable) {
  text.clear();
  usable = "N";
  // The closing day outranks the status: "B" with day 0 gives "HABILITACION SIN CIERRE", not
  // "BAJA", while "S" with day 15 gives "CREDITO SUSPENDIDO" and usable "S".
  if (closingDay == 0) {
    text = "HABILITACION SIN CIERRE";
    return;
  }
  PDescStatus(status, text);
  usable = usableFlag(status);
}

}  // namespace nax::terminal
