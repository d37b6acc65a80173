// A member's row as the retention work reads it: its DEUDOR columns with
// its habilitation and closing code. One statement for every step that
// asks, so that the steps of one computation inside a ReadOnce scope (F8)
// read it once. Only reads.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::retention {

struct MemberRow {
  bool found = false;
  std::string name, secondName;   // Nom_deudor, ClieNom2
  Decimal collectionNumber;       // DeudCobNro
  int habilitation = 0;
  std::string habilitationText;   // HabiDes; blank without a HABILI row
  std::string habilitationKind;   // HabiTipo
  int closingCode = 0;            // the habilitation's CierCod
  long long closingDay = 0;       // the closing code's CierDay
  Decimal monthlyCredit, creditAvailable, ceiling;  // DeudWindMN, DeudWindow, DeudAdeuCa
  std::string status;             // DeudSusp
};

MemberRow readMemberRow(int account);

}  // namespace nax::retention
