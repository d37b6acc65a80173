// dBASE III table files: the "DBF" export and the tables taken into the
// export cursor. Texts are stored in Windows-1252 (Latin-1) and read back as
// UTF-8; date-times, which the format lacks, travel as 19-character texts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kernel/export_cursor.h"

namespace nax {

bool writeDbf(const std::string& path, const std::vector<CursorField>& fields,
              const std::vector<const std::vector<Value>*>& rows);
// Rows marked as deleted are skipped. False when the file cannot be read or
// is not a table file.
bool readDbf(const std::string& path, std::vector<CursorField>& fields, std::vector<std::vector<Value>>& rows,
             const RowCondition& condition = nullptr, bool structureOnly = false);

}  // namespace nax
