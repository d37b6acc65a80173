// The final status write of a confirmation: the header confirmed (status
// 0, flag 1) with its confirmer stamp, the lines dated for stock and given
// the header's depot by preference, an import folder taken by the order
// that opens it, one commit, then the follow-ups the document's type and
// site call for and the audit line "Confirma: ...".
#pragma once

#include <string>
#include <vector>

namespace nax::purchases::confirm {

// status: 0 once the document is confirmed; -1 when there is no header,
// and nothing is written. Follow-ups whose subsystem this program lacks
// are named in one message at the end.
void PcPutZer(const std::string& type, int number, int supplier, int& status);
// The same, naming the follow-ups that could not run in `notRun` for the
// caller's closing message.
void PcPutZer(const std::string& type, int number, int supplier, int& status, std::vector<std::string>& notRun);

// The closing message of a confirmation that could not run every step:
// nothing when `notRun` is empty.
void tellNotRun(const std::vector<std::string>& notRun, bool confirmed);

}  // namespace nax::purchases::confirm
