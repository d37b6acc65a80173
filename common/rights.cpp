/*
 * Answers what the station's user may do by asking stationUser for the user and then looking for
 * rows in RIGHTS and OPCION. Each function writes its refusing or zero answer first and raises it
 * only after its reads allow it, so an early return leaves the refusal standing. PPerCnf also
 * tells the person about a refusal, through messages().
 */
#include "common/rights.h"

#include "common/fixed_text.h"
#include "common/station_context.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::common {
namespace {

// Nobody logged on holds no right: 0 (and the codes no user has) never
// reach the rights table.
bool somebody(int user) { return user > 0; }

}  // namespace

void PTienePermiso(int menuCode, int option, int& result) {
  result = 0;
  int user = 0;
  if (!stationUser(user)) return;
  // A code that the key columns cannot hold names no option and no right.
  if (!fitsSmallint(menuCode) || !fitsSmallint(option)) {
    result = 1;
    return;
  }
  // With user 0 the RIGHTS read is skipped but the OPCION read still runs, so with nobody logged
  // on an undefined option gives 1 and a defined one stays 0.
  if (somebody(user)) {
    auto& r = db::Default().stmt("PTienePermiso:2",
                                 "SELECT MenuOpt, UsuaCod, MenuCod FROM RIGHTS "
                                 "WHERE MenuCod = ? AND UsuaCod = ? AND MenuOpt = ?");
    int rc = r.exec(menuCode, user, option);
    r.close();
    if (rc == db::kOk) {
      result = 1;
      return;
    }
    // Any code but kOk and kNoMoreRows is a database error. Going on from here could turn it into
    // a grant if OPCION then had no such option.
    if (rc != db::kNoMoreRows) return;
  }
  auto& o = db::Default().stmt("PTienePermiso:3",
                               "SELECT MenuOpt, MenuCod FROM OPCION WHERE MenuCod = ? AND MenuOpt = ?");
  int rc = o.exec(menuCode, option);
  o.close();
  if (rc == db::kNoMoreRows) result = 1;  // an option that is not defined is free
}

void PGetKey(int& keyLevel) {
  keyLevel = 0;
  int user = 0;
  if (!stationUser(user) || !somebody(user)) return;
  auto& r = db::Default().stmt("PGetKey:2",
                               "SELECT MenuOpt, UsuaCod, MenuCod FROM RIGHTS "
                               "WHERE MenuCod = ? AND UsuaCod = ? AND MenuOpt < 10 "
                               "ORDER BY MenuCod, UsuaCod, MenuOpt");
  // Rows come in ascending option order, so the last one read is the highest: options 2, 5 and 7
  // leave 7. A cancel keeps the level reached so far.
  for (int rc = r.exec(kKeyLevelMenu, user); rc == db::kOk;) {
    keyLevel = r.num(0);
    rc = r.next();
    if (rc == db::kOk && messages().cancelRequested()) break;
  }
  r.close();
}

void PPerCnf(const std::string& documentType, int menuCode, int& result) {
  result = -1;
  int option = 0;
  int user = 0;
  bool readable = stationUser(user);
  if (readable && fitsSmallint(menuCode)) {
    // Of several options for one kind the last in option order decides.
    auto& o = db::Default().stmt("PPerCnf:2",
                                 "SELECT MenuOpt, MenuCod FROM OPCION WHERE MenuCod = ? AND MenuOptPrg = ? "
                                 "ORDER BY MenuCod, MenuOpt DESC LIMIT 1");
    int rc = o.exec(menuCode, cutChars(documentType, 4));
    if (rc == db::kOk) option = o.num(0);
    o.close();
    // A missing OPCION row counts as readable and leaves option at 0, which is granted below; a
    // database error makes this false and result stays -1.
    readable = rc == db::kOk || rc == db::kNoMoreRows;
  }
  if (readable) {
    if (option <= 0) {
      result = 1;
    } else if (somebody(user)) {
      auto& r = db::Default().stmt("PPerCnf:3",
                                   "SELECT MenuOpt FROM RIGHTS WHERE MenuCod = ? AND MenuOpt = ? AND UsuaCod = ?");
      if (r.exec(menuCode, option, user) == db::kOk) result = 1;
      r.close();
    }
  }
  // Reached after a failed read too, so an error shows the same refusal. Menu 1000 gets the edit
  // text, 1001 the confirm text.
  if (result <= 0)
    messages().exclaim(menuCode <= 1000 ? "El Usuario No tiene permiso para Editar este Tipo de Comprobante"
                                        : "El Usuario no Tiene Permiso para Confirmar este Comprobante");
}

}  // namespace nax::common
