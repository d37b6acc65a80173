// The final status write of a confirmation: the header confirmed (status
// 0, flag 1) with its confirmer stamp, the lines dated for stock and given
// the header's depot by preference, an import folder taken by the order
// that opens it, one commit, then the follow-ups the document's type and
// site call for (the supplier's PDF mail and the event notice of
// purchases/output, the delivery visit, the invoice-versus-delivery credit
// note and the closing of a delivery note of purchases/reconciliation, the
// invoice assembled from a delivery note of purchases/assembly) and the
// audit line "Confirma: ...".
#pragma once

#include <string>

namespace nax::purchases::driver {

// status: 0 once the document is confirmed; -1 when it is not: there is no
// header, or a lock was not granted or a write refused (the layer has told
// the person), and then nothing of the run's pending work stands (the
// matching's before it included), no follow-up runs and no "Confirma: "
// line is written.
void PcPutZer(const std::string& type, int number, int supplier, int& status);

}  // namespace nax::purchases::driver
