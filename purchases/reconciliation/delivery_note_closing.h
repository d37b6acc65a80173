// The closing of a delivery note once a confirmed debit note against it has
// taken back all it received: every line fulfils an order line whose
// balance between the two documents is 0 or below.
#pragma once

#include <string>

namespace nax::purchases::reconciliation {

// Sets the delivery note's status to 2 when it is settled, and commits in
// every outcome. A line that fulfils no order line, a positive balance, an
// Esc confirmed, or a delivery note not yet confirmed (its goods would
// never enter stock) leave it as it is. A delivery note without lines is
// settled.
void PCancelaRemi(const std::string& debitType, int debitNumber, int supplier, const std::string& deliveryType,
                  int deliveryNumber);

}  // namespace nax::purchases::reconciliation
