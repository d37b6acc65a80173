// The automatic cancellation of what is still pending on a purchase
// document: the document settled, a CCDO document for the amount and the
// application row between them, committed together. No balance is
// settled without its document.
#pragma once

#include <string>

namespace nax::purchases::confirm {

// Settles the document when its pending amount is above 0. Without a CCDO
// number at its branch, or when the CCDO key is taken, nothing is settled
// and the person is told. Commits (the caller's pending work with it).
void PCCCDO(const std::string& type, int number, int supplier);

}  // namespace nax::purchases::confirm
