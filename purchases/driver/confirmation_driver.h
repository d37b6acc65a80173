// The confirmation of one purchase document: the right to confirm its
// type, its printer, the matching against the supplier's open orders (the
// site edition on a VRK site, the delivery control report elsewhere), the
// printout, the final status write and, for the types that carry one, the
// purchase journal entry; after the run's commit the status write's
// follow-ups (status_write.h), the automatic credit notes of a return
// note, the self-application of a return and the automatic cancellation.
// It stands on the steps it calls: the matchings, the return credits and
// the applications of purchases/confirm, the printout of purchases/output
// and the entry of the ledger.
//
// Every confirming run first claims the document (CDocuFlag from 0 to 1
// while CDocuStatu is below 0): a missing or confirmed document, or one
// that another station is confirming (the second run waits for the first),
// is refused with nothing written. The claim, the matching, the final
// status write and, for the types that carry one, the purchase entry are
// one run in its frame (db::HeldRun), stored by one commit: a run that
// stops before it (refused, failed, its entry given up, killed, or ended by
// an engine error) leaves the document as it was and confirmable again.
// Nothing a person reads comes inside the run: the printout is drawn there
// and goes out, and the boxes come, once it is stored or given back. A
// document that a run cut after its commit left confirmed gets from the
// next confirmation what that run left undone: its follow-ups still due,
// and the entry when it has none.
#pragma once

#include <string>

namespace nax::purchases::driver {

// controlCode: above 8 loses 10 in place and asks the automatic
// cancellation; of the value then in hand, 5 only prints (a copy, with no
// right asked), every other value confirms and so needs a user at the
// station and the right 9010 to confirm the type, below 1 requires a
// printer for the type at the station's branch, below 3 runs the matching.
// status: set to 0 once the run's commit stored the confirmation; a
// document found confirmed with follow-ups a cut run left gets its stored
// status; else left as passed.
void PcPrint(const std::string& type, int number, int supplier, int& controlCode, int& status);

}  // namespace nax::purchases::driver
