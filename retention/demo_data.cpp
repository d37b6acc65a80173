// Demo rows of payroll retention: the closing patterns and the links
// between habilitations, the reference-text catalogues, the retention runs
// of the last twelve month ends with every member's retention and retained
// instalments, and the payments charged to members' capital folders.
#include "platform/db/demo.h"
#include "road/world.h"

namespace nax::retention {

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("pautas de cierre, rangos y tipos de carpeta");
  const DemoMasters m = demoMasters(ctx.today);
  demo::insertRows(ctx, m.patterns, m.links, m.ranges, m.folderTypes);

  // Each run's dollar rate is the one of its date.
  const DollarRates rates = DollarRates::load(ctx.db);
  demo::insertRows(ctx, demoRuns(ctx.today, rates));

  forEachMember(ctx, {}, "retenciones", [&](const MemberWorld& w) {
    return demo::insertRows(ctx, w.retentions, w.retained, w.capitalPayments, w.capitalPaymentLines);
  });
}

}  // namespace nax::retention
