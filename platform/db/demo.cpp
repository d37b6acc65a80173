#include "platform/db/demo.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/core/private_file.h"
#include "platform/db/read_once.h"

namespace nax::demo {

void Context::addSettings(const std::string& comment,
                          const std::vector<std::pair<std::string, std::string>>& settings) const {
  std::string text = "\n# " + comment + "\n";
  for (const auto& [key, value] : settings) text += key + " = " + value + "\n";
  const std::string file = (std::filesystem::path(folder) / "nax.conf").string();
  if (folder.empty() || !appendPrivateFile(file, text)) throw std::runtime_error(file + " could not be written");
}

void Context::commit(const std::string& what) {
  if (db.bulkLoad() && db.engine() == db::Engine::SQLite) return;
  if (db.commit() != db::kOk) throw std::runtime_error("demo" + (what.empty() ? "" : " " + what) + ": commit failed");
}

void runAll(Context& ctx, const std::vector<Step>& steps) {
  // A load runs no logic of its own, so its writes travel in batches and
  // commit in large transactions. The demo's tables neither refer to one
  // another nor fire triggers: a batch may write table by table.
  std::optional<db::BulkLoad> load;
  // The procedures a step runs (the stock movements) ask the same site
  // flags and masters line after line: inside the load a read is kept
  // until a write reaches what it read.
  std::optional<db::ReadOnce> reads;
  if (ctx.bulk) {
    load.emplace(ctx.db, 4000, db::BulkLoad::Order::ByStatement);
    reads.emplace(ctx.db);
    ctx.commitRows = std::max<size_t>(ctx.commitRows, 200000);
  }
  for (const auto& step : steps) {
    ctx.say(step.name);
    step.run(ctx);
    // A load commits on its own (on a server every few hundred thousand
    // rows) and at its end: a commit per step would only write again the
    // pages the next step changes.
    if (load) continue;
    ctx.commit(step.name);
  }
  reads.reset();
  if (load) load->finish();
}

}  // namespace nax::demo
