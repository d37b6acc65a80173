/*
 * Finds a person's accounts through the tax number they share and, from one account, its mother
 * account. PTabCli filters the rows while it reads them. PCuentaMadre goes from the account to its
 * habilitation, from there by a "C" link to another habilitation, and back to the person's
 * accounts. The two do not call each other, and both give an empty or zero result when nothing is
 * found.
 */
#include "retention/mother_account.h"

#include "platform/db/connection.h"

namespace nax::retention {

void PTabCli(const std::string& taxNumber, const std::string& mode, std::vector<AccountRow>& list, int& count) {
  list.clear();
  count = 0;
  auto& st = db::Default().stmt(
      "PTabCli:1",
      "SELECT D.Nro_deudor, D.DeudSusp, D.HabiCod, H.HabiTipo, H.AreaCod FROM DEUDOR D "
      "LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod WHERE D.Ruc_deudor = ? ORDER BY D.Nro_deudor");
  for (int rc = st.exec(taxNumber); rc == db::kOk; rc = st.next()) {
    const std::string status = st.s(1);
    // A blank status counts as active; only mode "S" lets the other statuses through.
    const bool active = status.empty() || status == "A";
    if (!(active || mode == "S")) continue;
    if (mode == "V" && st.s(3) != "1") continue;
    list.push_back({st.num(0), st.num(4), st.num(2)});
    ++count;
  }
  st.close();
}

void PCuentaMadre(int account, int& mother) {
  mother = 0;
  auto& own = db::Default().stmt("PCuentaMadre:1",
                                 "SELECT D.HabiCod, H.HabiTipo, D.Ruc_deudor FROM DEUDOR D "
                                 "LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod WHERE D.Nro_deudor = ?");
  if (own.exec(account) != db::kOk) return;
  const int habilitation = own.num(0);
  const std::string kind = own.s(1);
  const std::string taxNumber = own.s(2);
  // An account already in a type "1" habilitation has no mother account, so the result stays 0.
  if (kind == "1") return;

  int motherHabilitation = 0;
  auto& links = db::Default().stmt(
      "PCuentaMadre:2",
      "SELECT HabiSino FROM HABISIN WHERE HabiCod = ? AND SinoTipo = ? ORDER BY HabiSino");
  if (links.exec(habilitation, "C") == db::kOk) motherHabilitation = links.num(0);
  links.close();

  // The person's accounts with the kind of their habilitation, in one read:
  // the last one of a type "1" habilitation that is the linked one counts.
  auto& accounts = db::Default().stmt("PCuentaMadre:4",
                                      "SELECT D.Nro_deudor, D.HabiCod, H.HabiTipo FROM DEUDOR D "
                                      "LEFT JOIN HABILI H ON H.HabiCod = D.HabiCod WHERE D.Ruc_deudor = ? "
                                      "ORDER BY D.Nro_deudor");
  // Each match overwrites the one before: if accounts 120 and 340 both qualify, 340 is returned.
  for (int rc = accounts.exec(taxNumber); rc == db::kOk; rc = accounts.next())
    if (accounts.i(1) == motherHabilitation && accounts.s(2) == "1") mother = accounts.num(0);
  accounts.close();
}

}  // namespace nax::retention
