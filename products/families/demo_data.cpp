// Demo rows of the product families: families, subfamilies and units of
// measure of the demo world's products.
#include "platform/db/demo.h"
#include "road/world.h"

namespace nax::products::families {

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("familias, subfamilias y medidas");
  const DemoMasters m = demoMasters(ctx.today);
  demo::insertRows(ctx, m.measures, m.families, m.subfamilies);
}

}  // namespace nax::products::families
