/*
 * Keeps one process-wide, ordered table of release callbacks by name, which xBye empties of its
 * underscore names at the end of the run.
 */
#include "cfe/model/program_values.h"

#include <utility>

#include "kernel/export_cursor.h"

namespace nax::cfe::model {
namespace {

struct Entry {
  std::string name;
  std::function<void()> release;
};

std::vector<Entry>& entries() {
  static std::vector<Entry> e;
  return e;
}

}  // namespace

void registerProgramValue(const std::string& name, std::function<void()> release) {
  for (Entry& e : entries())
    if (e.name == name) {
      e.release = std::move(release);
      return;
    }
  entries().push_back({name, std::move(release)});
}

std::vector<std::string> programValues() {
  std::vector<std::string> names;
  for (const Entry& e : entries()) names.push_back(e.name);
  return names;
}

int xBye() {
  std::vector<Entry> kept;
  std::vector<Entry> released;
  // The table is rebuilt before a callback runs, so one that registers a name again adds to the
  // new table instead of the vector being walked.
  for (Entry& e : entries()) (e.name.rfind('_', 0) == 0 ? released : kept).push_back(std::move(e));
  entries() = std::move(kept);
  for (Entry& e : released)
    if (e.release) e.release();
  xuse();  // the export settings and pivot definitions of the kernel
  return 0;
}

}  // namespace nax::cfe::model
