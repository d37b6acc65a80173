// The printouts of a purchase confirmation, drawn in bands: the delivery
// control report "Control Entregas/Stock Compras" of the matching and the
// list of the automatic credit notes of a return note, both in the
// preview. The program's links hand them to the confirmation.
#pragma once

#include <memory>

#include "purchases/confirm/confirmation_reports.h"

namespace nax::purchases::confirm::screens {

std::unique_ptr<DeliveryControlReport> deliveryControlReport();
std::unique_ptr<CreditNoteList> creditNoteList();

}  // namespace nax::purchases::confirm::screens
