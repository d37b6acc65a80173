// Where a product's photo is: the station's product-photo folder, and in it
// the picture file named by the product's code or else by its master code
// (the code without its last six digits), bmp before jpg before gif; the
// folder's "none.bmp" when there is none. File names are built from the
// numeric code alone, and only existence is tested (names match exactly:
// "123.JPG" is not "123.jpg").
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::products::viewer {

// The station's product-photo folder, ending in "FOTOPRO/": the station's
// LOGIN.WkStFProPa, else its branch's SUCU.SucuFProPa, with "/" as the
// separator; "FOTOPRO/" under the working folder when neither is set.
std::string productPhotoFolder();

// `found` "S" and the file's path when a photo exists, else "N" and the
// folder's "none.bmp"; a product code of 0 tests no file.
void PGetFProd(const Decimal& product, std::string& found, std::string& path);

}  // namespace nax::products::viewer
