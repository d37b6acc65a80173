// The fiscal-document screens.
#pragma once

#include <string>

namespace nax::cfe::model::screens {

// "Ver XML": the CFE columns of one sales document and its status query,
// which corrects the document's DGI state and signature time stamp. The key
// is handed back as it came.
void WVerXML(const std::string& docuTip, int docuNro);

}  // namespace nax::cfe::model::screens
