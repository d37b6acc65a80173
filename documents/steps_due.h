// What a confirmation owes once it is stored, and how it is done: each
// kind of step (the printout, the supplier's mail, the event and its
// notice, the emission of the CFE, ...) is one row of its side's table of
// steps, with its code, when a confirmation owes it, its work and its
// text. The confirmation writes the steps it owes (PASOPEN) with its
// status, in its run, so that they are stored with it; once the run is
// stored they are done (db::HeldRun::after), each claimed by deleting its
// one row: a claim that finds no row is a step another station did, and is
// not done again. A confirmation cut anywhere after its commit leaves due
// what it did not do, and only that, for the next confirmation of the
// document. PASOPEN is the only record of what is owed.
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

// How a step is claimed: always by deleting its row, exactly one.
enum class Claim {
  // In the transaction of the step's work: the claim and the step's writes
  // are stored by its commit, or neither is (a step cut short stays due).
  WithItsWork,
  // Committed right before the work leaves the database (a mail, a post to
  // the gateway, a printout, a panel a person answers): it is never done
  // twice, and one cut while it travels is not done again.
  BeforeItLeaves,
};

// What a step's work answers.
enum class Outcome {
  Done,
  Failed,  // could not be done and is not tried again: told now, and by a later confirmation
  Again,   // not done, and stays due (its claim went back with its work)
  Taken,   // its claim found no row: another station did it
};
// A claim that finds no row is a step another station did, whatever its
// work answers: a work that hands its claim on (to the mail, the event,
// the emission) need not tell Taken apart.

// One kind of step, a row of a side's table. `work` calls `claim` where
// its step is claimed (its transaction's start, or right before it leaves
// the database) and does nothing when it answers false; a work that ends
// before it claimed is claimed once it has ended.
template <class Doc>
struct StepKind {
  const char* code;  // PasoCod
  Claim claim;
  bool (*due)(const Doc& doc);  // whether a confirmation of `doc` owes it
  Outcome (*work)(Doc& doc, const std::function<bool()>& claim);
  const char* text;    // what was done, for the box: "el envío del comprobante al proveedor"
  const char* failed;  // what could not be: "enviar el comprobante al proveedor"
};

// The steps `doc` owes, in the table's order.
template <class Doc>
std::vector<std::string> stepsOwed(const std::vector<StepKind<Doc>>& table, const Doc& doc) {
  std::vector<std::string> owed;
  for (const StepKind<Doc>& k : table)
    if (k.due(doc)) owed.emplace_back(k.code);
  return owed;
}

// The steps owed, in their order, written in the caller's transaction (no
// commit: the run that confirms stores them with its status); a step due
// already stays as it is. Answers 0 or the code of the write refused.
NAX_EXAMINED int keepStepsDue(const DueKey& key, const std::vector<std::string>& steps, int user);

// The steps still due for the document, in their order.
std::vector<StepDue> stepsDue(const DueKey& key);
// The steps of the document that failed for good, in no order.
std::vector<std::string> stepsFailed(const DueKey& key);

// What a run of steps told: what was done and what could not be, in the
// system's words.
struct Told {
  std::vector<std::string> done, failed;
};

// A step of a table bound to its document.
struct BoundStep {
  std::string code;
  Claim claim;
  std::function<Outcome(const std::function<bool()>& claim)> work;
  const char* text;
  const char* failed;
};

// Does `steps`, in order, with nothing pending from one to the next: each
// claimed as its kind says, done only when its claim found its row, its
// failure for good kept (PASOFAL) for a later confirmation to tell. The
// document is stored: no Esc question is asked meanwhile.
Told doSteps(const DueKey& key, const std::vector<BoundStep>& steps);

template <class Doc>
Told doSteps(const DueKey& key, const std::vector<StepKind<Doc>>& table, Doc& doc,
             const std::vector<std::string>& codes) {
  std::vector<BoundStep> steps;
  for (const std::string& code : codes)
    for (const StepKind<Doc>& k : table)
      if (code == k.code)
        steps.push_back({k.code, k.claim,
                         [&doc, work = k.work](const std::function<bool()>& claim) { return work(doc, claim); },
                         k.text, k.failed});
  return doSteps(key, steps);
}

// What a confirmation of a document stored earlier completes: the steps
// still due (`due`, of stepsDue) done in their order, and after what fails
// now, in the table's words, what failed for good before (`failed`, of
// stepsFailed, read before the steps run).
template <class Doc>
Told completeDue(const DueKey& key, const std::vector<StepKind<Doc>>& table, Doc& doc,
                 const std::vector<StepDue>& due, const std::vector<std::string>& failed) {
  std::vector<std::string> codes;
  for (const StepDue& s : due) codes.push_back(s.step);
  Told told = doSteps(key, table, doc, codes);
  for (const StepKind<Doc>& k : table)
    for (const std::string& code : failed)
      if (code == k.code) told.failed.emplace_back(k.failed);
  return told;
}

// What a confirmation of a document stored earlier tells: "El Comprobante
// FCCR    1 ya estaba confirmado: se completó la emisión del CFE." for
// what it completed, and what could not be done, now or before ("... ya
// estaba confirmado; no se pudo enviar el comprobante al proveedor.");
// "" when there is neither.
std::string toldText(const std::string& document, const Told& told);

}  // namespace nax::documents
