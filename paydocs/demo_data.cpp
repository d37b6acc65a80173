// Demo rows of the payment documents: the paper types, paper statuses and
// banks, and the cheques, cards and transfers with which members paid at the
// cash desk, each with its movements.
#include "platform/db/demo.h"
#include "road/world.h"

namespace nax::paydocs {

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("tipos de documento de pago, estados y bancos");
  const DemoMasters m = demoMasters(ctx.today);
  demo::insertRows(ctx, m.paperTypes, m.paperStatuses, m.banks);

  forEachMember(ctx, {}, "documentos de pago",
                [&](const MemberWorld& w) { return demo::insertRows(ctx, w.papers, w.movements); });
}

}  // namespace nax::paydocs
