// Demo rows of the product families: families, subfamilies and units of
// measure of the demo world's products.
#include "platform/db/demo.h"
#include "road/world.h"

namespace nax::products::families {

void demo(demo::Context& ctx) {
  using namespace road;
  ctx.say("familias, subfamilias y medidas");
  const DemoMasters m = demoMasters(ctx.today);
  demo::insertRows(ctx, m.measures, m.families, m.subfamilies);
  // How each subfamily's products behave in stock: goods are kept, bought,
  // sold and costed, the beer crates are returnable containers; financial
  // services and social quotas are only sold.
  for (const Subfam& s : m.subfamilies) {
    const char* goods = s.Cod_famili < 80 ? "S" : "N";
    ctx.insert("FamiliesDemo:stock",
               "UPDATE SUBFAM SET StkActua = ?, ComActua = ?, VenActua = ?, CstActua = ?, SFamTipo = ? "
               "WHERE Cod_famili = ? AND SFamCod = ?",
               goods, goods, "S", goods, s.Cod_famili == 20 && s.SFamCod == 9 ? "CJ" : "", s.Cod_famili, s.SFamCod);
  }
}

}  // namespace nax::products::families
