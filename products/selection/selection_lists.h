// The four selection lists of small code tables (VAT codes, units of
// measure, elaborations, packagings) are one list: what differs between them
// is the data of one member, given to the one panel. The rows they read and
// the entry that adds a row live here, apart from the panel.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nax::products::selection {

// One member of the selection lists.
struct SelectionList {
  const char* object;       // "WSelIva": the object name F2 shows
  const char* caption;      // the window's caption
  const char* nameLabel;    // the name filter's label
  int nameWidth;            // name width: filter, pattern, grid column
  const char* statementId;  // the list's read
  // The list's read: code and name of the rows whose code is at least ? and
  // whose name matches the pattern ? by LIKE, in code order.
  const char* sql;
  const char* master;       // "tivas": the entry Agregar opens
};

// The members, by their object name.
const SelectionList& selIva();
const SelectionList& selMedi();
const SelectionList& selElab();
const SelectionList& selEmpa();

struct SelectionRow {
  int code = 0;
  std::string name;
};

// The rows of a member from `fromCode` on whose name matches the filter,
// in code order, read without a lock; `take` answers false to stop.
void readSelectionRows(const SelectionList& list, int fromCode, const std::string& nameFilter,
                       const std::function<bool(const SelectionRow&)>& take);

// The master entries' one write: a new row of the member's table. False
// with `error` said when the code is out of range, already there, or (an
// elaboration) names no section; nothing is written then.
bool addMasterRow(const SelectionList& list, int code, const std::string& name, std::string& error);

}  // namespace nax::products::selection
