// Demo rows of the product master: the products the demo world sells.
#include "platform/db/demo.h"
#include "terminal/testing/road_world.h"

namespace nax::products {

void demo(demo::Context& ctx) {
  ctx.say("productos");
  for (const auto& r : road::demoMasters(ctx.today).products) road::insert(ctx.db, r);
}

}  // namespace nax::products
