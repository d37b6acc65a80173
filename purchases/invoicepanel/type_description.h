// The description of a purchase document type as the type catalogue
// (CDOCUT) keeps it, looked up by the type's first five characters.
#pragma once

#include <string>

namespace nax::purchases::invoicepanel {

// description becomes CDocuDes of the catalogue row of the type's first
// five characters; without such a row it stays as passed (the callers
// pass blanks). Reads only.
void PGetCDes(const std::string& type, std::string& description);

}  // namespace nax::purchases::invoicepanel
