// Demo rows of the sales document viewer: the salesmen, the doctors who
// prescribe on pharmacy lines and the extra texts of the documents' lines.
#include "platform/db/demo.h"
#include "terminal/testing/road_world.h"

namespace nax::sales_viewer {

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("vendedores y médicos");
  const DemoMasters m = demoMasters(ctx.today);
  for (const auto& r : m.salesmen) insert(ctx.db, r);
  for (const auto& r : m.doctors) insert(ctx.db, r);

  forEachMember(ctx, {}, "textos de líneas", [&](const MemberWorld& w) {
    for (const auto& r : w.lineTexts) insert(ctx.db, r);
    return w.lineTexts.size();
  });
}

}  // namespace nax::sales_viewer
