#include "common/small_lookups.h"

#include "common/fixed_text.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/db/connection.h"

namespace nax::common {
namespace {

// The identity number as the account's tax number carries it: written in a
// field of 8 and the blanks dropped; "" when it does not fit the field (no
// account can then match).
std::string identityText(long long n) {
  std::string t = std::to_string(n);
  return t.size() > 8 ? "" : t;
}

}  // namespace

void PGetNoPa(long long identityNumber, std::string& name) {
  name.clear();
  bool cancelled = false;
  if (std::string ruc = identityText(identityNumber); !ruc.empty()) {
    auto& q = db::Default().stmt("PGetNoPa:1",
                                 "SELECT Nom_deudor, Ruc_deudor FROM DEUDOR WHERE Ruc_deudor = ? AND CateTip = 2 "
                                 "ORDER BY Ruc_deudor");
    // Every matching account is read and the last one read wins.
    for (int rc = q.exec(ruc); rc == db::kOk;) {
      name = q.s(0);
      rc = q.next();
      if (rc == db::kOk && messages().cancelRequested()) {
        cancelled = true;
        break;
      }
    }
    q.close();
  }
  if (!trimBlanks(name).empty() || !fitsInteger(identityNumber)) return;
  auto& s = db::Default().stmt("PGetNoPa:2",
                               "SELECT SCliNom, SCliCed FROM SUBCLI WHERE SCliCed = ? ORDER BY SCliCed");
  // A cancel during the account search still lets the first sub-client in.
  for (int rc = s.exec(identityNumber); rc == db::kOk;) {
    name = s.s(0);
    if (cancelled) break;
    rc = s.next();
    if (rc == db::kOk && messages().cancelRequested()) break;
  }
  s.close();
}

void Pplazobs(int profileCode, std::string& text) {
  text.clear();
  if (!fitsSmallint(profileCode)) return;
  auto& q = db::Default().stmt("Pplazobs:1",
                               "SELECT PlazDesc, PlazObs, PlazCod FROM PERFIL WHERE PlazCod = ? "
                               "ORDER BY PlazCod LIMIT 1");
  if (q.exec(profileCode) == db::kOk)
    text = std::to_string(profileCode) + " " + trimBlanks(q.s(0)) + " " + trimBlanks(q.s(1));
  q.close();
}

void PgetPlazTip(int profileCode, std::string& profileType) {
  if (!fitsSmallint(profileCode)) return;
  auto& q = db::Default().stmt("PgetPlazTip:1",
                               "SELECT PlazTip, PlazCod FROM PERFIL WHERE PlazCod = ? ORDER BY PlazCod LIMIT 1");
  if (q.exec(profileCode) == db::kOk) profileType = q.s(0);
  q.close();
}

void PGetDepo(int depotCode, std::string& depotName) {
  if (!fitsSmallint(depotCode)) return;
  auto& q = db::Default().stmt("PGetDepo:1",
                               "SELECT Des_deposi, Cod_deposi FROM DEPOSI WHERE Cod_deposi = ? "
                               "ORDER BY Cod_deposi LIMIT 1");
  if (q.exec(depotCode) == db::kOk) depotName = q.s(0);
  q.close();
}

void PGetLastCobF(int account, Date& issueDate) {
  // The newest run of the member with a collection date; runs not yet
  // collected are passed over, however new.
  auto& q = db::Default().stmt("PGetLastCobF:1",
                               "SELECT R.ReteFEmi FROM RETCLI R JOIN RETENC E "
                               "ON E.ReteFEmi = R.ReteFEmi AND E.HabiCod = R.HabiCod "
                               "WHERE R.CliNro = ? AND E.ReteFCob IS NOT NULL AND E.ReteFCob > ? "
                               "ORDER BY R.CliNro, R.ReteFEmi DESC LIMIT 1");
  if (q.exec(account, Date()) == db::kOk) issueDate = q.date(0);
  q.close();
}

void PTraCedSoc(int account, std::string& taxNumber) {
  auto& q = db::Default().stmt("PTraCedSoc:1",
                               "SELECT Ruc_deudor, Nro_deudor FROM DEUDOR WHERE Nro_deudor = ? "
                               "ORDER BY Nro_deudor LIMIT 1");
  if (q.exec(account) == db::kOk) taxNumber = q.s(0);
  q.close();
}

}  // namespace nax::common
