// The follow-ups a confirmation leaves due once it is stored (PASOPEN):
// written inside the confirmation's run, so that they are stored with it,
// and each deleted with its follow-up's own work, so that a confirmation
// cut anywhere after its commit leaves what it did not do, and only that,
// for the next confirmation of the document to do once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/result_codes.h"

namespace nax::documents {

// A document as its steps due name it: the side's system ("VEN", "COM"),
// its type and number and, on the purchase side, its supplier.
struct DueKey {
  std::string system;
  std::string type;
  int number = 0;
  int account = 0;
};

struct StepDue {
  std::string step;
  int user = 0;  // who confirmed
};

// The steps due, in their order, written in the caller's transaction (no
// commit: the run that does them stores them with its own work); a step
// due already stays as it is. Answers 0 or the code of the write refused.
NAX_EXAMINED int keepStepsDue(const DueKey& key, const std::vector<std::string>& steps, int user);

// The steps still due for the document, in their order.
std::vector<StepDue> stepsDue(const DueKey& key);

// When a step's row goes.
enum class Done {
  // With the step's first commit of work: the step's own writes and its
  // row are stored together, or neither is.
  WithItsWork,
  // Once the step has ended, in a commit of its own: a step that
  // recognises, run again, what of it stands already.
  AfterIt,
};

// Does one step due: `body` runs, and the step's row goes as `done` says;
// a step that commits no work has its row deleted after it. A body that
// answers false leaves its row due (it could not be done, and has said
// so). The row of `with`, a step done just before that writes nothing of
// its own (a printout sent), goes with this one's: one write for both; it
// goes alone when this one stays due.
void doStepDue(const DueKey& key, const std::string& step, Done done, const std::function<bool()>& body,
               const std::string& with = "");

// The step's row (and `with`'s) deleted and committed now, from inside its
// body: a step that reaches outside the database marks itself done right
// before it does (a mail right before it goes to the server), so that it
// is never done twice. Nothing else may be pending then.
void markStepDone(const DueKey& key, const std::string& step, const std::string& with = "");

// What a confirmation of a document stored earlier tells when it
// completed what was due: "El Comprobante FCCR    1 ya estaba
// confirmado: se completó la emisión del CFE." (`done` not empty).
std::string completedText(const std::string& document, const std::vector<std::string>& done);

}  // namespace nax::documents
