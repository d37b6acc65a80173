// Demo rows of the product master: the products the demo world sells.
#include "platform/db/demo.h"
#include "road/world.h"

namespace nax::products::form {

void demo(demo::Context& ctx) {
  ctx.say("productos");
  demo::insertRows(ctx, road::demoMasters(ctx.today).products);
}

}  // namespace nax::products::form
