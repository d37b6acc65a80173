// The printed follow-ups of the reconciliation: the invoice-versus-delivery
// credit note with its analysis on the preview.
#pragma once

#include <string>

namespace nax::purchases::reconciliation::screens {

// Compares a confirmed invoice with the delivery note it covers, writes the
// credit note for the excess, shows the analysis "Nota de Crédito contra FC
// contra REMI" on the preview and the final message. Nothing is read when
// the print engine cannot start.
void PcCargaFC(const std::string& invoiceType, int invoiceNumber, int supplier, const std::string& deliveryType,
               int deliveryNumber);

}  // namespace nax::purchases::reconciliation::screens
