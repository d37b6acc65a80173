// Demo rows of the product families: families, subfamilies and units of
// measure of the demo world's products.
#include "platform/db/demo.h"
#include "terminal/testing/road_world.h"

namespace nax::product_families {

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("familias, subfamilias y medidas");
  const DemoMasters m = demoMasters(ctx.today);
  for (const auto& r : m.measures) insert(ctx.db, r);
  for (const auto& r : m.families) insert(ctx.db, r);
  for (const auto& r : m.subfamilies) insert(ctx.db, r);
}

}  // namespace nax::product_families
