// The opening of a purchase document's print run, as a check: the document
// on the status line, the print mode, and a refusal at a station where
// nobody is logged on. Writes nothing.
#pragma once

#include <string>

namespace nax::purchases::driver {

// supplier and format are not read. At a station with a user, the status
// line ends with the print mode and, after it, the type's format and
// printer at the station's branch ("sin formato" without a CDSUC row).
void PPruCFMT(const std::string& type, int number, int supplier, const std::string& format);

}  // namespace nax::purchases::driver
