// The purchase due-date screens, each a modal call that leaves its
// parameters as they came: the instalments of one purchase document, the
// instalments a payment document created or paid, and the panel that moves
// or splits one instalment.
#pragma once

#include <string>

#include "platform/money/date.h"

namespace nax::purchases::duedates::screens {

// "Ver Vencimientos": every instalment row of the document of that type,
// number and supplier.
void WcVerVenc(const std::string& docuTip, int docuNro, int acreed);

// "Ver Vtos. de Documentos Pago": every instalment row whose associated
// document is the payment document of that type, number and supplier.
void WcVerVAf(const std::string& asoTip, int asoNro, int acreed);

// "Modificar Vto Compras" on the instalment with this key.
void WcModVto(const std::string& docuTip, int docuNro, int acreed, const Date& fchVt, const std::string& asoTip,
              int asoNro, const std::string& vencTipo);

}  // namespace nax::purchases::duedates::screens
