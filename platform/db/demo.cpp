#include "platform/db/demo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/core/private_file.h"
#include "platform/db/read_once.h"

namespace nax::demo {

namespace {

// The key a line of a settings file sets, "" for a comment or a blank line.
std::string settingKey(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t\r");
  const size_t eq = line.find('=');
  if (first == std::string::npos || line[first] == '#' || eq == std::string::npos || eq <= first) return "";
  const size_t last = line.find_last_not_of(" \t", eq - 1);
  return line.substr(first, last - first + 1);
}

}  // namespace

void Context::addSettings(const std::string& comment,
                          const std::vector<std::pair<std::string, std::string>>& settings) const {
  const std::string file = (std::filesystem::path(folder) / "nax.conf").string();
  if (folder.empty()) throw std::runtime_error(file + " could not be written");
  std::string content;
  if (std::ifstream in(file, std::ios::binary); in) {
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) throw std::runtime_error(file + " could not be read");
    content = s.str();
  } else if (std::error_code ec; std::filesystem::exists(file, ec) || ec) {
    throw std::runtime_error(file + " could not be read");
  }
  // A setting the file holds already is set again on its own line, wherever
  // it stands, and its other lines go: a demo loaded again from the same
  // folder leaves the one password of the certificate it made, never a
  // second one beside the first's.
  std::vector<bool> placed(settings.size(), false);
  std::string text;
  std::istringstream lines(content);
  for (std::string line; std::getline(lines, line);) {
    const std::string key = settingKey(line);
    const auto it = std::find_if(settings.begin(), settings.end(), [&](const auto& kv) { return kv.first == key; });
    if (key.empty() || it == settings.end()) {
      text += line + "\n";
      continue;
    }
    const size_t i = static_cast<size_t>(it - settings.begin());
    if (!placed[i]) text += it->first + " = " + it->second + "\n";
    placed[i] = true;
  }
  std::string added;
  for (size_t i = 0; i < settings.size(); ++i)
    if (!placed[i]) added += settings[i].first + " = " + settings[i].second + "\n";
  if (!added.empty()) text += "\n# " + comment + "\n" + added;
  if (!writePrivateFile(file, text)) throw std::runtime_error(file + " could not be written");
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
