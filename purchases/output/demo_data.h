// The purchase output's demo step: named copies, sectors, the mail footer
// and settings, an unconfirmed order to confirm and mail, the events with
// ADMIN subscribed, and a repair shipment for the repair log.
#pragma once

namespace nax::demo {
struct Context;
}

namespace nax::purchases::output {

void demo(demo::Context& ctx);

}  // namespace nax::purchases::output
