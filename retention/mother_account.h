// The accounts of one person (one tax number) and the mother account of a
// member: the account of the same person in the habilitation that the
// member's habilitation links to by its first link of kind "C", when that
// habilitation is of type "1". Both only read.
#pragma once

#include <string>
#include <vector>

namespace nax::retention {

struct AccountRow {
  int account = 0;       // Nro_deudor
  int area = 0;          // AreaCod of its habilitation, 0 without HABILI row
  int habilitation = 0;  // HabiCod
};

// The accounts whose Ruc_deudor is `taxNumber`, in account order: mode "S"
// every account, "V" the active ones (status blank or "A") of a type "1"
// habilitation, any other mode the active ones. The list is cleared first
// and holds as many rows as there are accounts.
void PTabCli(const std::string& taxNumber, const std::string& mode, std::vector<AccountRow>& list, int& count);

// Sets `mother` to 0, then to the mother account of `account` when it has
// one (the last qualifying account in account order).
void PCuentaMadre(int account, int& mother);

}  // namespace nax::retention
