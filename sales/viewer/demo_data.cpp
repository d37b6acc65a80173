// Demo rows of the sales document viewer: the salesmen, the doctors who
// prescribe on pharmacy lines and the extra texts of the documents' lines.
#include "platform/db/demo.h"
#include "road/world.h"

namespace nax::sales::viewer {

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("vendedores y médicos");
  const DemoMasters m = demoMasters(ctx.today);
  demo::insertRows(ctx, m.salesmen, m.doctors);

  forEachMember(ctx, {}, "textos de líneas", [&](const MemberWorld& w) { return demo::insertRows(ctx, w.lineTexts); });
}

}  // namespace nax::sales::viewer
