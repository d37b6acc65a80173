#include "platform/db/demo.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace nax::demo {

void runAll(Context& ctx, const std::vector<Step>& steps) {
  // A load runs no logic of its own, so its writes travel in batches and
  // commit in large transactions. The demo's tables neither refer to one
  // another nor fire triggers: a batch may write table by table.
  std::optional<db::BulkLoad> load;
  if (ctx.bulk) {
    load.emplace(ctx.db, 4000, db::BulkLoad::Order::ByStatement);
    ctx.commitRows = std::max<size_t>(ctx.commitRows, 200000);
  }
  for (const auto& step : steps) {
    ctx.say(step.name);
    step.run(ctx);
    if (int rc = ctx.db.commit(); rc != db::kOk)
      throw std::runtime_error(std::string("demo ") + step.name + ": commit failed");
  }
  if (load) load->finish();
}

}  // namespace nax::demo
