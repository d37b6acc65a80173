// Deleting an unconfirmed purchase document with everything that hangs on
// it, and closing a confirmed one. Each runs as one unit of work: every
// change together or none, the audit line once the change is stored.
#pragma once

#include <string>

#include "platform/db/result_codes.h"

namespace nax::purchases::assembly {

inline constexpr const char* kClosedText = "ORDC Cerrada";

// action "E": an unconfirmed document goes with its line texts, delivery
// records (those of lines it no longer has are marked "X"), lines,
// instalments, payment movements (and a paper no movement is left on),
// pending lots and header. "C": a confirmed document is closed (status 2,
// goods, VAT and total 0, lines 2, no instalments) and "ORDC Cerrada" shows
// once it is committed; "L" the same without the box. Anything else, or a
// document in the other state, changes nothing. A failed write rolls the
// whole unit back and writes no audit line. Answers 0 when the change is
// stored, 101 when there is nothing to change (no such document, or one in
// the other state), or the code of the lock not granted, the refused write
// or the commit that failed (nothing changed; the layer has told the
// person).
NAX_EXAMINED int PDelORDC(const std::string& type, int number, int supplier, const std::string& action);

// Site steps of the closing on the 'VRK' site. Nothing is checked or
// adjusted on the order there: the flag stays "S".
void pcbureordz(const std::string& type, int number, int supplier, const std::string& text, int value,
                std::string& valid);
void pajusvrkp(const std::string& type, int number, int supplier, const std::string& mode, const std::string& flag);

// Deletes the pending lot rows (StkLStat below 0) of a document of the
// system: type and number, and the supplier as the movement's account.
// Pending work of the caller; false when the delete failed.
bool pelimlot(const std::string& system, const std::string& type, int number, int supplier);

}  // namespace nax::purchases::assembly
