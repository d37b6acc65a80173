// Who created and who confirmed a purchase or a stock document, and when:
// the station's user and clock. A creator is written once; on a purchase
// document the last confirmer wins, on a stock document the first stays.
#pragma once

#include <string>

namespace nax::purchases::confirm {

// circuit "C" a purchase document (CDOCUM by type, number, supplier), "T" a
// stock document (TRASIE by type and number); moment "I" creation, "C"
// confirmation. Both compared as prefixes. Commits.
void PGrbCrCo(const std::string& type, int number, int supplier, const std::string& circuit,
              const std::string& moment);

}  // namespace nax::purchases::confirm
