/*
 * Runs one single-row query and overwrites the caller's string only on kOk, so a missing row and a
 * failed read look alike to callers.
 */
#include "purchases/invoicepanel/type_description.h"

#include "common/fixed_text.h"
#include "platform/db/connection.h"

namespace nax::purchases::invoicepanel {

void PGetCDes(const std::string& type, std::string& description) {
  auto& q = db::Default().stmt("PGetCDes:1",
                               "SELECT CDocuTip, CDocuDes FROM CDOCUT WHERE CDocuTip = ? ORDER BY CDocuTip LIMIT 1");
  if (q.exec(common::cutChars(type, 5)) == db::kOk) description = q.s(1);
  q.close();
}

}  // namespace nax::purchases::invoicepanel
