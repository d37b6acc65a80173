/*
 * Finds a product's picture file by building candidate names and testing each one on disk. The
 * folder comes from the station's LOGIN row, or from its branch's SUCU row when the station has
 * none. Both results hold the not-found answer before the first test, so leaving early needs no
 * further work.
 */
#include "products/viewer/photo_lookup.h"

#include <algorithm>
#include <filesystem>

#include "common/station_context.h"
#include "kernel/text.h"
#include "platform/db/connection.h"

namespace nax::products::viewer {
namespace {

std::string withSlash(std::string folder) {
  std::replace(folder.begin(), folder.end(), '\\', '/');
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string productPhotoFolder() {
  auto& db = db::Default();
  auto& station = db.stmt("productPhotoFolder:1", "SELECT WkStFProPa, SucuCod FROM LOGIN WHERE LogiWkSt = ?");
  std::string folder;
  long long branch = 0;
  if (station.exec(common::stationName()) == db::kOk) {
    folder = trimBlanks(station.s(0));
    branch = station.i(1);
  }
  station.close();
  if (folder.empty() && branch > 0) {
    auto& sucu = db.stmt("productPhotoFolder:2", "SELECT SucuFProPa FROM SUCU WHERE SucuCod = ?");
    if (sucu.exec(branch) == db::kOk) folder = trimBlanks(sucu.s(0));
    sucu.close();
  }
  return withSlash(folder) + "FOTOPRO/";
}

void PGetFProd(const Decimal& product, std::string& found, std::string& path) {
  found = "N";
  const std::string folder = trimBlanks(productPhotoFolder());
  path = folder + "none.bmp";
  if (product.isZero()) return;
  const Decimal whole = product.trunc(0);
  // The full code is tried in all three formats before the master code: 7000012 tests 7000012.bmp,
  // .jpg and .gif, then 7.bmp, 7.jpg and 7.gif.
  for (const Decimal& code : {whole, (whole / Decimal(1000000)).trunc(0)}) {
    for (const char* format : {"bmp", "jpg", "gif"}) {
      const std::string name = folder + code.str(0) + "." + format;
      // With an error_code, a missing or unreadable folder counts as no file instead of throwing.
      std::error_code ec;
      if (std::filesystem::is_regular_file(name, ec)) {
        found = "S";
        path = name;
        return;
      }
    }
  }
}

}  // namespace nax::products::viewer
