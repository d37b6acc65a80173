#include "common/site_flags.h"

#include "platform/db/connection.h"

namespace nax::common {
namespace {

// Both markers in one read, so that work asking both inside one ReadOnce
// scope reads them once: the same statement with the same values.
int marker(int which) {
  auto& q = db::Default().stmt("PesVurak:1",
                               "SELECT SUM(CASE WHEN CarpTipo = ? THEN 1 ELSE 0 END), "
                               "SUM(CASE WHEN CarpTipo = ? THEN 1 ELSE 0 END) FROM FOLDER "
                               "WHERE CarpNro = 1 AND CarpTipo IN (?, ?)");
  int flag = q.exec("VRK", "PILU", "VRK", "PILU") == db::kOk && q.i(which) > 0 ? 1 : 0;
  q.close();
  return flag;
}

}  // namespace

void PesVurak(int& flag) { flag = marker(0); }

void PesPilun(int& flag) { flag = marker(1); }

void PesApagon(int& flag) { flag = 1; }

}  // namespace nax::common
