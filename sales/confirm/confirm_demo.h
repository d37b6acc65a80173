// The confirmation's demo rows, written by the sales documents' demo step.
#pragma once

namespace nax::demo {
struct Context;
}

namespace nax::sales::confirm {

void confirmationDemo(demo::Context& ctx);

}  // namespace nax::sales::confirm
