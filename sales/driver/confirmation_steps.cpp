// The table of steps a stored sales confirmation owes, each with its work.
#include "sales/driver/confirmation_steps.h"

#include <functional>

#include "cfe/emission/emission_driver.h"

namespace nax::sales::driver {

using documents::Claim;
using documents::Outcome;
using Claimer = std::function<bool()>;

documents::DueKey dueKeyOf(const std::string& type, int number) { return {"VEN", type, number, 0}; }

const std::vector<documents::StepKind<SalesSteps>>& salesSteps() {
  static const std::vector<documents::StepKind<SalesSteps>> table = {
      {"EMITE", Claim::BeforeItLeaves, [](const SalesSteps& d) { return d.emits; },
       [](SalesSteps& d, const Claimer& claim) {
         // The emission commits on every end and recognises what of it
         // stands (a CFE stored already is posted again, never built
         // twice); its step is claimed right before the post, so that one
         // station posts it. A CFE another station stored first, or one
         // whose store was refused, leaves the step due.
         bool taken = false;
         const Claimer posting = [&] {
           taken = !claim();
           return !taken;
         };
         Decimal error;
         cfe::emission::PnaxEnviaCFE2(d.type, d.number, error, posting);
         if (taken) return Outcome::Taken;
         return error == Decimal(cfe::emission::kEmitNotStored) ? Outcome::Again : Outcome::Done;
       },
       "la emisión del CFE", "emitir el CFE"},
  };
  return table;
}

}  // namespace nax::sales::driver
