// The data layer's result codes, the same on every engine. Every object
// tests these after each statement.
#pragma once

namespace nax::db {

enum ResultCode : int {
  kOk = 0,            // done; a query stands on a row
  kDuplicate = 1,     // duplicate key
  kNoMoreRows = 101,  // a query found no (more) rows
  kLocked = 103,      // the row is locked by another station
  kNoTable = 105,     // the table does not exist
  kReferential = 500, // referential (foreign key) violation
  kFatal = 999,       // any other engine error: the program ends
};

}  // namespace nax::db
