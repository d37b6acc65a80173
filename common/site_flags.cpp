#include "common/site_flags.h"

#include "platform/db/connection.h"

namespace nax::common {
namespace {

int marker(const char* id, const char* folderType) {
  auto& q = db::Default().stmt(id, "SELECT CarpTipo, CarpNro FROM FOLDER WHERE CarpTipo = ? AND CarpNro = 1");
  int flag = q.exec(folderType) == db::kOk ? 1 : 0;
  q.close();
  return flag;
}

}  // namespace

void PesVurak(int& flag) { flag = marker("PesVurak:1", "VRK"); }

void PesPilun(int& flag) { flag = marker("PesPilun:1", "PILU"); }

void PesApagon(int& flag) { flag = 1; }

}  // namespace nax::common
