// Demo rows of payroll retention: the closing patterns and the links
// between habilitations, the reference-text catalogues, the retention runs
// of the last twelve month ends with every member's retention and retained
// instalments, and the payments charged to members' capital folders.
#include "platform/db/demo.h"
#include "terminal/testing/road_world.h"

namespace nax::retention {

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("pautas de cierre, rangos y tipos de carpeta");
  const DemoMasters m = demoMasters(ctx.today);
  for (const auto& r : m.patterns) insert(ctx.db, r);
  for (const auto& r : m.links) insert(ctx.db, r);
  for (const auto& r : m.ranges) insert(ctx.db, r);
  for (const auto& r : m.folderTypes) insert(ctx.db, r);

  // Each run's dollar rate is the one of its date.
  const DollarRates rates = DollarRates::load(ctx.db);
  for (const auto& r : demoRuns(ctx.today, rates)) insert(ctx.db, r);

  forEachMember(ctx, {}, "retenciones", [&](const MemberWorld& w) {
    for (const auto& r : w.retentions) insert(ctx.db, r);
    for (const auto& r : w.retained) insert(ctx.db, r);
    for (const auto& r : w.capitalPayments) insert(ctx.db, r);
    for (const auto& r : w.capitalPaymentLines) insert(ctx.db, r);
    return w.retentions.size() + w.retained.size() + w.capitalPayments.size() + w.capitalPaymentLines.size();
  });
}

}  // namespace nax::retention
