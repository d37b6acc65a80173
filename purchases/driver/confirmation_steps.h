// What a purchase confirmation owes once it is stored: one table, one row
// per kind of step, with its code, when a confirmation owes it, its work
// and its text (documents/steps_due.h). The confirmation writes the steps
// its document owes with its status, in its run; once the run is stored
// they are done in the table's order, each claimed by deleting its row:
// the printout, the supplier's PDF mail, the credit note's event and its
// notice, the following work of the type and site (the delivery visit,
// the invoice-versus-delivery credit note, the closing of a delivery note,
// the invoice assembled from a delivery note, the external system's
// task), the "Confirma: " line, and the last stage's follow-ups (a
// matched return note's credit notes, a return's self-application, the
// automatic cancellation).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "documents/steps_due.h"
#include "purchases/driver/status_write.h"

namespace nax::purchases::driver {

// The document the steps work on, as the confirmation left it.
struct PurchaseSteps {
  std::string type;
  int number = 0, supplier = 0;
  StatusWrite w;  // the header as the status write read it, who confirmed, the site's flag
  int vrk = 0;
  bool printed = false;      // the type prints at the branch: a printout was drawn
  bool creditNotes = false;  // a return note matched against its orders
  bool autoApply = false;    // the automatic cancellation was asked
  std::function<void()> print;  // sends the printout (drawn in the run, or drawn again)
  int instance = 0;             // the event's, once raised here
};

// The table, in the order the steps are done.
const std::vector<documents::StepKind<PurchaseSteps>>& purchaseSteps();

// The key of a purchase document's steps due.
documents::DueKey dueKeyOf(const std::string& type, int number, int supplier);

}  // namespace nax::purchases::driver
