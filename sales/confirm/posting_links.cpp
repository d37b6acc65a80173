// The slots of the posting steps and of the driver's printout, filled by the
// program's links only.
#include "sales/confirm/confirm_driver.h"
#include "sales/confirm/posting_links.h"

namespace nax::sales::confirm {

PostingLinks& postingLinks() {
  static PostingLinks links;
  return links;
}

DriverLinks& driverLinks() {
  static DriverLinks links;
  return links;
}

}  // namespace nax::sales::confirm
