// What a sales confirmation owes once it is stored: one table, one row per
// kind of step, with its code, when a confirmation owes it, its work and
// its text (documents/steps_due.h): the document's printout, and on a site
// that signs at confirmation its CFE's emission. The confirmation writes
// them due with its status, in its run; once the run is stored they are
// done in that order, each claimed by deleting its row, so that a run
// that is not stored prints and emits nothing, and a station cut after the
// store leaves them to the next confirmation of the document.
#pragma once

#include <string>
#include <vector>

#include "documents/steps_due.h"

namespace nax::sales::driver {

// The document the steps work on.
struct SalesSteps {
  std::string type;
  int number = 0;
  bool printed = false;  // the type prints at the branch (its preview)
  bool sent = false;     // a remote station's copy: the wait for its printer and "Impresión Enviada" after it
  bool emits = false;    // the site signs at confirmation
};

// The table, in the order the steps are done.
const std::vector<documents::StepKind<SalesSteps>>& salesSteps();

// The key of a sales document's steps due.
documents::DueKey dueKeyOf(const std::string& type, int number);

// The printout: the document's representation to the preview and, on a
// remote station, up to four seconds for its printer before the person is
// told it was sent. A copy that confirms nothing prints it at once after
// its run.
void printDocument(const SalesSteps& d);

}  // namespace nax::sales::driver
