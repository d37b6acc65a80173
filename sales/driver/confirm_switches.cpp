// The refund credit switch and the journal-entry switch.
#include "sales/driver/confirm_switches.h"

#include "common/sales_preferences.h"
#include "platform/db/connection.h"

namespace nax::sales::driver {

void PAfctDEVO(std::string& answer) {
  const common::SalesPreferences p = common::salesPreferences();
  if (p.found) answer = p.refundCredit;
}

void PGenera(const std::string& system, std::string& answer) {
  answer = "N";
  auto& con = db::Default().stmt("PGenera:1", "SELECT SisCod FROM SISIMP WHERE Global = 0 AND SisCod = ?");
  if (con.exec("CON") != db::kOk) return;
  answer = "S";
  int low = 0, high = 0;
  if (system == "COM") low = 9, high = 11;
  else if (system == "VEN") low = 7, high = 8;
  // Rows are counted, not purposes: two rows of purpose 7 count as two.
  auto& q = db::Default().stmt("PGenera:2",
      "SELECT COUNT(*) FROM CONAUT C JOIN IMPUTA I ON I.Cod_imputa = C.Cod_imputa "
      "WHERE C.Con_pre = 0 AND C.ConNroPant >= ? AND C.ConNroPant <= ? AND I.Cod_rubro <> 0");
  long long rows = q.exec(low, high) == db::kOk ? q.i(0) : 0;
  if (rows <= high - low) answer = "N";
}

}  // namespace nax::sales::driver
