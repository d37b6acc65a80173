// The demo step of the sales posting.
#pragma once

namespace nax::demo {
struct Context;
}

namespace nax::sales::posting {

// The demo documents at -1 that the demo guide confirms and posts.
inline constexpr int kDemoPostedInvoice = 990011, kDemoCancelledInvoice = 990012, kDemoRefund = 990013;

void postingDemo(demo::Context& ctx);

}  // namespace nax::sales::posting
