// The sales confirmation driver: the one entry through which a sales
// document is checked, printed, matched to its orders, confirmed and posted.
// It issues no commit of its own; its caller commits after the call.
#pragma once

#include <functional>
#include <string>

namespace nax::sales::confirm {

// The confirmation right of sales documents.
inline constexpr int kConfirmMenu = 9020;

// PVPrint: `status` is the DocuStatus the caller holds; it comes back -8 for
// a document held unconfirmed and 0 once the confirmation step ran. The
// format is accepted and not used.
void PVPrint(const std::string& type, int number, int controlCode, int& status, const std::string& format);

// The printout the driver asks for: one copy of the document's printed
// representation to the given output ("SCR", the screen preview). Only the
// program's links fill it; without it the driver draws nothing.
struct DriverLinks {
  std::function<void(const std::string& type, int number, int copies, const std::string& output)> RImpCFE;
};
DriverLinks& driverLinks();

}  // namespace nax::sales::confirm
