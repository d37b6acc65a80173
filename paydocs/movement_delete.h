// Deleting one movement of a payment paper, which takes its amount off the
// paper that stands for the movement's voucher (an order issued for a
// payee). The procedure commits on the shared connection.
#pragma once

#include <string>

namespace nax::paydocs {

// The right to delete a movement, tested with PTienePermiso: free while
// OPCION does not define the option, and then only for users granted it.
inline constexpr int kDeleteMovementMenu = 1160;
inline constexpr int kDeleteMovementOption = 77;

// Deletes the movement of the paper (type, number, issuer) numbered
// `movement` and sets `ok` to 1, or changes nothing and sets `ok` to 0.
//
// It deletes only when the station's user holds the right, the movement
// still exists, its voucher is itself a paper (the type's first four
// characters, the voucher number and account) whose last status is 4, and
// the movement's amount does not exceed what remains of that paper. Under
// the paper's row lock the movement is read again with a lock and deleted,
// then the paper is reduced by its amount; a paper that reaches zero is
// deleted together with its own movements, so none is left without its
// paper. A deletion writes an audit line. The work is committed, and with
// it whatever the caller had pending; only when the paper's change fails
// after the movement was deleted is everything pending rolled back instead
// (the caller's work too), so that no half deletion is ever saved.
void PDelMovA(const std::string& paperType, const std::string& paperNumber, int issuer, int movement, int& ok);

}  // namespace nax::paydocs
