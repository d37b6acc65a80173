// The data layer's result codes, the same on every engine. Every object
// tests these after each statement.
#pragma once

// The results a caller must look at: a statement's run, a commit, a
// writer's answer. In the libraries built with nax_examine_results()
// (cmake/NaxHelpers.cmake) a dropped one does not compile; elsewhere, until
// their callers examine every result, it means nothing.
#if defined(NAX_EXAMINE_RESULTS)
#define NAX_EXAMINED [[nodiscard]]
#else
#define NAX_EXAMINED
#endif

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
