// Demo rows of the member accounts and the closing calendar: habilitations
// with their closing codes and exceptions and the payroll units' own
// customer accounts, grades and area ceilings, the sales preferences, the
// demo stations and every member account of the demo world with its audit
// lines.
#include "platform/db/demo.h"
#include "road/world.h"

namespace nax::terminal {

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("habilitaciones, cierres, grados y puestos");
  const DemoMasters m = demoMasters(ctx.today);
  demo::insertRows(ctx, m.closingCodes, m.closingExceptions, m.habilitations, m.payrollUnits, m.grades, m.areaCeilings,
                   m.preferences, m.stations);

  // The owed amounts of dollar documents are valued at the dollar rates.
  const DollarRates rates = DollarRates::load(ctx.db);
  forEachMember(ctx, rates, "socios", [&](const MemberWorld& w) { return demo::insertRows(ctx, w.member, w.audit); });
}

}  // namespace nax::terminal
