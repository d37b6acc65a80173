// The central bank's exchange rate of one date, over HTTPS; not signed.
#pragma once

#include <string>

#include "platform/money/decimal.h"

namespace nax::cfe::model {

// The central bank's host (and port); no default.
inline constexpr const char* kCentralBankHostSetting = "cfe.bcu.host";

// The rate of the date (the text goes into the request as given): the
// answer's first TCC; 0 when the answer holds none or no answer came; -1
// when no host is set, after the status line says so. The tax number is
// not used.
Decimal xgetCot(const std::string& date, const std::string& taxNumber);

}  // namespace nax::cfe::model
