// Demo rows of the sales documents: the sales type catalogue, the members'
// capital and withdrawal folders, every document of the demo world with its
// lines, deliveries, instalments and the payments applied to them, what each
// retention run retained of it, and the payroll units' remittance receipts.
#include <map>

#include "platform/db/demo.h"
#include "terminal/testing/road_world.h"

namespace nax::sales {

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("tipos de comprobante");
  for (const auto& r : demoMasters(ctx.today).salesTypes) insert(ctx.db, r);

  // What each payroll unit remitted for a run, over all its members.
  std::map<int, Collection> remitted;
  forEachMember(ctx, {}, "comprobantes", [&](const MemberWorld& w) {
    for (const auto& c : w.collections) {
      Collection& r = remitted[c.number];
      r.number = c.number, r.run = c.run, r.habilitation = c.habilitation;
      r.amount += c.amount;
    }
    for (const auto& r : w.folders) insert(ctx.db, r);
    for (const auto& r : w.documents) insert(ctx.db, r);
    for (const auto& r : w.lines) insert(ctx.db, r);
    for (const auto& r : w.deliveries) insert(ctx.db, r);
    for (const auto& r : w.instalments) insert(ctx.db, r);
    for (const auto& r : w.retainedDocuments) insert(ctx.db, r);
    return w.folders.size() + w.documents.size() + w.lines.size() + w.deliveries.size() + w.instalments.size() +
           w.retainedDocuments.size();
  });
  for (const auto& [number, r] : remitted) insert(ctx.db, collectionReceipt(r.run, r.habilitation, r.amount));
}

}  // namespace nax::sales
