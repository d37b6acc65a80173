// The table of steps a stored sales confirmation owes, each with its work.
#include "sales/driver/confirmation_steps.h"

#include <functional>

#include "cfe/emission/emission_driver.h"
#include "platform/core/session.h"
#include "printing/screens/printing_screens.h"

namespace nax::sales::driver {

using documents::Claim;
using documents::Outcome;
using Claimer = std::function<bool()>;

void printDocument(const SalesSteps& d) {
  printing::screens::RImpCFE(d.type, d.number, 1, "SCR");
  if (!d.sent) return;
  // The remote station's printer gets up to four seconds to take the copy
  // before the person is told it was sent.
  messages().waitForKey(4000);
  messages().info("Nax Ventas", "Impresión Enviada");
}

documents::DueKey dueKeyOf(const std::string& type, int number) { return {"VEN", type, number, 0}; }

const std::vector<documents::StepKind<SalesSteps>>& salesSteps() {
  static const std::vector<documents::StepKind<SalesSteps>> table = {
      {"IMPRESION", Claim::BeforeItLeaves, [](const SalesSteps& d) { return d.printed; },
       [](SalesSteps& d, const Claimer& claim) {
         // Claimed before it goes out: printed once, whoever completes it.
         if (!claim()) return Outcome::Taken;
         printDocument(d);
         return Outcome::Done;
       },
       "la impresión", "imprimir el comprobante"},
      {"EMITE", Claim::BeforeItLeaves, [](const SalesSteps& d) { return d.emits; },
       [](SalesSteps& d, const Claimer& claim) {
         // The emission commits on every end and recognises what of it
         // stands (a CFE stored already is posted again, never built
         // twice); its step is claimed right before the post, so that one
         // station posts it (a claim that finds no row posts nothing). A
         // CFE another station stored first, or one whose store was
         // refused, leaves the step due.
         Decimal error;
         cfe::emission::PnaxEnviaCFE2(d.type, d.number, error, claim);
         return error == Decimal(cfe::emission::kEmitNotStored) ? Outcome::Again : Outcome::Done;
       },
       "la emisión del CFE", "emitir el CFE"},
  };
  return table;
}

}  // namespace nax::sales::driver
