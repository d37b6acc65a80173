// Demo rows of the sales documents: the sales type catalogue, the members'
// capital and withdrawal folders, every document of the demo world with its
// lines, deliveries, instalments and the payments applied to them, what each
// retention run retained of it, and the payroll units' remittance receipts.
#include <map>

#include "platform/db/demo.h"
#include "road/world.h"
#include "sales/confirm/confirm_demo.h"

namespace nax::sales::confirm {

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("tipos de comprobante");
  demo::insertRows(ctx, demoMasters(ctx.today).salesTypes);

  // What each payroll unit remitted for a run, over all its members.
  std::map<int, Collection> remitted;
  forEachMember(ctx, {}, "comprobantes", [&](const MemberWorld& w) {
    for (const auto& c : w.collections) {
      Collection& r = remitted[c.number];
      r.number = c.number, r.run = c.run, r.habilitation = c.habilitation;
      r.amount += c.amount;
    }
    return demo::insertRows(ctx, w.folders, w.documents, w.lines, w.deliveries, w.instalments, w.retainedDocuments);
  });
  for (const auto& [number, r] : remitted) insert(ctx.db, collectionReceipt(r.run, r.habilitation, r.amount));
  confirmationDemo(ctx);
}

}  // namespace nax::sales::confirm
