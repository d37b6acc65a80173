// Schema files: portable DDL, one file per subsystem or table group, named
// NNNN_name.sql and applied in name order, each once per database. A change
// to a table that has landed is a new file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace nax::db {

struct SchemaFile {
  const char* name;
  const char* sql;
};

// Every schema file of the program, in name order (generated at build time).
const std::vector<SchemaFile>& registered_schema();

// The statements of a file, split at semicolons outside quotes and comments.
std::vector<std::string> splitStatements(const std::string& sql);

// Whether the database holds tables but not the schema register NAXSCHEM:
// another program's, into which the schema is not laid.
bool holdsOtherProgramsTables(Connection& db);

// Applies the files not yet applied, in order, recording each in NAXSCHEM;
// answers the names applied. Throws std::runtime_error naming the file and
// the statement when one fails.
std::vector<std::string> applySchema(Connection& db, const std::vector<SchemaFile>& files,
                                     const std::function<void(const std::string&)>& progress = {});

}  // namespace nax::db
