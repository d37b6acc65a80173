// The supplier's note log: short lines kept per supplier, numbered from 1
// and never more than 98.
#pragma once

#include <string>

namespace nax::purchases::output {

// Appends the note (its first 70 characters) as the supplier's next line
// while the last line is below 98, sets Acr_ult_li to the number and
// commits, also when nothing was stored. The supplier row is read under
// lock first, so two stations appending at once take one number each.
void PAudiAcr(int supplier, const std::string& text);

}  // namespace nax::purchases::output
