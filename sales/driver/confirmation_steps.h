// What a sales confirmation owes once it is stored: one table, one row per
// kind of step, with its code, when a confirmation owes it, its work and
// its text (documents/steps_due.h): on a site that signs at confirmation
// its CFE's emission. The confirmation writes them due with its status, in
// its run; once the run is stored they are done in order, each claimed by
// deleting its row, so that a run that is not stored emits nothing, and a
// station cut after the store leaves them to the next confirmation of the
// document.
#pragma once

#include <string>
#include <vector>

#include "documents/steps_due.h"

namespace nax::sales::driver {

// The document the steps work on.
struct SalesSteps {
  std::string type;
  int number = 0;
  bool emits = false;  // the site signs at confirmation
};

// The table, in the order the steps are done.
const std::vector<documents::StepKind<SalesSteps>>& salesSteps();

// The key of a sales document's steps due.
documents::DueKey dueKeyOf(const std::string& type, int number);

}  // namespace nax::sales::driver
