#include "terminal/last_collection.h"

#include "common/small_lookups.h"

namespace nax::terminal {

// The shared lookup answers the same question by the same rule.
void PGetLastCob(int account, Date& date) { common::PGetLastCobF(account, date); }

}  // namespace nax::terminal
