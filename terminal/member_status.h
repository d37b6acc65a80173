// The texts of a member account's status (DeudSusp): the situation text with
// its usable flag, the plain status text, and the captions of the terminal's
// account list. Only reads.
#pragma once

#include <string>

namespace nax::terminal {

// The status text of a code: blank "ACTIVA", "A" "ACTIVA2", "S" "CREDITO
// SUSPENDIDO", ... and "DESCONOCIDO" for a code outside the table (letters
// are compared exactly: "a" is unknown).
void PDescStatus(const std::string& status, std::string& text);

// Whether a status counts as usable: "S" or "N".
std::string usableFlag(const std::string& status);

// The situation of an account: its status text and usable flag, or
// "HABILITACION SIN CIERRE" and "N" when its habilitation has no closing
// day; an empty text and "N" for an account without a row.
void PSitCli(int account, std::string& text, std::string& usable);
// The same from the account's status (DeudSusp) and the closing day of its
// habilitation's closing code, for a caller that has the row.
void situationOf(const std::string& status, long long closingDay, std::string& text, std::string& usable);

// The caption of a status in the terminal's account list ("Activa",
// "Saldo Excedido", ...); the empty text for a letter outside the list.
std::string statusCaption(const std::string& status);

}  // namespace nax::terminal
