// The CFE builder's entry: the source data, the CAE, the receiver checks and
// the stages in their order.
#include "cfe/emission/cfe_builder.h"

#include "platform/db/connection.h"
#include "platform/money/date.h"

namespace nax::cfe::emission {

bool holdsCfe(const std::string& docuXml) { return docuXml.find("<CFE") != std::string::npos; }

std::string motivosMark(const std::string& reason) {
  DateTime now = Clock::now();
  return "<Motivos>" + reason + "</Motivos>\r\n(" + now.date.dmy() + " " + now.hms() + ")";
}

void PCargaCFE(const std::string& docuTip, int docuNro, std::shared_ptr<model::xsdt>& cfe,
               std::string& timestamp, int& status) {
  (void)docuTip;
  (void)docuNro;
  (void)timestamp;
  cfe = model::xsdt::create("dgi_CFEDefType");
  status = kCfeNothingBuilt;
  db::Default().commit();
}

}  // namespace nax::cfe::emission
