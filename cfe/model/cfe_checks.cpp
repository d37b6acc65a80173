/*
 * Validates a text against a schema file from the configured folder, keeping the parsed schemas in
 * a map shared by all callers and keyed by path.
 */
#include "cfe/model/cfe_checks.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/session.h"
#include "platform/pki/xml.h"

namespace nax::cfe::model {

std::string cfeSchemaDir() {
  std::string dir = settings().get(kSchemaDirSetting, "xsd");
  return dir.empty() ? std::string("xsd") : dir;
}

std::string cfeSchemaError(const std::string& text, const std::string& schemaFile) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<pki::SchemaSet>> parsed;
  std::string path = cfeSchemaDir() + "/" + schemaFile;
  std::shared_ptr<pki::SchemaSet> schema;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = parsed[path];
    // A schema that failed to load is tried again on the next call. The mutex covers this map and
    // the loading; validation runs after it is released.
    if (!slot || !slot->loaded()) slot = std::make_shared<pki::SchemaSet>(path);
    schema = slot;
  }
  if (!schema->loaded()) return "No pudo leerse el esquema '" + path + "'";
  auto errors = schema->validate(text);
  if (errors.empty()) return "";
  errors.resize(1);
  std::string d = pki::describe(errors);
  while (!d.empty() && d.back() == '\n') d.pop_back();
  return d;
}

}  // namespace nax::cfe::model
