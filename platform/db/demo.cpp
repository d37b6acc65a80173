#include "platform/db/demo.h"

#include <stdexcept>

namespace nax::demo {

void runAll(Context& ctx, const std::vector<Step>& steps) {
  for (const auto& step : steps) {
    ctx.say(step.name);
    step.run(ctx);
    if (int rc = ctx.db.commit(); rc != db::kOk)
      throw std::runtime_error(std::string("demo ") + step.name + ": commit failed");
  }
}

}  // namespace nax::demo
