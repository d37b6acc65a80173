// Who created and who confirmed a purchase or a stock document, and when:
// the station's user and clock. A creator is written once; on a purchase
// document the last confirmer wins, on a stock document the first stays.
#pragma once

#include <string>

#include "platform/db/result_codes.h"

namespace nax::purchases::confirm {

// circuit "C" a purchase document (CDOCUM by type, number, supplier), "T" a
// stock document (TRASIE by type and number); moment "I" creation, "C"
// confirmation. Both compared as prefixes. Ends at a commit point that
// stores the caller's pending work with the stamp (inside a held run, the
// run's commit does). Answers 0 (also when the document is missing), or
// the code of the lock, write or commit that failed: then everything
// pending is rolled back, the caller's work too.
NAX_EXAMINED int PGrbCrCo(const std::string& type, int number, int supplier, const std::string& circuit,
                          const std::string& moment);

}  // namespace nax::purchases::confirm
