// Demo rows of the payment documents: the paper types, paper statuses and
// banks, and the cheques, cards and transfers with which members paid at the
// cash desk, each with its movements.
#include "platform/db/demo.h"
#include "terminal/testing/road_world.h"

namespace nax::paydocs {

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("tipos de documento de pago, estados y bancos");
  const DemoMasters m = demoMasters(ctx.today);
  for (const auto& r : m.paperTypes) insert(ctx.db, r);
  for (const auto& r : m.paperStatuses) insert(ctx.db, r);
  for (const auto& r : m.banks) insert(ctx.db, r);

  forEachMember(ctx, {}, "documentos de pago", [&](const MemberWorld& w) {
    for (const auto& r : w.papers) insert(ctx.db, r);
    for (const auto& r : w.movements) insert(ctx.db, r);
    return w.papers.size() + w.movements.size();
  });
}

}  // namespace nax::paydocs
