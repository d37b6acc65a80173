// Demo rows of the member accounts and the closing calendar: habilitations
// with their closing codes and exceptions and the payroll units' own
// customer accounts, grades and area ceilings, the sales preferences, the
// demo stations and every member account of the demo world with its audit
// lines.
#include "platform/db/demo.h"
#include "terminal/testing/road_world.h"

namespace nax::terminal {

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("habilitaciones, cierres, grados y puestos");
  const DemoMasters m = demoMasters(ctx.today);
  for (const auto& r : m.closingCodes) insert(ctx.db, r);
  for (const auto& r : m.closingExceptions) insert(ctx.db, r);
  for (const auto& r : m.habilitations) insert(ctx.db, r);
  for (const auto& r : m.payrollUnits) insert(ctx.db, r);
  for (const auto& r : m.grades) insert(ctx.db, r);
  for (const auto& r : m.areaCeilings) insert(ctx.db, r);
  insert(ctx.db, m.preferences);
  for (const auto& r : m.stations) insert(ctx.db, r);

  // The owed amounts of dollar documents are valued at the dollar rates.
  const DollarRates rates = DollarRates::load(ctx.db);
  forEachMember(ctx, rates, "socios", [&](const MemberWorld& w) {
    insert(ctx.db, w.member);
    for (const auto& r : w.audit) insert(ctx.db, r);
    return 1 + w.audit.size();
  });
}

}  // namespace nax::terminal
